// Line cutting over blocks of any size: a producer that hands the input over
// in pieces of chosen sizes puts block edges everywhere, so that lines are
// carried from one block into the next once, twice or many times. Whatever
// the pieces, the conversion must be the plain one's.
#include "catalog_text.h"
#include "input/line_reader.h"
#include "scan/convert.h"
#include "test_rng.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Hands out `text` in pieces of the given sizes (the last repeated), each a
// block of its own, and ends with `verdict`.
struct PieceProducer {
    std::string text;
    std::vector<std::size_t> pieces;
    InputVerdict verdict;
    std::size_t position = 0;
    std::size_t next_piece = 0;
    // The signal flag the conversion looks at; set, as a signal would set
    // it, when piece number interrupt_at is asked for.
    volatile std::sig_atomic_t* interrupt = nullptr;
    std::size_t interrupt_at = SIZE_MAX;
    // Where given, the permit allows the ring's thread (a processor comes
    // spare) once piece number spare_at is asked for; each piece's filling
    // thread and room are kept.
    const ThreadPermit* permit = nullptr;
    std::atomic<bool> spare{false};
    std::size_t spare_at = SIZE_MAX;
    std::vector<std::thread::id> fillers{};
    std::vector<std::size_t> rooms{};
};

// The ring's blocks where the producer has a permit: larger than the ones
// filled before its thread starts.
constexpr std::size_t SHARED_BLOCK_SIZE = 2 * INPUT_BLOCK_SIZE;

FillResult fill_piece(void* self, char* bytes, std::size_t room)
{
    auto* producer = static_cast<PieceProducer*>(self);
    if (producer->next_piece == producer->interrupt_at) *producer->interrupt = 2;
    if (producer->next_piece == producer->spare_at) producer->spare = true;
    producer->fillers.push_back(std::this_thread::get_id());
    producer->rooms.push_back(room);
    const std::size_t piece = producer->pieces[std::min(producer->next_piece++, producer->pieces.size() - 1)];
    const std::size_t size = std::min({piece, room, producer->text.size() - producer->position});
    std::memcpy(bytes, producer->text.data() + producer->position, size);
    producer->position += size;
    const bool last = producer->position == producer->text.size();
    return FillResult{size, last ? producer->verdict : InputVerdict::MORE};
}

// Whether the PieceProducer at `producer` has had a processor come spare.
bool spare_now(const void* producer) { return static_cast<const PieceProducer*>(producer)->spare.load(); }

// `producer` is filled in the caller's thread, or where it has a permit, in
// the caller's until a processor comes spare and in the ring's own after.
Conversion convert_in_pieces(PieceProducer& producer)
{
    volatile std::sig_atomic_t interrupted = 0;
    producer.interrupt = &interrupted;
    BlockRing ring;
    const bool shared = producer.permit != nullptr;
    start_block_ring(&ring, Producer{fill_piece, &producer}, shared ? SHARED_BLOCK_SIZE : INPUT_BLOCK_SIZE,
                     LINE_READER_ROOM_BEFORE, LINE_READER_ROOM_AFTER, shared, producer.permit);
    std::FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    Conversion result =
        convert_ring(&ring, out, RingConversion{"input", MAT_MAX_COLUMNS, producer.interrupt, MAT_COLUMN_BYTES});
    stop_block_ring(&ring);
    std::fclose(out);
    return result;
}

Conversion convert_in_pieces(PieceProducer&& producer) { return convert_in_pieces(producer); }

// Lines of every awkward length: good, too short, the longest scanned
// (1018 characters and a newline), and a last line without its newline.
std::string awkward_text(Rng& rng)
{
    std::string longest = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|";
    longest.append(1018 - longest.size(), 'x');
    longest += '\n';
    std::string text;
    for (int i = 0; i < 60; ++i) {
        switch (rng.below(4)) {
        case 0: text += longest; break;
        case 1: text += "1|2|\\N|4\n"; break;
        default: text += varied_catalog_line(rng, i % 2 == 0); break;
        }
    }
    return text + varied_catalog_line(rng, true).substr(0, 150);
}

TEST(LineReader, BlocksOfAnySizeCutTheSameLines)
{
    Rng rng{5};
    const std::string text = awkward_text(rng);
    const Conversion plain = run_conversion(text);
    const std::vector<std::vector<std::size_t>> piece_sizes = {
        {1}, {7}, {1018}, {1019}, {1020}, {1021}, {4096}, {3, 1019, 1}, {1019, 1019, 2}, {100000},
    };
    for (const auto& pieces : piece_sizes) {
        SCOPED_TRACE(testing::PrintToString(pieces));
        expect_same_conversion(plain, convert_in_pieces(PieceProducer{text, pieces, InputVerdict::END}),
                               "plain and in pieces");
    }
    for (int round = 0; round < 30; ++round) {
        std::vector<std::size_t> pieces;
        for (int i = 0; i < 200; ++i) pieces.push_back(1 + rng.below(2500));
        SCOPED_TRACE(round);
        expect_same_conversion(plain, convert_in_pieces(PieceProducer{text, pieces, InputVerdict::END}),
                               "plain and in random pieces");
    }
}

