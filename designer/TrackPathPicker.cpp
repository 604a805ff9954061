/*
 * A file picker whose typed text never counts as a choice by itself. UpdatePickerFromTextCtrl
 * hands typed text to the picker silently, and UpdateTextCtrlFromPicker notes in m_chosen what the
 * picker itself put in the field. TakeTypedPath, reached by Enter or called by the dialog,
 * compares the field with m_chosen to decide whether to report the path, refuse it or do nothing.
 */
#include "TrackPathPicker.h"

#include "KeyboardFocus.h"
#include "TrackList.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

TrackPathPicker::TrackPathPicker(wxWindow* parent, wxWindowID id, const wxString& path,
                                 const wxString& message, const wxString& wildcard,
                                 const wxPoint& pos, const wxSize& size, long style,
                                 const wxValidator& validator, const wxString& name)
{
    // Created here rather than by the base's constructor, so that the
    // overrides above take part in the creation.
    Create(parent, id, path, message, wildcard, pos, size, style, validator, name);
    // Enter only arrives here because GetTextCtrlStyle adds wxTE_PROCESS_ENTER.
    if (wxTextCtrl* text = GetTextCtrl())
        text->Bind(wxEVT_TEXT_ENTER, &TrackPathPicker::OnEnter, this);
}

void TrackPathPicker::UpdatePickerFromTextCtrl()
{
    const wxString typed = GetTextCtrlValue();
    if (m_pickerIface && m_pickerIface->GetPath() != typed)
        m_pickerIface->SetPath(typed);
}

void TrackPathPicker::UpdateTextCtrlFromPicker()
{
    wxFilePickerCtrl::UpdateTextCtrlFromPicker();
    // The base has just written the field; recording that text lets TypedTrackOf treat it as
    // chosen, not typed.
    m_chosen = GetTextCtrlValue();
}

long TrackPathPicker::GetTextCtrlStyle(long style) const
{
    return wxFilePickerCtrl::GetTextCtrlStyle(style) | wxTE_PROCESS_ENTER;
}

bool TrackPathPicker::TakeTypedPath()
{
    const wxString typed = GetTextCtrlValue();
    switch (TypedTrackOf(typed, m_chosen)) {
    case TypedTrack::NONE:
        return true;
    case TypedTrack::EXISTING: {
        wxFileName file(typed);
        // A relative typed path is resolved against the current working directory before it
        // becomes the picker's path.
        file.MakeAbsolute();
        SetPath(file.GetFullPath());
        // The changed event is built by hand, so listeners receive the typed path as they would a
        // file chosen in the dialog.
        wxFileDirPickerEvent chosen(wxEVT_FILEPICKER_CHANGED, this, GetId(), GetPath());
        GetEventHandler()->ProcessEvent(chosen);
        return true;
    }
    case TypedTrack::MISSING:
        break;
    }
    wxWindow* const dialog = wxGetTopLevelParent(this);
    {
        // The braces end the KeyboardReturn object as soon as the message box closes, before the
        // caret is moved below.
        const KeyboardReturn keyboard(wxDynamicCast(dialog, wxTopLevelWindow), GetTextCtrl());
        wxMessageBox(MissingTrackText(typed), wxT("Vesk Blocks Designer"),
                     wxOK | wxICON_WARNING | wxCENTRE, dialog);
    }
    // The user goes on correcting the path: taking the keyboard selected
    // all of it, which the next key would replace.
    if (wxTextCtrl* text = GetTextCtrl())
        text->SetInsertionPointEnd();
    return false;
}

void TrackPathPicker::OnEnter(wxCommandEvent& WXUNUSED(event))
{
    // The result is not needed here: a refusal has already been shown in the message box.
    TakeTypedPath();
}
