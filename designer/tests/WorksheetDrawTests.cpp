// Drawing on the worksheet: faces, bars, tails, parameter fields, marks,
// the scroll area.
#include "WorksheetFixture.h"

#include "BlockFaces.h"
#include "Images.h"
#include "ToolPictures.h"
#include "WorksheetLayout.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

namespace {

class WorksheetDraw : public WorksheetWindow {
protected:
    static wxImage FaceImage(const Block* block)
    {
        return BitmapOf(block->m_bitmap.get()).ConvertToImage();
    }
    static wxImage ToolImage(const BlockImage* image) { return BitmapOf(image).ConvertToImage(); }
    static wxImage Decoded(DesignerImage which)
    {
        std::unique_ptr<wxBitmap> b(LoadPngBitmap(which));
        return b->ConvertToImage();
    }
    // Every opaque pixel of `part` shows in `image` at (x, y), opaque too.
    static bool Shows(const wxImage& image, const wxImage& part, int x, int y)
    {
        int opaque = 0;
        for (int py = 0; py < part.GetHeight(); ++py) {
            for (int px = 0; px < part.GetWidth(); ++px) {
                if (part.IsTransparent(px, py))
                    continue;
                ++opaque;
                if (image.IsTransparent(x + px, y + py)
                    || image.GetRed(x + px, y + py) != part.GetRed(px, py)
                    || image.GetGreen(x + px, y + py) != part.GetGreen(px, py)
                    || image.GetBlue(x + px, y + py) != part.GetBlue(px, py))
                    return false;
            }
        }
        return opaque > 0;
    }
    static bool SamePixel(const wxImage& a, int ax, int ay, const wxImage& b, int bx, int by)
    {
        return a.GetRed(ax, ay) == b.GetRed(bx, by) && a.GetGreen(ax, ay) == b.GetGreen(bx, by)
            && a.GetBlue(ax, ay) == b.GetBlue(bx, by);
    }
};

TEST_F(WorksheetDraw, EventWithOneActionHasItsTailAt52)
{
    const ToolInfo* boot = Tool("event", "boot");
    Load(Line(boot, 32, 32, 1) + Line(Tool("action", "beep"), 0, 0, 0, {"880", "200"})
         + Line(boot, 400, 32, 0));
    const Block* event = TopLevel()[0];
    EXPECT_EQ(FaceHeight(event), 58);
    EXPECT_TRUE(Shows(FaceImage(event), Decoded(IMG_MARK_EVENT_TAIL), 0, 52));
    // The bar runs down the left side between the row and the tail.
    const wxImage face = FaceImage(event);
    const wxImage base = ToolImage(boot->dragbmp.get());
    for (int y : {32, 40, 51})
        EXPECT_TRUE(SamePixel(face, 3, y, base, 3, 26 + (y - 27) % 5)) << y;

    const Block* lone = TopLevel()[1];
    EXPECT_EQ(FaceHeight(lone), 32); // no tail
    EXPECT_EQ(CalcBlockSize(lone, false).y, 26);
}

TEST_F(WorksheetDraw, NestedFlowBlocksAlternateShadesAndTails)
{
    const ToolInfo* loop = Tool("flow", "loop");
    const ToolInfo* iftool = Tool("flow", "if");
    Load(Line(Tool("event", "boot"), 32, 32, 1) + Line(loop, 0, 0, 1, {"i", "6", "10"})
         + Line(iftool, 0, 0, 0, {"i", "0", "5"}));
    const Block* outer = Children(TopLevel()[0])[0];
    const Block* inner = Children(outer)[0];
    const int outerHeight = CalcBlockSize(outer, false).y;
    EXPECT_EQ(CalcBlockSize(inner, false).y, 44);
    EXPECT_EQ(outerHeight, 26 + 44 + 12);

    const wxImage outerFace = FaceImage(outer), innerFace = FaceImage(inner);
    EXPECT_TRUE(SamePixel(outerFace, 12, 12, ToolImage(loop->dragbmp.get()), 12, 12));
    EXPECT_TRUE(SamePixel(innerFace, 12, 12, ToolImage(iftool->dragbmp2.get()), 12, 12));
    EXPECT_FALSE(SamePixel(innerFace, 12, 12, ToolImage(iftool->dragbmp.get()), 12, 12));
    EXPECT_TRUE(Shows(outerFace, Decoded(IMG_MARK_FLOW_TAIL), 0, outerHeight - 12));
    EXPECT_TRUE(Shows(innerFace, Decoded(IMG_MARK_FLOW_TAIL2), 0, 44 - 12));
    EXPECT_FALSE(Shows(innerFace, Decoded(IMG_MARK_FLOW_TAIL), 0, 44 - 12));
}

TEST_F(WorksheetDraw, IfFollowedByElseHasNoTail)
{
    const ToolInfo* iftool = Tool("flow", "if");
    const ToolInfo* elsetool = Tool("flow", "else");
    Load(Line(Tool("event", "boot"), 32, 32, 2) + Line(iftool, 0, 0, 0, {"a", "0", "1"})
         + Line(elsetool, 0, 0, 0));
    const std::vector<Block*> chain = Children(TopLevel()[0]);
    EXPECT_EQ(FaceHeight(chain[0]), 32 + 6);
    EXPECT_EQ(chain[1]->m_y, chain[0]->m_y + 32);
    EXPECT_EQ(FaceHeight(chain[1]), 44 + 6);
    EXPECT_TRUE(Shows(FaceImage(chain[1]), Decoded(IMG_MARK_FLOW_TAIL), 0, 32));
}

// The face ends 8 pixels after the last value box plus 20, and the hit
// band is rows 4 to 17 of the boxes.
TEST_F(WorksheetDraw, FacesAreStretchedForTheirTexts)
{
    const ToolInfo* beep = Tool("action", "beep");
    const ToolInfo* boot = Tool("event", "boot");
    Load(Line(boot, 32, 32, 2) + Line(beep, 0, 0, 0, {"880", "200"})
         + Line(beep, 0, 0, 0, {"1760", "123456789012345678901234567890"}));
    for (Block* block : Children(TopLevel()[0])) {
        const int w = FaceWidth(block);
        EXPECT_GT(w, 160);
        EXPECT_EQ(frame->BlockParamIndex(block, wxPoint(w - 29, 10)), 1);
        EXPECT_EQ(frame->BlockParamIndex(block, wxPoint(w - 28, 10)), -1);
        wxRect field;
        const int first = frame->BlockParamIndex(block, wxPoint(beep->paramoffset + 1, 10), &field);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(field.x, beep->paramoffset); // "!pitch" shows no key
        EXPECT_EQ(field.y, 4);
        EXPECT_EQ(field.height, 17);
        for (int y : {4, 17})
            EXPECT_EQ(frame->BlockParamIndex(block, wxPoint(field.x + 2, y)), 0) << y;
        for (int y : {3, 18, 20})
            EXPECT_EQ(frame->BlockParamIndex(block, wxPoint(field.x + 2, y)), -1) << y;
    }
    const std::vector<Block*> chain = Children(TopLevel()[0]);
    EXPECT_GT(FaceWidth(chain[1]), FaceWidth(chain[0]));
    // Without parameters the face holds the caption and 20 pixels, and
    // keeps at least the tool's width.
    Load(Line(boot, 32, 32, 0) + Line(Tool("event", "audioend"), 300, 32, 0));
    EXPECT_EQ(FaceWidth(TopLevel()[0]), std::max(boot->paramoffset + 20, 160));
    EXPECT_EQ(FaceWidth(TopLevel()[1]), std::max(Tool("event", "audioend")->paramoffset + 20, 160));
}

// A caption that reaches into the stretched columns keeps all its pixels,
// and the body around it runs on without the tool picture's corner.
TEST_F(WorksheetDraw, LongCaptionsSurviveTheStretch)
{
    const ToolInfo* release = Tool("event", "release");
    Load(Line(release, 32, 32, 0, {"2"}));
    const int captionEnd = release->paramoffset - 12;
    ASSERT_GT(captionEnd, 115) << "the caption is too short to test this";
    const wxImage face = FaceImage(TopLevel()[0]);
    const wxImage base = ToolImage(release->dragbmp.get());
    const wxImage plain = Decoded(IMG_TOOL_EVENT_FACE);
    int text = 0;
    for (int y = 0; y < 26; ++y) {
        for (int x = 115; x < std::min(captionEnd, 160); ++x) {
            if (SamePixel(base, x, y, plain, x, y))
                continue;
            ++text;
            EXPECT_TRUE(SamePixel(face, x, y, base, x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(text, 10);
    // The top edge is straight from the unstretched body to the end piece.
    for (int x = 115; x < FaceWidth(TopLevel()[0]) - 45; ++x)
        EXPECT_TRUE(SamePixel(face, x, 1, face, 100, 1)) << x;
}

// Black value texts lie on white boxes and must stay visible: the face's
// mask is made before they are drawn.
TEST_F(WorksheetDraw, ValueTextsAreOpaque)
{
    Load(Line(Tool("event", "press"), 32, 32, 0, {"5"}));
    Block* event = TopLevel()[0];
    wxRect field;
    ASSERT_EQ(frame->BlockParamIndex(event, wxPoint(Tool("event", "press")->paramoffset + 2, 8),
                                     &field),
              0);
    const wxImage face = FaceImage(event);
    int black = 0, white = 0;
    for (int y = field.y + 1; y < field.y + field.height - 1; ++y) {
        for (int x = field.x + 1; x < field.GetRight(); ++x) {
            ASSERT_FALSE(face.IsTransparent(x, y)) << x << "," << y;
            black += face.GetRed(x, y) == 0 && face.GetGreen(x, y) == 0 && face.GetBlue(x, y) == 0;
            white += face.GetRed(x, y) == 255 && face.GetGreen(x, y) == 255;
        }
    }
    EXPECT_GT(black, 5);
    EXPECT_GT(white, 20);
}

// A value replaced by a narrower one leaves nothing of the old text behind,
// also when the face keeps its width.
TEST_F(WorksheetDraw, ChangedValueLeavesNoTraces)
{
    const ToolInfo* boot = Tool("event", "boot");
    const ToolInfo* wait = Tool("action", "wait");
    Load(Line(boot, 32, 32, 1) + Line(wait, 0, 0, 0, {"77"}) + Line(boot, 400, 32, 1)
         + Line(wait, 0, 0, 0, {"7"}));
    Block* changed = Children(TopLevel()[0])[0];
    Block* fresh = Children(TopLevel()[1])[0];
    ASSERT_EQ(FaceWidth(changed), 160);
    changed->SetParam(0, "7");
    frame->UpdateBitmapParams(changed);
    const wxImage a = FaceImage(changed), b = FaceImage(fresh);
    ASSERT_EQ(a.GetSize(), b.GetSize());
    int differing = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            differing += !SamePixel(a, x, y, b, x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(WorksheetDraw, FocusFrameAndWarningMark)
{
    Load(Line(Tool("event", "press"), 32, 32, 1, {"1"})
         + Line(Tool("action", "beep"), 0, 0, 0, {"1760", "123456789012345678901234567890"}));
    Block* action = Children(TopLevel()[0])[0];
    frame->SetBlockFocus(action, false);
    ASSERT_TRUE(frame->BlockFocusMark);
    EXPECT_EQ(frame->BlockFocusMark->GetSize(), wxSize(FaceWidth(action), 32));
    const wxImage focus = Decoded(IMG_FOCUS_ACTION);
    const wxImage mark = frame->BlockFocusMark->ConvertToImage();
    // Both ends are the source's halves; the middle repeats it.
    EXPECT_TRUE(Shows(mark, focus.GetSubImage(wxRect(0, 0, 80, 32)), 0, 0));
    EXPECT_TRUE(Shows(mark, focus.GetSubImage(wxRect(80, 0, 80, 32)), mark.GetWidth() - 80, 0));

    action->m_warning = "Something is wrong";
    const wxPoint at = AbsolutePosition(action);
    const wxImage sheet = RenderSheet(wxSize(800, 200));
    EXPECT_TRUE(Shows(sheet, Decoded(IMG_MARK_ERROR), at.x, at.y));
    // The focus frame's right end lies over the face's right end.
    EXPECT_TRUE(Shows(sheet, focus.GetSubImage(wxRect(80, 0, 80, 32)),
                      at.x + mark.GetWidth() - 80, at.y));

    frame->SetBlockFocus(nullptr, false);
    EXPECT_FALSE(frame->BlockFocusMark);
    // An "else" block and a flow block take their own frames.
    Load(Line(Tool("event", "boot"), 32, 32, 2) + Line(Tool("flow", "if"), 0, 0, 0, {"a", "0", "1"})
         + Line(Tool("flow", "else"), 0, 0, 0));
    const std::vector<Block*> chain = Children(TopLevel()[0]);
    frame->SetBlockFocus(chain[1], false);
    EXPECT_TRUE(Shows(frame->BlockFocusMark->ConvertToImage(),
                      Decoded(IMG_FOCUS_ELSE).GetSubImage(wxRect(0, 0, 80, 32)), 0, 0));
    frame->SetBlockFocus(chain[0], false);
    EXPECT_TRUE(Shows(frame->BlockFocusMark->ConvertToImage(),
                      Decoded(IMG_FOCUS_FLOW).GetSubImage(wxRect(0, 0, 80, 32)), 0, 0));
    frame->SetBlockFocus(TopLevel()[0], false);
    EXPECT_TRUE(Shows(frame->BlockFocusMark->ConvertToImage(),
                      Decoded(IMG_FOCUS_EVENT).GetSubImage(wxRect(0, 0, 80, 32)), 0, 0));
}

TEST_F(WorksheetDraw, ScrollAreaAndMargins)
{
    const ToolInfo* boot = Tool("event", "boot");
    // The client size before any scroll bar shows.
    const wxSize client = frame->m_worksheet->GetClientSize();
    Load(Line(boot, 5, 2, 0) + Line(boot, 300, 100, 0));
    EXPECT_EQ(wxPoint(TopLevel()[0]->m_x, TopLevel()[0]->m_y), wxPoint(16, 8));
    EXPECT_EQ(wxPoint(TopLevel()[1]->m_x, TopLevel()[1]->m_y), wxPoint(311, 106));
    const int w = FaceWidth(TopLevel()[0]);
    // Measured before the blocks moved into the margins.
    EXPECT_EQ(frame->m_worksheet->GetVirtualSize(),
              wxSize(std::max(300 + w + 159, client.x), std::max(132 + 41, client.y)));

    Load(Line(boot, 2000, 1500, 0));
    EXPECT_EQ(frame->m_worksheet->GetVirtualSize(), wxSize(2000 + w + 159, 1532 + 41));
    Load(wxString());
    EXPECT_EQ(frame->m_worksheet->GetVirtualSize(), frame->m_worksheet->GetClientSize());
    EXPECT_GT(client.x, 159);
    EXPECT_GT(client.y, 41);
}

// A program of an event with an if/else and actions inside it: chains are
// stacked without gaps, and with DESIGNER_SCREENSHOT_DIR set a picture of
// the screen is saved for a look by eye.
TEST_F(WorksheetDraw, ProgramOfAnEventWithIfElse)
{
    const ToolInfo* press = Tool("event", "press");
    const ToolInfo* iftool = Tool("flow", "if");
    const ToolInfo* elsetool = Tool("flow", "else");
    const ToolInfo* wait = Tool("action", "wait");
    const ToolInfo* beep = Tool("action", "beep");
    const ToolInfo* key = Tool("action", "key");
    Load(Line(press, 32, 32, 4, {"1"}) + Line(key, 0, 0, 0, {"40", "0"})
         + Line(iftool, 0, 0, 2, {"counter", "2", "10"}) + Line(wait, 0, 0, 0, {"500"})
         + Line(beep, 0, 0, 0, {"880", "200"}) + Line(elsetool, 0, 0, 1)
         + Line(wait, 0, 0, 0, {"1000"}) + Line(key, 0, 0, 0, {"4", "1"}));

    std::function<void(const Block*)> checkChain = [&](const Block* parent) {
        int y = 26;
        for (const Block* b : Children(parent)) {
            EXPECT_EQ(wxPoint(b->m_x, b->m_y), wxPoint(8, y)) << b->m_tool->key;
            EXPECT_EQ(FaceHeight(b), CalcBlockSize(b, false).y + 6) << b->m_tool->key;
            y += CalcBlockSize(b, false).y;
            checkChain(b);
        }
        if (!Children(parent).empty()) {
            const int tail = parent->IsFlow() && !parent->IsIfElse() ? 12 : 0;
            EXPECT_EQ(CalcBlockSize(parent, false).y, y + tail);
        }
    };
    checkChain(TopLevel()[0]);

    frame->SetBlockFocus(Children(TopLevel()[0])[1], false);
    frame->m_worksheet->Refresh();
    Screenshot("program");
}

// The face of a block in one bitmap, drawn step by step the way every face
// was drawn before faces were cut into pieces and shared: the reference the
// worksheet's pictures are compared with.
class OldFacePainter {
public:
    explicit OldFacePainter(ZDFrame& frame) : m_frame(frame) {}

    wxBitmap Face(const Block* block) const
    {
        const wxSize size(FaceWidth(block), FaceHeight(block) - FACE_OVERLAP);
        const BlockImage* baseImage = BaseImageOf(block);
        const wxBitmap& base = BitmapOf(baseImage);
        wxBitmap face(size.x, size.y + FACE_OVERLAP, base.GetDepth());
        {
            wxMemoryDC dc(face);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            dc.DrawBitmap(base, 0, 0, true);
            if (size.y > 26) {
                for (int n = size.y - 5; n > 26; n -= 5)
                    Part(dc, base, wxRect(0, 26, 8, 5), 0, n);
            }
            switch (TailOf(block, size.y)) {
            case TAIL_EVENT:
                dc.DrawBitmap(*m_frame.EventTail, 0, size.y, true);
                break;
            case TAIL_FLOW:
                dc.DrawBitmap(*m_frame.FlowTail, 0, size.y - 12, true);
                break;
            case TAIL_FLOW2:
                dc.DrawBitmap(*m_frame.FlowTail2, 0, size.y - 12, true);
                break;
            case TAIL_NONE:
                break;
            }
            if (size.x > 160) {
                const ToolInfo* tool = block->m_tool;
                const ToolImageSet set = ToolImagesFor(tool->category, tool->key);
                const bool second = tool->dragbmp2 && baseImage == tool->dragbmp2.get();
                std::unique_ptr<wxBitmap> plain(
                    LoadPngBitmap(second && set.face2 != IMG_COUNT ? set.face2 : set.face));
                Part(dc, *plain, wxRect(115, 0, 45, 32), size.x - 45, 0);
                for (int x = 115; x < size.x - 45; x += 19)
                    Part(dc, *plain, wxRect(115, 0, 19, 32), x, 0);
                const int captionEnd = std::min(ParamOffsetOf(*tool) - 10, 160);
                if (captionEnd > 115)
                    dc.DrawBitmap(Caption(base, *plain, wxRect(115, 0, captionEnd - 115, 26)), 115, 0,
                                  true);
            }
        }
        RemaskBlack(face);
        const ParamLine line = LayoutParamLine(block, [this](const wxString& text) { return Width(text); });
        if (line.fields.empty())
            return face;
        wxMemoryDC dc(face);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        gc->SetPen(wxPen(*wxBLACK, 1));
        gc->SetBrush(*wxWHITE_BRUSH);
        for (const ParamField& f : line.fields) {
            if (!f.key.empty()) {
                gc->SetFont(m_frame.Fonts[0].Get(), *wxWHITE);
                gc->DrawText(f.key, f.keyX, 4);
            }
            gc->DrawRoundedRectangle(f.boxX, 4, f.width + 8, 17, 2);
            gc->SetFont(m_frame.Fonts[0].Get(), *wxBLACK);
            gc->DrawText(f.shown, f.boxX + 4 + f.pad, 4);
        }
        return face;
    }

    // The worksheet drawn with these faces, in the worksheet's order, the
    // sheet's point `origin` at the picture's top-left corner.
    wxImage Sheet(const wxSize& size, const wxPoint& origin = wxPoint()) const
    {
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(m_frame.m_worksheet->GetBackgroundColour()));
            dc.Clear();
            dc.SetDeviceOrigin(-origin.x, -origin.y);
            DrawChain(dc, m_frame.Root.m_next, wxPoint());
        }
        return bitmap.ConvertToImage();
    }

private:
    static void Part(wxDC& dc, const wxBitmap& source, const wxRect& part, int x, int y)
    {
        wxDCClipper clip(dc, wxRect(x, y, part.width, part.height));
        dc.DrawBitmap(source, x - part.x, y - part.y, true);
    }
    static wxBitmap Caption(const wxBitmap& captioned, const wxBitmap& plain, const wxRect& part)
    {
        wxImage text = captioned.ConvertToImage().GetSubImage(part);
        const wxImage body = plain.ConvertToImage().GetSubImage(part);
        for (int y = 0; y < text.GetHeight(); ++y)
            for (int x = 0; x < text.GetWidth(); ++x)
                if (text.GetRed(x, y) == body.GetRed(x, y) && text.GetGreen(x, y) == body.GetGreen(x, y)
                    && text.GetBlue(x, y) == body.GetBlue(x, y))
                    text.SetRGB(x, y, 0, 0, 0);
        text.SetMaskColour(0, 0, 0);
        return wxBitmap(text);
    }
    double Width(const wxString& text) const
    {
        wxBitmap scratch(1, 1);
        wxMemoryDC dc(scratch);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        gc->SetFont(m_frame.Fonts[0].Get(), *wxBLACK);
        double w = 0, h = 0;
        gc->GetTextExtent(text, &w, &h);
        return w;
    }
    void DrawChain(wxDC& dc, const Block* first, const wxPoint& offset) const
    {
        for (const Block* b = first; b; b = b->m_next) {
            const wxPoint p = offset + wxPoint(b->m_x, b->m_y);
            dc.DrawBitmap(Face(b), p, true);
            if (b == m_frame.FocusBlock && m_frame.BlockFocusMark)
                dc.DrawBitmap(*m_frame.BlockFocusMark, p, true);
            if (!b->m_warning.empty())
                dc.DrawBitmap(*m_frame.ErrorMark, p, true);
            if (b->m_children && b->m_children->m_next)
                DrawChain(dc, b->m_children->m_next, p);
        }
    }

    ZDFrame& m_frame;
};

class FacePieces : public WorksheetDraw {
protected:
    void TearDown() override
    {
        FaceLimits() = FacePieceLimits();
        WorksheetDraw::TearDown();
    }
    // The worksheet as it paints a part of itself (through the clipping of
    // a paint), the sheet's point `origin` at the picture's top-left corner.
    wxImage PaintedPart(const wxSize& size, const wxPoint& origin) const
    {
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(frame->m_worksheet->GetBackgroundColour()));
            dc.Clear();
            dc.SetDeviceOrigin(-origin.x, -origin.y);
            dc.SetClippingRegion(origin, size);
            frame->DrawBlock(dc, frame->Root.m_next, wxPoint(0, 0));
        }
        return bitmap.ConvertToImage();
    }
    // The number of pixels that differ; the first one is reported.
    static int Differing(const wxImage& a, const wxImage& b)
    {
        if (a.GetSize() != b.GetSize())
            return -1;
        int differing = 0;
        for (int y = 0; y < a.GetHeight(); ++y) {
            for (int x = 0; x < a.GetWidth(); ++x) {
                if (SamePixel(a, x, y, b, x, y))
                    continue;
                if (differing++ == 0)
                    ADD_FAILURE() << "first difference at " << x << "," << y << ": "
                                  << int(a.GetRed(x, y)) << " " << int(a.GetGreen(x, y)) << " "
                                  << int(a.GetBlue(x, y)) << " instead of " << int(b.GetRed(x, y))
                                  << " " << int(b.GetGreen(x, y)) << " " << int(b.GetBlue(x, y));
            }
        }
        return differing;
    }
    // An event at (32, 32) holding `count` blocks of the design lines.
    wxString Event(int count, const std::function<wxString(int)>& line) const
    {
        wxString design = Line(Tool("event", "press"), 32, 32, count, {"1"});
        for (int i = 0; i < count; ++i)
            design += line(i);
        return design;
    }
};

// Whether a face is one bitmap, cut into columns, or cut into a top, a
// repeated bar and a foot, the worksheet shows the pixels it showed when
// every face was one bitmap: at every height modulo the bar's pattern, with
// the tails of events and of both flow shades, with wide faces and with
// long captions.
TEST_F(FacePieces, PiecesShowWhatWholeFacesShowed)
{
    const ToolInfo* wait = Tool("action", "wait");
    const ToolInfo* beep = Tool("action", "beep");
    const ToolInfo* loop = Tool("flow", "loop");
    const ToolInfo* iftool = Tool("flow", "if");
    const ToolInfo* elsetool = Tool("flow", "else");
    const ToolInfo* release = Tool("event", "release");
    const wxString nested =
        Line(loop, 0, 0, 2, {"i", "1", "3"}) + Line(iftool, 0, 0, 1, {"i", "0", "1"})
        + Line(beep, 0, 0, 0, {"1760", "123456789012345678901234567890"}) + Line(elsetool, 0, 0, 1)
        + Line(loop, 0, 0, 3, {"j", "2", "4"}) + Line(wait, 0, 0, 0, {"5"})
        + Line(wait, 0, 0, 0, {"6"}) + Line(wait, 0, 0, 0, {"7"});
    struct Case {
        const char* what;
        wxString design;
    } cases[] = {
        {"events of 1 to 7 blocks",
         Event(1, [&](int) { return Line(wait, 0, 0, 0, {"1"}); })
             + Line(release, 400, 32, 2, {"2"}) + Line(wait, 0, 0, 0, {"2"})
             + Line(wait, 0, 0, 0, {"3"}) + Line(Tool("event", "boot"), 700, 32, 3)
             + Line(wait, 0, 0, 0) + Line(wait, 0, 0, 0) + Line(wait, 0, 0, 0)
             + Line(Tool("event", "boot"), 32, 400, 4) + Line(wait, 0, 0, 0)
             + Line(wait, 0, 0, 0) + Line(beep, 0, 0, 0, {"1", "2"}) + Line(wait, 0, 0, 0)
             + Line(Tool("event", "boot"), 400, 400, 7) + Line(wait, 0, 0, 0)
             + Line(wait, 0, 0, 0) + Line(wait, 0, 0, 0) + Line(wait, 0, 0, 0)
             + Line(wait, 0, 0, 0) + Line(wait, 0, 0, 0) + Line(wait, 0, 0, 0)},
        {"nested flow blocks", Event(3, [&](int i) {
             return i == 1 ? nested : Line(wait, 0, 0, 0, {i == 0 ? "10" : "20"});
         })},
        {"a tall event", Event(60, [&](int i) {
             return i % 7 == 3 ? Line(loop, 0, 0, 1, {"k", "0", "2"}) + Line(wait, 0, 0, 0)
                               : Line(wait, 0, 0, 0, {"9"});
         })},
    };
    const FacePieceLimits small{40, 50};
    for (const Case& c : cases) {
        for (const FacePieceLimits& limits : {FacePieceLimits(), small}) {
            FaceLimits() = limits;
            Load(c.design);
            frame->SetBlockFocus(Children(TopLevel()[0])[0], false);
            Children(TopLevel()[0])[0]->m_warning = "marked";
            const OldFacePainter old(*frame);
            const wxSize size = frame->m_worksheet->GetVirtualSize();
            EXPECT_EQ(Differing(RenderSheet(size), old.Sheet(size)), 0)
                << c.what << ", pieces of " << limits.wholeHeight << " rows, " << limits.tileWidth
                << " columns";
            // A paint of a part draws the same as the whole sheet there.
            const wxPoint origin(21, size.y / 2 - 37);
            EXPECT_EQ(Differing(PaintedPart(wxSize(300, 211), origin), old.Sheet(wxSize(300, 211), origin)),
                      0)
                << c.what << ", part, pieces of " << limits.wholeHeight << " rows";
        }
    }
}

// An event of 1,300 blocks is taller than any bitmap can be: it is drawn,
// and its foot shows what the foot of a shorter event of the same blocks
// shows.
TEST_F(FacePieces, EventTallerThanABitmapIsDrawn)
{
    const ToolInfo* wait = Tool("action", "wait");
    const auto waits = [&](int) { return Line(wait, 0, 0, 0, {"3"}); };
    Load(Event(60, waits));
    const int shortHeight = FaceHeight(TopLevel()[0]);
    const wxSize size(400, 300);
    const wxImage shortFoot = PaintedPart(size, wxPoint(0, 32 + shortHeight - 250));

    Load(Event(1300, waits));
    const Block* event = TopLevel()[0];
    ASSERT_GT(FaceHeight(event), MAX_BITMAP_SIDE);
    EXPECT_FALSE(BitmapOf(event->m_bitmap.get()).IsOk()); // no single bitmap
    EXPECT_EQ(Differing(PaintedPart(size, wxPoint(0, 32 + FaceHeight(event) - 250)), shortFoot), 0);
    // The bar runs on at every height as it runs down the shorter one.
    const auto modulo = [](int v) { return (v % 5 + 5) % 5; };
    const int tallHeight = FaceHeight(event);
    for (int y : {1000, 20000, 33000}) {
        const int same = 100 + modulo((y - tallHeight) - (100 - shortHeight));
        Load(Event(60, waits));
        const wxImage shortBar = PaintedPart(wxSize(8, 40), wxPoint(32, 32 + same));
        Load(Event(1300, waits));
        EXPECT_EQ(Differing(PaintedPart(wxSize(8, 40), wxPoint(32, 32 + y)), shortBar), 0) << y;
    }
}

// Blocks that show the same share one face; a face too large for one
// bitmap is never made as one.
TEST_F(FacePieces, SameFacesArePaintedOnce)
{
    const ToolInfo* wait = Tool("action", "wait");
    Load(Event(3, [&](int i) { return Line(wait, 0, 0, 0, {i == 2 ? "8" : "4"}); }));
    const std::vector<Block*> chain = Children(TopLevel()[0]);
    // The first and third are of the same shade, the second of the other.
    ASSERT_NE(FaceArtOf(chain[0]), nullptr);
    EXPECT_NE(FaceArtOf(chain[0]), FaceArtOf(chain[1]));
    EXPECT_NE(FaceArtOf(chain[0]), FaceArtOf(chain[2]));
    chain[2]->SetParam(0, "4");
    frame->UpdateBitmapParams(chain[2]);
    EXPECT_EQ(FaceArtOf(chain[0]), FaceArtOf(chain[2]));
}

// A paint of a part of the sheet draws there what the whole sheet shows,
// with blocks all around the part: above, below, left and right of it,
// and just inside or outside each of its edges, whatever their order in
// the chain; and the edges of an event widened for its nested beep's long
// value.
TEST_F(FacePieces, PaintedPartsShowWhatTheSheetShowsAroundThem)
{
    const ToolInfo* wait = Tool("action", "wait");
    const ToolInfo* beep = Tool("action", "beep");
    const ToolInfo* press = Tool("event", "press");
    // The lowest blocks first in the chain, the widened event before all.
    wxString design = Line(press, 40, 1000, 1, {"2"})
                    + Line(beep, 0, 0, 0, {"1760", "123456789012345678901234567890123456789012345678901234567890"});
    for (int row = 2; row >= 0; --row)
        for (int column = 0; column < 3; ++column)
            design += Line(press, 40 + column * 500, 40 + row * 300, 1, {"1"})
                    + Line(wait, 0, 0, 0, {wxString::Format("%d", row * 3 + column)});
    Load(design);
    const Block* wide = TopLevel().front();
    const Block* middle = TopLevel()[5];
    const wxPoint wideEnd(wide->m_x + FaceWidth(wide), wide->m_y + FaceHeight(wide));
    const wxPoint at(middle->m_x, middle->m_y), end = at + wxPoint(FaceWidth(middle), FaceHeight(middle));
    frame->SetBlockFocus(Children(middle)[0], false);
    TopLevel()[4]->m_warning = "marked";
    const OldFacePainter old(*frame);
    const wxSize size(230, 170);
    const wxPoint origins[] = {
        {0, 0},
        {300, 200},
        {1000, 600},
        wideEnd - wxPoint(100, 60),
        wideEnd - wxPoint(1, 1),
        wideEnd - wxPoint(250, 20),
        // The middle block's edges at the part's edges, and a pixel past.
        at - wxPoint(size.x - 1, 20),
        at - wxPoint(size.x, 20),
        at - wxPoint(20, size.y - 1),
        at - wxPoint(20, size.y),
        end - wxPoint(1, 20),
        end - wxPoint(20, 1),
        end,
    };
    for (const wxPoint& origin : origins)
        EXPECT_EQ(Differing(PaintedPart(size, origin), old.Sheet(size, origin)), 0)
            << "part at " << origin.x << "," << origin.y;
}

// A pointer with one more bit set: an address that is never dereferenced.
template <class T> const T* WithBit(const T* pointer, int bit)
{
    return reinterpret_cast<const T*>(reinterpret_cast<uintptr_t>(pointer) ^ (uintptr_t(1) << bit));
}

double WithBit(double value, int bit)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits ^= uint64_t(1) << bit;
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}

// Faces are shared by the key of their recipe: recipes that differ in any
// bit of a picture's address, a size, or a field's place, width or padding
// get faces of their own, and the same recipe gets the same face.
TEST_F(WorksheetDraw, RecipesThatDifferInOneBitGetTheirOwnFaces)
{
    FaceStore faces(FaceStore::Tails{}, frame->Fonts[0]);
    const ToolInfo* wait = Tool("action", "wait");
    FaceRecipe recipe;
    recipe.base = wait->dragbmp.get();
    recipe.plain = &BitmapOf(wait->dragbmp.get());
    recipe.captionEnd = 60;
    recipe.size = wxSize(200, BLOCK_ROW);
    ParamField field;
    field.key = "ms";
    field.keyX = 70;
    field.boxX = 90;
    field.width = 12.5;
    field.pad = 2;
    field.shown = "5";
    recipe.fields.push_back(field);

    struct Case {
        const char* what;
        std::function<void(FaceRecipe&)> change;
    } cases[] = {
        {"picture address, bit 15", [](FaceRecipe& r) { r.base = WithBit(r.base, 15); }},
        {"plain picture address, bit 31", [](FaceRecipe& r) { r.plain = WithBit(r.plain, 31); }},
        {"picture address, bit 47", [](FaceRecipe& r) { r.base = WithBit(r.base, 47); }},
        {"width 32768 more", [](FaceRecipe& r) { r.size.x += 32768; }},
        {"height 32768 more", [](FaceRecipe& r) { r.size.y += 32768; }},
        {"box place 32768 more", [](FaceRecipe& r) { r.fields[0].boxX += 32768; }},
        {"field width, bit 15", [](FaceRecipe& r) { r.fields[0].width = WithBit(r.fields[0].width, 15); }},
        {"field padding, bit 47", [](FaceRecipe& r) { r.fields[0].pad = WithBit(r.fields[0].pad, 47); }},
        {"field padding, bit 63", [](FaceRecipe& r) { r.fields[0].pad = WithBit(r.fields[0].pad, 63); }},
    };
    const std::shared_ptr<const FaceArt> shown = faces.Find(recipe);
    EXPECT_EQ(faces.Find(recipe), shown);
    for (const Case& c : cases) {
        FaceRecipe changed = recipe;
        c.change(changed);
        const std::shared_ptr<const FaceArt> art = faces.Find(changed);
        EXPECT_NE(art, shown) << c.what;
        EXPECT_EQ(faces.Find(changed), art) << c.what;
    }

    // The shown texts of two tools at addresses that differ in bit 15
    // alone are looked up for each tool.
    constexpr size_t apart = size_t(1) << 15;
    struct ToolPair {
        ToolPair() : memory(::operator new(2 * apart, std::align_val_t(2 * apart)))
        {
            first = new (memory) ToolInfo;
            second = new (static_cast<char*>(memory) + apart) ToolInfo;
        }
        ~ToolPair()
        {
            first->~ToolInfo();
            second->~ToolInfo();
            ::operator delete(memory, std::align_val_t(2 * apart));
        }
        void* memory;
        ToolInfo* first;
        ToolInfo* second;
    } tools;
    for (ToolInfo* tool : {tools.first, tools.second}) {
        tool->plabel.Add("Mode");
        tool->pkey.Add("mode");
    }
    tools.first->pmask.Add("On>1,Off>0");
    tools.second->pmask.Add("Yes>1,No>0");
    EXPECT_EQ(faces.Alias(*tools.first, 0, "1"), "On");
    EXPECT_EQ(faces.Alias(*tools.second, 0, "1"), "Yes");
}

} // namespace
