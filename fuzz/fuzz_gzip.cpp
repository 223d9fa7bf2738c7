// libFuzzer target for the gzip framing: arbitrary bytes as a compressed
// stream (the magic put in front where they lack it), inflated by every
// inflater the build holds, in the caller's thread, into pieces of two
// sizes. Each reading must end, agree with the other (readings_agree: the
// same verdict and text, where damaged the one text the start of the
// other), and leave the sanitizers nothing to report.
#include "fuzz_gzip_reading.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string compressed = as_gzip_stream(data, size);
    for (const Inflater* inflater : all_inflaters()) {
        const Reading large = read_through(compressed, *inflater, 65536);
        const Reading small = read_through(compressed, *inflater, 7);
        if (!readings_agree(large, small)) {
            std::fprintf(stderr, "MISMATCH (%s): %zu bytes (%s) read in large pieces, %zu bytes (%s) in small ones\n",
                         inflater->name, large.text.size(), verdict_name(large.verdict), small.text.size(),
                         verdict_name(small.verdict));
            std::abort();
        }
    }
    return 0;
}
