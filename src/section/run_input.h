// The input of a run: which file (src_file, the section's own file or the
// download's name, or standard input), refused when it is a folder, a
// compressed format that is not read, or a text that is no catalog
// section; its kind told by its first bytes.
#ifndef STARSIFT_RUN_INPUT_H
#define STARSIFT_RUN_INPUT_H

#include "input/inflater.h"
#include "input/input_format.h"
#include "input/line_reader.h"
#include "output/section_name_limit.h"
#include "run_outcome.h"
#include "section_name.h"

#include <csignal>
#include <cstdio>

constexpr std::size_t DOWNLOAD_NAME_SIZE = SECTION_NAME_MAX + sizeof DOWNLOAD_SUFFIX - 1 + 1;

struct RunInput {
    std::FILE* in;    // nullptr until opened
    const char* path; // as opened; "-" for standard input
    const char* name; // the input in messages
    int error;        // errno of a failed open; 0: none
    bool from_stdin;
    bool regular_file;        // reads of it never wait (a thread may read ahead)
    InputPrefix prefix;       // its first bytes, read already
    const Inflater* inflater; // a gzip input's; nullptr for text
    char download_name[DOWNLOAD_NAME_SIZE];
};

// Opens the input of a run: `src_file` ("-": standard input, read without
// translation), or without it the file named after the section, else
// <section>.gz. Reads its first bytes. Each refusal is reported on `err`:
// an input that cannot be opened, a folder, a compressed format that is
// not read, gzip in a build that inflates nothing. An open that waits (a
// FIFO without its writer) ends when `*interrupted` turns non-zero; that
// is not reported here, and input->error is then EINTR.
// @return Refusal::NONE, or the refusal (input->in is then closed again;
//         input->error holds the errno of an input that did not open).
Refusal open_run_input(RunInput* input, const char* section_name, const char* src_file,
                       const volatile std::sig_atomic_t* interrupted, std::FILE* err);

// Refuses, on `err`, a text that is no catalog section, by the first
// bytes of the text the reader holds (inflated, where the input is gzip):
// a MAT-file (whose report the caller ends, run_outcome.h), UTF-16 text,
// a web page.
// @return Refusal::NONE, Refusal::MAT_FILE_INPUT or Refusal::NOT_CATALOG.
Refusal refuse_other_text(const RunInput& input, const LineReader& reader, std::FILE* err);

// Closes the input, unless it is standard input.
void close_run_input(RunInput* input);

#endif
