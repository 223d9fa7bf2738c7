// What lies at an output's place, and whether starsift may replace it: only
// an empty file or its own matrix of that section, whole or cut short, and
// neither where read-only; every other file is named, and a link or a pipe
// is judged without being followed or opened.
#include "section/existing_output.h"
#include "test_streams.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

// Appends the four bytes of `value`, lowest first, whatever the host's own byte order: 1000
// (0x3E8) becomes E8 03 00 00. The cast to unsigned keeps the shifts free of sign bits for a
// negative value.
void put_le32(std::string* bytes, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes->push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
}

// The same four bytes highest first, so 1000 becomes 00 00 03 E8. Only the big-endian row of
// cases() needs it.
void put_be32(std::string* bytes, std::int32_t value)
{
    for (int i = 3; i >= 0; --i)
        bytes->push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
}

// Copies the double's bits into an integer of the same size, since shifts need an integer, and
// appends them lowest byte first: 1.0 gives six zero bytes, then F0 3F.
void put_double(std::string* bytes, double value)
{
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes->push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// A little-endian Level 4 header and its name with the zero byte, then `data` bytes.
std::string matrix(std::int32_t type, std::int32_t rows, std::int32_t ncols, const std::string& name, std::size_t data,
                   std::int32_t imagf = 0)
{
    std::string bytes;
    // The header is five 32-bit integers, 20 bytes, in the order the format fixes: type, rows,
    // columns, imaginary flag, name length. The length counts the zero byte that ends the name, so
    // psc_aaa is stored as 8.
    for (const std::int32_t value : {type, rows, ncols, imagf, static_cast<std::int32_t>(name.size() + 1)}) {
        put_le32(&bytes, value);
    }
    bytes += name;
    bytes.push_back('\0');
    // `data` is taken as given and not worked out from rows, columns and type, so a row can ask
    // for a file whose size disagrees with its header.
    bytes.append(data, '\x01');
    return bytes;
}

// starsift's output of psc_aaa with `columns` columns.
std::string ours(std::int32_t columns)
{
    // A column is five doubles, 5 * 8 = 40 bytes. With 3 columns the file has 20 bytes of header,
    // 8 of name and 120 of data, 148 in all; with 0 it ends right after the name.
    return matrix(0, 5, columns, "psc_aaa", static_cast<std::size_t>(columns) * 40);
}

// A column as a run writes it, doubles little-endian.
std::string column(double ra, double dec, double j, double h, double k)
{
    std::string bytes;
    for (const double value : {ra, dec, j, h, k}) put_double(&bytes, value);
    return bytes;
}

// What each row puts at the output's place.
enum class Stage { BYTES, NONE, FOLDER, NULL_DEVICE, FIFO, LINK, DANGLING_LINK, READ_ONLY };

// One row of the table: what to stage, and after `bytes` what look_at_output must report for it.
struct Case {
    std::string what;
    Stage stage;
    std::string bytes; // a file's bytes (BYTES, READ_ONLY, and a LINK's target)
    OutputKind kind;
    // True only in rows of the section's own matrix whose data is all there; false for every other
    // kind as well as for a file cut short.
    bool whole;
    // The column count the header gives for the section's own matrix, 0 in every other row. A
    // killed run expects 0 too, although two columns of data follow its header.
    std::int32_t columns;
    // The words that name a foreign matrix, set in the OTHER_MATRIX rows and empty in the rest.
    std::string holds;
    bool read_only;
};

// Builds the table in steps: the rows that hold on every system, then those that need POSIX files,
// then those whose bytes take a loop to make.
std::vector<Case> cases()
{
    const std::string whole = ours(3);
    std::vector<Case> table{
        {"nothing", Stage::NONE, "", OutputKind::NOTHING, false, 0, "", false},
        {"empty", Stage::BYTES, "", OutputKind::EMPTY, false, 0, "", false},
        {"the section's own, whole", Stage::BYTES, whole, OutputKind::SECTION_MATRIX, true, 3, "", false},
        {"the section's own, 5 x 0", Stage::BYTES, ours(0), OutputKind::SECTION_MATRIX, true, 0, "", false},
        {"cut inside the data", Stage::BYTES, whole.substr(0, whole.size() - 23), OutputKind::SECTION_MATRIX, false, 3,
         "", false},
        // A run stopped before its count: columns after a count of 0, the
        // first of them beginning as a header would (type 0, imagf 0).
        {"a killed run", Stage::BYTES,
         ours(0) + column(1.0, 0.0, 12.345, 11.9, 11.75) + column(10.5, -20.25, 15.1, 14.2, 13.9),
         OutputKind::SECTION_MATRIX, false, 0, "", false},
        {"another section's name", Stage::BYTES, matrix(0, 5, 1, "psc_aab", 40), OutputKind::OTHER_MATRIX, false, 0,
         "holds the matrix psc_aab, 5 x 1", false},
        {"the name, 3 rows", Stage::BYTES, matrix(0, 3, 2, "psc_aaa", 48), OutputKind::OTHER_MATRIX, false, 0,
         "holds the matrix psc_aaa, 3 x 2", false},
        {"single precision", Stage::BYTES, matrix(10, 5, 2, "psc_aaa", 40), OutputKind::OTHER_MATRIX, false, 0,
         "holds the matrix psc_aaa, 5 x 2", false},
        {"complex", Stage::BYTES, matrix(0, 5, 1, "psc_aaa", 80, 1), OutputKind::OTHER_MATRIX, false, 0,
         "holds the matrix psc_aaa, 5 x 1", false},
        {"two matrices", Stage::BYTES, ours(0) + matrix(0, 1, 4, "notes", 32), OutputKind::OTHER_MATRIX, false, 0,
         "holds 2 matrices: psc_aaa, 5 x 0, and notes, 1 x 4", false},
        {"the section's own and more bytes", Stage::BYTES, ours(1) + "1234567", OutputKind::OTHER_MATRIX, false, 0,
         "holds the matrix psc_aaa, 5 x 1, and 7 more bytes", false},
        // scipy.io.savemat('psc_aav.mat', {'my_results': m}, format='4'), m 2 x 3.
        {"scipy's my_results", Stage::BYTES, matrix(0, 2, 3, "my_results", 48), OutputKind::OTHER_MATRIX, false, 0,
         "holds the matrix my_results, 2 x 3", false},
        // 2^30 x 2^30 complex doubles: 2^64 bytes, 0 where the count wraps.
        {"hostile sizes and name", Stage::BYTES, matrix(0, 1 << 30, 1 << 30, "a\x01\\", 8, 1), OutputKind::OTHER_MATRIX,
         false, 0, "holds the matrix a\\x01\\\\, 1073741824 x 1073741824, cut short", false},
        {"a long name", Stage::BYTES, matrix(50, 1, 1, std::string(40, 'n'), 1), OutputKind::OTHER_MATRIX, false, 0,
         "holds the matrix " + std::string(32, 'n') + "..., 1 x 1", false},
        {"a name past the bound", Stage::BYTES, matrix(0, 1, 1, std::string(5000, 'n'), 8), OutputKind::OTHER_FILE,
         false, 0, "", false},
        {"the level 5 text", Stage::BYTES, "MATLAB 5.0 MAT-file, written by another program" + std::string(81, ' '),
         OutputKind::LATER_LEVEL, false, 0, "", false},
        {"text", Stage::BYTES, "ra|dec\n", OutputKind::OTHER_FILE, false, 0, "", false},
        {"a folder", Stage::FOLDER, "", OutputKind::FOLDER, false, 0, "", false},
        {"the null device", Stage::NULL_DEVICE, "", OutputKind::DEVICE, false, 0, "", false},
        {"read-only", Stage::READ_ONLY, whole, OutputKind::SECTION_MATRIX, true, 3, "", true},
    };
    // Kinds of file that Windows has no such path for.
#if !defined(_WIN32)
    table.push_back({"a FIFO", Stage::FIFO, "", OutputKind::PIPE, false, 0, "", false});
    // The target is the section's own whole matrix, which would be replaceable by itself.
    // Expecting LINK with no columns shows that the link is judged and not what it leads to.
    table.push_back({"a link to the section's own", Stage::LINK, whole, OutputKind::LINK, false, 0, "", false});
    table.push_back({"a dangling link", Stage::DANGLING_LINK, "", OutputKind::LINK, false, 0, "", false});
#endif
    // The other byte order: another program's, as starsift writes little-endian.
    std::string big_endian;
    // Type 1000 has the format's thousands digit at 1, which stands for big-endian IEEE numbers;
    // then come 5 rows, 0 columns, no imaginary part and a name length of 8.
    for (const std::int32_t value : {1000, 5, 0, 0, 8}) put_be32(&big_endian, value);
    // The explicit length 8 takes the literal's closing zero byte along, as the header's name
    // length demands; the plain literal would leave the name one byte short.
    table.push_back({"big-endian", Stage::BYTES, big_endian + std::string("psc_aaa", 8), OutputKind::OTHER_MATRIX,
                     false, 0, "holds the matrix psc_aaa, 5 x 0", false});
    // More matrices than are walked.
    std::string many;
    // Each matrix is 23 bytes: 20 of header, "m" with its zero byte, and one byte of data, as type
    // 50 has one-byte elements. The expected text names three and counts 61 more, 64 together, so
    // the last six of the 70 are not counted.
    for (int i = 0; i < 70; ++i) many += matrix(50, 1, 1, "m", 1);
    table.push_back({"70 matrices", Stage::BYTES, many, OutputKind::OTHER_MATRIX, false, 0,
                     "holds at least 64 matrices: m, 1 x 1, m, 1 x 1, m, 1 x 1, and 61 more", false});
    // A run cut inside its header or name, at every byte; the column count
    // there may hold anything.
    std::string garbled = whole;
    // Bytes 8 to 11 are the column count, lowest byte first. The count 3 turns into 0x800000FF,
    // which is negative as a signed 32-bit number.
    garbled[8] = '\xFF';
    garbled[11] = '\x80';
    // Header and name take 20 + 8 = 28 bytes, so sizes 1 to 27 each end inside them. At 28 the
    // garbled count would belong to a complete header, which is another case.
    for (std::size_t size = 1; size < 28; ++size) {
        table.push_back({"cut after " + std::to_string(size) + " bytes", Stage::BYTES, garbled.substr(0, size),
                         OutputKind::SECTION_MATRIX, false, 0, "", false});
    }
    return table;
}

// A folder at a path with a space, of each test's own.
class ExistingOutputs : public ScratchFolder {
  protected:
    static bool write(const fs::path& path, const std::string& bytes)
    {
        // Binary mode keeps the bytes as they are; in text mode Windows would write each 0x0A as
        // two bytes and shift all that follows. Empty `bytes` still create the file, as the
        // "empty" row needs.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return static_cast<bool>(out);
    }

    // Puts the row's thing at `path`: where its staging did not take, says why.
    static std::string stage(const Case& row, const fs::path& path)
    {
        // Given to the filesystem calls so that they do not throw. Most branches then judge by
        // what lies at the path, and a failure comes back as a reason the test can print.
        std::error_code error;
        switch (row.stage) {
        case Stage::NONE: return "";
        case Stage::BYTES: return write(path, row.bytes) ? "" : "not written";
        case Stage::FOLDER: return fs::create_directory(path, error) ? "" : "no folder";
        // Nothing is made at `path`: the test hands over the system's own null device instead.
        case Stage::NULL_DEVICE: return "";
        case Stage::READ_ONLY:
            if (!write(path, row.bytes)) return "not written";
            // Must come after the write, since the file could not be opened for writing once it is
            // read-only. The check below masks the execute bits out, so a system that reports them
            // for such a file passes too.
            fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, error);
            // Checked by its bits: as root, a write would still succeed.
            return (fs::status(path).permissions() & fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec
                    & ~fs::perms::others_exec)
                        == (fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read)
                     ? ""
                     : "not made read-only";
#if !defined(_WIN32)
        case Stage::FIFO:
            // symlink_status looks at the path without opening it; opening a FIFO that has no
            // writer would block.
            return mkfifo(path.string().c_str(), 0644) == 0 && fs::is_fifo(fs::symlink_status(path)) ? "" : "no FIFO";
        case Stage::LINK: {
            const fs::path target = path.string() + ".target";
            if (!write(target, row.bytes)) return "target not written";
            fs::create_symlink(target, path, error);
            return fs::is_symlink(fs::symlink_status(path)) ? "" : "no link";
        }
        case Stage::DANGLING_LINK:
            fs::create_symlink(path.string() + ".nowhere", path, error);
            // symlink_status sees the link itself while exists follows it, so the two together
            // prove that the link is there and its target is not.
            return fs::is_symlink(fs::symlink_status(path)) && !fs::exists(path) ? "" : "no dangling link";
#else
        case Stage::FIFO:
        case Stage::LINK:
        // These leave the switch for the return below, so such a row would fail with a reason and
        // not pass unstaged.
        case Stage::DANGLING_LINK: break;
#endif
        }
        return "no such staging on this system";
    }
};

