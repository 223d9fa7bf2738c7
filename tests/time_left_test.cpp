// The time left of a catalog run: each kind of input at its own rate.
#include "catalog/time_left.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

constexpr std::uintmax_t MB = 1000000;
constexpr auto TEXT = InputKind::TEXT;
constexpr auto GZIP = InputKind::GZIP;

struct Case {
    const char* what;
    std::vector<SectionPace> sections;
    unsigned jobs;
    double expected; // negative: not known
};

void check(std::span<const Case> cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double left = seconds_left(c.sections, c.jobs);
        if (c.expected < 0) {
            EXPECT_LT(left, 0);
        } else {
            EXPECT_NEAR(left, c.expected, 1e-9);
        }
    }
}

TEST(TimeLeft, EachKindAtItsOwnRate)
{
    const Case cases[] = {
        {"none started yet", {{TEXT, 400 * MB, 0, 0, false}, {GZIP, 100 * MB, 0, 0, false}}, 2, -1},
        {"started, nothing read yet", {{TEXT, 400 * MB, 0, 0.2, false}, {GZIP, 100 * MB, 0, 0.2, false}}, 2, -1},
        {"all ended", {{TEXT, 400 * MB, 400 * MB, 4, true}, {GZIP, 100 * MB, 100 * MB, 9, true}}, 2, 0},
        // Text at 100 MB/s is through; gzip goes at 10 MB/s: 90 MB of the
        // running one and 100 of the next, on two workers, the longer
        // alone taking 10 s (one rate for all would say about 2 s).
        {"mixed kinds",
         {{TEXT, 800 * MB, 800 * MB, 8, true}, {GZIP, 100 * MB, 10 * MB, 1, false}, {GZIP, 100 * MB, 0, 0, false}},
         2,
         10},
        {"mixed kinds on one worker",
         {{TEXT, 800 * MB, 800 * MB, 8, true}, {GZIP, 100 * MB, 10 * MB, 1, false}, {GZIP, 100 * MB, 0, 0, false}},
         1,
         19},
        {"mixed kinds, both running",
         {{TEXT, 800 * MB, 400 * MB, 4, false}, {GZIP, 100 * MB, 40 * MB, 4, false}},
         2,
         6},
        // The text all done, no gzip begun: the gzip costed at the rate of
        // all the bytes read, the only one known.
        {"all of one kind done, the other not begun",
         {{TEXT, 400 * MB, 400 * MB, 4, true}, {GZIP, 200 * MB, 0, 0, false}, {GZIP, 200 * MB, 0, 0, false}},
         4,
         2},
        {"all of one kind done, the other running",
         {{GZIP, 100 * MB, 100 * MB, 10, true}, {TEXT, 400 * MB, 100 * MB, 1, false}},
         2,
         3},
        // Never "about 0 s" while a section is left, read through or not.
        {"a little left", {{TEXT, 100 * MB, 99 * MB, 1, false}}, 1, 1},
        {"read through, not ended", {{TEXT, 100 * MB, 100 * MB, 1, false}}, 1, 1},
    };
    check(cases);
}

// A rate is taken once the workers on it have spent a second each on it:
// before, the start of each section is most of the time measured.
TEST(TimeLeft, NoRateFromTheFirstMoments)
{
    const Case cases[] = {
        // The first status line of a run of 4 sections, 1323 MB, on two
        // workers: a few blocks read in the first hundredths of a second.
        {"the first hundredths of a second",
         {{TEXT, 400 * MB, MB / 16, 0.02, false},
          {TEXT, 400 * MB, MB / 16, 0.02, false},
          {GZIP, 262 * MB, 0, 0, false},
          {GZIP, 261 * MB, 0, 0, false}},
         2,
         -1},
        {"half a second on each of two workers",
         {{TEXT, 400 * MB, 50 * MB, 0.5, false}, {TEXT, 400 * MB, 50 * MB, 0.5, false}, {TEXT, 400 * MB, 0, 0, false}},
         2,
         -1},
        // 100 MB/s: 300 + 300 + 400 + 400 MB on two workers.
        {"a second on each of two workers",
         {{TEXT, 400 * MB, 100 * MB, 1, false},
          {TEXT, 400 * MB, 100 * MB, 1, false},
          {TEXT, 400 * MB, 0, 0, false},
          {TEXT, 400 * MB, 0, 0, false}},
         2,
         7},
        // A second in all is a quarter of a second of each worker's.
        {"a second in all, on four workers",
         {{TEXT, 100 * MB, 25 * MB, 0.25, false},
          {TEXT, 100 * MB, 25 * MB, 0.25, false},
          {TEXT, 100 * MB, 25 * MB, 0.25, false},
          {TEXT, 100 * MB, 25 * MB, 0.25, false}},
         4,
         -1},
        // Fewer sections than jobs: only the workers that began one wait.
        {"one section, eight jobs", {{TEXT, 400 * MB, 100 * MB, 1, false}}, 8, 3},
        // The gzip's first block, read in a thousandth of a second, makes
        // no rate of its own (1000 MB/s): the gzip is costed at the rate
        // of all the bytes, 81 MB in 8.001 s.
        {"a kind just begun, at the rate of all",
         {{TEXT, 80 * MB, 80 * MB, 8, true}, {GZIP, 100 * MB, MB, 0.001, false}, {GZIP, 100 * MB, 0, 0, false}},
         2,
         100 * 8.001 / 81},
    };
    check(cases);
}

} // namespace
