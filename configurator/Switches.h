// Link dialog layout, in the generated style: it builds the controls and
// routes every event to a virtual handler whose default lets the event pass.
// The dialog's behaviour lives in a derived class.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/grid.h>

class Switches : public wxDialog {
protected:
    wxGrid* m_grid;
    wxButton* m_cancelButton;
    wxButton* m_okButton;

    virtual void OnCellChanged(wxGridEvent& event) { event.Skip(); }
    virtual void OnEditorHidden(wxGridEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOK(wxCommandEvent& event) { event.Skip(); }

public:
    Switches(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = "Assign Buttons",
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = wxDEFAULT_DIALOG_STYLE);
    ~Switches() override;
};
