// The one-pass scan's field converters, on every kernel variant: which
// field texts each accepts, and for those the exact bits strtod gives.
#include "catalog_text.h"
#include "kernel_variants.h"
#include "scan/catalog_fields.h"
#include "scan/one_pass_numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

template <class K>
class OnePassNumbers : public KernelVariantTest<K> {};

TYPED_TEST_SUITE(OnePassNumbers, KernelVariants, KernelVariantName);

using Converter = bool (*)(const char*, const char*, double*);

template <class K>
struct Converters {
    static constexpr Converter all[] = {
        one_pass::convert_fixed_decimals_field<K, POSITION_DECIMALS>,
        one_pass::convert_fixed_decimals_field<K, MAGNITUDE_DECIMALS>,
        one_pass::convert_free_decimals_field<K>,
        one_pass::convert_fixed_decimals_field_at_once<K, POSITION_DECIMALS>,
        one_pass::convert_fixed_decimals_field_at_once<K, MAGNITUDE_DECIMALS>};
    static constexpr const char* names[] = {"fixed 6 decimals", "fixed 3 decimals", "free decimals",
                                            "fixed 6 decimals at once", "fixed 3 decimals at once"};
};

// Runs each converter on `text` as a field (a separator after it, and the
// bytes a line holds behind it) and checks its answer: refused, or
// accepted with strtod's bits and strtod stopping at the separator.
template <class K>
void expect_converted(const std::string& text, bool accepted)
{
    const std::string field = text + "|0.06|0.06|90|0000";
    const char* const end = field.c_str() + text.size();
    char* strtod_stop = nullptr;
    const double want = std::strtod(field.c_str(), &strtod_stop);
    for (std::size_t i = 0; i < std::size(Converters<K>::all); ++i) {
        double value = -7.0;
        const bool got = Converters<K>::all[i](field.c_str(), end, &value);
        SCOPED_TRACE(std::string("\"") + text + "\", " + Converters<K>::names[i]);
        ASSERT_EQ(got, accepted);
        if (!accepted) {
            EXPECT_EQ(value, -7.0) << "a refused field leaves the value alone";
            continue;
        }
        ASSERT_EQ(strtod_stop, end) << "strtod would not stop at the separator";
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(want))
            << "expected " << want << " (" << std::hexfloat << want << "), actual " << value << " (" << value
            << ")";
    }
}

TYPED_TEST(OnePassNumbers, TableOfFieldTexts)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        // The catalog's fixed shapes.
        {"0.000000", true}, {"359.999999", true}, {"-89.999999", true}, {"1234567.123456", true},
        {"12.345", true}, {"-0.500", true}, {"9.999", true}, {"1234567.123", true}, {"-0.000000", true},
        // The distributed files' trimmed forms.
        {"-89.91861", true}, {"12.47", true}, {"70", true}, {"0", true}, {"-5", true}, {"0.1", true},
        {"1234567", true}, {"1234567.1234567", true}, {"10.5", true},
        // Near misses: left to the exact scan.
        {"", false}, {"-", false}, {".", false}, {"-.5", false}, {".5", false}, {"5.", false},
        {"12345678", false}, {"12345678.123456", false}, {"1.12345678", false}, {"12345678.123", false},
        {"+1.500", false}, {" 1.500", false}, {"1.500 ", false}, {"1.5.00", false}, {"1:2.123", false},
        {"12./23", false}, {"1e5", false}, {"1.5e3", false}, {"0x1A", false}, {"inf", false}, {"nan", false},
        {"--1.000", false}, {"-+1.000", false}, {"1.12\\N", false}, {"\\N", false}, {"x23.456789", false},
        {"/1.123456", false}, {"12.12345/", false}, {"1-2", false}, {"1.2.3", false},
    };
    for (const auto& c : cases) expect_converted<TypeParam>(c.text, c.accepted);
}

TYPED_TEST(OnePassNumbers, RandomCatalogNumbersGiveStrtodBits)
{
    Rng rng{31};
    for (int round = 0; round < 20000; ++round) {
        const bool trimmed = round % 2 == 1;
        expect_converted<TypeParam>(catalog_number(rng, 6, -90000000, 450000000, trimmed), true);
        expect_converted<TypeParam>(catalog_number(rng, 3, -2000, 32000, trimmed), true);
        expect_converted<TypeParam>(catalog_number(rng, 7, -99999999999999, 199999999999999, trimmed), true);
        if (testing::Test::HasFailure()) return;
    }
}

} // namespace
