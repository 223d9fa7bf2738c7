// The choice of the kernel variant, from what the processor reports.
#include "choice.h"

#include "active.h"

#include <cstring>

#if STARSIFT_HAVE_AVX2_KERNELS
#include <cpuid.h>
#endif

namespace kernels {

namespace {

struct NamedVariant {
    Variant variant;
    const char* name;
};

// Every variant any build may hold, narrowest first.
constexpr NamedVariant VARIANT_NAMES[] = {{Variant::PORTABLE, "portable"},
                                          {Variant::SSE2, "sse2"},
                                          {Variant::AVX2, "avx2"},
                                          {Variant::AVX512, "avx512"},
                                          {Variant::NEON, "neon"}};

bool variant_built(Variant variant)
{
    switch (variant) {
    case Variant::PORTABLE: return true;
    // NOLINTNEXTLINE(bugprone-branch-clone): alike where the build holds every variant, as it should
    case Variant::SSE2: return STARSIFT_HAVE_SSE2_KERNELS != 0;
    case Variant::AVX2: return STARSIFT_HAVE_AVX2_KERNELS != 0;
    case Variant::AVX512: return STARSIFT_HAVE_AVX512_KERNELS != 0;
    case Variant::NEON: return STARSIFT_HAVE_NEON_KERNELS != 0;
    }
    return false;
}

// The instruction sets each variant's target attributes name (x86/avx2.h,
// x86/avx512.h), and the register state their instructions use.
bool processor_runs(Variant variant, const ProcessorFeatures& has)
{
    const bool avx2 = has.sse2 && has.avx2 && has.bmi1 && has.bmi2 && has.saves_256_bit_state;
    switch (variant) {
    case Variant::PORTABLE: return true;
    case Variant::SSE2: return has.sse2;
    case Variant::AVX2: return avx2;
    case Variant::AVX512: return avx2 && has.avx512f && has.avx512bw && has.saves_512_bit_state;
    case Variant::NEON: return has.neon;
    }
    return false;
}

#if STARSIFT_HAVE_AVX2_KERNELS
// XCR0, the register state the system saves, where the processor lets
// programs read it (CPUID.1:ECX.OSXSAVE); 0 where it does not. Without it
// a processor that has the instructions would fault on them, so it is
// checked beside the instruction sets.
unsigned long long saved_register_state()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0) return 0;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<unsigned long long>(high) << 32) | low;
}

// Whether bit `bit` (0: the lowest) of a CPUID register is set.
bool has_bit(unsigned word, unsigned bit) { return ((word >> bit) & 1U) != 0; }

// The instruction sets, read from CPUID leaves 1 and 7 (sub-leaf 0) here
// rather than through the compiler's __builtin_cpu_supports, whose tables
// live in the compiler's run-time library: not every toolchain links one
// (zig's clang for x86-64 macOS does not).
void read_instruction_sets(ProcessorFeatures& features)
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return;
    features.sse2 = has_bit(edx, 26);
    if (__get_cpuid_max(0, nullptr) < 7 || __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return;
    features.bmi1 = has_bit(ebx, 3);
    features.avx2 = has_bit(ebx, 5);
    features.bmi2 = has_bit(ebx, 8);
    features.avx512f = has_bit(ebx, 16);
    features.avx512bw = has_bit(ebx, 30);
}
#endif

} // namespace

ProcessorFeatures host_features()
{
    ProcessorFeatures features{};
#if STARSIFT_HAVE_AVX2_KERNELS
    read_instruction_sets(features);
    const unsigned long long state = saved_register_state();
    constexpr unsigned long long SSE_AND_YMM = 0x6;    // XMM registers, YMM upper halves
    constexpr unsigned long long MASKS_AND_ZMM = 0xE0; // opmask, ZMM 0-15 upper halves, ZMM 16-31
    features.saves_256_bit_state = (state & SSE_AND_YMM) == SSE_AND_YMM;
    features.saves_512_bit_state = features.saves_256_bit_state && (state & MASKS_AND_ZMM) == MASKS_AND_ZMM;
#elif STARSIFT_HAVE_SSE2_KERNELS
    features.sse2 = true; // the compiler targets it
#elif STARSIFT_HAVE_NEON_KERNELS
    features.neon = true; // every AArch64 processor has it, and the compiler targets it
#endif
    return features;
}

const char* variant_name(Variant variant)
{
    for (const NamedVariant& named : VARIANT_NAMES) {
        if (named.variant == variant) return named.name;
    }
    return "portable";
}

bool variant_runs_on(Variant variant, const ProcessorFeatures& features)
{
    return variant_built(variant) && processor_runs(variant, features);
}

Variant default_variant(const ProcessorFeatures& features)
{
#if STARSIFT_PORTABLE_SCAN
    (void)features;
    return Variant::PORTABLE;
#else
    Variant widest = Variant::PORTABLE;
    for (const NamedVariant& named : VARIANT_NAMES) {
        if (variant_runs_on(named.variant, features)) widest = named.variant;
    }
    return widest;
#endif
}

VariantChoice choose_variant(const char* forced, const ProcessorFeatures& features)
{
    if (forced == nullptr || forced[0] == '\0') return {ChoiceOutcome::CHOSEN, default_variant(features)};
    for (const NamedVariant& named : VARIANT_NAMES) {
        if (std::strcmp(forced, named.name) != 0) continue;
        if (!variant_runs_on(named.variant, features)) return {ChoiceOutcome::CANNOT_RUN, named.variant};
        return {ChoiceOutcome::CHOSEN, named.variant};
    }
    return {ChoiceOutcome::UNKNOWN_NAME, Variant::PORTABLE};
}

void report_refused_variant(const VariantChoice& choice, const char* forced, const ProcessorFeatures& features,
                            std::FILE* err)
{
    if (choice.outcome == ChoiceOutcome::UNKNOWN_NAME) {
        std::fprintf(err, "Error: Unknown kernel in STARSIFT_KERNEL: %s\n Kernels:", forced);
    } else {
        std::fprintf(err,
                     "Error: This processor or build cannot run the kernel in STARSIFT_KERNEL: %s\n"
                     " Kernels here:",
                     forced);
    }
    const char* separator = " ";
    for (const NamedVariant& named : VARIANT_NAMES) {
        if (choice.outcome == ChoiceOutcome::CANNOT_RUN && !variant_runs_on(named.variant, features)) continue;
        std::fprintf(err, "%s%s", separator, named.name);
        separator = ", ";
    }
    std::fputs(".\n", err);
}

} // namespace kernels
