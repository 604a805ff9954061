#include "ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many temporary names are tried before giving up: far more than any
// number of leftovers, still a bound against a folder full of them.
const int TemporaryNameTries = 10000;

// Rights of a file while it is still being written: its owner's only, so
// that nobody reads along what the old file's rights may not allow.
const mode_t WhileWritten = S_IRUSR | S_IWUSR;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rights a new file gets: all read and write bits less the umask.
mode_t NewFileRights()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The rights the new content gets: those of the file it replaces, or a new
// file's. A link that is itself replaced has no rights of its own to pass.
mode_t FinalRights(const std::string& target, ReplacingFile::Links links)
{
    struct stat old {};
    const int found = links == ReplacingFile::FollowLinks ? stat(target.c_str(), &old)
                                                          : lstat(target.c_str(), &old);
    if (found == 0 && S_ISREG(old.st_mode))
        return old.st_mode & 0777;
    return NewFileRights();
}

} // namespace

std::string ReplacingFile::FileBehind(const std::string& path)
{
    // The bound stops at a loop of links.
    std::string file = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        std::vector<char> target(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(file.c_str(), target.data(), target.size());
        if (n <= 0 || size_t(n) >= target.size())
            break; // changed meanwhile: taken as it is
        const std::string next(target.data(), size_t(n));
        file = next[0] == '/' ? next : FolderOf(file) + "/" + next;
    }
    return file;
}

void (*ReplacingFile::createdHook)(const std::string& temporary) = nullptr;

ReplacingFile::~ReplacingFile()
{
    Abandon();
}

bool ReplacingFile::Fail(int error)
{
    error_ = error ? error : EIO;
    Abandon();
    return false;
}

void ReplacingFile::Abandon()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!temp_.empty())
        unlink(temp_.c_str());
    temp_.clear();
}

bool ReplacingFile::Open(const wxString& path, Links links)
{
    // The name as the file system takes it; a name it cannot hold fails
    // like any name that cannot be created.
    const wxCharBuffer bytes = path.fn_str();
    if (!bytes.data() || (bytes.length() == 0 && !path.empty()))
        return Fail(EILSEQ);
    return Start(bytes.data(), std::string(), links);
}

bool ReplacingFile::OpenNamed(const std::string& path, const std::string& temporary, Links links)
{
    return Start(path, temporary, links);
}

bool ReplacingFile::Start(const std::string& path, const std::string& temporary, Links links)
{
    Abandon();
    error_ = 0;
    links_ = links;
    target_ = links == FollowLinks ? FileBehind(path) : path;
    if (target_.empty())
        return Fail(ENOENT);
    // "<temporary>", then "<temporary>N"; without one "<target>.~N".
    const std::string prefix = temporary.empty() ? target_ + ".~" : temporary;
    for (int n = temporary.empty() ? 0 : -1; n < TemporaryNameTries; ++n) {
        const std::string name = n < 0 ? temporary : prefix + std::to_string(n);
        // Created exclusively: an existing name, even a dangling link, is
        // never opened.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, WhileWritten);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = name;
            if (createdHook)
                createdHook(temp_);
            return true;
        }
        if (errno != EEXIST)
            return Fail(errno);
    }
    return Fail(EEXIST);
}

bool ReplacingFile::Write(const void* data, size_t size)
{
    if (fd_ < 0)
        return Fail(EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd_, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Fail(written < 0 ? errno : EIO);
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

bool ReplacingFile::Commit()
{
    if (fd_ < 0)
        return Fail(EBADF);
    // Flushed to the disk first: a full disk may say so only now.
    // (A file system that cannot flush, EINVAL, writes through anyway.)
    if (fsync(fd_) != 0 && errno != EINVAL)
        return Fail(errno);
    // The rights are set on the open file, never through its name, which
    // someone could have replaced by a link meanwhile.
    if (fchmod(fd_, FinalRights(target_, links_)) != 0)
        return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0)
        return Fail(errno);
    // The plain rename: never a copy in its place, which could leave a
    // half-written file behind. It replaces the name itself, so a link
    // there (in ReplaceLinks mode) goes and what it led to stays.
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
        return Fail(errno);
    temp_.clear();
    return true;
}
