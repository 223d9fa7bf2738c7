// libFuzzer target: arbitrary bytes through the conversion as the program
// runs it (program_conversion.h: the input stage on a thread of its own,
// the output's header) on every kernel variant this processor runs (those
// it cannot are named once, at the start, as left out), from an in-memory
// input to an in-memory output, with both console streams captured (a
// first byte 0xFE makes the read after the rest fail).
// The target is built with small read blocks, so refills that carry a
// line's tail are reached. Every result must equal the plain reference
// conversion's: the same column bytes (so every value has strtod's bits),
// the same warnings and summary byte for byte, the same status and count.
// The invariants are also checked on their own: the header the program
// writes, counting the columns, 40 bytes per saved column, and at the end
// of the input lines processed = bad lines + lines saved.
// A mismatch prints the input whole, in hexadecimal, and what differs.
#include "first_difference.h"
#include "output/matfile.h"
#include "program_conversion.h"
#include "reference_scanner.h"
#include "scan/kernels/choice.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/types.h>

namespace {

struct Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
    bool fails_at_end; // the read after the data fails instead of ending
};

ssize_t read_source(void* cookie, char* buffer, std::size_t size)
{
    auto* source = static_cast<Source*>(cookie);
    if (source->position == source->size && source->fails_at_end) {
        errno = EIO;
        return -1;
    }
    const std::size_t count = std::min(size, source->size - source->position);
    std::memcpy(buffer, source->data + source->position, count);
    source->position += count;
    return static_cast<ssize_t>(count);
}

ssize_t write_sink(void* cookie, const char* buffer, std::size_t size)
{
    static_cast<std::string*>(cookie)->append(buffer, size);
    return static_cast<ssize_t>(size);
}

std::FILE* open_sink(std::string* sink)
{
    cookie_io_functions_t functions{};
    functions.write = write_sink;
    return fopencookie(sink, "w", functions);
}

// An output in memory that seeks, as a file does: the header's column
// count is written over its place once the columns are in.
struct SeekableSink {
    std::string bytes;
    std::size_t position;
};

ssize_t write_seekable(void* cookie, const char* buffer, std::size_t size)
{
    auto* sink = static_cast<SeekableSink*>(cookie);
    if (sink->bytes.size() < sink->position + size) sink->bytes.resize(sink->position + size);
    sink->bytes.replace(sink->position, size, buffer, size);
    sink->position += size;
    return static_cast<ssize_t>(size);
}

int seek_seekable(void* cookie, off64_t* offset, int whence)
{
    auto* sink = static_cast<SeekableSink*>(cookie);
    const off64_t base = whence == SEEK_SET ? 0
                       : whence == SEEK_CUR ? static_cast<off64_t>(sink->position)
                                            : static_cast<off64_t>(sink->bytes.size());
    if (base + *offset < 0) {
        errno = EINVAL;
        return -1;
    }
    sink->position = static_cast<std::size_t>(base + *offset);
    *offset = base + *offset;
    return 0;
}

std::FILE* open_seekable(SeekableSink* sink)
{
    cookie_io_functions_t functions{};
    functions.write = write_seekable;
    functions.seek = seek_seekable;
    return fopencookie(sink, "w", functions);
}

// The header and name the program writes for a section named `name` whose
// output holds `columns` columns.
std::string program_header(const char* name, std::int32_t columns)
{
    unsigned char bytes[MAT_HEADER_BYTES];
    const auto name_bytes = static_cast<std::int32_t>(std::strlen(name) + 1);
    encode_mat_header(MatHeader{.type = 0, .mrows = MAT_ROWS, .ncols = columns, .imagf = 0, .namlen = name_bytes},
                      bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes) + name + std::string(1, '\0');
}

constexpr char SECTION[] = "psc_fuzz";
const volatile std::sig_atomic_t never_interrupted = 0;

// The console streams, captured for the whole run; the real error stream is
// kept for reporting a mismatch.
struct Captured {
    std::string out;
    std::string err;
    std::FILE* real_err;
};

Captured& console()
{
    static Captured captured{{}, {}, stderr};
    static const bool redirected = [] {
        stdout = open_sink(&captured.out);
        stderr = open_sink(&captured.err);
        return true;
    }();
    (void)redirected;
    return captured;
}

struct Run {
    const char* variant;
    const std::uint8_t* input;
    std::size_t size;
    bool read_fails;
};