#if defined(_WIN32)
const char* const NULL_DEVICE = "NUL";
#else
const char* const NULL_DEVICE = "/dev/null";
#endif

TEST_F(ExistingOutputs, OnlyTheSectionsOwnMatrixOrAnEmptyFileMayBeReplaced)
{
    int row_number = 0;
    for (const Case& row : cases()) {
        SCOPED_TRACE(row.what);
        // The number gives each row a path of its own, so nothing an earlier row left, a folder or
        // a read-only file, is in the way.
        const fs::path path = top / ("output " + std::to_string(row_number++) + ".mat");
        // Stops the whole test when staging fails, as the checks below would then judge the wrong
        // thing.
        ASSERT_EQ(stage(row, path), "");
        const std::string named = row.stage == Stage::NULL_DEVICE ? NULL_DEVICE : path.string();
        const OutputFound found = look_at_output(named, "psc_aaa");
        EXPECT_EQ(static_cast<int>(found.kind), static_cast<int>(row.kind));
        EXPECT_EQ(found.whole, row.whole);
        EXPECT_EQ(found.columns, row.columns);
        EXPECT_EQ(found.holds, row.holds);
        EXPECT_EQ(found.read_only, row.read_only);
        // Worked out from the row and not from `found`, so a wrong finding cannot excuse a wrong
        // answer. A matrix cut short counts like a whole one; only read-only takes the permission
        // away.
        const bool replaceable =
            row.kind == OutputKind::NOTHING
            || ((row.kind == OutputKind::EMPTY || row.kind == OutputKind::SECTION_MATRIX) && !row.read_only);
        EXPECT_EQ(file_replaceable(found), replaceable);
    }
}

