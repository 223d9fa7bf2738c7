// The stale partial file of a section's earlier conversion.
#include "stale_partial.h"

#include "existing_output.h"
#include "output/matfile.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Whether the file's name region, after a Level 4 header, holds the
// section's name and its zero byte.
bool named_after(const std::string& path, const char* section_name)
{
    const std::size_t name_bytes = std::strlen(section_name) + 1;
    std::string bytes(MAT_HEADER_BYTES + name_bytes, '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    const std::size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return size == bytes.size() && std::memcmp(bytes.data() + MAT_HEADER_BYTES, section_name, name_bytes) == 0;
}

} // namespace

bool remove_stale_partial(const char* output_path, const char* section_name)
{
    const std::string partial = std::string(output_path) + ".partial";
    if (existing_output(partial.c_str()) != ExistingOutput::LEVEL4 || !named_after(partial, section_name)) return false;
    return std::remove(partial.c_str()) == 0;
}
