// Help documents and views for the benchmarks of the help viewer: a
// document compiled from source text in memory, as the build compiles a
// program's help, shown in a help view on the display.
#pragma once

#include <string>
#include <vector>

class wxFrame;
class wxQuickGuide;

// The QG document of a source text; empty, after saying why on the error
// output, when the source does not compile.
std::vector<unsigned char> CompileHelp(const std::string& source);

// Starts the toolkit; false, after saying so on the error output, when it
// cannot (no display).
bool StartToolkit(int argc, char** argv);
void EndToolkit();

// A help view of 800 x 600 showing `document` (which must outlive it), on a
// frame of its own; deleting the frame deletes the view.
struct HelpWindow {
    wxFrame* frame;
    wxQuickGuide* view;
};
HelpWindow OpenHelpView(const std::vector<unsigned char>& document);
