/*
 * Help benchmarks compile source text into the bytes OpenHelpView shows, between StartToolkit and
 * EndToolkit.
 */
#include "BenchHelp.h"

#include <qgc_parse.h>
#include <qgview.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>

std::vector<unsigned char> CompileHelp(const std::string& source)
{
    QgcDocument doc;
    std::vector<std::string> errors;
    std::vector<unsigned char> bytes;
    std::string error;
    // Parse errors are reported before the write error; an empty vector marks failure.
    if (!qgc_parse(source, &doc, &errors) || !qgc_write(doc, &bytes, &error)) {
        std::fprintf(stderr, "cannot compile the generated help document: %s\n",
                     errors.empty() ? error.c_str() : errors.front().c_str());
        return {};
    }
    return bytes;
}

bool StartToolkit(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    // CallOnInit runs the app's initialisation as a normal start does; either failure returns
    // false.
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return false;
    }
    return true;
}

void EndToolkit()
{
    wxTheApp->OnExit();
    wxEntryCleanup();
}

HelpWindow OpenHelpView(const std::vector<unsigned char>& document)
{
    HelpWindow window;
    window.frame = new wxFrame(nullptr, wxID_ANY, "help", wxDefaultPosition, wxSize(800, 600));
    window.view = new wxQuickGuide(window.frame, document.data());
    // The view is sized to fill the frame's 800 x 600.
    window.view->SetSize(0, 0, 800, 600);
    return window;
}
