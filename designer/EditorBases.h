// Bases of the in-place parameter editors, in the style of a generated GUI
// base: each builds a borderless dialog with one input control and the OK
// and Cancel image buttons, and routes the two clicks to virtual handlers
// whose default lets the event pass. The hand-written editors (ZDEditors.h)
// fill the controls and implement the handlers.
#pragma once

#include "AppFrame.h"

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/textctrl.h>

// What all five bases share: the two buttons and their handlers.
class PEditBase : public wxDialog {
public:
    ~PEditBase() override;

protected:
    PEditBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
              const wxSize& size, long style);
    // Lays the input control out beside the two buttons (the control with
    // `border` pixels around it), fits the dialog and centres it over its
    // parent.
    void LayOut(wxWindow* input, int border);

    virtual void OnOK(wxCommandEvent& event) { AppFrame::SkipEvent(event); }
    virtual void OnCancel(wxCommandEvent& event) { AppFrame::SkipEvent(event); }

    wxBitmapButton* m_buttonOK;
    wxBitmapButton* m_buttonCancel;
};

class PEditString : public PEditBase {
public:
    PEditString(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(-1, -1),
                long style = 0);

protected:
    wxTextCtrl* m_text;
};

class PEditPath : public PEditBase {
public:
    PEditPath(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(-1, -1),
              long style = 0);

protected:
    wxFilePickerCtrl* m_filePicker;
};

class PEditChoice : public PEditBase {
public:
    PEditChoice(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(-1, -1),
                long style = 0);

protected:
    wxChoice* m_choice;
};

class PEditCombo : public PEditBase {
public:
    PEditCombo(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(-1, -1),
               long style = 0);

protected:
    wxComboBox* m_comboBox;
};

class PEditValue : public PEditBase {
public:
    PEditValue(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(-1, -1),
               long style = 0);

protected:
    wxTextCtrl* m_text;
    wxString m_textValue; // the text validator's data
};
