// The conversion loop: each line is offered to the one-pass scan, and what
// it leaves goes to the exact scan; saved lines become columns, and the
// loop ends at the end of the input, a line too long, a failed read, a
// failed column write, or a good line past the most columns allowed.
//
// Lines are cut exactly as fgets with a 1021-byte buffer cuts them
// (line_reader.h) and numbers converted exactly as strtod converts them:
// the speed comes from looking at many bytes at once, not from changing
// how lines are cut or numbers read.
#include "convert.h"

#include "conversion_messages.h"
#include "exact_scan.h"
#include "input/line_reader.h"
#include "one_pass_scan.h"
#include "scan/kernels/active.h"
#include "text/console.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace {

void print_summary(std::FILE* summary, const ConversionTally& counters)
{
    std::fprintf(summary, "%lld lines processed.\n", static_cast<long long>(counters.lines_read));
    std::fprintf(summary, "%lld bad lines ignored.\n", static_cast<long long>(counters.bad_lines));
    std::fprintf(summary, "%d lines saved.\n", counters.lines_saved);
}

// The rare ends of saving a column, kept out of the loop.
[[gnu::cold, gnu::noinline]] ConversionStatus refuse_column(const ConversionOptions& options, WarningStream* warnings,
                                                            const ConversionTally& counters)
{
    report_too_many_columns(warnings, counters.lines_read, options.max_columns);
    return ConversionStatus::TOO_MANY_COLUMNS;
}

[[gnu::cold, gnu::noinline]] ConversionStatus report_column_write_failure(const ColumnWriter& columns, std::FILE* err,
                                                                          ConversionTally* counters)
{
    report_errno(err, COLUMN_WRITE_ERROR_PREFIX, errno);
    counters->lines_saved = static_cast<std::int32_t>(columns_accepted(columns));
    return ConversionStatus::WRITE_ERROR;
}

// Appends a good line's column and counts it.
// @return OK, or after its report, TOO_MANY_COLUMNS or WRITE_ERROR (then
//         only the columns the stream took count).
[[gnu::always_inline]] inline ConversionStatus save_column(ColumnWriter* columns, const StarRecord& record,
                                                           const ConversionOptions& options, WarningStream* warnings,
                                                           ConversionTally* counters)
{
    if (counters->lines_saved >= options.max_columns) return refuse_column(options, warnings, *counters);
    if (!write_column(columns, record)) return report_column_write_failure(*columns, warnings->file, counters);
    ++counters->lines_saved;
    return ConversionStatus::OK;
}

// Every end of a conversion tells the warnings a log left out and leaves
// the number of columns written.
ConversionStatus finish(ConversionStatus status, WarningStream* warnings, const ConversionTally& counters,
                        ConversionTally* tally)
{
    tell_withheld_warnings(warnings);
    *tally = counters;
    return status;
}

// Scans the line of `length` bytes at `line` exactly. The byte after the
// line is the next line's first: it gives way to the NUL meanwhile.
LineStatus scan_exactly(char* line, std::size_t length, std::int64_t line_number, WarningStream* warnings,
                        StarRecord* record)
{
    const char following = line[length];
    line[length] = '\0';
    const LineStatus status = exact_scan_line(line, line_number, warnings, record);
    line[length] = following;
    return status;
}

