// Export to a memory-card folder: the compiled script as "startup.zkv",
// and a "media" folder with the blocks' media files, the project's audio
// tracks and, when asked for, the playlist "playlist.pls".
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <string>

// The folder text with the platform separator at its end; an empty text
// becomes the separator alone, and a root keeps its single separator.
wxString CardFolderText(const wxString& folder);

// The playlist value of a track: "media/" + its file name (with the
// extension and the '.' before it only when it has one).
wxString PlaylistEntry(const wxString& trackPath);

// The file patterns of the project's audio tracks, as the track dialog
// offers them.
extern const wxString TrackFilePatterns;

// True when the file name of `path` matches one of the patterns (separated
// by blanks or ';', as a file parameter's mask or a dialog's wildcard gives
// them), ignoring case. Names read from a script file are held to the
// patterns the dialogs would have held them to.
bool IsAllowedByPatterns(const wxString& path, const wxString& patterns);

// The bytes of the playlist of the tracks: section [Playlist], one
// File<n> entry each, then NumberOfEntries and Version 2, written as the
// INI layer writes them into a new file. False when a track's entry cannot
// be written (a line end in its name, text UTF-8 cannot hold).
bool PlaylistBytes(const wxArrayString& tracks, std::string& bytes);

// Everything a memory-card export writes.
struct CardExportJob {
    wxString compiledFile; // deleted once it has been copied to the card
    wxString folder;       // the card folder, ending with the separator
    wxArrayString mediaFiles;
    wxArrayString mediaPatterns; // the patterns of the parameter naming each media file
    wxArrayString tracks;
    bool createPlaylist = true;
    // Called before each item is written, with its name as failures name
    // it ("startup.zkv", "media folder", "media/<name>", ...); none by
    // default. Tests change the card folder here, between the steps.
    std::function<void(const wxString& item)> beforeItem;
};

// Writes the card folder: "startup.zkv", the "media" folder when missing,
// the media files and then the tracks into it under their own names (a
// later file of the same name wins), and the playlist when asked for and
// there are tracks (else an old one is removed). Every file is written
// under a temporary name beside its place and renamed over the old one only
// once complete, so a full card or a failed copy leaves the old file as it
// was, and a file counts as written once it is on the card. Files are
// written inside the card folder only, whatever changes in it meanwhile: the
// folder is opened once, and "media" inside it once; a symbolic link at a
// card file's name is replaced by the file (what it leads to stays as it
// is), a "media" that is a link or no folder takes no files, and neither
// does one that was moved away or replaced meanwhile. Only media files and
// tracks that are regular files whose names match their patterns are
// copied. Returns
// what was not written, one text per item ("startup.zkv", "media folder",
// "media/<name>", "media/<name> (file type not allowed)", ...); empty when
// everything was written. A failure does not stop the other items.
wxArrayString ExportToCard(const CardExportJob& job);
