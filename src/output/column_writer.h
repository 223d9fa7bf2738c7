// The matrix columns on their way to the output: encoded into the
// program's own buffer and handed to the stream in large pieces, with no
// stream call per column. The pieces end where the file's offsets reach a
// multiple of the buffer's size, as a stream buffer of that size would
// write them.
#ifndef STARSIFT_COLUMN_WRITER_H
#define STARSIFT_COLUMN_WRITER_H

#include "matfile.h"

#include <cstdint>

struct ColumnWriter {
    std::FILE* out;
    unsigned char* bytes; // `capacity` bytes of the program's
    std::size_t capacity;
    std::size_t first; // bytes [first, used) wait to be written
    std::size_t used;
    std::uint64_t accepted; // column bytes the stream took
    int error;              // errno of the write the stream took only in part; 0: none
};

// A writer appending to `out`, where the stream stands at file offset
// `offset` (the header and the name before it), over `capacity` bytes at
// `bytes`. A capacity of MAT_COLUMN_BYTES writes every column at once.
ColumnWriter make_column_writer(std::FILE* out, std::uint64_t offset, unsigned char* bytes, std::size_t capacity);

// Writes out what is buffered. @return true if the stream took all of it;
//         else false, with the write's errno kept in writer->error.
bool flush_columns(ColumnWriter* writer);

// Appends a column that fills the buffer or straddles its end, and writes
// the buffer out. @return false when that write failed.
bool write_column_at_piece_end(ColumnWriter* writer, const StarRecord& record);

// Appends one column, writing out the buffer whenever it fills up.
// @return false when a write failed: the stream took only part of what
//         was buffered (columns_accepted says how much).
inline bool write_column(ColumnWriter* writer, const StarRecord& record)
{
    if (writer->capacity - writer->used <= MAT_COLUMN_BYTES) return write_column_at_piece_end(writer, record);
    encode_column(record, writer->bytes + writer->used);
    writer->used += MAT_COLUMN_BYTES;
    return true;
}

// The whole columns the stream has taken so far.
inline std::uint64_t columns_accepted(const ColumnWriter& writer) { return writer.accepted / MAT_COLUMN_BYTES; }

#endif
