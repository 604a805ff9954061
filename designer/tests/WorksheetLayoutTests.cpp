// Layout numbers of the worksheet, computed without windows.
#include "WorksheetFixture.h"

#include "WorksheetLayout.h"

namespace {

// Gives every block of a chain (and below) a face as tall as its layout
// plus 6 and lays the children out, as rendering would.
void LayOut(Block* head)
{
    // The loop starts after `head`, so `head` only leads the chain and gets no face itself;
    // children are laid out before their parent's face is set, so the parent is measured over a
    // subtree that already has faces.
    for (Block* b = head->m_next; b; b = b->m_next) {
        if (b->m_children)
            LayOut(b->m_children);
        // Width 160 and FACE_OVERLAP added to the measured height give every face the same width
        // and a height that overlaps the next block.
        BlockTreeBuilder::Face(b, 160, CalcBlockSize(b, false).y + FACE_OVERLAP);
    }
    // A second pass places the chain only after every block in it has a face, because a block's
    // place below its elder siblings comes from their faces.
    for (Block* b = head->m_next; b; b = b->m_next)
        FormatBlock(b, false);
}

// Expected heights build up from 26 per block row: the else is its own 26, its child's 26 and a 12
// tail, and the event sums its row with all four children, 26 + 26 + 44 + 32 + 64 = 192.
TEST(WorksheetLayout, BlockSizes)
{
    BlockTreeBuilder t;
    Block* lone = t.Top(t.event);
    Block* event = t.Top(t.event);
    Block* action = t.Child(event, t.action);
    Block* emptyFlow = t.Child(event, t.loop);
    Block* ifBlock = t.Child(event, t.iftool);
    Block* elseBlock = t.Child(event, t.elsetool);
    Block* inElse = t.Child(elseBlock, t.store);

    struct Case {
        const char* what;
        Block* block;
        int height;
    } cases[] = {
        {"childless event", lone, 26},
        {"action", action, 26},
        {"empty flow", emptyFlow, 44},
        {"empty if followed by else", ifBlock, 32},
        {"else with one child", elseBlock, 26 + 26 + 12},
        {"event with its children", event, 26 + 26 + 44 + 32 + 64},
        {"compute", inElse, 26},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalcBlockSize(c.block, false), wxSize(160, c.height)) << c.what;
    }

    // Widening takes the widest nested part plus the children's indent.
    BlockTreeBuilder::Face(inElse, 300, 32);
    // With a nested face 300 wide, each level of children adds 8: the else is 300 + 8 and the
    // event, two levels up, is 300 + 16; without the flag the event stays 160.
    EXPECT_EQ(CalcBlockSize(elseBlock, true).x, 308);
    EXPECT_EQ(CalcBlockSize(event, true).x, 316);
    EXPECT_EQ(CalcBlockSize(event, false).x, 160);
    EXPECT_EQ(CalcBlockSize(action, true).x, 160); // no children, no indent
}

// The tail is chosen from the height passed in, not from the block alone: 52 with a child gives
// TAIL_EVENT, while a bare row of 26 gives TAIL_NONE.
TEST(WorksheetLayout, EventWithOneActionIs52High)
{
    BlockTreeBuilder t;
    Block* event = t.Top(t.event, 40, 40);
    t.Child(event, t.action);
    EXPECT_EQ(CalcBlockSize(event, false).y, 52);
    EXPECT_EQ(TailOf(event, 52), TAIL_EVENT);
    EXPECT_EQ(TailOf(event, 26), TAIL_NONE);
}

// Children sit at x 8 and y 26 below their parent's top, each next sibling below the face heights
// before it; the event is a top-level block and keeps its own place.
TEST(WorksheetLayout, FormatPlacesChainsBelowTheirParents)
{
    BlockTreeBuilder t;
    Block* event = t.Top(t.event, 100, 60);
    Block* first = t.Child(event, t.action);
    Block* loop = t.Child(event, t.loop);
    Block* inLoop = t.Child(loop, t.action);
    Block* inLoop2 = t.Child(loop, t.store);
    Block* last = t.Child(event, t.action);
    FormatBlock(inLoop, true); // climbs to the top-level block

    EXPECT_EQ(wxPoint(event->m_x, event->m_y), wxPoint(100, 60)); // never moved
    EXPECT_EQ(wxPoint(first->m_x, first->m_y), wxPoint(8, 26));
    EXPECT_EQ(wxPoint(loop->m_x, loop->m_y), wxPoint(8, 52));
    EXPECT_EQ(wxPoint(inLoop->m_x, inLoop->m_y), wxPoint(8, 26));
    EXPECT_EQ(wxPoint(inLoop2->m_x, inLoop2->m_y), wxPoint(8, 52));
    // The loop is 26 + 2 * 26 + 12 high.
    EXPECT_EQ(wxPoint(last->m_x, last->m_y), wxPoint(8, 52 + 90));
    // Absolute place sums each level's offsets: x 100 + 8 + 8 = 116, y 60 + 52 + 52 = 164.
    EXPECT_EQ(AbsolutePosition(inLoop2), wxPoint(116, 164));

    // Without the flag only the chain the block starts is placed.
    inLoop->m_y = 0;
    last->m_y = 0;
    FormatBlock(inLoop, false);
    EXPECT_EQ(inLoop->m_y, 26);
    EXPECT_EQ(last->m_y, 0);
}

