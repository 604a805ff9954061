// The worksheet under real mouse and keyboard input: the gestures go
// through the X server, so capture, popup image and event routing are those
// a user gets.
#include "WorksheetFixture.h"

#include "WindowWaits.h"

#include "WorksheetLayout.h"

#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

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
    EXPECT_TRUE(YieldUntil([this] {
        return frame->DragImage->GetScreenPosition() == wxGetMousePosition() - wxPoint(20, 10);
    })) << "picture at " << frame->DragImage->GetScreenPosition().x << ","
        << frame->DragImage->GetScreenPosition().y;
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

TEST_F(WorksheetMouse, APaletteChosenByKeysIsCompleteAndItsToolsDrag)
{
    // The Actions page has never been shown. A click on the Events tab gives
    // the tabs the keyboard; the right arrow key then shows the Actions
    // page, which makes its palette, ready for a drag.
    ASSERT_FALSE(frame->m_paletteActions->HasPalette());
    wxWindow* tabs = nullptr;
    for (wxWindow* child : frame->m_notebook->GetChildren())
        if (child->IsShown() && child->GetScreenRect().Contains(frame->m_notebook->GetScreenPosition() + wxPoint(30, 8)))
            tabs = child;
    ASSERT_NE(tabs, nullptr);
    ClickAt(frame->m_notebook->GetScreenPosition() + wxPoint(30, 8));
    ASSERT_TRUE(YieldUntil([tabs] { return wxWindow::FindFocus() == tabs; }));
    sim.Char(WXK_RIGHT);
    ASSERT_TRUE(YieldUntil([this] { return frame->m_notebook->GetSelection() == 1; }));
    ASSERT_TRUE(frame->m_paletteActions->HasPalette());
    Settle();

    const ToolInfo* key = Tool("action", "key");
    wxWindow* control = frame->m_paletteActions->Palette()->GetChildren()[0];
    ASSERT_EQ(control->GetId(), key->id);
    ASSERT_TRUE(control->IsShownOnScreen());
    Block* press = TopLevel()[0];
    Drag(control->ClientToScreen(wxPoint(40, 12)), Screen(OnCaption(press) + wxPoint(0, 20)));
    Settle();
    EXPECT_FALSE(frame->IsDragUnderWay());
    const std::vector<Block*> children = Children(press);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_TRUE(children[0]->m_tool == key || children[1]->m_tool == key);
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

// Delete in a text field deletes one character there; the focused block
// stays, with everything nested in it.
TEST_F(WorksheetMouse, DeleteInATextFieldEditsTheText)
{
    Block* press = TopLevel()[0];
    Block* wait = Children(press)[0];
    const wxString before = Design();
    // The Info text and the grid's editor of the milliseconds of "wait" (a
    // combo box), each with a block focused and, for the Info text,
    // without.
    enum Field { INFO, GRID };
    struct Case {
        Field field;
        Block* focused;
    } cases[] = {{INFO, press}, {INFO, wait}, {INFO, nullptr}, {GRID, wait}};
    for (const Case& c : cases) {
        const char* what = c.field == INFO ? "Info text" : "grid editor";
        ClickAt(Screen(c.focused ? OnCaption(c.focused) : wxPoint(240, 160)));
        ASSERT_EQ(frame->FocusBlock, c.focused) << what;
        wxWindow* field = nullptr;
        if (c.field == INFO) {
            frame->m_notebook->SetSelection(4);
            Settle();
            field = frame->m_textInfo;
            ClickAt(field->GetScreenRect().GetPosition() + wxPoint(20, 10));
        } else {
            // A click on the value of the first property opens its editor.
            wxPropertyGrid* grid = frame->m_parameterGrid;
            wxPGProperty* property = *grid->GetIterator();
            ASSERT_NE(property, nullptr);
            const wxRect row = grid->GetPropertyRect(property, property);
            ClickAt(grid->GetPanel()->ClientToScreen(
                wxPoint(grid->GetSplitterPosition() + 20, row.y + row.height / 2)));
            field = grid->GetEditorControl();
        }
        auto* text = dynamic_cast<wxTextEntry*>(field);
        ASSERT_NE(text, nullptr) << what;
        ASSERT_EQ(wxWindow::FindFocus(), field) << what;
        text->ChangeValue("abc");
        text->SetInsertionPoint(0);
        sim.Char(WXK_DELETE);
        Settle();
        EXPECT_EQ(text->GetValue(), "bc") << what;
        EXPECT_EQ(frame->FocusBlock, c.focused) << what;
        EXPECT_EQ(Children(press).size(), 1u) << what;
        text->ChangeValue(c.field == INFO ? wxString() : wxString("500"));
        frame->m_notebook->SetSelection(0);
        Settle();
    }
    EXPECT_EQ(Design(), before);
}

// Only the left button moves a block: a drag with the right button after a
// left click on a block leaves the tree alone, and so does one with the
// left button after it.
TEST_F(WorksheetMouse, ARightButtonDragMovesNothing)
{
    const wxString before = Design();
    Block* wait = Children(TopLevel()[0])[0];
    ClickAt(Screen(OnCaption(wait)));
    ASSERT_EQ(frame->FocusBlock, wait);
    Drag(Screen(OnCaption(wait)), Screen(wxPoint(300, 330)), wxMOUSE_BTN_RIGHT);
    EXPECT_FALSE(frame->IsDragUnderWay());
    EXPECT_FALSE(frame->HasCapture());
    EXPECT_EQ(Design(), before);
    // The next left drag moves the block it starts on, as before.
    Drag(Screen(OnCaption(wait)), Screen(OnCaption(TopLevel()[1]) + wxPoint(0, 2)));
    EXPECT_TRUE(Children(TopLevel()[0]).empty());
    ASSERT_EQ(Children(TopLevel()[1]).size(), 1u);
}

// A tip takes neither the keyboard nor the mouse: typing goes on into the
// Info text while one shows, and a click goes where it was aimed.
TEST_F(WorksheetMouse, ATipTakesNoInput)
{
    frame->m_notebook->SetSelection(4);
    Settle();
    wxTextCtrl* info = frame->m_textInfo;
    info->ChangeValue(wxString());
    ClickAt(info->GetScreenRect().GetPosition() + wxPoint(20, 10));
    ASSERT_EQ(wxWindow::FindFocus(), info);
    MoveTo(Screen(OnCaption(TopLevel()[1])));
    frame->ShowMessage("A tip over the sheet", 0, 200);
    Settle();
    ASSERT_NE(frame->TipWindow, nullptr);
    EXPECT_TRUE(frame->TipWindow->IsShown());
    sim.Text("typed");
    Settle();
    EXPECT_EQ(info->GetValue(), "typed");
    EXPECT_EQ(wxWindow::FindFocus(), info);
    Screenshot("tip-while-typing");
    // Leaving the tip's rectangle closes it on the next tick.
    MoveTo(Screen(wxPoint(500, 400)));
    Tick();
    EXPECT_EQ(frame->TipWindow, nullptr);
    // A click on the sheet reaches it while a tip shows.
    frame->ShowMessage("Another tip", 0, 200);
    ClickAt(Screen(OnCaption(TopLevel()[1])));
    EXPECT_EQ(frame->FocusBlock, TopLevel()[1]);
    EXPECT_EQ(frame->TipWindow, nullptr);
}

} // namespace
