// The current target's system-function names and the name and key tests
// built on them.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// System-function names of the loaded target ([Settings] SysFunc).
// The target loader empties and refills it on every load.
extern wxArrayString sysfuncs;

// True when the name is one of sysfuncs, ignoring case.
bool IsSysFunc(const wxString& name);

// True for a system-function name, "true" or "false", ignoring case.
// Reserved names are written bare in design text and generated code.
bool IsReservedName(const wxString& name);

// text.CmpNoCase(name) == 0 for a name without NUL, made of the name's own
// characters instead of a string built from it: tool kinds are told apart
// this way for every block drawn or laid out.
bool IsNameNoCase(const wxString& text, const wchar_t* name);

// The key without its display prefix: a leading '*' or '!' is dropped when
// the key has at least two characters. Every comparison of parameter keys
// goes through this.
wxString StripKeyPrefix(const wxString& key);
