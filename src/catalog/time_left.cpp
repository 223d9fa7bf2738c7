// The time left, from each kind's own rate.
#include "time_left.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t KINDS = 2;

// A rate is taken once the workers on it have spent this much time on it,
// each on average. A section's first moments are mostly its start (the
// input opened and its first blocks fetched from a cold disk, the inflater
// set up, the output created beside its lock), and the bytes read are
// counted a block at a time, up to 1 MiB: a rate from the first few
// hundredths of a second had a run of 3 s promise 17555 s. After a second
// the start is a few hundredths of the time measured, and even gzip on a
// loaded machine has passed several blocks. Each worker pays its own
// start at the same time, so the time is a worker's: 16 workers' first
// sixteenth of a second together is still their start.
constexpr double SECONDS_MEASURED_EACH = 1.0;

// Bytes read and a worker's seconds, for a kind or for all, and the
// sections begun among them.
struct Spent {
    double bytes = 0;
    double seconds = 0;
    std::size_t begun = 0;
};

// The bytes a second `spent` shows, once its time means something with
// `jobs` workers (SECONDS_MEASURED_EACH); 0 before then.
double rate(const Spent& spent, unsigned jobs)
{
    const double workers = static_cast<double>(std::min<std::size_t>(std::max(jobs, 1u), spent.begun));
    const bool measured = spent.bytes > 0 && spent.begun > 0 && spent.seconds >= SECONDS_MEASURED_EACH * workers;
    return measured ? spent.bytes / spent.seconds : 0;
}

void add(Spent* spent, const SectionPace& section)
{
    spent->bytes += static_cast<double>(section.bytes_read);
    spent->seconds += section.seconds;
    if (section.seconds > 0) ++spent->begun;
}

} // namespace

double seconds_left(std::span<const SectionPace> sections, unsigned jobs)
{
    Spent by_kind[KINDS];
    Spent all;
    std::size_t sections_left = 0;
    for (const SectionPace& section : sections) {
        add(&by_kind[static_cast<std::size_t>(section.kind)], section);
        add(&all, section);
        if (!section.ended) ++sections_left;
    }
    if (sections_left == 0) return 0;
    const double all_rate = rate(all, jobs);
    if (all_rate == 0) return -1;
    double work = 0;    // a worker's seconds for all that is left
    double longest = 0; // the most one section left needs
    for (const SectionPace& section : sections) {
        if (section.ended) continue;
        const double kind_rate = rate(by_kind[static_cast<std::size_t>(section.kind)], jobs);
        const double left = static_cast<double>(section.size - std::min(section.bytes_read, section.size));
        const double needs = left / (kind_rate > 0 ? kind_rate : all_rate);
        work += needs;
        longest = std::max(longest, needs);
    }
    const double workers = static_cast<double>(std::min<std::size_t>(std::max(jobs, 1u), sections_left));
    return std::max({work / workers, longest, 1.0});
}
