/*
 * Runs one conversion between two open streams and reports on each step. The output is written in
 * file order, header and name first, then the columns; the column count is patched in last, since
 * only the finished loop knows it. The input stage is started before the first byte is written.
 */
#include "program_conversion.h"

#include "input/input_stage.h"
#include "input/line_reader.h"
#include "output/column_writer.h"
#include "output/matfile.h"

#include <cstring>
#include <memory>

// The 1 is for the NUL that ends the name: a four-letter name adds 5 bytes.
std::size_t bytes_before_columns(const char* section_name) { return MAT_HEADER_BYTES + std::strlen(section_name) + 1; }

ProgramResult convert_as_program(std::FILE* in, std::FILE* out, Console console, const ProgramConversion& how)
{
    // What the caller gets when the input stage does not start.
    ProgramResult result{.status = ConversionStatus::READ_ERROR,
                         .tally = {.lines_read = 0, .bad_lines = 0, .lines_saved = 0},
                         .header_written = false,
                         .count_written = false,
                         .columns_flushed = false};
    const InputPrefix prefix = read_input_prefix(in);
    InputStage stage{};
    if (!start_input_stage(&stage, in, prefix, how.inflater, how.threaded, nullptr, how.permit)) return result;
    result.header_written = write_mat_header(out, how.section_name) && write_mat_name(out, how.section_name);
    if (result.header_written) {
        // `columns` works in this buffer, so it has to live until flush_columns returns.
        const auto bytes = std::make_unique<unsigned char[]>(how.piece);
        ColumnWriter columns = make_column_writer(out, bytes_before_columns(how.section_name), bytes.get(), how.piece);
        LineReader reader = make_line_reader(&stage.ring);
        const ConversionOptions options{.input_name = how.input_name,
                                        .max_columns = how.max_columns,
                                        .interrupted = how.interrupted,
                                        .console = console,
                                        .kernels = how.kernels};
        result.status = convert_input(&reader, &columns, &result.tally, options);
        // Done whatever the status, so that an early stop still flushes its pending columns.
        result.columns_flushed = flush_columns(&columns);
        result.count_written = patch_ncols(out, result.tally.lines_saved);
    }
    stop_input_stage(&stage);
    return result;
}
