// The document side of the main window that start-up and closing need:
// title, model line, design text, undo history and the save prompt.
#include "ZDFrame.h"

#include "DesignText.h"
#include "Script.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <algorithm>

wxString ZDFrame::SplitTargetLine(const wxString& text, wxString* model) const
{
    return ::SplitTargetLine(text, model);
}

void ZDFrame::UpdateTitle()
{
    wxString name = wxT("(new script)");
    if (!script_path.empty()) {
        const wxString file = script_path.AfterLast('\\').AfterLast('/');
        name = file.Find('.') == wxNOT_FOUND ? wxString() : file.BeforeLast('.');
    }
    SetTitle(wxT("Vesk Blocks [") + target_model + wxT("] - ") + name);
}

wxString& ZDFrame::SerializeAll(wxString& out, bool withAudio) const
{
    out = ::SerializeAll(Root, withAudio, audio_tracks, create_playlist);
    return out;
}

void ZDFrame::UnSerializeAll(const wxString& text, bool withAudio)
{
    FocusBlock = nullptr;
    wxString model = target_model;
    ::UnSerializeAll(text, Root, Tools, withAudio, audio_tracks, create_playlist, &model);
    target_model = model;
    // Laying the blocks out and rendering their faces is the worksheet's.
}

void ZDFrame::ResetUndo(const wxString& snapshot)
{
    undolist.Clear();
    undolist.Add(snapshot);
    undo_index = 1;
    saved_index = 1;
    modified = false;
}

void ZDFrame::RecordSnapshot()
{
    wxString text;
    SerializeAll(text, false);
    const int count = int(undolist.size());
    if (undo_index < count) {
        undolist.RemoveAt(size_t(std::max(undo_index, 0)), size_t(count - std::max(undo_index, 0)));
        modified = true;
    }
    if (undo_index > 0 && text == undolist[size_t(undo_index - 1)])
        return;
    while (undolist.size() > 100) {
        undolist.RemoveAt(0);
        --saved_index;
    }
    undolist.Add(text);
    undo_index = int(undolist.size());
}

bool ZDFrame::IsUnsaved() const
{
    return undo_index != saved_index || modified;
}

int ZDFrame::AskSaveChanges(bool noPrompt)
{
    SetBlockFocus(nullptr, true);
    if (!noPrompt) {
        if (!IsUnsaved())
            return wxNO;
        const int answer =
            wxMessageBox(wxT("Do you wish to save changes?"), wxT("Unsaved changes"),
                         wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE, this);
        if (answer != wxYES)
            return answer;
    }
    if (!script_path.empty())
        return wxYES;
    if (!ChooseSavePath())
        return wxCANCEL;
    UpdateTitle();
    return wxYES;
}

bool ZDFrame::ChooseSavePath()
{
    wxFileDialog dialog(this, wxT("Save Script"), script_folder, wxEmptyString,
                        wxT("Vesk files (*.vsk)|*.vsk"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return false;
    wxFileName name(dialog.GetPath());
    if (!name.HasExt())
        name.SetExt(wxT("vsk"));
    script_path = name.GetFullPath();
    script_folder = name.GetPath(wxPATH_GET_VOLUME);
    return true;
}

bool ZDFrame::WriteScriptFile()
{
    wxString design;
    SerializeAll(design, true);
    return WriteScript(script_path, target_model, Root, Tools, design, m_textInfo->GetValue());
}
