// Worksheet geometry: the numbers that place blocks, size them, lay out
// their parameter fields and size the scroll area (TopLevelSeparation.h
// pushes overlapping top-level blocks apart). Plain functions over the
// block tree; they read only the sizes of the face images, so they work
// (and are tested) without windows.
#pragma once

#include "Block.h"
#include "ToolInfo.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <vector>

enum {
    BLOCK_ROW = 26,        // height of one block row; chains stack at this pitch
    FACE_OVERLAP = 6,      // a face is this much taller than its layout height
    CHILD_INDENT = 8,      // child chains start this far right of their parent
    FACE_WIDTH = 160,      // width of a tool's face image
    FACE_HEIGHT = 32,      // height of a tool's face image
    FLOW_TAIL_HEIGHT = 12, // a flow block's tail adds this to its height
    FACE_END_WIDTH = 45,   // right end of a face, kept when it is stretched
    FACE_END_X = 115,      // where the right end begins in the tool image
    FACE_STRETCH_STEP = 19,
    BAR_STRIP_Y = 26,      // the vertical bar pattern: 8 x 5 pixels at (0, 26)
    BAR_STRIP_WIDTH = 8,
    BAR_STRIP_HEIGHT = 5,
    PARAM_TOP = 4,         // parameter texts and boxes start this far down
    PARAM_HIT_BOTTOM = 17, // a field answers clicks from PARAM_TOP to here
    PARAM_BOX_HEIGHT = 17,
};

// Face width and height of a block: its face image, or the tool's face
// size (160 x 32) while it has none.
int FaceWidth(const Block* block);
int FaceHeight(const Block* block);

// Number of ancestors: 0 at the top level, 1 for a child of a top-level block.
int NestingDepth(const Block* block);

// The tool image a block's face is built from (the shade rule): flow blocks
// alternate by nesting depth, others by their sequence among siblings of
// their category; even numbers take the second shade when the tool has one.
// `sequence` is the block's BlockSequence when the caller knows it, else 0
// (it is then counted).
const BlockImage* BaseImageOf(const Block* block, int sequence = 0);

// The closing image drawn at the bottom of a face.
enum TailKind { TAIL_NONE, TAIL_EVENT, TAIL_FLOW, TAIL_FLOW2 };
TailKind TailOf(const Block* block, int layoutHeight);

// Layout size of a block with its nested children. Width is the face width,
// with `widen` the widest nested part plus the indent of the children.
wxSize CalcBlockSize(const Block* block, bool widen);
// Layout height of a block whose children (if it has any) are `nested`
// pixels high together.
int LayoutHeight(const Block* block, int nested, bool hasChildren);

// Places child chains: with `fromTop`, every chain below the block's
// top-level ancestor; without it, the chain that `block` starts (a block
// without parent stands for its own first child). Top-level positions are
// never changed here.
void FormatBlock(Block* block, bool fromTop);

// Absolute worksheet position of a block (its own plus its ancestors').
wxPoint AbsolutePosition(const Block* block);

// What a block placed at `place` (absolute) can hold inside `area`, told
// from its place alone, so that a walk over a large sheet need not read
// the faces of the blocks it passes. Laid out, a block and everything
// nested in it lie right of and below its place, and a nested chain runs
// downwards: a block placed past the area's bottom holds nothing in it,
// nor do the blocks after it in a nested chain; one placed past its right
// edge holds nothing in it either.
enum class PlaceInArea { MAY_MEET, PASSED, REST_PASSED };
PlaceInArea PlaceAgainst(const Block* block, const wxPoint& place, const wxRect& area);

// Parameter fields of a block face, laid out in one line.
struct ParamField {
    int index = 0;        // parameter index
    wxString key;         // key text drawn left of the box; empty for none
    int keyX = 0;
    int boxX = 0;         // left edge of the value box
    double width = 0;     // value field width w (at least the ellipsis)
    wxString shown;       // the text in the box
    double textWidth = 0; // measured width of `shown`
    double pad = 0;       // offset that centres a text narrower than the ellipsis
};
struct ParamLine {
    std::vector<ParamField> fields;
    int length = 0;  // sum of all advances (L)
    double ellipsis = 0;
};
// Width in pixels of a text in the parameter font.
using TextMeasure = std::function<double(const wxString&)>;
// The shown text of a non-empty value of parameter `index`
// (ToolInfo::ValueToAlias when not given).
using AliasLookup = std::function<wxString(const ToolInfo& tool, int index, const wxString& value)>;
ParamLine LayoutParamLine(const Block* block, const TextMeasure& measure,
                          const AliasLookup& alias = AliasLookup());
// Face width wanted for a parameter line: paramoffset + L + 20.
int WantedFaceWidth(const Block* block, const ParamLine& line);
// Index of the field whose box answers at `point` (relative to the block's
// top-left); -1 for none. `field` gets the box's left edge, top and height
// (and its answering width).
int ParamIndexAt(const ParamLine& line, const wxPoint& point, wxRect* field = nullptr);

// What the worksheet's scroll area needs.
struct VirtualArea {
    wxPoint shift; // by how much every top-level block must move to keep the margins
    wxSize size;   // the scroll area
};
VirtualArea ComputeVirtualArea(const Block& root, const wxSize& clientSize);

// The corners of what the top-level blocks cover, each block at its place
// with its extent (Block::GetExtent), gathered by whoever has just measured
// them, so that the scroll area needs no walk of its own over the sheet.
class SheetBounds {
public:
    void Add(const wxPoint& place, const wxSize& extent);
    // The scroll area of a sheet with these bounds, as ComputeVirtualArea
    // finds it.
    VirtualArea Area(const wxSize& clientSize) const;

private:
    bool m_any = false;
    int m_minX = 0, m_minY = 0, m_right = 0, m_bottom = 0;
};
// The bounds of the top-level blocks under `root`, measured one by one.
SheetBounds SheetBoundsOf(const Block& root);
