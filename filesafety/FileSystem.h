// The operating system's side of file safety: the few calls the rules in
// FileSafety.cpp are built from. Each platform has one file that implements
// them (FileSystemPosix.cpp here), chosen by the build; nothing else in the
// library, or above it, calls the system for these things.
#pragma once

#include "FileSafety.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace filesafety::os {

// What a name in a folder is.
struct Entry {
    Kind kind = Kind::Missing;
    unsigned rights = 0; // the permission bits (0777) of a regular file
    uint64_t device = 0, inode = 0;
};

// The handle that stands for the process's current folder, for paths
// given as they are.
Handle CurrentFolder();

// What `name` in `folder` is (a link followed or not); false with the
// system's error code when it cannot be looked at. A missing name is no
// failure: its kind is Missing.
bool Look(Handle folder, const std::string& name, bool followLinks, Entry& entry, int& error);
// What an open handle stands for.
bool LookOpen(Handle handle, Entry& entry, int& error);

// Opens `name` only when it is a regular file: what the name is now is
// looked at first, so that nothing else is ever opened, and the file opened
// is looked at again, without ever waiting on what took the name in
// between. `kind` tells what was found (Regular also when opening it
// failed for another reason).
Handle OpenRegular(Handle folder, const std::string& name, Access access, bool followLinks,
                   Kind& kind, int& error);
// Opens the folder `name` (a link followed or not).
Handle OpenFolder(Handle folder, const std::string& name, bool followLinks, int& error);
bool MakeFolder(Handle folder, const std::string& name, int& error);

// Creates a new file `name`, readable and writable by its owner only, and
// only when no entry of that name exists (a link there is not followed):
// EEXIST when one does.
Handle CreateNew(Handle folder, const std::string& name, int& error);
bool WriteAll(Handle file, const void* data, size_t size, int& error);
// Reads up to `size` bytes: the count, 0 at the end, -1 on failure.
long Read(Handle file, void* data, size_t size, int& error);
// Waits until what was written is on the disk. A file system that cannot
// flush is taken as flushed.
bool FlushFile(Handle file, int& error);
bool SetRights(Handle file, unsigned rights, int& error);
bool Close(Handle handle, int& error);
void CloseQuietly(Handle handle);

// Gives `from` the name `to` in the same folder, replacing what had it.
bool Rename(Handle folder, const std::string& from, const std::string& to, int& error);
// Removes a file or a link (never a folder) of that name.
bool Remove(Handle folder, const std::string& name, int& error);
// Waits until the folder's entries (names made, renamed, removed) are on
// the disk. A file system that cannot flush folders is taken as flushed.
bool FlushFolder(Handle folder, int& error);

// The longest name (in bytes) the folder takes.
size_t NameLimit(Handle folder);
// True when the user may write the named file.
bool MayWrite(Handle folder, const std::string& name);
// The rights a file made now in `folder` would get when it asks for read
// and write for everybody, learnt without changing anything the process
// shares between its threads.
unsigned NewFileRights(Handle folder);

// The text of the symbolic link at `path`; false when it is none.
bool ReadLink(const std::string& path, std::string& target);

// The handle as a C stream, which then owns it; null (the handle closed)
// when none can be made.
FILE* StreamOf(Handle handle, Access access, int& error);
// Waits until what was written through the stream is on the disk.
bool FlushStream(FILE* stream, int& error);

} // namespace filesafety::os
