// The options of a catalog run: starsift --all [--jobs N] [--into DIR]
// [--force] [--] [path ...].
#ifndef STARSIFT_CATALOG_OPTIONS_H
#define STARSIFT_CATALOG_OPTIONS_H

#include <cstdio>
#include <string>
#include <vector>

struct CatalogOptions {
    unsigned jobs;                  // sections converted at once; 0: the processors usable
    std::string into;               // the folder of the .mat and .log files (UTF-8)
    bool force;                     // convert also the sections up to date
    std::vector<std::string> paths; // files and folders (UTF-8); none: the current folder
};

// Reads the arguments after "--all" (argv[2] on). @return true, or false
// after the error on `err` (an unknown option, a missing or bad value, an
// option typed with one dash or a slash: option_slip.h).
bool read_catalog_options(int argc, char** argv, CatalogOptions* options, std::FILE* err);

#endif
