// Worksheet interaction driven through the handlers: focus, in-place
// editors, dropping tools, moving and copying blocks, the flight back,
// panning, tips and Delete.
#include "WorksheetFixture.h"

#include "DesignText.h"
#include "DropRules.h"
#include "ParamTypes.h"
#include "WindowWaits.h"
#include "WorksheetLayout.h"
#include "ZDEditors.h"

#include <functional>
#include <typeinfo>

namespace {

// What a window paints while this lives, in its client coordinates.
class PaintedArea {
public:
    explicit PaintedArea(wxWindow* window) : m_window(window)
    {
        m_window->Bind(wxEVT_PAINT, &PaintedArea::OnPaint, this);
    }
    ~PaintedArea() { m_window->Unbind(wxEVT_PAINT, &PaintedArea::OnPaint, this); }
    PaintedArea(const PaintedArea&) = delete;
    PaintedArea& operator=(const PaintedArea&) = delete;

    // Handles events until all of `area` has been painted; false when it
    // is not within the wait.
    bool Covers(const wxRect& area)
    {
        return YieldUntil([&] { return m_painted.Contains(area) == wxInRegion; });
    }
    void Clear() { m_painted.Clear(); }

private:
    void OnPaint(wxPaintEvent& event)
    {
        m_painted.Union(m_window->GetUpdateRegion());
        event.Skip();
    }

    wxWindow* m_window;
    wxRegion m_painted;
};

class WorksheetInput : public WorksheetWindow {
protected:
    // A program to work on: the event "press" at (32, 32) holding the
    // action "wait", and the empty event "release" at (400, 32).
    void LoadTwoEvents()
    {
        Load(Line(Tool("event", "press"), 32, 32, 1, {"1"}) + Line(Tool("action", "wait"), 0, 0, 0, {"500"})
             + Line(Tool("event", "release"), 400, 32, 0, {"2"}));
    }
    // Presses on a block's caption and moves 20 pixels down with the button
    // held, which starts moving the block.
    void StartMove(const Block* block)
    {
        wxMouseEvent down = SheetEvent(wxEVT_LEFT_DOWN, OnCaption(block), 1);
        frame->OnPanelMouseEvent(down);
        wxMouseEvent motion = SheetEvent(wxEVT_MOTION, OnCaption(block) + wxPoint(0, 20), 1);
        frame->OnPanelMouseEvent(motion);
    }
    // Ends a flight: the timer's ticks, then any tip they opened is closed.
    void FinishFlight()
    {
        Tick(11);
        frame->ShowMessage(wxString(), 0, 0);
    }
    // The frame position at which a block of `tool` dropped at `sheet`
    // would be released by DropTool.
    wxPoint ReleasePoint(const wxPoint& sheet) const { return SheetToFrame(sheet + wxPoint(20, 10)); }
    int Snapshots() const { return int(frame->undolist.size()); }
};

TEST_F(WorksheetInput, AToolDroppedOnEmptySpaceBecomesATopLevelEvent)
{
    const ToolInfo* boot = Tool("event", "boot");
    EXPECT_NO_DIALOG(DropTool(boot, wxPoint(37, 52)));
    ASSERT_EQ(TopLevel().size(), 1u);
    Block* block = TopLevel()[0];
    EXPECT_EQ(block->m_tool, boot);
    EXPECT_EQ(wxPoint(block->m_x, block->m_y), wxPoint(32, 48));
    EXPECT_FALSE(block->m_checked); // no warnings until the focus first leaves it
    EXPECT_EQ(frame->FocusBlock, block);
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_FALSE(frame->HasCapture());
    EXPECT_EQ(frame->InsertMark, wxPoint(-1, -1));
    // The snapshot after the drop is the last one.
    EXPECT_EQ(frame->undo_index, 2);
    EXPECT_EQ(frame->undolist.Last(), Design());
    EXPECT_EQ(FaceWidth(block), std::max(boot->paramoffset + 20, 160));

    // Inside the scroll area only.
    const wxSize area = frame->m_worksheet->GetVirtualSize();
    DropTool(Tool("event", "hold"), wxPoint(area.x - 100, 56));
    ASSERT_EQ(TopLevel().size(), 2u);
    EXPECT_EQ(wxPoint(TopLevel()[1]->m_x, TopLevel()[1]->m_y), wxPoint(SnapToGrid(area.x - 100), 64));
    DropTool(Tool("event", "release"), wxPoint(frame->m_worksheet->GetVirtualSize().x + 8, 56));
    EXPECT_EQ(TopLevel().size(), 2u);
    EXPECT_TRUE(frame->TipText.empty());
}

TEST_F(WorksheetInput, DroppedActionsNestInTheirPlaces)
{
    LoadTwoEvents();
    Block* press = TopLevel()[0];
    Block* wait = Children(press)[0];
    const ToolInfo* beep = Tool("action", "beep");
    const ToolInfo* loop = Tool("flow", "loop");

    // On the event's row: the first child, before the one it has.
    DropTool(beep, AbsolutePosition(press) + wxPoint(0, 2));
    std::vector<Block*> chain = Children(press);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->m_tool, beep);
    EXPECT_EQ(chain[1], wait);
    EXPECT_EQ(wxPoint(chain[0]->m_x, chain[0]->m_y), wxPoint(8, 26));
    EXPECT_EQ(wait->m_y, 52);
    EXPECT_EQ(frame->FocusBlock, chain[0]);

