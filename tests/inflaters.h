// The inflaters the build holds, so that a gzip test or fuzz target runs
// on each of them.
#ifndef STARSIFT_TEST_INFLATERS_H
#define STARSIFT_TEST_INFLATERS_H

#include "input/inflater.h"

#include <vector>

inline std::vector<const Inflater*> all_inflaters()
{
    std::vector<const Inflater*> inflaters;
#if STARSIFT_HAVE_ISAL
    inflaters.push_back(&isal_inflater());
#endif
#if STARSIFT_HAVE_ZLIB
    inflaters.push_back(&zlib_inflater());
#endif
    return inflaters;
}

#endif
