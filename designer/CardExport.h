// Export to a memory-card folder: the compiled script as "startup.zkv",
// and a "media" folder with the blocks' media files, the project's audio
// tracks and, when asked for, the playlist "playlist.pls".
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The folder text with the platform separator at its end; an empty text
// becomes the separator alone, and a root keeps its single separator.
wxString CardFolderText(const wxString& folder);

// The playlist value of a track: "media/" + its file name (with the
// extension and the '.' before it only when it has one).
wxString PlaylistEntry(const wxString& trackPath);

// Writes the playlist of the tracks (one File<n> entry each, then
// NumberOfEntries and Version 2, section [Playlist]); false when a write
// failed.
bool WritePlaylist(const wxString& path, const wxArrayString& tracks);

// Everything a memory-card export writes.
struct CardExportJob {
    wxString compiledFile; // deleted once it has been copied to the card
    wxString folder;       // the card folder, ending with the separator
    wxArrayString mediaFiles;
    wxArrayString tracks;
    bool createPlaylist = true;
};

// Writes the card folder: "startup.zkv" (overwriting), the "media" folder
// when missing, the media files and then the tracks into it under their
// own names (overwriting; a later file of the same name wins), an old
// playlist removed and a new one written when asked for and there are
// tracks. Returns what could not be written, one text per item ("startup.zkv",
// "media/<name>", ...); empty when everything was written. A failure does
// not stop the other items, but without the media folder nothing goes
// into it.
wxArrayString ExportToCard(const CardExportJob& job);