    // On an action: right after it; a flow block gets its tail. (Rows
    // reach 8 pixels into the next row while dragging.)
    DropTool(loop, AbsolutePosition(wait) + wxPoint(0, 10));
    chain = Children(press);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[2]->m_tool, loop);
    EXPECT_EQ(chain[2]->m_y, 78);
    EXPECT_EQ(FaceHeight(chain[2]), 50);
    EXPECT_EQ(FaceHeight(press), 26 + 26 + 26 + 44 + 6);

    // On the flow block's tail: after it, just below the tail.
    Block* flow = chain[2];
    DropTool(beep, AbsolutePosition(flow) + wxPoint(0, FaceHeight(flow) - 14));
    chain = Children(press);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[3]->m_tool, beep);
    EXPECT_EQ(chain[3]->m_y, flow->m_y + FaceHeight(flow) - 6);
    EXPECT_EQ(Children(flow).size(), 0u);
    // Each drop recorded the state after it.
    EXPECT_EQ(frame->undolist.Last(), Design());
}

TEST_F(WorksheetInput, ARefusedDropFliesBackInTenSteps)
{
    LoadTwoEvents();
    const wxString before = Design();
    const ToolInfo* wait = Tool("action", "wait");
    DropTool(wait, wxPoint(200, 300));

    // The image is still there, flying; the mouse is free.
    ASSERT_TRUE(frame->IsDragUnderWay());
    EXPECT_FALSE(frame->HasCapture());
    EXPECT_FALSE(frame->DragImage->IsCapturing());
    const wxPoint from = ReleasePoint(wxPoint(200, 300));
    EXPECT_EQ(frame->DragBackFrom, from);
    EXPECT_EQ(frame->TipText, TipAttachToBlock);
    EXPECT_EQ(frame->TipDelay, 1);
    EXPECT_EQ(frame->TipWidth, 200);
    EXPECT_EQ(frame->InsertMark, wxPoint(-1, -1));
    // From now on the timer runs at 20 ms.
    EXPECT_TRUE(frame->Timer.IsRunning());
    EXPECT_EQ(frame->Timer.GetInterval(), 20);
    frame->Timer.Stop();

    const wxPoint origin = frame->DragOrigin;
    for (int n = 10; n >= 1; --n) {
        Tick();
        ASSERT_TRUE(frame->IsDragUnderWay()) << n;
        EXPECT_EQ(frame->DragImage->GetScreenPosition(),
                  frame->ClientToScreen(FlightPosition(origin, from, n)) - wxPoint(20, 10))
            << n;
        if (n == 10) {
            // The tip shows on the first tick.
            EXPECT_NE(frame->TipWindow, nullptr);
            frame->ShowMessage(wxString(), 0, 0);
            EXPECT_EQ(frame->TipWindow, nullptr);
        }
        if (n == 5) {
            // A release during the flight is no drop (the image still
            // exists then), and no press starts anything.
            wxMouseEvent up = FrameEvent(wxEVT_LEFT_UP, from, false);
            frame->OnFrameMouseEvent(up);
            wxMouseEvent down = SheetEvent(wxEVT_LEFT_DOWN, OnCaption(TopLevel()[0]), 1);
            frame->OnPanelMouseEvent(down);
            EXPECT_EQ(frame->FocusBlock, nullptr);
        }
    }
    Tick(); // the eleventh tick ends it
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_EQ(frame->DragBackFrom, wxPoint(-1, -1));
    EXPECT_EQ(Design(), before);
}

TEST_F(WorksheetInput, RefusedDropsShowTheirTips)
{
    LoadTwoEvents();
    Block* press = TopLevel()[0];
    struct Case {
        const char* what;
        const ToolInfo* tool;
        wxPoint sheet;
        wxString tip;
        int width;
    } cases[] = {
        {"event on a block", Tool("event", "boot"), AbsolutePosition(press) + wxPoint(20, 20),
         TipEventOnBlock, 200},
        {"else on an action", Tool("flow", "else"), AbsolutePosition(Children(press)[0]),
         TipElseNotAfterIf, 300},
        {"else on empty space", Tool("flow", "else"), wxPoint(100, 300), TipElseOnEmptySpace, 200},
        {"event left of the sheet", Tool("event", "boot"), wxPoint(-30, 300), "", 0},
    };
    for (const Case& c : cases) {
        frame->TipText.clear();
        frame->TipDelay = 0;
        DropTool(c.tool, c.sheet);
        EXPECT_TRUE(frame->IsDragUnderWay()) << c.what;
        EXPECT_EQ(frame->TipText, c.tip) << c.what;
        EXPECT_EQ(frame->TipDelay, c.tip.empty() ? 0 : 1) << c.what;
        if (!c.tip.empty()) {
            EXPECT_EQ(frame->TipWidth, c.width) << c.what;
        }
        frame->Timer.Stop();
        FinishFlight();
        EXPECT_FALSE(frame->IsDragUnderWay()) << c.what;
    }
    // A second single-instance event is refused; moving the one there is
    // allowed, as it is out of the tree meanwhile.
    const ToolInfo* single = Tool("event", "audioend");
    ASSERT_TRUE(single->flags & TFLAG_SINGLE);
    DropTool(single, wxPoint(32, 300));
    ASSERT_EQ(TopLevel().size(), 3u);
    DropTool(single, wxPoint(400, 300));
    EXPECT_EQ(frame->TipText, TipSingleEvent);
    frame->Timer.Stop();
    FinishFlight();
    EXPECT_EQ(TopLevel().size(), 3u);
    MoveBlock(OnCaption(TopLevel()[2]), OnCaption(TopLevel()[2]) + wxPoint(300, 100));
    EXPECT_FALSE(frame->IsDragUnderWay());
    ASSERT_EQ(TopLevel().size(), 3u);
    EXPECT_EQ(TopLevel()[2]->m_tool, single);
    EXPECT_EQ(TopLevel()[2]->m_x, 336);
}

