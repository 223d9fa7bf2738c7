// ISA-L's inflate alone: a gzip file read into memory, then inflated into a
// 1 MiB buffer over and over, timed inside the process, so that a build's
// ISA-L is compared without the process's start or its file reads (under
// wine both cost more than on Linux).
//   inflate_floor FILE.gz  -> prints the text's size and the best of 5 times
#include <isa-l/igzip_lib.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// The whole file, or an empty vector when it cannot be read.
std::vector<unsigned char> whole_file(const char* path)
{
    std::vector<unsigned char> bytes;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return bytes;
    unsigned char piece[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) bytes.insert(bytes.end(), piece, piece + got);
    std::fclose(file);
    return bytes;
}

// The inflated size of one gzip member, or -1 when ISA-L refuses it.
long long inflated_size(std::vector<unsigned char>& gzip, std::vector<unsigned char>& out)
{
    inflate_state state;
    isal_inflate_init(&state);
    state.crc_flag = ISAL_GZIP;
    state.next_in = gzip.data();
    state.avail_in = static_cast<std::uint32_t>(gzip.size());
    long long total = 0;
    do {
        state.next_out = out.data();
        state.avail_out = static_cast<std::uint32_t>(out.size());
        if (isal_inflate(&state) != ISAL_DECOMP_OK) return -1;
        total += static_cast<long long>(out.size() - state.avail_out);
    } while (state.block_state != ISAL_BLOCK_FINISH);
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    std::vector<unsigned char> gzip = whole_file(argv[1]);
    std::vector<unsigned char> out(1 << 20);
    if (gzip.empty()) return 1;
    double best = 1e9;
    long long size = 0;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        size = inflated_size(gzip, out);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (size < 0) return 1;
        if (took.count() < best) best = took.count();
    }
    std::printf("%lld bytes inflated, best of 5: %.3f s\n", size, best);
    return 0;
}
