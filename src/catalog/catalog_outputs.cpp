// A section's files in the outputs' folder of a catalog run.
#include "catalog_outputs.h"

#include "console.h"
#include "section/existing_output.h"
#include "section_log.h"
#include "utf8_path.h"

#include <cerrno>

namespace {

// A folder, a device, another level's or another program's file at the
// .mat's place would be lost to the rename.
bool matrix_kept(const std::string& path, std::FILE* err)
{
    const ExistingOutput found = existing_output(path.c_str());
    switch (found) {
    case ExistingOutput::NOTHING:
    case ExistingOutput::EMPTY:
    case ExistingOutput::LEVEL4:
        return false;
    case ExistingOutput::UNREADABLE:
        report_errno(err, path.c_str(), errno);
        return true;
    case ExistingOutput::LATER_LEVEL:
    case ExistingOutput::OTHER_FILE:
    case ExistingOutput::FOLDER:
    case ExistingOutput::DEVICE:
        break;
    }
    report_output_kept(err, found, path.c_str());
    std::fputs(" Delete it first to replace it.\n", err);
    return true;
}

bool log_kept(const std::string& path, const std::string& section, std::FILE* err)
{
    switch (read_log_record(path, section).found) {
    case LogFound::NOTHING:
    case LogFound::STARSIFT:
    case LogFound::NOT_A_FILE:
        return false;
    case LogFound::UNREADABLE:
        report_errno(err, path.c_str(), errno);
        return true;
    case LogFound::OTHER_FILE:
        break;
    }
    report_log_kept(err, path.c_str());
    std::fputs(" Delete it first to replace it.\n", err);
    return true;
}

} // namespace

SectionOutputs section_outputs(const std::filesystem::path& into, const std::string& section)
{
    const auto at = [&](const char* suffix) { return utf8_text(into / utf8_path(section + suffix)); };
    return SectionOutputs{at(".mat"), at(".mat.partial"), at(".log")};
}

std::string output_left_as_it_is(const SectionOutputs& outputs, const std::string& section, std::FILE* err)
{
    if (matrix_kept(outputs.matrix, err)) return outputs.matrix;
    if (matrix_kept(outputs.partial, err)) return outputs.partial;
    if (log_kept(outputs.log, section, err)) return outputs.log;
    return "";
}
