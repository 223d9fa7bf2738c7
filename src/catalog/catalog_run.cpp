// The catalog run: sections handed out to worker threads, largest first.
#include "catalog_run.h"

#include "catalog_report.h"
#include "scan/convert.h"
#include "find_sections.h"
#include "input/cores.h"
#include "section_log.h"
#include "interrupt.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include <pthread.h>

#if defined(_WIN32)
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// What the workers share: the sections, the next one to take, the rows.
struct CatalogWork {
    const std::vector<SectionInput>* sections;
    fs::path into;
    const volatile std::sig_atomic_t* interrupted;
    std::vector<SectionRow> rows;          // by section, as they end
    std::mutex lock;
    std::condition_variable ended;
    std::size_t next = 0;                  // the next section to take
    std::size_t done = 0;
    std::vector<std::atomic<std::uintmax_t>> bytes_read; // by section, as its input stage reads
};

// Renames `from` to `to`, replacing it. The file replaced is held open
// across the rename where the system allows (not Windows): its pages are
// then freed at the close, outside the rename, which holds the folder
// while it runs and would keep every other section's file creation and
// rename waiting behind a large file's release.
// @return the rename's error; none where it succeeded.
std::error_code replace_file(const fs::path& from, const fs::path& to)
{
#if defined(_WIN32)
    std::FILE* replaced = nullptr;
#else
    std::FILE* replaced = std::fopen(to.string().c_str(), "rb");
#endif
    std::error_code error;
    fs::rename(from, to, error);
    if (replaced != nullptr) std::fclose(replaced);
    return error;
}

// Converts one section into <into>/<section>.mat.partial, its streams into
// <into>/<section>.log; the .mat takes its name when it ended well.
SectionRow convert_section(const SectionInput& section, const fs::path& into,
                           const volatile std::sig_atomic_t* interrupted, std::atomic<std::uintmax_t>* bytes_read)
{
    const fs::path matrix = into / (section.name + ".mat");
    const fs::path partial = into / (section.name + ".mat.partial");
    const fs::path log_path = into / (section.name + ".log");
    const SectionLog log = open_section_log(log_path);
    if (log.file == nullptr) {
        return SectionRow{section.name, log.failure, Refusal::NONE, {}, system_reason(log.error)};
    }
    const std::string input = section.path.string();
    const std::string output = partial.string();
    const SectionJob job{section.name.c_str(), input.c_str(), output.c_str(), interrupted, MAT_MAX_COLUMNS,
                         bytes_read, false};
    SectionRow row = row_of_run(section.name, run_section(job, Console{log.file, log.file}));
    // The .mat takes its name only with the log that tells of it whole.
    int log_error = flush_section_log(log.file);
    if (log_error == 0 && row.outcome == CatalogOutcome::CONVERTED) {
        const std::error_code renamed = replace_file(partial, matrix);
        if (renamed) {
            row.outcome = CatalogOutcome::RENAME_FAILED;
            row.cause = renamed.message();
            std::fprintf(log.file, "Error: The converted output cannot take its name: %s: %s\n",
                         matrix.string().c_str(), row.cause.c_str());
        }
    }
    const int close_error = close_section_log(log.file, log_path);
    if (log_error == 0) log_error = close_error;
    if (log_error != 0) {
        row.outcome = CatalogOutcome::LOG_NOT_WRITTEN;
        row.cause = system_reason(log_error);
    }
    return row;
}

void* work_on_sections(void* shared)
{
    auto* work = static_cast<CatalogWork*>(shared);
    for (;;) {
        std::size_t index = 0;
        {
            const std::lock_guard<std::mutex> guard(work->lock);
            if (work->next == work->sections->size() || *work->interrupted != 0) return nullptr;
            index = work->next++;
        }
        const SectionInput& section = (*work->sections)[index];
        SectionRow row = convert_section(section, work->into, work->interrupted, &work->bytes_read[index]);
        {
            const std::lock_guard<std::mutex> guard(work->lock);
            work->rows[index] = std::move(row);
            ++work->done;
            // A section that ended early counts as read: what is left of
            // it will not be.
            work->bytes_read[index].store(section.size, std::memory_order_relaxed);
        }
        work->ended.notify_all();
    }
}

bool up_to_date(const SectionInput& section, const fs::path& into)
{
    std::error_code error;
    const fs::file_time_type made = fs::last_write_time(into / (section.name + ".mat"), error);
    return !error && made > section.time;
}

std::uintmax_t bytes_read_so_far(const CatalogWork& work)
{
    std::uintmax_t sum = 0;
    for (const std::atomic<std::uintmax_t>& read : work.bytes_read) sum += read.load(std::memory_order_relaxed);
    return sum;
}

