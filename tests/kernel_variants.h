// The kernel variants the build holds, as a GoogleTest type list, so that a
// typed test runs on each of them and names it; and the fixture such a test
// derives from, which skips, with a line saying so, a variant this
// processor cannot run.
#ifndef STARSIFT_KERNEL_VARIANTS_H
#define STARSIFT_KERNEL_VARIANTS_H

#include "scan/kernels/active.h"
#include "scan/kernels/choice.h"

#include <gtest/gtest.h>

#include <string>

template <class... Variants>
testing::Types<Variants...> as_test_types(kernels::VariantList<Variants...>);

using KernelVariants = decltype(as_test_types(kernels::AllVariants{}));

struct KernelVariantName {
    template <class K>
    static std::string GetName(int)
    {
        return K::NAME;
    }
};

template <class K>
class KernelVariantTest : public testing::Test {
  protected:
    void SetUp() override
    {
        if (!kernels::variant_runs_on(K::VARIANT, kernels::host_features())) {
            GTEST_SKIP() << "this processor cannot run the " << K::NAME << " kernels";
        }
    }
};

#endif
