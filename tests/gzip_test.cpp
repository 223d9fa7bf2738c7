// Compressed input: a gzip stream converts exactly as its text does, and
// every kind of damage stops the conversion as a failed read, after the
// damage report, with the text before it kept.
#include "catalog_text.h"
#include "gzip_input.h"
#include "reference_scanner.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <isa-l/igzip_lib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char PATH[] = "psc_test.gz";

// One gzip member holding `text` (ISA-L's deflate, level 1).
std::string gzip_member(const std::string& text)
{
    std::vector<unsigned char> level_buffer(ISAL_DEF_LVL1_DEFAULT);
    std::string output(text.size() * 2 + 1024, '\0');
    isal_zstream stream{};
    isal_deflate_init(&stream);
    stream.level = 1;
    stream.level_buf = level_buffer.data();
    stream.level_buf_size = static_cast<std::uint32_t>(level_buffer.size());
    stream.gzip_flag = IGZIP_GZIP;
    stream.end_of_stream = 1;
    stream.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<std::uint32_t>(text.size());
    stream.next_out = reinterpret_cast<std::uint8_t*>(output.data());
    stream.avail_out = static_cast<std::uint32_t>(output.size());
    EXPECT_EQ(isal_deflate_stateless(&stream), COMP_OK);
    output.resize(stream.total_out);
    return output;
}

// The text of many lines, some of them bad, more than a few read blocks.
std::string section_text(std::size_t lines)
{
    Rng rng{41};
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        text += i % 97 == 5 ? "1|2|\\N|4\n" : varied_catalog_line(rng, i % 2 == 0);
    }
    return text;
}

// The conversion of `compressed` through the gzip input, console captured.
Conversion convert_compressed(const std::string& compressed)
{
    std::FILE* in = open_input(compressed);
    std::FILE* out = std::tmpfile();
    EXPECT_NE(in, nullptr);
    EXPECT_NE(out, nullptr);
    EXPECT_TRUE(starts_with_gzip_magic(in));
    GzipInput* inflation = open_gzip_input(in, PATH);
    EXPECT_NE(inflation, nullptr);
    std::FILE* text = gzip_text_stream(inflation);
    const ReadFailureNote note = gzip_damage_note(inflation);
    std::int32_t saved = -1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const ConvStatus status = convert_catalog_with(text, out, &saved, ConversionOptions{note, MAT_MAX_COLUMNS});
    std::fflush(stdout);
    std::string err = testing::internal::GetCapturedStderr();
    std::string printed = testing::internal::GetCapturedStdout();
    std::fclose(text);
    std::fclose(in);
    Conversion result{status, saved, stream_contents(out), std::move(printed), std::move(err)};
    std::fclose(out);
    return result;
}

// All the text the gzip input yields before its end or its failure.
std::string inflated_text(const std::string& compressed, bool* failed)
{
    std::FILE* in = open_input(compressed);
    GzipInput* inflation = open_gzip_input(in, PATH);
    std::FILE* text = gzip_text_stream(inflation);
    std::string delivered;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, text)) > 0) delivered.append(buffer, got);
    *failed = std::ferror(text) != 0;
    std::fclose(text);
    std::fclose(in);
    return delivered;
}

