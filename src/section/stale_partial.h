// What an earlier catalog run may leave beside a section's .mat: the
// <output>.partial of a conversion that did not end well. Once the section
// has been converted whole into the .mat, that file is stale.
#ifndef STARSIFT_STALE_PARTIAL_H
#define STARSIFT_STALE_PARTIAL_H

// Removes <output_path>.partial where it is a Level 4 MAT-file as starsift
// writes them (existing_output.h), its matrix named `section_name`: its own
// partial file of that section. Anything else of that name is left as it is.
// @return true where such a file was removed.
bool remove_stale_partial(const char* output_path, const char* section_name);

#endif
