// What already lies where a run's output goes.
#include "existing_output.h"

#include "output/matfile.h"

#include <cerrno>

#include <sys/stat.h>

ExistingOutput existing_output(const char* path)
{
    struct stat status {};
    if (stat(path, &status) != 0) return ExistingOutput::NOTHING;
    if (S_ISDIR(status.st_mode)) return ExistingOutput::FOLDER;
    if (!S_ISREG(status.st_mode)) return ExistingOutput::DEVICE;
    if (status.st_size == 0) return ExistingOutput::EMPTY;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return ExistingOutput::UNREADABLE;
    unsigned char bytes[MAT_HEADER_BYTES];
    const std::size_t size = std::fread(bytes, 1, sizeof bytes, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        errno = EIO;
        return ExistingOutput::UNREADABLE;
    }
    switch (mat_file_level(bytes, size)) {
    case MatLevel::LEVEL4: return ExistingOutput::LEVEL4;
    case MatLevel::LATER: return ExistingOutput::LATER_LEVEL;
    case MatLevel::NONE: break;
    }
    return ExistingOutput::OTHER_FILE;
}

void report_output_kept(std::FILE* err, ExistingOutput found, const char* path)
{
    const char* what = found == ExistingOutput::LATER_LEVEL ? "is a MAT-file of another level" : "is not a MAT-file";
    std::fprintf(err, "Error: The output exists and %s, so it is left as it is: %s\n", what, path);
}
