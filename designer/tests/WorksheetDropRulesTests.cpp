// The drop rules, the hit search and the drag numbers, without windows.
#include "WorksheetFixture.h"

#include "DesignText.h"
#include "DropRules.h"
#include "WorksheetLayout.h"

#include <functional>
#include <random>

namespace {

// An event at (32, 32) holding, in order: an action A; an "if" holding the
// action X; an empty loop; an "if" without children followed by an "else"
// holding the action Y. Faces are as tall as the layout plus 6. Extended
// rows are 34 high, so a block's row reaches 8 pixels into the next one's.
//
//   absolute rows: A (40, 58)  IF (40, 84)  X (48, 110)  LOOP (40, 148)
//                  IF2 (40, 192)  ELSE2 (40, 224)  Y (48, 250)
class DropRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every block of the fixture hangs off this event; the rows listed in the class comment
        // follow from its place at (32, 32) and the layout done at the end of SetUp.
        E = t.Top(t.event, 32, 32);
        A = t.Child(E, t.action);
        IF = t.Child(E, t.iftool);
        X = t.Child(IF, t.action);
        LOOP = t.Child(E, t.loop);
        IF2 = t.Child(E, t.iftool);
        ELSE2 = t.Child(E, t.elsetool);
        Y = t.Child(ELSE2, t.action);
        // Faces are set before FormatBlock lays the tree out, and Z is added after both, so Z gets
        // no face and its place is never changed by the layout.
        Render(E);
        FormatBlock(E, false);
        Z = t.Top(t.event, 600, 100);
    }
    // Walks the tree children first, giving each block a face 160 wide and as tall as its computed
    // size plus FACE_OVERLAP; m_children is skipped itself and its m_next chain walked, as the
    // code treats it as a head entry.
    static void Render(Block* block)
    {
        for (Block* c = block->m_children ? block->m_children->m_next : nullptr; c; c = c->m_next)
            Render(c);
        BlockTreeBuilder::Face(block, 160, CalcBlockSize(block, false).y + FACE_OVERLAP);
    }
    // All fixture drops are judged on the fixed 1000 by 1000 area, with the subtree depth argument
    // left at DecideDrop's default.
    DropDecision Drop(const ToolInfo* tool, int x, int y)
    {
        return DecideDrop(t.root, tool, wxPoint(x, y), area);
    }

    BlockTreeBuilder t;
    Block *E, *A, *IF, *X, *LOOP, *IF2, *ELSE2, *Y;
    Block* Z; // a lone event at (600, 100), without a face
    wxSize area{1000, 1000};
};

// The other fixture tests take their coordinates from this table, so a layout change shows up here
// first.
TEST_F(DropRules, TreeIsWhereTheTableSays)
{
    struct Case {
        Block* block;
        wxPoint at;
    } cases[] = {{A, {40, 58}},     {IF, {40, 84}},     {X, {48, 110}}, {LOOP, {40, 148}},
                 {IF2, {40, 192}},  {ELSE2, {40, 224}}, {Y, {48, 250}}};
    for (const Case& c : cases)
        EXPECT_EQ(AbsolutePosition(c.block), c.at);
}

