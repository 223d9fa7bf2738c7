// What already lies where a run's output goes.
#include "existing_output.h"

#include "output/matfile.h"
#include "shown_text.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

ExistingOutput existing_output(const char* path)
{
    struct stat status {};
    if (stat(path, &status) != 0) return ExistingOutput::NOTHING;
    if (S_ISDIR(status.st_mode)) return ExistingOutput::FOLDER;
    if (!S_ISREG(status.st_mode)) return ExistingOutput::DEVICE;
    if (status.st_size == 0) return ExistingOutput::EMPTY;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return ExistingOutput::UNREADABLE;
    unsigned char bytes[MAT_HEADER_BYTES];
    const std::size_t size = std::fread(bytes, 1, sizeof bytes, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        errno = EIO;
        return ExistingOutput::UNREADABLE;
    }
    switch (mat_file_level(bytes, size)) {
    case MatLevel::LEVEL4: return ExistingOutput::LEVEL4;
    case MatLevel::LATER: return ExistingOutput::LATER_LEVEL;
    case MatLevel::NONE: break;
    }
    return ExistingOutput::OTHER_FILE;
}

SectionMatrix read_section_matrix(const std::string& path, const std::string& section)
{
    const SectionMatrix not_ours{false, 0, false};
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return not_ours;
    const std::size_t name_bytes = section.size() + 1;
    std::string bytes(MAT_HEADER_BYTES + name_bytes, '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return not_ours;
    const std::size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (size != bytes.size()) return not_ours;
    const MatHeader header = decode_mat_header(reinterpret_cast<const unsigned char*>(bytes.data()));
    const bool ours = header.type == 0 && header.mrows == MAT_ROWS && header.ncols >= 0 && header.imagf == 0
                   && header.namlen == static_cast<std::int32_t>(name_bytes)
                   && std::memcmp(bytes.data() + MAT_HEADER_BYTES, section.c_str(), name_bytes) == 0;
    if (!ours) return not_ours;
    const auto length = static_cast<std::int64_t>(MAT_HEADER_BYTES + name_bytes)
                      + static_cast<std::int64_t>(MAT_COLUMN_BYTES) * header.ncols;
    return SectionMatrix{true, header.ncols, static_cast<std::int64_t>(status.st_size) == length};
}

void report_output_kept(std::FILE* err, ExistingOutput found, const char* path)
{
    const char* what = found == ExistingOutput::LATER_LEVEL ? "is a MAT-file of another level" : "is not a MAT-file";
    std::fprintf(err, "Error: The output exists and %s, so it is left as it is: %s\n", what, shown_name(path).c_str());
}
