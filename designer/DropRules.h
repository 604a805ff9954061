// The rules of dragging on the worksheet: where a block lies under a point,
// whether and where a dragged tool may be dropped (and which message a
// refused drop shows), the insertion mark, the grid snap, the move
// threshold, the flight back of a refused drag and panning. Plain functions
// of the block tree and rectangles, so they are tested without windows.
#pragma once

#include "Block.h"
#include "ToolInfo.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>

// Tip texts of refused drops.
extern const wxString TipEventOnBlock;    // an event dropped on a block
extern const wxString TipSingleEvent;     // a second single-instance event
extern const wxString TipElseNotAfterIf;  // an "else" dropped on a block but not after a lone "if"
extern const wxString TipElseOnEmptySpace;
extern const wxString TipAttachToBlock;   // any other block dropped on empty space
extern const wxString TipNestedTooDeep;   // the drop would nest blocks too deep to be read back
enum { TIP_WIDTH = 200, TIP_WIDTH_WIDE = 300 };

// True when `test` intersects a zone of a block of the chain after `head`
// (at `offset`) or of a descendant. A block's zones are its row (26 high,
// 34 with `extended`) and, for a flow block that is not an "if" followed by
// an "else", its tail (12 high, 20 with `extended`). With `found` given, the
// search looks for the block whose zone holds the top centre of `test`:
// children before their parent, a row before its tail; `after` tells
// whether it was the tail.
bool CheckOverlap(const Block* head, const wxRect& test, const wxPoint& offset, Block** found,
                  bool* after, bool extended);

// The 16-pixel grid of event blocks: ((v + 8) / 16) * 16.
int SnapToGrid(int v);
wxPoint SnapToGrid(const wxPoint& p);

// A motion this far from the press point starts a block move (a squared
// distance of 200 or more).
bool IsMoveGesture(const wxPoint& press, const wxPoint& position);

// Size of the drop rectangle of a tool: its face image (160 x 32).
wxSize DropSizeOf(const ToolInfo* tool);

// Where a dropped tool goes, or why it does not.
struct DropDecision {
    enum Place {
        REJECT,       // refused; `tip` says why (empty: silently)
        TOP_LEVEL,    // at the end of the top-level chain
        FIRST_CHILD,  // first child of `target`
        AFTER_TARGET, // directly after `target` in its chain
    };
    Place place = REJECT;
    Block* target = nullptr;
    wxPoint position; // the new block's position (relative to its parent)
    wxString tip;
    int tipWidth = TIP_WIDTH;
    // The drop point the worksheet bounds are judged by: snapped once the
    // rules of event blocks have snapped it.
    wxPoint point;

    Block* Parent() const
    {
        return place == FIRST_CHILD ? target : place == AFTER_TARGET ? target->m_parent : nullptr;
    }
};

// Decides the drop of `tool` with its image's top-left at `drop` (unscrolled
// worksheet coordinates) on a worksheet whose scroll area is `area`.
// `levels` is how deep the dropped block's own subtree nests (1 for a block
// without children); a drop that would put any of it deeper than a design
// file can hold (DESIGN_MAX_NESTING) is refused.
DropDecision DecideDrop(Block& root, const ToolInfo* tool, const wxPoint& drop,
                        const wxSize& area, int64_t levels = 1);

// A moved or copied block released here is discarded instead of flying back.
bool IsOutsideWorksheet(const wxPoint& point, const wxSize& area);

// Worksheet position of the row below which the insertion mark stands
// while `tool` is dragged with its image at `drop`; (-1, -1) for none.
wxPoint InsertMarkFor(Block& root, const ToolInfo* tool, const wxPoint& drop);

// Steps of the flight back and the image's position at step n (n from
// FLIGHT_STEPS down to 1): from `from` towards `origin`.
enum { FLIGHT_STEPS = 10 };
wxPoint FlightPosition(const wxPoint& origin, const wxPoint& from, int n);

// View start (scroll units) while panning with the middle button.
wxPoint PannedViewStart(const wxPoint& viewStart, const wxPoint& anchor, const wxPoint& mouse,
                        const wxSize& unitPixels);
