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
constexpr NamedVariant VARIANT_NAMES[] = {
    {Variant::PORTABLE, "portable"}, {Variant::SSE2, "sse2"}, {Variant::AVX2, "avx2"}, {Variant::AVX512, "avx512"}};

bool variant_built(Variant variant)
{
    switch (variant) {
    case Variant::PORTABLE: return true;
    case Variant::SSE2: return STARSIFT_HAVE_SSE2_KERNELS != 0;
    case Variant::AVX2: return STARSIFT_HAVE_AVX2_KERNELS != 0;
    case Variant::AVX512: return STARSIFT_HAVE_AVX512_KERNELS != 0;
    }
    return false;
}

// The instruction sets each variant's target attributes name (avx2.h,
// avx512.h), and the register state their instructions use.
bool processor_runs(Variant variant, const ProcessorFeatures& has)
{
    const bool avx2 = has.sse2 && has.avx2 && has.bmi1 && has.bmi2 && has.saves_256_bit_state;
    switch (variant) {
    case Variant::PORTABLE: return true;
    case Variant::SSE2: return has.sse2;
    case Variant::AVX2: return avx2;
    case Variant::AVX512: return avx2 && has.avx512f && has.avx512bw && has.saves_512_bit_state;
    }
    return false;
}

#if STARSIFT_HAVE_AVX2_KERNELS
// XCR0, the register state the system saves, where the processor lets
// programs read it (CPUID.1:ECX.OSXSAVE); 0 where it does not. The
// compiler's run-time feature test may check this too, but not every
// compiler's or version's is known to: it is checked here, so that none can
// let a variant fault on a system that does not save those registers.
unsigned long long saved_register_state()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0) return 0;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<unsigned long long>(high) << 32) | low;
}
#endif

} // namespace

ProcessorFeatures host_features()
{
    ProcessorFeatures features{};
#if STARSIFT_HAVE_AVX2_KERNELS
    __builtin_cpu_init();
    features.sse2 = __builtin_cpu_supports("sse2") != 0;
    features.avx2 = __builtin_cpu_supports("avx2") != 0;
    features.bmi1 = __builtin_cpu_supports("bmi") != 0;
    features.bmi2 = __builtin_cpu_supports("bmi2") != 0;
    features.avx512f = __builtin_cpu_supports("avx512f") != 0;
    features.avx512bw = __builtin_cpu_supports("avx512bw") != 0;
    const unsigned long long state = saved_register_state();
    constexpr unsigned long long SSE_AND_YMM = 0x6;           // XMM registers, YMM upper halves
    constexpr unsigned long long MASKS_AND_ZMM = 0xE0;        // opmask, ZMM 0-15 upper halves, ZMM 16-31
    features.saves_256_bit_state = (state & SSE_AND_YMM) == SSE_AND_YMM;
    features.saves_512_bit_state = features.saves_256_bit_state && (state & MASKS_AND_ZMM) == MASKS_AND_ZMM;
#elif STARSIFT_HAVE_SSE2_KERNELS
    features.sse2 = true; // the compiler targets it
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
#if defined(STARSIFT_PORTABLE_SCAN)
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
        std::fprintf(err, "Error: This processor or build cannot run the kernel in STARSIFT_KERNEL: %s\n"
                          " Kernels here:", forced);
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
