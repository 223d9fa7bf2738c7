// UTF-8 to UTF-16, a piece at a time.
#include "text/utf8_decoder.h"

namespace {

constexpr char16_t REPLACEMENT = 0xFFFD;

// How many bytes a character that begins with `lead` has: 1 to 4, or 0
// for a byte no character begins with.
std::size_t length_of(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `byte` may follow `lead` as its character's second byte: the
// ranges that leave out overlong forms, surrogates and what lies past
// U+10FFFF. Every later byte is 80 to BF.
bool second_byte_fits(unsigned char lead, unsigned char byte)
{
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    return byte >= low && byte <= high;
}

void append_code_point(std::u16string* text, char32_t code_point)
{
    if (code_point < 0x10000) {
        text->push_back(static_cast<char16_t>(code_point));
        return;
    }
    code_point -= 0x10000;
    text->push_back(static_cast<char16_t>(0xD800 + (code_point >> 10)));
    text->push_back(static_cast<char16_t>(0xDC00 + (code_point & 0x3FF)));
}

char32_t code_point_of(const unsigned char* bytes, std::size_t length)
{
    constexpr unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code_point = bytes[0] & LEAD_BITS[length];
    for (std::size_t i = 1; i < length; ++i) code_point = (code_point << 6) | (bytes[i] & 0x3F);
    return code_point;
}

// One byte more for the character `decoder` holds (or begins): the
// character's units once it is whole, U+FFFD where the byte cannot go on
// with it (the byte then counts again, as the start of what follows).
void take_byte(Utf8Decoder* decoder, unsigned char byte, std::u16string* text)
{
    if (decoder->pending_size == 0) {
        const std::size_t length = length_of(byte);
        if (length == 0) {
            text->push_back(REPLACEMENT);
        } else if (length == 1) {
            text->push_back(byte);
        } else {
            decoder->pending[0] = byte;
            decoder->pending_size = 1;
        }
        return;
    }
    const unsigned char lead = decoder->pending[0];
    const bool fits = decoder->pending_size == 1 ? second_byte_fits(lead, byte) : (byte & 0xC0) == 0x80;
    if (!fits) {
        decoder->pending_size = 0;
        text->push_back(REPLACEMENT);
        take_byte(decoder, byte, text);
        return;
    }
    decoder->pending[decoder->pending_size++] = byte;
    if (decoder->pending_size == length_of(lead)) {
        append_code_point(text, code_point_of(decoder->pending, decoder->pending_size));
        decoder->pending_size = 0;
    }
}

} // namespace

std::u16string decode_utf8_piece(Utf8Decoder* decoder, std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size() + decoder->pending_size);
    for (const char c : bytes) take_byte(decoder, static_cast<unsigned char>(c), &text);
    return text;
}

std::u16string finish_utf8(Utf8Decoder* decoder)
{
    std::u16string text;
    if (decoder->pending_size != 0) text.push_back(REPLACEMENT);
    decoder->pending_size = 0;
    return text;
}
