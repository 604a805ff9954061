// PropertiesAudio: the project dialog's controls, laid out in the style of
// a generated GUI base. Every event goes to a virtual handler whose default
// lets the event pass; ZDPropertiesAudio overrides them.
#pragma once

#include "AppFrame.h"
#include "TrackPathPicker.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

class PropertiesAudio : public wxDialog {
public:
    PropertiesAudio(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    ~PropertiesAudio() override;

    wxStaticText* m_staticText;
    wxListCtrl* m_listFiles;
    TrackPathPicker* m_filePicker;
    wxBitmapButton* m_buttonUp;
    wxBitmapButton* m_buttonDown;
    wxButton* m_buttonRemove;
    wxCheckBox* m_checkPlaylist;
    wxButton* m_buttonOK;
    wxButton* m_buttonCancel;

    // Handlers, in slot order; the Cancel button goes to the shared
    // OnCancel (AppFrame.h).
    virtual void OnFileSelect(wxListEvent& event) { AppFrame::SkipEvent(event); }
    virtual void OnFileChanged(wxFileDirPickerEvent& event) { AppFrame::SkipEvent(event); }
    virtual void OnMoveUp(wxCommandEvent& event) { AppFrame::SkipEvent(event); }
    virtual void OnMoveDown(wxCommandEvent& event) { AppFrame::SkipEvent(event); }
    virtual void OnRemove(wxCommandEvent& event) { AppFrame::SkipEvent(event); }
    virtual void OnOK(wxCommandEvent& event) { AppFrame::SkipEvent(event); }

private:
    // Connects (or, with `connect` false, disconnects) the handlers in
    // slot order.
    void ConnectEvents(bool connect);
};
