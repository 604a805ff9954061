// Reading script files as text in whatever encoding they came in.
#include "Script.h"
#include "ScriptText.h"
#include "Utf8Text.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>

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
    wxLogNull quiet; // an unreadable file is reported by the result
    wxFile file;
    const auto fail = [&](int code) {
        if (error)
            *error = code ? code : EIO;
        return false;
    };
    // One look at the path gives the real reason it cannot be read (a
    // folder on the way that may not be entered is no missing file), and
    // keeps a pipe or a device from being opened, which could wait forever.
    wxStructStat st;
    if (wxStat(path, &st) != 0)
        return fail(errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
    if (!S_ISREG(st.st_mode))
        return fail(ENOENT);
    if (!file.Open(path, wxFile::read))
        return fail(file.GetLastError());
    const wxFileOffset length = file.Length();
    if (length < 0)
        return fail(file.GetLastError());
    std::vector<char> bytes(size_t(length) + 1);
    if (length > 0 && file.Read(bytes.data(), size_t(length)) != ssize_t(length))
        return fail(file.GetLastError());
    if (error)
        *error = 0;
    text = DecodeScriptText(bytes.data(), size_t(length));
    return true;
}
