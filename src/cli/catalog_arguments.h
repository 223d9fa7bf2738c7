// The arguments of a catalog run: starsift --all [--jobs N] [--into DIR]
// [--force] [--] [path ...].
#ifndef STARSIFT_CLI_CATALOG_ARGUMENTS_H
#define STARSIFT_CLI_CATALOG_ARGUMENTS_H

#include "catalog/catalog_options.h"
#include "line_refusal.h"

struct CatalogArguments {
    CatalogOptions options;
    LineRefusal refusal; // fault NONE: the options stand
};

// Reads the arguments after "--all", argv[first] on: the options and the
// paths, or the first that is refused (an unknown option, a missing or bad
// value, an option typed with one dash or a slash: option_slip.h).
// Nothing is written.
CatalogArguments read_catalog_arguments(int argc, char** argv, int first);

#endif
