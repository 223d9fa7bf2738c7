// The vectors the AVX2 kernels compare and multiply with, read from memory
// where they are used. Built by the compiler from a byte or a word, each
// of them costs two or three instructions in every line of the scan's
// loop, which holds too many values to keep them in registers; read from
// memory they are mostly an operand of the instruction that uses them.
// Included by avx2.h, whose target the users carry.
#ifndef STARSIFT_KERNELS_AVX2_CONSTANTS_H
#define STARSIFT_KERNELS_AVX2_CONSTANTS_H

#include "scan/kernels/common.h"

#include <array>
#include <cstdint>

namespace kernels::avx2_constants {

// Each field 32 bytes, a 256-bit register's; the 128-bit users take its
// first 16.
struct alignas(32) Constants {
    std::array<std::uint8_t, 32> separators;       // SEPARATOR in each byte
    std::array<std::uint8_t, 32> zeros;            // '0' in each byte
    std::array<std::uint8_t, 32> text_ends;        // HIGHEST_TEXT_END in each byte
    std::array<std::uint8_t, 32> newlines;         // '\n' in each byte
    std::array<std::uint8_t, 32> tens;             // 10, 1 in each pair of bytes
    std::array<std::uint16_t, 16> hundreds;        // 100, 1
    std::array<std::uint16_t, 16> myriads;         // 10000, 1
    std::array<std::uint64_t, 4> hundred_millions; // 10^8 in each 64-bit lane
    std::array<std::uint64_t, 4> two_52;           // the bits of the double 2^52 in each 64-bit lane
};

inline constexpr Constants CONSTANTS{
    .separators = repeated<std::uint8_t, 32>(SEPARATOR, SEPARATOR),
    .zeros = repeated<std::uint8_t, 32>('0', '0'),
    .text_ends = repeated<std::uint8_t, 32>(HIGHEST_TEXT_END, HIGHEST_TEXT_END),
    .newlines = repeated<std::uint8_t, 32>('\n', '\n'),
    .tens = repeated<std::uint8_t, 32>(10, 1),
    .hundreds = repeated<std::uint16_t, 16>(100, 1),
    .myriads = repeated<std::uint16_t, 16>(10000, 1),
    .hundred_millions = repeated<std::uint64_t, 4>(100000000, 100000000),
    .two_52 = repeated<std::uint64_t, 4>(0x4330000000000000, 0x4330000000000000),
};

// CONSTANTS, read where each vector is used (kernels::unseen).
[[gnu::always_inline]] inline const Constants* constants() { return unseen(&CONSTANTS); }

} // namespace kernels::avx2_constants

#endif
