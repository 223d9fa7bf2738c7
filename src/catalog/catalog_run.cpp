// The catalog run: sections handed out to worker threads, largest first.
#include "catalog_run.h"

#include "catalog_outputs.h"
#include "catalog_report.h"
#include "scan/convert.h"
#include "find_sections.h"
#include "input/cores.h"
#include "output/matfile.h"
#include "platform/console_relay.h"
#include "platform/files.h"
#include "platform/section_lock.h"
#include "platform/threads.h"
#include "terminal_width.h"
#include "time_left.h"
#include "scan/warning_stream.h"
#include "quote_slip.h"
#include "section/output_place.h"
#include "section_log.h"
#include "section_record.h"
#include "shown_text.h"
#include "up_to_date.h"
#include "platform/paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// What the workers share: the sections, the next one to take, the rows.
struct CatalogWork {
    const std::vector<SectionInput>* sections;
    fs::path into;
    const volatile std::sig_atomic_t* interrupted;
    kernels::Variant kernels;              // the scan's
    std::vector<SectionRow> rows;          // by section, as they end
    std::mutex lock;
    std::condition_variable ended;
    std::size_t next = 0;                  // the next section to take
    std::size_t done = 0;
    std::vector<std::atomic<std::uintmax_t>> bytes_read; // by section, as its input stage reads
    std::vector<std::chrono::steady_clock::time_point> began; // by section, when a worker took it
    std::vector<double> took;                                 // by section, its seconds once it ended; else -1
    std::vector<std::uintmax_t> read_in_time;                 // by section, the bytes it read in those seconds
    ProcessorShare share{{0}, 1};          // its sections: the workers still converting
    OutputsLock* locks;                    // the outputs' folder's, held for the whole run
    bool force;                            // convert sections up to date too
    std::FILE* err;                        // where an output left as it is is told
    bool disk_full = false;                // a section failed for want of room: none is started after it
};

// "read in/psc_aag, in/psc_aag.gz passed over", where the section's folder
// held both of its files.
std::string input_note(const SectionInput& section)
{
    if (section.passed_over.empty()) return "";
    return "read " + shown_name(utf8_text(section.path)) + ", " + shown_name(utf8_text(section.passed_over))
         + " passed over";
}

// The file a failed write names ("out/psc_aaa.mat.partial"), and whether
// that file, the program's own leftover, was removed.
std::string failed_file(const SectionReport& report)
{
    const std::string file = shown_name(report.failed_file);
    return report.written_removed ? file + ", removed" : file;
}

// Converts one section into <into>/<section>.mat (written beside it as
// <section>.mat.partial, which takes the name only after a clean
// conversion with a line saved), its streams into <into>/<section>.log
// (also written beside it), under the section's lock. The log ends with
// the section's line, once the .mat has its name: a log without it tells
// of no conversion a later run may trust.
SectionRow convert_locked_section(const SectionInput& section, const CatalogWork& work,
                                  std::atomic<std::uintmax_t>* bytes_read)
{
    const SectionOutputs outputs = section_outputs(work.into, section.name);
    const std::string note = input_note(section);
    // Another run may have converted it since it was looked at.
    const UpToDate judged = work.force ? UpToDate{false, {}}
                                       : judge_up_to_date(section.name, section.time, outputs.matrix, outputs.log);
    if (judged.up_to_date) return SectionRow{section.name, CatalogOutcome::UP_TO_DATE, Refusal::NONE, judged.tally, {}, note};
    // Nor was it looked at where another run held it then.
    const std::string kept = output_left_as_it_is(outputs, section.name, work.err);
    if (!kept.empty()) {
        return SectionRow{section.name, CatalogOutcome::REFUSED, Refusal::OUTPUT_REFUSED, {}, shown_name(kept), note};
    }
    SectionLog log = open_section_log(outputs.log, section.name);
    if (log.file == nullptr) {
        return SectionRow{section.name, log.failure, Refusal::NONE, {}, system_reason(log.error), note, log.error,
                          shown_name(log.failed)};
    }
    // The warnings go out in blocks of whole lines, not one write each.
    const std::unique_ptr<char[]> log_buffer(new char[LOG_BUFFER_BYTES]);
    const bool in_blocks = use_log_buffer(log.file, log_buffer.get());
    if (!note.empty()) std::fprintf(log.file, "Input: %s.\n", note.c_str());
    const std::string input = utf8_text(section.path);
    const SectionJob job{.section_name = section.name.c_str(),
                         .input_path = input.c_str(),
                         .output_path = outputs.matrix.c_str(),
                         .interrupted = work.interrupted,
                         .max_columns = MAT_MAX_COLUMNS,
                         .bytes_read = bytes_read,
                         .flush_each_warning = !in_blocks,
                         .processors = &work.share,
                         .kernels = work.kernels,
                         .naming = OutputNaming::CLEAN_CONVERSION,
                         .lock_held = true};
    const SectionReport report = run_section(job, Console{log.file, log.file});
    if (report.refusal == Refusal::OUTPUT_KEPT) tell_how_to_replace(log.file);
    SectionRow row = row_of_run(section.name, report);
    row.input_note = note;
    if (!report.failed_file.empty()) row.file = failed_file(report);
    // The columns of a failed conversion are not kept: none is saved.
    if (report.written_removed) row.tally.lines_saved = 0;
    int log_error = flush_section_log(log.file);
    if (log_error == 0) write_record_closing_line(log.file, row);
    const int close_error = close_section_log(&log);
    if (log_error == 0) log_error = close_error;
    // A log that could not be written is the cause only where the run
    // itself ended well: else the run's own failure came first.
    if (log_error != 0 && (row.outcome == CatalogOutcome::CONVERTED || row.outcome == CatalogOutcome::NO_LINE_SAVED)) {
        row.outcome = CatalogOutcome::LOG_NOT_WRITTEN;
        row.cause = system_reason(log_error);
        row.file = shown_name(outputs.log);
        row.error = log_error;
    }
    return row;
}

