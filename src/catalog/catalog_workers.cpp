// The catalog run's workers: sections handed out to threads, largest first.
#include "catalog_workers.h"

#include "catalog_progress.h"
#include "platform/files.h"
#include "platform/processors.h"
#include "platform/threads.h"

#include <algorithm>

namespace {

// Fills the slot of the section that ended with `row`; the caller holds
// the lock.
void end_section(CatalogWork* work, SectionSlot* slot, SectionRow row)
{
    if (is_disk_full_error(row.error)) work->disk_full = true;
    slot->row = std::move(row);
    ++work->done;
    // A section that ended early on a fault of its own counts as read: what
    // is left of it will not be. One an interrupt stopped counts what it
    // read, which the status line shows as the run ends. Its pace is what
    // it did read.
    slot->read_in_time = slot->bytes_read.load(std::memory_order_relaxed);
    if (!stopped_by_interrupt(slot->row.outcome)) slot->bytes_read.store(slot->input.size, std::memory_order_relaxed);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - slot->began;
    slot->took = took.count();
}

void work_on_sections(void* shared)
{
    auto* work = static_cast<CatalogWork*>(shared);
    for (;;) {
        SectionSlot* slot = nullptr;
        {
            const std::lock_guard<std::mutex> guard(work->lock);
            if (taking_ended(*work)) {
                work->share.sections.fetch_sub(1, std::memory_order_relaxed);
                return;
            }
            slot = &work->slots[work->next++];
            slot->began = std::chrono::steady_clock::now();
        }
        SectionRow row = convert_section(slot->input, work->setting, &slot->bytes_read);
        {
            const std::lock_guard<std::mutex> guard(work->lock);
            end_section(work, slot, std::move(row));
        }
        work->ended.notify_all();
    }
}

} // namespace

void convert_sections(CatalogWork* work, unsigned jobs, Console console)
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
        follow_progress(work, jobs, console.err);
    }
    for (std::size_t i = 0; i < started; ++i) join_thread(&threads[i]);
}
