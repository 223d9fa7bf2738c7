// Making and naming the program's own files: a file is created new, never
// opened through a name that already exists (a link there would have the
// bytes written into a file of someone else's), and it takes its final
// name by a rename that replaces what lies there, never by writing into it.
#ifndef STARSIFT_PLATFORM_FILES_H
#define STARSIFT_PLATFORM_FILES_H

#include <cstdio>
#include <string>

// Creates the file at `path` (UTF-8) and opens it for writing, binary or
// in text mode. Fails, with errno EEXIST, where anything already has that
// name: a file, a folder, a link (dangling too).
// @return the stream, or nullptr with errno set.
std::FILE* create_new_file(const std::string& path, bool text);

// Renames the file `from` to `to` (both UTF-8, in one folder), replacing
// a file that has that name. The file replaced is held open across the
// rename where the system allows (not Windows): its pages are then freed
// at the close, outside the rename, which holds the folder while it runs.
// @return 0, or the errno of the failure.
int replace_file(const std::string& from, const std::string& to);

// Whether the errno `error` says the disk is full: no room left, or the
// user's quota spent where the system has quotas.
bool is_disk_full_error(int error);

// Removes the file at `path` (UTF-8); a link is removed, not its target.
// @return 0, or the errno of the failure (ENOENT where nothing was there).
int remove_file(const std::string& path);

#endif
