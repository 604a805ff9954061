/*
 * Drop rules computed from the block tree and rectangles alone. SearchChain walks each chain after
 * its head, trying a block's children before its own row and tail, and finds the block whose zone
 * holds a dragged rectangle's top centre. DecideDrop and InsertMarkFor use that search to pick a
 * target and a place, or to refuse with a tip. Event tools take their own path: they snap to the
 * 16-pixel grid and need space that touches no zone.
 */
#include "DropRules.h"

#include "DesignText.h"
#include "WorksheetLayout.h"

#include <algorithm>

const wxString TipEventOnBlock = wxT("Event blocks may not be dropped on top of another block.");
const wxString TipSingleEvent = wxT("Only a single event of this type may be added to a script.");
const wxString TipElseNotAfterIf = wxT("An \"else\" block must attached to an \"if\" block.\n"
                                       "There can only be one \"else\" per \"if\".");
const wxString TipElseOnEmptySpace = wxT("An \"else\" block must attached to an \"if\" block.");
const wxString TipAttachToBlock = wxT("This block must attached to another block.");
const wxString TipNestedTooDeep =
    wxString::Format(wxT("Blocks cannot be nested more than %d levels deep."), int(DESIGN_MAX_NESTING));

namespace {

bool HasTailZone(const Block* block)
{
    // An "if" followed by an "else" has no tail zone, so nothing can be dropped between the two.
    return block->IsFlow() && !block->IsIfElse();
}

bool InsideArea(const wxPoint& p, const wxSize& area)
{
    return p.x >= 0 && p.y >= 0 && p.x < area.x && p.y < area.y;
}

// A top-level block of the same tool as `tool` exists.
bool HasTopLevelOf(const Block& root, const ToolInfo* tool)
{
    for (const Block* b = root.m_next; b; b = b->m_next) {
        if (b->IsSameTool(tool))
            return true;
    }
    return false;
}

// CheckOverlap's search; `found`, when given, is null until a block is found.
bool SearchChain(const Block* head, const wxRect& test, const wxPoint& offset, Block** found,
                 bool* after, bool extended)
{
    // Top centre of test, rounded down: x 10 and width 160 give (20 + 159) / 2 = 89.
    const wxPoint probe((2 * test.x + test.width - 1) / 2, test.y);
    bool touched = false;
    for (Block* b = head->m_next; b; b = b->m_next) {
        const wxPoint p = offset + wxPoint(b->m_x, b->m_y);
        // A block's zones lie within what it holds.
        const PlaceInArea place = PlaceAgainst(b, p, test);
        // REST_PASSED ends the search of this chain; PASSED skips only this block and its
        // children.
        if (place == PlaceInArea::REST_PASSED)
            break;
        if (place == PlaceInArea::PASSED)
            continue;
        const int w = FaceWidth(b);
        if (b->m_children && b->m_children->m_next) {
            const bool inChildren = SearchChain(b->m_children, test, p, found, after, extended);
            // Without found any touch is the answer; with found, a touch in the children that held
            // no probe keeps the search going, since this block's own zones or later siblings may
            // still hold it.
            if (inChildren && (!found || *found))
                return true;
            touched = touched || inChildren;
        }
        const wxRect row(p.x, p.y, w, extended ? 34 : 26);
        if (row.Intersects(test)) {
            if (!found)
                return true;
            touched = true;
            if (row.Contains(probe)) {
                *found = b;
                if (after)
                    *after = false;
                return true;
            }
        } else if (HasTailZone(b)) {
            // A block drawn with a bitmap has its tail 18 pixels above its face's bottom: a face
            // 64 high at y 100 puts the tail at 146.
            const int tailTop = b->m_bitmap ? p.y + FaceHeight(b) - 18 : p.y + 14;
            const wxRect tail(p.x, tailTop, w, extended ? 20 : 12);
            if (tail.Intersects(test)) {
                if (!found)
                    return true;
                touched = true;
                if (tail.Contains(probe)) {
                    *found = b;
                    if (after)
                        *after = true;
                    return true;
                }
            }
        }
    }
    return touched;
}

} // namespace

bool CheckOverlap(const Block* head, const wxRect& test, const wxPoint& offset, Block** found,
                  bool* after, bool extended)
{
    if (found)
        *found = nullptr;
    if (after)
        *after = false;
    return SearchChain(head, test, offset, found, after, extended);
}

int SnapToGrid(int v)
{
    // Nearest multiple of 16, halves up: 7 gives 0, 8 gives 16, 24 gives 32. Division truncates
    // toward zero, so -20 gives 0; DecideDrop refuses negative event drops before snapping.
    return ((v + 8) / 16) * 16;
}

wxPoint SnapToGrid(const wxPoint& p)
{
    return wxPoint(SnapToGrid(p.x), SnapToGrid(p.y));
}

bool IsMoveGesture(const wxPoint& press, const wxPoint& position)
{
    const int dx = position.x - press.x, dy = position.y - press.y;
    // A move of (10, 10) squares to exactly 200 and counts.
    return dx * dx + dy * dy >= 200;
}

wxSize DropSizeOf(const ToolInfo* tool)
{
    if (tool->dragbmp)
        return wxSize(tool->dragbmp->GetWidth(), tool->dragbmp->GetHeight());
    return wxSize(FACE_WIDTH, FACE_HEIGHT);
}

