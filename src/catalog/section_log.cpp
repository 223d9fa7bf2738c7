// The .log of a catalog section.
#include "section_log.h"

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The length of the file at `path` up to and with its last newline; 0
// where it holds none or cannot be read.
std::uintmax_t whole_lines_length(const fs::path& path)
{
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    if (file == nullptr) return 0;
    // Read backwards in blocks: a log of warnings can be large.
    constexpr long BLOCK = 4096;
    char bytes[BLOCK];
    std::uintmax_t length = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long end = std::ftell(file);
        while (end > 0 && length == 0) {
            const long start = end > BLOCK ? end - BLOCK : 0;
            if (std::fseek(file, start, SEEK_SET) != 0) break;
            const auto size = static_cast<std::size_t>(end - start);
            if (std::fread(bytes, 1, size, file) != size) break;
            for (std::size_t i = size; i > 0 && length == 0; --i) {
                if (bytes[i - 1] == '\n') length = static_cast<std::uintmax_t>(start) + i;
            }
            end = start;
        }
    }
    std::fclose(file);
    return length;
}

} // namespace

SectionLog open_section_log(const fs::path& path)
{
    std::error_code error;
    if (fs::is_directory(path, error)) return SectionLog{nullptr, CatalogOutcome::LOG_NOT_WRITTEN, EISDIR};
    std::FILE* file = std::fopen(path.string().c_str(), "w");
    if (file != nullptr) return SectionLog{file, CatalogOutcome::LOG_NOT_WRITTEN, 0};
    const int open_error = errno;
    // Where no log was there, it was the folder that refused the file.
    const bool existed = fs::exists(path, error) || fs::is_symlink(path, error);
    return SectionLog{nullptr, existed ? CatalogOutcome::LOG_NOT_WRITTEN : CatalogOutcome::OUTPUT_FOLDER, open_error};
}

int flush_section_log(std::FILE* log)
{
    errno = 0;
    if (std::fflush(log) == 0 && !std::ferror(log)) return 0;
    return errno != 0 ? errno : EIO; // an earlier write failed and left no errno
}

int close_section_log(std::FILE* log, const fs::path& path)
{
    int error = flush_section_log(log);
    errno = 0;
    if (std::fclose(log) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    if (error != 0) {
        std::error_code ignored;
        fs::resize_file(path, whole_lines_length(path), ignored);
    }
    return error;
}
