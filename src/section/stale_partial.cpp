// The stale partial file of a section's earlier conversion.
#include "stale_partial.h"

#include "existing_output.h"

#include <cstdio>
#include <string>

bool remove_stale_partial(const char* output_path, const char* section_name)
{
    const std::string partial = std::string(output_path) + ".partial";
    if (!read_section_matrix(partial, section_name).ours) return false;
    return std::remove(partial.c_str()) == 0;
}
