// Names that come from outside the program (paths, arguments, the name it
// was invoked by) as its messages show them: a name holding terminal
// controls, a newline or bytes that are no UTF-8 would otherwise reach the
// terminal raw, clear the screen, set its title or forge a message line.
#ifndef STARSIFT_SHOWN_TEXT_H
#define STARSIFT_SHOWN_TEXT_H

#include <string>
#include <string_view>

// `name` as it is where every character of it is printable (printable
// ASCII, and UTF-8 sequences of printable characters: "Données 日本"
// stays). Otherwise quoted as GNU tools quote a file name: between single
// quotes, a newline as \n, a tab as \t, a quote or backslash as \' or \\,
// and each byte of any other non-printable character as \xHH (C0 controls,
// DEL, the C1 controls U+0080 to U+009F, the bidirectional overrides and
// isolates and the line and paragraph separators, which reorder or break
// what a terminal shows) and of each byte that is no UTF-8. The result is
// always printable, so showing it again leaves it as it is.
std::string shown_name(std::string_view name);

// `name` as a command the program suggests types it: as shown_name shows
// it, and where that is the name itself and holds a space, between double
// quotes, so that the suggestion pasted into a shell or cmd takes it as
// one argument.
std::string shown_argument(std::string_view name);

#endif
