// The catalog run's status line on a terminal: fitted to the terminal's
// width, for a line longer than the terminal wraps, and every redraw then
// starts a new line instead of writing over the last.
#ifndef STARSIFT_STATUS_LINE_H
#define STARSIFT_STATUS_LINE_H

#include <cstdio>
#include <span>
#include <string>

// A part of the line ("3 of 92 sections", "0 failed"); the parts of higher
// rank are kept the longer where the width is short.
struct StatusPart {
    std::string text;
    int rank;
};

// The parts in their order, joined by ", ", in at most `width` - 1 columns
// (the last one is left free: a console wraps as soon as it is written):
// while too long, the part of lowest rank is left out (the latest of
// equals), and the last one left is cut at the width. One column a byte:
// the parts are ASCII.
std::string fit_status_line(std::span<const StatusPart> parts, int width);

// Writes `line` over the terminal's current one: a carriage return, the
// line, and blanks up to `width` - 1 columns, which cover whatever a longer
// line before it left; then flushes.
void write_status_line(std::FILE* err, const std::string& line, int width);

#endif
