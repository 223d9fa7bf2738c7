// The one-pass scan's field converters, on every kernel variant: which
// field texts each accepts, and for those the exact bits strtod gives.
#include "catalog_text.h"
#include "kernel_variants.h"
#include "scan/catalog_fields.h"
#include "scan/one_pass_numbers.h"
#include "scan/one_pass_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

template <class K>
class OnePassNumbers : public KernelVariantTest<K> {};

TYPED_TEST_SUITE(OnePassNumbers, KernelVariants, KernelVariantName);

using Converter = bool (*)(const char*, const char*, double*);

template <class K>
struct Converters {
    static constexpr Converter all[] = {one_pass::convert_fixed_decimals_field<K, POSITION_DECIMALS>,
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
            << "expected " << want << " (" << std::hexfloat << want << "), actual " << value << " (" << value << ")";
    }
}

TYPED_TEST(OnePassNumbers, TableOfFieldTexts)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        // The catalog's fixed shapes.
        {"0.000000", true},
        {"359.999999", true},
        {"-89.999999", true},
        {"1234567.123456", true},
        {"12.345", true},
        {"-0.500", true},
        {"9.999", true},
        {"1234567.123", true},
        {"-0.000000", true},
        // The distributed files' trimmed forms.
        {"-89.91861", true},
        {"12.47", true},
        {"70", true},
        {"0", true},
        {"-5", true},
        {"0.1", true},
        {"1234567", true},
        {"1234567.1234567", true},
        {"10.5", true},
        // Near misses: left to the exact scan.
        {"", false},
        {"-", false},
        {".", false},
        {"-.5", false},
        {".5", false},
        {"5.", false},
        {"12345678", false},
        {"12345678.123456", false},
        {"1.12345678", false},
        {"12345678.123", false},
        {"+1.500", false},
        {" 1.500", false},
        {"1.500 ", false},
        {"1.5.00", false},
        {"1:2.123", false},
        {"12./23", false},
        {"1e5", false},
        {"1.5e3", false},
        {"0x1A", false},
        {"inf", false},
        {"nan", false},
        {"--1.000", false},
        {"-+1.000", false},
        {"1.12\\N", false},
        {"\\N", false},
        {"x23.456789", false},
        {"/1.123456", false},
        {"12.12345/", false},
        {"1-2", false},
        {"1.2.3", false},
    };
    for (const auto& c : cases) expect_converted<TypeParam>(c.text, c.accepted);
}

TYPED_TEST(OnePassNumbers, RandomCatalogNumbersGiveStrtodBits)
{
    Rng rng{31};
    for (int round = 0; round < 20000; ++round) {
        // Even rounds ask for the full shape, odd ones for the trimmed.
        const bool trimmed = round % 2 == 1;
        expect_converted<TypeParam>(catalog_number(rng, 6, -90000000, 450000000, trimmed), true);
        expect_converted<TypeParam>(catalog_number(rng, 3, -2000, 32000, trimmed), true);
        expect_converted<TypeParam>(catalog_number(rng, 7, -99999999999999, 199999999999999, trimmed), true);
        // A failed ASSERT in the helper ends only the helper, so without this check one fault
        // could be reported thousands of times.
        if (testing::Test::HasFailure()) return;
    }
}

