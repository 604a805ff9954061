#include "Utf8Text.h"

#include "utf8.h"

#include <wx/strconv.h>

wxString DecodeUtf8OrLatin1(const char* data, size_t size)
{
    if (size == 0)
        return wxString();
    if (utf8_valid(data, size))
        return wxString::FromUTF8(data, size);
    return wxString(data, wxConvISO8859_1, size);
}

bool EncodeUtf8(const wxString& text, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        char character[4];
        const int length = utf8_encode(uint32_t((*it).GetValue()), character);
        if (length == 0) {
            bytes.clear();
            return false;
        }
        bytes.append(character, size_t(length));
    }
    return true;
}