// One section's conversion, where no other run holds it.
SectionRow convert_section(const SectionInput& section, const CatalogWork& work,
                           std::atomic<std::uintmax_t>* bytes_read)
{
    const LockResult taken = take_section_lock(work.locks, section.name);
    if (taken.take == LockTake::HELD_BY_ANOTHER_RUN) {
        return SectionRow{section.name, CatalogOutcome::ANOTHER_RUN, Refusal::NONE, {}, {}, input_note(section)};
    }
    if (taken.take == LockTake::FAILED) {
        return SectionRow{section.name, CatalogOutcome::OUTPUT_FOLDER, Refusal::NONE, {},
                          system_reason(taken.error), input_note(section)};
    }
    SectionRow row = convert_locked_section(section, work, bytes_read);
    release_section_lock(work.locks, section.name);
    return row;
}

// Whether a section's failure tells that the outputs' disk is full.
bool tells_disk_full(const SectionRow& row) { return is_disk_full_error(row.error); }

void work_on_sections(void* shared)
{
    auto* work = static_cast<CatalogWork*>(shared);
    for (;;) {
        std::size_t index = 0;
        {
            const std::lock_guard<std::mutex> guard(work->lock);
            if (work->next == work->sections->size() || *work->interrupted != 0 || work->disk_full) {
                work->share.sections.fetch_sub(1, std::memory_order_relaxed);
                return;
            }
            index = work->next++;
            work->began[index] = std::chrono::steady_clock::now();
        }
        const SectionInput& section = (*work->sections)[index];
        SectionRow row = convert_section(section, *work, &work->bytes_read[index]);
        {
            const std::lock_guard<std::mutex> guard(work->lock);
            if (tells_disk_full(row)) work->disk_full = true;
            work->rows[index] = std::move(row);
            // A section that ended early on a fault of its own counts as
            // read: what is left of it will not be. One an interrupt
            // stopped counts what it read, which the status line shows as
            // the run ends. Its pace is what it did read.
            const bool stopped = stopped_by_interrupt(work->rows[index].outcome);
            ++work->done;
            work->read_in_time[index] = work->bytes_read[index].load(std::memory_order_relaxed);
            if (!stopped) work->bytes_read[index].store(section.size, std::memory_order_relaxed);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - work->began[index];
            work->took[index] = took.count();
        }
        work->ended.notify_all();
    }
}

std::uintmax_t bytes_read_so_far(const CatalogWork& work)
{
    std::uintmax_t sum = 0;
    for (const std::atomic<std::uintmax_t>& read : work.bytes_read) sum += read.load(std::memory_order_relaxed);
    return sum;
}

// The sections that ended so far in `kind`'s way; a row is filled when
// its section ends.
enum class EndKind { FAILED, INTERRUPTED, ELSEWHERE };
std::size_t ended_so_far(const CatalogWork& work, EndKind kind)
{
    const auto of_kind = [kind](const SectionRow& row) {
        if (row.name.empty() || ended_well(row.outcome)) return false;
        if (row.outcome == CatalogOutcome::ANOTHER_RUN) return kind == EndKind::ELSEWHERE;
        return stopped_by_interrupt(row.outcome) ? kind == EndKind::INTERRUPTED : kind == EndKind::FAILED;
    };
    return static_cast<std::size_t>(std::count_if(work.rows.begin(), work.rows.end(), of_kind));
}