// The number texts a line's scan is tried with in each of its five fields:
// every count of integer digits (1 to 8) and of decimals (none to 8), with
// and without a sign, and the forms near them.
std::vector<std::string> number_forms()
{
    std::vector<std::string> forms;
    const std::string integer = "98765432";
    const std::string fraction = "12345678";
    for (const char* sign : {"", "-"}) {
        for (std::size_t integer_digits = 1; integer_digits <= integer.size(); ++integer_digits) {
            for (std::size_t decimals = 0; decimals <= fraction.size(); ++decimals) {
                std::string text(sign);
                text.append(integer, integer.size() - integer_digits, integer_digits);
                if (decimals > 0) text.append(".").append(fraction, 0, decimals);
                forms.push_back(text);
            }
        }
    }
    for (const char* text : {"70",
                             "0",
                             "-0",
                             "0.0",
                             "-0.0",
                             "-0.000000",
                             "9999999.9999999",
                             "-9999999.9999999",
                             "1234567.1234567",
                             "-1234567.123456",
                             ".5",
                             "-.5",
                             "5.",
                             "-",
                             "",
                             "+1.5",
                             "1e5",
                             "1.5e3",
                             "--1.5",
                             "1-2",
                             "1.2.3",
                             "\\N",
                             " 1.5",
                             "1.5 ",
                             "0x1A",
                             "inf",
                             "1/2",
                             "12:3",
                             "1.2/",
                             "-1.5-"}) {
        forms.emplace_back(text);
    }
    return forms;
}

// A catalog line with these five numbers.
std::string line_of(const std::array<std::string, MATRIX_ROWS>& fields)
{
    return fields[RA_ROW] + "|" + fields[DEC_ROW] + "|0.06|0.06|90|00000010-7218103|" + fields[J_ROW]
         + "|0.043|0.044|38.3|" + fields[H_ROW] + "|0.058|0.059|24.1|" + fields[K_ROW]
         + "|0.089|0.09|16.3|AAA|222|111|000\n";
}

// A catalog line with `text` in the field of row `row` and ordinary
// numbers in the other four.
std::string line_with(const std::string& text, std::size_t row)
{
    std::array<std::string, MATRIX_ROWS> fields = {"123.456789", "-89.91861", "12.47", "70", "8.5"};
    fields[row] = text;
    return line_of(fields);
}

// Where the line tests put a line in their buffer: a whole 32 bytes in, so
// that what the scan may read before it (READ_BEFORE) is there at every
// offset from a 32-byte boundary.
constexpr std::size_t BEFORE_LINE = 32;
static_assert(one_pass::READ_BEFORE <= BEFORE_LINE);

// A buffer of 'x' bytes for one line at a time.
struct LineBuffer {
    alignas(32) char bytes[2048];
};

// Puts `line` into `buffer` at BEFORE_LINE + `offset`, 'x' all around it.
// @return where it stands; nullptr (a failure) where the buffer cannot
//         hold it and all the scan may read behind it.
char* place_line(LineBuffer* buffer, const std::string& line, std::size_t offset)
{
    std::memset(buffer->bytes, 'x', sizeof buffer->bytes);
    if (BEFORE_LINE + offset + line.size() + one_pass::READ_SPAN > sizeof buffer->bytes) {
        ADD_FAILURE() << "a line of " << line.size() << " bytes does not fit the buffer at offset " << offset;
        return nullptr;
    }
    char* const at = buffer->bytes + BEFORE_LINE + offset;
    std::memcpy(at, line.data(), line.size());
    return at;
}

// The scan of a whole line against the field converter and strtod, with
// every form in every field and the line at every offset from a 32-byte
// boundary, so that the fields' 16 bytes lie across 16- and 32-byte
// boundaries: a line is taken exactly when its field is free decimals,
// with strtod's bits for it, and refused otherwise.
TYPED_TEST(OnePassNumbers, LineScanTakesEachFormInEachFieldAsStrtodDoes)
{
    const std::vector<std::string> forms = number_forms();
    for (const std::string& text : forms) {
        // The field as a line holds it: bytes to read behind its separator.
        const std::string field = text + "|0.06|0.06|90|0000";
        double unused = 0;
        const bool accepted = one_pass::convert_free_decimals_field<kernels::portable::Kernels>(
            field.c_str(), field.c_str() + text.size(), &unused);
        const double want = std::strtod(field.c_str(), nullptr);
        for (std::size_t row = 0; row < MATRIX_ROWS; ++row) {
            const std::string line = line_with(text, row);
            for (std::size_t offset = 0; offset < 32; ++offset) {
                LineBuffer buffer;
                char* const at = place_line(&buffer, line, offset);
                ASSERT_NE(at, nullptr);
                StarRecord record{-7, -7, -7, -7, -7};
                const std::size_t length = one_pass::scan_line<TypeParam>(at, &record);
                SCOPED_TRACE("\"" + text + "\" in row " + std::to_string(row) + ", offset " + std::to_string(offset));
                ASSERT_EQ(length, accepted ? line.size() : 0);
                if (!accepted) continue;
                const double values[MATRIX_ROWS] = {record.ra, record.dec, record.j_mag, record.h_mag, record.k_mag};
                ASSERT_EQ(std::bit_cast<std::uint64_t>(values[row]), std::bit_cast<std::uint64_t>(want))
                    << "expected " << want << ", actual " << values[row];
            }
        }
    }
}

