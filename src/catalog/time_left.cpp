// The time left, from each kind's own rate.
#include "time_left.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t KINDS = 2;

// Bytes read and a worker's seconds, for a kind or for all.
struct Spent {
    double bytes = 0;
    double seconds = 0;
};

double rate(const Spent& spent) { return spent.seconds > 0 && spent.bytes > 0 ? spent.bytes / spent.seconds : 0; }

} // namespace

double seconds_left(std::span<const SectionPace> sections, unsigned jobs)
{
    Spent by_kind[KINDS];
    Spent all;
    std::size_t sections_left = 0;
    for (const SectionPace& section : sections) {
        Spent& kind = by_kind[static_cast<std::size_t>(section.kind)];
        kind.bytes += static_cast<double>(section.bytes_read);
        kind.seconds += section.seconds;
        all.bytes += static_cast<double>(section.bytes_read);
        all.seconds += section.seconds;
        if (!section.ended) ++sections_left;
    }
    if (sections_left == 0) return 0;
    if (rate(all) == 0) return -1;
    double work = 0;    // a worker's seconds for all that is left
    double longest = 0; // the most one section left needs
    for (const SectionPace& section : sections) {
        if (section.ended) continue;
        const double kind_rate = rate(by_kind[static_cast<std::size_t>(section.kind)]);
        const double left = static_cast<double>(section.size - std::min(section.bytes_read, section.size));
        const double needs = left / (kind_rate > 0 ? kind_rate : rate(all));
        work += needs;
        longest = std::max(longest, needs);
    }
    const double workers = static_cast<double>(std::min<std::size_t>(std::max(jobs, 1u), sections_left));
    return std::max({work / workers, longest, 1.0});
}
