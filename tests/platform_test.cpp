// The platform's seams the program leans on everywhere: a path outside
// ASCII names one file whether the standard library or the C library
// opens it, a thread started runs its body with its argument and has
// ended once joined, an open file is cut to the size asked, and a pipe's
// reads are told from a file's, which never wait, and a link another user
// put in a shared sticky folder is not followed.
#include "platform/input_reads.h"
#include "platform/link_following.h"
#include "platform/paths.h"
#include "platform/threads.h"
#include "platform/truncate.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>

namespace fs = std::filesystem;

namespace {

using PlatformPaths = ScratchFolder;

// A name outside ASCII, made by the standard library from UTF-8: the C
// library's open and stat find the same file under the same text.
TEST_F(PlatformPaths, AUtf8PathNamesOneFileForEveryCall)
{
    const std::string folder = utf8_text(top) + "/données 数据";
    const std::string file = folder + "/星表 é";
    fs::create_directories(utf8_path(folder));
    std::ofstream(utf8_path(file), std::ios::binary) << "psc";
    ASSERT_TRUE(fs::is_regular_file(utf8_path(file))) << "the fixture's file";

    struct Case {
        std::string path;
        PathTarget target;
    };
    const Case cases[] = {
        {folder, PathTarget::FOLDER},
        {file, PathTarget::REGULAR_FILE},
        {folder + "/manque", PathTarget::NONE},
#ifndef _WIN32
        {"/dev/null", PathTarget::OTHER}, // a device: no regular file
#endif
    };
    for (const Case& c : cases) EXPECT_EQ(path_target(c.path.c_str()), c.target) << c.path;

    std::FILE* read = open_utf8_file(file.c_str(), "rb");
    ASSERT_NE(read, nullptr) << file;
    char bytes[8] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, read), 3u);
    std::fclose(read);
    EXPECT_EQ(std::string(bytes), "psc");

    const std::string made = folder + "/sortie ü.mat";
    std::FILE* write = open_utf8_file(made.c_str(), "wb");
    ASSERT_NE(write, nullptr) << made;
    std::fclose(write);
    EXPECT_TRUE(fs::is_regular_file(utf8_path(made))) << "made under another name";
}

// An open output cut back: its size is the one asked, its first bytes kept.
TEST_F(PlatformPaths, AnOpenFileIsCutToTheSizeAsked)
{
    const std::string file = utf8_text(top / "cut é.mat");
    std::FILE* out = open_utf8_file(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const std::string bytes(100, 'x');
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
    ASSERT_EQ(std::fflush(out), 0);
    ASSERT_EQ(fs::file_size(utf8_path(file)), 100u) << "written whole before the cut";
    EXPECT_TRUE(truncate_stream_file(out, 40));
    std::fclose(out);
    std::error_code error;
    EXPECT_EQ(fs::file_size(utf8_path(file), error), 40u);
}

struct Slot {
    int given;
    int done; // the body's result, read only after the join
};

void double_it(void* argument)
{
    auto* slot = static_cast<Slot*>(argument);
    slot->done = 2 * slot->given;
}

// Each thread runs its own body on its own argument, and has ended when
// join_thread returns: what it wrote is there.
// The two ends of a new pipe, as streams for reading and writing.
bool open_pipe(std::FILE** reading, std::FILE** writing)
{
    int ends[2];
#if defined(_WIN32)
    if (_pipe(ends, 4096, _O_BINARY) != 0) return false;
    *reading = _fdopen(ends[0], "rb");
    *writing = _fdopen(ends[1], "wb");
#else
    if (pipe(ends) != 0) return false;
    *reading = fdopen(ends[0], "rb");
    *writing = fdopen(ends[1], "wb");
#endif
    return *reading != nullptr && *writing != nullptr;
}

TEST(PlatformInputReads, AFileNeverWaitsAPipeMay)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(input_may_wait(file));
    std::fclose(file);
    std::FILE* reading = nullptr;
    std::FILE* writing = nullptr;
    ASSERT_TRUE(open_pipe(&reading, &writing));
    EXPECT_TRUE(input_may_wait(reading));
    std::fclose(reading);
    std::fclose(writing);
}

TEST(PlatformThreads, AStartedThreadRunsItsBodyAndHasEndedOnceJoined)
{
    constexpr int THREADS = 4;
    Slot slots[THREADS];
    Thread threads[THREADS];
    for (int i = 0; i < THREADS; ++i) {
        slots[i] = Slot{i + 1, 0};
        ASSERT_TRUE(start_thread(&threads[i], double_it, &slots[i])) << "thread " << i;
    }
    for (int i = 0; i < THREADS; ++i) join_thread(&threads[i]);
    for (int i = 0; i < THREADS; ++i) EXPECT_EQ(slots[i].done, 2 * (i + 1)) << "thread " << i;
}

// The rule for following a link: only a folder both sticky and written by
// others keeps a link from the users who do not own it, and its owner's
// links are followed by all.
TEST(PlatformLinkFollowing, ALinkInASharedStickyFolderIsFollowedByItsOwnerOrTheFolders)
{
    constexpr std::uint32_t ROOT = 0;
    constexpr std::uint32_t ALICE = 1000;
    constexpr std::uint32_t BOB = 1001;
    struct Row {
        LinkSight sight;
        bool followed;
    } const rows[] = {
        {{BOB, ROOT, 01777, ROOT}, false},   // /tmp, another user's link, root follows
        {{BOB, ROOT, 01777, ALICE}, false},  // the same, another plain user follows
        {{BOB, ROOT, 01777, BOB}, true},     // its owner follows
        {{ROOT, ROOT, 01777, ALICE}, true},  // the folder's owner's link
        {{BOB, ALICE, 01777, ALICE}, false}, // the folder's owner follows another's link
        {{BOB, ALICE, 01773, ALICE}, false}, // written by others, not by the group
        {{BOB, ROOT, 00777, ROOT}, true},    // not sticky
        {{BOB, ROOT, 01775, ROOT}, true},    // sticky, not written by others
        {{BOB, ROOT, 01755, ROOT}, true},
    };
    for (const Row& row : rows) {
        const LinkSight& s = row.sight;
        EXPECT_EQ(link_may_be_followed(s), row.followed)
            << "link of " << s.link_owner << " in a folder of " << s.folder_owner << ", mode " << std::oct
            << s.folder_mode << std::dec << ", followed by " << s.user;
    }
}

#if !defined(_WIN32)
// The program's own look at a link: the user's own link in a shared sticky
// folder is followed; as root, where the link can be given to another
// user, that one is refused as the system refuses it, and followed again in
// a folder that is not sticky.
TEST_F(PlatformPaths, ALinkAnotherUserPutInASharedStickyFolderIsRefused)
{
    const fs::path shared = top / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const fs::path link = shared / "psc_aaa.mat";
    fs::create_symlink(top / "victim", link);
    EXPECT_EQ(may_follow_link(link.string()), 0);
    if (geteuid() != 0) GTEST_SKIP() << "a link of another user's can be staged only as root";
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
    struct stat status {};
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    ASSERT_EQ(status.st_uid, 65534u) << "the link is not another user's";
    EXPECT_EQ(may_follow_link(link.string()), EACCES);
    ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    EXPECT_EQ(may_follow_link(link.string()), 0);
}
#endif

} // namespace