void check(bool ok, const Run& run, const char* what, const std::string& expected, const std::string& actual)
{
    if (ok) return;
    std::FILE* err = console().real_err;
    std::fprintf(err, "MISMATCH in %s, kernel variant %s\n--- input (%zu bytes%s), hexadecimal:\n%s", what, run.variant,
                 run.size, run.read_fails ? ", then a failed read" : "",
                 hex_dump(std::string(reinterpret_cast<const char*>(run.input), run.size)).c_str());
    std::fprintf(err, "--- expected (%zu bytes):\n%s\n--- actual (%zu bytes):\n%s\n", expected.size(), expected.c_str(),
                 actual.size(), actual.c_str());
    std::abort();
}

// "R lines processed.\nB bad lines ignored.\nS lines saved.\n": R == B + S.
bool summary_adds_up(const std::string& out)
{
    long read = -1, bad = -1, saved = -1;
    return std::sscanf(out.c_str(), "%ld lines processed.\n%ld bad lines ignored.\n%ld lines saved.\n", &read, &bad,
                       &saved)
            == 3
        && read == bad + saved;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (const kernels::Variant variant : BUILT_VARIANTS) {
        if (!kernels::variant_runs_on(variant, kernels::host_features())) {
            std::fprintf(stderr, "skipped: this processor cannot run the %s kernels; they are not fuzzed\n",
                         kernels::variant_name(variant));
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Captured& captured = console();

    // An input that starts with the byte 0xFE stands for the rest of it
    // followed by a read failure.
    const bool read_fails = size > 0 && data[0] == 0xFE;
    if (read_fails) {
        ++data;
        --size;
    }
    const ReferenceResult expected = reference_convert(data, size, read_fails);
    const kernels::ProcessorFeatures features = kernels::host_features();
    for (const kernels::Variant variant : BUILT_VARIANTS) {
        if (!kernels::variant_runs_on(variant, features)) continue;
        captured.out.clear();
        captured.err.clear();
        Source source{data, size, 0, read_fails};
        cookie_io_functions_t functions{};
        functions.read = read_source;
        std::FILE* in = fopencookie(&source, "r", functions);
        SeekableSink sink{{}, 0};
        std::FILE* out = open_seekable(&sink);
        if (in == nullptr || out == nullptr) std::abort();

        const ProgramConversion how{.kernels = variant,
                                    .inflater = nullptr,
                                    .threaded = true,
                                    .permit = nullptr,
                                    .section_name = SECTION,
                                    .input_name = "input",
                                    .max_columns = MAT_MAX_COLUMNS,
                                    .interrupted = &never_interrupted,
                                    .piece = MAT_COLUMN_BYTES};
        const ProgramResult result = convert_as_program(in, out, Console{stdout, stderr}, how);
        const ConversionStatus status = result.status;
        const std::int32_t saved = result.tally.lines_saved;
        std::fflush(stdout);
        std::fflush(stderr);
        std::fflush(out);
        std::fclose(in);
        std::fclose(out);

        const Run run{kernels::variant_name(variant), data, size, read_fails};
        const std::size_t before = bytes_before_columns(SECTION);
        const std::string header = sink.bytes.substr(0, before);
        const std::string columns = sink.bytes.substr(std::min(before, sink.bytes.size()));
        check(result.header_written && result.count_written && result.columns_flushed, run, "output's steps",
              "header, columns and count written", "a step failed");
        check(header == program_header(SECTION, saved), run, "header", hex_dump(program_header(SECTION, saved)),
              hex_dump(header));
        check(status == expected.status, run, "status", status_name(expected.status), status_name(status));
        check(saved == expected.lines_saved, run, "count", std::to_string(expected.lines_saved), std::to_string(saved));
        check(columns.size() == MAT_COLUMN_BYTES * static_cast<std::size_t>(saved), run, "bytes per column",
              std::to_string(MAT_COLUMN_BYTES * static_cast<std::size_t>(saved)), std::to_string(columns.size()));
        check(columns == expected.data, run, "column values", "the reference's columns",
              first_column_difference(expected.data, columns, &expected.saved_lines));
        check(captured.err == expected.err, run, "error stream", expected.err, captured.err);
        check(captured.out == expected.out, run, "standard output", expected.out, captured.out);
        if (status == ConversionStatus::OK) {
            check(summary_adds_up(captured.out), run, "summary sum", "R = B + S", captured.out);
        }
    }
    return 0;
}