template <class K>
ConversionStatus convert_with(LineReader* reader, ColumnWriter* columns, ConversionTally* tally,
                              const ConversionOptions& options)
{
    // Counted here, and handed out at every end.
    ConversionTally counters{.lines_read = 0, .bad_lines = 0, .lines_saved = 0};
    WarningStream warnings = warning_stream(options.console);
    StarRecord record{};
    for (;;) {
        if (*options.interrupted != 0) return finish(ConversionStatus::INTERRUPTED, &warnings, counters, tally);
        if (unread_bytes(*reader) >= one_pass::READ_SPAN) {
            const std::size_t length = one_pass::scan_line<K>(unread_text(*reader), &record);
            if (length != 0) {
                consume(reader, length);
                ++counters.lines_read;
                const ConversionStatus saved = save_column(columns, record, options, &warnings, &counters);
                if (saved != ConversionStatus::OK) return finish(saved, &warnings, counters, tally);
                continue;
            }
        }
        char* line = nullptr;
        std::size_t length = 0;
        if (!next_line(reader, &line, &length)) break;
        const std::int64_t line_number = ++counters.lines_read;
        // The text ends at its first NUL, for the length test too.
        if (length == LINE_TEXT_MAX && std::memchr(line, '\0', length) == nullptr) {
            report_line_too_long(&warnings, line_number);
            return finish(ConversionStatus::LINE_TOO_LONG, &warnings, counters, tally);
        }
        if (scan_exactly(line, length, line_number, &warnings, &record) != LineStatus::GOOD) {
            ++counters.bad_lines;
            continue;
        }
        const ConversionStatus saved = save_column(columns, record, options, &warnings, &counters);
        if (saved != ConversionStatus::OK) return finish(saved, &warnings, counters, tally);
    }
    // A signal may have broken a read that waited for more input.
    if (*options.interrupted != 0) return finish(ConversionStatus::INTERRUPTED, &warnings, counters, tally);
    switch (input_verdict(*reader)) {
    case InputVerdict::END:
        tell_withheld_warnings(&warnings); // before the summary, which ends a log's record of the conversion
        print_summary(options.console.out, counters);
        return finish(ConversionStatus::OK, &warnings, counters, tally);
    case InputVerdict::DAMAGED: report_damaged_input(&warnings, options.input_name); break;
    case InputVerdict::READ_FAILED:
    case InputVerdict::MORE: // not left by next_line
        break;
    }
    report_read_failure(&warnings, counters.lines_read + 1);
    return finish(ConversionStatus::READ_ERROR, &warnings, counters, tally);
}

using ConversionLoop = ConversionStatus (*)(LineReader* reader, ColumnWriter* columns, ConversionTally* tally,
                                            const ConversionOptions& options);

// The loop of each variant, everything it calls inlined into it (flatten).
// The wide ones are compiled for their instruction sets besides, so that
// the kernels' instructions land there and nowhere the other variants run;
// what cannot be inlined stays the code every variant calls.
template <class K>
[[gnu::flatten]] ConversionStatus convert_flatly(LineReader* reader, ColumnWriter* columns, ConversionTally* tally,
                                                 const ConversionOptions& options)
{
    return convert_with<K>(reader, columns, tally, options);
}

template <class K>
constexpr ConversionLoop LOOP = convert_flatly<K>;

#if STARSIFT_HAVE_AVX2_KERNELS
[[gnu::target(STARSIFT_AVX2_TARGET), gnu::flatten]] ConversionStatus
convert_with_avx2(LineReader* reader, ColumnWriter* columns, ConversionTally* tally, const ConversionOptions& options)
{
    return convert_with<kernels::avx2::Kernels>(reader, columns, tally, options);
}
template <>
constexpr ConversionLoop LOOP<kernels::avx2::Kernels> = convert_with_avx2;
#endif

#if STARSIFT_HAVE_AVX512_KERNELS
[[gnu::target(STARSIFT_AVX512_TARGET), gnu::flatten]] ConversionStatus
convert_with_avx512(LineReader* reader, ColumnWriter* columns, ConversionTally* tally, const ConversionOptions& options)
{
    return convert_with<kernels::avx512::Kernels>(reader, columns, tally, options);
}
template <>
constexpr ConversionLoop LOOP<kernels::avx512::Kernels> = convert_with_avx512;
#endif

// Each variant of the build and its loop, for the choice at run time.
struct VariantLoop {
    kernels::Variant variant;
    ConversionLoop loop;
};

template <class... Variants>
constexpr auto loops_of(kernels::VariantList<Variants...>)
{
    return std::array<VariantLoop, sizeof...(Variants)>{{{.variant = Variants::VARIANT, .loop = LOOP<Variants>}...}};
}

constexpr auto LOOPS = loops_of(kernels::AllVariants{});

// The loop of `variant`; the portable one's for a variant the build lacks.
ConversionLoop loop_of(kernels::Variant variant)
{
    for (const VariantLoop& entry : LOOPS) {
        if (entry.variant == variant) return entry.loop;
    }
    return LOOPS[0].loop;
}

} // namespace

ConversionStatus convert_input(LineReader* reader, ColumnWriter* columns, ConversionTally* tally,
                               const ConversionOptions& options)
{
    return loop_of(options.kernels)(reader, columns, tally, options);
}
