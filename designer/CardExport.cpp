#include "CardExport.h"

#include "FileSafety.h"
#include "IniCore.h"
#include "ReplacingFile.h"
#include "Utf8Text.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <functional>
#include <string>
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

const char StartupName[] = "startup.zkv";

// Copies the bytes of `source`, which is read only when it is a regular
// file, into `out`.
bool CopyInto(const wxString& source, filesafety::ReplacingWriter& out)
{
    std::string path;
    int error = 0;
    FILE* in = FileSystemName(source, path) ? filesafety::OpenRegularStream(path, error) : nullptr;
    if (!in)
        return false;
    std::vector<char> buffer(64 * 1024);
    bool copied = true;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n > 0 && !out.Write(buffer.data(), n)) {
            copied = false;
            break;
        }
        if (n < buffer.size()) {
            copied = !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    return copied;
}

// Writes the card file `name` inside `folder` through a temporary file
// beside it: `fill` gives the bytes, and the file takes its name only when
// `stays` (when given) says the folder is still where it belongs; else
// nothing of it is left. A symbolic link at the name is replaced by the
// file, and what it leads to is never touched.
bool WriteCardFile(const filesafety::Folder& folder, const wxString& name,
                   const std::function<bool(filesafety::ReplacingWriter&)>& fill,
                   const std::function<bool()>& stays = nullptr)
{
    std::string name8;
    if (!FileSystemName(name, name8))
        return false;
    filesafety::ReplacingWriter out;
    filesafety::ReplacingWriter::Options options;
    options.links = filesafety::ReplacingWriter::ReplaceLinks;
    if (!out.OpenInside(folder, name8, options) || !fill(out))
        return false;
    if (stays && !stays())
        return false; // the temporary file goes with the writer
    return out.Commit();
}

} // namespace

wxArrayString ExportToCard(const CardExportJob& job)
{
    // Failures are collected and reported together by the caller; the
    // toolkit's own error popups would only repeat them one by one.
    wxLogNull quiet;
    wxArrayString failed;
    const auto before = [&job](const wxString& item) {
        if (job.beforeItem)
            job.beforeItem(item);
    };

    // The chosen folder is opened once, as chosen (a link the user picked
    // is followed), and "media" inside it once, never through a link:
    // every card file is made, renamed and removed inside these two, so
    // that nothing lands outside the chosen folder, whatever is done to the
    // names in it meanwhile.
    filesafety::Folder card, media;
    std::string folder;
    int error = 0;
    const bool cardOpen = FileSystemName(job.folder, folder) && card.Open(folder, error);

    // The compiled file goes only once it is safely on the card.
    before(StartupName);
    if (cardOpen && WriteCardFile(card, StartupName, [&job](filesafety::ReplacingWriter& out) {
            return CopyInto(job.compiledFile, out);
        }))
        wxRemoveFile(job.compiledFile);
    else
        failed.Add(StartupName);

    // Without the media folder each file that belongs into it is listed.
    before(MediaFolderName + wxT(" folder"));
    const std::string mediaName = MediaFolderName.utf8_string();
    const bool mediaReady = cardOpen && media.OpenInside(card, mediaName, true, error);
    if (!mediaReady)
        failed.Add(MediaFolderName + wxT(" folder"));
    // A media folder moved away, or replaced by a link, meanwhile takes no
    // more files: they would not be where the card's player looks.
    const auto mediaInPlace = [&] { return media.IsStillInside(card, mediaName); };

    wxArrayString sources = job.mediaFiles, patterns = job.mediaPatterns;
    patterns.resize(sources.size());
    for (const wxString& track : job.tracks) {
        sources.Add(track);
        patterns.Add(TrackFilePatterns);
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        const wxString name = FullName(sources[i]);
        const wxString item = MediaFolderName + wxT("/") + (name.empty() ? sources[i] : name);
        before(item);
        const wxString& source = sources[i];
        if (!IsAllowedByPatterns(source, patterns[i]))
            failed.Add(item + wxT(" (file type not allowed)"));
        else if (!mediaReady || name.empty()
                 || !WriteCardFile(media, name, [&source](filesafety::ReplacingWriter& out) {
                        return CopyInto(source, out);
                    }, mediaInPlace))
            failed.Add(item);
    }

    const wxString playlistItem = MediaFolderName + wxT("/") + PlaylistName;
    before(playlistItem);
    if (job.createPlaylist && !job.tracks.empty()) {
        std::string bytes;
        if (!mediaReady || !PlaylistBytes(job.tracks, bytes)
            || !WriteCardFile(media, PlaylistName, [&bytes](filesafety::ReplacingWriter& out) {
                   return out.Write(bytes.data(), bytes.size());
               }, mediaInPlace))
            failed.Add(playlistItem);
    } else if (mediaReady) {
        // An old playlist goes; a link of that name goes itself, and what
        // it leads to stays. Anything else of that name is no playlist.
        const std::string playlist = PlaylistName.utf8_string();
        const filesafety::Kind kind = media.KindOf(playlist);
        if ((kind == filesafety::Kind::Regular || kind == filesafety::Kind::Link)
            && (!mediaInPlace() || !media.Remove(playlist, error)))
            failed.Add(playlistItem);
    }
    return failed;
}