// The findings are made by hand, so the wording is checked without staging a file. The rows also
// fix which reason wins: a foreign matrix that is read-only is described by what it holds, and a
// pipe with the socket flag is called a socket.
TEST(OutputKept, SaysWhatTheFileIs)
{
    const auto found = [](OutputKind kind, bool read_only, bool socket, const char* holds) {
        return OutputFound{kind, read_only, socket, false, 0, holds, 0};
    };
    const struct {
        OutputFound found;
        const char* what;
    } table[] = {
        {found(OutputKind::OTHER_MATRIX, false, false, "holds the matrix my_results, 2 x 3"),
         "holds the matrix my_results, 2 x 3"},
        {found(OutputKind::OTHER_MATRIX, true, false, "holds the matrix m, 1 x 1"), "holds the matrix m, 1 x 1"},
        {found(OutputKind::LATER_LEVEL, false, false, ""), "is a MAT-file of another level"},
        {found(OutputKind::OTHER_FILE, false, false, ""), "is not a MAT-file"},
        {found(OutputKind::FOLDER, false, false, ""), "is a folder"},
        {found(OutputKind::PIPE, false, false, ""), "is a pipe"},
        {found(OutputKind::PIPE, false, true, ""), "is a socket"},
        {found(OutputKind::LINK, false, false, ""), "is a symbolic link"},
        {found(OutputKind::SECTION_MATRIX, true, false, ""), "is read-only"},
        {found(OutputKind::EMPTY, true, false, ""), "is read-only"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        // An unnamed temporary file takes the place of the error stream, so the message can be
        // read back whole; it vanishes when closed.
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        report_output_kept(err, row.found, "out dir/psc_aav.mat");
        EXPECT_EQ(stream_contents(err), std::string("Error: The output exists and ") + row.what
                                            + ", so it is left as it is: out dir/psc_aav.mat\n");
        std::fclose(err);
    }
}

} // namespace
