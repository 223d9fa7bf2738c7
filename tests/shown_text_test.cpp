// Names in messages: printable ones as they are, byte for byte; any other
// quoted, every byte that could move or recolour a terminal's text escaped.
#include "text/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct ShownCase {
    const char* what;
    std::string_view name;
    std::string_view shown;
};

constexpr ShownCase CASES[] = {
    {"printable ASCII, spaces and quotes among it", "my data/psc_aaa 'x' \\ \"y\"", "my data/psc_aaa 'x' \\ \"y\""},
    {"the empty name", "", ""},
    {"UTF-8 outside ASCII",
     "Donn\xC3\xA9"
     "es \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\x9F",
     "Donn\xC3\xA9"
     "es \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\x9F"},
    {"the last printable of each length", "~\xC2\xA0\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
     "~\xC2\xA0\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
    {"a screen-clearing escape sequence", "psc_aaa\x1B[2J.gz", "'psc_aaa\\x1b[2J.gz'"},
    {"a title-setting sequence ended by BEL", "x\x1B]0;pwned\x07", "'x\\x1b]0;pwned\\x07'"},
    {"a newline and a tab", "new\nline\there", "'new\\nline\\there'"},
    {"a carriage return, DEL", "a\rb\x7F", "'a\\x0db\\x7f'"},
    {"quotes and backslashes inside a quoted name", "it's\x01\\", "'it\\'s\\x01\\\\'"},
    {"a C1 control (CSI) in UTF-8, printable text beside it",
     "\xC3\xA9\xC2\x9B"
     "2J",
     "'\xC3\xA9\\xc2\\x9b2J'"},
    {"the first and last C1 control", "\xC2\x80\xC2\x9F", "'\\xc2\\x80\\xc2\\x9f'"},
    {"a right-to-left override and a line separator",
     "a\xE2\x80\xAE"
     "b\xE2\x80\xA8",
     "'a\\xe2\\x80\\xaeb\\xe2\\x80\\xa8'"},
    {"a stray continuation byte",
     "a\x80"
     "b",
     "'a\\x80b'"},
    {"bytes no character begins with", "\xC0\xC1\xF5\xFF", "'\\xc0\\xc1\\xf5\\xff'"},
    {"an overlong form", "\xE0\x80\xAF", "'\\xe0\\x80\\xaf'"},
    {"a surrogate's form", "\xED\xA0\x80", "'\\xed\\xa0\\x80'"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},
    {"a character cut short by ASCII, the ASCII kept",
     "\xE6\x97"
     "a",
     "'\\xe6\\x97a'"},
    {"a character cut short by the end", "a\xF0\x9F\x8C", "'a\\xf0\\x9f\\x8c'"},
};

TEST(ShownName, TableOfNames)
{
    for (const ShownCase& c : CASES) {
        EXPECT_EQ(shown_name(c.name), c.shown) << c.what;
    }
}

// What a quoted name shows is printable: shown again, it stays as it is.
TEST(ShownName, ShownNamesStayAsTheyAre)
{
    for (const ShownCase& c : CASES) {
        const std::string once = shown_name(c.name);
        EXPECT_EQ(shown_name(once), once) << c.what;
    }
}

} // namespace
