// The catalog run's estimate of the time left. A byte of a gzip section
// costs several times a byte of text (it is inflated first), and the
// largest inputs, the text ones where both kinds lie in the run, go first:
// one rate for all bytes would promise the end long before the gzip
// sections are through. So each kind is measured apart, in bytes per
// second of a worker's time on it, and what is left of it is costed at its
// own rate.
#ifndef STARSIFT_TIME_LEFT_H
#define STARSIFT_TIME_LEFT_H

#include "input_kind.h"

#include <cstdint>
#include <span>

// How far one section of the run is, as the status line sees it.
struct SectionPace {
    InputKind kind;
    std::uintmax_t size;       // the input's bytes
    std::uintmax_t bytes_read; // of them, read so far (in all, once it ended)
    double seconds;            // a worker's time on it so far; 0 before it starts
    bool ended;                // ended, well or not: nothing of it is left
};

// The seconds the sections still need with `jobs` of them converted at
// once: what is left of each kind at that kind's rate so far (a kind not
// yet measured at the rate of all the bytes read), shared among the
// workers, but never less than the longest single section left takes
// alone. At least 1 while any section is left. A rate counts as measured
// once bytes were read and the workers on it (those of `jobs` that began
// a section of it) spent a second each on it, on average: the first
// moments of a section are mostly its start.
// @return the estimate, 0 when nothing is left, or a negative value while
//         no rate of all the bytes is measured yet.
double seconds_left(std::span<const SectionPace> sections, unsigned jobs);

#endif
