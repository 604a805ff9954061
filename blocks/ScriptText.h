// Helpers shared by the script file writer and reader.
#pragma once

#include <wx/string.h>

// The file name of a path: the text after its last '\' or '/'.
wxString ScriptFileName(const wxString& path);

// Reads the whole file and decodes it (DecodeScriptText); false when the
// file cannot be opened or read, and `error` (when given) then gets the
// system's error code (errno values), else 0.
bool ReadScriptText(const wxString& path, wxString& text, int* error = nullptr);
