// The one place that lists the kernel variants this build holds: the
// portable one everywhere, SSE2 where the compiler targets it, AVX2 and
// AVX-512 beside it where the compiler takes target attributes. The scan
// loop is built once for each (convert.cpp) and the program runs the one
// choice.h chooses when it starts; the tests run on every variant of the
// list that the processor runs.
//
// `Active` is the variant the build targets as a whole, for the code that
// is not chosen at run time (the exact scan's number conversion): SSE2
// where the compiler targets it, the portable one elsewhere or when the
// build asks for it (-DSTARSIFT_PORTABLE_SCAN=ON defines
// STARSIFT_PORTABLE_SCAN to 1 for every file of the build alike).
#ifndef STARSIFT_KERNELS_ACTIVE_H
#define STARSIFT_KERNELS_ACTIVE_H

#include "avx512.h"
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
#if STARSIFT_HAVE_AVX2_KERNELS
                                ,
                                avx2::Kernels
#endif
#if STARSIFT_HAVE_AVX512_KERNELS
                                ,
                                avx512::Kernels
#endif
                                >;

#if STARSIFT_HAVE_SSE2_KERNELS && !STARSIFT_PORTABLE_SCAN
using Active = sse2::Kernels;
#else
using Active = portable::Kernels;
#endif

} // namespace kernels

#endif
