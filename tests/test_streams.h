// Streams for the unit tests: in-memory input, a temporary output whose bytes
// can be read back, and custom streams (fopencookie) that fail on cue.
#ifndef STARSIFT_TEST_STREAMS_H
#define STARSIFT_TEST_STREAMS_H

#include "input/block_ring.h"
#include "input/inflater.h"
#include "program_conversion.h"
#include "scan/convert.h"
#include "scan/exact_scan.h"

#include <csignal>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

// A read-only stream over a copy of `bytes`; the copy lives as long as the
// stream. Returns nullptr if the stream could not be made.
std::FILE* open_input(const std::string& bytes);

// Everything written to `out` so far, read back without disturbing it.
std::string stream_contents(std::FILE* out);

// Whether this C library has streams that fail on cue (fopencookie): the
// two below are nullptr where not, and the tests that need them say so
// (SKIP_WITHOUT_FAILING_STREAMS).
bool failing_streams_available();
#define SKIP_WITHOUT_FAILING_STREAMS()                                                                                 \
    if (!failing_streams_available()) GTEST_SKIP() << "this C library has no streams that fail on cue"

// An input that yields `bytes` and then fails every read with EIO.
std::FILE* open_failing_input(const std::string& bytes);

// An unbuffered output that accepts `limit` bytes in all and then fails
// with ENOSPC, as a filling disk does: a write past the limit takes the
// bytes that fit and reports the short count. Seeks fail when `seek_fails`
// is set. The bytes accepted are appended to *sink.
std::FILE* open_failing_output(std::string* sink, std::size_t limit, bool seek_fails);

// A signal flag that no signal sets, for the conversions of the tests.
inline const volatile std::sig_atomic_t never_interrupted = 0;

// Statuses print by name in test failures.
void PrintTo(ConversionStatus status, std::ostream* out);
void PrintTo(LineStatus status, std::ostream* out);

// Result of one conversion with both console streams captured.
struct Conversion {
    ConversionStatus status;
    int lines_saved;
    std::string data; // the output's columns, after its header and name
    std::string out;  // standard output
    std::string err;  // error stream
};

// A conversion's two console streams, each a temporary file, read back
// into its result.
struct CapturedConsole {
    CapturedConsole();
    ~CapturedConsole();
    CapturedConsole(const CapturedConsole&) = delete;
    CapturedConsole& operator=(const CapturedConsole&) = delete;
    // The result of a conversion that ended with `status` and `saved`
    // columns: what the two streams hold; `data` left empty.
    Conversion conversion(ConversionStatus status, std::int32_t saved) const;
    Console streams;
};

// The kernels the program runs on this processor (kernels/choice.h).
kernels::Variant host_kernels();

// Whether this processor runs `variant`'s kernels; the conversion tests
// leave out those it does not (ConversionVariants.EachRunsHere says which).
bool runs_here(kernels::Variant variant);

// The section the tests' outputs are named after.
constexpr char TEST_SECTION[] = "psc_test";

// How the tests convert unless they say otherwise: as the program does,
// on `variant`'s kernels, a text input read on a thread of its own, the
// output's matrix named TEST_SECTION, no column limit but the file's, no
// signal, each column written as it is found (so that a failing output
// fails at that column).
ProgramConversion as_program(kernels::Variant variant = host_kernels());

// A conversion of `in` into the empty output `out` as the program runs it
// (program_conversion.h), the console captured. `data` is left empty: the
// caller reads back its own output (output_columns).
Conversion convert_streams(std::FILE* in, std::FILE* out, const ProgramConversion& how = as_program());

// The columns in `out` after a conversion that saved `saved` columns into
// it as `how` says; a test failure where the bytes before them are not
// the header and name the program writes, with that column count.
std::string output_columns(std::FILE* out, std::int32_t saved, const ProgramConversion& how = as_program());

// How convert_ring converts: the input's name in its messages, the most
// columns, the signal flag, the bytes of a piece of columns.
struct RingConversion {
    const char* input_name;
    std::int32_t max_columns;
    const volatile std::sig_atomic_t* interrupted;
    std::size_t piece;
};

// The conversion loop alone over a block ring the test started with a
// producer of its own (to cut the input in pieces of its choosing), its
// columns into `out` in pieces (flushed at the end), the console captured;
// `data` holds what `out` then holds.
Conversion convert_ring(BlockRing* ring, std::FILE* out, const RingConversion& how);

// Adds a test failure for each way `actual` differs from `expected`: the
// status by name, the count, the first differing value (line and row), and
// each console stream. `line_numbers`: the input line of each expected
// column, where known. `what` names the two in the messages.
void expect_same_conversion(const Conversion& expected, const Conversion& actual, const std::string& what,
                            const std::vector<int>* line_numbers = nullptr);

// The conversion of `input` (in a temporary file, into a temporary
// output) as the program runs it, on every kernel variant of the build;
// the variants must agree.
// @return the first variant's result.
Conversion run_conversion(const std::string& input);

// How the program itself converts `input` (an in-memory stream, failing
// after its bytes where `fails_at_end`), on the host's kernels: inflated
// by `inflater` where given, read on a thread of its own where `threaded`,
// once `permit` allows it where that is given, the columns
// written in pieces as large as the program's. `input_name` names it in
// the messages.
Conversion run_input_stage(const std::string& input, const Inflater* inflater, bool threaded,
                           const char* input_name = "input", bool fails_at_end = false,
                           const ThreadPermit* permit = nullptr);

#endif
