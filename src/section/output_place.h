// Where a run's output is written. A regular file's place (a file there
// or none yet) is written beside its name, as <output>.partial, a file made
// new, which takes the output's name by a rename once the run has ended
// as its naming rule says (run_section.h): until then the file at the
// output's name stays as it was, and a damaged input never leaves its
// numbers there. A device (/dev/null) is written in place.
#ifndef STARSIFT_OUTPUT_PLACE_H
#define STARSIFT_OUTPUT_PLACE_H

#include "platform/section_lock.h"

#include <cstdio>
#include <string>

struct OutputPlace {
    std::string path;    // the file that takes the output: as named, or
                         // the target of a link named as the output
    std::string written; // where the bytes go: <path>.partial, or path itself
    bool beside;         // written beside its name (`written` != `path`)
    std::string folder;  // the folder of `path` ("." for none named)
    std::string key;     // the output's name in its folder less ".mat": the
                         // lock's name for it, a section's name in a catalog run
    int follow_error;    // 0, or why a link on the way to the file may not
                         // be followed (EACCES: link_following.h); `path`
                         // is then the output as named
};

// The place of the output named `output_path`. Where `follow_link` (the
// single run, whose user named the output), a link named as the output is
// followed to the file it names, and that file takes the output, unless
// the rule for links in shared sticky folders refuses a link on the way
// (`follow_error`, which the caller reports); else the caller has refused
// links.
OutputPlace place_output(const char* output_path, bool follow_link);

// Opens the file the output is written to: for a place beside its name,
// after removing a <path>.partial of section `section` that an earlier
// run left (the caller holds the output's lock), a file made new; a
// device as it is. Every failure is reported on `err`, naming the output.
// @return the stream, or nullptr with errno set.
std::FILE* open_placed_output(const OutputPlace& place, const char* section, std::FILE* err);

// Where the lock of the folder `folder` could not be opened (`opening`)
// because of the file at its name, writes on `err` why, naming it:
// something that is not starsift's lock file stands there (a link, a
// folder, a pipe, a file that holds bytes), left as it is; or a lock file
// this user may not open for writing, another user's. @return whether that
// was the cause.
bool report_foreign_lock_file(std::FILE* err, const std::string& folder, const LockOpening& opening);

#endif