TEST_F(WorksheetInput, NothingIsNestedDeeperThanASavedFileIsRead)
{
    // A press event holding loops nested down to the deepest level a
    // script file is read to (the event is level 1), and a release event
    // holding a loop with a beep in it.
    const ToolInfo* loop = Tool("flow", "loop");
    const ToolInfo* beep = Tool("action", "beep");
    wxString design = Line(Tool("event", "press"), 32, 32, 1, {"1"});
    for (int level = 2; level <= DESIGN_MAX_NESTING; ++level)
        design += Line(loop, 0, 0, level < DESIGN_MAX_NESTING ? 1 : 0);
    design += Line(Tool("event", "release"), 1400, 32, 1, {"2"}) + Line(loop, 0, 0, 1) +
              Line(beep, 0, 0, 0);
    Load(design);
    // The loops by level; found anew after each drop, as a refused move
    // rebuilds the worksheet.
    const auto deepChain = [this] {
        std::vector<Block*> deep{nullptr, TopLevel()[0]};
        while (!Children(deep.back()).empty())
            deep.push_back(Children(deep.back())[0]);
        return deep;
    };
    ASSERT_EQ(deepChain().size(), size_t(DESIGN_MAX_NESTING) + 1);
    const wxString before = Design();

    struct Case {
        const char* what;
        int level; // dropped on the row of the loop at this level
        bool copyReleaseLoop; // the loop with its beep instead of a new beep
        bool accepted;
    } cases[] = {
        {"a new block into the deepest loop", DESIGN_MAX_NESTING, false, false},
        {"a loop holding a block into the loop above", DESIGN_MAX_NESTING - 1, true, false},
        {"a new block into the loop above", DESIGN_MAX_NESTING - 1, false, true},
    };
    for (const Case& c : cases) {
        frame->TipText.clear();
        const wxPoint row = AbsolutePosition(deepChain()[c.level]) + wxPoint(0, 2);
        Block* releaseLoop = Children(TopLevel()[1])[0];
        if (c.copyReleaseLoop)
            MoveBlock(OnCaption(releaseLoop), row + (OnCaption(releaseLoop) - AbsolutePosition(releaseLoop)),
                      true);
        else
            DropTool(beep, row);
        EXPECT_EQ(frame->IsDragUnderWay(), !c.accepted) << c.what;
        EXPECT_EQ(frame->TipText, c.accepted ? wxString() : TipNestedTooDeep) << c.what;
        frame->Timer.Stop();
        FinishFlight();
        if (!c.accepted) {
            EXPECT_EQ(Design(), before) << c.what;
        }
    }
    const std::vector<Block*> deep = deepChain();
    ASSERT_EQ(Children(deep[DESIGN_MAX_NESTING - 1]).size(), 2u);
    EXPECT_EQ(Children(deep[DESIGN_MAX_NESTING - 1])[0]->m_tool, beep);
    // What the worksheet holds now is read back whole.
    EXPECT_EQ(MeasureNesting(Design()).tooDeep, 0u);
    EXPECT_EQ(MeasureNesting(Design()).deepest, DESIGN_MAX_NESTING);
}

TEST_F(WorksheetInput, TheInsertionMarkFollowsTheDrag)
{
    LoadTwoEvents();
    Block* press = TopLevel()[0];
    Block* wait = Children(press)[0];
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(PaletteControl(Tool("action", "beep")));
    down.SetPosition(wxPoint(20, 10));
    frame->OnToolMouseEvent(down);
    ASSERT_TRUE(frame->IsDragUnderWay());
    EXPECT_TRUE(frame->HasCapture());
    EXPECT_TRUE(frame->DragImage->IsShown());

    struct Case {
        wxPoint sheet;
        wxPoint mark;
    } cases[] = {
        {AbsolutePosition(press) + wxPoint(0, 2), AbsolutePosition(press) + wxPoint(8, 0)},
        {AbsolutePosition(wait) + wxPoint(0, 2), AbsolutePosition(wait)},
        {wxPoint(100, 300), wxPoint(-1, -1)},
    };
    for (const Case& c : cases) {
        wxMouseEvent motion = FrameEvent(wxEVT_MOTION, ReleasePoint(c.sheet), true);
        frame->OnFrameMouseEvent(motion);
        EXPECT_EQ(frame->InsertMark, c.mark);
        EXPECT_EQ(frame->DragImage->GetScreenPosition(),
                  frame->ClientToScreen(ReleasePoint(c.sheet)) - wxPoint(20, 10));
    }
    // A motion without the left button moves nothing.
    wxMouseEvent loose = FrameEvent(wxEVT_MOTION, ReleasePoint(wxPoint(0, 0)), false);
    frame->OnFrameMouseEvent(loose);
    EXPECT_EQ(frame->DragImage->GetScreenPosition(),
              frame->ClientToScreen(ReleasePoint(wxPoint(100, 300))) - wxPoint(20, 10));

    // New and Open reset the drag: the image goes, the mouse is free and
    // the mark is gone.
    wxMouseEvent back = FrameEvent(wxEVT_MOTION, ReleasePoint(AbsolutePosition(wait)), true);
    frame->OnFrameMouseEvent(back);
    ASSERT_NE(frame->InsertMark, wxPoint(-1, -1));
    frame->ResetDrag();
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_FALSE(frame->HasCapture());
    EXPECT_EQ(frame->InsertMark, wxPoint(-1, -1));
}

