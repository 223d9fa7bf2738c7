// The time left of a catalog run: each kind of input at its own rate.
#include "catalog/time_left.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uintmax_t MB = 1000000;
constexpr auto TEXT = InputKind::TEXT;
constexpr auto GZIP = InputKind::GZIP;

TEST(TimeLeft, EachKindAtItsOwnRate)
{
    struct Case {
        const char* what;
        std::vector<SectionPace> sections;
        unsigned jobs;
        double expected; // negative: not known
    };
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

} // namespace
