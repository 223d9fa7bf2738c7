// The driver's fatal stops: one report, then exit status 1. The exit
// flushes and closes every stream, so an output already created keeps
// what was written to it.
#ifndef STARSIFT_FATAL_H
#define STARSIFT_FATAL_H

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fail() { std::exit(EXIT_FAILURE); }

// A fixed message, written unformatted, then the stop.
[[noreturn]] inline void fail_with(const char* message)
{
    std::fputs(message, stderr);
    fail();
}

#endif
