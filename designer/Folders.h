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

// Full path of the description file of a model, found ignoring case (an
// exact match wins); empty when there is none.
wxString FindTargetFile(const wxString& targetFolder, const wxString& model);

// A target list entry: the file name without its last extension, " - " and
// the label.
wxString TargetEntryText(const wxString& fileName, const wxString& label);

// The model part of a target list entry: the text before its first '-',
// blanks stripped at both ends.
wxString ModelOfEntry(const wxString& entry);