DropDecision DecideDrop(Block& root, const ToolInfo* tool, const wxPoint& drop, const wxSize& area,
                        int64_t levels)
{
    DropDecision decision;
    decision.point = drop;
    const wxRect rect(drop, DropSizeOf(tool));

    if (tool->category.CmpNoCase("event") == 0) {
        if (drop.x < 0 || drop.y < 0)
            return decision;
        const wxPoint snapped = SnapToGrid(drop);
        decision.point = snapped;
        if (!InsideArea(snapped, area))
            return decision;
        // The test uses the unsnapped rectangle.
        if (CheckOverlap(&root, rect, wxPoint(0, 0), nullptr, nullptr, true)) {
            decision.tip = TipEventOnBlock;
            return decision;
        }
        if ((tool->flags & TFLAG_SINGLE) && HasTopLevelOf(root, tool)) {
            decision.tip = TipSingleEvent;
            return decision;
        }
        decision.place = DropDecision::TOP_LEVEL;
        decision.position = snapped;
        return decision;
    }

    Block* target = nullptr;
    bool after = false;
    // The return value is ignored: a touch where no zone holds the probe leaves target null and is
    // handled as empty space.
    CheckOverlap(&root, rect, wxPoint(0, 0), &target, &after, true);
    if (!target) {
        // Outside the scroll area the refusal is silent, with an empty tip.
        if (InsideArea(drop, area))
            decision.tip = tool->IsElse() ? TipElseOnEmptySpace : TipAttachToBlock;
        return decision;
    }
    // An "else" is taken only on the tail of an "if" that has no "else" yet.
    if (tool->IsElse() && !(after && target->IsIfNoElse())) {
        decision.tip = TipElseNotAfterIf;
        decision.tipWidth = TIP_WIDTH_WIDE;
        return decision;
    }
    decision.target = target;
    if (after) {
        decision.place = DropDecision::AFTER_TARGET;
        // The new block overlaps the target's face by FACE_OVERLAP pixels.
        decision.position = wxPoint(target->m_x, target->m_y + FaceHeight(target) - FACE_OVERLAP);
    } else if (target->IsEvent() || target->IsFlow()) {
        decision.place = DropDecision::FIRST_CHILD;
        decision.position = wxPoint(CHILD_INDENT, BLOCK_ROW);
    } else {
        decision.place = DropDecision::AFTER_TARGET;
        decision.position = wxPoint(target->m_x, target->m_y + BLOCK_ROW);
    }
    // Whatever the worksheet holds must survive saving and opening again.
    const Block* parent = decision.Parent();
    // A top-level drop counts from 0, so only the block's own levels matter; under a parent of
    // NestingDepth 3, levels 2 give 4 + 2 = 6 to compare with DESIGN_MAX_NESTING.
    const int64_t parentLevel = parent ? NestingDepth(parent) + 1 : 0;
    if (parentLevel + levels > DESIGN_MAX_NESTING) {
        DropDecision refused;
        refused.point = decision.point;
        refused.tip = TipNestedTooDeep;
        return refused;
    }
    return decision;
}

bool IsOutsideWorksheet(const wxPoint& point, const wxSize& area)
{
    return point.x < 0 || point.y < -16 || point.x > area.x || point.y > area.y;
}

wxPoint InsertMarkFor(Block& root, const ToolInfo* tool, const wxPoint& drop)
{
    const wxPoint none(-1, -1);
    Block* target = nullptr;
    bool after = false;
    CheckOverlap(&root, wxRect(drop, DropSizeOf(tool)), wxPoint(0, 0), &target, &after, true);
    if (!target)
        return none;
    // The same "else" rule as DecideDrop, so no mark shows where that rule refuses.
    if (tool->IsElse() && !(after && target->IsIfNoElse()))
        return none;
    wxPoint mark(target->m_x, target->m_y);
    if (after) {
        // On a face taller than FACE_HEIGHT the mark moves down by the difference, to the face's
        // bottom row.
        if (target->m_bitmap)
            mark.y += FaceHeight(target) - FACE_HEIGHT;
    } else if (target->IsEvent() || target->IsFlow()) {
        mark.x += CHILD_INDENT;
    }
    // Block positions are relative to their parent; adding the parent's absolute position gives
    // worksheet coordinates.
    if (target->m_parent)
        mark += AbsolutePosition(target->m_parent);
    return mark;
}

wxPoint FlightPosition(const wxPoint& origin, const wxPoint& from, int n)
{
    // n = FLIGHT_STEPS gives `from` and smaller n moves toward origin: origin x 0, from x 100 and
    // n 3 give 30; int() truncates toward zero.
    const double x = (double(origin.x) * (FLIGHT_STEPS - n) + double(from.x) * n) / FLIGHT_STEPS;
    const double y = (double(origin.y) * (FLIGHT_STEPS - n) + double(from.y) * n) / FLIGHT_STEPS;
    return wxPoint(int(x), int(y));
}

wxPoint PannedViewStart(const wxPoint& viewStart, const wxPoint& anchor, const wxPoint& mouse,
                        const wxSize& unitPixels)
{
    // Unit sizes are clamped to 1 against division by zero; a pointer 45 pixels left of the anchor
    // with 10-pixel units moves the view 4 units on, never below 0.
    const int ux = std::max(unitPixels.x, 1), uy = std::max(unitPixels.y, 1);
    return wxPoint(std::max(viewStart.x + (anchor.x - mouse.x) / ux, 0),
                   std::max(viewStart.y + (anchor.y - mouse.y) / uy, 0));
}
