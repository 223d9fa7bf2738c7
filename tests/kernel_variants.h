// The kernel variants the build holds, as a GoogleTest type list, so that a
// typed test runs on each of them and names it.
#ifndef STARSIFT_KERNEL_VARIANTS_H
#define STARSIFT_KERNEL_VARIANTS_H

#include "kernels/portable.h"
#include "kernels/sse2.h"

#include <gtest/gtest.h>

#include <string>

using KernelVariants = testing::Types<kernels::portable::Kernels
#if STARSIFT_HAVE_SSE2_KERNELS
                                      ,
                                      kernels::sse2::Kernels
#endif
                                      >;

struct KernelVariantName {
    template <class K>
    static std::string GetName(int) { return K::NAME; }
};

#endif
