/*
 * Runs conversions for the tests on temporary files and gathers status, column count, output bytes
 * and console text into one Conversion to compare. An input stream is filled and rewound,
 * convert_streams runs the program's conversion over it, and output_columns then checks the header
 * and name and returns what follows them. The output must be read back before it is closed,
 * because a temporary file goes away with its stream. Where glibc is the C library, cookie streams
 * stand in for a failing disk or input; elsewhere their openers return nullptr.
 */
#include "test_streams.h"

#include "first_difference.h"
#include "output/matfile.h"
#include "scan/kernels/choice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

#if defined(__GLIBC__)

// The cookie behind a failing input: allocated when the stream is opened, and deleted by its close
// callback.
struct FailingInput {
    std::string bytes;
    // Stays within 0 and bytes.size(), so the subtraction in failing_read cannot wrap.
    std::size_t position = 0;
};

ssize_t failing_read(void* cookie, char* buffer, std::size_t size)
{
    auto* input = static_cast<FailingInput*>(cookie);
    // Returning 0 here would mean an ordinary end of file; -1 makes it a read error. With 5 bytes
    // and a large buffer, the first call returns 5 and the second fails; with no bytes the first
    // call fails.
    if (input->position == input->bytes.size()) {
        errno = EIO;
        return -1;
    }
    const std::size_t count = std::min(size, input->bytes.size() - input->position);
    std::memcpy(buffer, input->bytes.data() + input->position, count);
    input->position += count;
    return static_cast<ssize_t>(count);
}

int close_failing_input(void* cookie)
{
    delete static_cast<FailingInput*>(cookie);
    return 0;
}

// The cookie behind a failing output. The sink belongs to the caller and must outlive the stream;
// whatever it already holds counts towards `limit`.
struct FailingOutput {
    std::string* sink;
    std::size_t limit;
    bool seek_fails;
};

ssize_t failing_write(void* cookie, const char* buffer, std::size_t size)
{
    auto* output = static_cast<FailingOutput*>(cookie);
    // As a filling disk: what fits is taken, and the short count (with
    // the errno the next write would fail with) is the stream's failure.
    const std::size_t room = output->limit > output->sink->size() ? output->limit - output->sink->size() : 0;
    // With a limit of 10, 8 bytes in the sink and 5 offered, room is 2: two bytes are taken and
    // errno is set. The next write finds no room and returns 0.
    const std::size_t taken = size < room ? size : room;
    if (taken < size) errno = ENOSPC;
    output->sink->append(buffer, taken);
    return static_cast<ssize_t>(taken); // a cookie's write reports failure with 0, never -1
}

// `position` carries the offset in and the resulting position out. It does not steer
// failing_write, which appends to the sink wherever the stream was moved.
int failing_seek(void* cookie, off64_t* position, int whence)
{
    auto* output = static_cast<FailingOutput*>(cookie);
    if (output->seek_fails) {
        errno = ESPIPE;
        return -1;
    }
    if (whence == SEEK_END) *position += static_cast<off64_t>(output->sink->size());
    return 0;
}

int close_failing_output(void* cookie)
{
    // Frees the cookie alone; the sink stays with the test, which can examine it after the close.
    delete static_cast<FailingOutput*>(cookie);
    return 0;
}

#endif

} // namespace

std::FILE* open_input(const std::string& bytes)
{
    // tmpfile rather than fmemopen: fmemopen cannot hold NUL bytes reliably
    // across libc versions, and an empty input must be possible.
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return nullptr;
    // The seek rewinds for the reader and is also required between writing and reading the same
    // stream. Empty input passes, as 0 bytes written equals 0 asked for.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

std::string stream_contents(std::FILE* out)
{
    std::fflush(out);
    // Kept so that the caller can go on writing where it stopped.
    const long position = std::ftell(out);
    std::string bytes;
    std::fseek(out, 0, SEEK_SET);
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, out)) > 0) bytes.append(buffer, count);
    // Besides restoring the position, this clears the end-of-file state left by the loop and lets
    // the stream turn from reading back to writing.
    std::fseek(out, position, SEEK_SET);
    return bytes;
}

#if defined(__GLIBC__)

bool failing_streams_available() { return true; }

