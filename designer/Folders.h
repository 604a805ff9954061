// Folders of an installed designer and the target description files in them.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The program folder of an executable folder: the folder less a trailing
// "<separator>bin" in any letter case (/opt/vesk/BIN gives /opt/vesk,
// /opt/vesk/xbin stays as it is).
wxString ProgramFolderOf(const wxString& exeFolder);

// Folder + separator + name, without doubling a separator the folder
// already ends with.
wxString JoinPath(const wxString& folder, const wxString& name);

// The names (without folder) of the target description files (extension
// ".vtd" in any case) directly in the folder, sorted by name ignoring case.
wxArrayString ListTargetFiles(const wxString& targetFolder);

// True when a model name is a name only: not empty, no path separator of
// either kind, no "..". Any other text (from a settings file, a script's
// model line or a command line) could name a file outside the target
// folder.
bool IsPlainModelName(const wxString& model);

// Full path of the description file of a model, found ignoring case (an
// exact match wins); empty when there is none, and for any model that is
// not a plain model name.
wxString FindTargetFile(const wxString& targetFolder, const wxString& model);

// A target list entry: the file name without its last extension, " - " and
// the label.
wxString TargetEntryText(const wxString& fileName, const wxString& label);

// The model part of a target list entry: the text before its first '-',
// blanks stripped at both ends.
wxString ModelOfEntry(const wxString& entry);

// The first of the folders that exists; the last one when none does.
wxString FirstExistingFolder(const wxArrayString& folders);

// The folders that may hold the target descriptions, in the order they are
// tried: beside the program folder ("target", as in the build tree, where
// bin and target are siblings), then the program folder's
// share/veskblocks/target (an installed tree, wherever it has been moved),
// then that folder of the prefix the program was built for.
wxArrayString TargetFolderCandidates(const wxString& programFolder);

// The designer's per-user settings folder: the toolkit's XDG configuration
// folder ($XDG_CONFIG_HOME, else ~/.config; a relative value is ignored, as
// the XDG rules ask) + "VeskBlocks". Switches the toolkit's standard paths
// to the XDG file layout for the whole program.
wxString UserSettingsFolder();

// The folder the file dialogs start in when no folder is stored: the
// user's documents folder (the XDG user folders), else the home folder.
wxString DefaultDocumentFolder();

// Makes a folder with any missing parents. A folder that cannot be made is
// not reported here (false only); its users cope with its absence.
bool MakeFolder(const wxString& folder);
