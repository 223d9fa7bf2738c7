// gzip streams for the tests, made with whichever deflate the build has
// (ISA-L's, else zlib's), and members taken apart to be changed.
#ifndef STARSIFT_GZIP_WRITER_H
#define STARSIFT_GZIP_WRITER_H

#include <string>

// One gzip member holding `text`, with the plain 10-byte header.
std::string gzip_member(const std::string& text);

// The same member with the given header flags set and their fields filled
// (FEXTRA, FNAME, FCOMMENT; FHCRC right unless `wrong_header_crc`).
std::string gzip_member_with_fields(const std::string& text, unsigned flags, bool wrong_header_crc = false);

#endif
