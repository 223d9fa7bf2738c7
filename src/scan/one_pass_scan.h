// The one-pass scan of an ordinary catalog line: its five numbers in the
// catalog's shapes (one_pass_numbers.h), each filling its field, and its
// newline within the accepted length. The separators of the first fields
// are found 64 bytes at a time (for the catalog's lines, in two windows:
// the line's first 64 bytes and the 64 from field 8 on), each number is
// read between the separators around it, and the newline is searched for
// only behind the bytes already looked at. Any line that is not plainly of
// that kind is left to the exact scan (exact_scan.h), which reads it again
// from its start; so this scan decides nothing, prints nothing and may only
// say "saved, with these values". Inline, as it is the loop's inner part.
#ifndef STARSIFT_ONE_PASS_SCAN_H
#define STARSIFT_ONE_PASS_SCAN_H

#include "catalog_fields.h"
#include "input/line_reader.h"
#include "one_pass_numbers.h"
#include "output/star_record.h"
#include "scan/kernels/common.h"
#include "scan/kernels/reload_shapes.h"

#include <cstring>
#include <type_traits>

namespace one_pass {

using kernels::CLASSIFIED_BYTES;

// The scan looks only at windows that end before the place where a newline
// makes the line too long; a line whose fields or newline lie beyond is
// left to the exact scan.
constexpr std::size_t WINDOWS_END = LINE_TEXT_MAX - 1;
// It reads at most this far from the line's start: the windows, and 8
// bytes from any field's start.
constexpr std::size_t READ_SPAN = WINDOWS_END + TEXT_PADDING;
// And at most this far before it: a variant may load a field's bytes from
// up to kernels::RELOAD_BEFORE before its start (reload_shapes.h), which
// for the first fields lies before the line.
constexpr std::size_t READ_BEFORE = TEXT_PADDING_BEFORE;
static_assert(kernels::RELOAD_BEFORE <= static_cast<int>(READ_BEFORE));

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
[[gnu::always_inline]] inline const char* pass_separators(SeparatorFinder* finder, int count, const char* windows_end)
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

// The decimals the catalog writes row `ROW`'s field with.
template <std::size_t ROW>
constexpr int DECIMALS_OF = MATRIX_FIELDS[ROW].decimals;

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

// Whether the variant has a newline search for the bytes right behind a
// window that holds no text end (K::find_newline_behind_window), which may
// read that window's last bytes again.
template <class K>
concept FindsNewlineBehindWindow = requires(const char* bytes)
{
    K::find_newline_behind_window(bytes, bytes);
};

// The first newline in [from, end), where the 64 bytes before `from` are
// a window that holds no byte at most HIGHEST_TEXT_END; or nullptr.
template <class K>
[[gnu::always_inline]] inline const char* find_newline_behind_window(const char* from, const char* end)
{
    if constexpr (FindsNewlineBehindWindow<K>) {
        return K::find_newline_behind_window(from, end);
    } else {
        return K::find_newline(from, end);
    }
}

// Scans the line at `line`, window after window, when it is an ordinary
// one. READ_SPAN bytes must be readable at `line`.
// @return the line's length, newline included, with *record filled; or 0,
//         and *record not meaningful, for a line the exact scan must take.
template <class K>
[[gnu::always_inline]] inline std::size_t scan_line_by_windows(const char* line, StarRecord* record)
{
    const char* const windows_end = line + WINDOWS_END;
    SeparatorFinder finder{};
    find_separators<K>(&finder, line);
    const char* end = read_number_field<K, DECIMALS_OF<RA_ROW>>(&finder, line, windows_end, &record->ra);
    if (end != nullptr) end = read_number_field<K, DECIMALS_OF<DEC_ROW>>(&finder, end + 1, windows_end, &record->dec);
    if (end != nullptr) end = pass_separators<K>(&finder, fields_between(J_ROW), windows_end);
    if (end != nullptr) end = read_number_field<K, DECIMALS_OF<J_ROW>>(&finder, end + 1, windows_end, &record->j_mag);
    if (end != nullptr) end = pass_separators<K>(&finder, fields_between(H_ROW), windows_end);
    if (end != nullptr) end = read_number_field<K, DECIMALS_OF<H_ROW>>(&finder, end + 1, windows_end, &record->h_mag);
    if (end != nullptr) end = pass_separators<K>(&finder, fields_between(K_ROW), windows_end);
    if (end != nullptr) end = read_number_field<K, DECIMALS_OF<K_ROW>>(&finder, end + 1, windows_end, &record->k_mag);
    if (end == nullptr) return 0;
    // No newline and no NUL stands in the windows searched so far; the first
    // newline behind them ends the line, which fgets hands out whole when
    // it comes before the longest line's newline would.
    const char* const newline = find_newline_behind_window<K>(finder.window + CLASSIFIED_BYTES, windows_end);
    if (newline == nullptr) return 0;
    return static_cast<std::size_t>(newline - line) + 1;
}

// The separators of one window not passed yet, lowest first.
struct WindowSeparators {
    std::uint64_t rest;
};

// Passes the next `count` separators, clearing the lowest set bit of the
// mask each time: one instruction each (blsr), where a deposit (pdep) that
// picks the n-th at once takes three, and hundreds of cycles on the first
// two generations of AMD's processors with AVX2.
template <int COUNT>
[[gnu::always_inline]] inline void pass_window_separators(WindowSeparators* separators)
{
    for (int i = 0; i < COUNT; ++i) separators->rest &= separators->rest - 1;
}

// @return the place of the next separator in its window, which holds one.
[[gnu::always_inline]] inline unsigned take_window_separator(WindowSeparators* separators)
{
    const auto place = static_cast<unsigned>(std::countr_zero(separators->rest));
    separators->rest &= separators->rest - 1;
    return place;
}

// Whether the variant converts a line's five number fields together
// (K::convert_numbers).
template <class K>
concept ConvertsNumbersAtOnce = requires(const char* const* starts, double* values)
{
    K::convert_numbers(starts, values);
};

// Converts the five number fields at `starts` (in row order, 16 bytes
// readable at each and READ_BEFORE before each) into *record where the variant converts them at once
// and takes all five. @return whether it did; false leaves *record not
// meaningful, and the fields to be converted one by one, which gives the
// same answer for every field the variant takes and refuses what it must.
template <class K>
[[gnu::always_inline]] inline bool convert_numbers_at_once(const char* const (&starts)[MATRIX_ROWS], StarRecord* record)
{
    if constexpr (ConvertsNumbersAtOnce<K>) {
        static_assert(sizeof(StarRecord) == MATRIX_ROWS * sizeof(double) && std::is_standard_layout_v<StarRecord>,
                      "the record is the five values in row order");
        double values[MATRIX_ROWS];
        if (!K::convert_numbers(starts, values)) return false;
        std::memcpy(record, values, sizeof values);
        return true;
    } else {
        return false;
    }
}

// Whether the variant finds a window's separators and tests two windows
// for a text end in two steps (K::separators_of and
// K::windows_may_hold_text_end), which classify_bytes does together.
template <class K>
concept TestsTwoWindowsAtOnce = requires(const char* bytes)
{
    K::separators_of(bytes);
    K::windows_may_hold_text_end(bytes, bytes);
};

// The separators of the window at `window`, the line's first (at
// `line`) or the one behind the J magnitude. A variant that tests the
// windows for a text end together (TestsTwoWindowsAtOnce) does so at the
// second, and hands out a first's separators whatever it holds; the
// others at each. @return whether none may hold the text's end so far;
// false: the line is left to the scan by windows.
template <class K>
[[gnu::always_inline]] inline bool separators_of_window(const char* line, const char* window,
                                                        WindowSeparators* separators)
{
    if constexpr (TestsTwoWindowsAtOnce<K>) {
        separators->rest = K::separators_of(window);
        return window == line || !K::windows_may_hold_text_end(line, window);
    } else {
        const kernels::ByteClasses classes = K::classify_bytes(window);
        separators->rest = classes.separators;
        return !classes.may_hold_text_end;
    }
}

// The scan of a line whose separators up to the J magnitude's end (the
// 7th) lie in its first window and the next ones up to the K magnitude's
// end in the window right behind the J magnitude, neither with a text end,
// as the catalog's lines are: each separator then has one window it is
// in, whatever the fields' widths, and they are taken without a test for
// a window's end. Otherwise as scan_line_by_windows, which takes the other
// lines. READ_SPAN bytes must be readable at `line`, and READ_BEFORE
// before it.
template <class K>
[[gnu::always_inline]] inline std::size_t scan_line(const char* line, StarRecord* record)
{
    // The first window's separators may be wrong where it holds a text end,
    // when the variant tests both windows together: they then lead to a
    // second window that is within the first 128 bytes all the same (it
    // starts behind a separator of the first), and the test of both sends
    // the line to the scan by windows before any value is taken.
    WindowSeparators in_first{};
    if (!separators_of_window<K>(line, line, &in_first)) return scan_line_by_windows<K>(line, record);
    const char* const ra_end = line + take_window_separator(&in_first);
    [[maybe_unused]] const char* const dec_end = line + take_window_separator(&in_first);
    // Each field's start is the separator before it, passed the fields
    // between it and the row before's.
    pass_window_separators<fields_between(J_ROW) - 1>(&in_first);
    const char* const j_start = line + take_window_separator(&in_first) + 1;
    // A mask runs out at zero and stays there: none left means fewer than
    // the separators taken.
    if (in_first.rest == 0) return scan_line_by_windows<K>(line, record);
    const char* const after_j = line + take_window_separator(&in_first) + 1;
    WindowSeparators in_second{};
    if (!separators_of_window<K>(line, after_j, &in_second)) return scan_line_by_windows<K>(line, record);
    pass_window_separators<fields_between(H_ROW) - 1>(&in_second);
    const char* const h_start = after_j + take_window_separator(&in_second) + 1;
    [[maybe_unused]] const char* const h_end = after_j + take_window_separator(&in_second);
    pass_window_separators<fields_between(K_ROW) - 1>(&in_second);
    const char* const k_start = after_j + take_window_separator(&in_second) + 1;
    if (in_second.rest == 0) return scan_line_by_windows<K>(line, record);
    [[maybe_unused]] const char* const k_end = after_j + take_window_separator(&in_second);
    // 16 bytes from each field's start lie within READ_SPAN, as the fields
    // end in the first 128 bytes, and what a variant reads before a field
    // within READ_BEFORE of the line's start. A line whose numbers the
    // variant does not take at once (one of 16 bytes, say: few) goes to the
    // scan by windows, which converts field by field; so the fields' ends
    // are not wanted here, and the variant's scan computes them neither.
    // The variants without it go field by field here.
    if constexpr (ConvertsNumbersAtOnce<K>) {
        const char* const starts[MATRIX_ROWS] = {line, ra_end + 1, j_start, h_start, k_start};
        if (!convert_numbers_at_once<K>(starts, record)) return scan_line_by_windows<K>(line, record);
    } else if (!convert_fixed_decimals_field_at_once<K, DECIMALS_OF<RA_ROW>>(line, ra_end, &record->ra)
               || !convert_fixed_decimals_field_at_once<K, DECIMALS_OF<DEC_ROW>>(ra_end + 1, dec_end, &record->dec)
               || !convert_fixed_decimals_field_at_once<K, DECIMALS_OF<J_ROW>>(j_start, after_j - 1, &record->j_mag)
               || !convert_fixed_decimals_field_at_once<K, DECIMALS_OF<H_ROW>>(h_start, h_end, &record->h_mag)
               || !convert_fixed_decimals_field_at_once<K, DECIMALS_OF<K_ROW>>(k_start, k_end, &record->k_mag)) {
        return 0;
    }
    // Neither window, which cover the line up to the second's end, holds a
    // newline or a NUL: as in scan_line_by_windows.
    const char* const newline = find_newline_behind_window<K>(after_j + CLASSIFIED_BYTES, line + WINDOWS_END);
    if (newline == nullptr) return 0;
    return static_cast<std::size_t>(newline - line) + 1;
}

} // namespace one_pass

#endif
