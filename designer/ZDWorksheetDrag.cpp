// Dragging on the worksheet: a tool out of a palette, a block moved or
// copied with everything nested in it, the insertion mark, the drop, and
// the flight back of a refused drop. The rules that decide a drop are in
// DropRules; this file moves images and blocks.
#include "ZDFrame.h"

#include "BlockFaces.h"

#include "DesignText.h"
#include "DropRules.h"
#include "Images.h"
#include "WorksheetLayout.h"

#include <wx/dcmemory.h>
#include <wx/display.h>

#include <algorithm>

namespace {

// The size of the area all screens cover together.
wxSize ScreensSize()
{
    wxRect all;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        all.Union(wxDisplay(i).GetGeometry());
    return all.IsEmpty() ? wxGetDisplaySize() : all.GetSize();
}

} // namespace

wxPoint ZDFrame::FramePosition(const wxMouseEvent& event) const
{
    const auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!source || source == this)
        return event.GetPosition();
    return ScreenToClient(source->ClientToScreen(event.GetPosition()));
}

void ZDFrame::OnToolMouseEvent(wxMouseEvent& event)
{
    event.Skip();
    if (event.GetEventType() != wxEVT_LEFT_DOWN || IsDragUnderWay())
        return;
    const auto* control = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!control)
        return;
    DragToolId = control->GetId();
    const ToolInfo* tool = FindTool(Tools, DragToolId);
    if (!tool)
        return;

    // No focus frame may stay behind under the image. The image is a window
    // of its own, so the worksheet need not be painted before it shows:
    // only the old focus block's marks are painted again, with the next
    // repaint, instead of the whole frame at once.
    const wxRect marks = FocusBlock ? MarksArea(FocusBlock) : wxRect();
    SetBlockFocus(nullptr, true);
    if (!marks.IsEmpty())
        m_worksheet->RefreshRect(marks);
    DragBlockData.clear();
    DragOffset = wxPoint(20, 10);
    BeginDragImage(BitmapOf(tool->dragbmp.get()), DragOffset);
    DragOrigin = FramePosition(event);
    DragImage->Move(DragOrigin);
    DragImage->Show();
}

void ZDFrame::StartBlockMove(bool copy, const wxPoint& framePosition)
{
    Block* block = nullptr;
    if (!FindDropTarget(wxRect(PressPoint.x - 1, PressPoint.y - 1, 3, 3), &block, nullptr, false)
        || !block)
        return;
    DragToolId = block->m_tool->id;
    DragOffset = PressPoint - AbsolutePosition(block);
    // The snapshot of the worksheet before the move: a refused move
    // restores it.
    SetBlockFocus(nullptr, true);

    // The picture hangs from the grab point on the block's top row, so no
    // more of it than the screens' size from there can ever be seen; a
    // group larger than that shows that much, and no picture is larger than
    // a bitmap can be.
    const wxSize size = ::CalcBlockSize(block, true);
    const wxSize screens = ScreensSize();
    wxBitmap picture(std::min({size.x, DragOffset.x + screens.x, int(MAX_BITMAP_SIDE)}),
                     std::min({size.y + FACE_OVERLAP, DragOffset.y + screens.y, int(MAX_BITMAP_SIDE)}),
                     BitmapOf(block->m_tool->dragbmp.get()).IsOk()
                         ? BitmapOf(block->m_tool->dragbmp.get()).GetDepth()
                         : -1);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        RenderBlockFace(dc, wxPoint(0, 0), block);
    }
    RemaskBlack(picture);
    DragBlockData = Serialize(block);

    if (!copy)
        RemoveBlock(block);
    m_worksheet->Refresh();
    Update();

    BeginDragImage(picture, DragOffset);
    DragOrigin = framePosition;
    DragImage->Move(DragOrigin);
    DragImage->Show();
}

void ZDFrame::BeginDragImage(const wxBitmap& picture, const wxPoint& hotspot)
{
    // An open tip would take the mouse away from the drag.
    ShowMessage(wxEmptyString, 0, 0);
    EndDragImage();
    DragImage = new DragPopupImage(picture, m_worksheet->GetBackgroundColour());
    DragImage->BeginDrag(hotspot, this, [this] { OnDragCaptureLost(); });
}

void ZDFrame::EndDragImage()
{
    if (!DragImage)
        return;
    DragImage->Hide();
    DragImage->EndDrag();
    delete DragImage;
    DragImage = nullptr;
}

void ZDFrame::OnFrameMouseEvent(wxMouseEvent& event)
{
    event.Skip();
    // While a refused drag flies back, neither a release nor a motion is
    // part of a drag any more.
    if (!IsDragUnderWay() || DragBackFrom != wxPoint(-1, -1))
        return;
    if (!FindTool(Tools, DragToolId))
        return;
    if (event.LeftUp())
        Drop(FramePosition(event));
    else if (event.LeftIsDown() && !event.LeftDown())
        DragTo(FramePosition(event));
}

namespace {

// The unscrolled worksheet position of the image's top-left corner when
// the mouse is at `framePosition` of the main window.
wxPoint DropPointAt(const ZDFrame& frame, const wxPoint& framePosition, const wxPoint& grab)
{
    const wxPoint onSheet =
        frame.m_worksheet->ScreenToClient(frame.ClientToScreen(framePosition));
    return frame.m_worksheet->CalcUnscrolledPosition(onSheet) - grab;
}

} // namespace

