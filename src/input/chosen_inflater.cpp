// The program's inflater. Compiled apart, with the build's inflater macros:
// they reach this file and the tests that run every inflater, so the rest
// of the core is compiled alike whichever inflaters a build holds.
#include "inflater.h"
#include "input_stage.h"

// The build's first inflater, ISA-L before zlib: the one CMake links into
// the program.
const Inflater* chosen_inflater()
{
#if STARSIFT_HAVE_ISAL
    return &isal_inflater();
#elif STARSIFT_HAVE_ZLIB
    return &zlib_inflater();
#else
    return nullptr;
#endif
}
