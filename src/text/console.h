// The two streams a run speaks on: the standard output and the error
// stream of a single run, or one log file for each section of a catalog
// run. Every message of a run goes to the streams it is given.
#ifndef STARSIFT_CONSOLE_H
#define STARSIFT_CONSOLE_H

#include <cstdio>

// When the warnings written on a console's error stream leave its buffer.
enum class WarningPace {
    // Each as it is written: a console the user watches shows each as it
    // comes.
    EACH_AT_ONCE,
    // In blocks of whole lines (warning_stream.h): a log the program keeps
    // for itself, whose owner flushes the rest at the end.
    IN_BLOCKS,
};

struct Console {
    std::FILE* out;                               // the usage, the summary, "There were some errors!"
    std::FILE* err;                               // every warning and error; may be `out` itself
    WarningPace pace = WarningPace::EACH_AT_ONCE; // of the warnings on `err`
};

// Writes what perror writes for `error` on `err`: "<prefix>: <text>\n", or
// the text alone where `prefix` is empty. The prefix is mostly a path, so
// it is shown as shown_name shows it (shown_text.h).
void report_errno(std::FILE* err, const char* prefix, int error);

#endif
