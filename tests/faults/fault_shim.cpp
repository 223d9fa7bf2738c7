// LD_PRELOAD library that stages file faults for the command-line tests.
//
// It replaces fopen (and fdopen, for a file the program makes new with
// open): the one path named by FAULT_PATH is opened as a real
// file descriptor behind a custom stream (fopencookie) that fails on cue;
// every other path opens as usual. One such file at a time. The faults,
// each set by a variable:
//   FAULT_READ_FAIL_AFTER=N   reads deliver N bytes in all, then fail (EIO)
//   FAULT_WRITE_FAIL_AFTER=N  writes take N bytes in all, then fail (ENOSPC)
//   FAULT_DISK_FULL_AT=N      the file cannot grow past N bytes: writes that
//                             need new space fail (ENOSPC), overwrites work
//   FAULT_CLOSE_FAILS=1       closing reports EIO (the data is written)
//   FAULT_READ_STALL_AFTER=N  reads deliver N bytes in all, then wait while
//                             the file FAULT_STALL names exists (a minute at
//                             most; a signal the program catches ends it),
//                             and go on as usual after
// fileno of that stream gives its real descriptor, as for a plain file;
// the program's own reads of that descriptor (read) meet the same faults.
// With FAULT_SHIM_MARK=PATH set, loading the shim creates PATH, so that a
// case can tell that its faults really were staged.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long long NO_LIMIT = -1;

struct Faulty {
    int fd;
    long long read_left;
    long long stall_left;
    long long write_left;
    long long full_at;
    bool close_fails;
};

long long env_limit(const char* name)
{
    const char* text = std::getenv(name);
    return text == nullptr ? NO_LIMIT : std::atoll(text);
}

// Set once the program has caught a signal (its handlers are wrapped:
// sigaction below).
volatile sig_atomic_t signal_caught = 0;

// Waits while the file FAULT_STALL names exists, a minute at most, so
// that a case that forgot to remove it still ends. A signal the program
// has caught ends the wait, on whichever thread it landed: as a read of a
// slow device gives way to an interrupt, the run goes on to see its own.
void stall_while_asked()
{
    const char* stall = std::getenv("FAULT_STALL");
    for (int waited = 0; stall != nullptr && access(stall, F_OK) == 0 && waited < 6000 && signal_caught == 0;
         ++waited) {
        usleep(10000);
    }
}

using ReadFunction = ssize_t (*)(int, void*, size_t);

ssize_t real_read(int fd, void* buffer, size_t size)
{
    static ReadFunction next = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
    return next(fd, buffer, size);
}

ssize_t faulty_read(void* cookie, char* buffer, size_t size)
{
    auto* file = static_cast<Faulty*>(cookie);
    if (file->stall_left != NO_LIMIT) {
        if (file->stall_left == 0) {
            stall_while_asked();
            file->stall_left = NO_LIMIT;
        } else {
            size = std::min(size, static_cast<size_t>(file->stall_left));
        }
    }
    if (file->read_left != NO_LIMIT) {
        if (file->read_left == 0) {
            errno = EIO;
            return -1;
        }
        size = std::min(size, static_cast<size_t>(file->read_left));
    }
    const ssize_t count = real_read(file->fd, buffer, size);
    if (count > 0 && file->read_left != NO_LIMIT) file->read_left -= count;
    if (count > 0 && file->stall_left != NO_LIMIT) file->stall_left -= count;
    return count;
}

// The number of bytes that may be written at the current offset.
size_t writable(const Faulty* file, size_t size)
{
    if (file->write_left != NO_LIMIT) size = std::min(size, static_cast<size_t>(file->write_left));
    if (file->full_at != NO_LIMIT) {
        struct stat status {};
        const off_t offset = lseek(file->fd, 0, SEEK_CUR);
        if (fstat(file->fd, &status) != 0 || offset < 0) return 0;
        const long long room = std::max<long long>(file->full_at, status.st_size) - offset;
        size = std::min(size, static_cast<size_t>(std::max(room, 0LL)));
    }
    return size;
}

ssize_t faulty_write(void* cookie, const char* buffer, size_t size)
{
    auto* file = static_cast<Faulty*>(cookie);
    const size_t allowed = writable(file, size);
    if (allowed == 0 && size > 0) {
        errno = ENOSPC;
        return 0; // a cookie's write reports failure with 0
    }
    const ssize_t count = write(file->fd, buffer, allowed);
    if (count < 0) return 0;
    if (file->write_left != NO_LIMIT) file->write_left -= count;
    // The stream treats a short count as a failure without asking again, so
    // give it the errno the next write would have failed with.
    if (static_cast<size_t>(count) < size) errno = ENOSPC;
    return count;
}

int faulty_seek(void* cookie, off64_t* position, int whence)
{
    auto* file = static_cast<Faulty*>(cookie);
    const off_t result = lseek(file->fd, static_cast<off_t>(*position), whence);
    if (result < 0) return -1;
    *position = result;
    return 0;
}

int faulty_close(void* cookie)
{
    auto* file = static_cast<Faulty*>(cookie);
    const int result = close(file->fd);
    file->fd = -1; // its number may be another file's from now on
    if (file->close_fails) {
        errno = EIO;
        return -1;
    }
    return result;
}

