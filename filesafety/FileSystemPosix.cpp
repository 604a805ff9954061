// The system's side of file safety on POSIX systems: everything is done
// through descriptors of open folders (the *at calls), so that a name is
// always looked up inside the folder that was opened, never again along a
// path that may have changed.
#include "FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filesafety::os {

namespace {

Kind KindOf(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return Kind::Regular;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    if (S_ISLNK(st.st_mode))
        return Kind::Link;
    return Kind::Other;
}

void Fill(Entry& entry, const struct stat& st)
{
    entry.kind = KindOf(st);
    entry.rights = unsigned(st.st_mode & 0777);
    entry.device = uint64_t(st.st_dev);
    entry.inode = uint64_t(st.st_ino);
}

// The result of a call that returns 0 on success, with errno taken on
// failure.
bool Succeeded(int result, int& error)
{
    if (result == 0)
        return true;
    error = errno;
    return false;
}

// A file system that cannot flush (EINVAL, ENOTSUP) writes through anyway.
bool Flushed(int result, int& error)
{
    if (result == 0 || errno == EINVAL || errno == ENOTSUP)
        return true;
    error = errno;
    return false;
}

// The umask as the kernel reports it for this process, read without
// setting it (setting it, even back at once, would leave other threads a
// moment without one).
bool UmaskOfProcess(unsigned& mask)
{
    FILE* status = std::fopen("/proc/self/status", "re");
    if (!status)
        return false;
    char line[256];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status))
        found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(status);
    return found;
}

// Where the process's umask cannot be read: a file made and removed again
// shows the rights the folder gives a new file.
bool RightsOfProbe(Handle folder, unsigned& rights)
{
    for (int n = 0; n < 100; ++n) {
        const std::string name = ".~rights" + std::to_string(n);
        const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        struct stat st {};
        const bool looked = fstat(fd, &st) == 0;
        close(fd);
        unlinkat(folder, name.c_str(), 0);
        rights = unsigned(st.st_mode & 0777);
        return looked;
    }
    return false;
}

} // namespace

Handle CurrentFolder()
{
    return AT_FDCWD;
}

bool Look(Handle folder, const std::string& name, bool followLinks, Entry& entry, int& error)
{
    struct stat st {};
    if (fstatat(folder, name.c_str(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            error = errno;
            return false;
        }
        entry = Entry();
        return true;
    }
    Fill(entry, st);
    return true;
}

bool LookOpen(Handle handle, Entry& entry, int& error)
{
    struct stat st {};
    if (!Succeeded(fstat(handle, &st), error))
        return false;
    Fill(entry, st);
    return true;
}

Handle OpenRegular(Handle folder, const std::string& name, Access access, bool followLinks, Kind& kind,
                   int& error)
{
    // Not even opened unless it is a regular file now: opening a device
    // can have effects of its own, and opening a FIFO waits for a writer.
    Entry named;
    kind = Kind::Missing;
    if (!Look(folder, name, followLinks, named, error))
        return NoHandle;
    kind = named.kind;
    switch (named.kind) {
    case Kind::Regular: break;
    case Kind::Folder: error = EISDIR; return NoHandle;
    case Kind::Link: error = ELOOP; return NoHandle;
    case Kind::Missing:
    case Kind::Other: error = ENOENT; return NoHandle;
    }
    // The name may have been given to a FIFO since: the open must not wait
    // for a writer, and what was opened is looked at again.
    const int flags = (access == Access::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
        | (followLinks ? 0 : O_NOFOLLOW);
    const int fd = openat(folder, name.c_str(), flags);
    if (fd < 0) {
        error = errno;
        if (error == ELOOP && !followLinks)
            kind = Kind::Link;
        return NoHandle;
    }
    Entry opened;
    if (!LookOpen(fd, opened, error) || opened.kind != Kind::Regular) {
        close(fd);
        if (opened.kind != Kind::Regular) {
            kind = opened.kind;
            error = opened.kind == Kind::Folder ? EISDIR : ENOENT;
        }
        return NoHandle;
    }
    // Reading a regular file never waits; the flag is only taken back so
    // that the descriptor is an ordinary one.
    const int now = fcntl(fd, F_GETFL);
    if (now != -1)
        fcntl(fd, F_SETFL, now & ~O_NONBLOCK);
    return fd;
}

Handle OpenFolder(Handle folder, const std::string& name, bool followLinks, int& error)
{
    const int fd = openat(folder, name.c_str(),
                          O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd >= 0)
        return fd;
    error = errno;
    // A link not followed is told as one, not as something else than a
    // folder.
    struct stat st {};
    if (!followLinks && error == ENOTDIR && fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(st.st_mode))
        error = ELOOP;
    return NoHandle;
}

bool MakeFolder(Handle folder, const std::string& name, int& error)
{
    return Succeeded(mkdirat(folder, name.c_str(), 0777), error);
}

Handle CreateNew(Handle folder, const std::string& name, int& error)
{
    const int fd = openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        error = errno;
    return fd;
}

bool WriteAll(Handle file, const void* data, size_t size, int& error)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(file, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            return false;
        }
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

long Read(Handle file, void* data, size_t size, int& error)
{
    for (;;) {
        const ssize_t n = read(file, data, size);
        if (n >= 0)
            return long(n);
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

bool FlushFile(Handle file, int& error)
{
    return Flushed(fsync(file), error);
}

bool SetRights(Handle file, unsigned rights, int& error)
{
    return Succeeded(fchmod(file, mode_t(rights)), error);
}

bool Close(Handle handle, int& error)
{
    // After EINTR the descriptor is gone all the same (Linux).
    if (close(handle) == 0 || errno == EINTR)
        return true;
    error = errno;
    return false;
}

void CloseQuietly(Handle handle)
{
    if (handle >= 0)
        close(handle);
}

bool Rename(Handle folder, const std::string& from, const std::string& to, int& error)
{
    return Succeeded(renameat(folder, from.c_str(), folder, to.c_str()), error);
}

bool Remove(Handle folder, const std::string& name, int& error)
{
    return Succeeded(unlinkat(folder, name.c_str(), 0), error);
}

bool FlushFolder(Handle folder, int& error)
{
    return Flushed(fsync(folder), error);
}

size_t NameLimit(Handle folder)
{
    const long limit = fpathconf(folder, _PC_NAME_MAX);
    return limit > 0 ? size_t(limit) : 255;
}

bool MayWrite(Handle folder, const std::string& name)
{
    return faccessat(folder, name.c_str(), W_OK, 0) == 0;
}

unsigned NewFileRights(Handle folder)
{
    unsigned mask = 0, rights = 0;
    if (UmaskOfProcess(mask))
        return 0666 & ~mask;
    if (RightsOfProbe(folder, rights))
        return rights;
    return 0600; // unknown: the owner's only
}

bool ReadLink(const std::string& path, std::string& target)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return false;
    std::vector<char> text(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = readlink(path.c_str(), text.data(), text.size());
    if (n <= 0 || size_t(n) >= text.size())
        return false; // changed meanwhile: taken as it is
    target.assign(text.data(), size_t(n));
    return true;
}

FILE* StreamOf(Handle handle, Access access, int& error)
{
    FILE* stream = fdopen(handle, access == Access::Read ? "rb" : "r+b");
    if (!stream) {
        error = errno;
        close(handle);
    }
    return stream;
}

bool FlushStream(FILE* stream, int& error)
{
    return Succeeded(std::fflush(stream), error) && Flushed(fsync(fileno(stream)), error);
}

} // namespace filesafety::os
