// Overlapping top-level blocks pushed apart: the rule on small cases, the
// indexed passes against the plain pairwise ones on random sheets, and
// heaps that never settle.
#include "WorksheetFixture.h"

#include "BoxGrid.h"
#include "TopLevelSeparation.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The plain separation, every top-level block against every other in
// chain order, pass after pass: the reference that the indexed passes must
// follow move for move. False in `settled` when it gives up after as many
// passes as the designer does.
bool SeparatePairwise(Block& root, bool* settled)
{
    const double pi = std::acos(-1.0);
    const auto box = [](const Block* b) {
        int w = 0, h = 0;
        b->GetExtent(&w, &h);
        return wxRect(b->m_x - 8, b->m_y - 8, w + 16, h + 16);
    };
    const auto centre = [](const wxRect& r) {
        return wxPoint((2 * r.x + r.width - 1) / 2, (2 * r.y + r.height - 1) / 2);
    };
    long blocks = 0;
    for (const Block* b = root.m_next; b; b = b->m_next)
        ++blocks;
    bool movedAny = false, moved = true;
    for (long pass = 1; moved; ++pass) {
        if (pass > 4 * blocks + 256) {
            *settled = false;
            return true;
        }
        moved = false;
        for (Block* a = root.m_next; a; a = a->m_next) {
            const wxRect ra = box(a);
            for (Block* b = root.m_next; b; b = b->m_next) {
                const wxRect rb = box(b);
                if (b == a || !ra.Intersects(rb))
                    continue;
                const double t = std::atan2(double(centre(ra).y - centre(rb).y),
                                            double(centre(ra).x - centre(rb).x));
                if (t >= -3 * pi / 4 && t < -pi / 4) {
                    b->m_y = ra.GetBottom() + 1 + 15;
                    moved = true;
                } else if (t >= -pi / 4 && t < pi / 4) {
                    b->m_x = ra.GetRight() + 1 + 15;
                    moved = true;
                }
            }
        }
        movedAny = movedAny || moved;
    }
    *settled = true;
    return movedAny;
}

// One top-level block of a random sheet: its place, its face (0 for none)
// and the width of a child's face (0 for no child).
struct SheetBlock {
    int x, y, faceW, faceH, childW;
};

void Build(BlockTreeBuilder& t, const std::vector<SheetBlock>& spec)
{
    for (const SheetBlock& s : spec) {
        Block* b = t.Top(t.event, s.x, s.y);
        if (s.faceW)
            BlockTreeBuilder::Face(b, s.faceW, s.faceH);
        if (s.childW)
            BlockTreeBuilder::Face(t.Child(b, t.action), s.childW, 32);
    }
}

std::vector<wxRect> Boxes(const Block& root)
{
    std::vector<wxRect> boxes;
    for (const Block* b = root.m_next; b; b = b->m_next) {
        int w = 0, h = 0;
        b->GetExtent(&w, &h);
        boxes.emplace_back(b->m_x - 8, b->m_y - 8, w + 16, h + 16);
    }
    return boxes;
}

// What the designer does with a heap that never settles: the blocks stand
// where they stood, but none overlaps another, and those that moved only
// moved to the right.
void ExpectSetDownApart(const std::vector<SheetBlock>& spec, const Block& root, const std::string& what)
{
    const std::vector<wxRect> boxes = Boxes(root);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].y + 8, spec[i].y) << what << ", block " << i;
        EXPECT_GE(boxes[i].x + 8, spec[i].x) << what << ", block " << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(boxes[i].Intersects(boxes[j])) << what << ", blocks " << j << " and " << i;
    }
}

} // namespace

