// An option typed as Windows programs take them (/all, /into) or with one
// dash (-all, -into): starsift's options take two, and such a word would
// otherwise be taken for a section's name, a path, or an unknown option.
#ifndef STARSIFT_OPTION_SLIP_H
#define STARSIFT_OPTION_SLIP_H

// The option `argument` stands for, "--all" for "/all" or "-all", where
// the word after its slash or dash (up to a "=" or ":" and its value, in
// any case) is one of starsift's options or the help and version words:
// all, into, jobs, force, help, version, and after a slash v. A slash word
// that is a file or folder there is a path, and stands for none; so is a
// word that is none of those (-v, -x, /data).
// @return the option with its two dashes, or nullptr.
const char* option_meant(const char* argument);

#endif
