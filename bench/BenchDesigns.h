// Design texts for the benchmarks that run the designer: block lines of the
// shipped M2255 target's tools, as a script file's design block holds them.
#pragma once

#include <wx/string.h>

// One block line: the tool, its position, its number of children and its
// parameter values separated by tabs (none when `values` is empty).
wxString BlockLine(const wxString& category, const wxString& key, int x, int y, int children,
                   const wxString& values = wxString());

// One press event holding `count` blocks: waits, and with `plays` every
// twelfth a play block on channel 1 or 2. The empty design for 0.
wxString FlatDesign(int count, bool plays = false);
