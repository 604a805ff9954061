// The configurator's application object.
#pragma once

#include <wx/app.h>

class M2200Config : public wxApp {
public:
    bool OnInit() override;
};

// The one application object, set when it starts.
extern M2200Config* theApp;
