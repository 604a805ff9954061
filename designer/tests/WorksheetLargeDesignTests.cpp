// Designs larger than any one bitmap: an event of 5,000 blocks is opened,
// drawn where it is scrolled to, takes drops and moves, and is saved whole.
#include "WorksheetFixture.h"

#include "BlockFaces.h"
#include "DesignText.h"
#include "DocumentTestHelpers.h"
#include "Folders.h"
#include "Script.h"
#include "WorksheetLayout.h"

#include <wx/ffile.h>
#include <wx/gdicmn.h>

#include <utility>
#include <vector>

namespace {

class LargeDesign : public WorksheetWindow {
protected:
    // A press event holding `count` wait blocks with values 0 to 49.
    wxString BigEvent(int count) const
    {
        wxString design = Line(Tool("event", "press"), 32, 32, count, {"1"});
        for (int i = 0; i < count; ++i)
            design += Line(Tool("action", "wait"), CHILD_INDENT, BLOCK_ROW * (i + 1), 0,
                           {wxString::Format("%d", i % 50)});
        return design;
    }
    void Open(const wxString& path)
    {
        wxCommandEvent open(wxEVT_MENU, wxID_OPEN);
        wxTEST_DIALOG(frame->OnOpen(open), ExpectFileDialog(path));
    }
    // Scrolls the worksheet so that the sheet's point `at` is at its top
    // left and lets it paint.
    void ScrollTo(const wxPoint& at)
    {
        int ux = 1, uy = 1;
        frame->m_worksheet->GetScrollPixelsPerUnit(&ux, &uy);
        frame->m_worksheet->Scroll(at.x / std::max(ux, 1), at.y / std::max(uy, 1));
        frame->m_worksheet->Refresh();
        frame->m_worksheet->Update();
    }
    // The design held by a script file.
    static wxString DesignOf(const wxString& path)
    {
        return SplitTargetLine(ReadScript(path, nullptr));
    }
};

TEST_F(LargeDesign, EventOfFiveThousandBlocksOpensDrawsTakesDropsAndSaves)
{
    const wxString path = JoinPath(root, "long.vsk");
    const wxString design = BigEvent(5000);
    WriteScriptByHand(path, "M2255", "", design);

    Open(path);
    ASSERT_EQ(TopLevel().size(), 1u);
    Block* event = TopLevel()[0];
    ASSERT_EQ(Children(event).size(), 5000u);
    EXPECT_GT(FaceHeight(event), 5000 * BLOCK_ROW);
    EXPECT_EQ(Design(), design);

    // Drawn at its top, its middle and its foot.
    const int bottom = AbsolutePosition(event).y + FaceHeight(event);
    for (int y : {0, bottom / 2, bottom - 200})
        EXPECT_NO_DIALOG(ScrollTo(wxPoint(0, y)));

    // A drop after the last block and one before the first.
    Block* last = Children(event).back();
    DropTool(Tool("action", "beep"), AbsolutePosition(last) + wxPoint(0, BLOCK_ROW));
    ASSERT_EQ(Children(event).size(), 5001u);
    EXPECT_EQ(Children(event).back()->m_tool, Tool("action", "beep"));
    ScrollTo(wxPoint(0, 0)); // drops land where the mouse is on screen
    DropTool(Tool("action", "key"), AbsolutePosition(event) + wxPoint(CHILD_INDENT, 10));
    ASSERT_EQ(Children(event).size(), 5002u);
    EXPECT_EQ(Children(event).front()->m_tool, Tool("action", "key"));
    EXPECT_EQ(FaceHeight(event), 5003 * BLOCK_ROW + FACE_OVERLAP);
    ScrollTo(wxPoint(0, AbsolutePosition(event).y + FaceHeight(event) - 200));
    Screenshot("long-event-foot");

    // The whole event moved: its picture follows the mouse, and it lands.
    ScrollTo(wxPoint(0, 0));
    const wxPoint from = OnCaption(event);
    wxMouseEvent down = SheetEvent(wxEVT_LEFT_DOWN, from, 1);
    frame->OnPanelMouseEvent(down);
    wxMouseEvent motion = SheetEvent(wxEVT_MOTION, from + wxPoint(300, 0), 1);
    frame->OnPanelMouseEvent(motion);
    ASSERT_TRUE(frame->IsDragUnderWay());
    // Below the grab point the picture is as tall as the screen.
    EXPECT_EQ(frame->DragImage->GetPicture().GetHeight(), from.y - 32 + wxGetDisplaySize().y);
    Screenshot("long-event-moved");
    wxMouseEvent up = FrameEvent(wxEVT_LEFT_UP, SheetToFrame(from + wxPoint(300, 0)), false);
    frame->OnFrameMouseEvent(up);
    ASSERT_EQ(TopLevel().size(), 1u);
    event = TopLevel()[0];
    EXPECT_GT(AbsolutePosition(event).x, 300);
    EXPECT_EQ(Children(event).size(), 5002u);

    const wxString shown = Design();
    wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
    EXPECT_NO_DIALOG(frame->OnSave(save));
    EXPECT_EQ(DesignOf(path), shown);
    EXPECT_FALSE(frame->IsUnsaved());

    // Back to the design opened, as an Undo shows it.
    frame->ShowSnapshot(design);
    EXPECT_EQ(Design(), design);
    ScrollTo(wxPoint(0, bottom - 200));
}

// The settings name a script of one event of 5,000 blocks: the designer
// starts with it and draws it.
TEST_F(LargeDesign, EventOfFiveThousandBlocksIsReopenedAtStart)
{
    const wxString path = JoinPath(root, "long.vsk");
    const wxString design = BigEvent(5000);
    WriteScriptByHand(path, "M2255", "", design);
    DestroyFrame();
    WriteSettings("[Settings]\nTargetModel=M2255\n[Recent]\nactive=" + path.utf8_string() + "\n");
    EXPECT_NO_DIALOG(CreateFrame());
    frame->Timer.Stop();
    ShowAndSettle();
    EXPECT_EQ(frame->script_path, path);
    EXPECT_EQ(Design(), design);
    const Block* event = TopLevel()[0];
    for (int y : {0, AbsolutePosition(event).y + FaceHeight(event) - 200})
        EXPECT_NO_DIALOG(ScrollTo(wxPoint(0, y)));
}

// The faces of blocks an Undo or Redo did not change keep their pixels;
// only what changed is drawn anew.
TEST_F(LargeDesign, UndoKeepsTheFacesOfUnchangedBlocks)
{
    const wxString design = BigEvent(40);
    Load(design);
    std::vector<const FaceArt*> before;
    for (const Block* b : Children(TopLevel()[0])) {
        ASSERT_NE(FaceArtOf(b), nullptr);
        before.push_back(FaceArtOf(b));
    }

    Children(TopLevel()[0])[7]->SetParam(0, "12345");
    const wxString changed = Design();
    frame->ShowSnapshot(changed);
    std::vector<Block*> chain = Children(TopLevel()[0]);
    ASSERT_EQ(chain.size(), before.size());
    EXPECT_EQ(chain[7]->GetParam(0), "12345");
    for (size_t i = 0; i < chain.size(); ++i) {
        if (i != 7) {
            EXPECT_EQ(FaceArtOf(chain[i]), before[i]) << i;
        }
    }
    EXPECT_NE(FaceArtOf(chain[7]), before[7]);

    frame->ShowSnapshot(design);
    chain = Children(TopLevel()[0]);
    EXPECT_EQ(chain[7]->GetParam(0), "7");
    for (size_t i = 0; i < chain.size(); ++i) {
        if (i != 7) { // its old face went with the block that showed it
            EXPECT_EQ(FaceArtOf(chain[i]), before[i]) << i;
        }
    }
}

} // namespace