TEST_F(DropRules, NonEventTools)
{
    // Positions below are relative to the target's parent: A sits at (8, 26) inside E, IF at (8,
    // 52), and IF's face is 70 high, so its layout height is 64 and the slot after it is 52 + 64 =
    // 116.
    const DropDecision::Place R = DropDecision::REJECT, FIRST = DropDecision::FIRST_CHILD,
                              AFTER = DropDecision::AFTER_TARGET;
    struct Case {
        const char* what;
        const ToolInfo* tool;
        wxPoint drop;
        DropDecision::Place place;
        Block* target;
        wxPoint position;
        wxString tip;
        int tipWidth;
    } cases[] = {
        {"on the event row: first child, before the others", t.action, {30, 33}, FIRST, E, {8, 26}, "", 200},
        {"on an action: after it", t.store, {40, 60}, AFTER, A, {8, 52}, "", 200},
        {"on a nested action", t.action, {48, 112}, AFTER, X, {8, 52}, "", 200},
        {"on a flow row: first child", t.action, {40, 93}, FIRST, IF, {8, 26}, "", 200},
        {"on a flow tail: after the flow block", t.action, {40, 145}, AFTER, IF, {8, 52 + 64}, "", 200},
        {"else on the tail of a lone if", t.elsetool, {40, 145}, AFTER, IF, {8, 116}, "", 200},
        {"else on the row of an if", t.elsetool, {40, 93}, R, nullptr, {}, TipElseNotAfterIf, 300},
        {"else on the row of an if with else", t.elsetool, {40, 200}, R, nullptr, {}, TipElseNotAfterIf, 300},
        {"else on the tail of an else", t.elsetool, {40, 285}, R, nullptr, {}, TipElseNotAfterIf, 300},
        {"else on the tail of a loop", t.elsetool, {40, 185}, R, nullptr, {}, TipElseNotAfterIf, 300},
        {"else on an action", t.elsetool, {40, 60}, R, nullptr, {}, TipElseNotAfterIf, 300},
        {"flow on empty space", t.loop, {500, 500}, R, nullptr, {}, TipAttachToBlock, 200},
        {"action on empty space", t.action, {500, 500}, R, nullptr, {}, TipAttachToBlock, 200},
        {"else on empty space", t.elsetool, {500, 500}, R, nullptr, {}, TipElseOnEmptySpace, 200},
        {"left of the worksheet", t.action, {-200, 500}, R, nullptr, {}, "", 200},
        {"below the worksheet", t.action, {500, 1000}, R, nullptr, {}, "", 200},
    };
    // The point judged is always echoed back unchanged for these tools, even on a refusal, while
    // target and position only matter once a place is chosen.
    for (const Case& c : cases) {
        const DropDecision d = Drop(c.tool, c.drop.x, c.drop.y);
        EXPECT_EQ(d.place, c.place) << c.what;
        EXPECT_EQ(d.tip, c.tip) << c.what;
        EXPECT_EQ(d.tipWidth, c.tipWidth) << c.what;
        EXPECT_EQ(d.point, c.drop) << c.what;
        if (c.place == R)
            continue;
        EXPECT_EQ(d.target, c.target) << c.what;
        EXPECT_EQ(d.position, c.position) << c.what;
    }
    // A first child's parent is the target itself, while a block placed after the target shares
    // the target's parent, so the drop on IF's tail lands in E.
    EXPECT_EQ(Drop(t.action, 30, 33).Parent(), E);
    EXPECT_EQ(Drop(t.action, 48, 112).Parent(), IF);
    EXPECT_EQ(Drop(t.action, 40, 145).Parent(), E);
}

TEST(DropRuleNesting, NothingIsNestedDeeperThanAFileHolds)
{
    // An event holding loops nested down to the deepest level a design
    // file holds: deep[n] is the block at level n (the event is level 1).
    BlockTreeBuilder t;
    // deep[0] is a placeholder so that deep[n] is the block at level n, and the loop stops once
    // deep[DESIGN_MAX_NESTING] exists.
    std::vector<Block*> deep{nullptr, t.Top(t.event, 32, 32)};
    while (deep.size() <= DESIGN_MAX_NESTING)
        deep.push_back(t.Child(deep.back(), t.loop));
    FormatBlock(deep[1], false);
    // The area is large enough that the deep chain of loops never leaves the worksheet.
    const wxSize area(100000, 100000);
    const struct {
        const char* what;
        int level;      // dropped on the row of the loop at this level
        int64_t levels; // how deep the dropped block's own subtree nests
        bool accepted;
    } cases[] = {
        {"a block into the deepest loop", DESIGN_MAX_NESTING, 1, false},
        {"a block into the loop above it", DESIGN_MAX_NESTING - 1, 1, true},
        {"a block with a child into that loop", DESIGN_MAX_NESTING - 1, 2, false},
        {"a block with a child one level higher", DESIGN_MAX_NESTING - 2, 2, true},
        {"a subtree of the full depth into the event", 1, DESIGN_MAX_NESTING, false},
        {"a subtree one level less into the event", 1, DESIGN_MAX_NESTING - 1, true},
    };
    for (const auto& c : cases) {
        // Two pixels below a loop's top lies inside its row, so an accepted drop becomes that
        // loop's first child.
        const wxPoint row = AbsolutePosition(deep[c.level]) + wxPoint(0, 2);
        const DropDecision d = DecideDrop(t.root, t.action, row, area, c.levels);
        // Each case accepts exactly when level plus subtree depth stays within DESIGN_MAX_NESTING:
        // for instance, DESIGN_MAX_NESTING - 1 plus 2 goes one level over.
        EXPECT_EQ(d.place, c.accepted ? DropDecision::FIRST_CHILD : DropDecision::REJECT) << c.what;
        EXPECT_EQ(d.tip, c.accepted ? wxString() : TipNestedTooDeep) << c.what;
        if (c.accepted) {
            EXPECT_EQ(d.target, deep[c.level]) << c.what;
        }
    }
    EXPECT_EQ(TipNestedTooDeep, "Blocks cannot be nested more than 100 levels deep.");
}

