// The catalog run's paths: UTF-8 text, as the command line gives it (on
// Windows, the process runs in the UTF-8 code page) and as every file is
// opened; the standard library's paths converted to and from it. A path
// made from plain text would take its bytes in another code page on
// Windows, and a name outside ASCII would name another file.
#ifndef STARSIFT_UTF8_PATH_H
#define STARSIFT_UTF8_PATH_H

#include <filesystem>
#include <string>

// The path `text` (UTF-8) names: in the system's wide form on Windows.
std::filesystem::path utf8_path(const std::string& text);

// The UTF-8 text of `path`, for opening it and for messages.
std::string utf8_text(const std::filesystem::path& path);

#endif
