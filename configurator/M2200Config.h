// The configurator's application object.
#pragma once

#include <wx/app.h>

#include <cstdint>

class M2200ConfigAppFrame;

class M2200Config : public wxApp {
public:
    bool OnInit() override;

    // Opens the help window beside `parent` (or brings the open one to the
    // front) and turns it to `topic`; topic -1 keeps the page it shows.
    // False when the window cannot be opened.
    bool ShowHelp(wxWindow* parent, std::int32_t topic);
};

// The one application object, set when it starts.
extern M2200Config* theApp;

// Creates the main window, places it and shows it.
M2200ConfigAppFrame* OpenMainWindow();
