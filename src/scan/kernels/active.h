// The one place that lists the kernel variants this build holds: the
// portable one everywhere; on x86-64 SSE2 where the compiler targets it,
// AVX2 and AVX-512 beside it where the compiler takes target attributes;
// on AArch64 NEON. The scan
// loop is built once for each (convert.cpp) and the program runs the one
// choice.h chooses when it starts; the tests run on every variant of the
// list that the processor runs.
//
// `Active` is the variant the build targets as a whole, for the code that
// is not chosen at run time (the exact scan's number conversion): SSE2 or
// NEON where the compiler targets it, the portable one elsewhere or when the
// build asks for it (-DSTARSIFT_PORTABLE_SCAN=ON defines
// STARSIFT_PORTABLE_SCAN to 1 for every file of the build alike).
#ifndef STARSIFT_KERNELS_ACTIVE_H
#define STARSIFT_KERNELS_ACTIVE_H

#include "arm64/neon.h"
#include "portable.h"
#include "x86/avx512.h"
#include "x86/sse2.h"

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
#if STARSIFT_HAVE_NEON_KERNELS
                                ,
                                neon::Kernels
#endif
                                >;

#if STARSIFT_HAVE_SSE2_KERNELS && !STARSIFT_PORTABLE_SCAN
using Active = sse2::Kernels;
#elif STARSIFT_HAVE_NEON_KERNELS && !STARSIFT_PORTABLE_SCAN
using Active = neon::Kernels;
#else
using Active = portable::Kernels;
#endif

} // namespace kernels

#endif
