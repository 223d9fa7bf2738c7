// The per-section lock of an outputs' folder: two runs writing into one
// folder at once (two catalog runs, or a single run beside one) never
// convert the same section together. A run converts a section only while it
// holds that section's lock.
//
// Every run that writes into a folder opens the one file
// <folder>/.starsift.lock (empty) and keeps it open for the whole run. A
// section's lock is one byte of that file, at 1 + (FNV-1a-64 of the
// section's name modulo 2^40), locked exclusively without waiting; byte 0 is
// held shared by every run that has the file open. The locks are the
// system's advisory byte-range locks (fcntl on POSIX, LockFileEx on
// Windows), which the system gives up when the process ends however it
// ends: a run that crashes or is killed blocks no one, and the file's mere
// presence means nothing. The last run to close the file removes it.
//
// On POSIX, closing any descriptor of a file drops every fcntl lock the
// process holds on it: a process opens a folder's lock once (one
// OutputsLock per folder) and nothing else in it opens the lock file.
#ifndef STARSIFT_SECTION_LOCK_H
#define STARSIFT_SECTION_LOCK_H

#include <cstdint>
#include <mutex>
#include <set>
#include <string>

// A folder's lock file as one run holds it. Made empty (not open), given
// to open_outputs_lock, then shared by the run's threads; not copied.
struct OutputsLock {
    // The descriptor (POSIX) or HANDLE (Windows) of the lock file, or -1
    // where it is not open.
    std::intptr_t handle = -1;
    // The lock file's path (UTF-8), for the check that it still names the
    // open file and for its removal.
    std::string path;
    // Guards `held`.
    std::mutex guard;
    // The offsets of the section bytes this process holds: the system's
    // locks do not keep two threads of one process apart, this set does.
    // By offset, so that two names that share a byte share one lock.
    std::set<std::uint64_t> held;
};

enum class LockTake { TAKEN, HELD_BY_ANOTHER_RUN, FAILED };

// What take_section_lock came to; `error` is the errno of a FAILED take,
// 0 otherwise.
struct LockResult {
    LockTake take;
    int error;
};

// The name of the lock file in an outputs' folder.
inline constexpr const char* LOCK_FILE_NAME = ".starsift.lock";

// The lock file's path in the folder `folder_utf8` (UTF-8): the folder, a
// "/" where it ends in no separator, and LOCK_FILE_NAME.
std::string lock_file_path(const std::string& folder_utf8);

// The byte of the lock file that stands for `section`: 1 + FNV-1a-64 of
// its name modulo 2^40 (never 0, the presence hold's byte).
std::uint64_t section_lock_offset(const std::string& section);

// What open_outputs_lock came to.
struct LockOpening {
    int error;              // 0, or the errno
    bool lock_file_refused; // the lock file is there and this user may not
                            // open it for writing (error EACCES or EPERM):
                            // another user's, made by a run that did not
                            // open it to all, or made read-only; as opposed
                            // to a folder that takes no new file
};

// Opens (making it where missing) the lock file of the folder
// `folder_utf8` into `lock`, which is not open, and takes the presence
// hold on it. A lock file this run makes is made readable and writable by
// every user (mode 0666, whatever the umask): it holds no data, and its
// only use is that every run, of any user, can open it for its byte-range
// locks, so that a run of one user never keeps out another's. A folder in
// which the file cannot be made or opened for writing gives the system's
// errno (EACCES, EROFS, ENOENT, ...), so that the caller can say once,
// before any section starts, that the folder cannot be written; where the
// file is there and cannot be opened for writing, `lock_file_refused`
// says so. A link at the lock file's name gives ELOOP (the link and what it
// names are left alone), a folder there EISDIR, anything else that is not
// a plain file EINVAL, a file that holds bytes (the lock file is always
// empty: that one is someone else's, and left alone) EEXIST. A lock file
// that another run is removing is opened again, made anew, a bounded
// number of times (EAGAIN after that, as after a presence hold that stays
// refused for about a second).
// @return error 0 with `lock` open, or an errno with `lock` left not open.
LockOpening open_outputs_lock(OutputsLock* lock, const std::string& folder_utf8);

// Takes the lock of `section` without waiting, from any thread: TAKEN, or
// HELD_BY_ANOTHER_RUN where another process or another thread of this one
// holds it (or a section whose name shares its byte), or FAILED with the
// system's errno. `lock` is open.
LockResult take_section_lock(OutputsLock* lock, const std::string& section);

// Gives back the lock of `section`, which this process took; from any
// thread. A section not held is left alone.
void release_section_lock(OutputsLock* lock, const std::string& section);

// Gives back every section still held, then closes the lock file, removing
// it where no other run has it open for locking. `lock` is left not open;
// one not open is left alone. Once, after the run's threads are done.
void close_outputs_lock(OutputsLock* lock);

#endif