// How far each section is, for the time left; the caller holds the lock.
std::vector<SectionPace> paces_so_far(const CatalogWork& work)
{
    const auto now = std::chrono::steady_clock::now();
    std::vector<SectionPace> paces;
    for (std::size_t i = 0; i < work.sections->size(); ++i) {
        const SectionInput& section = (*work.sections)[i];
        const bool ended = work.took[i] >= 0;
        const std::chrono::duration<double> running = now - work.began[i];
        paces.push_back(SectionPace{section.path.extension() == ".gz" ? InputKind::GZIP : InputKind::TEXT,
                                    section.size,
                                    ended ? work.read_in_time[i] : work.bytes_read[i].load(std::memory_order_relaxed),
                                    ended ? work.took[i] : i < work.next ? running.count() : 0.0, ended});
    }
    return paces;
}

// Waits for the workers, telling on `err` how far they are: a status line
// kept current on a terminal, else a line per section as it ends.
void follow_progress(CatalogWork* work, unsigned jobs, std::uintmax_t bytes, Console console)
{
    const bool terminal = is_terminal(console.err);
    std::vector<bool> told(work->rows.size(), false);
    std::unique_lock<std::mutex> guard(work->lock);
    for (;;) {
        const bool finished = work->done == work->next && (work->next == work->sections->size() ||
                                                              *work->interrupted != 0 || work->disk_full);
        if (terminal) {
            print_status_line(console.err, Progress{work->done, work->rows.size(), bytes_read_so_far(*work), bytes,
                                                    ended_so_far(*work, EndKind::FAILED),
                                                    ended_so_far(*work, EndKind::INTERRUPTED),
                                                    ended_so_far(*work, EndKind::ELSEWHERE),
                                                    // no time left to tell once an interrupt stops the run
                                                    *work->interrupted != 0 ? -1.0
                                                                            : seconds_left(paces_so_far(*work), jobs),
                                                    terminal_width(console.err)});
        } else {
            for (std::size_t i = 0; i < work->rows.size(); ++i) {
                if (told[i] || work->rows[i].name.empty()) continue;
                print_section_line(console.err, work->rows[i]);
                told[i] = true;
            }
        }
        if (finished) break;
        work->ended.wait_for(guard, std::chrono::milliseconds(250));
    }
    if (terminal) std::fputs("\n", console.err);
}

// The workers: as many as jobs allow, fewer where a thread cannot start
// (at least this thread's own).
void convert_sections(CatalogWork* work, unsigned jobs, std::uintmax_t bytes, Console console)
{
    std::vector<Thread> threads(jobs);
    work->share.processors = usable_processors();
    work->share.sections.store(jobs, std::memory_order_relaxed);
    std::size_t started = 0;
    for (; started < jobs; ++started) {
        if (!start_thread(&threads[started], work_on_sections, work)) break;
    }
    // The workers that did not start never end; this thread works where none did.
    work->share.sections.fetch_sub(static_cast<unsigned>(jobs - std::max<std::size_t>(started, 1)),
                                   std::memory_order_relaxed);
    if (started == 0) {
        work_on_sections(work);
    } else {
        follow_progress(work, jobs, bytes, console);
    }
    for (std::size_t i = 0; i < started; ++i) join_thread(&threads[i]);
}

// The bytes of output an input of `size` bytes gives: as the sections of
// its kind converted in this run gave, else as the catalog's sections do.
double output_bytes(const CatalogWork& work, const SectionInput& section)
{
    const bool gzip = section.path.extension() == ".gz";
    double input = 0;
    double output = 0;
    for (std::size_t i = 0; i < work.rows.size(); ++i) {
        const SectionInput& done = (*work.sections)[i];
        if (work.rows[i].outcome != CatalogOutcome::CONVERTED || (done.path.extension() == ".gz") != gzip) continue;
        input += static_cast<double>(done.size);
        output += static_cast<double>(work.rows[i].tally.lines_saved) * MAT_COLUMN_BYTES;
    }
    // A catalog line is about 300 bytes of text, about 90 of gzip; its
    // column 40 bytes.
    const double ratio = input > 0 ? output / input : gzip ? 40.0 / 90 : 40.0 / 300;
    return ratio * static_cast<double>(section.size);
}