TEST_F(DropRules, TipTextsAreTheSystemsOwn)
{
    // The texts are compared word for word, so any change to their wording must be made here too.
    EXPECT_EQ(TipEventOnBlock, "Event blocks may not be dropped on top of another block.");
    EXPECT_EQ(TipSingleEvent, "Only a single event of this type may be added to a script.");
    EXPECT_EQ(TipElseNotAfterIf, "An \"else\" block must attached to an \"if\" block.\n"
                                 "There can only be one \"else\" per \"if\".");
    EXPECT_EQ(TipElseOnEmptySpace, "An \"else\" block must attached to an \"if\" block.");
    EXPECT_EQ(TipAttachToBlock, "This block must attached to another block.");
}

TEST_F(DropRules, EventTools)
{
    struct Case {
        const char* what;
        const ToolInfo* tool;
        wxPoint drop;
        bool accepted;
        wxPoint point; // where it goes, or the point judged for a refusal
        wxString tip;
    } cases[] = {
        {"free space, snapped", t.event, {500, 500}, true, {496, 496}, ""},
        {"left of the sheet", t.event, {-1, 10}, false, {-1, 10}, ""},
        {"above the sheet", t.event, {10, -3}, false, {10, -3}, ""},
        {"snapped past the right edge", t.event, {1000, 10}, false, {1008, 16}, ""},
        {"touching another block", t.event, {100, 100}, false, {96, 96}, TipEventOnBlock},
        {"touching by the extended row only", t.event, {600, 128}, false, {608, 128},
         TipEventOnBlock},
        {"first of a single event", t.single, {500, 500}, true, {496, 496}, ""},
    };
    for (const Case& c : cases) {
        const DropDecision d = Drop(c.tool, c.drop.x, c.drop.y);
        EXPECT_EQ(d.place == DropDecision::TOP_LEVEL, c.accepted) << c.what;
        EXPECT_EQ(c.accepted ? d.position : d.point, c.point) << c.what;
        EXPECT_EQ(d.tip, c.tip) << c.what;
        EXPECT_EQ(d.Parent(), nullptr) << c.what;
    }
    // Once a single event of this type exists, a second one is refused even on free space, while
    // an ordinary event at the same point is still accepted.
    t.Top(t.single, 600, 600);
    EXPECT_EQ(Drop(t.single, 100, 700).tip, TipSingleEvent);
    EXPECT_EQ(Drop(t.event, 100, 700).place, DropDecision::TOP_LEVEL); // not single
}

TEST(DropRuleNumbers, SnapToTheSixteenPixelGrid)
{
    // Halves round up: 40 / 16 = 2.5 goes to 48 and 8 / 16 = 0.5 goes to 16, while 37 and 52 round
    // down to 32 and 48.
    EXPECT_EQ(SnapToGrid(wxPoint(37, 52)), wxPoint(32, 48));
    EXPECT_EQ(SnapToGrid(wxPoint(40, 56)), wxPoint(48, 64));
    EXPECT_EQ(SnapToGrid(wxPoint(7, 8)), wxPoint(0, 16));
    EXPECT_EQ(SnapToGrid(-1), 0); // towards zero: a block just left of the edge snaps onto it
}

TEST(DropRuleNumbers, MoveThreshold)
{
    const wxPoint press(100, 100);
    // The trailing numbers are squared distances from the press: 196 and 181 stay clicks, 200 and
    // 225 count as moves, so the threshold lies above 196 and at most 200.
    EXPECT_FALSE(IsMoveGesture(press, wxPoint(114, 100))); // 196
    EXPECT_TRUE(IsMoveGesture(press, wxPoint(115, 100)));  // 225
    EXPECT_FALSE(IsMoveGesture(press, wxPoint(90, 91)));   // 181
    EXPECT_TRUE(IsMoveGesture(press, wxPoint(90, 90)));    // 200
}

