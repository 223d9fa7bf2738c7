// What another program's Level 4 MAT-file holds, walked header by header,
// in words short enough for a message: the file is named to its user
// before it is left as it is. The walk trusts no byte: it reads at most a
// bounded number of headers and names, seeks over the data, and counts
// sizes in 64 bits.
#ifndef STARSIFT_LEVEL4_WALK_H
#define STARSIFT_LEVEL4_WALK_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The most matrices walked, and the longest name a header may give (a
// longer one is taken for bytes of no MAT-file).
constexpr int LEVEL4_MATRICES_WALKED = 64;
constexpr std::int32_t LEVEL4_NAME_MAX = 4096;
// The matrices named in a description; the rest are counted.
constexpr int LEVEL4_MATRICES_NAMED = 3;

struct Level4Walk {
    int matrices;                   // whole or cut short, up to LEVEL4_MATRICES_WALKED
    bool more;                      // bytes left after the last matrix walked, at the bound
    bool cut_short;                 // the last matrix ends past the file's end
    std::int64_t trailing;          // bytes after the last matrix that form none
    std::vector<std::string> named; // the first LEVEL4_MATRICES_NAMED: "notes, 1 x 4"
    int error;                      // a failed read's errno, else 0
};

// Walks the matrices of `file`, `size` bytes long, from byte `offset` on.
Level4Walk walk_level4(std::FILE* file, std::int64_t size, std::int64_t offset);

// Whether a whole Level 4 matrix (header, name ending in its zero byte,
// all its data) lies at `offset` of `file`, `size` bytes long.
bool level4_matrix_at(std::FILE* file, std::int64_t size, std::int64_t offset);

// The words for what a walk with at least one matrix found:
// "holds the matrix my_results, 2 x 3", "holds 2 matrices: psc_aaa, 5 x 0,
// and notes, 1 x 4", with ", cut short" or ", and 7 more bytes" after.
std::string describe_level4(const Level4Walk& walk);

// Reads up to `count` bytes at `offset` of `file` into `bytes`.
// @return the bytes read; on a failed read also *error set (else 0).
std::size_t read_at(std::FILE* file, std::int64_t offset, unsigned char* bytes, std::size_t count, int* error);

#endif
