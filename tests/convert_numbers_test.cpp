// The variants that convert a line's five numbers together
// (K::convert_numbers): every shape of number_shapes.h in every one of the
// five fields taken with strtod's bits, whatever stands behind the
// separator, and every other form refused. The line scan's tests check
// what a whole line gives; these check that the five-at-once path itself
// takes what it should, which a variant refusing every line would pass
// there by going field by field.
#include "kernel_variants.h"
#include "output/star_record.h"
#include "scan/catalog_fields.h"
#include "scan/kernels/number_shapes.h"
#include "scan/one_pass_scan.h"
#include "test_rng.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

template <class K>
class ConvertNumbers : public KernelVariantTest<K> {
  protected:
    void SetUp() override
    {
        KernelVariantTest<K>::SetUp();
        if constexpr (!one_pass::ConvertsNumbersAtOnce<K>) {
            GTEST_SKIP() << "the " << K::NAME << " kernels convert the numbers field by field";
        }
    }
};

TYPED_TEST_SUITE(ConvertNumbers, KernelVariants, KernelVariantName);

// Five fields, each in 32 bytes of its own: its text, the separator, then
// `behind` over and over; and before the first, the bytes a variant may
// read before a field (one_pass::READ_BEFORE), `behind` too, as the other
// fields have the one before's.
struct FiveFields {
    alignas(16) std::array<char, 16> before;
    std::array<std::array<char, 32>, MATRIX_ROWS> bytes;
};
static_assert(one_pass::READ_BEFORE <= 16);

FiveFields five_fields(const std::array<std::string, MATRIX_ROWS>& texts, const std::string& behind)
{
    FiveFields fields{};
    for (std::size_t i = 0; i < fields.before.size(); ++i) fields.before[i] = behind[i % behind.size()];
    for (std::size_t row = 0; row < MATRIX_ROWS; ++row) {
        std::array<char, 32>& field = fields.bytes[row];
        for (std::size_t i = 0; i < field.size(); ++i) field[i] = behind[i % behind.size()];
        std::memcpy(field.data(), texts[row].data(), texts[row].size());
        field[texts[row].size()] = '|';
    }
    return fields;
}

// The five fields through the scan's way to the variant's conversion.
template <class K>
bool convert(const FiveFields& fields, double* values)
{
    const char* const starts[MATRIX_ROWS] = {fields.bytes[0].data(), fields.bytes[1].data(), fields.bytes[2].data(),
                                             fields.bytes[3].data(), fields.bytes[4].data()};
    StarRecord record{-7, -7, -7, -7, -7};
    const bool converted = one_pass::convert_numbers_at_once<K>(starts, &record);
    const double got[MATRIX_ROWS] = {record.ra, record.dec, record.j_mag, record.h_mag, record.k_mag};
    std::memcpy(values, got, sizeof got);
    return converted;
}

// A text of shape `counts` with random digits; or with the first of
// several integer digits 0; or all nines, the longest values.
enum class Digits { RANDOM, LEADING_ZERO, NINES };

std::string shape_text(kernels::ShapeCounts counts, Rng& rng, Digits digits)
{
    std::string text = counts.negative ? "-" : "";
    for (int i = 0; i < counts.integer_digits + counts.decimals; ++i) {
        if (i == counts.integer_digits) text.push_back('.');
        char digit = static_cast<char>('0' + rng.below(10));
        if (digits == Digits::NINES) digit = '9';
        if (digits == Digits::LEADING_ZERO && i == 0 && counts.integer_digits > 1) digit = '0';
        text.push_back(digit);
    }
    return text;
}

// What stands behind a field's separator: the next fields, or bytes that
// are no part of any number, including more separators.
const char* const BEHIND[] = {"0.06|0.06|90|", "|", "\xFF", "-.", "9999999", "\n"};

TYPED_TEST(ConvertNumbers, EveryShapeInEveryFieldGivesStrtodBits)
{
    Rng rng{20240611};
    std::vector<kernels::ShapeCounts> shapes;
    kernels::number_shapes_detail::for_each_shape([&](kernels::ShapeCounts counts) { shapes.push_back(counts); });
    ASSERT_EQ(shapes.size(), 2 * 7 * 8 - 1)
        << "the shapes: sign or not, 1 to 7 digits, 0 to 7 decimals, at most 15 bytes (all but -1234567.1234567)";
    for (std::size_t shape = 0; shape < shapes.size(); ++shape) {
        for (std::size_t draw = 0; draw < 12; ++draw) {
            // Four fields of this shape and one, whose turn it is, of one of
            // the shapes behind it in the list: shapes of every length and
            // sign side by side.
            const kernels::ShapeCounts other = shapes[(shape + draw + 1) % shapes.size()];
            const std::size_t row = draw % MATRIX_ROWS;
            const Digits digits = draw == 0 ? Digits::NINES : draw == 1 ? Digits::LEADING_ZERO : Digits::RANDOM;
            std::array<std::string, MATRIX_ROWS> texts;
            for (std::size_t i = 0; i < MATRIX_ROWS; ++i) {
                texts[i] = shape_text(i == row ? other : shapes[shape], rng, digits);
            }
            const std::string behind = BEHIND[draw % std::size(BEHIND)];
            const FiveFields fields = five_fields(texts, behind);
            double values[MATRIX_ROWS] = {-7, -7, -7, -7, -7};
            SCOPED_TRACE(texts[0] + "|" + texts[1] + "|" + texts[2] + "|" + texts[3] + "|" + texts[4] + ", behind \""
                         + behind + "\"");
            ASSERT_TRUE(convert<TypeParam>(fields, values));
            for (std::size_t i = 0; i < MATRIX_ROWS; ++i) {
                const double want = std::strtod(texts[i].c_str(), nullptr);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(values[i]), std::bit_cast<std::uint64_t>(want))
                    << "field " << i << ": expected " << want << ", actual " << values[i];
            }
        }
    }
}

TYPED_TEST(ConvertNumbers, EveryOtherFormInAnyFieldIsRefused)
{
    // Each next to a shape: a digit too many, a byte next to a digit's,
    // the sign or the point out of place, 16 bytes or no separator in 16.
    const char* const forms[] = {"12345678",
                                 "1.12345678",
                                 "-12345678.5",
                                 "1234567.12345678",
                                 "-1234567.1234567",
                                 "1234567.1234567x",
                                 "",
                                 "-",
                                 ".5",
                                 "-.5",
                                 "5.",
                                 "+1",
                                 "1e5",
                                 "--1",
                                 "1-2",
                                 "1.2.3",
                                 "/",
                                 ":",
                                 "1/5",
                                 "1.:",
                                 "\\N",
                                 " 1",
                                 "1 ",
                                 "\xB1",
                                 "1\xB1",
                                 "0x1A",
                                 "1..2",
                                 "-1-"};
    for (const char* const form : forms) {
        for (std::size_t row = 0; row < MATRIX_ROWS; ++row) {
            std::array<std::string, MATRIX_ROWS> texts = {"123.456789", "-89.91861", "12.47", "70", "8.5"};
            texts[row] = form;
            // A form of 16 bytes or more has its separator beyond them.
            const FiveFields fields = five_fields(texts, texts[row].size() >= 16 ? "|" : "0");
            double values[MATRIX_ROWS];
            EXPECT_FALSE(convert<TypeParam>(fields, values)) << "\"" << form << "\" in field " << row;
        }
    }
}

} // namespace
