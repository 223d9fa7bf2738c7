// What the gzip fuzz targets share: a stream made of the fuzzer's bytes,
// and its reading through the gzip producer in the caller's thread.
#ifndef STARSIFT_FUZZ_GZIP_READING_H
#define STARSIFT_FUZZ_GZIP_READING_H

#include "inflaters.h"
#include "input/gzip_producer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct Reading {
    std::string text;
    InputVerdict verdict;
    std::string refusal; // the inflater's words, where it refused the data
};

// The fuzzer's bytes, with the gzip magic put in front where they lack it.
inline std::string as_gzip_stream(const std::uint8_t* data, std::size_t size)
{
    std::string compressed(reinterpret_cast<const char*>(data), size);
    if (compressed.size() < 2 || compressed[0] != '\x1f' || compressed[1] != '\x8b') compressed.insert(0, "\x1f\x8b");
    return compressed;
}

// All the text `inflater` makes of `compressed`, asked for `piece` bytes at
// a time, and the verdict it ends with.
inline Reading read_through(const std::string& compressed, const Inflater& inflater, std::size_t piece)
{
    std::FILE* in = fmemopen(const_cast<char*>(compressed.data()), compressed.size(), "rb");
    if (in == nullptr) std::abort();
    const InputPrefix prefix = read_input_prefix(in);
    GzipProducer* gzip = open_gzip_producer(in, prefix, inflater);
    if (gzip == nullptr) std::abort();
    const Producer producer = gzip_text_producer(gzip);
    Reading reading{{}, InputVerdict::MORE, {}};
    std::vector<char> buffer(piece);
    while (reading.verdict == InputVerdict::MORE) {
        const FillResult result = producer.fill(producer.self, buffer.data(), piece);
        if (result.size > piece) std::abort();
        reading.text.append(buffer.data(), result.size);
        reading.verdict = result.verdict;
    }
    if (inflater_refusal(gzip) != nullptr) reading.refusal = inflater_refusal(gzip);
    close_gzip_producer(gzip);
    std::fclose(in);
    return reading;
}

// Two readings of one stream agree when they end with the same verdict and
// the same text; inside a damaged member, one may have handed over more
// text before it found the damage (the member's checksum only comes at its
// end), so there the shorter text need only be the start of the longer.
inline bool readings_agree(const Reading& a, const Reading& b)
{
    if (a.verdict != b.verdict) return false;
    if (a.verdict != InputVerdict::DAMAGED) return a.text == b.text;
    const std::size_t common = std::min(a.text.size(), b.text.size());
    return a.text.compare(0, common, b.text, 0, common) == 0;
}

inline const char* verdict_name(InputVerdict verdict)
{
    switch (verdict) {
    case InputVerdict::MORE: return "more";
    case InputVerdict::END: return "ended";
    case InputVerdict::READ_FAILED: return "read failed";
    case InputVerdict::DAMAGED: return "damaged";
    }
    return "?";
}

#endif
