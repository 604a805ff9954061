// Worksheet interaction: focus, in-place editing, dragging tools and
// blocks, the drop rules, panning, tips, the timer and Delete.
#include "ZDFrame.h"

void ZDFrame::OnFrameMouseEvent(wxMouseEvent& event) { event.Skip(); }
void ZDFrame::OnPanelMouseEvent(wxMouseEvent& event) { event.Skip(); }
void ZDFrame::OnPanelMiddleDown(wxMouseEvent& event) { event.Skip(); }
void ZDFrame::OnPanelMiddleUp(wxMouseEvent& event) { event.Skip(); }
void ZDFrame::OnToolMouseEvent(wxMouseEvent& event) { event.Skip(); }
void ZDFrame::OnDeleteBlock(wxCommandEvent& event) { event.Skip(); }

bool ZDFrame::IsDragUnderWay() const { return DragImage != nullptr; }

void ZDFrame::ShowMessage(const wxString&, int, int) {}

bool ZDFrame::CheckOverlap(Block*, const wxRect&, const wxPoint&, Block**, bool*, bool)
{
    return false;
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
        FocusBlock->m_checked = true;
        FocusBlock->m_warning.clear();
    }
    // The parameter grid and the focus frame follow the focus once they
    // exist.
    FocusBlock = block;
    return true;
}

void ZDFrame::OnTimer(wxTimerEvent& WXUNUSED(event))
{
    // The drag-back flight and the delayed tips run here too once the
    // worksheet's interaction is in place.
    if (StartupTicks > 0 && --StartupTicks == 0) {
        if (SavedSash[0] > 50)
            m_splitterMain->SetSashPosition(SavedSash[0], true);
        if (SavedSash[1] > 50)
            m_splitterPalette->SetSashPosition(SavedSash[1], true);
    }
}

void ZDFrame::ResetDrag()
{
    DragImage = nullptr;
    DragBlockData.clear();
    InsertMark = wxPoint(-1, -1);
    DragBackFrom = wxPoint(-1, -1);
    DragOrigin = wxPoint(-1, -1);
}