TEST(DropRuleNumbers, OutsideTheWorksheet)
{
    const wxSize area(300, 200);
    struct Case {
        wxPoint p;
        bool outside;
    } cases[] = {{{-1, 0}, true},  {{0, -10}, false}, {{0, -16}, false}, {{0, -17}, true},
                 {{300, 200}, false}, {{301, 0}, true}, {{0, 201}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsOutsideWorksheet(c.p, area), c.outside) << c.p.x << "," << c.p.y;
}

TEST_F(DropRules, InsertionMark)
{
    struct Case {
        const char* what;
        const ToolInfo* tool;
        wxPoint drop;
        wxPoint mark;
    } cases[] = {
        {"into the event", t.action, {30, 33}, {40, 32}},
        {"below an action", t.action, {40, 60}, {40, 58}},
        {"below a nested action", t.action, {48, 112}, {48, 110}},
        {"into a flow block", t.action, {40, 93}, {48, 84}},
        {"over a flow tail", t.action, {40, 145}, {40, 84 + 70 - 32}},
        {"else over the tail of a lone if", t.elsetool, {40, 145}, {40, 122}},
        {"else on an if row: none", t.elsetool, {40, 93}, {-1, -1}},
        {"empty space: none", t.action, {500, 500}, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InsertMarkFor(t.root, c.tool, c.drop), c.mark) << c.what;
}

TEST_F(DropRules, HitSearch)
{
    // Seeded with a non-null address so the test proves that a miss writes nullptr back.
    Block* found = reinterpret_cast<Block*>(&t); // must be reset by the search
    bool after = true;
    // Plain rows are 26 high: below A's row lies IF's.
    EXPECT_TRUE(CheckOverlap(&t.root, wxRect(40, 86, 3, 3), wxPoint(0, 0), &found, &after, false));
    EXPECT_EQ(found, IF);
    EXPECT_FALSE(after);
    // Extended rows are 34 high: the same point still belongs to A.
    CheckOverlap(&t.root, wxRect(40, 86, 3, 3), wxPoint(0, 0), &found, &after, true);
    EXPECT_EQ(found, A);
    // Tails: 12 high from face height - 18, 20 with the extended flag.
    CheckOverlap(&t.root, wxRect(40, 146, 3, 3), wxPoint(0, 0), &found, &after, false);
    EXPECT_EQ(found, IF);
    EXPECT_TRUE(after);
    CheckOverlap(&t.root, wxRect(40, 149, 3, 3), wxPoint(0, 0), &found, &after, false);
    EXPECT_EQ(found, LOOP);
    // An "if" followed by an "else" has no tail zone.
    EXPECT_FALSE(CheckOverlap(&t.root, wxRect(40, 219, 3, 3), wxPoint(0, 0), &found, &after, false));
    EXPECT_EQ(found, nullptr);
    // Without a request any touch answers.
    EXPECT_TRUE(CheckOverlap(&t.root, wxRect(0, 0, 40, 40), wxPoint(0, 0), nullptr, nullptr, false));
    EXPECT_FALSE(CheckOverlap(&t.root, wxRect(0, 0, 30, 30), wxPoint(0, 0), nullptr, nullptr, false));
    // Touched, but the top centre lies in no zone.
    EXPECT_TRUE(CheckOverlap(&t.root, wxRect(0, 20, 40, 40), wxPoint(0, 0), &found, &after, false));
    EXPECT_EQ(found, nullptr);
}

// The hit search over every block and zone of a chain, nested chains
// first, as the rules describe it: the first zone holding the test's top
// centre wins; without one, whether any zone met the test.
bool EveryZoneSearch(const Block* head, const wxRect& test, const wxPoint& offset, Block** found, bool* after,
                     bool extended)
{
    // The middle of the columns x to x + width - 1; for x = 40 and width 3 this is 41.
    const wxPoint probe((2 * test.x + test.width - 1) / 2, test.y);
    bool touched = false;
    for (Block* b = head->m_next; b; b = b->m_next) {
        const wxPoint p = offset + wxPoint(b->m_x, b->m_y);
        // Nested chains are searched first with the parent's absolute position as offset, so child
        // coordinates are relative to their parent.
        if (b->m_children && b->m_children->m_next) {
            const bool inChildren = EveryZoneSearch(b->m_children, test, p, found, after, extended);
            // Only a nested zone holding the probe ends the search; a mere touch inside the
            // children is remembered and the walk goes on.
            if (inChildren && *found)
                return true;
            touched = touched || inChildren;
        }
        const wxRect row(p.x, p.y, FaceWidth(b), extended ? 34 : 26);
        const bool tailZone = b->IsFlow() && !b->IsIfElse();
        const wxRect tail(p.x, p.y + FaceHeight(b) - 18, FaceWidth(b), extended ? 20 : 12);
        // The row takes precedence: the tail is looked at only when the test misses the row.
        const wxRect& zone = row.Intersects(test) ? row : tail;
        // Non-flow blocks and blocks for which IsIfElse holds have no tail zone, so a miss of
        // their row skips them.
        if (&zone == &tail && !tailZone)
            continue;
        if (zone.Intersects(test)) {
            touched = true;
            if (zone.Contains(probe)) {
                *found = b;
                *after = &zone == &tail;
                return true;
            }
        }
    }
    return touched;
}

// On random sheets of events holding nested chains, laid out and with the
// events in any order along the top-level chain, the search finds what a
// look at every zone finds, for tests all over the sheet.
TEST(DropRuleSearch, FindsWhatALookAtEveryZoneFinds)
{
    // A fixed seed keeps every sheet reproducible, and the failure messages carry sheet and test
    // numbers to find the case again.
    std::mt19937 random(20261214);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int sheet = 0; sheet < 40; ++sheet) {
        BlockTreeBuilder t;
        ToolInfo* nested[] = {t.action, t.store, t.iftool, t.elsetool, t.loop};
        for (int e = 0, events = 1 + pick(12); e < events; ++e) {
            Block* event = t.Top(t.event, pick(900), pick(900));
            std::vector<Block*> parents{event};
            for (int n = 0, blocks = pick(9); n < blocks; ++n) {
                ToolInfo* tool = nested[pick(5)];
                // Children go only under the event or an earlier container, so chains nest at
                // random depths.
                Block* block = t.Child(parents[size_t(pick(int(parents.size())))], tool);
                if (tool == t.iftool || tool == t.elsetool || tool == t.loop)
                    parents.push_back(block);
            }
            FormatBlock(event, false);
            std::function<void(Block*)> render = [&](Block* b) {
                for (Block* c = b->m_children ? b->m_children->m_next : nullptr; c; c = c->m_next)
                    render(c);
                // Face widths vary between 160, 200 and 240, so zones of neighbouring blocks
                // differ in reach.
                BlockTreeBuilder::Face(b, 160 + pick(3) * 40, CalcBlockSize(b, false).y + FACE_OVERLAP);
            };
            render(event);
        }
        for (int probe = 0; probe < 400; ++probe) {
            // Tests start from -100 to 1099 on each axis, so some lie partly or wholly off the
            // sheet.
            const wxRect test(pick(1200) - 100, pick(1200) - 100, 1 + pick(200), 1 + pick(60));
            const bool extended = probe % 2 == 0;
            Block *found = nullptr, *expected = nullptr;
            bool after = false, expectedAfter = false;
            const bool touched = CheckOverlap(&t.root, test, wxPoint(0, 0), &found, &after, extended);
            EXPECT_EQ(touched, EveryZoneSearch(&t.root, test, wxPoint(0, 0), &expected, &expectedAfter, extended))
                << "sheet " << sheet << ", test " << probe;
            EXPECT_EQ(found, expected) << "sheet " << sheet << ", test " << probe;
            EXPECT_EQ(after, expectedAfter) << "sheet " << sheet << ", test " << probe;
            // Asking with null outputs must give the same touch answer as the full search.
            EXPECT_EQ(CheckOverlap(&t.root, test, wxPoint(0, 0), nullptr, nullptr, extended), touched)
                << "sheet " << sheet << ", test " << probe;
        }
    }
}

TEST(DropRuleNumbers, FlightBackInTenSteps)
{
    const wxPoint origin(0, 0), from(100, 50);
    // Step 10 gives the second point and step 5 the midpoint, e.g. (50, 25) between (0, 0) and
    // (100, 50).
    EXPECT_EQ(FlightPosition(origin, from, 10), from);
    EXPECT_EQ(FlightPosition(origin, from, 5), wxPoint(50, 25));
    EXPECT_EQ(FlightPosition(origin, from, 1), wxPoint(10, 5));
    // Half of the one-pixel gap from (1, 1) to (0, 0) is 0.5, which truncates to land on (0, 0).
    EXPECT_EQ(FlightPosition(wxPoint(1, 1), wxPoint(0, 0), 5), wxPoint(0, 0)); // truncated
    EXPECT_EQ(FlightPosition(wxPoint(10, 10), wxPoint(0, 0), 3), wxPoint(7, 7));
}

TEST(DropRuleNumbers, Panning)
{
    const wxSize units(5, 5);
    const wxPoint start(10, 10), anchor(100, 100);
    // The mouse moved (-50, -40) from the anchor, which is (10, 8) scroll units of 5 pixels, added
    // to the start to give (20, 18).
    EXPECT_EQ(PannedViewStart(start, anchor, wxPoint(50, 60), units), wxPoint(20, 18));
    // A move of (3, -4) pixels is less than one unit, so the view stays.
    EXPECT_EQ(PannedViewStart(start, anchor, wxPoint(103, 96), units), wxPoint(10, 10));
    // The move gives a start of (-10, -6), which is clamped to (0, 0).
    EXPECT_EQ(PannedViewStart(start, anchor, wxPoint(200, 180), units), wxPoint(0, 0));
}

} // namespace
