// The catalog run's report.
#include "catalog_report.h"

#include "status_line.h"

const char* outcome_words(CatalogOutcome outcome)
{
    switch (outcome) {
    case CatalogOutcome::CONVERTED: return "converted";
    case CatalogOutcome::UP_TO_DATE: return "up to date";
    case CatalogOutcome::REFUSED: return "refused";
    case CatalogOutcome::DAMAGED: return "damaged";
    case CatalogOutcome::READ_FAILED: return "read failed";
    case CatalogOutcome::LINE_TOO_LONG: return "line too long";
    case CatalogOutcome::WRITE_FAILED: return "write failed";
    case CatalogOutcome::INTERRUPTED: return "interrupted";
    case CatalogOutcome::NO_LINE_SAVED: return "no line saved";
    case CatalogOutcome::NOT_STARTED: return "not started";
    case CatalogOutcome::OUTPUT_FAILED: return "header not written";
    case CatalogOutcome::LOG_NOT_WRITTEN: return "log not written";
    case CatalogOutcome::RENAME_FAILED: return "rename failed";
    case CatalogOutcome::OUTPUT_FOLDER: return "output folder";
    }
    return "";
}

CatalogOutcome catalog_outcome(const SectionReport& report)
{
    switch (report.outcome) {
    case SectionOutcome::CONVERTED:
        return report.tally.lines_saved > 0 ? CatalogOutcome::CONVERTED : CatalogOutcome::NO_LINE_SAVED;
    case SectionOutcome::REFUSED: return CatalogOutcome::REFUSED;
    case SectionOutcome::DAMAGED: return CatalogOutcome::DAMAGED;
    case SectionOutcome::READ_FAILED: return CatalogOutcome::READ_FAILED;
    case SectionOutcome::LINE_TOO_LONG: return CatalogOutcome::LINE_TOO_LONG;
    case SectionOutcome::WRITE_FAILED:
    case SectionOutcome::TOO_MANY_COLUMNS: return CatalogOutcome::WRITE_FAILED;
    case SectionOutcome::INTERRUPTED: return CatalogOutcome::INTERRUPTED;
    case SectionOutcome::OUTPUT_FAILED: return CatalogOutcome::OUTPUT_FAILED;
    }
    return CatalogOutcome::OUTPUT_FAILED;
}

bool ended_well(CatalogOutcome outcome)
{
    return outcome == CatalogOutcome::CONVERTED || outcome == CatalogOutcome::UP_TO_DATE;
}

namespace {

// "refused (not a catalog section)", or the outcome's words alone.
std::string outcome_text(const SectionRow& row)
{
    std::string text = outcome_words(row.outcome);
    if (row.outcome == CatalogOutcome::REFUSED) text += std::string(" (") + refusal_reason(row.refusal) + ")";
    return text;
}

} // namespace

void print_section_line(std::FILE* out, const SectionRow& row)
{
    std::fprintf(out, "%s: %s, %d lines saved", row.name.c_str(), outcome_text(row).c_str(), row.tally.lines_saved);
    if (!row.input_note.empty()) std::fprintf(out, " (%s)", row.input_note.c_str());
    std::fputs("\n", out);
    std::fflush(out);
}

void print_status_line(std::FILE* err, const Progress& progress)
{
    constexpr double MB = 1e6;
    char sections[64];
    char megabytes[64];
    char failed[32];
    char left[48] = "";
    std::snprintf(sections, sizeof sections, "%zu of %zu sections", progress.done, progress.sections);
    std::snprintf(megabytes, sizeof megabytes, "%.0f of %.0f MB", static_cast<double>(progress.bytes_read) / MB,
                  static_cast<double>(progress.bytes) / MB);
    std::snprintf(failed, sizeof failed, "%zu failed", progress.failures);
    if (progress.seconds_left > 0) std::snprintf(left, sizeof left, "about %.0f s left", progress.seconds_left);
    // Where the terminal is narrow, the bytes go first, then the time left.
    const StatusPart parts[] = {{sections, 3}, {megabytes, 0}, {failed, 2}, {left, 1}};
    const std::span<const StatusPart> shown(parts, left[0] != '\0' ? 4 : 3);
    write_status_line(err, fit_status_line(shown, progress.width), progress.width);
}

void print_catalog_report(std::FILE* out, const std::vector<SectionRow>& rows)
{
    std::fprintf(out, "%-16s %15s %10s %12s  %s\n", "section", "lines processed", "bad lines", "lines saved",
                 "outcome");
    long long read = 0;
    long long bad = 0;
    long long saved = 0;
    std::size_t well = 0;
    for (const SectionRow& row : rows) {
        std::fprintf(out, "%-16s %15lld %10lld %12d  %s\n", row.name.c_str(),
                     static_cast<long long>(row.tally.lines_read), static_cast<long long>(row.tally.bad_lines),
                     row.tally.lines_saved, outcome_text(row).c_str());
        read += row.tally.lines_read;
        bad += row.tally.bad_lines;
        saved += row.tally.lines_saved;
        if (ended_well(row.outcome)) ++well;
    }
    std::fprintf(out, "%-16s %15lld %10lld %12lld  %zu of %zu ended well\n", "total", read, bad, saved, well,
                 rows.size());
    if (well == rows.size()) return;
    std::fputs("Fetch again and rerun:", out);
    for (const SectionRow& row : rows) {
        if (!ended_well(row.outcome)) std::fprintf(out, " %s", row.name.c_str());
    }
    std::fputs("\n", out);
}
