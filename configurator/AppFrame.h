// Main window layout of the configurator, in the generated style: it builds
// the controls and routes every event to a virtual handler whose default
// lets the event pass. The program's behaviour lives in a derived class.
#pragma once

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/timer.h>

class AppFrame : public wxFrame {
protected:
    wxStaticText* m_heading;
    wxGrid* m_infoGrid;
    wxPanel* m_buttonPanel;
    wxButton* m_helpButton;
    wxButton* m_refreshButton;
    wxButton* m_clearAllButton;
    wxButton* m_editLinksButton;
    wxButton* m_exitButton;
    wxTimer m_timer;

    virtual void OnHelp(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRefresh(wxCommandEvent& event) { event.Skip(); }
    virtual void OnClearAll(wxCommandEvent& event) { event.Skip(); }
    virtual void OnEditLinks(wxCommandEvent& event) { event.Skip(); }
    virtual void OnExit(wxCommandEvent& event) { event.Skip(); }
    virtual void OnTimer(wxTimerEvent& event) { event.Skip(); }

public:
    AppFrame(wxWindow* parent, wxWindowID id = wxID_ANY,
             const wxString& title = "M2200 Button/Dongle Configuration",
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    ~AppFrame() override;
};
