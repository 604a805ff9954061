// The configurator's application object.
#pragma once

#include <wx/app.h>

class M2200ConfigAppFrame;

class M2200Config : public wxApp {
public:
    bool OnInit() override;
};

// The one application object, set when it starts.
extern M2200Config* theApp;

// Creates the main window, places it and shows it.
M2200ConfigAppFrame* OpenMainWindow();
