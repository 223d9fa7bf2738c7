// The two streams a run speaks on: the standard output and the error
// stream of a single run, or one log file for each section of a catalog
// run. Every message of a run goes to the streams it is given.
#ifndef STARSIFT_CONSOLE_H
#define STARSIFT_CONSOLE_H

#include <cstdio>

struct Console {
    std::FILE* out; // the usage, the summary, "There were some errors!"
    std::FILE* err; // every warning and error; may be `out` itself
};

// Writes what perror writes for `error` on `err`: "<prefix>: <text>\n", or
// the text alone where `prefix` is empty.
void report_errno(std::FILE* err, const char* prefix, int error);

// A Windows console shows the bytes it is sent in its output code page:
// set to UTF-8 for the run (paths print as they were typed), then put back.
// Elsewhere nothing is changed.
struct ConsoleState {
    unsigned code_page; // 0: nothing to put back
};
ConsoleState use_utf8_console();
void restore_console(ConsoleState state);

#endif
