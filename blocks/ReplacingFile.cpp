#include "ReplacingFile.h"

#include <wx/crt.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>

namespace {

// How many temporary names are tried before giving up: far more than any
// number of leftovers, still a bound against a folder full of them.
const int TemporaryNameTries = 10000;

// The file a path names, following symbolic links; the bound stops at a
// loop of links.
wxString LinkTarget(const wxString& path)
{
    wxFileName name(path);
    for (int hops = 0; hops < 40 && name.Exists(wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW);
         ++hops)
        name = name.ResolveLink();
    return name.GetFullPath();
}

} // namespace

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
    // Failures are reported by the results; the toolkit's own messages
    // would pop up over the caller's.
    wxLogNull quiet;
    if (file_.IsOpened())
        file_.Close();
    if (!temp_.empty())
        wxRemoveFile(temp_);
    temp_.clear();
}

bool ReplacingFile::Open(const wxString& path)
{
    wxLogNull quiet;
    Abandon();
    error_ = 0;
    target_ = LinkTarget(path);
    for (int n = 0; n < TemporaryNameTries; ++n) {
        const wxString name = target_ + wxString::Format(".~%d", n);
        file_.ClearLastError();
        // Created exclusively: an existing name, even a dangling link, is
        // never opened.
        if (file_.Create(name, false, wxS_DEFAULT)) {
            temp_ = name;
            return true;
        }
        if (file_.GetLastError() != EEXIST)
            return Fail(file_.GetLastError());
    }
    return Fail(EEXIST);
}

bool ReplacingFile::Write(const void* data, size_t size)
{
    wxLogNull quiet;
    if (!file_.IsOpened())
        return Fail(EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // A short write is followed by another, which then tells why.
        file_.ClearLastError();
        const size_t written = file_.Write(bytes, size);
        if (written == 0)
            return Fail(file_.GetLastError());
        bytes += written;
        size -= written;
    }
    return true;
}

bool ReplacingFile::Commit()
{
    wxLogNull quiet;
    if (!file_.IsOpened())
        return Fail(EBADF);
    // Flushed to the disk first: a full disk may say so only now.
    file_.ClearLastError();
    if (!file_.Flush())
        return Fail(file_.GetLastError());
    if (!file_.Close())
        return Fail(file_.GetLastError());
    wxStructStat old;
    if (wxStat(target_, &old) == 0)
        wxFileName(temp_).SetPermissions(int(old.st_mode & 0777));
    // The plain rename: never a copy in its place, which could leave a
    // half-written file behind.
    if (wxRename(temp_, target_) != 0)
        return Fail(errno);
    temp_.clear();
    return true;
}
