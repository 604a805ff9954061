#include "CardExport.h"

#include "IniCore.h"
#include "ReplacingFile.h"
#include "Utf8Text.h"

#include <wx/arrstr.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <vector>

namespace {

const wxString MediaFolderName = wxT("media");
const wxString PlaylistName = wxT("playlist.pls");

wxString FullName(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

} // namespace

const wxString TrackFilePatterns = wxT("*.mp3;*.ogg;*.wav");

wxString CardFolderText(const wxString& folder)
{
    const wxUniChar sep = wxFileName::GetPathSeparator();
    if (folder.empty() || folder.Last() != sep)
        return folder + sep;
    return folder;
}

wxString PlaylistEntry(const wxString& trackPath)
{
    return MediaFolderName + wxT("/") + FullName(trackPath);
}

bool IsAllowedByPatterns(const wxString& path, const wxString& patterns)
{
    const wxString name = FullName(path).Lower();
    for (const wxString& pattern : wxSplit(patterns, ' ', '\0')) {
        for (const wxString& one : wxSplit(pattern, ';', '\0')) {
            if (!one.empty() && wxMatchWild(one.Lower(), name, false))
                return true;
        }
    }
    return false;
}

bool PlaylistBytes(const wxArrayString& tracks, std::string& bytes)
{
    bytes = "[Playlist]\r\n";
    char line[INI_LINE_MAX + 1];
    const auto add = [&](const wxString& key, const wxString& value) {
        std::string key8, value8;
        if (value.find_first_of(wxT("\r\n")) != wxString::npos || !EncodeUtf8(key, key8) ||
            !EncodeUtf8(value, value8))
            return false;
        bytes.append(line, IniFormatEntry(key8.c_str(), value8.c_str(), line));
        return true;
    };
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (!add(wxString::Format(wxT("File%d"), int(i + 1)), PlaylistEntry(tracks[i])))
            return false;
    }
    return add(wxT("NumberOfEntries"), wxString::Format(wxT("%d"), int(tracks.size()))) &&
           add(wxT("Version"), wxT("2"));
}

namespace {

// Card files are written into the card folder only: a symbolic link found
// at a card file's name is replaced by the file, and what it leads to is
// never touched.
const ReplacingFile::Links CardLinks = ReplacingFile::ReplaceLinks;

// Writes `bytes` over `target` through a temporary file beside it.
bool WriteReplacing(const wxString& target, const std::string& bytes)
{
    ReplacingFile out;
    return out.Open(target, CardLinks) && out.Write(bytes.data(), bytes.size()) && out.Commit();
}

// Copies `source` over `target` through a temporary file beside it: the
// old target stays until the copy is complete.
bool CopyReplacing(const wxString& source, const wxString& target)
{
    wxFile in;
    if (!wxFileExists(source) || !in.Open(source, wxFile::read))
        return false;
    ReplacingFile out;
    if (!out.Open(target, CardLinks))
        return false;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = in.Read(buffer.data(), buffer.size());
        if (n == wxInvalidOffset)
            return false;
        if (n == 0)
            return out.Commit();
        if (!out.Write(buffer.data(), size_t(n)))
            return false;
    }
}

bool IsThere(const wxString& path, int kind)
{
    return wxFileName::Exists(path, kind | wxFILE_EXISTS_NO_FOLLOW);
}

// The card's own media folder, made when missing. False when the name holds
// anything else: a file, or a symbolic link, which would take the media
// files out of the card folder.
bool MediaFolderReady(const wxString& media)
{
    if (!IsThere(media, wxFILE_EXISTS_ANY))
        wxMkdir(media);
    return IsThere(media, wxFILE_EXISTS_DIR);
}

} // namespace

wxArrayString ExportToCard(const CardExportJob& job)
{
    // Failures are collected and reported together by the caller; the
    // toolkit's own error popups would only repeat them one by one.
    wxLogNull quiet;
    wxArrayString failed;

    // The compiled file goes only once it is safely on the card.
    if (CopyReplacing(job.compiledFile, job.folder + wxT("startup.zkv")))
        wxRemoveFile(job.compiledFile);
    else
        failed.Add(wxT("startup.zkv"));

    // Without the media folder each file that belongs into it is listed.
    const wxString media = job.folder + MediaFolderName;
    const bool mediaReady = MediaFolderReady(media);
    if (!mediaReady)
        failed.Add(MediaFolderName + wxT(" folder"));

    const wxString mediaPrefix = media + wxFileName::GetPathSeparator();
    wxArrayString sources = job.mediaFiles, patterns = job.mediaPatterns;
    patterns.resize(sources.size());
    for (const wxString& track : job.tracks) {
        sources.Add(track);
        patterns.Add(TrackFilePatterns);
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        const wxString name = FullName(sources[i]);
        const wxString item = MediaFolderName + wxT("/") + (name.empty() ? sources[i] : name);
        if (!IsAllowedByPatterns(sources[i], patterns[i]))
            failed.Add(item + wxT(" (file type not allowed)"));
        else if (!mediaReady || name.empty() || !CopyReplacing(sources[i], mediaPrefix + name))
            failed.Add(item);
    }

    const wxString playlist = mediaPrefix + PlaylistName;
    if (job.createPlaylist && !job.tracks.empty()) {
        std::string bytes;
        if (!mediaReady || !PlaylistBytes(job.tracks, bytes) || !WriteReplacing(playlist, bytes))
            failed.Add(MediaFolderName + wxT("/") + PlaylistName);
    } else if (mediaReady && IsThere(playlist, wxFILE_EXISTS_ANY) && !IsThere(playlist, wxFILE_EXISTS_DIR)) {
        // An old playlist goes; a link of that name goes itself, and what
        // it leads to stays.
        if (!wxRemoveFile(playlist))
            failed.Add(MediaFolderName + wxT("/") + PlaylistName);
    }
    return failed;
}
