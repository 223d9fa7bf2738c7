// The choice of the kernel variant, on feature sets given as plain structs:
// what each processor and system runs by default, and what a name in
// STARSIFT_KERNEL gets on each, the refusals with their texts.
#include "scan/kernels/active.h"
#include "scan/kernels/choice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using kernels::ChoiceOutcome;
using kernels::ProcessorFeatures;
using kernels::Variant;

// `base` with the changes `change` makes to it: each feature set below
// names only what it adds to the one it starts from.
template <class Change>
constexpr ProcessorFeatures with(ProcessorFeatures base, Change change)
{
    // `base` is taken by value, so the change lands on a copy and the constant it started from
    // stays as it was.
    change(base);
    return base;
}

// Every other set below grows from this one, directly or through another, so a feature added here
// would reach them all.
constexpr ProcessorFeatures NOT_X86{};
constexpr ProcessorFeatures SSE2_ONLY = with(NOT_X86, [](ProcessorFeatures& f) { f.sse2 = true; });
// Lacks only `bmi2` compared with AVX2_BMI2. The SSE2 expected for it below shows that the AVX2
// variant needs both.
constexpr ProcessorFeatures AVX2_NO_BMI2 =
    with(SSE2_ONLY, [](ProcessorFeatures& f) { f.avx2 = f.bmi1 = f.saves_256_bit_state = true; });
// Has the instructions, but the system does not keep the 256-bit registers when it switches
// threads. `saves_256_bit_state` is all that separates it from AVX2_BMI2.
constexpr ProcessorFeatures AVX2_STATE_NOT_SAVED =
    with(SSE2_ONLY, [](ProcessorFeatures& f) { f.avx2 = f.bmi1 = f.bmi2 = true; });
constexpr ProcessorFeatures AVX2_BMI2 =
    with(AVX2_STATE_NOT_SAVED, [](ProcessorFeatures& f) { f.saves_256_bit_state = true; });
// Lacks only `saves_512_bit_state`, so the choice must fall back one step to AVX2, not further.
constexpr ProcessorFeatures AVX512_STATE_NOT_SAVED =
    with(AVX2_BMI2, [](ProcessorFeatures& f) { f.avx512f = f.avx512bw = true; });
// Starts from AVX2_BMI2 rather than from the set above, which already has `avx512bw`, the one
// feature to be left out here.
constexpr ProcessorFeatures AVX512F_WITHOUT_BW =
    with(AVX2_BMI2, [](ProcessorFeatures& f) { f.avx512f = f.saves_512_bit_state = true; });
constexpr ProcessorFeatures AVX512BW = with(AVX512F_WITHOUT_BW, [](ProcessorFeatures& f) { f.avx512bw = true; });
constexpr ProcessorFeatures AARCH64 = with(NOT_X86, [](ProcessorFeatures& f) { f.neon = true; });

// The widest a processor runs, in a build that holds every variant.
Variant widest_built(Variant wanted)
{
#if !STARSIFT_HAVE_AVX512_KERNELS
    // The steps go from wide to narrow, each handing its result to the next. With neither AVX-512
    // nor AVX2 kernels built, AVX512 becomes AVX2 here and SSE2 in the next step; in the reverse
    // order it would stop at AVX2, which the build lacks.
    if (wanted == Variant::AVX512) wanted = Variant::AVX2;
#endif
#if !STARSIFT_HAVE_AVX2_KERNELS
    if (wanted == Variant::AVX2) wanted = Variant::SSE2;
#endif
#if !STARSIFT_HAVE_SSE2_KERNELS
    if (wanted == Variant::SSE2) wanted = Variant::PORTABLE;
#endif
#if !STARSIFT_HAVE_NEON_KERNELS
    // NEON has no narrower variant of its own architecture to fall back to, so it goes straight to
    // the portable one.
    if (wanted == Variant::NEON) wanted = Variant::PORTABLE;
#endif
    // The result equals the argument exactly where the build holds that variant, and the test of
    // forced names uses this to ask whether a variant is built. PORTABLE always comes back
    // unchanged.
    return wanted;
}

