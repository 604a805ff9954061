#include "TrackPathPicker.h"

#include <wx/filename.h>
#include <wx/textctrl.h>

TrackPathPicker::TrackPathPicker(wxWindow* parent, wxWindowID id, const wxString& path,
                                 const wxString& message, const wxString& wildcard,
                                 const wxPoint& pos, const wxSize& size, long style,
                                 const wxValidator& validator, const wxString& name)
{
    // Created here rather than by the base's constructor, so that the
    // overrides above take part in the creation.
    Create(parent, id, path, message, wildcard, pos, size, style, validator, name);
    if (wxTextCtrl* text = GetTextCtrl())
        text->Bind(wxEVT_TEXT_ENTER, &TrackPathPicker::OnEnter, this);
}

void TrackPathPicker::UpdatePickerFromTextCtrl()
{
    const wxString typed = GetTextCtrlValue();
    if (m_pickerIface && m_pickerIface->GetPath() != typed)
        m_pickerIface->SetPath(typed);
}

long TrackPathPicker::GetTextCtrlStyle(long style) const
{
    return wxFilePickerCtrl::GetTextCtrlStyle(style) | wxTE_PROCESS_ENTER;
}

void TrackPathPicker::OnEnter(wxCommandEvent& WXUNUSED(event))
{
    wxFileName typed(GetTextCtrlValue());
    if (typed.GetFullPath().empty() || !typed.FileExists())
        return;
    typed.MakeAbsolute();
    SetPath(typed.GetFullPath());
    wxFileDirPickerEvent chosen(wxEVT_FILEPICKER_CHANGED, this, GetId(), GetPath());
    GetEventHandler()->ProcessEvent(chosen);
}
