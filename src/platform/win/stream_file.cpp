// The files behind the standard streams, on Windows.
#include "platform/stream_file.h"

#include "platform/paths.h"

#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

bool file_id(std::FILE* file, FILE_ID_INFO* id)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandleEx(handle, FileIdInfo, id, sizeof *id) != 0;
}

} // namespace

bool is_file_of_stream(const char* path, std::FILE* stream)
{
    std::FILE* named = open_utf8_file(path, "rb");
    if (named == nullptr) return false; // not there yet: nothing to lose
    FILE_ID_INFO open{};
    FILE_ID_INFO other{};
    const bool known = file_id(stream, &open) && file_id(named, &other);
    std::fclose(named);
    // Wine leaves the volume of a standard handle 0: then the file index alone.
    const bool same_volume = open.VolumeSerialNumber == other.VolumeSerialNumber || open.VolumeSerialNumber == 0
                          || other.VolumeSerialNumber == 0;
    return known && same_volume && std::memcmp(&open.FileId, &other.FileId, sizeof open.FileId) == 0;
}

bool stream_is_device(std::FILE* stream)
{
    // A console, NUL or a serial port.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR;
}

void read_stream_as_binary(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }
