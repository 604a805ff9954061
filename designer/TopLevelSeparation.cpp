#include "TopLevelSeparation.h"

#include "BoxGrid.h"

#include <wx/gdicmn.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Grid cells of about the size of a block's box, so that a box touches a
// few cells and a cell holds a few boxes.
const int CELL_SIZE = 256;
// No settling heap pushes a block this far; a few more pushes would go past
// what the coordinates can hold.
const int FARTHEST = 1000000000;

// Crowded heaps of random blocks that settled took at most the number of
// their blocks plus about 220 passes (a few small ones up to five passes a
// block); a heap still moving after four passes a block and 256 more is
// taken for one that never settles.
long PassLimit(size_t blocks)
{
    return 4 * long(blocks) + 256;
}

// The box of a top-level block, inflated by 8 pixels on every side, and
// its centre.
struct SeparationBox {
    wxRect rect;
    wxPoint centre;
};

// The top-level blocks in chain order with their places and extents, which
// moving does not change (so each is measured once). Boxes are made from
// these copies, close together in memory, and a move goes to the block too.
class TopLevelSheet {
public:
    explicit TopLevelSheet(Block& root)
    {
        for (Block* b = root.m_next; b; b = b->m_next) {
            int w = 0, h = 0;
            b->GetExtent(&w, &h);
            blocks_.push_back(b);
            places_.emplace_back(b->m_x, b->m_y);
            extents_.emplace_back(w, h);
        }
    }

    int Count() const { return int(blocks_.size()); }
    const std::vector<wxPoint>& Places() const { return places_; }

    SeparationBox Box(int i) const
    {
        const wxPoint& place = places_[size_t(i)];
        const wxSize& extent = extents_[size_t(i)];
        const wxRect r(place.x - 8, place.y - 8, extent.x + 16, extent.y + 16);
        return {r, wxPoint((2 * r.x + r.width - 1) / 2, (2 * r.y + r.height - 1) / 2)};
    }

    void MoveTo(int i, const wxPoint& place)
    {
        places_[size_t(i)] = place;
        blocks_[size_t(i)]->m_x = place.x;
        blocks_[size_t(i)]->m_y = place.y;
    }

    void Restore(const std::vector<wxPoint>& places)
    {
        for (size_t i = 0; i < blocks_.size(); ++i)
            MoveTo(int(i), places[i]);
    }

    void AddTo(SheetBounds& bounds) const
    {
        for (size_t i = 0; i < blocks_.size(); ++i)
            bounds.Add(places_[i], extents_[i]);
    }

private:
    std::vector<Block*> blocks_;
    std::vector<wxPoint> places_;
    std::vector<wxSize> extents_;
};

// Whether two boxes share a pixel (boxes are never empty here).
bool Meet(const wxRect& a, const wxRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Where the block of box `b`, which meets `a`, goes out of the way: below
// `a` when its centre is below `a`'s, to the right when it is left of
// `a`'s. False when the pair waits for the turn in which the roles are
// swapped.
bool PushAway(const SeparationBox& a, const SeparationBox& b, wxPoint& place)
{
    static const double pi = std::acos(-1.0);
    const double t = std::atan2(double(a.centre.y - b.centre.y), double(a.centre.x - b.centre.x));
    if (t >= -3 * pi / 4 && t < -pi / 4) {
        place.y = a.rect.y + a.rect.height + 15;
        return true;
    }
    if (t >= -pi / 4 && t < pi / 4) {
        place.x = a.rect.x + a.rect.width + 15;
        return true;
    }
    return false;
}

enum PassesEnd { SETTLED, ENDLESS };

// The passes, each block looked at only among the blocks its box shares a
// grid cell with. A block's turn moves every block in its way out of its
// box, so it has nothing to move again until it or a block around it
// moves: only such blocks take their turns in later passes, in chain order,
// as if every block had been looked at.
PassesEnd RunPasses(TopLevelSheet& sheet, bool& movedAny)
{
    const int count = sheet.Count();
    BoxGrid grid(CELL_SIZE, size_t(count));
    for (int i = 0; i < count; ++i)
        grid.Insert(i, sheet.Box(i).rect);
    std::vector<char> due(size_t(count), 1);
    std::vector<int> near, around;
    movedAny = false;
    bool moved = true;
    for (long pass = 1; moved; ++pass) {
        if (pass > PassLimit(size_t(count)))
            return ENDLESS;
        moved = false;
        for (auto next = std::find(due.begin(), due.end(), 1); next != due.end();
             next = std::find(next + 1, due.end(), 1)) {
            *next = 0;
            const int a = int(next - due.begin());
            const SeparationBox boxA = sheet.Box(a);
            grid.Near(boxA.rect, near);
            for (int b : near) {
                const SeparationBox boxB = sheet.Box(b);
                wxPoint place = sheet.Places()[size_t(b)];
                if (b == a || !Meet(boxA.rect, boxB.rect) || !PushAway(boxA, boxB, place))
                    continue;
                moved = true;
                if (place.x > FARTHEST || place.y > FARTHEST)
                    return ENDLESS;
                sheet.MoveTo(b, place);
                const wxRect now = sheet.Box(b).rect;
                grid.Move(b, boxB.rect, now);
                // The moved block, and those it now meets, take a turn (in
                // this pass when it is still to come, else in the next).
                due[size_t(b)] = 1;
                grid.Near(now, around);
                for (int c : around)
                    if (Meet(now, sheet.Box(c).rect))
                        due[size_t(c)] = 1;
            }
        }
        movedAny = movedAny || moved;
    }
    return SETTLED;
}

// Sets the blocks down one by one in chain order, each moved right past the
// blocks set down before it that are in its way. Every move passes a block
// for good, so this ends.
void PlaceOneByOne(TopLevelSheet& sheet)
{
    BoxGrid placed(CELL_SIZE, size_t(sheet.Count()));
    std::vector<int> near;
    for (int i = 0; i < sheet.Count(); ++i) {
        for (;;) {
            const wxRect box = sheet.Box(i).rect;
            placed.Near(box, near);
            int right = box.x - 1; // the farthest right edge in the way
            for (int j : near) {
                const wxRect other = sheet.Box(j).rect;
                if (Meet(box, other))
                    right = std::max(right, other.x + other.width);
            }
            if (right < box.x)
                break;
            sheet.MoveTo(i, wxPoint(right + 15, sheet.Places()[size_t(i)].y));
        }
        placed.Insert(i, sheet.Box(i).rect);
    }
}

} // namespace

bool SeparateTopLevel(Block& root, SheetBounds* bounds)
{
    TopLevelSheet sheet(root);
    const std::vector<wxPoint> start = sheet.Places();
    bool moved = false;
    if (RunPasses(sheet, moved) != SETTLED) {
        sheet.Restore(start);
        PlaceOneByOne(sheet);
        moved = sheet.Places() != start;
    }
    if (bounds)
        sheet.AddTo(*bounds);
    return moved;
}
