// Worksheet drawing and block layout: face bitmaps, marks, sizes, the
// separation of top-level blocks and the scroll area. The numbers live in
// WorksheetLayout; this file turns them into bitmaps and pixels.
#include "ZDFrame.h"

#include "Images.h"
#include "ToolPictures.h"
#include "WorksheetLayout.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>
#include <memory>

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

wxBitmap& FaceBitmapOf(Block* block)
{
    return static_cast<BlockBitmap*>(block->m_bitmap.get())->bitmap;
}

// The face to draw: the block's own, or its tool image until it has one.
const wxBitmap& ShownFace(const Block* block)
{
    return block->m_bitmap ? BitmapOf(block->m_bitmap.get()) : BitmapOf(BaseImageOf(block));
}

// The tool picture of the same shade without the caption: the source of
// the pieces that stretch a face, so that a caption reaching into the
// stretched columns is not repeated along the face.
const wxBitmap& PlainFaceOf(const Block* block)
{
    const ToolInfo* tool = block->m_tool;
    const ToolImageSet set = ToolImagesFor(tool->category, tool->key);
    const bool second = tool->dragbmp2 && BaseImageOf(block) == tool->dragbmp2.get();
    return SharedMaskedBitmap(second && set.face2 != IMG_COUNT ? set.face2 : set.face);
}

// Copies a part of a masked picture to (x, y). Drawn through a clipping
// rectangle: the toolkit's sub-bitmaps of masked GTK bitmaps read past
// their masks.
void DrawPart(wxDC& dc, const wxBitmap& source, const wxRect& part, int x, int y)
{
    if (!source.IsOk())
        return;
    wxDCClipper clip(dc, wxRect(x, y, part.width, part.height));
    dc.DrawBitmap(source, x - part.x, y - part.y, true);
}

// The caption's own pixels in a part of a tool picture: those that differ
// from the picture without caption; the rest is transparent, so the
// stretched body around the text stays as it is.
wxBitmap CaptionPart(const wxBitmap& captioned, const wxBitmap& plain, const wxRect& part)
{
    wxImage text = captioned.ConvertToImage().GetSubImage(part);
    const wxImage body = plain.ConvertToImage().GetSubImage(part);
    if (!text.IsOk() || !body.IsOk() || text.GetSize() != body.GetSize())
        return wxBitmap();
    for (int y = 0; y < text.GetHeight(); ++y) {
        for (int x = 0; x < text.GetWidth(); ++x) {
            if (text.GetRed(x, y) == body.GetRed(x, y) && text.GetGreen(x, y) == body.GetGreen(x, y)
                && text.GetBlue(x, y) == body.GetBlue(x, y))
                text.SetRGB(x, y, 0, 0, 0);
        }
    }
    text.SetMaskColour(0, 0, 0);
    return wxBitmap(text);
}

// A black bitmap of the source's depth.
wxBitmap BlackBitmap(int width, int height, const wxBitmap& like)
{
    wxBitmap bitmap(width, height, like.IsOk() ? like.GetDepth() : -1);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    return bitmap;
}

