#include "IniFile.h"

#include "FileSafety.h"
#include "IniCore.h"
#include "NumberText.h"
#include "Utf8Text.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <time.h>

namespace {

// Text from the file: UTF-8, or Latin-1 for bytes that are not UTF-8.
wxString FromFileText(const char* text)
{
    return DecodeUtf8OrLatin1(text, strlen(text));
}

// What tells one state of a file from another.
struct FileStamp {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified, changed;

    explicit FileStamp(const struct stat& st)
        : device(st.st_dev), inode(st.st_ino), size(st.st_size), modified(st.st_mtim), changed(st.st_ctim)
    {
    }
    bool operator==(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
            && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// Files larger than this are read for each look-up instead of being kept.
const off_t KEPT_FILE_MAX = 1 << 20;

// A change within the same tick of the file system's clock can leave the
// stamp as it was. Lines are kept only of a file whose last change lies
// this far back: any later change then gives it a newer change time.
const double SETTLED_SECONDS = 1.0;

bool HasSettled(const struct stat& st)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double age = double(now.tv_sec - st.st_ctim.tv_sec) + double(now.tv_nsec - st.st_ctim.tv_nsec) * 1e-9;
    return age >= SETTLED_SECONDS;
}

} // namespace

struct IniFile::Snapshot {
    std::string path;
    FileStamp stamp;
    IniLines lines;
};

// Looks a key up (or, with a null key, the key line `index`); false when the
// file, the section or the key is missing, or a name cannot be written in
// UTF-8 (no such name can be in the file).
bool IniFile::Find(const wxString& section, const wxString* key, int index, char* buffer,
                   size_t size) const
{
    std::string file8, section8, key8;
    if (!EncodeUtf8(filename, file8) || !EncodeUtf8(section, section8) || (key && !EncodeUtf8(*key, key8)))
        return false;
    const char* keyText = key ? key8.c_str() : nullptr;

    // A missing file reads as empty, and so does a name that holds no
    // regular file (a FIFO, a device): those are never opened.
    struct stat st {};
    if (stat(file8.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        snapshot.reset();
        return false;
    }
    if (snapshot && snapshot->path == file8 && snapshot->stamp == FileStamp(st))
        return snapshot->lines.Find(section8.c_str(), keyText, index, buffer, size) != 0;

    snapshot.reset();
    int error = 0;
    FILE* file = filesafety::OpenRegularStream(file8, error);
    if (!file)
        return false;
    int found = 0;
    struct stat opened {};
    if (fstat(fileno(file), &opened) == 0 && opened.st_size <= KEPT_FILE_MAX && HasSettled(opened)) {
        auto kept = std::make_shared<Snapshot>(Snapshot{ file8, FileStamp(opened), IniLines() });
        if (kept->lines.Read(file)) {
            found = kept->lines.Find(section8.c_str(), keyText, index, buffer, size);
            snapshot = std::move(kept);
        } else {
            rewind(file);
            found = IniFindEntry(file, section8.c_str(), keyText, index, buffer, size);
        }
    } else {
        found = IniFindEntry(file, section8.c_str(), keyText, index, buffer, size);
    }
    fclose(file);
    return found != 0;
}

long IniFile::GetLong(const wxString& section, const wxString& key, long def) const
{
    char buffer[64];
    if (!Find(section, &key, 0, buffer, sizeof buffer) || !buffer[0])
        return def;
    const int base = (buffer[1] == 'x' || buffer[1] == 'X') ? 16 : 10;
    return StrToLong32(buffer, base);
}

wxString IniFile::GetString(const wxString& section, const wxString& key, const wxString& def) const
{
    char buffer[INI_LINE_MAX + 1];
    if (!Find(section, &key, 0, buffer, sizeof buffer))
        return def;
    return FromFileText(buffer);
}

wxString IniFile::GetKey(const wxString& section, int index) const
{
    char buffer[INI_LINE_MAX + 1];
    if (!Find(section, nullptr, index, buffer, sizeof buffer))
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
