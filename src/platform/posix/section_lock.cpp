// The per-section lock on POSIX: fcntl's byte-range locks on the one
// descriptor of the lock file that the process keeps open.
#include "platform/section_lock.h"
#include "platform/section_lock_bytes.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many times the file is opened again where another run removed it
// between the open and the presence hold: each time another run has to
// have taken the whole file for itself and let it go.
constexpr int OPEN_ATTEMPTS = 20;

// The presence hold is refused only while a closing run holds the whole
// file, for a few system calls; asked again every 10 ms for about 1 s.
constexpr int PRESENCE_ATTEMPTS = 100;
constexpr auto PRESENCE_PAUSE = std::chrono::milliseconds(10);

int descriptor_of(const OutputsLock* lock) { return static_cast<int>(lock->handle); }

// Sets a lock of `type` (F_RDLCK, F_WRLCK, F_UNLCK) on `length` bytes at
// `offset` (0: to the end of any file, however long), without waiting.
// @return 0, or the errno: EAGAIN or EACCES where another process holds a
// lock in the way.
int set_lock(int descriptor, short type, std::uint64_t offset, std::uint64_t length)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(offset);
    range.l_len = static_cast<off_t>(length);
    return fcntl(descriptor, F_SETLK, &range) == 0 ? 0 : errno;
}

bool is_refused(int error) { return error == EAGAIN || error == EACCES; }

// What lies at `path` where it is not a plain file the lock can be kept in:
// ELOOP for a link, EISDIR for a folder, EINVAL for anything else; 0 for a
// plain file or nothing at all. Looked at before the open, so that a
// device or a pipe there is never opened.
int refusal_of(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return 0;
    if (S_ISLNK(status.st_mode)) return ELOOP;
    if (S_ISDIR(status.st_mode)) return EISDIR;
    return S_ISREG(status.st_mode) ? 0 : EINVAL;
}

// Takes the shared hold of byte 0, waiting about a second at most where a
// closing run holds the whole file.
// @return 0, or the errno (EAGAIN where it stayed refused).
int take_presence(int descriptor)
{
    int error = 0;
    for (int attempt = 0; attempt < PRESENCE_ATTEMPTS; ++attempt) {
        error = set_lock(descriptor, F_RDLCK, 0, 1);
        if (!is_refused(error)) return error;
        std::this_thread::sleep_for(PRESENCE_PAUSE);
    }
    return EAGAIN;
}

// Whether `path` still names the open file: a run that removed the file
// after this one opened it leaves this one a file no other run will find.
bool still_named(const std::string& path, int descriptor)
{
    struct stat named {};
    struct stat open {};
    return lstat(path.c_str(), &named) == 0 && fstat(descriptor, &open) == 0 && S_ISREG(named.st_mode)
        && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Opens the lock file at `path`, making it where it is missing: made new,
// it is opened to every user. @return the descriptor, or -1 with errno set
// (0 where the file was removed between the two opens, to be opened
// again), and *refused set where the file is there and may not be opened
// for writing.
int open_lock_file(const std::string& path, bool* refused)
{
    // Non-blocking: a pipe put there since the look is never waited on.
    constexpr int FLAGS = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int descriptor = open(path.c_str(), FLAGS | O_CREAT | O_EXCL, 0666);
    if (descriptor >= 0) {
        // The umask took bits off: every run, of any user, is to open it for
        // its locks, and it holds nothing to keep from anyone. Where the
        // file system keeps no mode, the lock works as it is.
        fchmod(descriptor, 0666);
        return descriptor;
    }
    if (errno != EEXIST) return -1;
    descriptor = open(path.c_str(), FLAGS);
    if (descriptor < 0 && errno == ENOENT) errno = 0;
    *refused = descriptor < 0 && (errno == EACCES || errno == EPERM);
    return descriptor;
}

// Opens the lock file at `path` once and takes the presence hold.
// @return the descriptor, or -1 with *error set: the errno, or 0 where the
// file was removed meanwhile and is to be opened again; *refused as
// open_lock_file sets it.
int open_and_hold(const std::string& path, int* error, bool* refused)
{
    *error = refusal_of(path);
    if (*error != 0) return -1;
    const int descriptor = open_lock_file(path, refused);
    if (descriptor < 0) {
        *error = errno;
        return -1;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        *error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        *error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    } else if (status.st_size != 0) {
        *error = EEXIST; // the lock file is always empty: one that holds bytes is someone else's
    } else {
        *error = take_presence(descriptor);
        if (*error == 0 && still_named(path, descriptor)) return descriptor;
    }
    // Nothing is locked through it but the presence hold, if that.
    close(descriptor);
    return -1;
}

} // namespace

LockOpening open_outputs_lock(OutputsLock* lock, const std::string& folder_utf8)
{
    const std::string path = lock_file_path(folder_utf8);
    for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
        int error = 0;
        bool refused = false;
        const int descriptor = open_and_hold(path, &error, &refused);
        if (descriptor >= 0) {
            lock->handle = descriptor;
            lock->path = path;
            return LockOpening{0, false};
        }
        if (error != 0) return LockOpening{error, refused};
    }
    return LockOpening{EAGAIN, false};
}

ByteLock lock_section_byte(const OutputsLock& lock, std::uint64_t offset)
{
    const int error = set_lock(descriptor_of(&lock), F_WRLCK, offset, 1);
    return ByteLock{is_refused(error), is_refused(error) ? 0 : error};
}

void unlock_section_byte(const OutputsLock& lock, std::uint64_t offset)
{
    set_lock(descriptor_of(&lock), F_UNLCK, offset, 1);
}

void close_outputs_lock(OutputsLock* lock)
{
    if (lock->handle < 0) return;
    const int descriptor = descriptor_of(lock);
    {
        const std::lock_guard<std::mutex> guarded(lock->guard);
        for (const std::uint64_t offset : lock->held) set_lock(descriptor, F_UNLCK, offset, 1);
        lock->held.clear();
    }
    // The presence hold goes first, then the whole file is asked for,
    // taken only where no other process holds any byte of it, so no other
    // run has it open for locking (one that opened it and waits for its
    // presence hold finds it gone and makes it anew). Asked for with the
    // presence hold kept, as a conversion of it, two runs that close at
    // once would each be refused for the other's hold and leave the file.
    set_lock(descriptor, F_UNLCK, 0, 1);
    if (set_lock(descriptor, F_WRLCK, 0, 0) == 0 && still_named(lock->path, descriptor)) {
        unlink(lock->path.c_str());
    }
    close(descriptor);
    lock->handle = -1;
}
