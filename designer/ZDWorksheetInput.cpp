// Worksheet interaction: focus, in-place editing, panning, tips, the timer
// and Delete. Dragging and dropping is in ZDWorksheetDrag.cpp.
#include "ZDFrame.h"

#include "CodeGen.h"
#include "DropRules.h"
#include "KeyboardFocus.h"
#include "NativeTips.h"
#include "ParamTypes.h"
#include "WorksheetLayout.h"
#include "ZDEditors.h"

#include <wx/wupdlock.h>

namespace {

// Runs an in-place editor; true with the edited value after OK.
template <class Editor> bool RunEditor(Editor& editor, wxString& value)
{
    if (editor.ShowModal() != wxID_OK)
        return false;
    value = editor.GetValue();
    return true;
}

} // namespace

ZDFrame::TipWindowCloser::~TipWindowCloser()
{
    if (HoverTip* open = *tip)
        open->Dismiss();
}

bool ZDFrame::IsDragUnderWay() const
{
    return DragImage != nullptr;
}

bool ZDFrame::CheckOverlap(Block* head, const wxRect& test, const wxPoint& offset, Block** found,
                           bool* after, bool extended)
{
    return ::CheckOverlap(head, test, offset, found, after, extended);
}

bool ZDFrame::FindDropTarget(const wxRect& test, Block** found, bool* after, bool extended)
{
    return CheckOverlap(&Root, test, wxPoint(0, 0), found, after, extended);
}

bool ZDFrame::SetBlockFocus(Block* block, bool record)
{
    if (block == FocusBlock)
        return false;
    if (record)
        RecordSnapshot();
    if (FocusBlock && !FocusBlock->m_checked) {
        // A block dropped from a palette shows its warnings only once the
        // focus has left it.
        FocusBlock->m_checked = true;
        FocusBlock->m_warning.clear();
    }
    {
        // The grid is filled anew for the new focus: the rows of the old one
        // are not painted again on the way, each at once as its value is
        // taken, but the grid once, with the next repaint.
        wxWindowUpdateLocker noPaint(m_parameterGrid);
        SaveParameters(true);
        FocusBlock = block;
        RefreshParameters();
    }
    UpdateFocusMark();
    if (CheckEventConflicts() > 0)
        m_worksheet->Refresh();
    return true;
}

void ZDFrame::OnPanelMouseEvent(wxMouseEvent& event)
{
    event.Skip();
    const wxPoint point = m_worksheet->CalcUnscrolledPosition(event.GetPosition());

    if (event.LeftDown()) {
        // A press ends what the resting mouse asked for: no tip may come
        // up over the editor it opens, or over anything else.
        CancelTip();
        // A click while a refused drag flies back would record a snapshot
        // without the moved block, which the flight's end then restores.
        if (IsDragUnderWay())
            return;
        m_statusBar->SetStatusText(wxEmptyString, 0);
        Block* block = nullptr;
        FindDropTarget(wxRect(point.x - 1, point.y - 1, 3, 3), &block, nullptr, false);
        if (SetBlockFocus(block, true))
            Refresh();
        if (block) {
            wxRect field;
            const int index = BlockParamIndex(block, point - AbsolutePosition(block), &field);
            if (index >= 0)
                EditParameter(block, index, field);
        }
        PressPoint = point;
        return;
    }
    if (!event.Moving() && !event.Dragging())
        return; // a release on the worksheet does nothing; drops reach the frame

    if (event.ButtonIsDown(wxMOUSE_BTN_ANY)) {
        if (PanAnchor.x >= 0 && PanAnchor.y >= 0) {
            int ux = 0, uy = 0;
            m_worksheet->GetScrollPixelsPerUnit(&ux, &uy);
            const wxPoint start = PannedViewStart(PanViewStart, PanAnchor, event.GetPosition(),
                                                  wxSize(ux, uy));
            m_worksheet->Scroll(start.x, start.y);
            return;
        }
        // Only the left button moves blocks; PressPoint is where it went
        // down.
        if (!IsDragUnderWay() && event.LeftIsDown() && IsMoveGesture(PressPoint, point))
            StartBlockMove(event.ControlDown(), FramePosition(event));
        return;
    }

    // Tips: a warning at once, else the block's explanation once the mouse
    // rests.
    if (Block* marked = FindBlockWarning(&Root, point, wxPoint(0, 0))) {
        if (!marked->m_warning.empty()) {
            ShowMessage(marked->m_warning, 0, TIP_WIDTH);
            return;
        }
    }
    Block* block = nullptr;
    FindDropTarget(wxRect(point.x - 1, point.y - 1, 3, 3), &block, nullptr, false);
    if (!block) {
        TipDelay = 0;
        return;
    }
    const ToolInfo* tool = block->m_tool;
    const int index = BlockParamIndex(block, point - AbsolutePosition(block));
    wxString tip = tool->description;
    if (index >= 0 && size_t(index) < tool->ptooltip.size() && !tool->ptooltip[index].empty())
        tip = tool->ptooltip[index];
    ShowMessage(tip, 5, TIP_WIDTH);
}

