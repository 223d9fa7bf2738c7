// A section's files in the outputs' folder of a catalog run.
#include "catalog_outputs.h"

#include "platform/file_kind.h"
#include "platform/paths.h"
#include "section/existing_output.h"
#include "section/section_name.h"
#include "section_log.h"
#include "section_record.h"
#include "text/console.h"

#include <cerrno>

void tell_how_to_replace(std::FILE* err)
{
    std::fputs(" Delete it first to replace it.\n", err);
    std::fflush(err);
}

namespace {

// Anything but nothing, an empty file or the section's own matrix (and
// none of those read-only) at the .mat's or the .mat.partial's place would
// be lost to the rename, or written through a link out of the folder.
bool matrix_kept(const std::string& path, const std::string& section, std::FILE* err)
{
    const OutputFound found = look_at_output(path, section);
    if (file_replaceable(found)) return false;
    if (found.kind == OutputKind::UNREADABLE) {
        report_errno(err, path.c_str(), found.error);
    } else {
        report_output_kept(err, found, path.c_str());
        tell_how_to_replace(err);
    }
    return true;
}

// What no log may be written over or through: a link (it would lead out
// of the folder), a pipe (its open would wait), a read-only file (the
// user's word). @return the words for it, or kind NOTHING.
OutputFound log_place_kept(const std::string& path)
{
    const FileStatus status = file_status(path);
    OutputFound found{OutputKind::NOTHING, false, false, false, 0, {}, 0};
    if (status.kind == FileKind::LINK) found.kind = OutputKind::LINK;
    if (status.kind == FileKind::FIFO || status.kind == FileKind::SOCKET) {
        found.kind = OutputKind::PIPE;
        found.socket = status.kind == FileKind::SOCKET;
    }
    if (status.kind == FileKind::REGULAR && status.read_only) {
        found.kind = OutputKind::EMPTY;
        found.read_only = true;
    }
    return found;
}

} // namespace

bool log_left_as_it_is(const std::string& path, const std::string& section, std::FILE* err)
{
    const OutputFound place = log_place_kept(path);
    if (place.kind != OutputKind::NOTHING) {
        report_output_kept(err, place, path.c_str());
        tell_how_to_replace(err);
        return true;
    }
    switch (read_section_record(path, section).found) {
    case LogFound::NOTHING:
    case LogFound::STARSIFT:
    case LogFound::NOT_A_FILE: return false;
    case LogFound::UNREADABLE: report_errno(err, path.c_str(), errno); return true;
    case LogFound::OTHER_FILE: break;
    }
    report_log_kept(err, path.c_str());
    tell_how_to_replace(err);
    return true;
}

SectionOutputs section_outputs(const std::filesystem::path& into, const std::string& section)
{
    // The suffix is added to the name instead of replacing an extension, so a dot within a
    // section's name survives. The text goes through a path for the join and comes back as UTF-8.
    const auto at = [&](const char* suffix) { return utf8_text(into / utf8_path(section + suffix)); };
    return SectionOutputs{at(".mat"), at(".mat.partial"), at(".log")};
}

std::string output_left_as_it_is(const SectionOutputs& outputs, const std::string& section, std::FILE* err)
{
    if (matrix_kept(outputs.matrix, section, err)) return outputs.matrix;
    if (matrix_kept(outputs.partial, section, err)) return outputs.partial;
    if (log_left_as_it_is(outputs.log, section, err)) return outputs.log;
    std::string log_partial = outputs.log + PARTIAL_SUFFIX;
    if (log_left_as_it_is(log_partial, section, err)) return log_partial;
    return "";
}
