// What a catalog run's workers and the thread that follows them share: a
// slot for each section to convert, largest first, and who takes which.
// The workers take a section and fill its slot under the work's lock; the
// bytes read so far are counted apart, as each section's input stage reads.
#ifndef STARSIFT_CATALOG_WORK_H
#define STARSIFT_CATALOG_WORK_H

#include "catalog_report.h"
#include "find_sections.h"
#include "processor_share.h"
#include "section_conversion.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

struct SectionSlot {
    SectionInput input;
    SectionRow row{};                              // filled once it ends; its name empty before
    std::atomic<std::uintmax_t> bytes_read{0};     // as its input stage reads; all of it, once it ended on a fault
    std::chrono::steady_clock::time_point began{}; // when a worker took it
    double took = -1;                              // its seconds once it ended; else -1
    std::uintmax_t read_in_time = 0;               // the bytes it read in those seconds
};

struct CatalogWork {
    std::vector<SectionSlot> slots;
    ConversionSetting setting;
    ProcessorShare share{{0}, 1};                         // its sections: the workers still converting
    ThreadPermit permit = spare_processor_permit(&share); // for setting.thread_permit
    std::mutex lock;
    std::condition_variable ended; // told as each section ends
    std::size_t next = 0;          // the slot of the next section to take
    std::size_t done = 0;          // the sections that ended
    bool disk_full = false;        // a section failed for want of room: none is started after it
};

// Whether no section is to be taken any more: none is left, or an
// interrupt or a full disk stops the taking. The caller holds the lock.
inline bool taking_ended(const CatalogWork& work)
{
    return work.next == work.slots.size() || *work.setting.interrupted != 0 || work.disk_full;
}

// Whether no section converts, nor will: each one taken ended, and no more
// is taken. The caller holds the lock.
inline bool work_finished(const CatalogWork& work) { return work.done == work.next && taking_ended(work); }

#endif
