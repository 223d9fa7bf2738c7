// The one place that lists the kernel variants this build holds and
// chooses the one the program runs: SSE2 where the compiler targets it, the
// portable one elsewhere or when the build asks for it
// (-DSTARSIFT_PORTABLE_SCAN=ON defines STARSIFT_PORTABLE_SCAN for every file
// of the build alike). The tests run on every variant of the list.
#ifndef STARSIFT_KERNELS_ACTIVE_H
#define STARSIFT_KERNELS_ACTIVE_H

#include "portable.h"
#include "sse2.h"

namespace kernels {

// A list of kernel variants, for code that instantiates something per variant.
template <class... Variants>
struct VariantList {};

using AllVariants = VariantList<portable::Kernels
#if STARSIFT_HAVE_SSE2_KERNELS
                                ,
                                sse2::Kernels
#endif
                                >;

#if STARSIFT_HAVE_SSE2_KERNELS && !defined(STARSIFT_PORTABLE_SCAN)
using Active = sse2::Kernels;
#else
using Active = portable::Kernels;
#endif

} // namespace kernels

#endif
