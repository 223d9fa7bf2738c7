// The catalog run's progress: the status line, or a line a section.
#include "catalog_progress.h"

#include "catalog/terminal_width.h"
#include "platform/console_relay.h"
#include "text/console.h"
#include "time_left.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

std::uintmax_t bytes_read_so_far(const CatalogWork& work)
{
    std::uintmax_t sum = 0;
    for (const SectionSlot& slot : work.slots) sum += slot.bytes_read.load(std::memory_order_relaxed);
    return sum;
}

std::uintmax_t bytes_in_all(const CatalogWork& work)
{
    std::uintmax_t sum = 0;
    for (const SectionSlot& slot : work.slots) sum += slot.input.size;
    return sum;
}

// The sections that ended so far in `kind`'s way; a row is filled when
// its section ends.
enum class EndKind { FAILED, INTERRUPTED, ELSEWHERE };
std::size_t ended_so_far(const CatalogWork& work, EndKind kind)
{
    const auto of_kind = [kind](const SectionSlot& slot) {
        const SectionRow& row = slot.row;
        if (row.name.empty() || ended_well(row.outcome)) return false;
        if (row.outcome == CatalogOutcome::ANOTHER_RUN) return kind == EndKind::ELSEWHERE;
        return stopped_by_interrupt(row.outcome) ? kind == EndKind::INTERRUPTED : kind == EndKind::FAILED;
    };
    return static_cast<std::size_t>(std::count_if(work.slots.begin(), work.slots.end(), of_kind));
}

// How far each section is, for the time left; the caller holds the lock.
std::vector<SectionPace> paces_so_far(const CatalogWork& work)
{
    const auto now = std::chrono::steady_clock::now();
    std::vector<SectionPace> paces;
    for (std::size_t i = 0; i < work.slots.size(); ++i) {
        const SectionSlot& slot = work.slots[i];
        const bool ended = slot.took >= 0;
        const std::chrono::duration<double> running = now - slot.began;
        paces.push_back(SectionPace{slot.input.kind, slot.input.size,
                                    ended ? slot.read_in_time : slot.bytes_read.load(std::memory_order_relaxed),
                                    ended           ? slot.took
                                    : i < work.next ? running.count()
                                                    : 0.0,
                                    ended});
    }
    return paces;
}

// The status line of `work` as it stands; the caller holds the lock.
Progress progress_now(const CatalogWork& work, unsigned jobs, std::uintmax_t bytes, int width)
{
    return Progress{work.done, work.slots.size(), bytes_read_so_far(work), bytes, ended_so_far(work, EndKind::FAILED),
                    ended_so_far(work, EndKind::INTERRUPTED), ended_so_far(work, EndKind::ELSEWHERE),
                    // no time left to tell once an interrupt stops the run
                    *work.setting.interrupted != 0 ? -1.0 : seconds_left(paces_so_far(work), jobs), width};
}

} // namespace

void follow_progress(CatalogWork* work, unsigned jobs, std::FILE* err)
{
    const bool terminal = is_terminal(err);
    const std::uintmax_t bytes = bytes_in_all(*work);
    std::vector<bool> told(work->slots.size(), false);
    std::unique_lock<std::mutex> guard(work->lock);
    for (;;) {
        const bool finished = work_finished(*work);
        if (terminal) {
            print_status_line(err, progress_now(*work, jobs, bytes, terminal_width(err)));
        } else {
            for (std::size_t i = 0; i < work->slots.size(); ++i) {
                if (told[i] || work->slots[i].row.name.empty()) continue;
                print_section_line(err, work->slots[i].row);
                told[i] = true;
            }
        }
        if (finished) break;
        work->ended.wait_for(guard, std::chrono::milliseconds(250));
    }
    if (terminal) std::fputs("\n", err);
}