// A drag paints only what it changes, and with the next repaint: the
// parts of the worksheet it changes must still be among what is painted.
TEST_F(WorksheetInput, ADragRepaintsTheOldFocusMarksAndTheDropTheWorksheet)
{
    LoadTwoEvents();
    Block* press = TopLevel()[0];
    frame->SetBlockFocus(press, true);
    ShowAndSettle();
    const wxRect marks = frame->MarksArea(press);
    ASSERT_FALSE(marks.IsEmpty());

    PaintedArea painted(frame->m_worksheet);
    // What the window still had to paint is painted first.
    frame->m_worksheet->Refresh();
    ASSERT_TRUE(painted.Covers(wxRect(frame->m_worksheet->GetClientSize())));
    painted.Clear();

    // Dragging a tool takes the focus frame off the block under the image.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(PaletteControl(Tool("action", "beep")));
    down.SetPosition(wxPoint(20, 10));
    frame->OnToolMouseEvent(down);
    ASSERT_TRUE(frame->IsDragUnderWay());
    EXPECT_EQ(frame->FocusBlock, nullptr);
    EXPECT_TRUE(painted.Covers(marks));
    Screenshot("drag-started-without-focus");

    // The drop may push blocks anywhere on the sheet: all of it that shows
    // is painted again.
    painted.Clear();
    const wxPoint target = ReleasePoint(AbsolutePosition(Children(press)[0]) + wxPoint(0, 2));
    wxMouseEvent motion = FrameEvent(wxEVT_MOTION, target, true);
    frame->OnFrameMouseEvent(motion);
    wxMouseEvent up = FrameEvent(wxEVT_LEFT_UP, target, false);
    frame->OnFrameMouseEvent(up);
    ASSERT_EQ(Children(press).size(), 2u);
    EXPECT_TRUE(painted.Covers(wxRect(frame->m_worksheet->GetClientSize())));
    Screenshot("dropped-into-event");
}

TEST_F(WorksheetInput, ResetDragEndsAFlight)
{
    LoadTwoEvents();
    MoveBlock(OnCaption(Children(TopLevel()[0])[0]), wxPoint(200, 300));
    ASSERT_TRUE(frame->IsDragUnderWay());
    ASSERT_NE(frame->DragBackFrom, wxPoint(-1, -1));
    frame->ResetDrag();
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_TRUE(frame->DragBlockData.empty());
    EXPECT_EQ(frame->DragBackFrom, wxPoint(-1, -1));
    frame->Timer.Stop();
    Tick(11); // nothing left to fly
    EXPECT_FALSE(frame->IsDragUnderWay());
}

// The window that shows the drag picture is kept hidden from one drag for
// the next: a window kept for an owner that went is not used again, and a
// kept window takes each picture's size, a moved event's with its action
// and then a tool's.
TEST_F(WorksheetInput, EachDragShowsItsPictureInItsSize)
{
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other");
    other->Show();
    auto* image = new DragPopupImage(wxBitmap(30, 20), *wxWHITE);
    image->BeginDrag(wxPoint(0, 0), other);
    image->Show();
    EXPECT_EQ(image->GetShownSize(), wxSize(30, 20));
    delete image; // its window is kept for the next drag over `other`
    other->Destroy();
    Flush();

    LoadTwoEvents();
    StartMove(TopLevel()[0]);
    ASSERT_TRUE(frame->IsDragUnderWay());
    const wxSize event = frame->DragImage->GetPicture().GetSize();
    EXPECT_EQ(frame->DragImage->GetShownSize(), event);
    frame->CancelDrag();
    ASSERT_FALSE(frame->IsDragUnderWay());
    DropTool(Tool("action", "wait"), wxPoint(200, 300)); // refused: flies back
    ASSERT_TRUE(frame->IsDragUnderWay());
    const wxSize tool = frame->DragImage->GetPicture().GetSize();
    ASSERT_NE(tool, event);
    EXPECT_EQ(frame->DragImage->GetShownSize(), tool);
    FinishFlight();
    EXPECT_FALSE(frame->IsDragUnderWay());
}

TEST_F(WorksheetInput, MovingABlockIntoAnotherEvent)
{
    LoadTwoEvents();
    Block* press = TopLevel()[0];
    Block* release = TopLevel()[1];
    const wxString before = Design();
    const int snapshots = Snapshots();
    MoveBlock(OnCaption(Children(press)[0]), OnCaption(release) + wxPoint(0, 2));
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_TRUE(Children(press).empty());
    ASSERT_EQ(Children(release).size(), 1u);
    Block* moved = Children(release)[0];
    EXPECT_EQ(moved->m_tool, Tool("action", "wait"));
    EXPECT_EQ(moved->GetParam(0), "500"); // values travel with the block
    EXPECT_EQ(FaceHeight(press), 32);
    EXPECT_EQ(FaceHeight(release), 58);
    EXPECT_EQ(frame->FocusBlock, moved);
    // The state before the move and the one after it were recorded.
    ASSERT_EQ(Snapshots(), snapshots + 2);
    EXPECT_EQ(frame->undolist[snapshots], before);
    EXPECT_EQ(frame->undolist.Last(), Design());
}

TEST_F(WorksheetInput, AMoveStartsFifteenPixelsFromThePress)
{
    LoadTwoEvents();
    const wxPoint press = OnCaption(Children(TopLevel()[0])[0]);
    wxMouseEvent down = SheetEvent(wxEVT_LEFT_DOWN, press, 1);
    frame->OnPanelMouseEvent(down);
    wxMouseEvent near = SheetEvent(wxEVT_MOTION, press + wxPoint(14, 0), 1);
    frame->OnPanelMouseEvent(near);
    EXPECT_FALSE(frame->IsDragUnderWay());
    wxMouseEvent far = SheetEvent(wxEVT_MOTION, press + wxPoint(15, 0), 1);
    frame->OnPanelMouseEvent(far);
    ASSERT_TRUE(frame->IsDragUnderWay());
    EXPECT_TRUE(frame->HasCapture());
    EXPECT_EQ(frame->DragOffset, wxPoint(12, 10));
    EXPECT_TRUE(Children(TopLevel()[0]).empty()); // out of the tree while moved
    EXPECT_FALSE(frame->DragBlockData.empty());
    frame->ResetDrag();
}

