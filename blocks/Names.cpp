#include "Names.h"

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
