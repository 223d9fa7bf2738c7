// libFuzzer target for the gzip input: arbitrary bytes as a compressed
// stream (the magic put in front where they lack it), read through the text
// stream twice, in pieces of two sizes. Each reading must end, agree with
// the other byte for byte and in how it ended (the end of the text, or a
// failed read), and leave the sanitizers nothing to report: the ring of
// text blocks and the member logic are the same whatever the reader asks.
#include "gzip_input.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Reading {
    std::string text;
    bool failed;
};

Reading read_through(const std::string& compressed, std::size_t piece)
{
    std::FILE* in = fmemopen(const_cast<char*>(compressed.data()), compressed.size(), "rb");
    if (in == nullptr) std::abort();
    GzipInput* input = open_gzip_input(in, "fuzz.gz");
    if (input == nullptr) std::abort();
    std::FILE* text = gzip_text_stream(input);
    Reading reading{{}, false};
    std::string buffer(piece, '\0');
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, piece, text)) > 0) reading.text.append(buffer.data(), got);
    reading.failed = std::ferror(text) != 0;
    std::fclose(text);
    std::fclose(in);
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string compressed(reinterpret_cast<const char*>(data), size);
    if (compressed.size() < 2 || compressed[0] != '\x1f' || compressed[1] != '\x8b') {
        compressed.insert(0, "\x1f\x8b");
    }
    const Reading large = read_through(compressed, 65536);
    const Reading small = read_through(compressed, 7);
    if (large.text != small.text || large.failed != small.failed) {
        std::fprintf(stderr, "MISMATCH: %zu bytes (%s) read in large pieces, %zu bytes (%s) in small ones\n",
                     large.text.size(), large.failed ? "failed" : "ended", small.text.size(),
                     small.failed ? "failed" : "ended");
        std::abort();
    }
    return 0;
}
