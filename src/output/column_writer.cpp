// The matrix columns, written in pieces.
#include "column_writer.h"

#include <cerrno>
#include <cstring>

ColumnWriter make_column_writer(std::FILE* out, std::uint64_t offset, unsigned char* bytes, std::size_t capacity)
{
    // The first piece is short by the bytes before the columns, so that
    // every piece ends on a multiple of the capacity in the file.
    const auto start = static_cast<std::size_t>(offset % capacity);
    return ColumnWriter{out, bytes, capacity, start, start, 0, 0};
}

bool flush_columns(ColumnWriter* writer)
{
    const std::size_t pending = writer->used - writer->first;
    const std::size_t taken = pending == 0 ? 0 : std::fwrite(writer->bytes + writer->first, 1, pending, writer->out);
    if (taken != pending) writer->error = errno;
    writer->accepted += taken;
    writer->first = 0;
    writer->used = 0;
    return taken == pending;
}

bool write_column_at_piece_end(ColumnWriter* writer, const StarRecord& record)
{
    unsigned char column[MAT_COLUMN_BYTES];
    encode_column(record, column);
    const std::size_t head = writer->capacity - writer->used;
    std::memcpy(writer->bytes + writer->used, column, head);
    writer->used = writer->capacity;
    if (!flush_columns(writer)) return false;
    std::memcpy(writer->bytes, column + head, MAT_COLUMN_BYTES - head);
    writer->used = MAT_COLUMN_BYTES - head;
    return true;
}