// What runs unless STARSIFT_KERNEL says otherwise.
Variant default_of(Variant widest)
{
#if STARSIFT_PORTABLE_SCAN
    (void)widest;
    // Only the default is pinned here: the test of forced names still expects a built variant to
    // be chosen by its name in such a build.
    return Variant::PORTABLE;
#else
    return widest_built(widest);
#endif
}

TEST(KernelChoice, EachProcessorGetsTheWidestItAndItsSystemRun)
{
    const struct {
        const char* processor;
        ProcessorFeatures features;
        // Stated for a build with every variant; `default_of` lowers it to what this build runs.
        Variant widest;
    } cases[] = {
        {"neither x86 nor AArch64", NOT_X86, Variant::PORTABLE},
        {"AArch64", AARCH64, Variant::NEON},
        {"SSE2 only", SSE2_ONLY, Variant::SSE2},
        {"AVX2 without BMI2", AVX2_NO_BMI2, Variant::SSE2},
        {"AVX2, its registers not saved by the system", AVX2_STATE_NOT_SAVED, Variant::SSE2},
        {"AVX2 and BMI2", AVX2_BMI2, Variant::AVX2},
        {"AVX-512BW, its registers not saved by the system", AVX512_STATE_NOT_SAVED, Variant::AVX2},
        {"AVX-512F without BW", AVX512F_WITHOUT_BW, Variant::AVX2},
        {"AVX-512BW", AVX512BW, Variant::AVX512},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kernels::default_variant(c.features), default_of(c.widest)) << c.processor;
        // A null name stands for the variable not being set, and must give the same variant as
        // `default_variant`.
        const kernels::VariantChoice unset = kernels::choose_variant(nullptr, c.features);
        EXPECT_EQ(unset.outcome, ChoiceOutcome::CHOSEN) << c.processor;
        EXPECT_EQ(unset.variant, default_of(c.widest)) << c.processor;
        EXPECT_EQ(kernels::choose_variant("", c.features).variant, default_of(c.widest)) << c.processor << ", empty";
    }
}

// The error text of a refused choice.
std::string refusal_text(const kernels::VariantChoice& choice, const char* forced, const ProcessorFeatures& features)
{
    // The report goes to a stream, so a temporary file catches it to be compared as a string.
    std::FILE* err = std::tmpfile();
    // This text equals none of the expected errors, so the caller's comparison fails and shows the
    // reason.
    if (err == nullptr) return "(no temporary file)";
    kernels::report_refused_variant(choice, forced, features, err);
    // Besides going back to the start, this is the repositioning C requires between writing a
    // stream and reading it.
    std::rewind(err);
    std::string text;
    // `c` is an int so that a byte of 0xFF is not mistaken for EOF.
    for (int c = std::fgetc(err); c != EOF; c = std::fgetc(err)) text += static_cast<char>(c);
    std::fclose(err);
    return text;
}