TEST_F(WorksheetInput, ClosingDuringAMoveKeepsTheMovedBlock)
{
    LoadTwoEvents();
    const wxString before = Design();
    StartMove(Children(TopLevel()[0])[0]);
    ASSERT_TRUE(frame->IsDragUnderWay());
    frame->CancelDrag(); // what closing the window does first
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_FALSE(frame->HasCapture());
    EXPECT_EQ(Design(), before);
}

TEST_F(WorksheetInput, ControlCopiesABlockWithItsChildren)
{
    Load(Line(Tool("event", "press"), 32, 32, 1, {"1"})
         + Line(Tool("flow", "loop"), 0, 0, 1, {"i", "6", "3"})
         + Line(Tool("action", "beep"), 0, 0, 0, {"440", "100"})
         + Line(Tool("event", "release"), 400, 32, 0, {"2"}));
    Block* loop = Children(TopLevel()[0])[0];
    MoveBlock(OnCaption(loop), OnCaption(TopLevel()[1]) + wxPoint(0, 2), true);
    ASSERT_EQ(Children(TopLevel()[0]).size(), 1u);
    EXPECT_EQ(Children(TopLevel()[0])[0], loop); // the original stays
    ASSERT_EQ(Children(TopLevel()[1]).size(), 1u);
    Block* copy = Children(TopLevel()[1])[0];
    EXPECT_NE(copy, loop);
    ASSERT_EQ(Children(copy).size(), 1u);
    EXPECT_EQ(Children(copy)[0]->GetParam(0), "440");
    EXPECT_EQ(FaceHeight(TopLevel()[1]), FaceHeight(TopLevel()[0]));
}

TEST_F(WorksheetInput, ABlockDroppedOutsideTheSheetIsDeleted)
{
    LoadTwoEvents();
    Block* wait = Children(TopLevel()[0])[0];
    const wxPoint grab = OnCaption(wait);
    // The image's left edge one pixel left of the sheet.
    MoveBlock(grab, wxPoint(-1, 200) + (grab - AbsolutePosition(wait)));
    ASSERT_TRUE(frame->IsDragUnderWay());
    EXPECT_TRUE(frame->DragBlockData.empty());
    // It flies into the palettes.
    const wxPoint book = frame->ScreenToClient(frame->m_notebook->GetScreenPosition());
    EXPECT_EQ(frame->DragOrigin,
              wxPoint(book.x + 16, book.y + frame->m_notebook->GetSize().y / 2));
    frame->Timer.Stop();
    FinishFlight();
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_TRUE(Children(TopLevel()[0]).empty());
    EXPECT_EQ(FaceHeight(TopLevel()[0]), 32);
}

// A refused move flies back and the state recorded when it began comes
// back (through the undo step).
TEST_F(WorksheetInput, ARefusedMoveComesBack)
{
    LoadTwoEvents();
    const wxString before = Design();
    Block* wait = Children(TopLevel()[0])[0];
    const wxPoint grab = OnCaption(wait);
    // 10 pixels above the sheet: refused without a tip, yet it still
    // counts as inside, so the block comes back instead of being deleted.
    const wxPoint to = wxPoint(200, -10) + (grab - AbsolutePosition(wait));
    MoveBlock(grab, to);
    ASSERT_TRUE(frame->IsDragUnderWay());
    EXPECT_FALSE(frame->DragBlockData.empty());
    EXPECT_TRUE(frame->TipText.empty());
    EXPECT_EQ(frame->DragOrigin, SheetToFrame(to)); // where the move began
    // The snapshot the undo step restores is the state before the move.
    EXPECT_EQ(frame->undolist[frame->undo_index - 1], before);
    frame->Timer.Stop();
    FinishFlight();
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_TRUE(frame->DragBlockData.empty());
    EXPECT_EQ(Design(), before);
}

// A moved block whose lines give no block (its tool unknown) is not
// dropped as an empty block: it is refused and the state before the move
// comes back.
TEST_F(WorksheetInput, AMovedBlockThatCannotBeRebuiltIsRefused)
{
    LoadTwoEvents();
    Block* wait = Children(TopLevel()[0])[0];
    StartMove(wait);
    ASSERT_TRUE(frame->IsDragUnderWay());
    frame->DragBlockData = "99\t0 0\t0\n";
    const wxPoint onRelease = SheetToFrame(OnCaption(TopLevel()[1]) + wxPoint(0, 2));
    wxMouseEvent up = FrameEvent(wxEVT_LEFT_UP, onRelease, false);
    frame->OnFrameMouseEvent(up);
    EXPECT_TRUE(Children(TopLevel()[1]).empty());
    ASSERT_TRUE(frame->IsDragUnderWay()); // flying back
    EXPECT_FALSE(frame->DragBlockData.empty()); // so that the flight's end restores
    EXPECT_FALSE(frame->HasCapture());
    frame->ResetDrag();
}

