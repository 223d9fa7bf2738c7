// Where a run's output is written.
#include "output_place.h"

#include "existing_output.h"
#include "open_file.h"
#include "platform/file_kind.h"
#include "platform/files.h"
#include "platform/link_following.h"
#include "platform/paths.h"
#include "platform/section_lock.h"
#include "section/quote_slip.h"
#include "section_name.h"
#include "text/console.h"
#include "text/shown_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The file a path names where the program follows its links itself, and
// why it may not (0, or the errno).
struct Followed {
    std::string path;
    int error;
};

// The file a link names, through links that name links and links among its
// folders, also where that file is not there yet (it is then made). Each
// link on the way is read here, not by the system's own walk, so the
// system's rule for links in shared sticky folders is applied here at each
// one (link_following.h): a link another user put in /tmp is refused.
Followed followed(const std::string& path)
{
    const fs::path whole_path = fs::absolute(utf8_path(path));
    fs::path file = whole_path.root_path();
    const fs::path parts = whole_path.relative_path();
    std::vector<fs::path> left(parts.begin(), parts.end());
    std::reverse(left.begin(), left.end()); // the next part at the back
    // As many links as the system itself follows before it gives up.
    int hops = 0;
    while (!left.empty()) {
        const fs::path part = left.back();
        left.pop_back();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            file = file.parent_path(); // `file` holds no link: its parent is its folder
            continue;
        }
        const fs::path next = file / part;
        std::error_code error;
        if (hops == 40 || !fs::is_symlink(fs::symlink_status(next, error))) {
            file = next;
            continue;
        }
        const fs::path target = fs::read_symlink(next, error);
        if (error) {
            file = next;
            continue;
        }
        const int refusal = may_follow_link(utf8_text(next));
        if (refusal != 0) return Followed{path, refusal};
        ++hops;
        const fs::path rest = target.relative_path();
        for (auto piece = rest.end(); piece != rest.begin();) left.push_back(*--piece);
        if (target.has_root_path()) file = fs::absolute(target.root_path());
    }
    std::error_code error;
    const fs::path whole = fs::weakly_canonical(file, error);
    return Followed{utf8_text(error ? file : whole), 0};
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
    const Followed target = follow_link && is_link(output_path) ? followed(output_path) : Followed{output_path, 0};
    place.path = target.path;
    place.follow_error = target.error;
    // Standard output ("-") is refused as the output; a device is written in place.
    place.beside = place.path != STANDARD_STREAM_NAME && !is_device(place.path);
    place.written = place.beside ? place.path + PARTIAL_SUFFIX : place.path;
    const fs::path path = utf8_path(place.path);
    place.folder = path.has_parent_path() ? utf8_text(path.parent_path()) : ".";
    place.key = key_of(path.filename());
    return place;
}

bool report_foreign_lock_file(std::FILE* err, const std::string& folder, const LockOpening& opening)
{
    const int error = opening.error;
    if (opening.lock_file_refused) {
        std::fprintf(err,
                     "Error: The outputs' lock file is another user's and cannot be opened: %s: %s\n"
                     " Rerun once their run has ended, or have them delete it.\n",
                     shown_name(lock_file_path(folder)).c_str(), std::strerror(error));
        std::fflush(err);
        return true;
    }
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
