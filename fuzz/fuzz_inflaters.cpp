// libFuzzer target setting the two inflaters against each other: the same
// mutated gzip stream through ISA-L's inflate and zlib's must give the same
// verdict, and the same text up to where the first of them stops.
//
// Two differences the formats allow, and nothing else:
// - inside a damaged member, one inflater may hand over more text than the
//   other before it finds the damage (they decode in pieces of different
//   sizes, and the member's checksum only comes at its end): the shorter
//   text must then be the start of the longer one, and both verdicts
//   DAMAGED (readings_agree);
// - a dynamic block whose Huffman code is incomplete or over-subscribed:
//   zlib refuses it (as gzip does), ISA-L decodes it. ISA-L's text must still
//   pass the member's CRC-32 and length to be taken, so a real download never
//   meets it; but a made-up stream can, and then zlib's text must be the start
//   of ISA-L's, whatever ISA-L's verdict.
#include "fuzz_gzip_reading.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool refused_code_set(const Reading& reading)
{
    return reading.verdict == InputVerdict::DAMAGED
        && (reading.refusal == "invalid literal/lengths set" || reading.refusal == "invalid distances set"
            || reading.refusal == "invalid code lengths set");
}

bool starts_with(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string compressed = as_gzip_stream(data, size);
    const Reading isal = read_through(compressed, isal_inflater(), 65536);
    const Reading zlib = read_through(compressed, zlib_inflater(), 65536);
    const bool lenient_isal = refused_code_set(zlib) && starts_with(isal.text, zlib.text);
    if (!readings_agree(isal, zlib) && !lenient_isal) {
        std::fprintf(stderr, "INFLATERS DISAGREE: ISA-L %zu bytes (%s%s%s), zlib %zu bytes (%s%s%s)\n",
                     isal.text.size(), verdict_name(isal.verdict), isal.refusal.empty() ? "" : ": ",
                     isal.refusal.c_str(), zlib.text.size(), verdict_name(zlib.verdict),
                     zlib.refusal.empty() ? "" : ": ", zlib.refusal.c_str());
        std::abort();
    }
    return 0;
}
