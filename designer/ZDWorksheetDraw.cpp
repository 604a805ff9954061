// Worksheet drawing and block layout: faces, marks, sizes, the separation
// of top-level blocks and the scroll area. The numbers live in
// WorksheetLayout and the faces' pixels in BlockFaces; this file says which
// face each block shows and draws what can be seen.
#include "ZDFrame.h"

#include "BlockFaces.h"
#include "Images.h"
#include "ToolPictures.h"
#include "TopLevelSeparation.h"
#include "WorksheetLayout.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

// The main window's decoded images that no member holds: the focus frames
// and the faces without caption. Decoded on first use and kept for the
// program's lifetime, like the other shared images.
const wxBitmap& SharedMaskedBitmap(DesignerImage which)
{
    static wxBitmap* cache[IMG_COUNT] = {};
    if (!cache[which])
        cache[which] = LoadPngBitmap(which);
    return *cache[which];
}

// The tool picture of the same shade without the caption: the source of
// the pieces that stretch a face, so that a caption reaching into the
// stretched columns is not repeated along the face.
const wxBitmap& PlainFaceOf(const Block* block, const BlockImage* base)
{
    const ToolInfo* tool = block->m_tool;
    const ToolImageSet set = ToolImagesFor(tool->category, tool->key);
    const bool second = tool->dragbmp2 && base == tool->dragbmp2.get();
    return SharedMaskedBitmap(second && set.face2 != IMG_COUNT ? set.face2 : set.face);
}

// What a paint may touch, in the DC's logical coordinates.
wxRect VisibleArea(wxDC& dc)
{
    wxRect box;
    dc.GetClippingBox(box);
    if (box.IsEmpty())
        box = wxRect(dc.DeviceToLogical(0, 0), dc.DeviceToLogicalRel(dc.GetSize()));
    return box;
}

// The sequence numbers (BlockSequence) of a chain's blocks, counted on the
// way along the chain instead of from its head for each block.
class SequenceCounter {
public:
    int Next(const Block* block)
    {
        for (auto& seen : m_seen) {
            if (seen.first == block->m_tool->category)
                return ++seen.second;
        }
        m_seen.emplace_back(block->m_tool->category, 1);
        return 1;
    }

private:
    std::vector<std::pair<wxString, int>> m_seen;
};

} // namespace

void ZDFrame::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    // The drag image is a window of its own, so it never gets painted into
    // the worksheet and need not be hidden here.
    wxPaintDC dc(m_worksheet);
    m_worksheet->DoPrepareDC(dc);
    DrawBlock(dc, Root.m_next, wxPoint(0, 0));
    if (InsertMark != wxPoint(-1, -1) && DragInsertMark && DragInsertMark->IsOk())
        dc.DrawBitmap(*DragInsertMark, InsertMark.x, InsertMark.y + 24, true);
}

void ZDFrame::DrawFace(wxDC& dc, const Block* block, const wxPoint& at, const wxRect& visible) const
{
    if (const auto* face = dynamic_cast<const BlockFace*>(block->m_bitmap.get())) {
        face->Art().Draw(dc, at, visible);
        return;
    }
    // The tool's picture until the block has a face of its own.
    const wxBitmap& picture = BitmapOf(block->m_bitmap ? block->m_bitmap.get() : BaseImageOf(block));
    if (picture.IsOk())
        dc.DrawBitmap(picture, at, true);
}

void ZDFrame::DrawBlock(wxDC& dc, Block* first, const wxPoint& offset)
{
    const wxRect visible = VisibleArea(dc);
    for (Block* b = first; b; b = b->m_next) {
        const wxPoint p = offset + wxPoint(b->m_x, b->m_y);
        // The place is tested before the size, which reads the face. A
        // face is as tall as everything nested in the block; nested blocks
        // may reach past its right edge.
        if (b->m_bitmap) {
            const PlaceInArea place = PlaceAgainst(b, p, visible);
            if (place == PlaceInArea::REST_PASSED)
                break;
            if (place == PlaceInArea::PASSED || p.y + FaceHeight(b) <= visible.y)
                continue;
        }
        DrawFace(dc, b, p, visible);
        if (b == FocusBlock && BlockFocusMark && BlockFocusMark->IsOk())
            dc.DrawBitmap(*BlockFocusMark, p, true);
        if (!b->m_warning.empty() && ErrorMark && ErrorMark->IsOk())
            dc.DrawBitmap(*ErrorMark, p, true);
        if (b->m_children && b->m_children->m_next)
            DrawBlock(dc, b->m_children->m_next, p);
    }
}

void ZDFrame::CalcBlockSize(Block* block, wxSize& size, bool widen)
{
    size = ::CalcBlockSize(block, widen);
}

