// Which kernel variants this build holds, 1 or 0 each, defined here and
// nowhere else: SSE2 where the compiler targets it, AVX2 and AVX-512 beside
// it where the compiler also takes target attributes (GCC and clang); NEON
// on AArch64, where every processor has it. A
// file that tests one without this header in sight is an error (-Wundef),
// not a silent 0.
#ifndef STARSIFT_KERNELS_VARIANTS_BUILT_H
#define STARSIFT_KERNELS_VARIANTS_BUILT_H

#if defined(__SSE2__)
#define STARSIFT_HAVE_SSE2_KERNELS 1
#else
#define STARSIFT_HAVE_SSE2_KERNELS 0
#endif

// Built beside the SSE2 kernels, whose digit conversions they share.
#if STARSIFT_HAVE_SSE2_KERNELS && defined(__GNUC__)
#define STARSIFT_HAVE_AVX2_KERNELS 1
#define STARSIFT_HAVE_AVX512_KERNELS 1
#else
#define STARSIFT_HAVE_AVX2_KERNELS 0
#define STARSIFT_HAVE_AVX512_KERNELS 0
#endif

#if defined(__aarch64__) && defined(__ARM_NEON)
#define STARSIFT_HAVE_NEON_KERNELS 1
#else
#define STARSIFT_HAVE_NEON_KERNELS 0
#endif

#endif
