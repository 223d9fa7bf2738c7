// The producer of a gzip input: the text that its members hold, one after
// the other, as gzip -d reads them. The framing (RFC 1952: header, trailer,
// members, padding) is done here; an Inflater (inflater.h) inflates the
// deflate data between. A damaged stream is never taken for the input's
// end: its text ends with the verdict DAMAGED.
#ifndef STARSIFT_GZIP_PRODUCER_H
#define STARSIFT_GZIP_PRODUCER_H

#include "inflater.h"
#include "input_block.h"
#include "input_format.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>

// The inflation of one gzip stream; opaque.
struct GzipProducer;

// Readies the inflation of `compressed` by `inflater`: the bytes of
// `prefix` (already read from it), then the rest from where it stands.
// The caller keeps owning `compressed`. Where `bytes_read` is given, the
// compressed bytes taken so far are added to it (for a progress report).
// Where `interrupted` is given, a read that waits for `compressed` ends
// once it is non-zero, as a failed read (platform/input_reads.h).
// @return the inflation, or nullptr when its state could not be had.
GzipProducer* open_gzip_producer(std::FILE* compressed, const InputPrefix& prefix, const Inflater& inflater,
                                 std::atomic<std::uintmax_t>* bytes_read = nullptr,
                                 const volatile std::sig_atomic_t* interrupted = nullptr);

// The producer of the text; it fills blocks until the last member's end
// (END), damage (DAMAGED) or a failed read of `compressed` (READ_FAILED).
Producer gzip_text_producer(GzipProducer* gzip);

// Why the inflater refused the data, in its library's words, where the
// text ended on such a refusal; nullptr where it ended otherwise.
const char* inflater_refusal(const GzipProducer* gzip);

// The errno of the read of the compressed stream that failed; 0 where none
// did. Valid once the text has ended.
int gzip_read_error(const GzipProducer* gzip);

void close_gzip_producer(GzipProducer* gzip);

#endif
