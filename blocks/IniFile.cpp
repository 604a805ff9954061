#include "IniFile.h"

#include "IniCore.h"
#include "NumberText.h"

#include <cstdio>

namespace {

// Text from the file: UTF-8, or Latin-1 for bytes that are not UTF-8.
wxString FromFileText(const char* text)
{
    wxString s = wxString::FromUTF8(text);
    if (s.empty() && *text)
        s = wxString(text, wxConvISO8859_1);
    return s;
}

// Looks a key up; false when the file, the section or the key is missing.
bool Find(const wxString& path, const wxString& section, const char* key, int index, char* buffer,
          size_t size)
{
    FILE* file = fopen(path.utf8_str(), "rb");
    if (!file)
        return false;
    const int found = IniFindEntry(file, section.utf8_str(), key, index, buffer, size);
    fclose(file);
    return found != 0;
}

} // namespace

long IniFile::GetLong(const wxString& section, const wxString& key, long def) const
{
    char buffer[64];
    if (!Find(filename, section, key.utf8_str(), 0, buffer, sizeof buffer) || !buffer[0])
        return def;
    const int base = (buffer[1] == 'x' || buffer[1] == 'X') ? 16 : 10;
    return StrToLong32(buffer, base);
}

wxString IniFile::GetString(const wxString& section, const wxString& key, const wxString& def) const
{
    char buffer[INI_LINE_MAX + 1];
    if (!Find(filename, section, key.utf8_str(), 0, buffer, sizeof buffer))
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
    return IniPutEntry(section.utf8_str(), key.utf8_str(), value.utf8_str(), filename.utf8_str()) != 0;
}
