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

#include "console.h"
#include "conversion_messages.h"
#include "exact_scan.h"
#include "input/file_producer.h"
#include "input/line_reader.h"
#include "scan/kernels/active.h"
#include "scan/kernels/choice.h"
#include "one_pass_scan.h"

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
[[gnu::cold, gnu::noinline]] ConvStatus refuse_column(const ConversionOptions& options, WarningStream* warnings,
                                                      const ConversionTally& counters)
{
    report_too_many_columns(warnings, counters.lines_read, options.max_columns);
    return CONV_TOO_MANY_COLUMNS;
}

[[gnu::cold, gnu::noinline]] ConvStatus report_column_write_failure(const ColumnWriter& columns, std::FILE* err,
                                                                   ConversionTally* counters)
{
    report_errno(err, COLUMN_WRITE_ERROR_PREFIX, errno);
    counters->lines_saved = static_cast<std::int32_t>(columns_accepted(columns));
    return CONV_WRITE_ERROR;
}

// Appends a good line's column and counts it.
// @return CONV_OK, or after its report, CONV_TOO_MANY_COLUMNS or
//         CONV_WRITE_ERROR (then only the columns the stream took count).
[[gnu::always_inline]] inline ConvStatus save_column(ColumnWriter* columns, const StarRecord& record,
                                                    const ConversionOptions& options, WarningStream* warnings,
                                                    ConversionTally* counters)
{
    if (counters->lines_saved >= options.max_columns) return refuse_column(options, warnings, *counters);
    if (!write_column(columns, record)) return report_column_write_failure(*columns, warnings->file, counters);
    ++counters->lines_saved;
    return CONV_OK;
}

// Every end of a conversion tells the warnings a log left out and leaves
// the number of columns written.
ConvStatus finish(ConvStatus status, WarningStream* warnings, const ConversionTally& counters,
                  ConversionTally* tally)
{
    tell_withheld_warnings(warnings);
    *tally = counters;
    return status;
}

// Scans the line of `length` bytes at `line` exactly. The byte after the
// line is the next line's first: it gives way to the NUL meanwhile.
ConvStatus scan_exactly(char* line, std::size_t length, std::int64_t line_number, WarningStream* warnings,
                        StarRecord* record)
{
    const char following = line[length];
    line[length] = '\0';
    const ConvStatus status = exact_scan_line(line, line_number, warnings, record);
    line[length] = following;
    return status;
}

