#include "FileSafety.h"

#include "FileSystem.h"

#include <cerrno>
#include <utility>

namespace filesafety {

namespace {

WriteWatcher watcher = nullptr;

void Tell(WriteStep step, Handle folder, const std::string& name)
{
    if (watcher)
        watcher(step, folder, name);
}

// How many temporary names are tried before giving up: far more than any
// number of leftovers, still a bound against a folder full of them.
const int TemporaryNameTries = 10000;

// Links followed before a path counts as a loop.
const int LinkHops = 40;

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// `stem` + `ending`, the stem cut so that the whole fits `limit` bytes; a
// character of several bytes is never split.
std::string WithinLimit(const std::string& stem, const std::string& ending, size_t limit)
{
    if (stem.size() + ending.size() <= limit)
        return stem + ending;
    size_t keep = limit > ending.size() ? limit - ending.size() : 0;
    while (keep > 0 && IsContinuationByte(stem[keep]))
        --keep;
    return stem.substr(0, keep) + ending;
}

// The temporary name of attempt `n`: the format's own name first (n = -1),
// then that name or "<name>.~" followed by the number.
std::string TemporaryCandidate(const std::string& name, const std::string& preferred, int n,
                               size_t limit)
{
    if (preferred.empty())
        return WithinLimit(name, ".~" + std::to_string(n), limit);
    if (n < 0)
        return WithinLimit(preferred, std::string(), limit);
    return WithinLimit(preferred, std::to_string(n), limit);
}

} // namespace

void SetWriteWatcher(WriteWatcher w)
{
    watcher = w;
}

// --- Files opened by name ---------------------------------------------------

Handle OpenRegular(const std::string& path, int& error, Kind* kind, Access access, bool followLinks)
{
    Kind found = Kind::Missing;
    Handle handle = NoHandle;
    if (path.empty())
        error = ENOENT;
    else
        handle = os::OpenRegular(os::CurrentFolder(), path, access, followLinks, found, error);
    if (kind)
        *kind = found;
    return handle;
}

FILE* OpenRegularStream(const std::string& path, int& error, Kind* kind, Access access)
{
    const Handle handle = OpenRegular(path, error, kind, access);
    if (handle == NoHandle)
        return nullptr;
    return os::StreamOf(handle, access, error);
}

bool ReadRegular(const std::string& path, std::string& bytes, int& error, Kind* kind)
{
    const Handle handle = OpenRegular(path, error, kind);
    if (handle == NoHandle)
        return false;
    std::string content;
    char buffer[64 * 1024];
    long n;
    while ((n = os::Read(handle, buffer, sizeof buffer, error)) > 0)
        content.append(buffer, size_t(n));
    os::CloseQuietly(handle);
    if (n < 0)
        return false;
    bytes = std::move(content);
    error = 0;
    return true;
}

void Close(Handle handle)
{
    if (handle != NoHandle)
        os::CloseQuietly(handle);
}

Kind KindOf(const std::string& path)
{
    os::Entry entry;
    int error = 0;
    if (path.empty() || !os::Look(os::CurrentFolder(), path, true, entry, error))
        return Kind::Missing;
    return entry.kind;
}

bool IsReadOnly(const std::string& path)
{
    os::Entry entry;
    int error = 0;
    if (!os::Look(os::CurrentFolder(), path, true, entry, error) || entry.kind != Kind::Regular)
        return false;
    return (entry.rights & 0222) == 0 || !os::MayWrite(os::CurrentFolder(), path);
}

bool FlushToDisk(FILE* stream, int& error)
{
    return os::FlushStream(stream, error);
}

// --- Names ------------------------------------------------------------------

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ResolveLinks(const std::string& path)
{
    std::string file = path;
    std::string target;
    for (int hops = 0; hops < LinkHops && os::ReadLink(file, target); ++hops)
        file = target[0] == '/' ? target : FolderOf(file) + "/" + target;
    return file;
}

// --- Folders ----------------------------------------------------------------

struct Folder::Owned {
    Handle handle;
    explicit Owned(Handle h) : handle(h) {}
    ~Owned() { os::CloseQuietly(handle); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

bool Folder::Open(const std::string& path, int& error)
{
    handle_.reset();
    if (path.empty()) {
        error = ENOENT;
        return false;
    }
    const Handle handle = os::OpenFolder(os::CurrentFolder(), path, true, error);
    if (handle == NoHandle)
        return false;
    handle_ = std::make_shared<const Owned>(handle);
    return true;
}

bool Folder::OpenInside(const Folder& parent, const std::string& name, bool make, int& error)
{
    handle_.reset();
    if (!parent.IsOpen() || name.empty() || name.find('/') != std::string::npos) {
        error = EINVAL;
        return false;
    }
    if (make && parent.KindOf(name) == Kind::Missing) {
        int ignored = 0;
        // Made by someone else meanwhile is as good; the opening tells.
        if (os::MakeFolder(parent.Get(), name, ignored))
            parent.Flush(ignored);
    }
    const Handle handle = os::OpenFolder(parent.Get(), name, false, error);
    if (handle == NoHandle)
        return false;
    handle_ = std::make_shared<const Owned>(handle);
    return true;
}

Handle Folder::Get() const
{
    return handle_ ? handle_->handle : NoHandle;
}

bool Folder::IsStillInside(const Folder& parent, const std::string& name) const
{
    os::Entry mine, there;
    int error = 0;
    return IsOpen() && parent.IsOpen() && os::LookOpen(Get(), mine, error)
        && os::Look(parent.Get(), name, false, there, error) && there.kind == Kind::Folder
        && there.device == mine.device && there.inode == mine.inode;
}

Kind Folder::KindOf(const std::string& name) const
{
    os::Entry entry;
    int error = 0;
    if (!IsOpen() || !os::Look(Get(), name, false, entry, error))
        return Kind::Missing;
    return entry.kind;
}

bool Folder::Remove(const std::string& name, int& error) const
{
    if (!IsOpen()) {
        error = EBADF;
        return false;
    }
    return os::Remove(Get(), name, error) && Flush(error);
}

bool Folder::Flush(int& error) const
{
    if (!IsOpen()) {
        error = EBADF;
        return false;
    }
    return os::FlushFolder(Get(), error);
}

// --- Writing ----------------------------------------------------------------

ReplacingWriter::~ReplacingWriter()
{
    Abandon();
}

bool ReplacingWriter::Fail(int error)
{
    error_ = error ? error : EIO;
    Abandon();
    return false;
}

void ReplacingWriter::Abandon()
{
    if (file_ != NoHandle)
        os::CloseQuietly(file_);
    file_ = NoHandle;
    // Removed inside the folder it was made in, wherever that is now.
    if (!temporary_.empty()) {
        int ignored = 0;
        os::Remove(folder_.Get(), temporary_, ignored);
    }
    temporary_.clear();
}

bool ReplacingWriter::Open(const std::string& path, const Options& options)
{
    Abandon();
    error_ = 0;
    const std::string file = options.links == FollowLinks ? ResolveLinks(path) : path;
    if (file.empty())
        return Fail(ENOENT);
    Folder folder;
    int error = 0;
    if (!folder.Open(FolderOf(file), error))
        return Fail(error);
    return OpenInside(folder, NameOf(file), options);
}

namespace {

// Looks at the name a write replaces; false when it may not be replaced: it
// may hold nothing, a regular file, or a link that is itself replaced.
bool LookReplaceable(Handle folder, const std::string& name, ReplacingWriter::Links links,
                     os::Entry& entry, int& error)
{
    if (!os::Look(folder, name, links == ReplacingWriter::FollowLinks, entry, error))
        return false;
    switch (entry.kind) {
    case Kind::Missing:
    case Kind::Regular:
    case Kind::Link:
        return true;
    case Kind::Folder:
        error = EISDIR;
        return false;
    case Kind::Other:
        break;
    }
    error = EEXIST;
    return false;
}

} // namespace

bool ReplacingWriter::OpenInside(const Folder& folder, const std::string& name, const Options& options)
{
    Abandon();
    error_ = 0;
    folder_ = folder;
    name_ = name;
    options_ = options;
    if (!folder_.IsOpen())
        return Fail(EBADF);
    if (name_.empty() || name_ == "." || name_ == "..")
        return Fail(EISDIR);
    int error = 0;
    os::Entry entry;
    if (!LookReplaceable(folder_.Get(), name_, options_.links, entry, error))
        return Fail(error);
    const size_t limit = os::NameLimit(folder_.Get());
    for (int n = options_.temporary.empty() ? 0 : -1; n < TemporaryNameTries; ++n) {
        const std::string candidate = TemporaryCandidate(name_, options_.temporary, n, limit);
        if (candidate == name_)
            continue; // never the file itself
        const Handle file = os::CreateNew(folder_.Get(), candidate, error);
        if (file != NoHandle) {
            file_ = file;
            temporary_ = candidate;
            Tell(WriteStep::TemporaryCreated, folder_.Get(), temporary_);
            return true;
        }
        if (error != EEXIST)
            return Fail(error);
    }
    return Fail(EEXIST);
}

bool ReplacingWriter::Write(const void* data, size_t size)
{
    if (file_ == NoHandle)
        return Fail(EBADF);
    int error = 0;
    return os::WriteAll(file_, data, size, error) || Fail(error);
}

bool ReplacingWriter::Commit()
{
    if (file_ == NoHandle)
        return Fail(EBADF);
    int error = 0;
    // Flushed to the disk first: a full disk may say so only now.
    if (!os::FlushFile(file_, error))
        return Fail(error);
    // Looked at again: what took the name meanwhile is not replaced either.
    os::Entry old;
    if (!LookReplaceable(folder_.Get(), name_, options_.links, old, error))
        return Fail(error);
    const unsigned rights = old.kind == Kind::Regular ? old.rights : os::NewFileRights(folder_.Get());
    // Set on the open file, never through its name.
    if (!os::SetRights(file_, rights, error))
        return Fail(error);
    const Handle file = file_;
    file_ = NoHandle;
    if (!os::Close(file, error))
        return Fail(error);
    // A plain rename: never a copy in its place, which could leave a
    // half-written file behind. It replaces the name itself, so a link
    // there (where links are replaced) goes and what it led to stays.
    if (!os::Rename(folder_.Get(), temporary_, name_, error))
        return Fail(error);
    temporary_.clear();
    Tell(WriteStep::Renamed, folder_.Get(), name_);
    // Until the folder is on the disk, a pulled card or a power cut can
    // still bring back the old file beside the temporary one.
    if (!folder_.Flush(error))
        return Fail(error);
    Tell(WriteStep::FolderFlushed, folder_.Get(), name_);
    return true;
}

} // namespace filesafety
