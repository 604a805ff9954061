#include "Utf8Text.h"

#include "qgdoc.h"

#include <wx/strconv.h>

namespace {

// Bytes the character starting with `lead` takes; 0 when `lead` starts none.
size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

bool IsStrictUtf8(const char* data, size_t size)
{
    for (size_t i = 0; i < size;) {
        if (data[i] == '\0') { // the decoder reads terminated strings
            ++i;
            continue;
        }
        // The decoder stops at the first byte that does not continue the
        // character, so it never reads past a whole character; a character
        // cut by the end of the data is refused here, before it is read.
        const size_t need = SequenceLength(static_cast<unsigned char>(data[i]));
        if (need == 0 || need > size - i)
            return false;
        int length = 0;
        bool valid = false;
        qgdoc_utf8_decode(data + i, &length, &valid);
        if (!valid || size_t(length) != need)
            return false;
        i += need;
    }
    return true;
}

wxString DecodeUtf8OrLatin1(const char* data, size_t size)
{
    if (size == 0)
        return wxString();
    if (IsStrictUtf8(data, size))
        return wxString::FromUTF8(data, size);
    return wxString(data, wxConvISO8859_1, size);
}

bool EncodeUtf8(const wxString& text, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const uint32_t c = uint32_t((*it).GetValue());
        if (c < 0x80) {
            bytes += char(c);
        } else if (c < 0x800) {
            bytes += char(0xC0 | (c >> 6));
            bytes += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            if (c >= 0xD800 && c <= 0xDFFF) {
                bytes.clear();
                return false;
            }
            bytes += char(0xE0 | (c >> 12));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
            bytes += char(0x80 | (c & 0x3F));
        } else if (c <= 0x10FFFF) {
            bytes += char(0xF0 | (c >> 18));
            bytes += char(0x80 | ((c >> 12) & 0x3F));
            bytes += char(0x80 | ((c >> 6) & 0x3F));
            bytes += char(0x80 | (c & 0x3F));
        } else {
            bytes.clear();
            return false;
        }
    }
    return true;
}
