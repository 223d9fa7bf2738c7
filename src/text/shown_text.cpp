// Names shown safely in messages.
#include "text/shown_text.h"

#include <cstddef>
#include <cstdint>

namespace {

// The UTF-8 sequence at the start of `text`: its length (0 where it is not
// a whole, shortest, non-surrogate sequence) and the code point.
struct Sequence {
    std::size_t length;
    std::uint32_t code_point;
};

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

Sequence utf8_sequence(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return Sequence{1, lead};
    std::size_t length = 0;
    std::uint32_t code_point = 0;
    std::uint32_t least = 0; // the smallest code point of that length: no overlong form
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07u;
        least = 0x10000;
    } else {
        return Sequence{0, 0};
    }
    if (text.size() < length) return Sequence{0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!is_continuation(byte)) return Sequence{0, 0};
        code_point = (code_point << 6) | (byte & 0x3Fu);
    }
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (code_point < least || code_point > 0x10FFFF || surrogate) return Sequence{0, 0};
    return Sequence{length, code_point};
}

// Whether a terminal shows the character as itself: not a control, and
// none of the format characters that reorder the text around them or
// break its line.
bool is_printable(std::uint32_t code_point)
{
    if (code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F)) return false;
    if (code_point >= 0x202A && code_point <= 0x202E) return false; // bidirectional embeddings, overrides
    if (code_point >= 0x2066 && code_point <= 0x2069) return false; // bidirectional isolates
    return code_point != 0x2028 && code_point != 0x2029;            // line and paragraph separators
}

bool all_printable(std::string_view name)
{
    while (!name.empty()) {
        const Sequence sequence = utf8_sequence(name);
        if (sequence.length == 0 || !is_printable(sequence.code_point)) return false;
        name.remove_prefix(sequence.length);
    }
    return true;
}

void append_escaped_byte(std::string* shown, unsigned char byte)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    *shown += "\\x";
    *shown += DIGITS[byte >> 4];
    *shown += DIGITS[byte & 0x0F];
}

} // namespace

std::string shown_name(std::string_view name)
{
    if (all_printable(name)) return std::string(name);
    std::string shown = "'";
    while (!name.empty()) {
        const Sequence sequence = utf8_sequence(name);
        // Bytes that are no UTF-8: the first alone, the next looked at anew.
        const std::size_t bytes = sequence.length != 0 ? sequence.length : 1;
        const char first = name[0];
        if (first == '\n') {
            shown += "\\n";
        } else if (first == '\t') {
            shown += "\\t";
        } else if (first == '\'' || first == '\\') {
            shown += '\\';
            shown += first;
        } else if (sequence.length != 0 && is_printable(sequence.code_point)) {
            shown.append(name.substr(0, bytes));
        } else {
            for (std::size_t i = 0; i < bytes; ++i) append_escaped_byte(&shown, static_cast<unsigned char>(name[i]));
        }
        name.remove_prefix(bytes);
    }
    shown += '\'';
    return shown;
}

namespace {

bool is_ascii_alphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether a POSIX shell takes `c` of a printable name as itself wherever it
// stands in a word: shlex.quote's safe characters, and the bytes of UTF-8
// outside ASCII, which no shell gives a meaning (sh and bash split words at
// ASCII blanks only, a no-break space included).
bool is_plain_in_posix_word(char c)
{
    return is_ascii_alphanumeric(c) || std::string_view("@%+=:,./-_").find(c) != std::string_view::npos
        || static_cast<unsigned char>(c) >= 0x80;
}

std::string posix_argument(std::string_view name)
{
    bool plain = !name.empty();
    for (const char c : name) plain = plain && is_plain_in_posix_word(c);
    if (plain) return std::string(name);
    std::string typed = "'";
    for (const char c : name) {
        if (c == '\'') {
            typed += "'\\''"; // the quotes closed, a quote escaped, opened again
        } else {
            typed += c;
        }
    }
    return typed + "'";
}

// The characters of a name that would not reach the program as typed
// outside double quotes: cmd's (a blank, & | < > ^ ( ) and its expansions
// % !, its separators ; , =) and PowerShell's ($ ` ' @ { } # and its
// double quote's own). PowerShell takes the typographic quotes as quotes
// too (U+2018 to U+201E).
bool needs_windows_quotes(std::string_view name)
{
    if (name.empty() || name.find_first_of(" &|<>^()%!;,=$`'@{}#\"") != std::string_view::npos) return true;
    while (!name.empty()) {
        const Sequence sequence = utf8_sequence(name);
        if (sequence.code_point >= 0x2018 && sequence.code_point <= 0x201E) return true;
        name.remove_prefix(sequence.length);
    }
    return false;
}

// Whether PowerShell, between double quotes, expands the "$" that `after`
// follows: it does before a variable's name, "{", "(" and its own $$, $?,
// $^; a "$" at the end or before a blank, a separator or a dot is itself.
bool powershell_expands_dollar(std::string_view after)
{
    return !after.empty() && std::string_view(" \\/.").find(after[0]) == std::string_view::npos;
}

// Between double quotes, which cmd and PowerShell both read as one
// argument whatever cmd's specials it holds. Inside them cmd takes every
// character as it is but "%": %NAME% of a variable that is set is its
// value even there, and cannot be escaped; it types another name, and runs
// nothing. PowerShell expands "$" and "`" there, and $(...) would run a
// command: both are escaped with a "`", and so are the typographic double
// quotes, which end its string. No form is that name in both: cmd hands
// the "`" to the program, which then looks for a name that is not there,
// and nothing runs in either; a "$" before a separator, a dot or the end
// (C$\data) stays bare, that name in both. A '"' (no Windows file's name
// holds one) is doubled, which keeps cmd's quoting whole; backslashes at
// the end are doubled, since the program's start-up reads \" as a quote.
std::string windows_argument(std::string_view name)
{
    if (!needs_windows_quotes(name)) return std::string(name);
    std::string typed = "\"";
    std::string_view rest = name;
    while (!rest.empty()) {
        const Sequence sequence = utf8_sequence(rest);
        const std::size_t bytes = sequence.length != 0 ? sequence.length : 1;
        const bool closes = sequence.code_point >= 0x201C && sequence.code_point <= 0x201E;
        if (rest[0] == '`' || closes || (rest[0] == '$' && powershell_expands_dollar(rest.substr(1)))) typed += '`';
        if (rest[0] == '"') typed += '"';
        typed.append(rest.substr(0, bytes));
        rest.remove_prefix(bytes);
    }
    const std::size_t backslashes = name.size() - (name.find_last_not_of('\\') + 1);
    typed.append(backslashes, '\\');
    return typed + "\"";
}

} // namespace

std::string shown_argument(std::string_view name, PastingShell shell)
{
    std::string shown = shown_name(name);
    if (shown != name) return shown;
    return shell == PastingShell::POSIX_SHELL ? posix_argument(name) : windows_argument(name);
}
