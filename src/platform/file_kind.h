// What a path names, the path itself rather than the target of a link at
// its end, and whether the program may write there: what lies at an
// output's place is judged before it is opened, as opening a FIFO blocks
// and writing through a link writes somewhere else.
#ifndef STARSIFT_PLATFORM_FILE_KIND_H
#define STARSIFT_PLATFORM_FILE_KIND_H

#include <cstdint>
#include <string>

enum class FileKind {
    MISSING, // nothing of that name, or a folder on its way that is none
    REGULAR,
    FOLDER,
    DEVICE, // a character or block device, such as /dev/null or NUL
    FIFO,
    SOCKET,
    LINK,   // a symbolic link, dangling or not; on Windows any reparse point
    FAILED, // the system could not tell; `error` says why
};

struct FileStatus {
    FileKind kind;
    std::int64_t size; // a REGULAR file's length in bytes
    bool read_only;    // a REGULAR file without any write permission bit,
                       // one the process may not write, or on Windows one
                       // with the read-only attribute
    int error;         // the errno of a FAILED look
};

// The status of `path_utf8` (UTF-8, as the command line gives it), not
// following a link at its end.
FileStatus file_status(const std::string& path_utf8);

#endif
