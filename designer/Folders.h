// Folders of an installed designer: its settings folder and the folder its
// file dialogs start in, beside the target folders it shares with the
// compiler (TargetFolders.h).
#pragma once

#include "TargetFolders.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// A target list entry: the file name without its last extension, " - " and
// the label.
wxString TargetEntryText(const wxString& fileName, const wxString& label);

// The model part of a target list entry: the text before its first '-',
// blanks stripped at both ends.
wxString ModelOfEntry(const wxString& entry);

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
