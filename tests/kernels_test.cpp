// Each byte kernel on its own, on every variant the build holds, against a
// plain byte-by-byte statement of its contract: 64-byte blocks with
// separators and text ends at every position, digit words of every length.
#include "kernel_variants.h"
#include "scan/one_pass_scan.h"
#include "test_rng.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <string>

namespace {

using kernels::ByteClasses;
using kernels::CLASSIFIED_BYTES;

template <class K>
class Kernels : public KernelVariantTest<K> {};

TYPED_TEST_SUITE(Kernels, KernelVariants, KernelVariantName);

ByteClasses classify_bytewise(const unsigned char* bytes)
{
    ByteClasses classes{.separators = 0, .may_hold_text_end = false};
    for (std::size_t i = 0; i < CLASSIFIED_BYTES; ++i) {
        if (bytes[i] == '|') classes.separators |= std::uint64_t{1} << i;
        if (bytes[i] <= kernels::HIGHEST_TEXT_END) classes.may_hold_text_end = true;
    }
    return classes;
}

template <class K>
void expect_classified(const unsigned char* block, const std::string& what)
{
    // Over-allocated, so the kernel may not rely on alignment.
    char copy[CLASSIFIED_BYTES + 1];
    std::memcpy(copy + 1, block, CLASSIFIED_BYTES);
    const ByteClasses got = K::classify_bytes(copy + 1);
    const ByteClasses want = classify_bytewise(block);
    EXPECT_EQ(got.separators, want.separators) << what;
    EXPECT_EQ(got.may_hold_text_end, want.may_hold_text_end) << what;
    // The same two findings in two steps, where the variant has them: the
    // text-end test with the block as either window beside one without.
    if constexpr (one_pass::TestsTwoWindowsAtOnce<K>) {
        char clean[CLASSIFIED_BYTES];
        std::memset(clean, 'x', sizeof clean);
        EXPECT_EQ(K::separators_of(copy + 1), want.separators) << what;
        EXPECT_EQ(K::windows_may_hold_text_end(copy + 1, clean), want.may_hold_text_end) << what;
        EXPECT_EQ(K::windows_may_hold_text_end(clean, copy + 1), want.may_hold_text_end) << what;
    }
}

TYPED_TEST(Kernels, ClassifyFindsEachSeparatorAndTextEndAtEveryPosition)
{
    // Bytes next to '|' (0x7C) and to the text ends in value and in bits:
    // a borrow or carry between bytes would show on them.
    const unsigned char neighbours[] = {'{', '}', 0x7D ^ 0x01, 0xFC, 0x0B, 0x0C, 0x80, 0xFF, 'a'};
    for (const unsigned char filler : neighbours) {
        for (std::size_t position = 0; position < CLASSIFIED_BYTES; ++position) {
            for (const unsigned char special :
                 {static_cast<unsigned char>('|'), static_cast<unsigned char>('\0'), static_cast<unsigned char>('\n'),
                  static_cast<unsigned char>('\r'), static_cast<unsigned char>(0x01)}) {
                unsigned char block[CLASSIFIED_BYTES];
                std::memset(block, filler, sizeof block);
                block[position] = special;
                expect_classified<TypeParam>(block, "byte " + std::to_string(special) + " at "
                                                        + std::to_string(position) + " among "
                                                        + std::to_string(filler));
            }
        }
    }
}

TYPED_TEST(Kernels, ClassifyAgreesOnRandomBlocks)
{
    const unsigned char alphabet[] = {'|', '|', '|',  '0',  '9',  '.',  '-',  '\\', 'N',  '}',
                                      '{', ' ', '\0', '\n', '\r', '\t', 0x0B, 0x80, 0xFC, 0xFF};
    Rng rng{5};
    for (int round = 0; round < 20000; ++round) {
        unsigned char block[CLASSIFIED_BYTES];
        // Most blocks without text ends, as the scan meets them.
        const std::size_t choices = round % 4 == 0 ? sizeof alphabet : 12;
        for (unsigned char& byte : block) byte = alphabet[rng.below(choices)];
        expect_classified<TypeParam>(block, "round " + std::to_string(round));
        if (testing::Test::HasFailure()) return;
    }
}

// The longest range the newline searches' tests cover: past the line
// scans' first step of 192 bytes and three 64-byte steps behind it.
constexpr std::size_t LONGEST_SEARCH = 192 + 3 * CLASSIFIED_BYTES + 40;

// `bytes` copied to the end of a block of their own, behind `room` bytes
// of `filler`: a read past them is one out of the block, which the
// sanitizers' build reports. They start `room` bytes past the block's
// start, which new aligns for any fundamental type (16 bytes on the hosts
// here), so `room` sets their place past a 16-byte boundary.
class BlockEnd {
  public:
    BlockEnd(std::size_t room, char filler, const std::string& bytes)
        : block_(new char[room + bytes.size()]), start_(block_.get() + room)
    {
        std::memset(block_.get(), filler, room);
        std::memcpy(start_, bytes.data(), bytes.size());
    }
    char* start() const { return start_; }