TEST(GzipInput, ConvertsExactlyAsItsText)
{
    const std::string text = section_text(30000); // about 4 MB: many text blocks, the ring wraps
    const std::size_t inside_a_line = text.find('\n', text.size() / 2) - 10;
    const std::string without_newline = text.substr(0, text.size() - 1);
    const struct {
        const char* what;
        std::string text;
        std::string compressed;
    } cases[] = {
        {"one member", text, gzip_member(text)},
        {"three members, boundaries inside lines", text,
         gzip_member(text.substr(0, inside_a_line)) + gzip_member(text.substr(inside_a_line, 1000))
             + gzip_member(text.substr(inside_a_line + 1000))},
        {"an empty member between two", text,
         gzip_member(text.substr(0, 5000)) + gzip_member("") + gzip_member(text.substr(5000))},
        {"last line without a newline", without_newline, gzip_member(without_newline)},
        // A stream cut exactly where a member ends is a whole stream.
        {"the first of two members alone", text.substr(0, 5000), gzip_member(text.substr(0, 5000))},
        {"an empty text", "", gzip_member("")},
        {"members of one byte each", text.substr(0, 300), [&] {
             std::string members;
             for (const char c : text.substr(0, 300)) members += gzip_member(std::string(1, c));
             return members;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_conversion(run_conversion(c.text), convert_compressed(c.compressed), "text and gzip");
    }
}

// Flips every bit of the byte at `offset`.
std::string flipped(std::string bytes, std::size_t offset)
{
    bytes[offset] = static_cast<char>(~bytes[offset]);
    return bytes;
}

TEST(GzipInput, DamageIsAFailedReadAfterTheTextBeforeIt)
{
    const std::string text = section_text(8000);
    const std::string member = gzip_member(text);
    const std::string two = gzip_member(text.substr(0, 400000)) + gzip_member(text.substr(400000));
    const std::size_t boundary = gzip_member(text.substr(0, 400000)).size();
    const std::size_t size = member.size();
    // A corrupt byte inside a block can inflate to other text until the
    // member's checksum finds it: only there is the text before the damage
    // not the real text.
    const struct {
        const char* what;
        std::string compressed;
        bool text_intact;
    } cases[] = {
        {"cut inside the header", member.substr(0, 5), true},
        {"cut inside the first block", member.substr(0, 300), true},
        {"cut in the middle", member.substr(0, size / 2), true},
        {"cut inside the trailer", member.substr(0, size - 3), true},
        {"one byte short", member.substr(0, size - 1), true},
        {"cut just after a member boundary", two.substr(0, boundary + 1), true},
        {"cut inside the second member's header", two.substr(0, boundary + 6), true},
        {"wrong checksum", flipped(member, size - 8), true},
        {"wrong length", flipped(member, size - 2), true},
        {"corrupt data in the first block", flipped(member, 40), false},
        {"corrupt data in the middle", flipped(member, size / 2), false},
        {"bytes after the last member that begin no member", member + "garbage", true},
        {"a zero byte after the last member", member + std::string(1, '\0'), true},
        {"half a magic after the last member", member + "\x1f", true},
        {"a second member's header cut short", member + "\x1f\x8b\x08", true},
        {"compression method not deflate", flipped(member, 2), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool failed = false;
        const std::string delivered = inflated_text(c.compressed, &failed);
        EXPECT_TRUE(failed) << "the text stream's read must fail";
        if (c.text_intact) {
            EXPECT_TRUE(delivered == text.substr(0, delivered.size())) << "the text before the damage is the real text";
        }
        // As the text before the damage followed by a failed read, with the
        // damage report right before the read-failure warning (unless that
        // text stops the conversion first, as other text can).
        ReferenceResult expected = reference_convert(reinterpret_cast<const std::uint8_t*>(delivered.data()),
                                                     delivered.size(), true);
        const std::size_t warning = expected.err.rfind("Warning: An error occurred");
        if (c.text_intact) {
            ASSERT_EQ(expected.status, CONV_READ_ERROR);
        }
        if (expected.status == CONV_READ_ERROR) {
            expected.err.insert(warning, std::string("Error: Compressed input is truncated or damaged: ") + PATH + "\n");
        }
        const Conversion want{expected.status, expected.lines_saved, expected.data, expected.out, expected.err};
        expect_same_conversion(want, convert_compressed(c.compressed), "reference and gzip", &expected.saved_lines);
    }
}

TEST(GzipInput, MagicIsPeekedNotConsumed)
{
    const struct {
        std::string bytes;
        bool gzip;
    } cases[] = {{"\x1f\x8b\x08", true}, {"\x1f\x8a", false}, {"\x1f", false}, {"", false}, {"1|2", false}};
    for (const auto& c : cases) {
        std::FILE* in = open_input(c.bytes);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(starts_with_gzip_magic(in), c.gzip) << testing::PrintToString(c.bytes);
        std::string rest(c.bytes.size() + 1, '\0');
        rest.resize(std::fread(rest.data(), 1, rest.size(), in));
        EXPECT_EQ(rest, c.bytes) << "every byte is still there to read";
        std::fclose(in);
    }
}

} // namespace
