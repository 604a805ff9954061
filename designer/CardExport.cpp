#include "CardExport.h"

#include "IniFile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

const wxString MediaFolderName = wxT("media");
const wxString PlaylistName = wxT("playlist.pls");

wxString FullName(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

} // namespace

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

bool WritePlaylist(const wxString& path, const wxArrayString& tracks)
{
    const IniFile playlist(path);
    bool ok = true;
    for (size_t i = 0; i < tracks.size(); ++i)
        ok = playlist.PutString(wxT("Playlist"), wxString::Format(wxT("File%d"), int(i + 1)),
                                PlaylistEntry(tracks[i])) && ok;
    ok = playlist.PutLong(wxT("Playlist"), wxT("NumberOfEntries"), long(tracks.size())) && ok;
    ok = playlist.PutLong(wxT("Playlist"), wxT("Version"), 2) && ok;
    return ok;
}

wxArrayString ExportToCard(const CardExportJob& job)
{
    // Failures are collected and reported together by the caller; the
    // toolkit's own error popups would only repeat them one by one.
    wxLogNull quiet;
    wxArrayString failed;

    // The compiled file goes only once it is safely on the card.
    if (wxCopyFile(job.compiledFile, job.folder + wxT("startup.zkv"), true))
        wxRemoveFile(job.compiledFile);
    else
        failed.Add(wxT("startup.zkv"));

    const wxString media = job.folder + MediaFolderName;
    if (!wxDirExists(media) && !wxMkdir(media)) {
        failed.Add(MediaFolderName + wxT(" folder"));
        return failed;
    }

    const wxString mediaPrefix = media + wxFileName::GetPathSeparator();
    wxArrayString sources = job.mediaFiles;
    for (const wxString& track : job.tracks)
        sources.Add(track);
    for (const wxString& source : sources) {
        const wxString name = FullName(source);
        if (name.empty() || !wxFileExists(source) ||
            !wxCopyFile(source, mediaPrefix + name, true))
            failed.Add(MediaFolderName + wxT("/") + (name.empty() ? source : name));
    }

    const wxString playlist = mediaPrefix + PlaylistName;
    if (wxFileExists(playlist) && !wxRemoveFile(playlist)) {
        failed.Add(MediaFolderName + wxT("/") + PlaylistName);
        return failed;
    }
    if (job.createPlaylist && !job.tracks.empty() && !WritePlaylist(playlist, job.tracks))
        failed.Add(MediaFolderName + wxT("/") + PlaylistName);
    return failed;
}
