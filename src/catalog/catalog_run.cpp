// The catalog run: the checks before any section starts, the workers
// (catalog_workers.h), the report.
#include "catalog_run.h"

#include "catalog_outputs.h"
#include "catalog_report.h"
#include "catalog_work.h"
#include "catalog_workers.h"
#include "find_sections.h"
#include "output/matfile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/processors.h"
#include "platform/section_lock.h"
#include "section/output_place.h"
#include "section/quote_slip.h"
#include "section_conversion.h"
#include "text/shown_text.h"
#include "up_to_date.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The bytes of output an input of `size` bytes gives: as the sections of
// its kind converted in this run gave, else as the catalog's sections do.
double output_bytes(const CatalogWork& work, const SectionInput& section)
{
    double input = 0;
    double output = 0;
    for (const SectionSlot& slot : work.slots) {
        if (slot.row.outcome != CatalogOutcome::CONVERTED || slot.input.kind != section.kind) continue;
        input += static_cast<double>(slot.input.size);
        output += static_cast<double>(slot.row.tally.lines_saved) * MAT_COLUMN_BYTES;
    }
    // A catalog line is about 300 bytes of text, about 90 of gzip; its
    // column 40 bytes.
    const double ratio = input > 0 ? output / input : section.kind == InputKind::GZIP ? 40.0 / 90 : 40.0 / 300;
    return ratio * static_cast<double>(section.size);
}

// One line after the report of a run that stopped on a full disk: what the
// sections left (not started, or failed for want of room) need.
void report_full_disk(std::FILE* out, const std::string& into, const CatalogWork& work)
{
    double need = 0;
    std::size_t left = 0;
    for (const SectionSlot& slot : work.slots) {
        if (slot.row.outcome != CatalogOutcome::NOT_STARTED && !is_disk_full_error(slot.row.error)) continue;
        need += output_bytes(work, slot.input);
        ++left;
    }
    std::fprintf(out, "The disk of %s is full: no further section was started; the %zu %s left need%s about %.0f MB.\n",
                 shown_name(into).c_str(), left, left == 1 ? "section" : "sections", left == 1 ? "s" : "",
                 std::ceil(need / 1e6));
}

// Makes the outputs' folder `into` (given as `given`) where it is missing.
// @return true where it is a folder now, or false after the report.
bool make_output_folder(const fs::path& into, const std::string& given, std::FILE* err)
{
    std::error_code made;
    fs::create_directories(into, made);
    std::error_code error;
    if (fs::is_directory(into, error)) return true;
    const std::string shown = shown_name(given);
    if (fs::is_symlink(into, error) && !fs::exists(into, error)) {
        // The library finds the link there and says only "File exists".
        const fs::path target = fs::read_symlink(into, error);
        std::fprintf(err, "Error: The folder for the outputs is a link to a missing folder: %s links to %s\n",
                     shown.c_str(), shown_name(utf8_text(target)).c_str());
        std::fputs(" Make that folder, or name another with --into.\n", err);
        return false;
    }
    // Something else in the folder's place is told alike by every library:
    // not a directory. An empty name, which the libraries refuse each in
    // words of its own, is told as the system's mkdir tells it.
    const bool taken = fs::exists(into, error);
    const std::string reason = given.empty()  ? system_reason(ENOENT)
                             : made && !taken ? made.message()
                                              : system_reason(ENOTDIR);
    std::fprintf(err, "Error: The folder for the outputs cannot be made: %s: %s\n", shown.c_str(), reason.c_str());
    hint_at_quote_slip(given.c_str(), err);
    return false;
}

// The row of a section that needs no conversion (up to date, unless
// forced) or is refused because a file at one of its outputs' places is
// not starsift's to replace, reported on `err`, added to *rows; else the
// section added to *to_convert.
void rows_of_section(const SectionInput& section, const CatalogOptions& options, std::vector<SectionInput>* to_convert,
                     std::vector<SectionRow>* rows, std::FILE* err)
{
    const SectionOutputs outputs = section_outputs(utf8_path(options.into), section.name);
    const UpToDate judged =
        options.force ? UpToDate{false, {}} : judge_up_to_date(section.name, section.time, outputs.matrix, outputs.log);
    if (judged.up_to_date) {
        rows->push_back(
            SectionRow{section.name, CatalogOutcome::UP_TO_DATE, Refusal::NONE, judged.tally, {}, input_note(section)});
        return;
    }
    const std::string kept = output_left_as_it_is(outputs, section.name, err);
    if (!kept.empty()) {
        rows->push_back(SectionRow{
            section.name, CatalogOutcome::REFUSED, Refusal::OUTPUT_REFUSED, {}, shown_name(kept), input_note(section)});
        return;
    }
    to_convert->push_back(section);
}

