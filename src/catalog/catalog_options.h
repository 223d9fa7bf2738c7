// The options of a catalog run, as the command line gives them
// (cli/catalog_arguments.h).
#ifndef STARSIFT_CATALOG_OPTIONS_H
#define STARSIFT_CATALOG_OPTIONS_H

#include <string>
#include <vector>

struct CatalogOptions {
    unsigned jobs;                  // sections converted at once; 0: the processors usable
    std::string into;               // the folder of the .mat and .log files (UTF-8)
    bool force;                     // convert also the sections up to date
    std::vector<std::string> paths; // files and folders (UTF-8); none: the current folder
};

#endif