void ZDFrame::DragTo(const wxPoint& framePosition)
{
    DragImage->Move(framePosition);
    const ToolInfo* tool = FindTool(Tools, DragToolId);
    if (tool->category.CmpNoCase("event") == 0)
        return;
    SetInsertMark(InsertMarkFor(Root, tool, DropPointAt(*this, framePosition, DragOffset)));
}

void ZDFrame::SetInsertMark(const wxPoint& mark)
{
    if (mark == InsertMark)
        return;
    const wxSize size = DragInsertMark && DragInsertMark->IsOk() ? DragInsertMark->GetSize()
                                                                 : wxSize(FACE_WIDTH, 8);
    for (const wxPoint& m : {InsertMark, mark}) {
        if (m != wxPoint(-1, -1))
            m_worksheet->RefreshRect(
                wxRect(m_worksheet->CalcScrolledPosition(wxPoint(m.x, m.y + 24)), size));
    }
    InsertMark = mark;
}

void ZDFrame::Drop(const wxPoint& framePosition)
{
    const ToolInfo* tool = FindTool(Tools, DragToolId);
    // A moved or copied block brings its whole subtree to the new place.
    const int64_t levels = DragBlockData.empty() ? 1 : MeasureNesting(DragBlockData).deepest;
    const DropDecision decision = DecideDrop(Root, tool, DropPointAt(*this, framePosition, DragOffset),
                                             m_worksheet->GetVirtualSize(), levels);
    Block* block = nullptr;
    if (decision.place != DropDecision::REJECT) {
        if (DragBlockData.empty()) {
            block = new Block;
            block->m_tool = tool;
            block->m_checked = false;
        } else {
            size_t consumed = 0;
            block = UnSerialize(DragBlockData, consumed, &Tools);
        }
    }
    if (block) {
        EndDragImage();
        DragBlockData.clear();
        InsertDropped(block, decision);
    } else {
        // A moved block whose text gives no block is refused like any
        // other drop, so that it comes back instead of getting lost.
        if (!decision.tip.empty())
            ShowMessage(decision.tip, 1, decision.tipWidth);
        StartDragBack(framePosition, decision.point);
    }
    SetInsertMark(wxPoint(-1, -1));
    // Only the worksheet shows what a drop changes (the parameters and the
    // status line repaint themselves); the palettes and the tool bar stay.
    m_worksheet->Refresh();
    m_statusBar->SetStatusText(wxEmptyString, 0);
}

void ZDFrame::InsertDropped(Block* block, const DropDecision& decision)
{
    block->m_x = decision.position.x;
    block->m_y = decision.position.y;
    Block* parent = decision.Parent();
    switch (decision.place) {
    case DropDecision::FIRST_CHILD: {
        Block* head = parent->GetChildRoot();
        block->m_next = head->m_next;
        head->m_next = block;
        break;
    }
    case DropDecision::AFTER_TARGET:
        block->m_next = decision.target->m_next;
        decision.target->m_next = block;
        break;
    default:
        Root.AppendToChain(block);
        break;
    }
    block->m_parent = parent;

    if (block->IsFlow() || block->IsEvent())
        ResizeBitmap(block, ::CalcBlockSize(block, false));
    if (parent)
        RelayoutGroup(parent);
    SetDefaultParameters(block);
    UpdateBitmapTree(block);
    UpdateVirtualSize(SeparateEventBlocks());
    // Focuses the dropped block and records the snapshot after the drop.
    SetBlockFocus(block, true);
}

void ZDFrame::StartDragBack(const wxPoint& framePosition, const wxPoint& dropPoint)
{
    // The flight needs no mouse: a click meanwhile goes where it belongs.
    DragImage->EndDrag();
    if (!DragBlockData.empty() && IsOutsideWorksheet(dropPoint, m_worksheet->GetVirtualSize())) {
        // Released outside the worksheet: the block flies into the palettes
        // and stays deleted.
        const wxPoint book = ScreenToClient(m_notebook->GetScreenPosition());
        DragOrigin = wxPoint(book.x + 16, book.y + m_notebook->GetSize().y / 2);
        DragBlockData.clear();
    }
    DragBackFrom = framePosition;
    DragBackSteps = FLIGHT_STEPS;
    Timer.Start(20, wxTIMER_CONTINUOUS);
}

void ZDFrame::FlightStep()
{
    if (DragBackSteps > 0) {
        DragImage->Move(FlightPosition(DragOrigin, DragBackFrom, DragBackSteps));
        --DragBackSteps;
        return;
    }
    EndDragImage();
    DragBackFrom = wxPoint(-1, -1);
    DragBackSteps = 0;
    if (!DragBlockData.empty()) {
        // A refused move or copy: back to the state before it began.
        DragBlockData.clear();
        RestoreSnapshot();
    }
}

void ZDFrame::CancelDrag()
{
    if (!IsDragUnderWay())
        return;
    const bool restore = !DragBlockData.empty();
    ResetDrag();
    if (restore)
        RestoreSnapshot();
}

void ZDFrame::OnDragCaptureLost()
{
    // Something else took the mouse: the drag ends as a refused drop that
    // puts everything back.
    if (!IsDragUnderWay() || DragBackFrom != wxPoint(-1, -1))
        return;
    StartDragBack(ScreenToClient(wxGetMousePosition()), wxPoint(0, 0));
    SetInsertMark(wxPoint(-1, -1));
    Refresh();
}