void ZDFrame::EditParameter(Block* block, int index, const wxRect& field)
{
    const ToolInfo* tool = block->m_tool;
    const wxPoint onSheet = m_worksheet->CalcScrolledPosition(AbsolutePosition(block));
    const wxPoint position = m_worksheet->ClientToScreen(onSheet) + wxPoint(field.x, 20);
    const wxString stored = block->GetParam(size_t(index));
    const wxString mask = size_t(index) < tool->pmask.size() ? tool->pmask[index] : wxString();
    const int limit = default_string_size - 1;
    // A tip coming up over the editor would take the mouse from it.
    CancelTip();
    const KeyboardReturn keyboard(this, m_worksheet);
    auto variables = [this] {
        wxArrayString names;
        CollectVariables(Root.m_next, names);
        names.Sort();
        return names;
    };

    wxString value;
    bool accepted = false;
    switch (tool->ParameterType(index)) {
    case PTYPE_FILE: {
        ZDEditPath editor(this, position, stored, mask);
        editor.Move(position);
        accepted = RunEditor(editor, value);
        break;
    }
    case PTYPE_NUMBER: {
        ZDEditValue editor(this, position, stored, mask);
        accepted = RunEditor(editor, value);
        break;
    }
    case PTYPE_CHOICE: {
        ZDEditChoice editor(this, position, stored, mask);
        accepted = RunEditor(editor, value);
        break;
    }
    case PTYPE_RANGE_COMBO: {
        ZDEditCombo editor(this, position, tool->ValueToAlias(index, stored), mask,
                           wxArrayString(), limit);
        accepted = RunEditor(editor, value);
        break;
    }
    case PTYPE_STRING_COMBO: {
        ZDEditCombo editor(this, position, stored, mask, variables(), limit);
        accepted = RunEditor(editor, value);
        break;
    }
    case PTYPE_NUMBER_COMBO: {
        ZDEditCombo editor(this, position, tool->ValueToAlias(index, stored), mask, variables(),
                           limit);
        accepted = RunEditor(editor, value);
        break;
    }
    default: {
        ZDEditString editor(this, position, stored, mask, limit);
        accepted = RunEditor(editor, value);
        break;
    }
    }
    if (!accepted)
        return;

    if (value != block->GetParam(size_t(index)))
        History().NoteChange();
    block->SetParam(size_t(index), value);
    block->m_warning.clear();
    UpdateBitmapParams(block);
    UpdateFocusMark();
    UpdateVirtualSize(SeparateEventBlocks());
    m_worksheet->Refresh();
    RefreshParameters();
    CheckEventConflicts();
}

void ZDFrame::OnPanelMiddleDown(wxMouseEvent& event)
{
    event.Skip();
    CancelTip();
    PanAnchor = event.GetPosition();
    PanViewStart = m_worksheet->GetViewStart();
}

void ZDFrame::OnPanelMiddleUp(wxMouseEvent& event)
{
    event.Skip();
    PanAnchor = wxPoint(-1, -1);
    PanViewStart = wxPoint(-1, -1);
}

void ZDFrame::OnDeleteBlock(wxCommandEvent& event)
{
    // In a text field the key deletes a character.
    if (LeaveKeyToTextField(event))
        return;
    // During a drag the moved block is out of the tree and its snapshot
    // must stay the last one.
    if (IsDragUnderWay() || !FocusBlock)
        return;
    CancelTip();
    Block* block = FocusBlock;
    SetBlockFocus(nullptr, true);
    RemoveBlock(block);
    History().NoteChange();
    m_worksheet->Refresh();
    Update();
}

void ZDFrame::RemoveBlock(Block* block)
{
    Block* parent = block->m_parent;
    block->Unlink(parent ? parent->m_children : &Root);
    delete block;
    if (parent)
        RelayoutGroup(parent);
}

void ZDFrame::OnTimer(wxTimerEvent& WXUNUSED(event))
{
    if (DragImage && DragBackFrom != wxPoint(-1, -1)) {
        FlightStep();
    } else if (StartupTicks > 0 && --StartupTicks == 0) {
        if (SavedSash[0] > 50)
            m_splitterMain->SetSashPosition(SavedSash[0], true);
        if (SavedSash[1] > 50)
            m_splitterPalette->SetSashPosition(SavedSash[1], true);
    }
    if (TipWindow)
        TipWindow->DismissIfMouseLeft(wxGetMousePosition());
    if (TipDelay > 0 && --TipDelay == 0)
        ShowMessage(TipText, 0, TipWidth);
}

void ZDFrame::ShowMessage(const wxString& text, int delay, int width)
{
    if (delay > 0) {
        TipText = text;
        TipWidth = width;
        TipDelay = delay;
        return;
    }
    if (TipWindow)
        TipWindow->Dismiss();
    if (!text.empty()) {
        const wxPoint mouse = wxGetMousePosition();
        const wxRect bounds(mouse.x - 100, mouse.y - 100, 200, 200);
        // Owned by the main window, not by the scrolled worksheet, which
        // would scroll to show a child reaching past its edge.
        TipWindow = new HoverTip(this, text, width, &TipWindow, bounds);
    }
    TipDelay = 0;
    TipText.clear();
}

void ZDFrame::CancelTip()
{
    ShowMessage(wxEmptyString, 0, 0);
}

void ZDFrame::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    // Tips are drawn above every window of the screen: they must not stay
    // over the program that takes the keyboard.
    if (!event.GetActive()) {
        CancelTip();
        CloseNativeTips();
    }
}

void ZDFrame::OnWorksheetMouseAside(wxMouseEvent& event)
{
    event.Skip();
    // A window over the sheet (the drag picture, an editor) takes the mouse
    // without it leaving the sheet.
    if (event.Leaving() &&
        m_worksheet->GetScreenRect().Contains(m_worksheet->ClientToScreen(event.GetPosition())))
        return;
    CancelTip();
}

void ZDFrame::ResetDrag()
{
    EndDragImage();
    DragBlockData.clear();
    SetInsertMark(wxPoint(-1, -1));
    DragBackFrom = wxPoint(-1, -1);
    DragOrigin = wxPoint(-1, -1);
    DragBackSteps = 0;
}
