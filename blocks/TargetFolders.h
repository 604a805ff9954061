// Where the target description files are: the folders the designer and the
// compiler look in, in the same order, and the files in them.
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
// Only regular files (or links to them) count: a FIFO or a device of such
// a name is left out.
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

// The first of the folders that exists; the last one when none does.
wxString FirstExistingFolder(const wxArrayString& folders);

// The folders that may hold the target descriptions, in the order they are
// tried: beside the program folder ("target", as in the build tree, where
// bin and target are siblings), then the program folder's
// share/veskblocks/target (an installed tree, wherever it has been moved),
// then that folder of the prefix the programs were built for.
wxArrayString TargetFolderCandidates(const wxString& programFolder);
