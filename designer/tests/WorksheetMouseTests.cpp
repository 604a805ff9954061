// The worksheet under real mouse and keyboard input: the gestures go
// through the X server, so capture, popup image and event routing are those
// a user gets.
#include "WorksheetFixture.h"

#include "WorksheetLayout.h"

namespace {

class WorksheetMouse : public RealInputWindow {
protected:
    void SetUp() override
    {
        RealInputWindow::SetUp();
        // The event "press" at (32, 32) holding the action "wait", and the
        // empty event "release" below it; both within the visible sheet.
        Load(Line(Tool("event", "press"), 32, 32, 1, {"1"}) + Line(Tool("action", "wait"), 0, 0, 0, {"500"})
             + Line(Tool("event", "release"), 32, 200, 0, {"2"}));
        Settle();
    }
    void FinishFlight()
    {
        frame->Timer.Stop();
        Tick(11);
        frame->ShowMessage(wxString(), 0, 0);
    }
};

TEST_F(WorksheetMouse, DragAToolFromThePaletteOntoTheSheet)
{
    const ToolInfo* boot = Tool("event", "boot");
    wxWindow* control = PaletteControl(boot);
    ASSERT_TRUE(frame->m_paletteEvents->GetScreenRect().Contains(
        control->GetScreenRect().GetTopLeft() + wxPoint(40, 12)));
    const wxPoint grab = control->ClientToScreen(wxPoint(40, 12));
    MoveTo(grab);
    sim.MouseDown();
    Settle();
    ASSERT_TRUE(frame->IsDragUnderWay());
    EXPECT_TRUE(frame->HasCapture());
    MoveTo(Screen(wxPoint(220 + 20, 120 + 10)));
    ASSERT_TRUE(frame->DragImage->IsShown());
    // The picture's grab point is under the mouse.
    EXPECT_EQ(frame->DragImage->GetScreenPosition(), wxGetMousePosition() - wxPoint(20, 10));
    Screenshot("drag-tool");
    sim.MouseUp();
    Settle();

    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_FALSE(frame->HasCapture());
    ASSERT_EQ(TopLevel().size(), 3u);
    EXPECT_EQ(TopLevel()[2]->m_tool, boot);
    EXPECT_EQ(wxPoint(TopLevel()[2]->m_x, TopLevel()[2]->m_y), wxPoint(224, 128));
    EXPECT_EQ(frame->FocusBlock, TopLevel()[2]);
}

TEST_F(WorksheetMouse, MoveABlockIntoAnEvent)
{
    Block* wait = Children(TopLevel()[0])[0];
    Block* release = TopLevel()[1];
    Drag(Screen(OnCaption(wait)), Screen(OnCaption(release) + wxPoint(0, 2)), wxMOUSE_BTN_LEFT,
         "drag-block");
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_FALSE(frame->HasCapture());
    EXPECT_TRUE(Children(TopLevel()[0]).empty());
    ASSERT_EQ(Children(release).size(), 1u);
    EXPECT_EQ(Children(release)[0]->m_tool, Tool("action", "wait"));
    Screenshot("moved-block");
}

TEST_F(WorksheetMouse, ControlCopiesABlock)
{
    Block* wait = Children(TopLevel()[0])[0];
    Block* release = TopLevel()[1];
    MoveTo(Screen(OnCaption(wait)));
    sim.KeyDown(WXK_CONTROL);
    Settle();
    Drag(Screen(OnCaption(wait)), Screen(OnCaption(release) + wxPoint(0, 2)));
    sim.KeyUp(WXK_CONTROL);
    Settle();
    ASSERT_EQ(Children(TopLevel()[0]).size(), 1u);
    EXPECT_EQ(Children(TopLevel()[0])[0], wait);
    ASSERT_EQ(Children(release).size(), 1u);
    EXPECT_NE(Children(release)[0], wait);
}

TEST_F(WorksheetMouse, ABlockDraggedOffTheSheetIsDeleted)
{
    Block* wait = Children(TopLevel()[0])[0];
    // Released over the parameter grid, left of the sheet.
    const wxPoint grid = frame->m_parameterGrid->GetScreenRect().GetPosition() + wxPoint(60, 40);
    Drag(Screen(OnCaption(wait)), grid);
    ASSERT_TRUE(frame->IsDragUnderWay()); // flying into the palettes
    EXPECT_FALSE(frame->HasCapture());
    FinishFlight();
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_TRUE(Children(TopLevel()[0]).empty());
}

TEST_F(WorksheetMouse, ARefusedDropFliesBack)
{
    const wxString before = Design();
    // A tool dropped on empty space.
    frame->m_notebook->SetSelection(1);
    Settle();
    // The first tool of the palette: the others may be scrolled out of view.
    wxWindow* control = PaletteControl(Tool("action", "key"));
    ASSERT_TRUE(frame->m_paletteActions->GetScreenRect().Contains(
        control->GetScreenRect().GetTopLeft() + wxPoint(40, 12)));
    Drag(control->ClientToScreen(wxPoint(40, 12)), Screen(wxPoint(200, 330)));
    ASSERT_TRUE(frame->IsDragUnderWay());
    EXPECT_EQ(frame->TipText, "This block must attached to another block.");
    frame->Timer.Stop();
    Tick();
    Screenshot("refused-tip");
    EXPECT_NE(frame->TipWindow, nullptr);
    FinishFlight();
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_EQ(Design(), before);
}

TEST_F(WorksheetMouse, ARefusedMoveFliesBack)
{
    const wxString before = Design();
    Block* wait = Children(TopLevel()[0])[0];
    Drag(Screen(OnCaption(wait)), Screen(wxPoint(200, 330)));
    ASSERT_TRUE(frame->IsDragUnderWay());
    EXPECT_TRUE(Children(TopLevel()[0]).empty()); // out of the tree while it flies
    FinishFlight();
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_EQ(Design(), before);
}

TEST_F(WorksheetMouse, MiddleButtonPans)
{
    Load(Line(Tool("event", "boot"), 32, 32, 0) + Line(Tool("event", "boot"), 2000, 2000, 0));
    Settle();
    ASSERT_EQ(frame->m_worksheet->GetViewStart(), wxPoint(0, 0));
    MoveTo(Screen(wxPoint(250, 250)));
    sim.MouseDown(wxMOUSE_BTN_MIDDLE);
    Settle();
    MoveTo(Screen(wxPoint(150, 200)));
    // A loaded machine may hand the last motion over a little later.
    for (int i = 0; i < 200 && frame->m_worksheet->GetViewStart() != wxPoint(20, 10); ++i) {
        wxMilliSleep(5);
        Settle();
    }
    EXPECT_EQ(frame->m_worksheet->GetViewStart(), wxPoint(20, 10));
    sim.MouseUp(wxMOUSE_BTN_MIDDLE);
    Settle();
    EXPECT_EQ(frame->PanAnchor, wxPoint(-1, -1));
    EXPECT_FALSE(frame->IsDragUnderWay());
}

TEST_F(WorksheetMouse, DeleteKeyDeletesTheFocusedBlock)
{
    Block* wait = Children(TopLevel()[0])[0];
    MoveTo(Screen(OnCaption(wait)));
    sim.MouseClick();
    Settle();
    ASSERT_EQ(frame->FocusBlock, wait);
    sim.Char(WXK_DELETE);
    Settle();
    EXPECT_TRUE(Children(TopLevel()[0]).empty());
    EXPECT_EQ(frame->FocusBlock, nullptr);
    EXPECT_EQ(FaceHeight(TopLevel()[0]), 32);
}

// A tip reaching past the sheet's edge does not scroll the sheet.
TEST_F(WorksheetMouse, ATipLeavesTheViewWhereItIs)
{
    Load(Line(Tool("event", "boot"), 32, 32, 0) + Line(Tool("event", "boot"), 2000, 2000, 0));
    Settle();
    ASSERT_EQ(frame->m_worksheet->GetViewStart(), wxPoint(0, 0));
    // Near the sheet's right edge, so that the tip reaches past it.
    const wxRect sheet = frame->m_worksheet->GetScreenRect();
    MoveTo(wxPoint(sheet.GetRight() - 30, sheet.GetBottom() - 60));
    frame->ShowMessage("A tip that is long enough to reach past the edge", 0, 200);
    Settle();
    EXPECT_NE(frame->TipWindow, nullptr);
    EXPECT_EQ(frame->m_worksheet->GetViewStart(), wxPoint(0, 0));
    frame->ShowMessage(wxString(), 0, 0);
}

} // namespace
