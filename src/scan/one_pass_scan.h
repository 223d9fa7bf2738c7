// The one-pass scan of an ordinary catalog line: its five numbers in the
// catalog's shapes (one_pass_numbers.h), each filling its field, and its
// newline within the accepted length. The separators of the first fields
// are found 64 bytes at a time, each number is read between the separators
// around it, and the newline is searched for only behind the bytes already
// looked at. Any line that is not plainly of that kind is left to the exact
// scan (exact_scan.h), which reads it again from its start; so this scan
// decides nothing, prints nothing and may only say "saved, with these
// values". Inline, as it is the loop's inner part.
#ifndef STARSIFT_ONE_PASS_SCAN_H
#define STARSIFT_ONE_PASS_SCAN_H

#include "scan/kernels/common.h"
#include "input/line_reader.h"
#include "one_pass_numbers.h"
#include "starsift.h"

namespace one_pass {

using kernels::CLASSIFIED_BYTES;

// The scan looks only at windows that end before the place where a newline
// makes the line too long; a line whose fields or newline lie beyond is
// left to the exact scan.
constexpr std::size_t WINDOWS_END = LINE_TEXT_MAX - 1;
// It reads at most this far from the line's start: the windows, and 8
// bytes from any field's start.
constexpr std::size_t READ_SPAN = WINDOWS_END + TEXT_PADDING;

// The separators of one line, handed out from left to right, one window of
// 64 bytes after the other. A window that may hold the text's end is not
// used: separators up to the end would do, but lines that short are few.
struct SeparatorFinder {
    const char* window;       // start of the 64 bytes that `separators` covers
    std::uint64_t separators; // those not handed out yet
    bool text_ended;          // the window may hold the text's end; no separators
};

template <class K>
[[gnu::always_inline]] inline void find_separators(SeparatorFinder* finder, const char* window)
{
    const kernels::ByteClasses classes = K::classify_bytes(window);
    finder->window = window;
    finder->separators = classes.may_hold_text_end ? 0 : classes.separators;
    finder->text_ended = classes.may_hold_text_end;
}

// @return the next separator before the line's text may end and within the
//         windows that end by `windows_end`, or nullptr.
template <class K>
[[gnu::always_inline]] inline const char* next_separator(SeparatorFinder* finder, const char* windows_end)
{
    while (finder->separators == 0) {
        const char* const next_window = finder->window + CLASSIFIED_BYTES;
        if (finder->text_ended || next_window > windows_end - CLASSIFIED_BYTES) return nullptr;
        find_separators<K>(finder, next_window);
    }
    const char* const separator = finder->window + std::countr_zero(finder->separators);
    finder->separators &= finder->separators - 1;
    return separator;
}

// @return the `count`-th next separator, or nullptr.
template <class K>
[[gnu::always_inline]] inline const char* pass_separators(SeparatorFinder* finder, int count,
                                                          const char* windows_end)
{
    // Usually all of them are in the current window: drop the ones before.
    std::uint64_t separators = finder->separators;
    for (int before = count - 1; before > 0; --before) separators &= separators - 1;
    if (separators != 0) {
        finder->separators = separators & (separators - 1);
        return finder->window + std::countr_zero(separators);
    }
    const char* separator = nullptr;
    for (int left = count; left > 0; --left) {
        separator = next_separator<K>(finder, windows_end);
        if (separator == nullptr) return nullptr;
    }
    return separator;
}

// Reads the number field that starts at `field` and ends at the next
// separator. @return that separator, or nullptr.
template <class K, int DECIMALS>
[[gnu::always_inline]] inline const char* read_number_field(SeparatorFinder* finder, const char* field,
                                                            const char* windows_end, double* value)
{
    const char* const separator = next_separator<K>(finder, windows_end);
    if (separator == nullptr || !convert_fixed_decimals_field<K, DECIMALS>(field, separator, value)) return nullptr;
    return separator;
}

// The first newline in [from, windows_end), within the line's windows.
// Whole windows that hold no byte that may end the text are passed by the
// kernel, 64 bytes at a time; memchr looks from the first that may on (a
// C library's memchr may step a byte at a time, as wine's does).
// @return the newline, or nullptr.
template <class K>
[[gnu::always_inline]] inline const char* find_newline(const char* from, const char* windows_end)
{
    constexpr auto WINDOW = static_cast<std::ptrdiff_t>(CLASSIFIED_BYTES);
    while (windows_end - from >= WINDOW && !K::classify_bytes(from).may_hold_text_end) {
        from += CLASSIFIED_BYTES;
    }
    return static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(windows_end - from)));
}

// Scans the line at `line` when it is an ordinary one. READ_SPAN bytes must
// be readable at `line`.
// @return the line's length, newline included, with *record filled; or 0,
//         and *record not meaningful, for a line the exact scan must take.
template <class K>
[[gnu::always_inline]] inline std::size_t scan_line(const char* line, StarRecord* record)
{
    const char* const windows_end = line + WINDOWS_END;
    SeparatorFinder finder{};
    find_separators<K>(&finder, line);
    const char* end = read_number_field<K, POSITION_DECIMALS>(&finder, line, windows_end, &record->ra);
    if (end != nullptr) end = read_number_field<K, POSITION_DECIMALS>(&finder, end + 1, windows_end, &record->dec);
    if (end != nullptr) end = pass_separators<K>(&finder, 4, windows_end);
    if (end != nullptr) end = read_number_field<K, MAGNITUDE_DECIMALS>(&finder, end + 1, windows_end, &record->j_mag);
    if (end != nullptr) end = pass_separators<K>(&finder, 3, windows_end);
    if (end != nullptr) end = read_number_field<K, MAGNITUDE_DECIMALS>(&finder, end + 1, windows_end, &record->h_mag);
    if (end != nullptr) end = pass_separators<K>(&finder, 3, windows_end);
    if (end != nullptr) end = read_number_field<K, MAGNITUDE_DECIMALS>(&finder, end + 1, windows_end, &record->k_mag);
    if (end == nullptr) return 0;
    // No newline and no NUL stands in the windows searched so far; the first
    // newline behind them ends the line, which fgets hands out whole when
    // it comes before the longest line's newline would.
    const char* const newline = find_newline<K>(finder.window + CLASSIFIED_BYTES, windows_end);
    if (newline == nullptr) return 0;
    return static_cast<std::size_t>(newline - line) + 1;
}

} // namespace one_pass

#endif
