// The sheet, its in-place editors and the parameter grid together, under
// real mouse and keyboard input with the window's own timer.
#include "EndToEndFixture.h"

#include "DropRules.h"
#include "WorksheetLayout.h"
#include "ZDEditors.h"

#include <wx/filedlg.h>
#include <wx/frame.h>

#include <gtk/gtk.h>

namespace {

// How many tool tips of the toolkit the program shows now.
int ShownNativeTips()
{
    int shown = 0;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_TOOLTIP &&
            gtk_widget_get_mapped(GTK_WIDGET(window)))
            ++shown;
    }
    g_list_free(windows);
    return shown;
}

class SheetEndToEnd : public EndToEnd {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        Load(Line(Tool("event", "press"), 32, 32, 1, {"1"}) +
             Line(Tool("action", "wait"), 0, 0, 0, {"500"}) +
             Line(Tool("event", "release"), 32, 200, 0, {"2"}));
        Settle();
    }
    // The face of a block as the sheet draws it.
    wxImage Face(Block* block) const
    {
        const wxImage sheet = RenderSheet(wxSize(600, 400));
        const wxPoint at = AbsolutePosition(block);
        return sheet.GetSubImage(wxRect(at, wxSize(FaceWidth(block), FaceHeight(block))));
    }
    static bool Same(const wxImage& a, const wxImage& b)
    {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    }
    wxString GridText(const wxString& name) const
    {
        wxPGProperty* property = frame->m_parameterGrid->GetPropertyByName(name);
        return property ? property->GetValueAsString() : wxString("(none)");
    }
};

// A click on a field opens its editor at the field; OK stores the value,
// which the face and the grid then show; a grid edit changes the face.
TEST_F(SheetEndToEnd, EditorsGridAndFaceAgree)
{
    Block* wait = Children(TopLevel()[0])[0];
    const wxImage before = Face(wait);
    wxPoint at;
    ASSERT_TRUE(EditField(wait, 0, [this](wxDialog* dialog) {
        EXPECT_NE(dynamic_cast<ZDEditCombo*>(dialog), nullptr);
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("Two seconds");
        sim.Char(WXK_RETURN);
    }, &at, "e2e-editor-at-field"));
    EXPECT_EQ(at, EditorPlace(wait, 0));
    EXPECT_EQ(wait->GetParam(0), "2000");
    EXPECT_EQ(frame->FocusBlock, wait);
    EXPECT_EQ(GridText("ms"), "Two seconds");
    const wxImage edited = Face(wait);
    EXPECT_FALSE(Same(before, edited)) << "the face did not change";

    // Escape leaves the value.
    ASSERT_TRUE(EditField(wait, 0, [this](wxDialog*) {
        sim.Text("12");
        sim.Char(WXK_ESCAPE);
    }));
    EXPECT_EQ(wait->GetParam(0), "2000");

    // The grid shows the block that a click focuses, and its edit reaches
    // the face.
    Block* release = TopLevel()[1];
    ClickAt(Screen(OnCaption(release)));
    ASSERT_EQ(frame->FocusBlock, release);
    EXPECT_EQ(GridText("n"), "Button 2");
    const wxImage releaseBefore = Face(release);
    frame->m_parameterGrid->ChangePropertyValue("n", wxVariant(5L));
    Settle();
    EXPECT_EQ(release->GetParam(0), "5");
    EXPECT_FALSE(Same(releaseBefore, Face(release))) << "the face did not follow the grid";
    Screenshot("e2e-grid-edit");
    ClickAt(Screen(OnCaption(wait)));
    EXPECT_EQ(GridText("ms"), "Two seconds");
}

// A refused drop and a block dragged off the sheet, with the window's own
// timer flying the picture back.
TEST_F(SheetEndToEnd, FlightsEndByTheWindowsOwnTimer)
{
    const wxString before = Design();
    Block* wait = Children(TopLevel()[0])[0];
    // Onto empty space: refused, flies back, the sheet as before.
    Drag(Screen(OnCaption(wait)), Screen(wxPoint(300, 330)));
    EXPECT_TRUE(frame->IsDragUnderWay());
    WaitForFlight();
    EXPECT_FALSE(frame->HasCapture());
    EXPECT_EQ(Design(), before);
    EXPECT_EQ(frame->TipText, wxString());

    // Off the sheet over the grid: deleted once the flight ends.
    wait = Children(TopLevel()[0])[0];
    Drag(Screen(OnCaption(wait)),
         frame->m_parameterGrid->GetScreenRect().GetPosition() + wxPoint(60, 40));
    WaitForFlight();
    EXPECT_TRUE(Children(TopLevel()[0]).empty());
    ClickAt(Screen(wxPoint(400, 330)));
}

