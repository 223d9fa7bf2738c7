// The status line, fitted to its terminal.
#include "status_line.h"

#include <algorithm>
#include <vector>

namespace {

std::string joined(std::span<const StatusPart> parts, const std::vector<bool>& kept)
{
    std::string line;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!kept[i]) continue;
        // Tests the line, not i, since the first part may have been left out.
        if (!line.empty()) line += ", ";
        line += parts[i].text;
    }
    return line;
}

} // namespace

std::string fit_status_line(std::span<const StatusPart> parts, int width)
{
    const std::size_t room = width > 1 ? static_cast<std::size_t>(width - 1) : 0;
    std::vector<bool> kept(parts.size(), true);
    std::string line = joined(parts, kept);
    // `left` counts the parts still kept. Stopping at one leaves that part to the cut below, and
    // an empty `parts` never enters the loop.
    for (std::size_t left = parts.size(); line.size() > room && left > 1; --left) {
        std::size_t lowest = parts.size();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // An index of parts.size() means none chosen yet. The <= lets a later part of equal
            // rank win: ranks 2, 1, 1 lose index 2 first, then index 1.
            if (kept[i] && (lowest == parts.size() || parts[i].rank <= parts[lowest].rank)) lowest = i;
        }
        kept[lowest] = false;
        line = joined(parts, kept);
    }
    if (line.size() > room) line.resize(room);
    return line;
}

void write_status_line(std::FILE* err, const std::string& line, int width)
{
    const std::size_t room = width > 1 ? static_cast<std::size_t>(width - 1) : 0;
    // One write: the error stream is unbuffered, and a console is slow per write.
    std::string shown = "\r" + line;
    // Without this test, a line longer than the room would wrap the unsigned subtraction to a huge
    // count.
    if (line.size() < room) shown.append(room - line.size(), ' ');
    std::fputs(shown.c_str(), err);
    std::fflush(err);
}
