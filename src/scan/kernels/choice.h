// Which kernel variant the scan runs: the widest this build holds that the
// processor and its system can run, or the one the environment variable
// STARSIFT_KERNEL names (for tests and benchmarks). Chosen once, when the
// program starts, and handed to every conversion.
#ifndef STARSIFT_KERNELS_CHOICE_H
#define STARSIFT_KERNELS_CHOICE_H

#include "common.h"

#include <cstdio>

namespace kernels {

// What the processor offers the kernels: its instruction sets, and whether
// the system saves the wider registers when it switches threads (without
// that, the instructions that use them fault even where the processor has
// them).
struct ProcessorFeatures {
    bool sse2;
    bool avx2;
    bool bmi1;
    bool bmi2;
    bool avx512f;
    bool avx512bw;
    bool saves_256_bit_state; // the YMM registers' upper halves (XCR0 bits 1, 2)
    bool saves_512_bit_state; // the mask and ZMM registers too (XCR0 bits 5 to 7)
    bool neon;                // AArch64's vector instructions, which every AArch64 processor has
};

// The features of the processor this program runs on; all false on a
// processor that is neither x86 nor AArch64.
ProcessorFeatures host_features();

// The variant's name, as STARSIFT_KERNEL and --version give it.
const char* variant_name(Variant variant);

// Whether this build holds the variant and a processor with `features`
// runs it.
bool variant_runs_on(Variant variant, const ProcessorFeatures& features);

// What the program runs unless told otherwise: the widest variant that
// runs on `features`; the portable one in a build that asks for it
// (STARSIFT_PORTABLE_SCAN).
Variant default_variant(const ProcessorFeatures& features);

enum class ChoiceOutcome {
    CHOSEN,       // `variant` is the one to run
    UNKNOWN_NAME, // the name is no variant's
    CANNOT_RUN,   // the variant named is not built or not run by this processor
};

struct VariantChoice {
    ChoiceOutcome outcome;
    Variant variant; // for CHOSEN; else the variant named, or PORTABLE
};

// The variant to run when STARSIFT_KERNEL holds `forced` (nullptr or empty:
// not set) on a processor with `features`.
VariantChoice choose_variant(const char* forced, const ProcessorFeatures& features);

// Writes on `err` why `choice` (not CHOSEN) refused `forced`, and the
// names that would do on `features`.
void report_refused_variant(const VariantChoice& choice, const char* forced, const ProcessorFeatures& features,
                            std::FILE* err);

} // namespace kernels

#endif
