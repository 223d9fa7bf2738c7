// The one place that chooses which kernel variant the program runs:
// SSE2 where the compiler targets it, the portable one elsewhere or when
// the build asks for it (-DSTARSIFT_PORTABLE_SCAN=ON defines
// STARSIFT_PORTABLE_SCAN for every file of the build alike).
#ifndef STARSIFT_KERNELS_ACTIVE_H
#define STARSIFT_KERNELS_ACTIVE_H

#include "kernels/portable.h"
#include "kernels/sse2.h"

namespace kernels {

#if STARSIFT_HAVE_SSE2_KERNELS && !defined(STARSIFT_PORTABLE_SCAN)
using Active = sse2::Kernels;
#else
using Active = portable::Kernels;
#endif

} // namespace kernels

#endif