// Should something take the mouse away during a drag, the drag ends like a
// refused drop: the image flies back and the mouse is not captured again.
TEST_F(WorksheetInput, LosingTheMouseEndsTheDrag)
{
    LoadTwoEvents();
    Block* wait = Children(TopLevel()[0])[0];
    StartMove(wait);
    ASSERT_TRUE(frame->IsDragUnderWay());
    ASSERT_TRUE(frame->HasCapture());
    frame->ReleaseMouse(); // the system's side of losing it
    wxMouseCaptureLostEvent lost(frame->GetId());
    lost.SetEventObject(frame);
    frame->ProcessWindowEvent(lost);
    EXPECT_TRUE(frame->IsDragUnderWay());
    EXPECT_NE(frame->DragBackFrom, wxPoint(-1, -1));
    EXPECT_FALSE(frame->DragBlockData.empty());
    EXPECT_FALSE(frame->DragImage->IsCapturing());
    // Later mouse events are no part of a drag any more.
    wxMouseEvent up = FrameEvent(wxEVT_LEFT_UP, SheetToFrame(OnCaption(TopLevel()[1])), false);
    frame->OnFrameMouseEvent(up);
    EXPECT_TRUE(Children(TopLevel()[1]).empty());
    FinishFlight();
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_FALSE(frame->HasCapture());
}

TEST_F(WorksheetInput, DeleteRemovesTheFocusedBlock)
{
    const ToolInfo* iftool = Tool("flow", "if");
    Load(Line(Tool("event", "press"), 32, 32, 4, {"1"}) + Line(Tool("flow", "loop"), 0, 0, 1, {"i", "6", "3"})
         + Line(Tool("action", "beep"), 0, 0, 0, {"440", "100"})
         + Line(iftool, 0, 0, 0, {"a", "0", "1"}) + Line(Tool("flow", "else"), 0, 0, 0)
         + Line(Tool("action", "wait"), 0, 0, 0, {"500"}));
    Block* event = TopLevel()[0];
    std::vector<Block*> chain = Children(event);
    Block* loop = chain[0];
    Block* ifBlock = chain[1];
    Block* last = chain[3];
    const wxString before = Design();

    // Nothing focused: nothing happens.
    wxCommandEvent command(wxEVT_MENU, ID_DELETE_BLOCK);
    frame->OnDeleteBlock(command);
    EXPECT_EQ(Design(), before);

    // The last child of the loop: the loop shrinks and what follows moves
    // up with it.
    frame->SetBlockFocus(Children(loop)[0], false);
    const int snapshots = Snapshots();
    frame->OnDeleteBlock(command);
    EXPECT_EQ(frame->FocusBlock, nullptr);
    EXPECT_TRUE(Children(loop).empty());
    EXPECT_EQ(CalcBlockSize(loop, false).y, 44);
    EXPECT_EQ(FaceHeight(loop), 50);
    EXPECT_EQ(ifBlock->m_y, loop->m_y + 44);
    // The state before the deletion was recorded.
    ASSERT_EQ(Snapshots(), snapshots + 1);
    EXPECT_EQ(frame->undolist.Last(), before);

    // Without its "else", the "if" gets its tail back.
    frame->SetBlockFocus(Children(event)[2], false);
    frame->OnDeleteBlock(command);
    chain = Children(event);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(FaceHeight(ifBlock), 44 + 6);
    EXPECT_EQ(last->m_y, ifBlock->m_y + 44);

    // Not while a drag is under way: the moved block's snapshot must stay
    // the one a refused move restores.
    MoveBlock(OnCaption(last), wxPoint(300, 300));
    ASSERT_TRUE(frame->IsDragUnderWay());
    frame->SetBlockFocus(ifBlock, false);
    frame->OnDeleteBlock(command);
    EXPECT_EQ(Children(event).size(), 2u);
    frame->ResetDrag();
}

TEST_F(WorksheetInput, ClicksMoveTheFocusAndRecordSnapshots)
{
    LoadTwoEvents();
    Block* press = TopLevel()[0];
    Block* wait = Children(press)[0];
    const int snapshots = Snapshots();
    wxMouseEvent onWait = SheetEvent(wxEVT_LEFT_DOWN, OnCaption(wait), 1);
    EXPECT_NO_DIALOG(frame->OnPanelMouseEvent(onWait));
    EXPECT_EQ(frame->FocusBlock, wait);
    EXPECT_EQ(frame->PressPoint, OnCaption(wait));
    EXPECT_EQ(Snapshots(), snapshots + 1); // the loaded state differs from the empty start
    // Again on the focused block: nothing recorded.
    EXPECT_NO_DIALOG(frame->OnPanelMouseEvent(onWait));
    EXPECT_EQ(Snapshots(), snapshots + 1);
    // Empty space: no focus.
    wxMouseEvent empty = SheetEvent(wxEVT_LEFT_DOWN, wxPoint(300, 300), 1);
    frame->m_statusBar->SetStatusText("old news");
    EXPECT_NO_DIALOG(frame->OnPanelMouseEvent(empty));
    EXPECT_EQ(frame->FocusBlock, nullptr);
    EXPECT_EQ(frame->m_statusBar->GetStatusText(), "");
    EXPECT_EQ(Snapshots(), snapshots + 1); // nothing changed since

    // Leaving a block just dropped marks it checked and clears its
    // warning.
    wait->m_checked = false;
    wait->m_warning = "stale";
    frame->SetBlockFocus(wait, false);
    EXPECT_FALSE(frame->SetBlockFocus(wait, true));
    frame->SetBlockFocus(press, false);
    EXPECT_TRUE(wait->m_checked);
    EXPECT_TRUE(wait->m_warning.empty());
}

// Records which editor opened where, and answers it.
struct EditorSeen {
    wxString type;
    wxPoint position;
    int calls = 0;
};
class ExpectEditor : public wxExpectModalBase<wxDialog, ExpectEditor> {
public:
    ExpectEditor(EditorSeen* seen, int answer) : m_seen(seen), m_answer(answer) {}

protected:
    int OnInvoked(wxDialog* dialog) const override
    {
        ++m_seen->calls;
        m_seen->type = typeid(*dialog).name();
        m_seen->position = dialog->GetPosition();
        return m_answer;
    }

private:
    EditorSeen* m_seen;
    int m_answer;
};

