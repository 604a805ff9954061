// Helpers shared by the script file writer and reader.
#pragma once

#include <wx/string.h>

// The file name of a path: the text after its last '\' or '/'.
wxString ScriptFileName(const wxString& path);

// Reads the whole file and decodes it (DecodeScriptText); false when the
// file cannot be opened or read, and `error` (when given) then gets the
// system's error code (errno values), else 0. A name that holds no regular
// file reads as a missing file (ENOENT), a folder gives EISDIR.
bool ReadScriptText(const wxString& path, wxString& text, int* error = nullptr);

// True when an existing script could be opened for reading, as a regular
// file only; false with the system's error code.
bool CanOpenScript(const wxString& path, int& error);