namespace {

// Every block's face and place, in the order of the design's lines.
std::vector<std::pair<const FaceArt*, wxPoint>> FacesAndPlaces(Block& root)
{
    std::vector<std::pair<const FaceArt*, wxPoint>> shown;
    for (const Block* b : BlocksInLineOrder(root))
        shown.emplace_back(FaceArtOf(b), AbsolutePosition(b));
    return shown;
}

} // namespace

// A step that keeps the blocks it shares with the sheet shows each block
// with the face and at the place that reading the whole step gives it:
// shades that flip behind a block added or taken away, tails and shades of
// a level more or less, faces that grow or shrink with what they hold.
TEST_F(LargeDesign, StepsShowTheFacesAFullReadingShows)
{
    const ToolInfo* press = Tool("event", "press");
    const ToolInfo* wait = Tool("action", "wait");
    const ToolInfo* beep = Tool("action", "beep");
    const ToolInfo* ifTool = Tool("flow", "if");
    const ToolInfo* elseTool = Tool("flow", "else");
    auto waits = [&](int from, int count) {
        wxString lines;
        for (int i = from; i < from + count; ++i)
            lines += Line(wait, CHILD_INDENT, BLOCK_ROW, 0, {wxString::Format("%d", 100 + i)});
        return lines;
    };
    const wxString ifLine = Line(ifTool, CHILD_INDENT, BLOCK_ROW, 2, {"ticks", "2", "5"});
    const wxString base = Line(press, 40, 40, 6, {"1"}) + waits(0, 2) + Line(beep, 8, 26, 0, {"880", "200"}) + ifLine
                          + waits(10, 2) + Line(elseTool, 8, 26, 1, {}) + waits(20, 1) + waits(30, 1);
    const struct {
        const char* name;
        wxString step;
    } cases[] = {
        {"a value changed", Line(press, 40, 40, 6, {"1"}) + waits(0, 1) + waits(50, 1)
                                + Line(beep, 8, 26, 0, {"880", "200"}) + ifLine + waits(10, 2)
                                + Line(elseTool, 8, 26, 1, {}) + waits(20, 1) + waits(30, 1)},
        {"a block added first", Line(press, 40, 40, 7, {"1"}) + Line(beep, 8, 26, 0, {"440", "200"}) + waits(0, 2)
                                    + Line(beep, 8, 26, 0, {"880", "200"}) + ifLine + waits(10, 2)
                                    + Line(elseTool, 8, 26, 1, {}) + waits(20, 1) + waits(30, 1)},
        {"a block taken away", Line(press, 40, 40, 5, {"1"}) + waits(1, 1) + Line(beep, 8, 26, 0, {"880", "200"})
                                   + ifLine + waits(10, 2) + Line(elseTool, 8, 26, 1, {}) + waits(20, 1)
                                   + waits(30, 1)},
        {"blocks a level deeper", Line(press, 40, 40, 3, {"1"}) + Line(ifTool, 8, 26, 4, {"ticks", "2", "5"})
                                      + waits(0, 2) + Line(beep, 8, 26, 0, {"880", "200"}) + ifLine + waits(10, 2)
                                      + Line(elseTool, 8, 26, 1, {}) + waits(20, 1) + waits(30, 1)},
        {"a wide value", Line(press, 40, 40, 6, {"1"}) + waits(0, 2) + Line(beep, 8, 26, 0, {"880", "4999"})
                             + ifLine + waits(10, 2) + Line(elseTool, 8, 26, 1, {}) + waits(20, 1) + waits(30, 1)},
        {"the event moved", Line(press, 140, 40, 6, {"1"}) + waits(0, 2) + Line(beep, 8, 26, 0, {"880", "200"})
                                + ifLine + waits(10, 2) + Line(elseTool, 8, 26, 1, {}) + waits(20, 1)
                                + waits(30, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(base);
        frame->ShowSnapshot(c.step);
        const wxString shown = Design();
        const auto kept = FacesAndPlaces(frame->Root);
        // The same step read whole; the faces still shown are found again.
        frame->UnSerializeAll(c.step, false);
        EXPECT_EQ(Design(), shown);
        EXPECT_EQ(FacesAndPlaces(frame->Root), kept);
    }
}
