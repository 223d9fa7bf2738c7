// Whether a catalog run may pass a section over.
#include "up_to_date.h"

#include "output/matfile.h"
#include "section_log.h"

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

std::int64_t little_endian_int32(const unsigned char* bytes)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

} // namespace

std::int64_t complete_matrix_columns(const std::string& path, const std::string& section)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    const std::size_t name_bytes = section.size() + 1;
    unsigned char bytes[MAT_HEADER_BYTES + SECTION_NAME_MAX + 1];
    if (name_bytes > sizeof bytes - MAT_HEADER_BYTES) return -1;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return -1;
    const std::size_t size = std::fread(bytes, 1, MAT_HEADER_BYTES + name_bytes, file);
    std::fclose(file);
    if (size != MAT_HEADER_BYTES + name_bytes) return -1;
    const std::int64_t columns = little_endian_int32(bytes + MAT_NCOLS_OFFSET);
    const bool header = little_endian_int32(bytes) == 0 && little_endian_int32(bytes + 4) == MAT_ROWS
                     && columns >= 0 && little_endian_int32(bytes + 12) == 0
                     && little_endian_int32(bytes + 16) == static_cast<std::int64_t>(name_bytes);
    const bool named = std::memcmp(bytes + MAT_HEADER_BYTES, section.c_str(), name_bytes) == 0;
    const std::int64_t length =
        static_cast<std::int64_t>(MAT_HEADER_BYTES + name_bytes) + static_cast<std::int64_t>(MAT_COLUMN_BYTES) * columns;
    return header && named && static_cast<std::int64_t>(status.st_size) == length ? columns : -1;
}

UpToDate judge_up_to_date(const std::string& section, ChangeTime input_time, const std::string& matrix,
                          const std::string& log)
{
    const UpToDate no{false, {}};
    ChangeTime matrix_time{};
    ChangeTime log_time{};
    if (!last_change_time(matrix, &matrix_time) || !last_change_time(log, &log_time)) return no;
    if (!is_newer(matrix_time, input_time) || !is_newer(log_time, input_time)) return no;
    const std::int64_t columns = complete_matrix_columns(matrix, section);
    if (columns < 0) return no;
    const LogRecord record = read_log_record(log, section);
    if (!record.clean || record.tally.lines_saved != columns) return no;
    return UpToDate{true, record.tally};
}
