// Writing a file so that its readers only ever find the old content or the
// complete new one: the bytes go into a new temporary file beside it, which
// is renamed over it once everything has been written and flushed. A full
// disk, a folder that became read-only or a crash half-way leaves the old
// file as it was.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

class ReplacingFile {
public:
    // What a symbolic link found at the path stands for.
    enum Links {
        // The file it leads to is replaced, and the link stays (a file the
        // user keeps elsewhere and reaches through a link).
        FollowLinks,
        // The link itself is replaced by the new file; what it leads to is
        // never touched (files written into a folder that others may have
        // prepared).
        ReplaceLinks,
    };

    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // An unfinished temporary file is removed.
    ~ReplacingFile();

    // Starts the new content of `path`. The temporary file is created
    // exclusively as "<path>.~N", with the first N whose name is free, so
    // that nothing left over or planted there (a file, a dangling link) is
    // written through or blocks the write. It is readable by its owner
    // only until Commit gives it its final rights. False when no temporary
    // file could be made (Error tells why).
    bool Open(const wxString& path, Links links = FollowLinks);
    // The same for a path in the file system's own bytes, whose temporary
    // file is first tried as `temporary` (a name beside it that the file's
    // format asks for) and then, when that name is taken, as `temporary`
    // followed by 0, 1, 2, ...
    bool OpenNamed(const std::string& path, const std::string& temporary,
                   Links links = FollowLinks);
    // Appends bytes; false when they could not all be written.
    bool Write(const void* data, size_t size);
    // Flushes and closes the temporary file, gives it the old file's
    // permission bits (a new file gets the ones any new file would get) and
    // renames it over the file. False, with the old file untouched and the
    // temporary file gone, when any step failed.
    bool Commit();
    // Gives up: the temporary file goes, the old file stays.
    void Abandon();

    // The system's error code of the step that failed (errno values);
    // 0 before any failure.
    int Error() const { return error_; }

    // The file a path names with every symbolic link followed, also to a
    // file that does not exist yet: what FollowLinks replaces.
    static std::string FileBehind(const std::string& path);

    // Called with the temporary file's name once it has been created, or
    // nothing. For tests that look at the file while it is being written.
    static void (*createdHook)(const std::string& temporary);

private:
    bool Start(const std::string& path, const std::string& temporary, Links links);
    bool Fail(int error);

    int fd_ = -1;
    std::string temp_, target_;
    Links links_ = FollowLinks;
    int error_ = 0;
};
