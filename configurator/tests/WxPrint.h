// Lets test failures print wxString values as text.
#pragma once

#include <wx/string.h>

#include <ostream>

inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}