  private:
    std::unique_ptr<char[]> block_;
    char* start_;
};

// The searches take the first newline in their range whatever is around
// it: a range at every place past a 16-byte boundary (the SSE2 search steps
// from such boundaries), of every length up to LONGEST_SEARCH, a newline
// at every place in it or none. The general search has newlines right
// before and after its range, which it must not take, and the line scans'
// search (find_newline_behind_window) a window without text ends before
// its range, which it may read. The byte after each range is a newline and
// its block's last, so a search that reads beyond takes it or reads out of
// the block, which the sanitizers' build reports.
TYPED_TEST(Kernels, FindNewlineTakesTheFirstWithinItsRangeAlone)
{
    for (std::size_t offset = 0; offset < 16; ++offset) {
        for (std::size_t length = 0; length <= LONGEST_SEARCH; ++length) {
            std::string after_window(length + 1, 'x');
            after_window.back() = '\n';
            std::string alone = '\n' + after_window;
            const BlockEnd general(offset + 15, 'x', alone);
            const BlockEnd behind_window(CLASSIFIED_BYTES + offset, 'x', after_window);
            char* const ranges[] = {general.start() + 1, behind_window.start()};
            for (std::size_t newline = 0; newline <= length; ++newline) {
                for (char* const range : ranges) {
                    if (newline < length) range[newline] = '\n';
                    const char* const want = newline < length ? range + newline : nullptr;
                    const char* const got = range == ranges[0]
                                              ? TypeParam::find_newline(range, range + length)
                                              : one_pass::find_newline_behind_window<TypeParam>(range, range + length);
                    ASSERT_EQ(got, want) << (range == ranges[0] ? "find_newline" : "find_newline_behind_window")
                                         << ": offset " << offset << ", length " << length << ", newline at "
                                         << newline;
                    if (newline < length) range[newline] = 'x';
                }
            }
        }
    }
}

// A byte at most HIGHEST_TEXT_END that is not a newline (the SSE2 search
// passes its steps by their least byte, then compares with newlines) at
// every place of a range, with the newline right behind it, further in
// the same 64 bytes, in a step after, or none; and bytes next to the
// newline in value in the range's other places.
TYPED_TEST(Kernels, FindNewlinePassesLowBytesThatAreNotNewlines)
{
    for (const char low : {'\0', '\x01', '\t'}) {
        for (const char filler : {'x', '\x0B', '\x80'}) {
            for (std::size_t low_place = 0; low_place < LONGEST_SEARCH; ++low_place) {
                for (const std::size_t behind : {std::size_t{1}, std::size_t{40}, std::size_t{130}, LONGEST_SEARCH}) {
                    const std::size_t newline = low_place + behind;
                    std::string bytes(LONGEST_SEARCH, filler);
                    bytes[low_place] = low;
                    if (newline < bytes.size()) bytes[newline] = '\n';
                    const BlockEnd block(CLASSIFIED_BYTES + low_place % 16, 'x', bytes);
                    const char* const range = block.start();
                    const char* const want = newline < bytes.size() ? range + newline : nullptr;
                    SCOPED_TRACE("byte " + std::to_string(int{low}) + " at " + std::to_string(low_place) + " among "
                                 + std::to_string(int{filler}) + ", newline " + std::to_string(behind) + " behind");
                    ASSERT_EQ(TypeParam::find_newline(range, range + bytes.size()), want);
                    ASSERT_EQ(one_pass::find_newline_behind_window<TypeParam>(range, range + bytes.size()), want);
                }
            }
        }
    }
}

// Digit values d0..d7 in bytes 0..7, d0 the most significant.
std::uint64_t digits_bytewise(std::uint64_t word)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value * 10 + ((word >> (8 * i)) & 0xFF);
    return value;
}

// A digit word of `length` digits, top-aligned: zero bytes in front.
std::uint64_t random_digit_word(Rng& rng, int length)
{
    std::uint64_t word = 0;
    for (int i = 8 - length; i < 8; ++i) word |= std::uint64_t{rng.below(10)} << (8 * i);
    return word;
}

std::uint64_t nines(int length)
{
    std::uint64_t word = 0;
    for (int i = 8 - length; i < 8; ++i) word |= std::uint64_t{9} << (8 * i);
    return word;
}

TYPED_TEST(Kernels, DigitWordsOfEveryLength)
{
    Rng rng{9};
    for (int length = 0; length <= 8; ++length) {
        for (int round = 0; round < 2000; ++round) {
            // The first word of each length is all nines, the largest value.
            const std::uint64_t word = round == 0 ? nines(length) : random_digit_word(rng, length);
            const std::uint64_t want = digits_bytewise(word);
            SCOPED_TRACE("length " + std::to_string(length) + ", word " + std::to_string(word));
            ASSERT_EQ(TypeParam::eight_digits_value(word), want);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(TypeParam::eight_digits_double(word)),
                      std::bit_cast<std::uint64_t>(static_cast<double>(want)));
        }
    }
}

TYPED_TEST(Kernels, SixteenDigitsWithUpToFiveInTheFirstWord)
{
    Rng rng{13};
    for (int first_length = 0; first_length <= 5; ++first_length) {
        for (int last_length = 0; last_length <= 8; ++last_length) {
            for (int round = 0; round < 300; ++round) {
                const std::uint64_t first = random_digit_word(rng, first_length);
                const std::uint64_t last = random_digit_word(rng, last_length);
                const double want = static_cast<double>(digits_bytewise(first) * 100000000 + digits_bytewise(last));
                ASSERT_EQ(std::bit_cast<std::uint64_t>(TypeParam::sixteen_digits_double(first, last)),
                          std::bit_cast<std::uint64_t>(want))
                    << "first " << first << ", last " << last;
            }
        }
    }
}

} // namespace
