#include "IniFile.h"

#include "IniCore.h"
#include "NumberText.h"
#include "Utf8Text.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Text from the file: UTF-8, or Latin-1 for bytes that are not UTF-8.
wxString FromFileText(const char* text)
{
    return DecodeUtf8OrLatin1(text, strlen(text));
}

// Looks a key up (or, with a null key, the key line `index`); false when the
// file, the section or the key is missing, or a name cannot be written in
// UTF-8 (no such name can be in the file).
bool Find(const wxString& path, const wxString& section, const wxString* key, int index,
          char* buffer, size_t size)
{
    std::string file8, section8, key8;
    if (!EncodeUtf8(path, file8) || !EncodeUtf8(section, section8) || (key && !EncodeUtf8(*key, key8)))
        return false;
    FILE* file = fopen(file8.c_str(), "rb");
    if (!file)
        return false;
    const int found = IniFindEntry(file, section8.c_str(), key ? key8.c_str() : nullptr, index, buffer, size);
    fclose(file);
    return found != 0;
}

} // namespace

long IniFile::GetLong(const wxString& section, const wxString& key, long def) const
{
    char buffer[64];
    if (!Find(filename, section, &key, 0, buffer, sizeof buffer) || !buffer[0])
        return def;
    const int base = (buffer[1] == 'x' || buffer[1] == 'X') ? 16 : 10;
    return StrToLong32(buffer, base);
}

wxString IniFile::GetString(const wxString& section, const wxString& key, const wxString& def) const
{
    char buffer[INI_LINE_MAX + 1];
    if (!Find(filename, section, &key, 0, buffer, sizeof buffer))
        return def;
    return FromFileText(buffer);
}

wxString IniFile::GetKey(const wxString& section, int index) const
{
    char buffer[INI_LINE_MAX + 1];
    if (!Find(filename, section, nullptr, index, buffer, sizeof buffer))
        return wxString();
    return FromFileText(buffer);
}

bool IniFile::PutLong(const wxString& section, const wxString& key, long value) const
{
    return PutString(section, key, wxString::Format("%ld", value));
}

bool IniFile::PutString(const wxString& section, const wxString& key, const wxString& value) const
{
    // A text UTF-8 cannot hold would be written as something else, or as
    // nothing: refuse it and leave the file as it is.
    std::string file8, section8, key8, value8;
    if (!EncodeUtf8(filename, file8) || !EncodeUtf8(section, section8) || !EncodeUtf8(key, key8)
        || !EncodeUtf8(value, value8))
        return false;
    return IniPutEntry(section8.c_str(), key8.c_str(), value8.c_str(), file8.c_str()) != 0;
}
