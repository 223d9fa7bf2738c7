// Where a run's output is written.
#include "output_place.h"

#include "existing_output.h"
#include "open_file.h"
#include "platform/file_kind.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/section_lock.h"
#include "section/quote_slip.h"
#include "section_name.h"
#include "text/console.h"
#include "text/shown_text.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The file a link names, through links that name links, also where that
// file is not there yet (it is then made).
std::string followed(const std::string& path)
{
    fs::path file = utf8_path(path);
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(file, error))) break;
        const fs::path target = fs::read_symlink(file, error);
        if (error) break;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    std::error_code error;
    const fs::path whole = fs::weakly_canonical(file, error);
    return utf8_text(error ? file : whole);
}

bool is_link(const std::string& path) { return file_status(path).kind == FileKind::LINK; }

bool is_device(const std::string& path) { return file_status(path).kind == FileKind::DEVICE; }

std::string key_of(const fs::path& file_name)
{
    std::string name = utf8_text(file_name);
    const std::string suffix = DEFAULT_OUTPUT_SUFFIX;
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        name.resize(name.size() - suffix.size());
    }
    return name;
}

} // namespace

OutputPlace place_output(const char* output_path, bool follow_link)
{
    OutputPlace place;
    place.path = follow_link && is_link(output_path) ? followed(output_path) : output_path;
    // Standard output ("-") is refused as the output; a device is written in place.
    place.beside = place.path != STANDARD_STREAM_NAME && !is_device(place.path);
    place.written = place.beside ? place.path + PARTIAL_SUFFIX : place.path;
    const fs::path path = utf8_path(place.path);
    place.folder = path.has_parent_path() ? utf8_text(path.parent_path()) : ".";
    place.key = key_of(path.filename());
    return place;
}

bool report_foreign_lock_file(std::FILE* err, const std::string& folder, int error)
{
    if (error != ELOOP && error != EINVAL && error != EISDIR && error != EEXIST) return false;
    std::fprintf(err,
                 "Error: The outputs' lock file is not starsift's, so it is left as it is: %s\n"
                 " Delete it first to convert into that folder.\n",
                 shown_name(lock_file_path(folder)).c_str());
    std::fflush(err);
    return true;
}

std::FILE* open_placed_output(const OutputPlace& place, const char* section, std::FILE* err)
{
    if (!place.beside) {
        std::FILE* out = open_file(place.written.c_str(), "wb");
        if (out == nullptr) report_errno(err, place.path.c_str(), errno);
        return out;
    }
    const OutputFound found = look_at_output(place.written, section);
    if (found.kind != OutputKind::NOTHING && file_replaceable(found)) remove_file(place.written);
    std::FILE* out = create_new_file(place.written, false);
    if (out != nullptr) return out;
    const int error = errno;
    if (error == EEXIST) {
        report_output_kept(err, look_at_output(place.written, section), place.written.c_str());
    } else {
        report_errno(err, place.path.c_str(), error);
        hint_at_quote_slip(place.path.c_str(), err);
    }
    errno = error;
    return nullptr;
}
