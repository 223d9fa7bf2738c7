// What already lies where a run's output goes.
#include "existing_output.h"

#include "level4_walk.h"
#include "output/matfile.h"
#include "platform/file_kind.h"
#include "platform/paths.h"
#include "text/shown_text.h"

#include <cerrno>
#include <cstring>

namespace {

OutputFound found_as(OutputKind kind) { return OutputFound{kind, false, false, false, 0, "", 0}; }

// The header and name starsift writes for `section`, its column count 0.
std::string section_prefix(const std::string& section)
{
    unsigned char header[MAT_HEADER_BYTES];
    encode_mat_header(MatHeader{0, MAT_ROWS, 0, 0, static_cast<std::int32_t>(section.size() + 1)}, header);
    std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
    bytes += section;
    bytes.push_back('\0');
    return bytes;
}

// Whether the `size` bytes begin as `prefix`, the column count aside: a
// run writes it last, and a file cut before then holds anything there.
bool begins_as_prefix(const unsigned char* bytes, std::size_t size, const std::string& prefix)
{
    for (std::size_t i = 0; i < size && i < prefix.size(); ++i) {
        const bool count =
            i >= static_cast<std::size_t>(MAT_NCOLS_OFFSET) && i < static_cast<std::size_t>(MAT_NCOLS_OFFSET) + 4;
        if (!count && bytes[i] != static_cast<unsigned char>(prefix[i])) return false;
    }
    return true;
}

// The section's own matrix in `file` (`size` bytes, beginning with
// `prefix`, `got` of its bytes read into `bytes`), or NOTHING where the
// file holds more than that matrix.
OutputFound section_matrix(std::FILE* file, std::int64_t size, const unsigned char* bytes, std::size_t got,
                           const std::string& prefix)
{
    OutputFound found = found_as(OutputKind::SECTION_MATRIX);
    if (got < prefix.size()) return found; // cut inside its header or name
    const std::int32_t ncols = decode_mat_header(bytes).ncols;
    const auto name_end = static_cast<std::int64_t>(prefix.size());
    const std::int64_t length = name_end + std::int64_t{MAT_COLUMN_BYTES} * ncols;
    // A count of 0 with columns after it is a run stopped before it wrote
    // the count; a second matrix there is another program's.
    const bool ours =
        ncols > 0 ? size <= length : ncols == 0 && (size == name_end || !level4_matrix_at(file, size, name_end));
    if (!ours) return found_as(OutputKind::NOTHING);
    found.columns = ncols;
    found.whole = size == length;
    return found;
}

// What the regular file `file` of `size` bytes (more than 0) holds.
OutputFound look_inside(std::FILE* file, std::int64_t size, const std::string& section)
{
    const std::string prefix = section_prefix(section);
    std::string read(prefix.size(), '\0');
    auto* const bytes = reinterpret_cast<unsigned char*>(read.data());
    OutputFound unreadable = found_as(OutputKind::UNREADABLE);
    const std::size_t got = read_at(file, 0, bytes, read.size(), &unreadable.error);
    if (unreadable.error != 0) return unreadable;
    if (begins_as_prefix(bytes, got, prefix)) {
        OutputFound ours = section_matrix(file, size, bytes, got, prefix);
        if (ours.kind == OutputKind::SECTION_MATRIX) return ours;
    }
    switch (mat_file_level(bytes, got)) {
    case MatLevel::LATER: return found_as(OutputKind::LATER_LEVEL);
    case MatLevel::NONE: return found_as(OutputKind::OTHER_FILE);
    case MatLevel::LEVEL4: break;
    }
    const Level4Walk walk = walk_level4(file, size, 0);
    unreadable.error = walk.error;
    if (walk.error != 0) return unreadable;
    if (walk.matrices == 0) return found_as(OutputKind::OTHER_FILE); // a header of no sane name
    OutputFound other = found_as(OutputKind::OTHER_MATRIX);
    other.holds = describe_level4(walk);
    return other;
}

OutputFound look_at_file(const std::string& path_utf8, std::int64_t size, const std::string& section)
{
    if (size == 0) return found_as(OutputKind::EMPTY);
    std::FILE* file = open_utf8_file(path_utf8.c_str(), "rb");
    if (file == nullptr) {
        OutputFound unreadable = found_as(OutputKind::UNREADABLE);
        unreadable.error = errno;
        return unreadable;
    }
    OutputFound found = look_inside(file, size, section);
    std::fclose(file);
    return found;
}

} // namespace

OutputFound look_at_output(const std::string& path_utf8, const std::string& section)
{
    const FileStatus status = file_status(path_utf8);
    OutputFound found = found_as(OutputKind::UNREADABLE);
    switch (status.kind) {
    case FileKind::MISSING: return found_as(OutputKind::NOTHING);
    case FileKind::FOLDER: return found_as(OutputKind::FOLDER);
    case FileKind::DEVICE: return found_as(OutputKind::DEVICE);
    case FileKind::FIFO: return found_as(OutputKind::PIPE);
    case FileKind::SOCKET:
        found = found_as(OutputKind::PIPE);
        found.socket = true;
        return found;
    case FileKind::LINK: return found_as(OutputKind::LINK);
    case FileKind::FAILED: found.error = status.error; return found;
    case FileKind::REGULAR: break;
    }
    found = look_at_file(path_utf8, status.size, section);
    found.read_only = status.read_only;
    return found;
}

bool file_replaceable(const OutputFound& found)
{
    switch (found.kind) {
    case OutputKind::NOTHING: return true;
    case OutputKind::EMPTY:
    case OutputKind::SECTION_MATRIX: return !found.read_only;
    default: return false;
    }
}

void report_output_kept(std::FILE* err, const OutputFound& found, const char* path)
{
    std::string what = "is not a MAT-file";
    switch (found.kind) {
    case OutputKind::EMPTY:
    case OutputKind::SECTION_MATRIX:
        if (found.read_only) what = "is read-only";
        break;
    case OutputKind::OTHER_MATRIX: what = found.holds; break;
    case OutputKind::LATER_LEVEL: what = "is a MAT-file of another level"; break;
    case OutputKind::PIPE: what = found.socket ? "is a socket" : "is a pipe"; break;
    case OutputKind::LINK: what = "is a symbolic link"; break;
    case OutputKind::FOLDER: what = "is a folder"; break;
    default: break;
    }
    std::fprintf(err, "Error: The output exists and %s, so it is left as it is: %s\n", what.c_str(),
                 shown_name(path).c_str());
}