TEST_F(WorksheetInput, AClickOnAFieldOpensItsEditorBelowIt)
{
    struct Case {
        const char* category;
        const char* key;
        int index;
        int type;
        const char* editor;
    } cases[] = {
        {"action", "text", 0, PTYPE_STRING, typeid(ZDEditString).name()},
        {"action", "play", 0, PTYPE_FILE, typeid(ZDEditPath).name()},
        {"action", "beep", 1, PTYPE_NUMBER, typeid(ZDEditValue).name()},
        {"action", "output", 0, PTYPE_CHOICE, typeid(ZDEditChoice).name()},
        {"action", "key", 0, PTYPE_RANGE_COMBO, typeid(ZDEditCombo).name()},
        {"flow", "loop", 0, PTYPE_STRING_COMBO, typeid(ZDEditCombo).name()},
        {"action", "wait", 0, PTYPE_NUMBER_COMBO, typeid(ZDEditCombo).name()},
    };
    for (const Case& c : cases) {
        const ToolInfo* tool = Tool(c.category, c.key);
        ASSERT_EQ(tool->ParameterType(c.index), c.type) << c.key;
        Load(Line(Tool("event", "boot"), 32, 32, 1) + Line(tool, 0, 0, 0));
        Block* block = Children(TopLevel()[0])[0];
        const wxArrayString valuesBefore = block->m_params;
        // The field's left edge, found by the hit test.
        wxPoint at = AbsolutePosition(block) + wxPoint(tool->paramoffset, 8);
        while (frame->BlockParamIndex(block, at - AbsolutePosition(block)) != c.index)
            ASSERT_LT(++at.x, 2000) << c.key;
        wxRect field;
        frame->BlockParamIndex(block, at - AbsolutePosition(block), &field);

        EditorSeen seen;
        wxMouseEvent click = SheetEvent(wxEVT_LEFT_DOWN, at, 1);
        wxTEST_DIALOG(frame->OnPanelMouseEvent(click), ExpectEditor(&seen, wxID_CANCEL));
        EXPECT_EQ(seen.type, c.editor) << c.key;
        const wxPoint expected = frame->m_worksheet->ClientToScreen(
            frame->m_worksheet->CalcScrolledPosition(AbsolutePosition(block)) + wxPoint(field.x, 20));
        EXPECT_EQ(seen.position, expected) << c.key;
        EXPECT_EQ(block->m_params, valuesBefore) << c.key; // Cancel changes nothing
        EXPECT_EQ(frame->FocusBlock, block);
    }
    // OK stores what the editor hands back (here the value it was given, a
    // valid one) and clears the warning.
    Load(Line(Tool("event", "boot"), 32, 32, 1) +
         Line(Tool("action", "text"), 0, 0, 0, {"hello", "0"}));
    Block* block = Children(TopLevel()[0])[0];
    block->m_warning = "old warning";
    const wxString value = block->GetParam(0);
    EditorSeen seen;
    wxMouseEvent click = SheetEvent(
        wxEVT_LEFT_DOWN, AbsolutePosition(block) + wxPoint(block->m_tool->paramoffset + 2, 8), 1);
    wxTEST_DIALOG(frame->OnPanelMouseEvent(click), ExpectEditor(&seen, wxID_OK));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(block->m_warning.empty());
    EXPECT_EQ(block->GetParam(0), value);
}

TEST_F(WorksheetInput, MiddleButtonPans)
{
    Load(Line(Tool("event", "boot"), 32, 32, 0) + Line(Tool("event", "boot"), 2000, 2000, 0));
    frame->m_worksheet->Scroll(10, 10);
    const wxPoint anchor(100, 100);
    wxMouseEvent down(wxEVT_MIDDLE_DOWN);
    down.SetEventObject(frame->m_worksheet);
    down.SetPosition(anchor);
    down.SetMiddleDown(true);
    frame->OnPanelMiddleDown(down);
    EXPECT_EQ(frame->PanAnchor, anchor);
    EXPECT_EQ(frame->PanViewStart, wxPoint(10, 10));

    struct Step {
        wxPoint mouse;
        wxPoint view;
    } steps[] = {{{50, 60}, {20, 18}}, {{103, 96}, {10, 10}}, {{300, 300}, {0, 0}}};
    for (const Step& s : steps) {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetEventObject(frame->m_worksheet);
        motion.SetPosition(s.mouse);
        motion.SetMiddleDown(true);
        frame->OnPanelMouseEvent(motion);
        EXPECT_EQ(frame->m_worksheet->GetViewStart(), s.view) << s.mouse.x;
    }
    wxMouseEvent up(wxEVT_MIDDLE_UP);
    up.SetEventObject(frame->m_worksheet);
    frame->OnPanelMiddleUp(up);
    EXPECT_EQ(frame->PanAnchor, wxPoint(-1, -1));
    EXPECT_EQ(frame->PanViewStart, wxPoint(-1, -1));
    EXPECT_FALSE(frame->IsDragUnderWay());
}