// A text end (newline, NUL, or another byte the windows count as one) at
// any place up to the K magnitude's separator cuts a field the scan needs,
// so the line is refused, whichever window holds it: the variants that
// test the two windows together take the first one's separators before
// they know it holds none, and must refuse all the same. The line itself,
// unchanged, is taken; the buffer at every offset from a 32-byte boundary.
TYPED_TEST(OnePassNumbers, LineScanRefusesATextEndBeforeTheLastNumberEnds)
{
    const std::string line = line_with("12.47", J_ROW);
    const std::size_t k_end = line.find("|0.089|");
    ASSERT_NE(k_end, std::string::npos);
    for (std::size_t offset = 0; offset < 32; ++offset) {
        LineBuffer buffer;
        char* const at = place_line(&buffer, line, offset);
        ASSERT_NE(at, nullptr);
        StarRecord record{};
        ASSERT_EQ(one_pass::scan_line<TypeParam>(at, &record), line.size()) << "offset " << offset;
        for (std::size_t place = 0; place <= k_end; ++place) {
            for (const char end : {'\n', '\0', '\x01'}) {
                at[place] = end;
                EXPECT_EQ(one_pass::scan_line<TypeParam>(at, &record), 0U)
                    << "byte " << int{end} << " at " << place << ", offset " << offset;
            }
            at[place] = line[place];
        }
    }
}

// A line whose first fields are short, so that what is read for them
// starts furthest before the line, in a buffer that holds no more than the
// scan may read around it (READ_BEFORE before, READ_SPAN from its start;
// an address sanitizer sees a read beyond), with digits before it that no
// value may take: each field gets strtod's bits.
TYPED_TEST(OnePassNumbers, LineScanTakesNothingFromBeforeTheLine)
{
    const std::array<std::string, 2> first_fields[] = {
        {"1", "2"}, {"-1", "-2"}, {"0", "-0"}, {"1.5", "-9.25"}, {"-1.1234567", "12"}, {"1234567", "-1234567.5"}};
    for (const std::array<std::string, 2>& first : first_fields) {
        const std::array<std::string, MATRIX_ROWS> fields = {first[0], first[1], "12.47", "-1", "8.5"};
        const std::string line = line_of(fields);
        std::vector<char> buffer(one_pass::READ_BEFORE + one_pass::READ_SPAN, '9');
        ASSERT_LE(line.size(), one_pass::READ_SPAN);
        std::memcpy(buffer.data() + one_pass::READ_BEFORE, line.data(), line.size());
        StarRecord record{-7, -7, -7, -7, -7};
        SCOPED_TRACE(line);
        ASSERT_EQ(one_pass::scan_line<TypeParam>(buffer.data() + one_pass::READ_BEFORE, &record), line.size());
        const double values[MATRIX_ROWS] = {record.ra, record.dec, record.j_mag, record.h_mag, record.k_mag};
        for (std::size_t row = 0; row < MATRIX_ROWS; ++row) {
            const double want = std::strtod(fields[row].c_str(), nullptr);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(values[row]), std::bit_cast<std::uint64_t>(want))
                << "row " << row << ": expected " << want << ", actual " << values[row];
        }
    }
}

} // namespace
