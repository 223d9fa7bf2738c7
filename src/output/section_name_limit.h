// The longest section name starsift takes: the section run refuses a longer
// one, and the output's matrix is named after the section, so the name's
// bytes in the MAT-file's header stay few.
#ifndef STARSIFT_SECTION_NAME_LIMIT_H
#define STARSIFT_SECTION_NAME_LIMIT_H

#include <cstddef>

// Longest section name accepted, in bytes, without the terminating NUL.
constexpr std::size_t SECTION_NAME_MAX = 16;

#endif