TEST(TopLevelSeparation, PushesOverlappingBlocksApart)
{
    BlockTreeBuilder t;
    // Two blocks at one spot end side by side, 23 pixels apart.
    Block* a = t.Top(t.event, 100, 100);
    Block* b = t.Top(t.event, 100, 100);
    BlockTreeBuilder::Face(a, 200, 32);
    EXPECT_TRUE(SeparateTopLevel(t.root));
    EXPECT_EQ(wxPoint(b->m_x, b->m_y), wxPoint(100 + 200 + 23, 100));
    EXPECT_FALSE(SeparateTopLevel(t.root)); // nothing left to move

    // A block whose centre is below goes below, 23 pixels under the
    // other's face.
    BlockTreeBuilder u;
    Block* upper = u.Top(u.event, 100, 100);
    BlockTreeBuilder::Face(upper, 160, 90);
    Block* lower = u.Top(u.event, 110, 150);
    SeparateTopLevel(u.root);
    EXPECT_EQ(wxPoint(lower->m_x, lower->m_y), wxPoint(110, 100 + 90 + 23));
    EXPECT_EQ(wxPoint(upper->m_x, upper->m_y), wxPoint(100, 100));

    // Apart by more than the 8-pixel margins on each side: left alone.
    BlockTreeBuilder v;
    Block* left = v.Top(v.event, 0, 0);
    Block* right = v.Top(v.event, 160 + 16, 0);
    EXPECT_FALSE(SeparateTopLevel(v.root));
    EXPECT_EQ(right->m_x, 176);
    EXPECT_EQ(left->m_x, 0);

    // A wide child widens the box of its top-level block. Of two blocks in
    // a row the left one moves, past the right one.
    BlockTreeBuilder w;
    Block* group = w.Top(w.event, 0, 0);
    Block* wide = w.Child(group, w.action);
    BlockTreeBuilder::Face(wide, 400, 32);
    Block* beside = w.Top(w.event, 300, 0);
    SeparateTopLevel(w.root);
    EXPECT_EQ(beside->m_x, 300);
    EXPECT_EQ(group->m_x, 300 + 160 + 23);
}

TEST(TopLevelSeparation, IndexedPassesMoveAsThePairwiseOnes)
{
    const struct Shape {
        const char* name;
        int blocks;
        wxRect area; // where the blocks' corners fall
        int maxFaceW, maxFaceH;
        bool laidOut; // a sheet without overlaps plus one dropped block
    } shapes[] = {
        {"crowded spot", 40, wxRect(100, 100, 300, 200), 400, 120, false},
        {"sparse sheet", 150, wxRect(0, 0, 4000, 3000), 300, 200, false},
        {"blocks across many cells", 30, wxRect(0, 0, 1500, 1500), 900, 1400, false},
        {"around the origin", 60, wxRect(-600, -600, 1200, 1200), 250, 90, false},
        {"all at one spot", 25, wxRect(50, 50, 1, 1), 200, 60, false},
        {"a drop on a laid-out sheet", 200, wxRect(0, 0, 3000, 2000), 0, 0, true},
    };
    int endless = 0;
    for (const Shape& shape : shapes) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::mt19937 random(seed);
            const auto pick = [&random](int from, int count) { return from + int(random() % unsigned(count)); };
            std::vector<SheetBlock> spec;
            for (int i = 0; i < shape.blocks; ++i) {
                SheetBlock s{};
                if (shape.laidOut) {
                    // Rows of 160 x 32 faces, 200 x 60 apart.
                    s.x = 16 + i % 15 * 200;
                    s.y = 8 + i / 15 * 60;
                } else {
                    s.x = pick(shape.area.x, shape.area.width);
                    s.y = pick(shape.area.y, shape.area.height);
                    if (random() % 4) {
                        s.faceW = pick(20, shape.maxFaceW);
                        s.faceH = pick(20, shape.maxFaceH);
                    }
                    if (random() % 5 == 0)
                        s.childW = pick(100, shape.maxFaceW + 200);
                }
                spec.push_back(s);
            }
            if (shape.laidOut)
                spec.push_back({pick(0, 3000), pick(0, 600), 0, 0, 0});
            const std::string what = std::string(shape.name) + ", seed " + std::to_string(seed);

            BlockTreeBuilder indexed, pairwise;
            Build(indexed, spec);
            Build(pairwise, spec);
            SheetBounds bounds;
            const bool indexedMoved = SeparateTopLevel(indexed.root, &bounds);
            // What the separation measured sizes the scroll area as a walk
            // over the blocks where they ended up does.
            for (const wxSize& client : {wxSize(100, 80), wxSize(5000, 4000)}) {
                const VirtualArea measured = bounds.Area(client), walked = ComputeVirtualArea(indexed.root, client);
                EXPECT_EQ(measured.shift, walked.shift) << what;
                EXPECT_EQ(measured.size, walked.size) << what;
            }
            bool settled = true;
            const bool pairwiseMoved = SeparatePairwise(pairwise.root, &settled);
            if (!settled) {
                ++endless;
                ExpectSetDownApart(spec, indexed.root, what);
                continue;
            }
            EXPECT_EQ(Boxes(indexed.root), Boxes(pairwise.root)) << what;
            EXPECT_EQ(indexedMoved, pairwiseMoved) << what;
        }
    }
    // The crowded shapes hold some heaps that never settle.
    EXPECT_GT(endless, 0);
    EXPECT_LT(endless, 12);
}

