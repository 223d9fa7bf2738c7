// The per-section lock: what every platform's shares, the lock file's name
// and the byte of each section.
#include "platform/section_lock.h"

#include "platform/section_lock_bytes.h"

#include <cerrno>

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

LockResult take_section_lock(OutputsLock* lock, const std::string& section)
{
    const std::uint64_t offset = section_lock_offset(section);
    const std::lock_guard<std::mutex> guarded(lock->guard);
    if (lock->handle == -1) return {LockTake::FAILED, EBADF};
    if (lock->held.contains(offset)) return {LockTake::HELD_BY_ANOTHER_RUN, 0};
    const ByteLock taken = lock_section_byte(*lock, offset);
    if (taken.refused) return {LockTake::HELD_BY_ANOTHER_RUN, 0};
    if (taken.error != 0) return {LockTake::FAILED, taken.error};
    lock->held.insert(offset);
    return {LockTake::TAKEN, 0};
}

void release_section_lock(OutputsLock* lock, const std::string& section)
{
    const std::uint64_t offset = section_lock_offset(section);
    const std::lock_guard<std::mutex> guarded(lock->guard);
    if (lock->held.erase(offset) == 0) return;
    unlock_section_byte(*lock, offset);
}