TEST_F(WorksheetInput, HoverTipsExplainBlocksOnceTheMouseRests)
{
    Load(Line(Tool("event", "press"), 32, 32, 0, {"1"}));
    Block* press = TopLevel()[0];
    const ToolInfo* tool = press->m_tool;

    wxMouseEvent onCaption = SheetEvent(wxEVT_MOTION, OnCaption(press));
    frame->OnPanelMouseEvent(onCaption);
    EXPECT_EQ(frame->TipText, tool->description);
    EXPECT_EQ(frame->TipDelay, 5);
    EXPECT_EQ(frame->TipWidth, 200);

    wxMouseEvent onField =
        SheetEvent(wxEVT_MOTION, AbsolutePosition(press) + wxPoint(tool->paramoffset + 2, 8));
    frame->OnPanelMouseEvent(onField);
    EXPECT_EQ(frame->TipText, tool->ptooltip[0]);
    Tick(4);
    EXPECT_EQ(frame->TipWindow, nullptr);
    frame->OnPanelMouseEvent(onField); // every motion starts the delay anew
    Tick(4);
    EXPECT_EQ(frame->TipWindow, nullptr);
    Tick();
    EXPECT_NE(frame->TipWindow, nullptr);
    EXPECT_EQ(frame->TipDelay, 0);
    EXPECT_TRUE(frame->TipText.empty());
    frame->ShowMessage(wxString(), 0, 0);
    EXPECT_EQ(frame->TipWindow, nullptr);

    frame->OnPanelMouseEvent(onCaption);
    wxMouseEvent away = SheetEvent(wxEVT_MOTION, wxPoint(300, 300));
    frame->OnPanelMouseEvent(away);
    EXPECT_EQ(frame->TipDelay, 0);
    Tick(6);
    EXPECT_EQ(frame->TipWindow, nullptr);
}

// Whatever the user does next ends the tip of the resting mouse, the one
// still pending and one already shown: a press on the sheet (on a field it
// opens an editor), leaving the sheet, Delete, Undo, Redo and a block move.
TEST_F(WorksheetInput, TipsGoWhenTheUserActsElsewhere)
{
    auto command = [this](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    };
    auto mouse = [this](wxEventType type, const wxPoint& sheet, int buttons) {
        wxMouseEvent event = SheetEvent(type, sheet, buttons);
        if (type == wxEVT_LEFT_DOWN)
            frame->OnPanelMouseEvent(event);
        else if (type == wxEVT_MIDDLE_DOWN)
            frame->OnPanelMiddleDown(event);
        else
            frame->OnWorksheetMouseAside(event);
    };
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"left press", [&] { mouse(wxEVT_LEFT_DOWN, wxPoint(300, 300), 1); }},
        {"press on a field",
         [&] {
             Block* wait = Children(TopLevel()[0])[0];
             EditorSeen seen;
             wxMouseEvent click = SheetEvent(
                 wxEVT_LEFT_DOWN, AbsolutePosition(wait) + wxPoint(wait->m_tool->paramoffset + 2, 8), 1);
             wxTEST_DIALOG(frame->OnPanelMouseEvent(click), ExpectEditor(&seen, wxID_CANCEL));
             EXPECT_EQ(seen.calls, 1);
         }},
        {"middle press",
         [&] {
             mouse(wxEVT_MIDDLE_DOWN, wxPoint(300, 300), 2);
             wxMouseEvent up = SheetEvent(wxEVT_MIDDLE_UP, wxPoint(300, 300));
             frame->OnPanelMiddleUp(up);
         }},
        {"right press", [&] { mouse(wxEVT_RIGHT_DOWN, wxPoint(300, 300), 0); }},
        {"leaving",
         [&] {
             const wxRect sheet = frame->m_worksheet->GetClientRect();
             wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
             leave.SetPosition(wxPoint(sheet.GetRight() + 5, 10));
             leave.SetEventObject(frame->m_worksheet);
             frame->OnWorksheetMouseAside(leave);
         }},
        {"Delete",
         [&] {
             frame->m_worksheet->SetFocus();
             frame->SetBlockFocus(Children(TopLevel()[0])[0], true);
             command(ID_DELETE_BLOCK);
             EXPECT_TRUE(Children(TopLevel()[0]).empty());
         }},
        {"Undo", [&] { command(wxID_UNDO); }},
        {"Redo", [&] { command(wxID_REDO); }},
        {"move",
         [&] {
             StartMove(TopLevel()[1]);
             EXPECT_TRUE(frame->IsDragUnderWay());
         }},
    };
    for (const Case& c : cases) {
        for (const bool shown : {false, true}) {
            LoadTwoEvents();
            // Undo and Redo have something to show.
            frame->History().Reset(Design());
            frame->History().Record(Design() + Line(Tool("event", "boot"), 32, 300, 0));
            command(wxID_UNDO);
            wxMouseEvent rest = SheetEvent(wxEVT_MOTION, OnCaption(TopLevel()[0]));
            if (shown) {
                frame->OnPanelMouseEvent(rest);
                Tick(5);
                ASSERT_NE(frame->TipWindow, nullptr) << c.what;
            }
            frame->OnPanelMouseEvent(rest);
            ASSERT_EQ(frame->TipDelay, 5) << c.what;
            c.act();
            EXPECT_EQ(frame->TipDelay, 0) << c.what << (shown ? ", tip shown" : "");
            EXPECT_EQ(frame->TipWindow, nullptr) << c.what << (shown ? ", tip shown" : "");
            frame->CancelDrag();
            Tick(6);
            EXPECT_EQ(frame->TipWindow, nullptr) << c.what;
        }
    }
    // A leave event for a window over the sheet (the drag picture, an
    // editor) leaves the tip alone: the mouse is still on the sheet.
    LoadTwoEvents();
    wxMouseEvent rest = SheetEvent(wxEVT_MOTION, OnCaption(TopLevel()[0]));
    frame->OnPanelMouseEvent(rest);
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetPosition(frame->m_worksheet->CalcScrolledPosition(OnCaption(TopLevel()[0])));
    leave.SetEventObject(frame->m_worksheet);
    frame->OnWorksheetMouseAside(leave);
    EXPECT_EQ(frame->TipDelay, 5);
}

} // namespace
