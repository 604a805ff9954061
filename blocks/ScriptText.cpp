// Reading script files as text in whatever encoding they came in.
#include "Script.h"
#include "ScriptText.h"
#include "Utf8Text.h"

#include "FileSafety.h"
#include "ReplacingFile.h"

#include <wx/strconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool StartsWithBytes(const char* data, size_t size, const char* mark, size_t length)
{
    return size >= length && std::memcmp(data, mark, length) == 0;
}

wxString Decode(const char* data, size_t size, const wxMBConv& conv)
{
    return wxString(data, conv, size);
}

} // namespace

wxString DecodeScriptText(const char* data, size_t size)
{
    if (StartsWithBytes(data, size, "\xEF\xBB\xBF", 3))
        return DecodeUtf8OrLatin1(data + 3, size - 3);
    // UTF-32 marks first: the UTF-32 LE mark begins with the UTF-16 LE one.
    if (StartsWithBytes(data, size, "\xFF\xFE\0\0", 4))
        return Decode(data + 4, size - 4, wxMBConvUTF32LE());
    if (StartsWithBytes(data, size, "\0\0\xFE\xFF", 4))
        return Decode(data + 4, size - 4, wxMBConvUTF32BE());
    if (StartsWithBytes(data, size, "\xFF\xFE", 2))
        return Decode(data + 2, size - 2, wxMBConvUTF16LE());
    if (StartsWithBytes(data, size, "\xFE\xFF", 2))
        return Decode(data + 2, size - 2, wxMBConvUTF16BE());
    return DecodeUtf8OrLatin1(data, size);
}

wxString ScriptFileName(const wxString& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == wxString::npos ? path : path.Mid(slash + 1);
}

bool ReadScriptText(const wxString& path, wxString& text, int* error)
{
    const auto fail = [&](int code) {
        if (error)
            *error = code ? code : EIO;
        return false;
    };
    std::string name;
    if (!FileSystemName(path, name))
        return fail(EILSEQ);
    // Only a regular file is opened: a pipe or a device reads as a file
    // that is not there, since opening or reading one could wait forever.
    std::string bytes;
    int code = 0;
    if (!filesafety::ReadRegular(name, bytes, code))
        return fail(code);
    if (error)
        *error = 0;
    text = DecodeScriptText(bytes.data(), bytes.size());
    return true;
}

bool CanOpenScript(const wxString& path, int& error)
{
    std::string name;
    if (!FileSystemName(path, name)) {
        error = EILSEQ;
        return false;
    }
    FILE* file = filesafety::OpenRegularStream(name, error);
    if (!file)
        return false;
    std::fclose(file);
    return true;
}
