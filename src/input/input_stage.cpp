// The input stage: a producer, and the ring its blocks go through.
#include "input_stage.h"

#include "line_reader.h"
#include "platform/input_reads.h"

bool start_input_stage(InputStage* stage, std::FILE* in, const InputPrefix& prefix, const Inflater* inflater,
                       bool threaded, std::atomic<std::uintmax_t>* bytes_read, const ThreadPermit* permit,
                       const volatile std::sig_atomic_t* interrupted)
{
    // Asked once: a regular file's reads never wait, so they get no flag
    // and go straight to the stream (platform/input_reads.h).
    const bool may_wait = input_may_wait(in);
    const volatile std::sig_atomic_t* const ends_a_wait = may_wait ? interrupted : nullptr;
    stage->file = FileInput{in, prefix, bytes_read, prefix.error, ends_a_wait};
    stage->gzip = nullptr;
    Producer producer = file_producer(&stage->file);
    std::size_t block_size = INFLATED_BLOCK_SIZE;
    if (inflater != nullptr) {
        stage->gzip = open_gzip_producer(in, prefix, *inflater, bytes_read, ends_a_wait);
        if (stage->gzip == nullptr) return false;
        producer = gzip_text_producer(stage->gzip);
    } else {
        // Where the reads may wait (a pipe, a FIFO), a block goes to the
        // scan only once full: the smaller blocks keep the conversion of
        // an input that comes slowly as close behind it as they can.
        block_size = text_block_size(threaded && !may_wait);
    }
    start_block_ring(&stage->ring, producer, block_size, LINE_READER_ROOM_BEFORE, LINE_READER_ROOM_AFTER, threaded,
                     permit);
    return true;
}

std::size_t text_block_size(bool threaded) { return threaded ? THREADED_TEXT_BLOCK_SIZE : INPUT_BLOCK_SIZE; }

void stop_input_stage(InputStage* stage)
{
    // The ring goes first: its thread may still be inflating through the gzip producer that is
    // closed next.
    stop_block_ring(&stage->ring);
    close_gzip_producer(stage->gzip);
    // From here input_read_error looks at `file` instead, so a gzip input's read error has to be
    // fetched before the stop.
    stage->gzip = nullptr;
}

int input_read_error(const InputStage& stage)
{
    return stage.gzip != nullptr ? gzip_read_error(stage.gzip) : stage.file.error;
}
