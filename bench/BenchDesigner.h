// The designer's main window in the benchmark's own process: started with
// the shipped M2255 target, given a design, driven by mouse events and
// waited on until it has painted.
#pragma once

#include "ZDFrame.h"

#include <wx/string.h>

// Writes the settings of a designer that reopens `script` (none when empty)
// into `folder`.
bool WriteSettings(const wxString& folder, const wxString& script);

// Starts the toolkit and shows the main window with its user folder
// `userFolder`; null when the toolkit cannot start (no display).
ZDFrame* StartDesigner(int argc, char** argv, const wxString& userFolder);

// Handles events until the worksheet has painted once more.
void WaitForPaint(ZDFrame* frame);

// Empties the worksheet, rebuilds it from a design text as opening a script
// does, and waits for its paint.
void Load(ZDFrame* frame, const wxString& design);

// A tool of the M2255 target that the main window loaded; null, after
// saying so on the error output, when the target has none.
const ToolInfo* TargetTool(ZDFrame* frame, const wxString& category, const wxString& key);

// A tool out of its palette, released with its picture's corner at `sheet`.
void DropTool(ZDFrame* frame, const ToolInfo* tool, const wxPoint& sheet);