// Measures texts the way they are drawn on faces: through a graphics
// context over a memory bitmap, in the parameter font.
class FaceTextMeasure {
public:
    explicit FaceTextMeasure(const wxFont& font) : m_scratch(1, 1), m_dc(m_scratch)
    {
        m_gc.reset(wxGraphicsContext::Create(m_dc));
        if (m_gc)
            m_gc->SetFont(font, *wxBLACK);
    }
    double operator()(const wxString& text) const
    {
        double width = 0, height = 0;
        if (m_gc)
            m_gc->GetTextExtent(text, &width, &height);
        return width;
    }

private:
    wxBitmap m_scratch;
    wxMemoryDC m_dc;
    std::unique_ptr<wxGraphicsContext> m_gc;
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

void ZDFrame::DrawBlock(wxDC& dc, Block* first, const wxPoint& offset)
{
    for (Block* b = first; b; b = b->m_next) {
        const wxPoint p = offset + wxPoint(b->m_x, b->m_y);
        const wxBitmap& face = ShownFace(b);
        if (face.IsOk())
            dc.DrawBitmap(face, p, true);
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
    BuildFace(block, size);
    return true;
}

void ZDFrame::BuildFace(Block* block, const wxSize& size)
{
    const wxBitmap& base = BitmapOf(BaseImageOf(block));
    wxBitmap face = BlackBitmap(size.x, size.y + FACE_OVERLAP, base);
    {
        wxMemoryDC dc(face);
        if (base.IsOk())
            dc.DrawBitmap(base, 0, 0, true);

        // The bar on the left that encloses the children.
        if (size.y > BLOCK_ROW) {
            const wxRect strip(0, BAR_STRIP_Y, BAR_STRIP_WIDTH, BAR_STRIP_HEIGHT);
            for (int n = size.y - BAR_STRIP_HEIGHT; n > BLOCK_ROW; n -= BAR_STRIP_HEIGHT)
                DrawPart(dc, base, strip, 0, n);
        }

        switch (TailOf(block, size.y)) {
        case TAIL_EVENT:
            dc.DrawBitmap(*EventTail, 0, size.y, true);
            break;
        case TAIL_FLOW:
            dc.DrawBitmap(*FlowTail, 0, size.y - FLOW_TAIL_HEIGHT, true);
            break;
        case TAIL_FLOW2:
            dc.DrawBitmap(*FlowTail2, 0, size.y - FLOW_TAIL_HEIGHT, true);
            break;
        case TAIL_NONE:
            break;
        }

        if (size.x > FACE_WIDTH) {
            const wxBitmap& plain = PlainFaceOf(block);
            DrawPart(dc, plain, wxRect(FACE_END_X, 0, FACE_END_WIDTH, FACE_HEIGHT),
                     size.x - FACE_END_WIDTH, 0);
            for (int x = FACE_END_X; x < size.x - FACE_END_WIDTH; x += FACE_STRETCH_STEP)
                DrawPart(dc, plain, wxRect(FACE_END_X, 0, FACE_STRETCH_STEP, FACE_HEIGHT), x, 0);
            // A caption reaching into the stretched columns is put back; it
            // ends 12 pixels before the parameters begin.
            const int captionEnd = std::min(ParamOffsetOf(*block->m_tool) - 10, int(FACE_WIDTH));
            if (captionEnd > FACE_END_X)
                dc.DrawBitmap(CaptionPart(base, plain, wxRect(FACE_END_X, 0, captionEnd - FACE_END_X,
                                                              BLOCK_ROW)),
                              FACE_END_X, 0, true);
        }
    }
    RemaskBlack(face);
    block->m_bitmap = std::make_unique<BlockBitmap>(face);
}

void ZDFrame::UpdateBitmapParams(Block* block)
{
    ParamOffsetOf(*block->m_tool); // the layout reads it
    const FaceTextMeasure measure(Fonts[0].Get());
    const ParamLine line = LayoutParamLine(block, std::cref(measure));
    const int wanted = WantedFaceWidth(block, line);

    wxSize size;
    if (block->m_bitmap && block->m_bitmap->GetWidth() == wanted) {
        size = wxSize(wanted, block->m_bitmap->GetHeight() - FACE_OVERLAP);
    } else {
        const int height = block->m_bitmap ? block->m_bitmap->GetHeight() - FACE_OVERLAP
                           : block->IsFlow() ? BLOCK_ROW + FLOW_TAIL_HEIGHT + FACE_OVERLAP
                                             : BLOCK_ROW;
        size = wxSize(std::max(wanted, int(FACE_WIDTH)), height);
    }
    // A kept face still shows the previous texts; values of another width
    // would leave pieces of them beside the new boxes, so it starts afresh.
    if (!ResizeBitmap(block, size))
        BuildFace(block, size);
    if (line.fields.empty())
        return;

    wxMemoryDC dc(FaceBitmapOf(block));
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return;
    gc->SetPen(wxPen(*wxBLACK, 1));
    gc->SetBrush(*wxWHITE_BRUSH);
    for (const ParamField& f : line.fields) {
        if (!f.key.empty()) {
            gc->SetFont(Fonts[0].Get(), *wxWHITE);
            gc->DrawText(f.key, f.keyX, PARAM_TOP);
        }
        gc->DrawRoundedRectangle(f.boxX, PARAM_TOP, f.width + 8, PARAM_BOX_HEIGHT, 2);
        gc->SetFont(Fonts[0].Get(), *wxBLACK);
        gc->DrawText(f.shown, f.boxX + 4 + f.pad, PARAM_TOP);
    }
    // The face keeps the mask it was built with: the black value texts lie
    // on opaque boxes and must not become transparent.
}

int ZDFrame::BlockParamIndex(Block* block, const wxPoint& point, wxRect* field)
{
    if (!block->m_tool || block->m_tool->plabel.empty())
        return -1;
    ParamOffsetOf(*block->m_tool); // the layout reads it
    const FaceTextMeasure measure(Fonts[0].Get());
    return ParamIndexAt(LayoutParamLine(block, std::cref(measure)), point, field);
}

void ZDFrame::UpdateBitmapTree(Block* block)
{
    for (Block* c = block->m_children ? block->m_children->m_next : nullptr; c; c = c->m_next) {
        UpdateBitmapTree(c);
        ResizeBitmap(c, ::CalcBlockSize(c, false));
        UpdateBitmapParams(c);
    }
    ResizeBitmap(block, ::CalcBlockSize(block, false));
    UpdateBitmapParams(block);
}

void ZDFrame::RelayoutGroup(Block* parent)
{
    ::FormatBlock(parent, true);
    // The changed chain itself first: an "if" that gained or lost its
    // "else" gains or loses its tail, and the blocks after the change take
    // their shades by their new places.
    for (Block* c = parent->m_children ? parent->m_children->m_next : nullptr; c; c = c->m_next) {
        ResizeBitmap(c, ::CalcBlockSize(c, false));
        UpdateBitmapParams(c);
    }
    for (Block* b = parent; b; b = b->m_parent) {
        ResizeBitmap(b, ::CalcBlockSize(b, false));
        UpdateBitmapParams(b);
    }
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
    wxBitmap mark = BlackBitmap(width, FACE_HEIGHT, source);
    {
        wxMemoryDC dc(mark);
        DrawPart(dc, source, wxRect(0, 0, half, FACE_HEIGHT), 0, 0);
        DrawPart(dc, source, wxRect(half, 0, half, FACE_HEIGHT), width - half, 0);
        for (int x = half; x < width - half; x += piece)
            DrawPart(dc, source, wxRect(half, 0, piece, FACE_HEIGHT), x, 0);
    }
    RemaskBlack(mark);
    BlockFocusMark = std::make_unique<wxBitmap>(mark);
}

void ZDFrame::RenderBlockFace(wxDC& dc, const wxPoint& offset, Block* block)
{
    const wxBitmap& face = ShownFace(block);
    if (face.IsOk())
        dc.DrawBitmap(face, offset, true);
    for (Block* c = block->m_children ? block->m_children->m_next : nullptr; c; c = c->m_next)
        RenderBlockFace(dc, offset + wxPoint(c->m_x, c->m_y), c);
}

void ZDFrame::SeparateEventBlocks()
{
    SeparateTopLevel(Root);
}

void ZDFrame::UpdateVirtualSize()
{
    const VirtualArea area = ComputeVirtualArea(Root, m_worksheet->GetClientSize());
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
