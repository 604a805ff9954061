// File safety for every file the programs open by name: a name is opened
// only when it holds a regular file, never waiting on what it holds; a file
// is written through a private temporary file beside it that takes its name
// in one step, and the folder is flushed before the write counts as done;
// files written into a folder stay inside that folder whatever happens to
// the names around them meanwhile. Without the toolkit, so that every
// library and program can build on it; the system's side is behind
// FileSystem.h.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace filesafety {

// An open file or folder of the system (a descriptor).
using Handle = int;
constexpr Handle NoHandle = -1;

// What a name holds. Link only where a link is not followed.
enum class Kind { Missing, Regular, Folder, Link, Other };

enum class Access { Read, ReadWrite };

// --- Files opened by name ---------------------------------------------------

// Opens the file `path` names, only when it is a regular file (a link to one
// is followed unless `followLinks` is false), for reading or for reading and
// writing in place. Anything else is never opened and never waited on: a
// FIFO, a device or a socket reads as a file that is not there (ENOENT), a
// folder gives EISDIR, a link that is not to be followed ELOOP. NoHandle with
// the system's error code on failure; `kind` (optional) tells what the name
// held.
Handle OpenRegular(const std::string& path, int& error, Kind* kind = nullptr,
                   Access access = Access::Read, bool followLinks = true);
// The same as a C stream ("rb", or "r+b" for ReadWrite); null on failure.
FILE* OpenRegularStream(const std::string& path, int& error, Kind* kind = nullptr,
                        Access access = Access::Read);
// The whole content of a regular file, read as OpenRegular opens it.
bool ReadRegular(const std::string& path, std::string& bytes, int& error, Kind* kind = nullptr);
void Close(Handle handle);

// What `path` names, links followed; Missing also when it cannot be
// looked at.
Kind KindOf(const std::string& path);
// True for a file the user may not, or chose not to, change: one without
// any write permission, or one the user may not write. Replacing it by a
// new file would get round that.
bool IsReadOnly(const std::string& path);
// Waits until what was written through the stream is on the disk; false
// with the system's error code when that failed.
bool FlushToDisk(FILE* stream, int& error);

// --- Names ------------------------------------------------------------------

// The file a path names with every symbolic link followed, also to a file
// that does not exist yet. A loop of links ends the following.
std::string ResolveLinks(const std::string& path);
// The folder part of a path ("." for a bare name, "/" for the root).
std::string FolderOf(const std::string& path);
// The name part of a path: what follows its last '/'.
std::string NameOf(const std::string& path);

// --- Folders ----------------------------------------------------------------

// An open folder: names inside it are made, renamed and removed there, even
// when its own name, or a name on its path, changes meanwhile. Copies share
// the one open folder.
class Folder {
public:
    // Opens the folder `path` names; links on the way and at its end are
    // followed (a folder chosen through a link is the folder it leads to).
    bool Open(const std::string& path, int& error);
    // Opens the folder `name` inside `parent`, made first when missing
    // (`make`). A link of that name is never followed (ELOOP), and any other
    // kind of entry is refused (ENOTDIR): nothing reached through it could
    // be told to lie inside `parent`. A folder made is flushed into
    // `parent`.
    bool OpenInside(const Folder& parent, const std::string& name, bool make, int& error);
    bool IsOpen() const { return handle_ != nullptr; }
    Handle Get() const;

    // True while `name` inside `parent` is still this very folder.
    bool IsStillInside(const Folder& parent, const std::string& name) const;
    // What `name` in this folder holds; a link is not followed.
    Kind KindOf(const std::string& name) const;
    // Removes the file or link `name` (never a folder) and flushes the
    // folder.
    bool Remove(const std::string& name, int& error) const;
    // Waits until the folder's entries are on the disk.
    bool Flush(int& error) const;

private:
    struct Owned;
    std::shared_ptr<const Owned> handle_;
};

// --- Writing ----------------------------------------------------------------

// Writes a file so that its readers only ever find the old content or the
// complete new one. The bytes go into a new temporary file beside it, made
// exclusively (nothing left over or planted at a name is written through)
// and private to its owner from the start. Commit flushes it, gives it the
// old file's permission bits (a new file gets those any new file would
// get), renames it over the file inside the open folder and flushes the
// folder, so that a write reported done is on the disk. A full disk, a
// folder that became read-only or a crash half-way leave the old file as it
// was. A name that holds anything but a regular file (or, where links are
// replaced, a link) is never replaced.
class ReplacingWriter {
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
    struct Options {
        Links links = FollowLinks;
        // The name (without folder) to write through first, when the file's
        // format asks for one; when it is taken, that name followed by 0, 1,
        // 2, ... Without one: "<name>.~0", "<name>.~1", ... A temporary name
        // longer than the folder takes is cut before its ending, so that a
        // file of any valid name can be written.
        std::string temporary;
    };

    ReplacingWriter() = default;
    ReplacingWriter(const ReplacingWriter&) = delete;
    ReplacingWriter& operator=(const ReplacingWriter&) = delete;
    // An unfinished temporary file is removed.
    ~ReplacingWriter();

    // Starts the new content of `path`, in the folder it names. False with
    // the reason in Error() when no temporary file could be made or the
    // name holds what is never replaced (EISDIR for a folder, EEXIST for
    // anything else).
    bool Open(const std::string& path, const Options& options);
    bool Open(const std::string& path) { return Open(path, Options()); }
    // The same for `name` inside an open folder.
    bool OpenInside(const Folder& folder, const std::string& name, const Options& options);
    // Appends bytes; false when they could not all be written (the write is
    // then given up).
    bool Write(const void* data, size_t size);
    // Puts the new content in place (see the class). False, with the old
    // file untouched and the temporary file gone, when any step before the
    // rename failed; false also when the folder could not be flushed after
    // it, with the new file in place but perhaps not on the disk.
    bool Commit();
    // Gives up: the temporary file goes, the old file stays.
    void Abandon();

    // The system's error code of the step that failed; 0 before any.
    int Error() const { return error_; }
    // The temporary file while it is being written, open for reading and
    // writing; NoHandle before Open and after Commit or Abandon.
    Handle Temporary() const { return file_; }

private:
    bool Fail(int error);

    Folder folder_;
    std::string name_, temporary_;
    Options options_;
    Handle file_ = NoHandle;
    int error_ = 0;
};

// --- Watching writes (for tests) --------------------------------------------

// The steps of a replacing write, in order.
enum class WriteStep {
    TemporaryCreated, // `name` is the temporary file
    Renamed,          // `name` is the file, now holding the new content
    FolderFlushed,    // `name` is the file; the write is done
};
// Called at each step with the folder the write happens in. None by
// default; tests install one to look at the files while they are written.
using WriteWatcher = void (*)(WriteStep step, Handle folder, const std::string& name);
void SetWriteWatcher(WriteWatcher watcher);

} // namespace filesafety