void ZDFrame::FormatBlock(Block* block, bool fromTop)
{
    ::FormatBlock(block, fromTop);
}

bool ZDFrame::ResizeBitmap(Block* block, const wxSize& size)
{
    if (block->m_bitmap && block->m_bitmap->GetWidth() == size.x
        && block->m_bitmap->GetHeight() - FACE_OVERLAP == size.y)
        return false;
    SetFace(block, size, nullptr, 0);
    return true;
}

void ZDFrame::SetFace(Block* block, const wxSize& size, const ParamLine* line, int sequence)
{
    FaceRecipe recipe;
    recipe.base = BaseImageOf(block, sequence);
    recipe.plain = &PlainFaceOf(block, recipe.base);
    // A caption reaching into the stretched columns ends 12 pixels before
    // the parameters begin.
    recipe.captionEnd = std::min(ParamOffsetOf(*block->m_tool) - 10, int(FACE_WIDTH));
    recipe.size = size;
    recipe.tail = TailOf(block, size.y);
    if (line)
        recipe.fields = line->fields;
    block->m_bitmap = std::make_unique<BlockFace>(Faces->Find(std::move(recipe)),
                                                  line ? ShownValuesKey(*block) : size_t(NO_SHOWN_VALUES));
}

ParamLine ZDFrame::MeasureParamLine(const Block* block) const
{
    ParamOffsetOf(*block->m_tool); // the layout reads it
    const FaceStore& faces = *Faces;
    return LayoutParamLine(
        block, [&faces](const wxString& text) { return faces.TextWidth(text); },
        [&faces](const ToolInfo& tool, int index, const wxString& value) { return faces.Alias(tool, index, value); });
}

void ZDFrame::UpdateBitmapParams(Block* block, int sequence)
{
    const int height = block->m_bitmap ? block->m_bitmap->GetHeight() - FACE_OVERLAP
                       : block->IsFlow() ? BLOCK_ROW + FLOW_TAIL_HEIGHT + FACE_OVERLAP
                                         : BLOCK_ROW;
    RenderFace(block, FaceWidth(block), height, sequence);
}

void ZDFrame::UpdateBitmapParams(const std::vector<Block*>& blocks)
{
    // A block's shade counts the blocks before it in its chain: counted
    // from the chain's head for each block, a value pushed to the blocks
    // of a long chain would cost the square of its length.
    const std::unordered_set<const Block*> wanted(blocks.begin(), blocks.end());
    std::unordered_set<const Block*> counted; // parents whose chains were walked
    std::unordered_map<const Block*, int> sequences;
    for (const Block* block : blocks) {
        const Block* parent = block->m_parent;
        if (!parent || !counted.insert(parent).second)
            continue;
        SequenceCounter counter;
        for (const Block* c = parent->m_children->m_next; c; c = c->m_next) {
            const int sequence = counter.Next(c);
            if (wanted.count(c))
                sequences[c] = sequence;
        }
    }
    for (Block* block : blocks)
        UpdateBitmapParams(block, block->m_parent ? sequences[block] : block->BlockSequence());
}

void ZDFrame::RenderFace(Block* block, int width, int height, int sequence)
{
    const ParamLine line = MeasureParamLine(block);
    const int wanted = WantedFaceWidth(block, line);
    // A face of the wanted width keeps it; any other is rebuilt at least as
    // wide as the tool's picture.
    const wxSize size(width == wanted ? wanted : std::max(wanted, int(FACE_WIDTH)), height);
    // The face shows the texts on a fresh face: values of another width
    // would leave pieces of the old ones beside the new boxes. A face that
    // shows the same as before keeps its pixels.
    SetFace(block, size, &line, sequence);
}

void ZDFrame::PlaceFace(Block* block, int height, int sequence)
{
    const auto* face = dynamic_cast<const BlockFace*>(block->m_bitmap.get());
    // A face made without its texts (a bare resize), or for values the
    // block no longer holds, has nothing to keep.
    const size_t values = ShownValuesKey(*block);
    if (!face || face->ShownValues() != values) {
        RenderFace(block, FaceWidth(block), height, sequence);
        return;
    }
    const FaceRecipe& shown = face->Art().Recipe();
    const BlockImage* base = BaseImageOf(block, sequence);
    const TailKind tail = TailOf(block, height);
    if (shown.base == base && shown.tail == tail && shown.size.y == height)
        return;
    // The width and the texts stay what the values gave them.
    block->m_bitmap =
        std::make_unique<BlockFace>(Faces->Placed(face->Art(), base, &PlainFaceOf(block, base), tail, height), values);
}

int ZDFrame::BlockParamIndex(Block* block, const wxPoint& point, wxRect* field)
{
    if (!block->m_tool || block->m_tool->plabel.empty())
        return -1;
    return ParamIndexAt(MeasureParamLine(block), point, field);
}