// The sections that need no conversion (up to date, unless forced), those
// refused because a file at one of their outputs' places is not
// starsift's to replace, each reported on `err`, as rows; the rest, and
// those another run holds (`locks`, where open), in *to_convert.
std::vector<SectionRow> rows_before_conversion(const std::vector<SectionInput>& sections, const CatalogOptions& options,
                                               OutputsLock* locks, std::vector<SectionInput>* to_convert,
                                               std::FILE* err)
{
    std::vector<SectionRow> rows;
    for (const SectionInput& section : sections) {
        // A section's files are looked at only under its lock: on Windows
        // a file another run holds open for a look cannot be renamed, nor
        // opened while it is renamed.
        // One another run holds is left to the workers, which look again
        // when its turn comes: that run may have ended by then.
        const bool open = locks->handle != -1;
        const LockTake take = open ? take_section_lock(locks, section.name).take : LockTake::FAILED;
        if (take == LockTake::HELD_BY_ANOTHER_RUN) {
            to_convert->push_back(section);
            continue;
        }
        rows_of_section(section, options, to_convert, &rows, err);
        if (take == LockTake::TAKEN) release_section_lock(locks, section.name);
    }
    return rows;
}

} // namespace

CatalogSummary run_catalog(const CatalogOptions& options, Console console,
                           const volatile std::sig_atomic_t* interrupted, kernels::Variant scan_kernels)
{
    CatalogSummary summary{false, 0, 0, 0};
    std::vector<SectionInput> sections;
    if (!find_sections(options.paths, &sections, console.err)) return summary;
    if (sections.empty()) {
        std::fputs("Error: No catalog section found (files named psc_aaa, psc_aaa.gz, ...).\n", console.err);
        return summary;
    }
    const fs::path into = utf8_path(options.into);
    if (!make_output_folder(into, options.into, console.err)) return summary;
    order_for_conversion(&sections);
    // One lock file for the folder, held open for the whole run: each
    // section is a lock in it (section_lock.h). Where it cannot be made,
    // no output can: said once, before any section starts. A folder that
    // cannot be written, or whose lock file this user may not open, is
    // still looked at, for sections all up to date.
    OutputsLock locks{};
    const LockOpening opening = open_outputs_lock(&locks, options.into);
    const int lock_error = opening.error;
    if (lock_error != 0 && !opening.lock_file_refused && report_foreign_lock_file(console.err, options.into, opening))
        return summary;
    std::vector<SectionInput> to_convert;
    std::vector<SectionRow> ready = rows_before_conversion(sections, options, &locks, &to_convert, console.err);
    if (lock_error != 0 && !to_convert.empty()) {
        if (opening.lock_file_refused) {
            report_foreign_lock_file(console.err, options.into, opening);
        } else {
            std::fprintf(console.err, "Error: The folder for the outputs cannot be written: %s: %s\n",
                         shown_name(options.into).c_str(), system_reason(lock_error).c_str());
        }
        return summary;
    }
    CatalogWork work;
    work.slots = std::vector<SectionSlot>(to_convert.size());
    work.setting = ConversionSetting{.into = into,
                                     .locks = &locks,
                                     .force = options.force,
                                     .err = console.err,
                                     .interrupted = interrupted,
                                     .kernels = scan_kernels,
                                     .thread_permit = &work.permit};
    for (std::size_t i = 0; i < to_convert.size(); ++i) work.slots[i].input = std::move(to_convert[i]);
    const unsigned jobs = options.jobs != 0 ? options.jobs : usable_processors();
    convert_sections(&work, std::min<unsigned>(jobs, static_cast<unsigned>(work.slots.size())), console);
    close_outputs_lock(&locks);
    std::vector<SectionRow> rows = std::move(ready);
    for (SectionSlot& slot : work.slots) {
        if (slot.row.name.empty()) {
            slot.row = SectionRow{slot.input.name,
                                  CatalogOutcome::NOT_STARTED,
                                  Refusal::NONE,
                                  {},
                                  work.disk_full ? "the disk is full" : "",
                                  input_note(slot.input)};
        }
        rows.push_back(slot.row);
    }
    std::sort(rows.begin(), rows.end(), [](const SectionRow& a, const SectionRow& b) { return a.name < b.name; });
    print_catalog_report(console.out, rows);
    if (work.disk_full) report_full_disk(console.out, options.into, work);
    summary.started = true;
    summary.sections = rows.size();
    const auto well = [](const SectionRow& row) { return ended_well(row.outcome); };
    summary.ended_well = static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), well));
    summary.signal = *interrupted;
    return summary;
}
