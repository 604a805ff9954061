/*
 * Measures and places blocks from the tree alone. Sizes recurse through the child chains,
 * FormatBlock writes nested positions relative to the parent, and AbsolutePosition adds those
 * offsets back up. Parameter lines are built from text widths the caller measures, so drawing and
 * hit testing share the same numbers. SheetBounds gathers the corners of the top-level blocks, and
 * Area turns them into a scroll size and the shift that keeps the margins.
 */
#include "WorksheetLayout.h"

#include <algorithm>

namespace {

// v + 0.5 truncated: the rounding of measured text widths.
int RoundWidth(double v)
{
    return int(v + 0.5);
}

const Block* FirstChild(const Block* block)
{
    // The child list starts with a head entry whose m_next is the first real child, just as
    // root.m_next is the first top-level block.
    return block->m_children ? block->m_children->m_next : nullptr;
}

Block* FirstChild(Block* block)
{
    return block->m_children ? block->m_children->m_next : nullptr;
}

} // namespace

int FaceWidth(const Block* block)
{
    return block->m_bitmap ? block->m_bitmap->GetWidth() : FACE_WIDTH;
}

int FaceHeight(const Block* block)
{
    return block->m_bitmap ? block->m_bitmap->GetHeight() : FACE_HEIGHT;
}

int NestingDepth(const Block* block)
{
    int depth = 0;
    for (const Block* p = block->m_parent; p; p = p->m_parent)
        ++depth;
    return depth;
}

const BlockImage* BaseImageOf(const Block* block, int sequence)
{
    const ToolInfo* tool = block->m_tool;
    // Without a second shade every block takes the first image, and no sequence is counted.
    if (!tool->dragbmp2)
        return tool->dragbmp.get();
    // A flow block at depth 2 takes the second shade and one at depth 1 the first; a sequence of 0
    // makes the block count its own.
    const int number = block->IsFlow() ? NestingDepth(block)
                       : sequence > 0  ? sequence
                                       : block->BlockSequence();
    return number % 2 == 0 ? tool->dragbmp2.get() : tool->dragbmp.get();
}

TailKind TailOf(const Block* block, int layoutHeight)
{
    if (block->IsEvent())
        return layoutHeight > BLOCK_ROW ? TAIL_EVENT : TAIL_NONE;
    if (block->IsFlow() && !block->IsIfElse())
        return NestingDepth(block) % 2 == 1 ? TAIL_FLOW : TAIL_FLOW2;
    return TAIL_NONE;
}

wxSize CalcBlockSize(const Block* block, bool widen)
{
    int width = FaceWidth(block);
    int nested = 0;
    const Block* child = FirstChild(block);
    for (const Block* c = child; c; c = c->m_next) {
        const wxSize size = CalcBlockSize(c, widen);
        // Without `widen` the width stays the face width, but child heights are summed either way.
        if (widen)
            width = std::max(width, size.x);
        nested += size.y;
    }
    // The children sit CHILD_INDENT to the right of their parent.
    if (widen && child)
        width += CHILD_INDENT;
    return wxSize(width, LayoutHeight(block, nested, child != nullptr));
}

int LayoutHeight(const Block* block, int nested, bool hasChildren)
{
    // For example, a childless flow block that is not if-else is 26 + 12 + 6 = 44 high; with 52
    // pixels of children it is 26 + 52 + 12 = 90.
    int height = BLOCK_ROW + nested;
    if (block->IsFlow()) {
        if (!block->IsIfElse())
            height += FLOW_TAIL_HEIGHT;
        if (!hasChildren)
            height += FACE_OVERLAP;
    }
    return height;
}

void FormatBlock(Block* block, bool fromTop)
{
    if (fromTop) {
        while (block->m_parent)
            block = block->m_parent;
    }
    // A parent-less block is a top-level one. Its own place is left alone, and formatting starts
    // at its first child.
    if (!block->m_parent) {
        block = FirstChild(block);
        if (!block)
            return;
    }
    int y = BLOCK_ROW;
    for (Block* b = block; b; b = b->m_next) {
        b->m_x = CHILD_INDENT;
        b->m_y = y;
        if (Block* child = FirstChild(b))
            FormatBlock(child, false);
        // Heights come unwidened. Two childless plain blocks land at y = 26 and y = 52.
        y += CalcBlockSize(b, false).y;
    }
}

wxPoint AbsolutePosition(const Block* block)
{
    wxPoint p;
    for (const Block* b = block; b; b = b->m_parent)
        p += wxPoint(b->m_x, b->m_y);
    return p;
}

