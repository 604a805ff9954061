// Writing a file so that its readers only ever find the old content or the
// complete new one: the bytes go into a new temporary file beside it, which
// is renamed over it once everything has been written and flushed. A full
// disk, a folder that became read-only or a crash half-way leaves the old
// file as it was.
#pragma once

#include <wx/file.h>
#include <wx/string.h>

#include <cstddef>

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // An unfinished temporary file is removed.
    ~ReplacingFile();

    // Starts the new content of `path`. The temporary file is created
    // exclusively as "<path>.~N", with the first N whose name is free, so
    // that nothing left over or planted there (a file, a dangling link) is
    // written through or blocks the write. A path reached through symbolic
    // links is replaced where the links lead, so every link stays. False
    // when no temporary file could be made (Error tells why).
    bool Open(const wxString& path);
    // Appends bytes; false when they could not all be written.
    bool Write(const void* data, size_t size);
    // Flushes and closes the temporary file, gives it the old file's
    // permission bits and renames it over the file. False, with the old
    // file untouched and the temporary file gone, when any step failed.
    bool Commit();
    // Gives up: the temporary file goes, the old file stays.
    void Abandon();

    // The system's error code of the step that failed (errno values);
    // 0 before any failure.
    int Error() const { return error_; }

private:
    bool Fail(int error);

    wxFile file_;
    wxString temp_, target_;
    int error_ = 0;
};
