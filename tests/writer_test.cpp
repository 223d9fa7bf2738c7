// The MAT-file writer: exact bytes, and each write's failure reported.
#include "output/column_writer.h"
#include "output/matfile.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

std::string hex(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char signed_byte : bytes) {
        const auto byte = static_cast<unsigned char>(signed_byte);
        if (!text.empty()) text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// A writer that hands each column to the stream at once.
struct OneColumnWriter {
    unsigned char bytes[MAT_COLUMN_BYTES];
    ColumnWriter writer;
    explicit OneColumnWriter(std::FILE* out) : bytes{}, writer(make_column_writer(out, 0, bytes, sizeof bytes)) {}
};

bool write_one_column(std::FILE* out, const StarRecord& record)
{
    OneColumnWriter columns(out);
    return write_column(&columns.writer, record);
}

TEST(Writer, SingleColumnFileIsTheDocumentedSixtyEightBytes)
{
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(write_mat_header(out, "psc_aaa"));
    EXPECT_EQ(hex(stream_contents(out)), "00 00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 08 00 00 00");
    ASSERT_TRUE(write_mat_name(out, "psc_aaa"));
    ASSERT_TRUE(write_one_column(out, StarRecord{1.0, 2.0, 3.0, 4.0, 5.0}));
    ASSERT_TRUE(patch_ncols(out, 1));
    EXPECT_EQ(hex(stream_contents(out)), "00 00 00 00 05 00 00 00 01 00 00 00 00 00 00 00 08 00 00 00 "
                                         "70 73 63 5F 61 61 61 00 "
                                         "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 00 00 00 00 00 00 08 40 "
                                         "00 00 00 00 00 00 10 40 00 00 00 00 00 00 14 40");
    // The patch leaves the stream at the end, so a further column appends.
    ASSERT_TRUE(write_one_column(out, StarRecord{1.0, 2.0, 3.0, 4.0, 5.0}));
    ASSERT_TRUE(patch_ncols(out, 2));
    const std::string bytes = stream_contents(out);
    EXPECT_EQ(bytes.size(), 108u);
    EXPECT_EQ(hex(bytes.substr(8, 4)), "02 00 00 00");
    std::fclose(out);
}

TEST(Writer, NameLengthSetsNamlenAndDataStart)
{
    const struct {
        const char* name;
        const char* namlen_bytes;
        std::size_t data_start;
    } cases[] = {
        {"", "01 00 00 00", 21},
        {"psc_aaa", "08 00 00 00", 28},
        {"abcdefghijklmnop", "11 00 00 00", 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        ASSERT_TRUE(write_mat_header(out, c.name));
        ASSERT_TRUE(write_mat_name(out, c.name));
        ASSERT_TRUE(patch_ncols(out, 0));
        const std::string bytes = stream_contents(out);
        EXPECT_EQ(bytes.size(), c.data_start);
        EXPECT_EQ(hex(bytes.substr(16, 4)), c.namlen_bytes);
        EXPECT_EQ(bytes.substr(20), std::string(c.name) + '\0');
        std::fclose(out);
    }
}

TEST(Writer, ColumnKeepsEveryBitPatternLittleEndian)
{
    const StarRecord record{-0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                            0x1.23456789abcdep-1000, -1.5};
    unsigned char bytes[MAT_COLUMN_BYTES];
    encode_column(record, bytes);
    EXPECT_EQ(hex(std::string(reinterpret_cast<char*>(bytes), sizeof bytes)),
              "00 00 00 00 00 00 00 80 01 00 00 00 00 00 00 00 00 00 00 00 00 00 F0 7F "
              "DE BC 9A 78 56 34 72 01 00 00 00 00 00 00 F8 BF");
}

TEST(Writer, HeaderEncodesNegativeCountsAsTwosComplement)
{
    unsigned char bytes[MAT_HEADER_BYTES];
    encode_mat_header(MatHeader{1000, 5, 2147483647, -1, 17}, bytes);
    EXPECT_EQ(hex(std::string(reinterpret_cast<char*>(bytes), sizeof bytes)),
              "E8 03 00 00 05 00 00 00 FF FF FF 7F FF FF FF FF 11 00 00 00");
}

// A stream opened for reading refuses every write: each operation must say so.
TEST(Writer, EveryWriteReportsFailureOnReadOnlyStream)
{
    std::FILE* in = std::tmpfile();
    ASSERT_NE(in, nullptr);
    std::FILE* read_only = std::fopen("/dev/null", "rb");
    ASSERT_NE(read_only, nullptr);
    EXPECT_FALSE(write_mat_header(read_only, "psc_aaa"));
    EXPECT_FALSE(write_mat_name(read_only, "psc_aaa"));
    EXPECT_FALSE(write_one_column(read_only, StarRecord{1, 2, 3, 4, 5}));
    EXPECT_FALSE(patch_ncols(read_only, 3));
    std::fclose(read_only);
    std::fclose(in);
}

TEST(Writer, PatchStopsAtFailingSeekWithoutWriting)
{
    SKIP_WITHOUT_FAILING_STREAMS();
    std::string sink;
    std::FILE* out = open_failing_output(&sink, 1000, /*seek_fails=*/true);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(write_mat_header(out, "psc_aaa"));
    EXPECT_FALSE(patch_ncols(out, 7));
    EXPECT_EQ(sink.size(), MAT_HEADER_BYTES);
    EXPECT_EQ(hex(sink.substr(8, 4)), "00 00 00 00");
    std::fclose(out);
}

TEST(Writer, ShortWritesAreFailures)
{
    SKIP_WITHOUT_FAILING_STREAMS();
    // Room for the header and half the name only.
    std::string sink;
    std::FILE* out = open_failing_output(&sink, MAT_HEADER_BYTES + 4, false);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(write_mat_header(out, "psc_aaa"));
    EXPECT_FALSE(write_mat_name(out, "psc_aaa"));
    EXPECT_FALSE(write_one_column(out, StarRecord{1, 2, 3, 4, 5}));
    std::fclose(out);
}

// The columns go out in pieces that end where the file's offset reaches a
// multiple of the capacity, a column straddling a piece's end split over
// two writes, and what is left stays buffered until flushed.
TEST(ColumnWriter, PiecesEndOnMultiplesOfTheCapacity)
{
    SKIP_WITHOUT_FAILING_STREAMS();
    std::string sink;
    std::FILE* out = open_failing_output(&sink, 100000, false);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite("0123456789abcdefghijklmnopqrstuvwxyz", 1, 28, out), 28u); // header and name
    std::vector<unsigned char> bytes(128);
    ColumnWriter columns = make_column_writer(out, 28, bytes.data(), bytes.size());
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(write_column(&columns, StarRecord{static_cast<double>(i), 0, 0, 0, 0}));
        // 28 + 40 (i + 1) bytes given; the stream has what ends at 128 or 256.
        const std::size_t given = 28 + 40 * static_cast<std::size_t>(i + 1);
        const std::size_t expected = given < 128 ? 28 : given < 256 ? 128 : given < 384 ? 256 : 384;
        EXPECT_EQ(sink.size(), expected) << "after column " << i + 1;
    }
    ASSERT_TRUE(flush_columns(&columns));
    ASSERT_EQ(sink.size(), 28u + 11 * MAT_COLUMN_BYTES);
    for (int i = 0; i < 11; ++i) {
        unsigned char column[MAT_COLUMN_BYTES];
        encode_column(StarRecord{static_cast<double>(i), 0, 0, 0, 0}, column);
        EXPECT_EQ(sink.substr(28 + 40 * static_cast<std::size_t>(i), 40),
                  std::string(reinterpret_cast<const char*>(column), 40))
            << "column " << i + 1;
    }
    EXPECT_EQ(columns_accepted(columns), 11u);
    std::fclose(out);
}