std::FILE* open_failing_input(const std::string& bytes)
{
    cookie_io_functions_t functions{};
    functions.read = failing_read;
    functions.close = close_failing_input;
    // The stream owns the new cookie from here on, and fclose frees it through
    // close_failing_input.
    return fopencookie(new FailingInput{bytes}, "rb", functions);
}

std::FILE* open_failing_output(std::string* sink, std::size_t limit, bool seek_fails)
{
    cookie_io_functions_t functions{};
    functions.write = failing_write;
    functions.seek = failing_seek;
    functions.close = close_failing_output;
    std::FILE* file = fopencookie(new FailingOutput{sink, limit, seek_fails}, "wb", functions);
    // Without buffering, a write past the limit fails at that write, not at some later flush or at
    // the close.
    if (file != nullptr) std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

#else

bool failing_streams_available() { return false; }
std::FILE* open_failing_input(const std::string&) { return nullptr; }
std::FILE* open_failing_output(std::string*, std::size_t, bool) { return nullptr; }

#endif

CapturedConsole::CapturedConsole() : streams{std::tmpfile(), std::tmpfile()}
{
    // A constructor cannot use the ASSERT macros, which return a value-less result, so the failure
    // is recorded and construction goes on. The destructor therefore checks each stream for
    // nullptr.
    if (streams.out == nullptr || streams.err == nullptr) ADD_FAILURE() << "could not open the console's streams";
}

CapturedConsole::~CapturedConsole()
{
    if (streams.out != nullptr) std::fclose(streams.out);
    if (streams.err != nullptr) std::fclose(streams.err);
}

Conversion CapturedConsole::conversion(ConversionStatus status, std::int32_t saved) const
{
    return Conversion{status, saved, {}, stream_contents(streams.out), stream_contents(streams.err)};
}

kernels::Variant host_kernels() { return kernels::default_variant(kernels::host_features()); }

bool runs_here(kernels::Variant variant) { return kernels::variant_runs_on(variant, kernels::host_features()); }

ProgramConversion as_program(kernels::Variant variant)
{
    // Designated initializers must follow the order in which ProgramConversion declares its
    // members.
    return ProgramConversion{.kernels = variant,
                             .inflater = nullptr,
                             .threaded = true,
                             .permit = nullptr,
                             .section_name = TEST_SECTION,
                             .input_name = "input",
                             .max_columns = MAT_MAX_COLUMNS,
                             .interrupted = &never_interrupted,
                             .piece = MAT_COLUMN_BYTES};
}

Conversion convert_streams(std::FILE* in, std::FILE* out, const ProgramConversion& how)
{
    const CapturedConsole console;
    const ProgramResult result = convert_as_program(in, out, console.streams, how);
    EXPECT_TRUE(result.header_written) << "the output's header and name";
    // The console text is copied into the result here, before `console` is destroyed and closes
    // its files.
    return console.conversion(result.status, result.tally.lines_saved);
}

std::string output_columns(std::FILE* out, std::int32_t saved, const ProgramConversion& how)
{
    const std::string bytes = stream_contents(out);
    const std::size_t before = bytes_before_columns(how.section_name);
    // The header copy and substr below need at least this many bytes, so a shorter output is
    // reported and ends the check.
    if (bytes.size() < before) {
        ADD_FAILURE() << "the output ends within its header and name: " << bytes.size() << " bytes";
        return {};
    }
    unsigned char header[MAT_HEADER_BYTES];
    std::memcpy(header, bytes.data(), MAT_HEADER_BYTES);
    const MatHeader got = decode_mat_header(header);
    const auto name_bytes = static_cast<std::int32_t>(before - MAT_HEADER_BYTES);
    EXPECT_EQ(got.type, 0);
    EXPECT_EQ(got.mrows, MAT_ROWS);
    EXPECT_EQ(got.ncols, saved) << "the header counts the columns saved";
    EXPECT_EQ(got.imagf, 0);
    EXPECT_EQ(got.namlen, name_bytes);
    // The name is stored with its terminating NUL, which namlen counts too: "psc_test" takes 9
    // bytes.
    EXPECT_EQ(bytes.substr(MAT_HEADER_BYTES, before - MAT_HEADER_BYTES),
              std::string(how.section_name) + std::string(1, '\0'));
    return bytes.substr(before);
}

Conversion convert_ring(BlockRing* ring, std::FILE* out, const RingConversion& how)
{
    const auto bytes = std::make_unique<unsigned char[]>(how.piece);
    // The writer starts at column 0 and nothing writes a header first, so `out` holds columns
    // alone and is read back whole, without output_columns.
    ColumnWriter columns = make_column_writer(out, 0, bytes.get(), how.piece);
    LineReader reader = make_line_reader(ring);
    ConversionTally tally{};
    const CapturedConsole console;
    const ConversionOptions options{.input_name = how.input_name,
                                    .max_columns = how.max_columns,
                                    .interrupted = how.interrupted,
                                    .console = console.streams,
                                    .kernels = host_kernels()};
    const ConversionStatus status = convert_input(&reader, &columns, &tally, options);
    // Columns may still be waiting in `bytes`; they must reach `out` before stream_contents reads
    // it.
    EXPECT_TRUE(flush_columns(&columns));
    Conversion result = console.conversion(status, tally.lines_saved);
    result.data = stream_contents(out);
    return result;
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of the
// type it prints.
void PrintTo(ConversionStatus status, std::ostream* out) { *out << status_name(status); }

void PrintTo(LineStatus status, std::ostream* out) { *out << line_status_name(status); }

void expect_same_conversion(const Conversion& expected, const Conversion& actual, const std::string& what,
                            const std::vector<int>* line_numbers)
{
    EXPECT_EQ(status_name(actual.status), status_name(expected.status)) << what << ": status";
    EXPECT_EQ(actual.lines_saved, expected.lines_saved) << what << ": columns saved";
    // An empty string means that the columns agree.
    const std::string difference = first_column_difference(expected.data, actual.data, line_numbers);
    EXPECT_TRUE(difference.empty()) << what << ": " << difference;
    EXPECT_EQ(actual.out, expected.out) << what << ": standard output";
    EXPECT_EQ(actual.err, expected.err) << what << ": error stream";
}

Conversion run_conversion(const std::string& input)
{
    // What the caller gets if no variant runs here or a stream cannot be opened: a read error with
    // -1 columns, which no real conversion should match.
    Conversion first{ConversionStatus::READ_ERROR, -1, {}, {}, {}};
    // A flag and not the loop's index, since the first variants built may be skipped on this
    // processor.
    bool have_first = false;
    for (const kernels::Variant variant : BUILT_VARIANTS) {
        if (!runs_here(variant)) continue;
        std::FILE* in = open_input(input);
        std::FILE* out = std::tmpfile();
        if (in == nullptr || out == nullptr) {
            ADD_FAILURE() << "could not open the test streams";
            return first;
        }
        Conversion result = convert_streams(in, out, as_program(variant));
        // Reads `out` back while it is still open, and checks its header against this variant's
        // own count.
        result.data = output_columns(out, result.lines_saved);
        std::fclose(in);
        std::fclose(out);
        if (!have_first) {
            first = std::move(result);
            have_first = true;
        } else {
            expect_same_conversion(first, result,
                                   std::string(kernels::variant_name(BUILT_VARIANTS[0])) + " and "
                                       + kernels::variant_name(variant));
        }
    }
    return first;
}

Conversion run_input_stage(const std::string& input, const Inflater* inflater, bool threaded, const char* input_name,
                           bool fails_at_end, const ThreadPermit* permit)
{
    // Either way the bytes are the same; only what follows the last one differs, a read error or
    // an end of file.
    std::FILE* in = fails_at_end ? open_failing_input(input) : open_input(input);
    std::FILE* out = std::tmpfile();
    if (in == nullptr || out == nullptr) {
        ADD_FAILURE() << "could not open the test streams";
        return Conversion{ConversionStatus::READ_ERROR, -1, {}, {}, {}};
    }
    ProgramConversion how = as_program();
    how.inflater = inflater;
    how.threaded = threaded;
    how.permit = permit;
    how.input_name = input_name;
    how.piece = std::size_t{1} << 20; // the program's pieces
    Conversion result = convert_streams(in, out, how);
    // Passing `how` keeps the expected section name the one this conversion was given.
    result.data = output_columns(out, result.lines_saved, how);
    std::fclose(in);
    std::fclose(out);
    return result;
}
