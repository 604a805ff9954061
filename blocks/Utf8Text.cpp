/*
 * Converts between wide text and bytes in two forms. In the file form, decoding falls back to
 * Latin-1 for malformed UTF-8, and encoding fails rather than write a character UTF-8 cannot hold.
 * In the compact in-memory form, the UTF-8 byte patterns are extended so that every wide code
 * survives. AppendCompactText and AppendDecodedText are inverses of each other, and
 * DecodeCompactText wraps the latter.
 */
#include "Utf8Text.h"

#include "utf8.h"

#include <wx/strconv.h>

wxString DecodeUtf8OrLatin1(const char* data, size_t size)
{
    if (size == 0)
        return wxString();
    if (utf8_valid(data, size))
        return wxString::FromUTF8(data, size);
    // Latin-1 maps each byte to one character, so this fallback cannot fail.
    return wxString(data, wxConvISO8859_1, size);
}

bool EncodeUtf8(const wxString& text, std::string& bytes)
{
    bytes.clear();
    // One byte per character is the least the result needs, and it is exact for ASCII text.
    bytes.reserve(text.length());
    return AppendUtf8(text.wx_str(), text.length(), bytes);
}

bool AppendUtf8(const wxChar* text, size_t length, std::string& bytes)
{
    const size_t before = bytes.size();
    for (size_t i = 0; i < length; ++i) {
        const uint32_t code = uint32_t(text[i]);
        if (code < 0x80) {
            bytes += char(code);
            continue;
        }
        char character[4];
        const int size = utf8_encode(code, character);
        if (size == 0) {
            // Cutting back to the starting size removes only this call's bytes and leaves earlier
            // content as it was.
            bytes.resize(before);
            return false;
        }
        bytes.append(character, size_t(size));
    }
    return true;
}

void AppendCompactText(std::string& bytes, const wchar_t* text, size_t length)
{
    size_t i = 0;
    while (i < length) {
        // Runs of ASCII, most of any design text, go in one piece.
        size_t run = i;
        while (run < length && uint32_t(text[run]) < 0x80)
            ++run;
        if (run > i) {
            const size_t at = bytes.size();
            bytes.resize(at + (run - i));
            for (size_t k = i; k < run; ++k)
                bytes[at + (k - i)] = char(text[k]);
            i = run;
            continue;
        }
        const uint32_t code = uint32_t(text[i++]);
        char out[7];
        int n = 0;
        // For example, U+00E9 is below 0x800 and becomes C3 A9: the lead byte holds the top bits
        // and the final continuation byte holds the low six. Codes from 0x110000 to 0x1FFFFF still
        // use the four-byte pattern, and surrogate codes use the three-byte one.
        if (code < 0x800) {
            out[n++] = char(0xC0 | (code >> 6));
        } else if (code < 0x10000) {
            out[n++] = char(0xE0 | (code >> 12));
            out[n++] = char(0x80 | ((code >> 6) & 0x3F));
        } else if (code < 0x200000) {
            out[n++] = char(0xF0 | (code >> 18));
            out[n++] = char(0x80 | ((code >> 12) & 0x3F));
            out[n++] = char(0x80 | ((code >> 6) & 0x3F));
        } else {
            // Beyond what UTF-8's patterns reach: a lead byte of its own
            // and six bytes of six bits each.
            out[n++] = char(0xF8);
            // The shifts run from 30 down to 6, then the final byte follows: that is seven bytes
            // in all, exactly the size of out.
            for (int shift = 30; shift >= 6; shift -= 6)
                out[n++] = char(0x80 | ((uint64_t(code) >> shift) & 0x3F));
        }
        out[n++] = char(0x80 | (code & 0x3F));
        bytes.append(out, size_t(n));
    }
}

void AppendDecodedText(wxString& text, const char* data, size_t size)
{
    // Decoded through a small buffer, appended a buffer at a time.
    wchar_t buffer[512];
    size_t held = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    while (i < size) {
        // Flushing before each character, not after, leaves the last partial buffer for the append
        // after the loop.
        if (held == sizeof buffer / sizeof buffer[0]) {
            text.append(buffer, held);
            held = 0;
        }
        const unsigned lead = bytes[i++];
        if (lead < 0x80) {
            buffer[held++] = wchar_t(lead);
            continue;
        }
        int more = 0;
        uint32_t code = 0;
        // 0xF8 is the compact form's own lead byte; its six continuation bytes carry the whole
        // code, so code starts at 0.
        if (lead == 0xF8) {
            more = 6;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            code = lead & 0x07;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            code = lead & 0x0F;
        } else {
            // Every other byte of 0x80 or above, a stray continuation byte included, is read as a
            // two-byte lead.
            more = 1;
            code = lead & 0x1F;
        }
        // Reading stops at the end of the data, so a cut-off sequence yields only the bits that
        // were read.
        for (; more > 0 && i < size; --more)
            code = (code << 6) | (bytes[i++] & 0x3F);
        buffer[held++] = wchar_t(code);
    }
    text.append(buffer, held);
}

wxString DecodeCompactText(const char* data, size_t size)
{
    wxString text;
    AppendDecodedText(text, data, size);
    return text;
}