// The shade follows depth for flow blocks, with depths 1 and 2 differing; in this chain an action
// or compute flips its shade with each one of the same kind.
TEST(WorksheetLayout, ShadesAndTailsAlternate)
{
    BlockTreeBuilder t;
    Block* event = t.Top(t.event);
    Block* outer = t.Child(event, t.loop);
    Block* inner = t.Child(outer, t.iftool);
    Block* innerElse = t.Child(outer, t.elsetool);
    Block* a1 = t.Child(event, t.action);
    Block* s1 = t.Child(event, t.store);
    Block* a2 = t.Child(event, t.action);
    Block* a3 = t.Child(event, t.action);
    Block* s2 = t.Child(event, t.store);

    struct Case {
        const char* what;
        Block* block;
        const BlockImage* image;
    } cases[] = {
        {"event", event, t.event->dragbmp.get()},
        {"flow at depth 1", outer, t.loop->dragbmp.get()},
        {"flow at depth 2", inner, t.iftool->dragbmp2.get()},
        {"else at depth 2", innerElse, t.elsetool->dragbmp2.get()},
        {"first action", a1, t.action->dragbmp.get()},
        {"first compute", s1, t.store->dragbmp.get()},
        {"second action", a2, t.action->dragbmp2.get()},
        {"third action", a3, t.action->dragbmp.get()},
        {"second compute", s2, t.store->dragbmp2.get()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BaseImageOf(c.block), c.image) << c.what;

    // Flow tails differ by depth parity too: depth 1 gives TAIL_FLOW, depths 2 and 0 give
    // TAIL_FLOW2.
    EXPECT_EQ(TailOf(outer, 70), TAIL_FLOW);
    EXPECT_EQ(TailOf(innerElse, 44), TAIL_FLOW2);
    EXPECT_EQ(TailOf(inner, 32), TAIL_NONE); // an "if" before its "else"
    EXPECT_EQ(TailOf(a1, 26), TAIL_NONE);
    Block* topFlow = t.Top(t.loop);
    EXPECT_EQ(TailOf(topFlow, 44), TAIL_FLOW2); // depth 0 counts as even
    EXPECT_EQ(BaseImageOf(topFlow), t.loop->dragbmp2.get());
}

// Every character is 7 pixels wide, the ellipsis 10.
double FakeMeasure(const wxString& text)
{
    // For example "vol" measures 21 and "On" 14.
    return text == wxString(wxUniChar(0x2026)) ? 10.0 : 7.0 * double(text.length());
}

// Worked layout: file's empty value shows the ellipsis in a box at 80, 10 wide; vol's key starts
// 16 past that box at 106, its box 21 + 4 further at 131; mode's box is 16 past vol's at 157 and
// shows "On", the alias of value 1; the hidden parameter gets no field at all.
TEST(WorksheetLayout, ParameterFields)
{
    BlockTreeBuilder t;
    ToolInfo* tool = t.Tool("action", "play");
    tool->paramoffset = 80;
    auto add = [tool](const char* key, const char* mask) {
        tool->plabel.Add(key);
        tool->pkey.Add(key);
        tool->pmask.Add(mask);
        tool->ptooltip.Add(wxString());
        tool->pdefault.Add(wxString());
    };
    add("!file", "*.mp3");     // value only
    add("*hidden", "");        // no space, no hit
    add("vol", "0~100");       // key and value
    add("!mode", "Off>0,On>1"); // shown by its alias
    Block* block = t.Top(tool);
    block->SetParam(0, "");
    block->SetParam(1, "secret");
    block->SetParam(2, "7");
    block->SetParam(3, "1");

    const ParamLine line = LayoutParamLine(block, FakeMeasure);
    ASSERT_EQ(line.fields.size(), 3u);
    EXPECT_DOUBLE_EQ(line.ellipsis, 10);

    const ParamField& file = line.fields[0];
    EXPECT_EQ(file.index, 0);
    EXPECT_EQ(file.key, "");
    EXPECT_EQ(file.shown, wxString(wxUniChar(0x2026)));
    EXPECT_EQ(file.boxX, 80);
    EXPECT_DOUBLE_EQ(file.width, 10);

    const ParamField& vol = line.fields[1];
    EXPECT_EQ(vol.index, 2);
    EXPECT_EQ(vol.key, "vol");
    EXPECT_EQ(vol.keyX, 80 + 10 + 16);
    EXPECT_EQ(vol.boxX, 106 + 21 + 4);
    EXPECT_EQ(vol.shown, "7");
    EXPECT_DOUBLE_EQ(vol.width, 10); // at least the ellipsis wide
    EXPECT_DOUBLE_EQ(vol.pad, 1);    // (10 - 7) / 2, truncated

    const ParamField& mode = line.fields[2];
    EXPECT_EQ(mode.index, 3);
    EXPECT_EQ(mode.shown, "On");
    EXPECT_EQ(mode.boxX, 131 + 10 + 16);
    EXPECT_DOUBLE_EQ(mode.width, 14);
    EXPECT_DOUBLE_EQ(mode.pad, 0);

    // The line length runs from the offset 80 to the last box's end plus 16: 157 + 14 + 16 - 80 =
    // 107, and the wanted width adds 20 to offset plus length, 207.
    EXPECT_EQ(line.length, 157 + 14 + 16 - 80);
    EXPECT_EQ(WantedFaceWidth(block, line), 80 + 107 + 20);

    // A tool without shown parameters still gets the minimum face.
    ToolInfo* bare = t.Tool("action", "beep");
    // With no fields the same sum gives 90 + 0 + 20 = 110.
    bare->paramoffset = 90;
    Block* plain = t.Top(bare);
    const ParamLine none = LayoutParamLine(plain, FakeMeasure);
    EXPECT_TRUE(none.fields.empty());
    EXPECT_EQ(WantedFaceWidth(plain, none), 110);
}

// A field answers only inside a horizontal band of its line, y 4 to 17 in the cases here; outside
// every box, or with no fields, the result is -1.
TEST(WorksheetLayout, ParameterHitBand)
{
    ParamLine line;
    ParamField f;
    f.index = 2;
    f.boxX = 100;
    f.width = 20.4; // rounds to 20: the box answers from 100 to 127
    line.fields.push_back(f);
    struct Case {
        int x, y, index;
    } cases[] = {
        {110, 3, -1}, {110, 4, 2},  {110, 17, 2}, {110, 18, -1}, {110, 20, -1},
        {99, 10, -1}, {100, 10, 2}, {127, 10, 2}, {128, 10, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParamIndexAt(line, wxPoint(c.x, c.y)), c.index) << c.x << "," << c.y;
    wxRect field;
    // Passing a rectangle also fetches the hit field's box, here 28 wide for the rounded width 20.
    ParamIndexAt(line, wxPoint(101, 5), &field);
    EXPECT_EQ(field, wxRect(100, 4, 28, 17));
    EXPECT_EQ(ParamIndexAt(ParamLine(), wxPoint(101, 5)), -1);
}

// The area is at least the client size and at least the blocks' far edge plus 159 by 41; blocks
// nearer the origin than (16, 8) are shifted by what they lack.
TEST(WorksheetLayout, VirtualAreaKeepsTheMarginsAndSizesTheScrollArea)
{
    BlockTreeBuilder t;
    const VirtualArea empty = ComputeVirtualArea(t.root, wxSize(100, 30));
    EXPECT_EQ(empty.shift, wxPoint(0, 0));
    EXPECT_EQ(empty.size, wxSize(159, 41));
    EXPECT_EQ(ComputeVirtualArea(t.root, wxSize(500, 400)).size, wxSize(500, 400));

    Block* near = t.Top(t.event, 5, 2);
    Block* far = t.Top(t.event, 600, 300);
    BlockTreeBuilder::Face(far, 200, 58);
    const VirtualArea area = ComputeVirtualArea(t.root, wxSize(500, 400));
    // The block at (5, 2) lacks 11 and 6 to reach (16, 8).
    EXPECT_EQ(area.shift, wxPoint(11, 6));
    // Measured before the shift.
    EXPECT_EQ(area.size, wxSize(800 + 159, 400));
    (void)near;

    BlockTreeBuilder u;
    u.Top(u.event, 16, 8);
    EXPECT_EQ(ComputeVirtualArea(u.root, wxSize(10, 10)).shift, wxPoint(0, 0));
    // A block with no face set counts as 160 by 32, and one already at (16, 8) needs no shift.
    EXPECT_EQ(ComputeVirtualArea(u.root, wxSize(10, 10)).size, wxSize(16 + 160 + 159, 8 + 32 + 41));
}

TEST(WorksheetLayout, LaidOutGroupHasNoGaps)
{
    BlockTreeBuilder t;
    Block* event = t.Top(t.event, 50, 50);
    Block* ifBlock = t.Child(event, t.iftool);
    t.Child(ifBlock, t.action);
    Block* elseBlock = t.Child(event, t.elsetool);
    t.Child(elseBlock, t.action);
    Block* after = t.Child(event, t.action);
    // The builder's root leads the chain of top-level blocks, so the whole tree is laid out from
    // it.
    LayOut(&t.root);
    // The "if" has no tail: the "else" starts right below its last child.
    EXPECT_EQ(elseBlock->m_y, ifBlock->m_y + 52);
    // The else is 26 + 26 + 12 = 64 high, and the event sums its row, the if's 52, the else's 64
    // and the last action's 26.
    EXPECT_EQ(after->m_y, elseBlock->m_y + 64);
    EXPECT_EQ(CalcBlockSize(event, false).y, 26 + 52 + 64 + 26);
}

} // namespace
