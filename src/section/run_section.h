// The run of one section: from its section name and paths to the MAT-file,
// every message on the console it is given, its outcome returned. The
// single run (main.cpp) and the catalog run share it.
#ifndef STARSIFT_RUN_SECTION_H
#define STARSIFT_RUN_SECTION_H

#include "input/thread_permit.h"
#include "run_outcome.h"
#include "scan/convert.h"
#include "text/console.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <string>

// When an output written beside its name (output_place.h) takes that name.
enum class OutputNaming {
    // The single run: at every end but a damaged input (whose numbers
    // never reach the output's name: the written file is removed) and an
    // interrupt (the written file keeps the columns, and the file at the
    // output's name stays as it was).
    SOUND_END,
    // The catalog run: only after a clean conversion with a line saved,
    // once its log (console.err) holds all it was given; after any other
    // failure the written file is removed, after an interrupt it is kept.
    CLEAN_CONVERSION,
};

struct SectionJob {
    const char* section_name; // also the matrix name
    const char* input_path;   // nullptr: the section's own file, or <section>.gz
    const char* output_path;  // nullptr: <section>.mat
    // Non-zero stops the run: between lines, or before the output is
    // touched; holds the signal's number.
    const volatile std::sig_atomic_t* interrupted;
    // A good line past this many columns stops the run (MAT_MAX_COLUMNS
    // but in a test build).
    std::int32_t max_columns;
    // Where given, the input's bytes read so far are added to it, for the
    // catalog run's progress.
    std::atomic<std::uintmax_t>* bytes_read;
    // Where given (the catalog run), the input's thread starts only once
    // this allows it (thread_permit.h): the sections share the processors.
    const ThreadPermit* thread_permit;
    // The byte kernels the scan runs (kernels/choice.h).
    kernels::Variant kernels;
    OutputNaming naming;
    // Whether the caller holds the output's lock (section_lock.h); else
    // the run takes it for an output beside its name, and refuses to write
    // where another run holds it.
    bool lock_held;
};

struct SectionReport {
    SectionOutcome outcome;
    Refusal refusal;              // why, for REFUSED
    ConversionTally tally;        // the lines the conversion saw
    std::int32_t columns;         // the columns the output's header counts
    int signal;                   // for INTERRUPTED: the signal's number
    int error;                    // errno of the failure that ended or refused the run (an
                                  // open, a read, a write, a close); 0: none known
    std::string failed_file = {}; // the file a failed write or rename names
    bool written_removed = false; // the written file was removed, after a failure
    std::string kept_file = {};   // for REFUSED at the naming: the file found at the
                                  // output's name, left as it is
};

// Converts the section as `job` says: the refusals before the output is
// touched, then the header, the name, the columns, the count. The summary
// and "There were some errors!" go to console.out, every warning and error
// to console.err, at the console's pace. Nothing here ends the process.
SectionReport run_section(const SectionJob& job, Console console);

#endif
