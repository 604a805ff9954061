// The document commands: New, Open, Save, Save as, Undo, Redo, the tool
// enabling, the Save drop-down and About.
#include "ZDFrame.h"

#include "DesignText.h"
#include "DocumentRules.h"
#include "FileMessages.h"
#include "Folders.h"
#include "Images.h"
#include "KeyboardFocus.h"
#include "Script.h"

#include <wx/aboutdlg.h>
#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/msgdlg.h>

#include <algorithm>

namespace {

const wxString ScriptWildcard = wxT("Vesk files (*.vsk)|*.vsk");

void ShowOpenError(wxWindow* parent, const wxString& message)
{
    wxMessageBox(message, wxT("Error opening file"), wxOK | wxICON_ERROR | wxCENTRE, parent);
}

} // namespace

void ZDFrame::OnNew(wxCommandEvent& WXUNUSED(event))
{
    // A refused grid edit keeps the keyboard in its editor, which taking
    // the edit may have made anew: it is checked before the keyboard's
    // owner is noted.
    if (IsDragUnderWay() || !TakeOpenGridEdit())
        return;
    const KeyboardReturn keyboard(this, m_worksheet);
    if (!SaveChangesFirst())
        return;

    if (target_list.size() > 1) {
        int initial = 0;
        for (size_t i = 0; i < target_list.size(); ++i) {
            if (ModelOfEntry(target_list[i]).IsSameAs(target_model, false))
                initial = int(i);
        }
        wxSingleChoiceDialog dialog(this,
                                    wxT("Please select the target device or model for the new "
                                        "script."),
                                    wxT("Target selection"), target_list);
        dialog.SetSelection(initial);
        dialog.CentreOnParent();
        if (dialog.ShowModal() != wxID_OK)
            return;
        const wxString model = ModelOfEntry(target_list[dialog.GetSelection()]);
        if (model != target_model) {
            // Blocks point at their tools, which the load frees.
            EmptyWorksheet();
            LoadTarget(model);
        }
    }

    ResetDrag();
    EmptyWorksheet();
    InfoText()->ChangeValue(DefaultDescription);
    ResetUndo();
    script_path.clear();
    UpdateTitle();
    SetStatusText(wxT("New script started"));
    m_worksheet->Refresh();
}