// While a block is dragged (the button still held), the document commands
// do nothing: no dialog, no change, and the drop then works as usual.
TEST_F(SheetEndToEnd, CommandsWaitForTheDrop)
{
    Block* wait = Children(TopLevel()[0])[0];
    Block* release = TopLevel()[1];
    MoveTo(Screen(OnCaption(wait)));
    sim.MouseDown();
    Settle();
    MoveTo(Screen(OnCaption(release) + wxPoint(0, 2)));
    ASSERT_TRUE(frame->IsDragUnderWay());
    const wxArrayString undo = frame->undolist.Texts();
    const int index = frame->undo_index;
    EXPECT_NO_DIALOG({
        for (int id : {int(wxID_NEW), int(wxID_OPEN), int(wxID_UNDO), int(wxID_REDO), int(ID_EXPORT), int(wxID_SAVE),
                       int(ID_DELETE_BLOCK)}) {
            wxCommandEvent command(wxEVT_MENU, id);
            command.SetEventObject(frame);
            frame->ProcessWindowEvent(command);
            EXPECT_TRUE(frame->IsDragUnderWay()) << id;
        }
    });
    EXPECT_EQ(frame->undolist.Texts(), undo);
    EXPECT_EQ(frame->undo_index, index);
    EXPECT_TRUE(Children(TopLevel()[0]).empty()); // out of the tree while it moves
    sim.MouseUp();
    Settle();
    EXPECT_FALSE(frame->IsDragUnderWay());
    ASSERT_EQ(Children(release).size(), 1u);
    EXPECT_EQ(Children(release)[0]->m_tool, Tool("action", "wait"));
}

// A click on a field right after the mouse came onto it: the field's tip,
// still pending then, never comes up over the editor (it would take the
// keyboard and the mouse from it), and what is typed goes into the editor.
TEST_F(SheetEndToEnd, AQuickClickOnAFieldGetsNoTipOverItsEditor)
{
    Block* wait = Children(TopLevel()[0])[0];
    bool tipSeen = false;
    ASSERT_TRUE(EditField(wait, 0, [&](wxDialog*) {
        // The pending tip went with the click: none is shown and none is
        // left to come.
        EXPECT_EQ(frame->TipDelay, 0);
        EXPECT_EQ(frame->TipWindow, nullptr);
        // And none comes up in longer than the tip's delay.
        tipSeen = WaitFor([this] { return frame->TipWindow != nullptr; }, 1200);
        Screenshot("quick-click-editor");
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("700");
        sim.Char(WXK_RETURN);
    }));
    EXPECT_FALSE(tipSeen);
    EXPECT_EQ(frame->TipWindow, nullptr);
    EXPECT_EQ(frame->TipDelay, 0);
    EXPECT_EQ(wait->GetParam(0), "700");
}

// The tip of a palette picture, and one of the sheet, close when another
// window takes the keyboard away from the designer (standing in for
// another program, it lies away from the mouse, so that the tips get no
// sign from the mouse); the palette's tip shows again afterwards.
TEST_F(SheetEndToEnd, TipsCloseWhenTheDesignerLosesTheKeyboard)
{
    wxWindow* picture = PaletteControl(Tool("event", "press"));
    ASSERT_NE(picture, nullptr);
    const wxPoint onPicture = picture->GetScreenRect().GetPosition() + wxPoint(20, 8);
    MoveTo(onPicture);
    ASSERT_TRUE(WaitFor([] { return ShownNativeTips() > 0; })) << "no tip over the palette";

    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "another program", wxPoint(1000, 800),
                                 wxSize(200, 150));
    other->Show();
    other->Raise();
    EXPECT_TRUE(WaitFor([this] { return !frame->IsActive(); }));
    EXPECT_TRUE(WaitFor([] { return ShownNativeTips() == 0; })) << "the palette's tip stayed";
    // The window's own tips close as well.
    frame->ShowMessage("A block's tip", 0, TIP_WIDTH);
    ASSERT_NE(frame->TipWindow, nullptr);
    wxActivateEvent away(wxEVT_ACTIVATE, false, frame->GetId());
    frame->HandleWindowEvent(away);
    EXPECT_EQ(frame->TipWindow, nullptr);
    other->Destroy();

    frame->Raise();
    EXPECT_TRUE(WaitFor([this] { return frame->IsActive(); }));
    MoveTo(onPicture + wxPoint(30, 0));
    EXPECT_TRUE(WaitFor([] { return ShownNativeTips() > 0; })) << "the tip does not come back";
}

} // namespace