void ZDFrame::UpdateBitmapTree(Block* block)
{
    RefaceTree(block, block->BlockSequence());
}

int ZDFrame::RefaceTree(Block* block, int sequence, bool placeOnly)
{
    // Children are complete before their parent is measured; their layout
    // heights add up to the parent's.
    int nested = 0;
    SequenceCounter counter;
    const Block* first = block->m_children ? block->m_children->m_next : nullptr;
    for (Block* c = block->m_children ? block->m_children->m_next : nullptr; c; c = c->m_next)
        nested += RefaceTree(c, counter.Next(c), placeOnly);
    // ResizeBitmap to the layout size and UpdateBitmapParams in one: the
    // face between the two is never shown.
    const int height = LayoutHeight(block, nested, first != nullptr);
    if (placeOnly)
        PlaceFace(block, height, sequence);
    else
        RenderFace(block, FaceWidth(block), height, sequence);
    return height;
}

void ZDFrame::RelayoutGroup(Block* parent)
{
    ::FormatBlock(parent, true);
    // The changed chain itself first: an "if" that gained or lost its
    // "else" gains or loses its tail, and the blocks after the change take
    // their shades by their new places.
    SequenceCounter counter;
    for (Block* c = parent->m_children ? parent->m_children->m_next : nullptr; c; c = c->m_next)
        PlaceFace(c, ::CalcBlockSize(c, false).y, counter.Next(c));
    // Each ancestor takes its new height at its width, in one face.
    for (Block* b = parent; b; b = b->m_parent)
        RenderFace(b, FaceWidth(b), ::CalcBlockSize(b, false).y, 0);
}

void ZDFrame::UpdateFocusMark()
{
    BlockFocusMark.reset();
    if (!FocusBlock)
        return;
    const DesignerImage which = FocusBlock->IsEvent()            ? IMG_FOCUS_EVENT
                                : FocusBlock->m_tool->IsElse()   ? IMG_FOCUS_ELSE
                                : FocusBlock->IsFlow()           ? IMG_FOCUS_FLOW
                                                                 : IMG_FOCUS_ACTION;
    const wxBitmap& source = SharedMaskedBitmap(which);
    const int width = FaceWidth(FocusBlock);
    const int half = FACE_WIDTH / 2, piece = 40;
    // Right ends beyond the largest bitmap are not shown.
    wxBitmap mark = BlackBitmap(std::min(width, int(MAX_BITMAP_SIDE)), FACE_HEIGHT, source);
    {
        wxMemoryDC dc(mark);
        DrawMaskedPart(dc, source, wxRect(0, 0, half, FACE_HEIGHT), 0, 0);
        DrawMaskedPart(dc, source, wxRect(half, 0, half, FACE_HEIGHT), width - half, 0);
        for (int x = half; x < std::min(width - half, int(MAX_BITMAP_SIDE)); x += piece)
            DrawMaskedPart(dc, source, wxRect(half, 0, piece, FACE_HEIGHT), x, 0);
    }
    RemaskBlack(mark);
    BlockFocusMark = std::make_unique<wxBitmap>(mark);
}

wxRect ZDFrame::MarksArea(const Block* block) const
{
    wxSize size(std::min(FaceWidth(block), int(MAX_BITMAP_SIDE)), FACE_HEIGHT);
    if (ErrorMark && ErrorMark->IsOk())
        size.IncTo(ErrorMark->GetSize());
    return wxRect(m_worksheet->CalcScrolledPosition(AbsolutePosition(block)), size);
}

void ZDFrame::RenderBlockFace(wxDC& dc, const wxPoint& offset, Block* block)
{
    DrawFace(dc, block, offset, VisibleArea(dc));
    for (Block* c = block->m_children ? block->m_children->m_next : nullptr; c; c = c->m_next)
        RenderBlockFace(dc, offset + wxPoint(c->m_x, c->m_y), c);
}

SheetBounds ZDFrame::SeparateEventBlocks()
{
    SheetBounds bounds;
    SeparateTopLevel(Root, &bounds);
    return bounds;
}

void ZDFrame::UpdateVirtualSize()
{
    UpdateVirtualSize(SheetBoundsOf(Root));
}

void ZDFrame::UpdateVirtualSize(const SheetBounds& bounds)
{
    const VirtualArea area = bounds.Area(m_worksheet->GetClientSize());
    if (area.shift != wxPoint(0, 0)) {
        for (Block* b = Root.m_next; b; b = b->m_next) {
            b->m_x += area.shift.x;
            b->m_y += area.shift.y;
        }
        Refresh();
    }
    if (m_worksheet->GetVirtualSize() != area.size)
        m_worksheet->SetVirtualSize(area.size);
}
