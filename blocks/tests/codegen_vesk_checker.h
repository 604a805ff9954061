// A checker of generated scripts against the Vesk language as target/README.md
// describes it: line forms, expressions, declared names and system functions.
// It reads the source only; it compiles nothing.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <vector>

struct VeskProblem {
    int line; // 1-based
    std::string text;
};

// Every problem of the script; `sysfuncs` are the target's system functions.
std::vector<VeskProblem> CheckVeskScript(const wxString& script, const wxArrayString& sysfuncs);
