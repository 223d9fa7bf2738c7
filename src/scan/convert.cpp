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
[[gnu::cold, gnu::noinline]] ConvStatus refuse_column(const ConversionOptions& options, const ConversionTally& counters)
{
    report_too_many_columns(options.warnings, counters.lines_read, options.max_columns);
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
                                                    const ConversionOptions& options, ConversionTally* counters)
{
    if (counters->lines_saved >= options.max_columns) return refuse_column(options, *counters);
    if (!write_column(columns, record)) return report_column_write_failure(*columns, options.warnings, counters);
    ++counters->lines_saved;
    return CONV_OK;
}

// Every end of a conversion leaves the number of columns written.
ConvStatus finish(ConvStatus status, const ConversionTally& counters, ConversionTally* tally)
{
    *tally = counters;
    return status;
}

// Scans the line of `length` bytes at `line` exactly. The byte after the
// line is the next line's first: it gives way to the NUL meanwhile.
ConvStatus scan_exactly(char* line, std::size_t length, std::int64_t line_number, std::FILE* warnings,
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
    StarRecord record{};
    for (;;) {
        if (*options.interrupted != 0) return finish(CONV_INTERRUPTED, counters, tally);
        if (unread_bytes(*reader) >= one_pass::READ_SPAN) {
            const std::size_t length = one_pass::scan_line<K>(unread_text(*reader), &record);
            if (length != 0) {
                consume(reader, length);
                ++counters.lines_read;
                const ConvStatus saved = save_column(columns, record, options, &counters);
                if (saved != CONV_OK) return finish(saved, counters, tally);
                continue;
            }
        }
        char* line = nullptr;
        std::size_t length = 0;
        if (!next_line(reader, &line, &length)) break;
        const std::int64_t line_number = ++counters.lines_read;
        // The text ends at its first NUL, for the length test too.
        if (length == LINE_TEXT_MAX && std::memchr(line, '\0', length) == nullptr) {
            report_line_too_long(options.warnings, line_number);
            return finish(CONV_LINE_TOO_LONG, counters, tally);
        }
        if (scan_exactly(line, length, line_number, options.warnings, &record) != CONV_OK) {
            ++counters.bad_lines;
            continue;
        }
        const ConvStatus saved = save_column(columns, record, options, &counters);
        if (saved != CONV_OK) return finish(saved, counters, tally);
    }
    // A signal may have broken a read that waited for more input.
    if (*options.interrupted != 0) return finish(CONV_INTERRUPTED, counters, tally);
    switch (input_verdict(*reader)) {
    case InputVerdict::END:
        print_summary(options.summary, counters);
        return finish(CONV_OK, counters, tally);
    case InputVerdict::DAMAGED:
        report_damaged_input(options.warnings, options.input_name);
        break;
    case InputVerdict::READ_FAILED:
    case InputVerdict::MORE: // not left by next_line
        break;
    }
    report_read_failure(options.warnings, counters.lines_read + 1);
    return finish(CONV_READ_ERROR, counters, tally);
}

// The plain conversion of a stream: read in the caller's thread, each
// column written as it is found.
template <class K>
ConvStatus convert_plainly(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out)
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
        convert_with<K>(&reader, &columns, &tally, ConversionOptions{"", MAT_MAX_COLUMNS, &never, stdout, stderr});
    *lines_saved_out = tally.lines_saved;
    stop_block_ring(&ring);
    return status;
}

template <class... Variants>
constexpr auto conversions_of(kernels::VariantList<Variants...>)
{
    return std::array<ConversionVariant, sizeof...(Variants)>{{{Variants::NAME, convert_plainly<Variants>}...}};
}

constexpr auto VARIANTS = conversions_of(kernels::AllVariants{});

} // namespace

ConvStatus convert_catalog(std::FILE* in, std::FILE* out, std::int32_t* lines_saved_out)
{
    return convert_plainly<kernels::Active>(in, out, lines_saved_out);
}

ConvStatus convert_input(LineReader* reader, ColumnWriter* columns, ConversionTally* tally,
                         const ConversionOptions& options)
{
    return convert_with<kernels::Active>(reader, columns, tally, options);
}

std::span<const ConversionVariant> conversion_variants() { return VARIANTS; }
