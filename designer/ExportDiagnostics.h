// The compiler's diagnostics and the warnings they leave on blocks.
//
// A diagnostic is an error-output line of the form
//   <file>(<line>) : warning|error|fatal error <number> : <text>
// The designer marks the innermost block whose generated lines hold <line>.
#pragma once

#include "Block.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

struct Diagnostic {
    long line = 0;   // script line; -1 when the digits do not fit a number
    long number = 0; // error number
};

// True when the line holds a diagnostic; fills `out` then.
bool ParseDiagnostic(const wxString& line, Diagnostic* out);

// The warning text for an error number: the fixed text of a number the
// designer explains (17, 29, 35, 213), else "Compiler error <number>:"
// followed by the diagnostic line's text after its last ':'.
wxString DiagnosticWarningText(long number, const wxString& line);

// True when a block whose warning is `current` takes a compiler warning:
// it has none, or its warning came from the compiler's unexplained numbers.
// A warning of the block checks or a fixed compiler text stays.
bool TakesCompilerWarning(const wxString& current);

// Applies every diagnostic of the compiler's error output: the block that
// `blockOfLine` names for the line gets the warning text when it takes it.
// Warnings set earlier are not cleared. Returns the number of diagnostics,
// counting those for which no block is found.
int ApplyDiagnostics(const wxArrayString& errorLines,
                     const std::function<Block*(long line)>& blockOfLine);
