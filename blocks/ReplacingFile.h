// Writing a file so that its readers only ever find the old content or the
// complete new one, for paths as the toolkit holds them: the file safety
// library's replacing write (FileSafety.h), which says how.
#pragma once

#include "FileSafety.h"

#include <wx/string.h>

#include <cstddef>
#include <string>

// The path in the file system's own bytes; false for a text the file
// system cannot hold (such a name cannot be opened or created).
bool FileSystemName(const wxString& path, std::string& name);

class ReplacingFile {
public:
    // What a symbolic link found at the path stands for.
    enum Links {
        // The file it leads to is replaced, and the link stays.
        FollowLinks = filesafety::ReplacingWriter::FollowLinks,
        // The link itself is replaced by the new file; what it leads to is
        // never touched.
        ReplaceLinks = filesafety::ReplacingWriter::ReplaceLinks,
    };

    // Starts the new content of `path`, written through "<path>.~N". False
    // when no temporary file could be made, or the name holds what is never
    // replaced (Error tells why).
    bool Open(const wxString& path, Links links = FollowLinks);
    // The same for a path in the file system's own bytes, whose temporary
    // file is first tried as `temporary` (a name beside it that the file's
    // format asks for) and then as `temporary` followed by 0, 1, 2, ...
    bool OpenNamed(const std::string& path, const std::string& temporary, Links links = FollowLinks);
    // Appends bytes; false when they could not all be written.
    bool Write(const void* data, size_t size) { return writer_.Write(data, size); }
    // Puts the new content in place, on the disk; false with the old file
    // untouched when it could not be.
    bool Commit() { return writer_.Commit(); }
    // Gives up: the temporary file goes, the old file stays.
    void Abandon() { writer_.Abandon(); }

    // The system's error code of the step that failed (errno values); 0
    // before any failure.
    int Error() const { return error_ ? error_ : writer_.Error(); }

private:
    filesafety::ReplacingWriter writer_;
    int error_ = 0;
};