// One line after the report of a run that stopped on a full disk: what the
// sections left (not started, or failed for want of room) need.
void report_full_disk(std::FILE* out, const std::string& into, const CatalogWork& work)
{
    double need = 0;
    std::size_t left = 0;
    for (std::size_t i = 0; i < work.rows.size(); ++i) {
        const SectionRow& row = work.rows[i];
        if (row.outcome != CatalogOutcome::NOT_STARTED && !tells_disk_full(row)) continue;
        need += output_bytes(work, (*work.sections)[i]);
        ++left;
    }
    std::fprintf(out, "The disk of %s is full: no further section was started; the %zu %s left need%s about %.0f MB.\n",
                 shown_name(into).c_str(), left, left == 1 ? "section" : "sections", left == 1 ? "s" : "",
                 std::ceil(need / 1e6));
}

} // namespace

namespace {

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
    // not a directory.
    const bool taken = fs::exists(into, error);
    std::fprintf(err, "Error: The folder for the outputs cannot be made: %s: %s\n", shown.c_str(),
                 made && !taken ? made.message().c_str() : system_reason(ENOTDIR).c_str());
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
    const UpToDate judged = options.force ? UpToDate{false, {}}
                                          : judge_up_to_date(section.name, section.time, outputs.matrix, outputs.log);
    if (judged.up_to_date) {
        rows->push_back(SectionRow{section.name, CatalogOutcome::UP_TO_DATE, Refusal::NONE, judged.tally, {},
                                   input_note(section)});
        return;
    }
    const std::string kept = output_left_as_it_is(outputs, section.name, err);
    if (!kept.empty()) {
        rows->push_back(SectionRow{section.name, CatalogOutcome::REFUSED, Refusal::OUTPUT_REFUSED, {},
                                   shown_name(kept), input_note(section)});
        return;
    }
    to_convert->push_back(section);
}

// The sections that need no conversion (up to date, unless forced), those
// refused because a file at one of their outputs' places is not
// starsift's to replace, each reported on `err`, as rows; the rest, and
// those another run holds (`locks`, where open), in *to_convert.
std::vector<SectionRow> rows_before_conversion(const std::vector<SectionInput>& sections, const CatalogOptions& options,
                                               OutputsLock* locks, std::vector<SectionInput>* to_convert, std::FILE* err)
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

CatalogSummary run_catalog(const CatalogOptions& options, Console console, const volatile std::sig_atomic_t* interrupted,
                           kernels::Variant scan_kernels)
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
    // cannot be written is still looked at, for sections all up to date.
    OutputsLock locks{};
    const int lock_error = open_outputs_lock(&locks, options.into);
    if (lock_error != 0 && report_foreign_lock_file(console.err, options.into, lock_error)) return summary;
    std::vector<SectionInput> to_convert;
    std::vector<SectionRow> ready = rows_before_conversion(sections, options, &locks, &to_convert, console.err);
    if (lock_error != 0 && !to_convert.empty()) {
        std::fprintf(console.err, "Error: The folder for the outputs cannot be written: %s: %s\n",
                     shown_name(options.into).c_str(), system_reason(lock_error).c_str());
        return summary;
    }
    CatalogWork work;
    work.locks = &locks;
    work.force = options.force;
    work.err = console.err;
    work.sections = &to_convert;
    work.into = into;
    work.interrupted = interrupted;
    work.kernels = scan_kernels;
    work.rows.resize(to_convert.size());
    work.bytes_read = std::vector<std::atomic<std::uintmax_t>>(to_convert.size());
    work.began.resize(to_convert.size());
    work.took.assign(to_convert.size(), -1.0);
    work.read_in_time.resize(to_convert.size());
    std::uintmax_t bytes = 0;
    for (const SectionInput& section : to_convert) bytes += section.size;
    const unsigned jobs = options.jobs != 0 ? options.jobs : usable_processors();
    convert_sections(&work, std::min<unsigned>(jobs, static_cast<unsigned>(to_convert.size())), bytes, console);
    close_outputs_lock(&locks);
    for (std::size_t i = 0; i < to_convert.size(); ++i) {
        if (work.rows[i].name.empty()) {
            work.rows[i] = SectionRow{to_convert[i].name, CatalogOutcome::NOT_STARTED, Refusal::NONE, {},
                                      work.disk_full ? "the disk is full" : "", input_note(to_convert[i])};
        }
    }
    std::vector<SectionRow> rows = std::move(ready);
    rows.insert(rows.end(), work.rows.begin(), work.rows.end());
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