TEST(KernelChoice, ANameIsTakenWhereItRunsAndRefusedElse)
{
    const struct {
        const char* forced;
        ProcessorFeatures features;
        ChoiceOutcome outcome;
        // Checked for refusals too: CANNOT_RUN carries the variant that was named, UNKNOWN_NAME
        // carries PORTABLE.
        Variant variant;
        const char* error; // for a refusal
    } cases[] = {
        {"portable", NOT_X86, ChoiceOutcome::CHOSEN, Variant::PORTABLE, ""},
        {"portable", AVX512BW, ChoiceOutcome::CHOSEN, Variant::PORTABLE, ""},
        {"sse2", NOT_X86, ChoiceOutcome::CANNOT_RUN, Variant::SSE2,
         "Error: This processor or build cannot run the kernel in STARSIFT_KERNEL: sse2\n Kernels here: portable.\n"},
        {"avx512", AVX2_BMI2, ChoiceOutcome::CANNOT_RUN, Variant::AVX512,
         "Error: This processor or build cannot run the kernel in STARSIFT_KERNEL: avx512\n"
         " Kernels here: portable, sse2, avx2.\n"},
        {"avx2", AVX2_STATE_NOT_SAVED, ChoiceOutcome::CANNOT_RUN, Variant::AVX2,
         "Error: This processor or build cannot run the kernel in STARSIFT_KERNEL: avx2\n"
         " Kernels here: portable, sse2.\n"},
        {"avx-512", AVX512BW, ChoiceOutcome::UNKNOWN_NAME, Variant::PORTABLE,
         "Error: Unknown kernel in STARSIFT_KERNEL: avx-512\n Kernels: portable, sse2, avx2, avx512, neon.\n"},
        {"SSE2", SSE2_ONLY, ChoiceOutcome::UNKNOWN_NAME, Variant::PORTABLE,
         "Error: Unknown kernel in STARSIFT_KERNEL: SSE2\n Kernels: portable, sse2, avx2, avx512, neon.\n"},
        {"neon", AARCH64, ChoiceOutcome::CHOSEN, Variant::NEON, ""},
        {"portable", AARCH64, ChoiceOutcome::CHOSEN, Variant::PORTABLE, ""},
        {"neon", AVX512BW, ChoiceOutcome::CANNOT_RUN, Variant::NEON,
         "Error: This processor or build cannot run the kernel in STARSIFT_KERNEL: neon\n Kernels here: portable.\n"},
        {"NEON", AARCH64, ChoiceOutcome::UNKNOWN_NAME, Variant::PORTABLE,
         "Error: Unknown kernel in STARSIFT_KERNEL: NEON\n Kernels: portable, sse2, avx2, avx512, neon.\n"},
    };
    for (const auto& c : cases) {
        const kernels::VariantChoice choice = kernels::choose_variant(c.forced, c.features);
        // A variant the build lacks is refused like one the processor lacks.
        const bool built = widest_built(c.variant) == c.variant;
        // On a build without NEON kernels, "neon" on AARCH64 is CHOSEN in the table, but
        // `widest_built` turns NEON into PORTABLE, so CANNOT_RUN is expected instead. Unknown
        // names keep their outcome, as their PORTABLE counts as built everywhere.
        const ChoiceOutcome outcome =
            c.outcome == ChoiceOutcome::CHOSEN && !built ? ChoiceOutcome::CANNOT_RUN : c.outcome;
        EXPECT_EQ(choice.outcome, outcome) << c.forced;
        EXPECT_EQ(choice.variant, c.variant) << c.forced;
        // The texts list the kernels of a build that holds the row's variant, and a row turned
        // into a refusal above has no text at all, so neither is compared where the variant is not
        // built.
        if (outcome != ChoiceOutcome::CHOSEN && built) {
            EXPECT_EQ(refusal_text(choice, c.forced, c.features), c.error) << c.forced;
        }
    }
}

// The other architecture's names are refused with the names this build
// runs: on an x86-64 build NEON, on an AArch64 one the x86 kernels.
TEST(KernelChoice, TheOtherArchitecturesKernelsAreRefused)
{
#if STARSIFT_HAVE_NEON_KERNELS
    // The name is a known one, so the refusal must be CANNOT_RUN and list only what runs here, not
    // every name there is.
    const char* forced = "avx2";
    const ProcessorFeatures features = AARCH64;
    const char* error = "Error: This processor or build cannot run the kernel in STARSIFT_KERNEL: avx2\n"
                        " Kernels here: portable, neon.\n";
#elif STARSIFT_HAVE_AVX512_KERNELS
    const char* forced = "neon";
    // The fullest x86 set, so that the refusal has to list all three x86 kernels beside the
    // portable one.
    const ProcessorFeatures features = AVX512BW;
    const char* error = "Error: This processor or build cannot run the kernel in STARSIFT_KERNEL: neon\n"
                        " Kernels here: portable, sse2, avx2, avx512.\n";
#else
    // The skip returns from the test; the constants after it are there so that the shared lines
    // below still compile.
    GTEST_SKIP() << "a build with neither the NEON nor the x86 wide kernels";
    const char* forced = "neon";
    const ProcessorFeatures features = NOT_X86;
    const char* error = "";
#endif
    const kernels::VariantChoice choice = kernels::choose_variant(forced, features);
    EXPECT_EQ(choice.outcome, ChoiceOutcome::CANNOT_RUN);
    // Compared without a condition, unlike in the table above, because the branch taken already
    // fits what the build holds.
    EXPECT_EQ(refusal_text(choice, forced, features), error);
}

} // namespace
