/*
 * Holds the loaded target's system-function names and the case-insensitive name tests;
 * IsReservedName builds on IsSysFunc, so both answers change whenever sysfuncs is refilled.
 */
#include "Names.h"

#include <cwchar>

wxArrayString sysfuncs;

bool IsSysFunc(const wxString& name)
{
    for (const wxString& f : sysfuncs)
        if (f.CmpNoCase(name) == 0)
            return true;
    return false;
}

bool IsReservedName(const wxString& name)
{
    return IsSysFunc(name) || name.CmpNoCase(wxS("true")) == 0 || name.CmpNoCase(wxS("false")) == 0;
}

wxString StripKeyPrefix(const wxString& key)
{
    if (key.length() >= 2 && (key[0] == '*' || key[0] == '!'))
        return key.Mid(1);
    return key;
}

bool IsNameNoCase(const wxString& text, const wchar_t* name)
{
    // Comparing lengths first rejects texts of other lengths without calling wcscasecmp.
    return text.length() == std::wcslen(name) && wcscasecmp(text.wc_str(), name) == 0;
}
