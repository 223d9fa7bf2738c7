// Names in messages: printable ones as they are, byte for byte; any other
// quoted, every byte that could move or recolour a terminal's text escaped.
#include "text/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// One row of the shown_name table. The views are built from plain literals, so a name ends at its
// first NUL and no row can hold one.
struct ShownCase {
    const char* what;
    std::string_view name;
    // Equal to `name` where nothing needs escaping; otherwise the whole name in single quotes,
    // with the offending bytes written as escapes.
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
    // It follows that two names can be shown alike: one holding a real newline, and one holding
    // the quotes, backslash and n that stand for it.
    for (const ShownCase& c : CASES) {
        const std::string once = shown_name(c.name);
        EXPECT_EQ(shown_name(once), once) << c.what;
    }
}

// How a suggested command types a name, pasted into a POSIX shell and into
// cmd or PowerShell.
struct ArgumentCase {
    const char* what;
    std::string_view name;
    // Single quotes keep everything literal in a POSIX shell except the single quote itself, which
    // closes the word, adds an escaped quote and opens it again: q'uo becomes 'q'\''uo'.
    std::string_view posix;
    // One text has to serve both cmd and PowerShell, hence double quotes, with an inner double
    // quote or backtick doubled and a backtick put before the dollar of $( .
    std::string_view windows;
};

// Rows where the two columns part matter most: wildcards and a leading tilde are quoted for POSIX
// only. The empty name needs its quotes, or the argument would vanish from the command. A trailing
// backslash is doubled on Windows, since \" would otherwise be read as an escaped quote. A name
// with a newline takes the shown_name form in both columns.
constexpr ArgumentCase ARGUMENT_CASES[] = {
    {"a plain path", "data/psc_aaa.gz", "data/psc_aaa.gz", "data/psc_aaa.gz"},
    {"the characters plain in a shell word", "a@b%c+d:e.f/g-h_i", "a@b%c+d:e.f/g-h_i", "\"a@b%c+d:e.f/g-h_i\""},
    {"a space", "my data/psc_aaa", "'my data/psc_aaa'", "\"my data/psc_aaa\""},
    {"a command substitution", "d$(touch PWNED)/psc_aad", "'d$(touch PWNED)/psc_aad'", "\"d`$(touch PWNED)/psc_aad\""},
    {"backticks", "d`id`/psc_aad", "'d`id`/psc_aad'", "\"d``id``/psc_aad\""},
    {"single and double quotes", "./q'uo\"te", "'./q'\\''uo\"te'", "\"./q'uo\"\"te\""},
    {"a history expansion", "a!b", "'a!b'", "\"a!b\""},
    {"wildcards", "psc_a*?", "'psc_a*?'", "psc_a*?"},
    {"a tilde", "~/psc_aaa", "'~/psc_aaa'", "~/psc_aaa"},
    {"a comment's sign", "#psc", "'#psc'", "\"#psc\""},
    {"a command's end", "a;b", "'a;b'", "\"a;b\""},
    {"an ampersand", "a&b", "'a&b'", "\"a&b\""},
    {"a pipe", "a|b", "'a|b'", "\"a|b\""},
    {"redirections", "a<b>c", "'a<b>c'", "\"a<b>c\""},
    {"cmd's escape and groups", "a^(b)", "'a^(b)'", "\"a^(b)\""},
    {"a leading dash", "-d/psc_aaa", "-d/psc_aaa", "-d/psc_aaa"},
    {"UTF-8 outside ASCII, a no-break space among it",
     "Donn\xC3\xA9"
     "es\xC2\xA0\xE6\x97\xA5",
     "Donn\xC3\xA9"
     "es\xC2\xA0\xE6\x97\xA5",
     "Donn\xC3\xA9"
     "es\xC2\xA0\xE6\x97\xA5"},
    {"PowerShell's typographic quotes",
     "a\xE2\x80\x9C"
     "b\xE2\x80\x98",
     "a\xE2\x80\x9C"
     "b\xE2\x80\x98",
     "\"a`\xE2\x80\x9C"
     "b\xE2\x80\x98\""},
    {"a dollar PowerShell leaves as it is", "\\\\server\\C$\\data", "'\\\\server\\C$\\data'",
     "\"\\\\server\\C$\\data\""},
    {"a folder's backslash before the closing quote", "my data\\", "'my data\\'", "\"my data\\\\\""},
    {"the empty name", "", "''", "\"\""},
    {"a name shown_name escapes, as it shows it", "a\nb 'c'", "'a\\nb \\'c\\''", "'a\\nb \\'c\\''"},
};

TEST(ShownArgument, TableOfNames)
{
    // Both shells are checked on each row, and a mismatch does not stop the rows after it.
    for (const ArgumentCase& c : ARGUMENT_CASES) {
        EXPECT_EQ(shown_argument(c.name, PastingShell::POSIX_SHELL), c.posix) << c.what;
        EXPECT_EQ(shown_argument(c.name, PastingShell::WINDOWS_CONSOLE), c.windows) << c.what;
    }
}

} // namespace
