// IniFile: INI access by path with wide strings (UTF-8 in the file).
//
// A missing file reads as empty, and so does a name that holds no regular
// file (a FIFO, a device, a folder), which is never opened. Look-ups read the file once and keep its
// lines while the file stays as it was (the same file, size and time
// stamps), so that loading a target costs one read; every write opens and
// closes the file.
#pragma once

#include <wx/string.h>

#include <memory>

class IniFile {
public:
    explicit IniFile(const wxString& path) : filename(path) {}

    wxString filename;

    // The value as a number: base 16 when its second character is 'x' or
    // 'X', else base 10, read like strtol on a 32-bit long (so a text that is
    // no number gives 0). The default when the file, section or key is
    // missing or the value is empty. At most 63 bytes of it are read.
    long GetLong(const wxString& section, const wxString& key, long def) const;
    // The value (at most 1023 bytes); the default when file, section or key
    // is missing; an existing key with an empty value gives the empty text.
    wxString GetString(const wxString& section, const wxString& key,
                       const wxString& def = wxString()) const;
    // The name of key line `index` (from 0) of the section; empty past the
    // last key or when the file is missing.
    wxString GetKey(const wxString& section, int index) const;
    // Writes the value in decimal; true on success.
    bool PutLong(const wxString& section, const wxString& key, long value) const;
    // Writes the value; true on success.
    bool PutString(const wxString& section, const wxString& key, const wxString& value) const;

private:
    bool Find(const wxString& section, const wxString* key, int index, char* buffer, size_t size) const;

    // The lines of the file as last read, and what the file was then.
    struct Snapshot;
    mutable std::shared_ptr<const Snapshot> snapshot;
};
