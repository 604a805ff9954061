// TrackPathPicker: the project dialog's file picker with its text field.
// The toolkit's picker reports every keystroke in its text field as a
// chosen file, so typing "/tmp/a.mp3" would add a track for "/", "/t",
// "/tm" and so on. This one reports a path only when a file is chosen in
// its file dialog, or when Enter is pressed in the text field on a path
// that names an existing file; typing just moves the dialog's start.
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

protected:
    // Enter in the text field comes to the picker instead of pressing the
    // dialog's default button.
    long GetTextCtrlStyle(long style) const override;

private:
    void OnEnter(wxCommandEvent& event);
};
