// UTF-8 text decoded to UTF-16 as it comes, in pieces cut at any byte: the
// form a Windows console's own call takes.
#ifndef STARSIFT_UTF8_DECODER_H
#define STARSIFT_UTF8_DECODER_H

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of a character the last piece cut off, waiting for the rest.
struct Utf8Decoder {
    unsigned char pending[4];
    std::size_t pending_size; // 0 to 3
};

// Decodes `bytes`, the piece that follows what `decoder` holds from the
// pieces before. A character cut at the piece's end waits in `decoder` for
// the next piece. A byte that cannot begin or continue a character (a
// stray continuation byte, an overlong form, a surrogate's form, past
// U+10FFFF) is replaced by U+FFFD, one for each maximal part of a
// character that was begun, as the Unicode Standard recommends; a
// character above U+FFFF is its surrogate pair.
// @return the UTF-16 code units of the whole characters the piece ends.
std::u16string decode_utf8_piece(Utf8Decoder* decoder, std::string_view bytes);

// The end of the text: a character still waiting was cut short.
// @return U+FFFD where a character waited, else nothing; `decoder` is then
//         empty.
std::u16string finish_utf8(Utf8Decoder* decoder);

#endif