int open_flags(const char* mode)
{
    if (mode[0] == 'r') return std::strchr(mode, '+') ? O_RDWR : O_RDONLY;
    if (mode[0] == 'w') return (std::strchr(mode, '+') ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    return (std::strchr(mode, '+') ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
}

// The one faulty stream, and the state behind it. Static, not heap: a run
// that ends through exit() with the file open must not show up as a leak
// in the sanitizer builds.
Faulty file_slot;
FILE* faulty_stream = nullptr;

using FopenFunction = FILE* (*)(const char*, const char*);

FILE* real_fopen(const char* path, const char* mode)
{
    static FopenFunction next = reinterpret_cast<FopenFunction>(dlsym(RTLD_NEXT, "fopen"));
    return next(path, mode);
}

[[gnu::constructor]] void mark_loaded()
{
    const char* mark = std::getenv("FAULT_SHIM_MARK");
    if (mark == nullptr) return;
    const int fd = open(mark, O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) close(fd);
}

} // namespace

namespace {

// The faulty stream over the descriptor `fd`, as the environment says.
FILE* faulty_stream_on(int fd, const char* mode)
{
    const char* close_fails = std::getenv("FAULT_CLOSE_FAILS");
    Faulty* file = &file_slot;
    *file = Faulty{fd,
                   env_limit("FAULT_READ_FAIL_AFTER"),
                   env_limit("FAULT_READ_STALL_AFTER"),
                   env_limit("FAULT_WRITE_FAIL_AFTER"),
                   env_limit("FAULT_DISK_FULL_AT"),
                   close_fails != nullptr && close_fails[0] == '1'};
    cookie_io_functions_t functions{};
    functions.read = faulty_read;
    functions.write = faulty_write;
    functions.seek = faulty_seek;
    functions.close = faulty_close;
    FILE* stream = fopencookie(file, mode, functions);
    faulty_stream = stream;
    return stream;
}

// Whether the descriptor `fd` is open on the file FAULT_PATH names: a file
// the program makes new is opened, then given a stream with fdopen.
bool is_fault_path(int fd)
{
    const char* target = std::getenv("FAULT_PATH");
    if (target == nullptr) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char opened[4096];
    const ssize_t length = readlink(link, opened, sizeof opened - 1);
    if (length < 0) return false;
    opened[length] = '\0';
    char* wanted = realpath(target, nullptr);
    const bool same = wanted != nullptr && std::strcmp(wanted, opened) == 0;
    std::free(wanted);
    return same;
}

} // namespace

extern "C" FILE* fopen(const char* path, const char* mode)
{
    const char* target = std::getenv("FAULT_PATH");
    if (target == nullptr || std::strcmp(path, target) != 0) return real_fopen(path, mode);
    const int fd = open(path, open_flags(mode), 0666);
    if (fd < 0) return nullptr;
    FILE* stream = faulty_stream_on(fd, mode);
    if (stream == nullptr) close(fd);
    return stream;
}

extern "C" FILE* fdopen(int fd, const char* mode)
{
    using FdopenFunction = FILE* (*)(int, const char*);
    static FdopenFunction next = reinterpret_cast<FdopenFunction>(dlsym(RTLD_NEXT, "fdopen"));
    return is_fault_path(fd) ? faulty_stream_on(fd, mode) : next(fd, mode);
}

extern "C" int fileno(FILE* stream)
{
    using FilenoFunction = int (*)(FILE*);
    static FilenoFunction next = reinterpret_cast<FilenoFunction>(dlsym(RTLD_NEXT, "fileno"));
    if (stream != nullptr && stream == faulty_stream) return file_slot.fd;
    return next(stream);
}

extern "C" FILE* fopen64(const char* path, const char* mode) { return fopen(path, mode); }

namespace {

using SignalHandler = void (*)(int);
constexpr int MOST_SIGNALS = 65;
SignalHandler program_handlers[MOST_SIGNALS] = {};

// The program's handler, after the mark the stall waits for.
void note_signal(int signal)
{
    signal_caught = 1;
    if (signal > 0 && signal < MOST_SIGNALS && program_handlers[signal] != nullptr) program_handlers[signal](signal);
}

} // namespace

// The program's handlers of plain signals, each wrapped in note_signal.
extern "C" int sigaction(int signal, const struct sigaction* action, struct sigaction* previous)
{
    using SigactionFunction = int (*)(int, const struct sigaction*, struct sigaction*);
    static SigactionFunction next = reinterpret_cast<SigactionFunction>(dlsym(RTLD_NEXT, "sigaction"));
    const bool plain_handler = action != nullptr && (action->sa_flags & SA_SIGINFO) == 0
                            && action->sa_handler != SIG_DFL && action->sa_handler != SIG_IGN
                            && action->sa_handler != note_signal && signal > 0 && signal < MOST_SIGNALS;
    if (!plain_handler) return next(signal, action, previous);
    struct sigaction wrapped = *action;
    wrapped.sa_handler = note_signal;
    program_handlers[signal] = action->sa_handler;
    return next(signal, &wrapped, previous);
}

extern "C" ssize_t read(int fd, void* buffer, size_t size)
{
    if (faulty_stream != nullptr && fd >= 0 && fd == file_slot.fd)
        return faulty_read(&file_slot, static_cast<char*>(buffer), size);
    return real_read(fd, buffer, size);
}
