// The console's text: UTF-8 pieces, cut at any byte, decoded to UTF-16 as
// a whole text would be, each byte that is no part of a character shown as
// U+FFFD.
#include "text/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The views point into string literals, which live as long as the program, so the table owns
// nothing.
struct DecodeCase {
    const char* what;
    std::string_view bytes;
    std::u16string_view units;
};

// Some literals are split because a hex escape takes in every hex digit after it: "\xA9es" would
// read the e as part of the number. A valid start cut short gives one U+FFFD for all its bytes, as
// E6 97 does; in E0 80 AF the 80 cannot follow E0, so each byte gets its own.
constexpr DecodeCase CASES[] = {
    {"ASCII", "psc_aaa: 3 lines", u"psc_aaa: 3 lines"},
    {"CR LF and a CR alone, as they come", "a\r\nb\rc", u"a\r\nb\rc"},
    {"two-byte characters",
     "Donn\xC3\xA9"
     "es/sortie \xC3\xA9",
     u"Donn\u00E9es/sortie \u00E9"},
    {"three-byte characters", "\xE6\x97\xA5\xE6\x9C\xAC/\xE6\x98\x9F\xE8\xA1\xA8", u"\u65E5\u672C/\u661F\u8868"},
    {"a four-byte character is a surrogate pair",
     "a\xF0\x9F\x8C\x9F"
     "b",
     u"a\U0001F31Fb"},
    {"the first and last of each length",
     "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
     u"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF"},
    {"a stray continuation byte",
     "a\x80"
     "b",
     u"a\uFFFDb"},
    {"bytes no character begins with", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"an overlong form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"a surrogate's form", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"a character cut short by the next one", "\xE6\x97\xC3\xA9", u"\uFFFD\u00E9"},
    {"a character cut short by ASCII",
     "\xF0\x9F\x8C"
     "a",
     u"\uFFFDa"},
    {"a character cut short by the end", "a\xE6\x97", u"a\uFFFD"},
};

// `piece` must be above zero or the loop never ends. A `first_piece` of 0 feeds an empty piece
// first; one equal to the size skips the loop. The last piece may be shorter, as substr stops at
// the end.
std::u16string decode_in_pieces(std::string_view bytes, std::size_t first_piece, std::size_t piece)
{
    Utf8Decoder decoder{};
    std::u16string text = decode_utf8_piece(&decoder, bytes.substr(0, first_piece));
    for (std::size_t at = first_piece; at < bytes.size(); at += piece) {
        text += decode_utf8_piece(&decoder, bytes.substr(at, piece));
    }
    // Bytes still waiting in the decoder come out only here, as U+FFFD.
    return text + finish_utf8(&decoder);
}

TEST(Utf8Decoder, EveryCutGivesTheWholeTextsUnits)
{
    for (const DecodeCase& c : CASES) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode_in_pieces(c.bytes, c.bytes.size(), 1), c.units) << "in one piece";
        EXPECT_EQ(decode_in_pieces(c.bytes, 0, 1), c.units) << "a byte a piece";
        // Two pieces, split at each inner byte; the second asks for the full size and gets what is
        // left.
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            EXPECT_EQ(decode_in_pieces(c.bytes, cut, c.bytes.size()), c.units) << "cut after byte " << cut;
        }
    }
}

TEST(Utf8Decoder, ACutCharacterWaitsForTheNextPiece)
{
    Utf8Decoder decoder{};
    EXPECT_EQ(decode_utf8_piece(&decoder, "Donn\xC3"), u"Donn");
    // A9 completes the é begun by C3, and E6 is held back in turn.
    EXPECT_EQ(decode_utf8_piece(&decoder, "\xA9"
                                          "es \xE6"),
              u"\u00E9es ");
    EXPECT_EQ(decode_utf8_piece(&decoder, "\x97"), u"");
    // A5 ends the character begun two pieces earlier, E6 97 A5, while F0 9F starts to wait.
    EXPECT_EQ(decode_utf8_piece(&decoder, "\xA5\xF0\x9F"), u"\u65E5");
    EXPECT_EQ(decode_utf8_piece(&decoder, "\x8C\x9F"), u"\U0001F31F");
    EXPECT_EQ(finish_utf8(&decoder), u"") << "nothing waits after a whole character";
}

} // namespace
