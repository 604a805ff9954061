// The floor of the start-up benchmark: the least a program of the same
// toolkit does before its main window is mapped.
#include <wx/app.h>
#include <wx/frame.h>

class MinimalApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Minimal frame"), wxDefaultPosition, wxSize(700, 500));
        frame->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