// The grid's look-up: every rectangle filed in a cell that the area
// touches, once each and in ascending order, after rectangles were filed
// anywhere (also left of and above the origin, across many cells, close
// together or far apart), before and after the first look-up, and moved
// about, against the cells worked out for every rectangle apart.
TEST(BoxGrid, NearListsTheRectanglesOfTheCellsTouched)
{
    const int cell = 256;
    const auto cellOf = [](int c) { return c >= 0 ? c / cell : -((-c + cell - 1) / cell); };
    const auto cellsMeet = [&cellOf](const wxRect& a, const wxRect& b) {
        return cellOf(a.x) <= cellOf(b.x + std::max(b.width, 1) - 1)
            && cellOf(b.x) <= cellOf(a.x + std::max(a.width, 1) - 1)
            && cellOf(a.y) <= cellOf(b.y + std::max(b.height, 1) - 1)
            && cellOf(b.y) <= cellOf(a.y + std::max(a.height, 1) - 1);
    };
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&random](int from, int count) { return from + int(random() % unsigned(count)); };
        // With odd seeds, one rectangle in ten lies far out, so that most
        // cells between them are empty.
        const bool farOut = seed % 2;
        const auto rect = [&pick, &random, farOut] {
            const int spread = farOut && random() % 10 == 0 ? 200000000 : 6000;
            return wxRect(pick(-spread / 2, spread), pick(-spread / 2, spread), pick(0, 900), pick(0, 700));
        };
        const int count = pick(1, 400);
        // Few slots to start with, so that the table grows on the way.
        BoxGrid grid(cell, size_t(count));
        // Some filed before the first look-up, the rest after it.
        std::vector<wxRect> boxes;
        std::vector<int> near;
        for (int id = 0; id < count; ++id) {
            if (id == count / 2)
                grid.Near(rect(), near);
            boxes.push_back(rect());
            grid.Insert(id, boxes.back());
        }
        for (int step = 0; step < 300; ++step) {
            if (step % 3 == 0) {
                const int id = pick(0, count);
                wxRect to = boxes[size_t(id)];
                if (random() % 2)
                    to = rect();
                else
                    to.Offset(pick(-300, 600), pick(-300, 600));
                grid.Move(id, boxes[size_t(id)], to);
                boxes[size_t(id)] = to;
            }
            const wxRect area = rect();
            grid.Near(area, near);
            std::vector<int> expected;
            for (int id = 0; id < count; ++id)
                if (cellsMeet(area, boxes[size_t(id)]))
                    expected.push_back(id);
            ASSERT_EQ(near, expected) << "seed " << seed << ", step " << step;
        }
    }
}

// Three blocks in a row, each overlapping the next: the left one jumps over
// its neighbour onto the third, which then jumps, and so on for ever.
TEST(TopLevelSeparation, AHeapThatNeverSettlesIsSetDownBlockByBlock)
{
    const std::vector<SheetBlock> spec = {
        {61, 110, 324, 72, 0}, {124, 117, 262, 76, 0}, {251, 110, 408, 126, 0}};
    BlockTreeBuilder t;
    Build(t, spec);
    EXPECT_TRUE(SeparateTopLevel(t.root));
    ExpectSetDownApart(spec, t.root, "row of three");
    // The second goes right of the first (23 pixels past its face), the
    // third right of the second.
    const std::vector<wxRect> boxes = Boxes(t.root);
    EXPECT_EQ(boxes[0].GetPosition() + wxPoint(8, 8), wxPoint(61, 110));
    EXPECT_EQ(boxes[1].GetPosition() + wxPoint(8, 8), wxPoint(61 + 324 + 23, 117));
    EXPECT_EQ(boxes[2].GetPosition() + wxPoint(8, 8), wxPoint(61 + 324 + 23 + 262 + 23, 110));
    EXPECT_FALSE(SeparateTopLevel(t.root));
}
