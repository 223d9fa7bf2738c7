// cmd's slip with a folder's quoted path: in "Données\" the backslash keeps
// the closing quote, so the program is handed Données" (and where more
// words follow, they join it: "C:\My Data\" --into out gives one argument,
// C:\My Data" --into out). A path that holds a quote and is not found gets
// a hint of how to type it.
#ifndef STARSIFT_QUOTE_SLIP_H
#define STARSIFT_QUOTE_SLIP_H

#include <cstdio>

// Where `path` holds a double quote, writes on `err` the line that says
// how cmd came to leave it there and how to type the path instead, with
// the path up to the quote; else writes nothing.
void hint_at_quote_slip(const char* path, std::FILE* err);

#endif