// A piece the stream takes only in part: the write fails with the
// system's reason kept, and only the whole columns it took count.
TEST(ColumnWriter, FailedPieceCountsTheWholeColumnsTaken)
{
    SKIP_WITHOUT_FAILING_STREAMS();
    const struct {
        std::size_t limit; // bytes the output takes
        bool written;      // the 5 columns, one piece of 200 bytes
        std::uint64_t accepted;
    } cases[] = {{200, true, 5}, {199, false, 4}, {160, false, 4}, {130, false, 3}, {39, false, 0}, {0, false, 0}};
    for (const auto& c : cases) {
        std::string sink;
        std::FILE* out = open_failing_output(&sink, c.limit, false);
        ASSERT_NE(out, nullptr);
        std::vector<unsigned char> bytes(400);
        ColumnWriter columns = make_column_writer(out, 0, bytes.data(), bytes.size());
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(write_column(&columns, StarRecord{1, 2, 3, 4, 5}));
        EXPECT_EQ(flush_columns(&columns), c.written) << "limit " << c.limit;
        // The stream really took part of the piece: what the limit let in.
        EXPECT_EQ(sink.size(), std::min<std::size_t>(c.limit, 200)) << "limit " << c.limit;
        EXPECT_EQ(columns_accepted(columns), c.accepted) << "limit " << c.limit;
        EXPECT_EQ(columns.error, c.written ? 0 : ENOSPC) << "limit " << c.limit;
        std::fclose(out);
    }
}

} // namespace