template <class K>
ConvStatus convert_with(LineReader* reader, ColumnWriter* columns, ConversionTally* tally,
                        const ConversionOptions& options)
{
    // Counted here, and handed out at every end.
    ConversionTally counters{0, 0, 0};
    WarningStream warnings = warning_stream(options.warnings, options.flush_each_warning);
    StarRecord record{};
    for (;;) {
        if (*options.interrupted != 0) return finish(CONV_INTERRUPTED, &warnings, counters, tally);
        if (unread_bytes(*reader) >= one_pass::READ_SPAN) {
            const std::size_t length = one_pass::scan_line<K>(unread_text(*reader), &record);
            if (length != 0) {
                consume(reader, length);
                ++counters.lines_read;
                const ConvStatus saved = save_column(columns, record, options, &warnings, &counters);
                if (saved != CONV_OK) return finish(saved, &warnings, counters, tally);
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
            return finish(CONV_LINE_TOO_LONG, &warnings, counters, tally);
        }
        if (scan_exactly(line, length, line_number, &warnings, &record) != CONV_OK) {
            ++counters.bad_lines;
            continue;
        }
        const ConvStatus saved = save_column(columns, record, options, &warnings, &counters);
        if (saved != CONV_OK) return finish(saved, &warnings, counters, tally);
    }
    // A signal may have broken a read that waited for more input.
    if (*options.interrupted != 0) return finish(CONV_INTERRUPTED, &warnings, counters, tally);
    switch (input_verdict(*reader)) {
    case InputVerdict::END:
        tell_withheld_warnings(&warnings); // before the summary, which ends a log's record of the conversion
        print_summary(options.summary, counters);
        return finish(CONV_OK, &warnings, counters, tally);
    case InputVerdict::DAMAGED:
        report_damaged_input(&warnings, options.input_name);
        break;
    case InputVerdict::READ_FAILED:
    case InputVerdict::MORE: // not left by next_line
        break;
    }
    report_read_failure(&warnings, counters.lines_read + 1);
    return finish(CONV_READ_ERROR, &warnings, counters, tally);
}

using ConversionLoop = ConvStatus (*)(LineReader* reader, ColumnWriter* columns, ConversionTally* tally,
                                      const ConversionOptions& options);

// The loop of each variant, everything it calls inlined into it (flatten).
// The wide ones are compiled for their instruction sets besides, so that
// the kernels' instructions land there and nowhere the other variants run;
// what cannot be inlined stays the code every variant calls.
template <class K>
[[gnu::flatten]] ConvStatus convert_flatly(LineReader* reader, ColumnWriter* columns, ConversionTally* tally,
                                           const ConversionOptions& options)
{
    return convert_with<K>(reader, columns, tally, options);
}

template <class K>
constexpr ConversionLoop LOOP = convert_flatly<K>;

#if STARSIFT_HAVE_AVX2_KERNELS
[[gnu::target(STARSIFT_AVX2_TARGET), gnu::flatten]] ConvStatus
convert_with_avx2(LineReader* reader, ColumnWriter* columns, ConversionTally* tally, const ConversionOptions& options)
{
    return convert_with<kernels::avx2::Kernels>(reader, columns, tally, options);
}
template <>
constexpr ConversionLoop LOOP<kernels::avx2::Kernels> = convert_with_avx2;
#endif

#if STARSIFT_HAVE_AVX512_KERNELS
[[gnu::target(STARSIFT_AVX512_TARGET), gnu::flatten]] ConvStatus
convert_with_avx512(LineReader* reader, ColumnWriter* columns, ConversionTally* tally, const ConversionOptions& options)
{
    return convert_with<kernels::avx512::Kernels>(reader, columns, tally, options);
}
template <>
constexpr ConversionLoop LOOP<kernels::avx512::Kernels> = convert_with_avx512;
#endif

// The plain conversion of a stream by `loop` on `variant`: read in the
// caller's thread, each column written as it is found.
ConvStatus convert_plainly(ConversionLoop loop, kernels::Variant variant, std::FILE* in, std::FILE* out,
                           std::int32_t* lines_saved_out, Console console)
{
    FileInput input{in, InputPrefix{}, nullptr, 0};
    BlockRing ring;
    start_block_ring(&ring, file_producer(&input), INPUT_BLOCK_SIZE, LINE_READER_ROOM_BEFORE, LINE_READER_ROOM_AFTER, false);
    unsigned char column[MAT_COLUMN_BYTES];
    ColumnWriter columns = make_column_writer(out, 0, column, sizeof column);
    static const volatile std::sig_atomic_t never = 0;
    LineReader reader = make_line_reader(&ring);
    ConversionTally tally{};
    const ConvStatus status =
        loop(&reader, &columns, &tally,
             ConversionOptions{"", MAT_MAX_COLUMNS, &never, console.out, console.err, true, variant});
    *lines_saved_out = tally.lines_saved;
    stop_block_ring(&ring);
    return status;
}

// convert_catalog on the variant K.
template <class K>
ConvStatus convert_plainly_with(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out, Console console)
{
    return convert_plainly(LOOP<K>, K::VARIANT, in, out, lines_saved_out, console);
}

// Each variant of the build and its loop, for the choice at run time.
struct VariantLoop {
    kernels::Variant variant;
    ConversionLoop loop;
};

template <class... Variants>
constexpr auto loops_of(kernels::VariantList<Variants...>)
{
    return std::array<VariantLoop, sizeof...(Variants)>{{{Variants::VARIANT, LOOP<Variants>}...}};
}

template <class... Variants>
constexpr auto conversions_of(kernels::VariantList<Variants...>)
{
    return std::array<ConversionVariant, sizeof...(Variants)>{
        {{Variants::NAME, Variants::VARIANT, convert_plainly_with<Variants>}...}};
}

constexpr auto LOOPS = loops_of(kernels::AllVariants{});
constexpr auto VARIANTS = conversions_of(kernels::AllVariants{});

// The loop of `variant`; the portable one's for a variant the build lacks.
ConversionLoop loop_of(kernels::Variant variant)
{
    for (const VariantLoop& entry : LOOPS) {
        if (entry.variant == variant) return entry.loop;
    }
    return LOOPS[0].loop;
}

} // namespace

ConvStatus convert_catalog(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out, Console console)
{
    const kernels::Variant variant = kernels::default_variant(kernels::host_features());
    return convert_plainly(loop_of(variant), variant, in, out, lines_saved_out, console);
}

ConvStatus convert_input(LineReader* reader, ColumnWriter* columns, ConversionTally* tally,
                         const ConversionOptions& options)
{
    return loop_of(options.kernels)(reader, columns, tally, options);
}

std::span<const ConversionVariant> conversion_variants() { return VARIANTS; }
