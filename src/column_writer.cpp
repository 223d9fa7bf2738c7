// The matrix columns, written in pieces.
#include "column_writer.h"

ColumnWriter make_column_writer(std::FILE* out, std::uint64_t offset, unsigned char* bytes, std::size_t capacity)
{
    // The first piece is short by the bytes before the columns, so that
    // every piece ends on a multiple of the capacity in the file.
    const auto start = static_cast<std::size_t>(offset % capacity);
    return ColumnWriter{out, bytes, capacity, start, start, 0};
}

bool flush_columns(ColumnWriter* writer)
{
    const std::size_t pending = writer->used - writer->first;
    const std::size_t taken = pending == 0 ? 0 : std::fwrite(writer->bytes + writer->first, 1, pending, writer->out);
    writer->accepted += taken;
    writer->first = 0;
    writer->used = 0;
    return taken == pending;
}