// The sections that ended so far and, by `interrupts`, were stopped by an
// interrupt, or else failed; a row is filled when its section ends.
std::size_t ended_badly_so_far(const CatalogWork& work, bool interrupts)
{
    return static_cast<std::size_t>(std::count_if(work.rows.begin(), work.rows.end(), [&](const SectionRow& row) {
        return !row.name.empty() && !ended_well(row.outcome) && stopped_by_interrupt(row.outcome) == interrupts;
    }));
}

// Waits for the workers, telling on `err` how far they are: a status line
// kept current on a terminal, else a line per section as it ends.
void follow_progress(CatalogWork* work, std::uintmax_t bytes, Console console)
{
    const bool terminal = isatty(fileno(console.err)) != 0;
    const auto start = std::chrono::steady_clock::now();
    std::vector<bool> told(work->rows.size(), false);
    std::unique_lock<std::mutex> guard(work->lock);
    for (;;) {
        const bool finished = work->done == work->next && (work->next == work->sections->size() ||
                                                              *work->interrupted != 0);
        if (terminal) {
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            print_status_line(console.err, Progress{work->done, work->rows.size(), bytes_read_so_far(*work), bytes,
                                                    ended_badly_so_far(*work, false), ended_badly_so_far(*work, true),
                                                    elapsed.count()});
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
    std::vector<pthread_t> threads(jobs);
    std::size_t started = 0;
    for (; started < jobs; ++started) {
        if (pthread_create(&threads[started], nullptr, work_on_sections, work) != 0) break;
    }
    if (started == 0) {
        work_on_sections(work);
    } else {
        follow_progress(work, bytes, console);
    }
    for (std::size_t i = 0; i < started; ++i) pthread_join(threads[i], nullptr);
}

} // namespace

int run_catalog(const CatalogOptions& options, Console console, const volatile std::sig_atomic_t* interrupted)
{
    std::vector<SectionInput> sections;
    if (!find_sections(options.paths, &sections, console.err)) return 1;
    if (sections.empty()) {
        std::fputs("Error: No catalog section found (files named psc_aaa, psc_aaa.gz, ...).\n", console.err);
        return 1;
    }
    std::error_code made;
    fs::create_directories(options.into, made);
    std::error_code error;
    if (!fs::is_directory(options.into, error)) {
        // Something else in the folder's place is told alike by every
        // library: not a directory.
        const bool taken = fs::exists(options.into, error);
        std::fprintf(console.err, "Error: The folder for the outputs cannot be made: %s: %s\n", options.into.c_str(),
                     made && !taken ? made.message().c_str() : system_reason(ENOTDIR).c_str());
        return 1;
    }
    order_for_conversion(&sections);
    std::vector<SectionRow> ready;
    std::vector<SectionInput> to_convert;
    for (const SectionInput& section : sections) {
        if (!options.force && up_to_date(section, options.into)) {
            ready.push_back(SectionRow{section.name, CatalogOutcome::UP_TO_DATE, Refusal::NONE, {}, {}});
        } else {
            to_convert.push_back(section);
        }
    }
    CatalogWork work;
    work.sections = &to_convert;
    work.into = options.into;
    work.interrupted = interrupted;
    work.rows.resize(to_convert.size());
    work.bytes_read = std::vector<std::atomic<std::uintmax_t>>(to_convert.size());
    std::uintmax_t bytes = 0;
    for (const SectionInput& section : to_convert) bytes += section.size;
    const unsigned jobs = options.jobs != 0 ? options.jobs : usable_processors();
    convert_sections(&work, std::min<unsigned>(jobs, static_cast<unsigned>(to_convert.size())), bytes, console);
    for (std::size_t i = 0; i < to_convert.size(); ++i) {
        if (work.rows[i].name.empty()) {
            work.rows[i] = SectionRow{to_convert[i].name, CatalogOutcome::NOT_STARTED, Refusal::NONE, {}, {}};
        }
    }
    std::vector<SectionRow> rows = std::move(ready);
    rows.insert(rows.end(), work.rows.begin(), work.rows.end());
    std::sort(rows.begin(), rows.end(), [](const SectionRow& a, const SectionRow& b) { return a.name < b.name; });
    print_catalog_report(console.out, rows);
    if (*interrupted != 0) return interrupted_exit_status(*interrupted);
    const bool all_well = std::all_of(rows.begin(), rows.end(), [](const SectionRow& row) { return ended_well(row.outcome); });
    return all_well ? 0 : 1;
}