// The producer's thread starts after any block, the reader holding a line
// begun in it: the lines are the same, and the blocks from the next one on
// are filled in the other thread, in full-sized blocks.
TEST(LineReader, ThreadStartingAfterAnyBlockCutsTheSameLines)
{
    Rng rng{11};
    const std::string text = awkward_text(rng);
    const Conversion plain = run_conversion(text);
    for (const std::vector<std::size_t>& pieces : {std::vector<std::size_t>{700}, {1019, 333, 2048}, {2500}}) {
        for (std::size_t spare_at = 1; spare_at < 6; ++spare_at) {
            SCOPED_TRACE(testing::PrintToString(pieces) + ", spare at piece " + std::to_string(spare_at));
            PieceProducer producer{text, pieces, InputVerdict::END};
            const ThreadPermit once_spare{spare_now, &producer}; // every processor busy until then
            producer.permit = &once_spare;
            producer.spare_at = spare_at;
            expect_same_conversion(plain, convert_in_pieces(producer), "plain and with the thread started midway");
            ASSERT_GT(producer.fillers.size(), spare_at + 1);
            for (std::size_t piece = 0; piece < producer.fillers.size(); ++piece) {
                EXPECT_EQ(producer.fillers[piece] == std::this_thread::get_id(), piece <= spare_at) << piece;
                EXPECT_EQ(producer.rooms[piece], piece <= spare_at ? INPUT_BLOCK_SIZE : SHARED_BLOCK_SIZE) << piece;
            }
        }
    }
}

// A rest of exactly 1019, 1020 or 1021 characters without a newline at a
// block's end: the first is carried on, the others are a too-long line there.
TEST(LineReader, RestWithoutNewlineAtABlocksEnd)
{
    const std::string good = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16\n";
    for (const std::size_t rest : {1018u, 1019u, 1020u, 1021u}) {
        SCOPED_TRACE(rest);
        std::string line = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|";
        line.append(rest - line.size(), 'x');
        const std::string text = good + line + "yy\n" + good;
        const Conversion plain = run_conversion(text);
        expect_same_conversion(plain,
                               convert_in_pieces(PieceProducer{text, {good.size() + rest, 100000}, InputVerdict::END}),
                               "plain and in pieces");
    }
}

// A failure after a block whose rest holds half a line: the half line is
// dropped, as fgets drops it, and the lines before it are kept.
TEST(LineReader, FailureAfterHalfALineDropsIt)
{
    const std::string good = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16\n";
    const std::string text = good + good + "1|2|3|4";
    const Conversion got = convert_in_pieces(PieceProducer{text, {good.size() + 3, 5}, InputVerdict::READ_FAILED});
    EXPECT_EQ(got.status, ConversionStatus::READ_ERROR);
    EXPECT_EQ(got.lines_saved, 2);
    EXPECT_EQ(got.err, "Warning: An error occurred when attempting to read line 3, causing this program to "
                       "terminate prematurely. Output might not be complete\n");
}

// A signal stops the conversion before the next line: the columns before
// it are kept and counted, and there is neither summary nor warning.
TEST(Conversion, InterruptStopsBeforeTheNextLine)
{
    const std::string good = "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16\n";
    std::string text;
    for (int i = 0; i < 10; ++i) text += good;
    const struct {
        std::size_t at_piece; // the piece asked for when the signal comes
        int saved;
    } cases[] = {{0, 0}, {1, 4}, {2, 7}}; // the line that the block brings in is still taken
    for (const auto& c : cases) {
        PieceProducer producer{text, {3 * good.size()}, InputVerdict::END};
        producer.interrupt_at = c.at_piece;
        const Conversion got = convert_in_pieces(producer);
        EXPECT_EQ(got.status, ConversionStatus::INTERRUPTED) << "at piece " << c.at_piece;
        EXPECT_EQ(got.lines_saved, c.saved) << "at piece " << c.at_piece;
        EXPECT_EQ(got.data.size(), static_cast<std::size_t>(c.saved) * MAT_COLUMN_BYTES);
        EXPECT_EQ(got.out, "");
        EXPECT_EQ(got.err, "");
    }
    // A read broken by the signal ends as the interrupt, not as a failed read.
    PieceProducer broken{good + good + "1|2", {good.size() + 1}, InputVerdict::READ_FAILED};
    broken.interrupt_at = 1;
    const Conversion got = convert_in_pieces(broken);
    EXPECT_EQ(got.status, ConversionStatus::INTERRUPTED);
    EXPECT_EQ(got.err, "");
}

} // namespace
