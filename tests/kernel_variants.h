// The kernel variants the build holds, as a GoogleTest type list, so that a
// typed test runs on each of them and names it.
#ifndef STARSIFT_KERNEL_VARIANTS_H
#define STARSIFT_KERNEL_VARIANTS_H

#include "scan/kernels/active.h"

#include <gtest/gtest.h>

#include <string>

template <class... Variants>
testing::Types<Variants...> as_test_types(kernels::VariantList<Variants...>);

using KernelVariants = decltype(as_test_types(kernels::AllVariants{}));

struct KernelVariantName {
    template <class K>
    static std::string GetName(int) { return K::NAME; }
};

#endif
