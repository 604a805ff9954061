// The document side of the main window: title, model line, design text,
// undo history, the save prompt, the save dialog and writing the file.
#include "ZDFrame.h"

#include "DesignText.h"
#include "DocumentRules.h"
#include "FileMessages.h"
#include "Script.h"

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

wxString ZDFrame::SplitTargetLine(const wxString& text, wxString* model) const
{
    return ::SplitTargetLine(text, model);
}

void ZDFrame::UpdateTitle()
{
    SetTitle(DocumentTitle(target_model, script_path));
}

wxString& ZDFrame::SerializeAll(wxString& out, bool withAudio) const
{
    out = ::SerializeAll(Root, withAudio, audio_tracks, create_playlist);
    return out;
}

DesignLeftOut ZDFrame::UnSerializeAll(const wxString& text, bool withAudio)
{
    // The blocks shown so far go only once the new ones have their faces:
    // a face that shows the same as before keeps its pixels (an Undo
    // changes few blocks of many).
    Block previous;
    previous.m_next = TakeWorksheet();
    wxString model = target_model;
    DesignLeftOut leftOut;
    ::UnSerializeAll(text, Root, Tools, withAudio, audio_tracks, create_playlist, &model, &leftOut);
    target_model = model;
    for (Block* block = Root.m_next; block; block = block->m_next) {
        FormatBlock(block, false);
        UpdateBitmapTree(block);
    }
    previous.DeleteChain();
    return leftOut;
}

Block* ZDFrame::TakeWorksheet()
{
    // The focus goes first: leaving a block writes the grid's values into
    // it, which must happen while it still exists.
    SetBlockFocus(nullptr, false);
    FocusBlock = nullptr;
    Block* first = Root.m_next;
    Root.m_next = nullptr;
    return first;
}

void ZDFrame::EmptyWorksheet()
{
    Block taken;
    taken.m_next = TakeWorksheet();
    taken.DeleteChain();
}

void ZDFrame::ShowSnapshot(const wxString& snapshot)
{
    // A step changes few blocks of many: the blocks whose lines it shares
    // with the sheet stay, with their faces, which are only placed anew;
    // the new ones get theirs. The blocks that go are deleted last, so that
    // a new face showing the same keeps their pixels.
    SetBlockFocus(nullptr, false);
    FocusBlock = nullptr;
    std::vector<Block*> dropped;
    if (StepReader.Read(snapshot, Root, Tools, dropped)) {
        for (Block* block = Root.m_next; block; block = block->m_next) {
            FormatBlock(block, false);
            RefaceTree(block, block->BlockSequence(), true);
        }
        for (Block* block : dropped)
            delete block;
    } else {
        UnSerializeAll(snapshot, false);
    }
    m_worksheet->Refresh(true);
}

Block* ZDFrame::FindBlockLine(Block* head, int line)
{
    return FindBlockOfLine(head, line);
}

Block* ZDFrame::FindBlockWarning(Block* head, const wxPoint& point, const wxPoint& offset)
{
    const int width = ErrorMark && ErrorMark->IsOk() ? ErrorMark->GetWidth() : 25;
    const int height = ErrorMark && ErrorMark->IsOk() ? ErrorMark->GetHeight() : 23;
    return FindBlockAtMark(head, point.x, point.y, offset.x, offset.y, width, height);
}

UndoHistory ZDFrame::History()
{
    return UndoHistory(undolist, undo_index, saved_index, modified, unrecorded_change);
}

void ZDFrame::ResetUndo()
{
    // Written as RecordSnapshot writes the sheet, not as the file is: a
    // snapshot of the unchanged sheet equals it and adds no step that shows
    // the same blocks.
    WriteBlockLines(Root, SheetText);
    History().ResetCompact(SheetText);
}

void ZDFrame::RecordSnapshot()
{
    // Written into the kept buffer: most snapshots equal the shown entry
    // and are not kept.
    WriteBlockLines(Root, SheetText);
    History().RecordCompact(SheetText);
}

bool ZDFrame::RecordSheet()
{
    if (!TakeOpenGridEdit())
        return false;
    SetBlockFocus(nullptr, false);
    RecordSnapshot();
    return true;
}

bool ZDFrame::IsUnsaved()
{
    return History().IsUnsaved();
}

int ZDFrame::AskSaveChanges(bool noPrompt)
{
    if (!RecordSheet())
        return wxCANCEL;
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

bool ZDFrame::SaveChangesFirst()
{
    const int answer = AskSaveChanges(false);
    if (answer == wxCANCEL)
        return false;
    return answer != wxYES || WriteScriptOrReport();
}

bool ZDFrame::ChooseSavePath()
{
    for (;;) {
        wxFileDialog dialog(this, wxT("Save Script"), script_folder, wxEmptyString,
                            wxT("Vesk files (*.vsk)|*.vsk"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
            return false;
        bool added = false;
        const wxString path = WithScriptExtension(dialog.GetPath(), &added);
        // The dialog asked about overwriting the name as typed; the name
        // with the extension may be another file that exists.
        if (added && wxFileExists(path) &&
            wxMessageBox(wxString::Format(
                             wxT("File '%s' already exists, do you really want to overwrite it?"),
                             path),
                         wxT("Confirm"), wxYES_NO | wxICON_QUESTION | wxCENTRE, this) != wxYES)
            continue;
        script_path = path;
        script_folder = wxFileName(path).GetPath(wxPATH_GET_VOLUME);
        return true;
    }
}

bool ZDFrame::WriteScriptFile(int* error)
{
    wxString design;
    SerializeAll(design, true);
    return WriteScript(script_path, target_model, Root, Tools, design, InfoText()->GetValue(),
                       error);
}

bool ZDFrame::WriteScriptOrReport()
{
    int error = 0;
    if (WriteScriptFile(&error))
        return true;
    wxMessageBox(SaveFailureText(script_path, error), wxT("Vesk Blocks Designer"),
                 wxOK | wxICON_ERROR | wxCENTRE, this);
    return false;
}
