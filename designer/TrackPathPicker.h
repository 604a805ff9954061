// TrackPathPicker: the project dialog's file picker with its text field.
// The toolkit's picker reports every keystroke in its text field as a
// chosen file, so typing "/tmp/a.mp3" would add a track for "/", "/t",
// "/tm" and so on. This one reports a path only when a file is chosen in
// its file dialog, or when a typed path is taken: by Enter in the text
// field, or by the dialog's OK. A typed path that names no file is refused
// with a message and stays in the field; typing just moves the dialog's
// start.
#pragma once

#include <wx/filepicker.h>

class TrackPathPicker : public wxFilePickerCtrl {
public:
    TrackPathPicker(wxWindow* parent, wxWindowID id, const wxString& path,
                    const wxString& message, const wxString& wildcard, const wxPoint& pos,
                    const wxSize& size, long style, const wxValidator& validator,
                    const wxString& name);

    // The typed text becomes the picker's path without an event.
    void UpdatePickerFromTextCtrl() override;
    // The picker shows a path as chosen (from its file dialog or SetPath):
    // that text is no longer a typed one.
    void UpdateTextCtrlFromPicker() override;

    // Takes a path typed into the field and not yet reported: one that
    // names an existing file is reported as a chosen file; one that names
    // no file is refused with a message over the dialog, and the field
    // keeps it and gets the keyboard back. False only for a refused path.
    bool TakeTypedPath();

protected:
    // Enter in the text field comes to the picker instead of pressing the
    // dialog's default button.
    long GetTextCtrlStyle(long style) const override;

private:
    void OnEnter(wxCommandEvent& event);

    // The text the picker last put into its field itself.
    wxString m_chosen;
};