void ZDFrame::OnOpen(wxCommandEvent& WXUNUSED(event))
{
    if (IsDragUnderWay() || !TakeOpenGridEdit())
        return;
    const KeyboardReturn keyboard(this, m_worksheet);
    if (!SaveChangesFirst())
        return;

    wxFileDialog dialog(this, wxT("Load Script"), script_folder, wxEmptyString, ScriptWildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return;
    const wxString path = dialog.GetPath();
    script_folder = wxFileName(path).GetPath(wxPATH_GET_VOLUME);

    ResetDrag();
    EmptyWorksheet();
    InfoText()->ChangeValue(wxString());

    wxString description;
    int readError = 0;
    wxString design = ReadScript(path, &description, &readError);
    if (readError) {
        ShowOpenError(this, UnreadableScriptText(path, readError));
    } else if (design.empty()) {
        ShowOpenError(this, wxT("This script could not be opened.\nThe file may not have been "
                                "created with Vesk Blocks Designer"));
    } else {
        wxString model;
        SplitTargetLine(design, &model);
        if (model != target_model && !(IsTargetInstalled(model) && LoadTarget(model))) {
            ShowOpenError(this, wxT("This script is built for device ") + model +
                                    wxT(", but the configuration data\nfor that target have not "
                                        "been installed.\nThis script can not be opened at this "
                                        "time."));
            design.clear();
        }
    }

    DesignLeftOut leftOut;
    if (design.empty()) {
        // A later Save must ask for a file rather than write this design
        // over the file that failed to load or over the previous script.
        script_path.clear();
    } else {
        script_path = path;
        leftOut = UnSerializeAll(design, true);
        InfoText()->ChangeValue(InfoTextOf(description));
        if (IsOwnDescription(description))
            m_notebook->SetSelection(4);
    }
    UpdateTitle();
    SetStatusText(wxT("Opened script"));
    UpdateVirtualSize();
    ResetUndo();
    m_worksheet->Refresh();
    RefreshParameters();

    // Blocks nested too deep are said apart from those whose tool is
    // missing.
    if (leftOut.tooDeep > 0)
        wxMessageBox(TooDeepBlocksText(leftOut.tooDeep), wxT("Vesk Blocks Designer"),
                     wxOK | wxICON_WARNING | wxCENTRE, this);
    if (leftOut.missingTool > 0)
        wxMessageBox(MissingToolBlocksText(leftOut.missingTool, leftOut.insideMissingTool,
                                           target_model),
                     wxT("Vesk Blocks Designer"), wxOK | wxICON_WARNING | wxCENTRE, this);
}

void ZDFrame::OnSave(wxCommandEvent& WXUNUSED(event))
{
    if (IsDragUnderWay() || !TakeOpenGridEdit())
        return;
    const KeyboardReturn keyboard(this, m_worksheet);
    if (script_path.empty() || !wxFileExists(script_path)) {
        if (!ChooseSavePath())
            return;
        UpdateTitle();
    }
    RecordSheet();
    if (!WriteScriptOrReport()) {
        SetStatusText(wxString());
        return;
    }
    SetStatusText(wxT("Saved script"));
    History().MarkSaved();
}

void ZDFrame::OnSaveAs(wxCommandEvent& WXUNUSED(event))
{
    if (IsDragUnderWay() || !TakeOpenGridEdit())
        return;
    const KeyboardReturn keyboard(this, m_worksheet);
    if (!ChooseSavePath())
        return;
    UpdateTitle();
    // The focus stays; an edit not yet recorded becomes a snapshot, so
    // that the saved position names what the file holds.
    RecordSnapshot();
    if (!WriteScriptOrReport()) {
        SetStatusText(wxString());
        return;
    }
    SetStatusText(wxT("Saved script"));
    History().MarkSaved();
}

bool ZDFrame::IsToolButtonDropDown(wxAuiToolBarEvent& event)
{
    const wxRect rect = m_toolbar->GetToolRect(event.GetId());
    return IsDropDownArrowClick(rect.x, rect.height, event.GetClickPoint().x);
}

void ZDFrame::ToolDropDown(wxAuiToolBarEvent& event, int toolId, wxMenu* menu,
                           void (ZDFrame::*command)(wxCommandEvent&))
{
    if (!IsToolButtonDropDown(event)) {
        wxCommandEvent click(wxEVT_TOOL, toolId);
        click.SetEventObject(m_toolbar);
        (this->*command)(click);
        return;
    }
    PopupToolMenu(toolId, menu);
}

void ZDFrame::PopupToolMenu(int toolId, wxMenu* menu)
{
    const wxRect rect = m_toolbar->GetToolRect(toolId);
    const wxPoint at = m_toolbar->GetPosition() + rect.GetBottomLeft() - wxPoint(0, 1);
    PopupMenu(menu, at);
}

void ZDFrame::OnToolbarLeftDown(wxMouseEvent& event)
{
    event.Skip();
    // The tool bar ignores every click on a greyed tool, its drop-down
    // arrow too; Save as must stay reachable while Save is greyed.
    if (m_toolbar->GetToolEnabled(wxID_SAVE))
        return;
    const wxRect rect = m_toolbar->GetToolRect(wxID_SAVE);
    if (!rect.Contains(event.GetPosition()) ||
        !IsDropDownArrowClick(rect.x, rect.height, event.GetX()))
        return;
    event.Skip(false);
    PopupToolMenu(wxID_SAVE, SaveMenu.Get());
}

void ZDFrame::OnSaveDropDown(wxAuiToolBarEvent& event)
{
    ToolDropDown(event, wxID_SAVE, SaveMenu.Get(), &ZDFrame::OnSave);
}

void ZDFrame::OnUpdateUI(wxUpdateUIEvent& WXUNUSED(event))
{
    const int bits = History().ToolBits();
    if (bits == ui_state)
        return;
    if (m_toolbar) {
        m_toolbar->EnableTool(wxID_SAVE, (bits & UndoHistory::TOOL_SAVE) != 0);
        m_toolbar->EnableTool(wxID_UNDO, (bits & UndoHistory::TOOL_UNDO) != 0);
        m_toolbar->EnableTool(wxID_REDO, (bits & UndoHistory::TOOL_REDO) != 0);
        m_toolbar->Refresh(false);
    }
    ui_state = bits;
}

bool ZDFrame::UndoStep()
{
    SetBlockFocus(nullptr, false);
    wxString entry;
    if (!History().StepBack(entry))
        return false;
    ShowSnapshot(entry);
    return true;
}

void ZDFrame::RestoreSnapshot()
{
    SetBlockFocus(nullptr, false);
    wxString entry;
    if (History().Restore(entry))
        ShowSnapshot(entry);
}

void ZDFrame::OnUndo(wxCommandEvent& WXUNUSED(event))
{
    if (IsDragUnderWay() || !TakeOpenGridEdit())
        return;
    CancelTip();
    // What changed since the shown entry becomes the newest one first, so
    // that Undo takes it back and Redo brings it back.
    RecordSheet();
    SetStatusText(UndoStep() ? wxT("Recent action undone") : wxString());
}

void ZDFrame::OnRedo(wxCommandEvent& WXUNUSED(event))
{
    if (IsDragUnderWay() || !TakeOpenGridEdit())
        return;
    CancelTip();
    // An edit since the shown entry keeps Redo from going on, as that would
    // lose it; leaving the focused block may make one (a shared value
    // reaching the other blocks).
    if (History().ToolBits() & UndoHistory::TOOL_REDO)
        SetBlockFocus(nullptr, false);
    wxString entry;
    if (!History().StepForward(entry)) {
        SetStatusText(wxString());
        return;
    }
    ShowSnapshot(entry);
    SetStatusText(wxT("Recently \"undone\" action re-done"));
}

void ZDFrame::OnUndoKey(wxCommandEvent& event)
{
    if (!LeaveKeyToTextField(event))
        OnUndo(event);
}

void ZDFrame::OnRedoKey(wxCommandEvent& event)
{
    if (!LeaveKeyToTextField(event))
        OnRedo(event);
}

bool ZDFrame::LeaveKeyToTextField(wxCommandEvent& event)
{
    if (!IsTextEntryWindow(FindFocus()))
        return false;
    event.Skip();
    return true;
}

bool ZDFrame::TakeOpenGridEdit()
{
    // Rebuilding the grid would drop the editor with the typed text. A grid
    // not made yet holds no edit, and is not made for this.
    if (!m_parameterGrid.IsMade())
        return true;
    // A number beyond its property's bounds the grid refuses itself: its
    // editor stays open with the text, and the grid says why on the status
    // line.
    if (!m_parameterGrid->CommitChangesFromEditor())
        return false;
    // Any other value the grid takes, and the block refuses (the cell turns
    // red): it is lost as soon as the grid is filled anew.
    wxString why;
    wxPGProperty* const refused = RefusedGridProperty(&why);
    if (!refused)
        return true;
    SetStatusText(why, 0);
    if (m_parameterGrid->GetSelection() != refused)
        m_parameterGrid->SelectProperty(refused, true);
    else if (wxWindow* editor = m_parameterGrid->GetEditorControl())
        editor->SetFocus();
    return false;
}

void ZDFrame::OnAbout(wxCommandEvent& WXUNUSED(event))
{
    SetStatusText(wxString());
    const KeyboardReturn keyboard(this, m_worksheet);
    wxAboutDialogInfo info;
    info.SetName(wxT("Vesk Blocks Designer"));
    info.SetVersion(wxT("7606M"));
    info.SetDescription(wxT("Visual Programming Editor for Vesk."));
    info.SetIcon(GetAboutIcon());
    info.AddDeveloper(wxT("Vesk Blocks Designer uses the wxWidgets GUI library"));
    // GTK's own about box is not modal; this one is, like on other systems.
    wxGenericAboutDialog dialog(info, nullptr);
    dialog.ShowModal();
}