PlaceInArea PlaceAgainst(const Block* block, const wxPoint& place, const wxRect& area)
{
    if (place.y > area.GetBottom())
        return block->m_parent ? PlaceInArea::REST_PASSED : PlaceInArea::PASSED;
    return place.x > area.GetRight() ? PlaceInArea::PASSED : PlaceInArea::MAY_MEET;
}

ParamLine LayoutParamLine(const Block* block, const TextMeasure& measure, const AliasLookup& alias)
{
    const ToolInfo* tool = block->m_tool;
    const wxString ellipsis(wxUniChar(0x2026));
    ParamLine line;
    line.ellipsis = measure(ellipsis);
    int x = tool->paramoffset;
    for (size_t i = 0; i < tool->plabel.size(); ++i) {
        // pkey may be shorter than plabel; a missing key counts as empty.
        const wxString key = i < tool->pkey.size() ? tool->pkey[i] : wxString();
        if (key.StartsWith("*"))
            continue; // hidden: takes no space, cannot be hit
        ParamField field;
        field.index = int(i);
        // A "!" key keeps its field but draws no key text.
        if (!key.empty() && !key.StartsWith("!")) {
            field.key = key;
            field.keyX = x;
            x += RoundWidth(measure(key)) + 4;
        }
        const wxString value = block->GetParam(i);
        field.shown = value.empty() ? ellipsis
                      : alias       ? alias(*tool, int(i), value)
                                    : tool->ValueToAlias(int(i), value);
        field.textWidth = measure(field.shown);
        field.width = std::max(field.textWidth, line.ellipsis);
        if (field.textWidth < line.ellipsis)
            field.pad = double(int((line.ellipsis - field.textWidth) / 2));
        field.boxX = x;
        // A width of 20.4 rounds to 20; the 16-pixel gap makes x advance by 36.
        x += RoundWidth(field.width) + 16;
        line.fields.push_back(field);
    }
    // paramoffset is left out of the length; WantedFaceWidth adds it back.
    line.length = x - tool->paramoffset;
    return line;
}

int WantedFaceWidth(const Block* block, const ParamLine& line)
{
    return block->m_tool->paramoffset + line.length + 20;
}

int ParamIndexAt(const ParamLine& line, const wxPoint& point, wxRect* field)
{
    if (point.y < PARAM_TOP || point.y > PARAM_HIT_BOTTOM)
        return -1;
    for (const ParamField& f : line.fields) {
        // The answering width is the rounded width + 8, so the rest of the 16-pixel gap after a
        // box answers to no field.
        const int width = RoundWidth(f.width) + 8;
        if (point.x >= f.boxX && point.x < f.boxX + width) {
            if (field)
                *field = wxRect(f.boxX, PARAM_TOP, width, PARAM_BOX_HEIGHT);
            return f.index;
        }
    }
    return -1;
}

VirtualArea ComputeVirtualArea(const Block& root, const wxSize& clientSize)
{
    return SheetBoundsOf(root).Area(clientSize);
}

SheetBounds SheetBoundsOf(const Block& root)
{
    SheetBounds bounds;
    for (const Block* b = root.m_next; b; b = b->m_next) {
        int w = 0, h = 0;
        b->GetExtent(&w, &h);
        bounds.Add(wxPoint(b->m_x, b->m_y), wxSize(w, h));
    }
    return bounds;
}

void SheetBounds::Add(const wxPoint& place, const wxSize& extent)
{
    // The first place sets every corner; the zero defaults would otherwise hold the minimum at 0.
    if (!m_any) {
        m_minX = place.x;
        m_minY = place.y;
        m_right = place.x + extent.x;
        m_bottom = place.y + extent.y;
        m_any = true;
        return;
    }
    m_minX = std::min(m_minX, place.x);
    m_minY = std::min(m_minY, place.y);
    m_right = std::max(m_right, place.x + extent.x);
    m_bottom = std::max(m_bottom, place.y + extent.y);
}

VirtualArea SheetBounds::Area(const wxSize& clientSize) const
{
    VirtualArea area;
    // The margins are 16 on the left and 8 on top. A block at minX 4 gives left = -12, so shift.x
    // = 12 brings it to x = 16.
    const int left = m_minX - 16, top = m_minY - 8;
    if (m_any) {
        // With no blocks the shift stays zero.
        area.shift.x = left < 0 ? -left : 0;
        area.shift.y = top < 0 ? -top : 0;
    }
    // The area reaches 159 past the right edge and 41 past the bottom, and is never smaller than
    // the client size.
    area.size = wxSize(std::max(m_right + 159, clientSize.x), std::max(m_bottom + 41, clientSize.y));
    return area;
}
