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
    // Where the warnings' first failed write on `err` leaves its errno, for
    // the stream's owner to tell why it failed once the C library's error
    // flag is all that is left of it (a log); nullptr: not kept.
    int* write_error = nullptr;
};

// Keeps `error` where `write_error` (a Console's) asks for the first
// failed write's errno, if none was kept before; EIO for an error of 0.
void keep_write_error(int* write_error, int error);

// Flushes `console.err`, keeping the errno of a failed flush as
// keep_write_error does. @return whether all it held went out, now and
// before (its error flag clear).
bool flush_error_stream(const Console& console);

// Writes what perror writes for `error` on `err`: "<prefix>: <text>\n", or
// the text alone where `prefix` is empty. The prefix is mostly a path, so
// it is shown as shown_name shows it (shown_text.h).
void report_errno(std::FILE* err, const char* prefix, int error);

#endif
