#include "utf8.h"

namespace {

uint32_t give(uint32_t code, int n, bool ok, int* length, bool* valid)
{
    if (length)
        *length = n;
    if (valid)
        *valid = ok;
    return code;
}

} // namespace

uint32_t utf8_decode(const char* data, size_t size, int* length, bool* valid)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(data);
    if (!s || size == 0)
        return give(0, 0, false, length, valid);
    const unsigned char b = s[0];
    if (b < 0x80)
        return give(b, 1, true, length, valid);
    // The lead byte sets the length and the range of the second byte, which
    // is what keeps out overlong forms, surrogates and codes beyond U+10FFFF.
    int n;
    unsigned char lo = 0x80, hi = 0xBF;
    uint32_t code;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        code = b & 0x0F;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        code = b & 0x07;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        return give(b, 1, false, length, valid);
    }
    // Stops at the first byte that does not continue the character, so
    // nothing past it is read.
    for (int i = 1; i < n; ++i) {
        if (size_t(i) >= size)
            return give(b, 1, false, length, valid);
        const unsigned char c = s[i];
        const unsigned char min = i == 1 ? lo : 0x80, max = i == 1 ? hi : 0xBF;
        if (c < min || c > max)
            return give(b, 1, false, length, valid);
        code = code << 6 | (c & 0x3F);
    }
    return give(code, n, true, length, valid);
}

uint32_t utf8_decode_text(const char* text, int* length, bool* valid)
{
    if (!text || !text[0])
        return give(0, 0, false, length, valid);
    // The terminator continues no character, and the decoder reads nothing
    // past the first byte that does not, so no length is needed.
    return utf8_decode(text, SIZE_MAX, length, valid);
}

bool utf8_valid(const char* data, size_t size)
{
    for (size_t i = 0; i < size;) {
        int length;
        bool valid;
        utf8_decode(data + i, size - i, &length, &valid);
        if (!valid)
            return false;
        i += size_t(length);
    }
    return true;
}

int utf8_encode(uint32_t code, char* bytes)
{
    if (code < 0x80) {
        bytes[0] = char(code);
        return 1;
    }
    if (code < 0x800) {
        bytes[0] = char(0xC0 | (code >> 6));
        bytes[1] = char(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        if (code >= 0xD800 && code <= 0xDFFF)
            return 0;
        bytes[0] = char(0xE0 | (code >> 12));
        bytes[1] = char(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = char(0x80 | (code & 0x3F));
        return 3;
    }
    if (code > 0x10FFFF)
        return 0;
    bytes[0] = char(0xF0 | (code >> 18));
    bytes[1] = char(0x80 | ((code >> 12) & 0x3F));
    bytes[2] = char(0x80 | ((code >> 6) & 0x3F));
    bytes[3] = char(0x80 | (code & 0x3F));
    return 4;
}
