// A fixed 64-bit generator (splitmix64) for the tests' generated inputs, so
// that a failure can be replayed from its seed.
#ifndef STARSIFT_TEST_RNG_H
#define STARSIFT_TEST_RNG_H

#include <cstddef>
#include <cstdint>

struct Rng {
    std::uint64_t state;

    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // Uniform enough in [0, n) for test data.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
};

#endif
