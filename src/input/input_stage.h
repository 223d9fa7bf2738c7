// The input stage of a run: the input's bytes, as they are or inflated,
// handed to the line cutting in blocks (block_ring.h).
#ifndef STARSIFT_INPUT_STAGE_H
#define STARSIFT_INPUT_STAGE_H

#include "block_ring.h"
#include "file_producer.h"
#include "gzip_producer.h"

struct InputStage {
    FileInput file;
    GzipProducer* gzip; // nullptr: the input is read as it is
    BlockRing ring;
};

// Starts the stage over `in`, of which `prefix` was read already: the text
// as it is, or where `inflater` is given the gzip stream it inflates. The
// blocks are filled on a thread of their own when `threaded`. Where
// `bytes_read` is given, the bytes taken from `in` (the prefix among them)
// are added to it as the stage goes, for a progress report. Where `permit`
// is given, the thread starts only once it allows (block_ring.h).
// Where `interrupted` is given, a read that waits for `in` ends once it is
// non-zero, with the verdict READ_FAILED (platform/input_reads.h).
// @return false when the inflation could not be set up (out of memory).
bool start_input_stage(InputStage* stage, std::FILE* in, const InputPrefix& prefix, const Inflater* inflater,
                       bool threaded, std::atomic<std::uintmax_t>* bytes_read = nullptr,
                       const ThreadPermit* permit = nullptr, const volatile std::sig_atomic_t* interrupted = nullptr);

// The size of the blocks the stage hands out text read as it is in: on a
// thread of its own from a regular file (`threaded`), or otherwise.
std::size_t text_block_size(bool threaded);

// Stops the stage; `in` is not read afterwards and stays the caller's.
void stop_input_stage(InputStage* stage);

// The errno of the input's read that failed, where one did; 0 otherwise.
// Valid once the text has ended.
int input_read_error(const InputStage& stage);

// The inflater this build reads gzip input with, or nullptr.
const Inflater* chosen_inflater();

#endif
