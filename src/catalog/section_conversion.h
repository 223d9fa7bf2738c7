// One section's conversion in a catalog run: under the section's lock,
// into <into>/<section>.mat (written beside it as <section>.mat.partial,
// which takes the name only after a clean conversion with a line saved)
// and its streams into <into>/<section>.log (also written beside it), the
// log ending with the section's line once the .mat has its name: a log
// without it tells of no conversion a later run may trust.
#ifndef STARSIFT_SECTION_CONVERSION_H
#define STARSIFT_SECTION_CONVERSION_H

#include "catalog_report.h"
#include "find_sections.h"
#include "input/thread_permit.h"
#include "platform/section_lock.h"
#include "scan/kernels/common.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// What every section's conversion in one catalog run shares.
struct ConversionSetting {
    std::filesystem::path into;                    // the outputs' folder
    OutputsLock* locks;                            // its lock file, held for the whole run
    bool force;                                    // convert sections up to date too
    std::FILE* err;                                // where an output left as it is is told
    const volatile std::sig_atomic_t* interrupted; // non-zero stops the run
    kernels::Variant kernels;                      // the scan's
    const ThreadPermit* thread_permit;             // a section's input thread starts once it allows
};

// "read in/psc_aag, in/psc_aag.gz passed over", where the section's folder
// held both of its files; else empty.
std::string input_note(const SectionInput& section);

// Converts `section` as `setting` says, where no other run holds it, the
// input's bytes read so far added to *bytes_read as it goes. Up to date
// again (another run may have converted it since it was looked at) or
// with a file at an output's place that is not starsift's, it is left as
// it is.
// @return its row of the report.
SectionRow convert_section(const SectionInput& section, const ConversionSetting& setting,
                           std::atomic<std::uintmax_t>* bytes_read);

#endif
