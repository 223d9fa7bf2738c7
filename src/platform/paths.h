// The program's paths: UTF-8 text, as the command line gives it (on
// Windows, the process runs in the UTF-8 code page), and every file opened
// or looked at through it: the standard library's paths converted to and
// from it, and the system's open and stat given its form of it (wide on
// Windows). A path made from plain text would take its bytes in another
// code page on Windows, and a name outside ASCII would name another file.
// The conversions are the same everywhere (paths.cpp); the calls are the
// platform's (posix/, win/).
#ifndef STARSIFT_PLATFORM_PATHS_H
#define STARSIFT_PLATFORM_PATHS_H

#include <cstdio>
#include <filesystem>
#include <string>

// The path `text` (UTF-8) names: in the system's wide form on Windows.
std::filesystem::path utf8_path(const std::string& text);

// The UTF-8 text of `path`, for opening it and for messages.
std::string utf8_text(const std::filesystem::path& path);

// Opens the file at `path` (UTF-8) as fopen does, in `mode`.
// @return the stream, or nullptr with errno set as fopen sets it.
std::FILE* open_utf8_file(const char* path, const char* mode);

// What lies at `path` (UTF-8), a link at its end followed, as stat tells.
enum class PathTarget {
    NONE, // stat fails: nothing there, a dangling link, or no access
    FOLDER,
    REGULAR_FILE, // a regular file
    OTHER,        // a device, a FIFO, a socket, ...
};
PathTarget path_target(const char* path);

// Whether `c` separates the folders of a path: "/", and on Windows "\"
// too; elsewhere "\" is a character of a file name like any other.
bool separates_folders(char c);

// Whether two characters of file names name the same: Windows tells its
// names apart without regard to case (cmd's psc_A*.GZ names psc_aaa.gz),
// POSIX systems by their bytes.
bool same_name_character(char a, char b);

#endif
