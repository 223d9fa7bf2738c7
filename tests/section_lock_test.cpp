// The per-section lock of an outputs' folder: one run at a time converts a
// section, whether the other is a thread of the same process or another
// process, alive or killed; the lock file is removed by the last run that
// closes it, and the folder's faults come out of the open as errnos.
#include "platform/paths.h"
#include "platform/section_lock.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace fs = std::filesystem;

namespace {

#if !defined(_WIN32)
// Another run: the test helper lock_holder holding sections in a folder
// until its standard input is closed.
struct Holder {
    pid_t pid = -1;
    int input = -1;  // its standard input, the test's end
    int output = -1; // its standard output, the test's end
};

bool make_pipe(int ends[2])
{
    if (pipe(ends) != 0) return false;
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    return true;
}

// Starts lock_holder on `folder` and `section` ("": none, the folder's
// lock open alone).
// @return false where it cannot be started.
bool start_holder(const std::string& folder, const std::string& section, Holder* holder)
{
    int to_child[2];
    int from_child[2];
    if (!make_pipe(to_child)) return false;
    if (!make_pipe(from_child)) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    std::string program = STARSIFT_LOCK_HOLDER;
    std::vector<char*> arguments{program.data(), const_cast<char*>(folder.c_str())};
    if (!section.empty()) arguments.push_back(const_cast<char*>(section.c_str()));
    arguments.push_back(nullptr);
    const int error = posix_spawn(&holder->pid, program.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    close(from_child[1]);
    holder->input = to_child[1];
    holder->output = from_child[0];
    return error == 0;
}

// The holder's first line ("held", "busy SECTION"), or what it printed
// before its output ended.
std::string first_line(const Holder& holder)
{
    std::string line;
    char c = 0;
    while (read(holder.output, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

// Closes its standard input (or kills it with `signal`) and waits for its end.
// @return "exit N" or "killed".
std::string end_holder(Holder* holder, int signal)
{
    if (holder->pid <= 0) return "no other run";
    if (signal != 0) kill(holder->pid, signal);
    close(holder->input);
    int status = 0;
    const pid_t ended = waitpid(holder->pid, &status, 0);
    close(holder->output);
    holder->pid = -1;
    if (ended < 0) return "not waited for";
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? "killed" : "ended otherwise";
}
#else
// No other run is staged on Windows here.
struct Holder {
    int pid = -1;
};
#endif

// One step of a row: what this run, one of its other threads, or another
// run does, and what it should come to.
enum class Act {
    TAKE,           // this run takes `section`: "taken" or "busy"
    TAKE_IN_THREAD, // so does another thread of this run
    RELEASE,        // this run gives `section` back: ""
    CLOSE,          // this run closes the folder's lock: "removed" or "kept"
    OTHER_TAKES,    // another run holds `section` ("": its folder's lock
                    // open alone) from now on: "held", or "busy SECTION, exit 3"
    OTHER_ENDS,     // the other run lets go and closes: "exit 0, removed"
    OTHER_KILLED,   // the other run is killed (SIGKILL): "killed, kept"
};

struct Step {
    Act act;
    const char* section;
    const char* expected;
};

struct Row {
    const char* what;
    std::vector<Step> steps;
};

// A folder at a path with a space for each test: ctest runs them side by side.
class LockFolder : public ScratchFolder {
  protected:
    std::string folder(const char* name) const { return utf8_text(top / name); }

    fs::path lock_file(const char* name) const { return top / name / LOCK_FILE_NAME; }

    // Runs the row's steps in a folder of its own, this run's lock open
    // from the start; every outcome is compared with the row's.
    void run_row(const Row& row)
    {
        SCOPED_TRACE(row.what);
        fs::create_directories(top / row.what);
        const std::string here = folder(row.what);
        OutputsLock lock;
        ASSERT_EQ(open_outputs_lock(&lock, here).error, 0);
        std::error_code error;
        ASSERT_EQ(fs::file_size(lock_file(row.what), error), 0u) << "the lock file, made empty";
        Holder other;
        for (const Step& step : row.steps) {
            EXPECT_EQ(outcome(&lock, step, row.what, &other), step.expected) << "step on " << step.section;
        }
#if !defined(_WIN32)
        if (other.pid > 0) end_holder(&other, SIGKILL);
#endif
        close_outputs_lock(&lock);
    }

    std::string file_state(const char* name) const { return fs::exists(lock_file(name)) ? "kept" : "removed"; }

    std::string outcome(OutputsLock* lock, const Step& step, const char* name, [[maybe_unused]] Holder* other)
    {
        const auto said = [](LockResult result) {
            if (result.take == LockTake::TAKEN) return std::string("taken");
            if (result.take == LockTake::HELD_BY_ANOTHER_RUN) return std::string("busy");
            return "failed: errno " + std::to_string(result.error);
        };
        switch (step.act) {
        case Act::TAKE: return said(take_section_lock(lock, step.section));
        case Act::TAKE_IN_THREAD: {
            LockResult result{LockTake::FAILED, 0};
            std::thread([&] { result = take_section_lock(lock, step.section); }).join();
            return said(result);
        }
        case Act::RELEASE: release_section_lock(lock, step.section); return "";
        case Act::CLOSE: close_outputs_lock(lock); return file_state(name);
#if !defined(_WIN32)
        case Act::OTHER_TAKES: {
            if (!start_holder(folder(name), step.section, other)) return "lock_holder not started";
            const std::string line = first_line(*other);
            return line == "held" ? line : line + ", " + end_holder(other, 0);
        }
        case Act::OTHER_ENDS: {
            const std::string ended = end_holder(other, 0);
            return ended + ", " + file_state(name);
        }
        case Act::OTHER_KILLED: {
            const std::string ended = end_holder(other, SIGKILL);
            return ended + ", " + file_state(name);
        }
#else
        default: break;
#endif
        }
        return "not a step this platform stages";
    }
};

} // namespace

TEST(SectionLockOffset, IsFnv1aOfTheNameWithinTheFirst2To40BytesPastByte0)
{
    // FNV-1a-64 of "" is its offset basis, of "a" a published value.
    EXPECT_EQ(section_lock_offset(""), 1 + (0xcbf29ce484222325u & 0xFFFFFFFFFFu));
    EXPECT_EQ(section_lock_offset("a"), 1 + (0xaf63dc4c8601ec8cu & 0xFFFFFFFFFFu));
    EXPECT_NE(section_lock_offset("psc_aaa"), section_lock_offset("psc_aab"));
}

TEST(LockFilePath, OneSeparatorBeforeTheName)
{
    EXPECT_EQ(lock_file_path("out"), "out/.starsift.lock");
    EXPECT_EQ(lock_file_path("out/"), "out/.starsift.lock");
    EXPECT_EQ(lock_file_path("out\\"), "out\\.starsift.lock");
    EXPECT_EQ(lock_file_path(""), "./.starsift.lock");
}

TEST_F(LockFolder, ASectionIsHeldByOneThreadOfTheRunAtATime)
{
    const std::vector<Row> rows = {
        {"taken twice", {{Act::TAKE, "psc_aaa", "taken"}, {Act::TAKE, "psc_aaa", "busy"}}},
        {"another thread",
         {{Act::TAKE, "psc_aaa", "taken"},
          {Act::TAKE_IN_THREAD, "psc_aaa", "busy"},
          {Act::TAKE_IN_THREAD, "psc_aab", "taken"},
          {Act::TAKE, "psc_aab", "busy"}}},
        {"released and taken again",
         {{Act::TAKE, "psc_aaa", "taken"}, {Act::RELEASE, "psc_aaa", ""}, {Act::TAKE, "psc_aaa", "taken"}}},
        {"two sections", {{Act::TAKE, "psc_aaa", "taken"}, {Act::TAKE, "psc_aab", "taken"}}},
        {"closed alone", {{Act::TAKE, "psc_aaa", "taken"}, {Act::CLOSE, "psc_aaa", "removed"}}},
    };
    for (const Row& row : rows) run_row(row);
}

TEST_F(LockFolder, ASectionIsHeldByOneRunAtATime)
{
#if defined(_WIN32)
    GTEST_SKIP() << "another run is staged with posix_spawn; the command-line case catalog/section_lock covers Windows";
#else
    const std::vector<Row> rows = {
        {"kept for another run",
         {{Act::OTHER_TAKES, "psc_aab", "held"},
          {Act::TAKE, "psc_aaa", "taken"},
          {Act::CLOSE, "psc_aaa", "kept"},
          {Act::OTHER_ENDS, "psc_aab", "exit 0, removed"}}},
        {"kept for another run holding none",
         {{Act::OTHER_TAKES, "", "held"},
          {Act::TAKE, "psc_aaa", "taken"},
          {Act::CLOSE, "psc_aaa", "kept"},
          {Act::OTHER_ENDS, "", "exit 0, removed"}}},
        {"held by another run",
         {{Act::OTHER_TAKES, "psc_aaa", "held"},
          {Act::TAKE, "psc_aaa", "busy"},
          {Act::TAKE, "psc_aab", "taken"},
          {Act::OTHER_ENDS, "psc_aaa", "exit 0, kept"},
          {Act::TAKE, "psc_aaa", "taken"}}},
        {"held for another run",
         {{Act::TAKE, "psc_aaa", "taken"},
          {Act::OTHER_TAKES, "psc_aaa", "busy psc_aaa, exit 3"},
          {Act::RELEASE, "psc_aaa", ""},
          {Act::OTHER_TAKES, "psc_aaa", "held"},
          {Act::OTHER_ENDS, "psc_aaa", "exit 0, kept"}}},
        {"another run killed",
         {{Act::OTHER_TAKES, "psc_aaa", "held"},
          {Act::TAKE, "psc_aaa", "busy"},
          {Act::OTHER_KILLED, "psc_aaa", "killed, kept"},
          {Act::TAKE, "psc_aaa", "taken"},
          {Act::CLOSE, "psc_aaa", "removed"}}},
    };
    for (const Row& row : rows) run_row(row);
#endif
}

TEST_F(LockFolder, OnlyAPlainFileIsTakenForTheLockFile)
{
    fs::create_directories(top / "target");
    const fs::path kept = top / "target" / "kept";
    std::ofstream(kept, std::ios::binary) << "not a lock";
    struct Refused {
        const char* what;
        int expected;
    };
    for (const Refused& row :
         {Refused{"link to a file", ELOOP}, Refused{"dangling link", ELOOP}, Refused{"folder", EISDIR}}) {
        SCOPED_TRACE(row.what);
        fs::create_directories(top / row.what);
        const fs::path name = lock_file(row.what);
        const fs::path missing = top / "target" / "missing";
        std::error_code error;
        if (row.expected == EISDIR) {
            fs::create_directory(name, error);
        } else {
            fs::create_symlink(row.what[0] == 'l' ? kept : missing, name, error);
        }
        if (error) {
            std::printf("not staged here (%s): %s\n", row.what, error.message().c_str());
            continue;
        }
        OutputsLock lock;
        EXPECT_EQ(open_outputs_lock(&lock, folder(row.what)).error, row.expected);
        EXPECT_EQ(lock.handle, -1);
        EXPECT_EQ(fs::symlink_status(name).type(),
                  row.expected == EISDIR ? fs::file_type::directory : fs::file_type::symlink);
        EXPECT_FALSE(fs::exists(missing)) << "made through the link";
    }
    std::string bytes;
    std::getline(std::ifstream(kept, std::ios::binary), bytes);
    EXPECT_EQ(bytes, "not a lock") << "the link's target, written through";
}

TEST_F(LockFolder, AMissingFolderGivesENOENT)
{
    OutputsLock lock;
    EXPECT_EQ(open_outputs_lock(&lock, folder("missing")).error, ENOENT);
    EXPECT_EQ(lock.handle, -1);
}

TEST_F(LockFolder, AFolderThatCannotBeWrittenGivesEACCES)
{
    fs::create_directories(top / "read only");
    fs::permissions(top / "read only", fs::perms::owner_read | fs::perms::owner_exec);
    // Root and Windows write where the mode bits say no one may.
    const fs::path probe = top / "read only" / "probe";
    if (std::ofstream(probe).is_open()) {
        GTEST_SKIP() << "a folder's mode bits do not stop this user writing in it (root, or Windows)";
    }
    OutputsLock lock;
    EXPECT_EQ(open_outputs_lock(&lock, folder("read only")).error, EACCES);
    EXPECT_EQ(lock.handle, -1);
    EXPECT_FALSE(fs::exists(lock_file("read only")));
}

#if !defined(_WIN32)
// The lock file a run makes is open to every user whatever the umask, so
// that another user's run can open it for its locks; one already there is
// not told as refused where it can be opened.
TEST_F(LockFolder, ANewLockFileIsReadAndWrittenByAllWhateverTheUmask)
{
    fs::create_directories(top / "shared");
    const mode_t umask_before = umask(077);
    OutputsLock lock;
    const LockOpening opening = open_outputs_lock(&lock, folder("shared"));
    umask(umask_before);
    ASSERT_EQ(opening.error, 0);
    EXPECT_FALSE(opening.lock_file_refused);
    struct stat status {};
    ASSERT_EQ(stat(lock_file("shared").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u);
    OutputsLock second;
    const LockOpening again = open_outputs_lock(&second, folder("shared"));
    EXPECT_EQ(again.error, 0);
    EXPECT_FALSE(again.lock_file_refused);
    close_outputs_lock(&second);
    close_outputs_lock(&lock);
}
#endif
