// The per-section lock: what every platform's shares, the lock file's name
// and the byte of each section.
#include "platform/section_lock.h"

std::string lock_file_path(const std::string& folder_utf8)
{
    std::string path = folder_utf8.empty() ? std::string(".") : folder_utf8;
    if (path.back() != '/' && path.back() != '\\') path += '/';
    return path + LOCK_FILE_NAME;
}

std::uint64_t section_lock_offset(const std::string& section)
{
    // FNV-1a, 64 bits: the same byte for a name in every run and on every
    // platform, whatever the name's length.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : section) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return 1 + (hash & ((std::uint64_t{1} << 40) - 1));
}
