// The drawing callbacks on wxWidgets device contexts, checked pixel by
// pixel on memory bitmaps, and the page renderer drawing through them.
#include "qgtest_documents.h"

#include <qgdraw.h>
#include <qgdraw_wx.h>
#include <qgview.h>

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cstdlib>
#include <tuple>

// Declared extern: the compiled document from which the blend test decodes image 2.
extern const unsigned char qg_testdoc_window[];

namespace {

using RGB = std::tuple<int, int, int>;

// A memory bitmap filled with one colour, drawn on through the callbacks.
class Canvas {
public:
    // A 24-bit bitmap has no alpha, so snapshots compare plain RGB; Clear paints the whole bitmap
    // with the fill, so pixels that nothing draws on read back as it.
    Canvas(int width, int height, const wxColour& fill = *wxWHITE) : bitmap(width, height, 24)
    {
        dc.SelectObject(bitmap);
        dc.SetBackground(wxBrush(fill));
        dc.Clear();
    }
    // Upcasting to wxDC first makes the handle point at the wxDC part of the memory DC rather than
    // at the derived object.
    QG_GRAPHICS* graphics() { return reinterpret_cast<QG_GRAPHICS*>(static_cast<wxDC*>(&dc)); }

    wxImage Snapshot()
    {
        // wx requires a bitmap to be deselected from a memory DC before it is converted; it is
        // reselected afterwards so that later callbacks draw on it again.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return image;
    }
    // Each call takes a full snapshot, so loops over many pixels take one Snapshot and read it
    // with Pixel.
    RGB At(int x, int y) { return Pixel(Snapshot(), x, y); }
    static RGB Pixel(const wxImage& image, int x, int y)
    {
        return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
    }

    wxBitmap bitmap;
    wxMemoryDC dc;
};

const RGB WHITE{255, 255, 255}, RED{255, 0, 0};

TEST(DrawCallbacks, AThickLineLiesBelowOrRightOfItsCoordinate)
{
    struct Case {
        const char* name;
        int x1, y1, x2, y2, thickness;
        std::vector<std::tuple<int, int, RGB>> pixels;
    };
    // A line of thickness t at coordinate c covers c to c+t-1 instead of being centred on c: for
    // thickness 4 at y 20, rows 20 to 23 are red while rows 19 and 24 stay white.
    const Case cases[] = {
        {"horizontal, thickness 2", 10, 20, 110, 20, 2,
         {{50, 19, WHITE}, {50, 20, RED}, {50, 21, RED}, {50, 22, WHITE}}},
        {"vertical, thickness 2", 10, 20, 10, 60, 2,
         {{9, 40, WHITE}, {10, 40, RED}, {11, 40, RED}, {12, 40, WHITE}}},
        {"horizontal, thickness 4", 10, 20, 110, 20, 4,
         {{50, 19, WHITE}, {50, 20, RED}, {50, 23, RED}, {50, 24, WHITE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(120, 80);
        qgDrawLine(canvas.graphics(), c.x1, c.y1, c.x2, c.y2, qgRGB(255, 0, 0), c.thickness);
        for (const auto& [x, y, colour] : c.pixels)
            EXPECT_EQ(canvas.At(x, y), colour) << x << "," << y;
    }
    // A slanted line is not moved (its edges are antialiased).
    Canvas canvas(120, 80);
    // The 45-degree line passes through (30,30), while (40,30) lies 10 pixels off it; green plus
    // blue under 100 allows antialiasing to mix in some white.
    qgDrawLine(canvas.graphics(), 10, 10, 60, 60, qgRGB(255, 0, 0), 2);
    const auto [red, green, blue] = canvas.At(30, 30);
    EXPECT_EQ(red, 255);
    EXPECT_LT(green + blue, 100);
    EXPECT_EQ(canvas.At(40, 30), WHITE);
}

TEST(DrawCallbacks, FillsCoverTheirRectangleAndCircle)
{
    Canvas canvas(40, 40);
    // The end corner is exclusive: x 5 to 14 and y 5 to 9 are filled, while x 15, y 10 and x 4
    // stay white.
    qgFillRect(canvas.graphics(), 5, 5, 15, 10, qgRGB(1, 2, 3));
    EXPECT_EQ(canvas.At(5, 5), RGB(1, 2, 3));
    EXPECT_EQ(canvas.At(14, 9), RGB(1, 2, 3));
    EXPECT_EQ(canvas.At(15, 5), WHITE);
    EXPECT_EQ(canvas.At(5, 10), WHITE);
    EXPECT_EQ(canvas.At(4, 5), WHITE);

    // Radius 5 around (25,25): (25,21) is 4 away and so inside, while (25,32) is 7 away and so
    // outside.
    qgFillCircle(canvas.graphics(), 25, 25, 5, qgRGB(0, 0, 200));
    EXPECT_EQ(canvas.At(25, 25), RGB(0, 0, 200));
    EXPECT_EQ(canvas.At(25, 21), RGB(0, 0, 200));
    EXPECT_EQ(canvas.At(25, 32), WHITE);
}

TEST(DrawCallbacks, TextIsDrawnInItsColourWithoutBackground)
{
    // A green background shows whether a background box is painted behind the text as well as
    // where the blue glyphs land.
    Canvas canvas(100, 40, wxColour(0, 255, 0));
    QG_FONT* font = qgCreateFont("DejaVu Sans", 20, false, true, false, false, 96);
    int w = 0, h = 0;
    qgTextExtent(canvas.graphics(), "MM", font, &w, &h);
    EXPECT_GT(w, 20);
    EXPECT_GT(h, 15);
    qgDrawText(canvas.graphics(), 10, 5, "MM", font, qgRGB(0, 0, 255));
    int blue = 0;
    const wxImage image = canvas.Snapshot();
    // Only exactly blue pixels inside the measured extent are counted; antialiased edges don't
    // match, so the threshold rests on the solid interiors of the bold 20-point glyphs.
    for (int y = 5; y < 5 + h; ++y) {
        for (int x = 10; x < 10 + w; ++x) {
            if (Canvas::Pixel(image, x, y) == RGB(0, 0, 255))
                ++blue;
        }
    }
    EXPECT_GT(blue, 20);
    // Outside the glyphs the background stays.
    EXPECT_EQ(canvas.At(10, 5), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(10 + w + 2, 5 + h / 2), RGB(0, 255, 0));
    qgDeleteFont(font);
    // Deleting a null font must be accepted.
    qgDeleteFont(nullptr);
}

TEST(DrawCallbacks, FontsAreTruncatedToWholePointsAndFallBackToInstalledFaces)
{
    // 13.9999995f is stored just below 14, so only truncation gives 13.
    QG_FONT* f = qgCreateFont("Segoe UI", 13.9999995f, false, true, true, true, 96);
    const wxFont* font = reinterpret_cast<wxFont*>(f);
    EXPECT_EQ(font->GetPointSize(), 13);
    EXPECT_EQ(font->GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(font->GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(font->GetUnderlined());
    // The expectations assume that of these faces only the DejaVu family is installed, so the
    // requested face falls back.
    EXPECT_EQ(font->GetFaceName(), "DejaVu Sans");
    qgDeleteFont(f);

    // An absent face maps to DejaVu Sans Mono when mono is true and to DejaVu Sans otherwise,
    // while a face that is present is kept.
    EXPECT_EQ(qgInstalledFace("Cascadia Code", true), "DejaVu Sans Mono");
    EXPECT_EQ(qgInstalledFace("Segoe UI", false), "DejaVu Sans");
    EXPECT_EQ(qgInstalledFace("DejaVu Serif", false), "DejaVu Serif");

    // The monospace fallback keeps code blocks monospaced.
    Canvas canvas(10, 10);
    QG_FONT* mono = qgCreateFont("Cascadia Code", 10, true, false, false, false, 96);
    int narrow = 0, wide = 0;
    // Equal widths for narrow and wide letters show that the fallback is monospaced; a null height
    // pointer must be accepted.
    qgTextExtent(canvas.graphics(), "iiii", mono, &narrow, nullptr);
    qgTextExtent(canvas.graphics(), "WWWW", mono, &wide, nullptr);
    EXPECT_EQ(narrow, wide);
    EXPECT_GT(narrow, 0);
    qgDeleteFont(mono);
}

TEST(DrawCallbacks, AnOpaqueImageIsDrawnExactly)
{
    // Four RGB pixels, row by row: 2 by 2 pixels of 3 channels each.
    const unsigned char pixels[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    Canvas canvas(10, 10);
    EXPECT_TRUE(qgDrawImage(canvas.graphics(), 3, 4, pixels, 2, 2, 3, qgRGB(255, 255, 255)));
    EXPECT_EQ(canvas.At(3, 4), RGB(10, 20, 30));
    EXPECT_EQ(canvas.At(4, 4), RGB(40, 50, 60));
    EXPECT_EQ(canvas.At(3, 5), RGB(70, 80, 90));
    EXPECT_EQ(canvas.At(4, 5), RGB(100, 110, 120));
    // (5,5) is just past the image, which covers (3,4) to (4,5).
    EXPECT_EQ(canvas.At(5, 5), WHITE);
    // A zero width makes the call fail instead of drawing.
    EXPECT_FALSE(qgDrawImage(canvas.graphics(), 0, 0, pixels, 0, 2, 3, 0));
}

TEST(DrawCallbacks, HalfTransparentPixelsBlendOverThePageColour)
{
    // The test document's image 2: one row of alphas 0, 64, 128, 255 over
    // the colour (200, 100, 50), then an opaque row; decoded with the flags
    // the view uses for this platform.
    QG_IMAGEENTRY cache = {};
    int w = 0, h = 0, channels = 0;
    // The cache holds the decoded pixels until qgdoc_image_cache_clear, so the pointer stays valid
    // through the draw.
    const unsigned char* pixels = qgdoc_image(qg_testdoc_window, &cache, 2, 96, &w, &h, &channels,
                                              QG_IMAGE_DECODE_FLAGS);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(std::make_tuple(w, h, channels), std::make_tuple(4, 2, 4));
    const wxColour page(255, 255, 250);
    Canvas canvas(8, 4, page);
    // The background passed matches the page colour, so a fully transparent pixel must come out as
    // the page.
    ASSERT_TRUE(qgDrawImage(canvas.graphics(), 1, 1, pixels, w, h, channels, qgRGB(255, 255, 250)));
    const int alphas[] = {0, 64, 128, 255};
    const int colour[] = {200, 100, 50}, under[] = {255, 255, 250};
    for (int i = 0; i < 4; ++i) {
        const RGB got = canvas.At(1 + i, 1);
        const int parts[] = {std::get<0>(got), std::get<1>(got), std::get<2>(got)};
        for (int c = 0; c < 3; ++c) {
            // Straight alpha blending rounded to nearest: for alpha 64 and red, (200*64 + 255*191
            // + 127) / 255 = 241; a tolerance of 2 absorbs rounding in the decoder and blitter.
            const int expected = (colour[c] * alphas[i] + under[c] * (255 - alphas[i]) + 127) / 255;
            EXPECT_NEAR(parts[c], expected, 2) << "alpha " << alphas[i] << " channel " << c;
        }
    }
    EXPECT_EQ(canvas.At(1, 2), RGB(200, 100, 50));
    qgdoc_image_cache_clear(&cache);
}

TEST(DrawCallbacks, TheWindowReportsItsSizeAndDpi)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "dpi");
    // The frame is never shown; the child's given size is what the viewport callback must report.
    wxWindow* child = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(120, 70));
    QG_WINDOW* window = reinterpret_cast<QG_WINDOW*>(child);
    EXPECT_EQ(qgGetSystemDPI(window), 96);
    int w = 0, h = 0;
    qgGetViewportSize(window, &w, &h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(120, 70));
    qgGetViewportSize(window, nullptr, nullptr);
    QG_GRAPHICS* g = qgGetGraphicsContext(window);
    ASSERT_NE(g, nullptr);
    qgFreeGraphicsContext(window, g);
    // Freeing a null context must be tolerated.
    qgFreeGraphicsContext(window, nullptr);
    // Deleting the frame also destroys the child window.
    delete frame;
}

// The page renderer through the real callbacks.
class RenderedPage : public ::testing::Test {
protected:
    // frame stays null if Render was never called, and deleting null does nothing.
    void TearDown() override { delete frame; }

    void Render(const std::string& source, int width = 300, int height = 120)
    {
        // doc is kept as a member so that the buffer handed to the view lives as long as the frame
        // does.
        doc = CompileDocument(source);
        frame = new wxFrame(nullptr, wxID_ANY, "page");
        view = new wxQuickGuide(frame, doc.data());
        view->SetSize(0, 0, width, height);
        // A black canvas means that any pixel the renderer leaves unpainted fails the page-colour
        // checks.
        canvas = std::make_unique<Canvas>(width, height, *wxBLACK);
    }

    std::vector<unsigned char> doc;
    wxFrame* frame = nullptr;
    wxQuickGuide* view = nullptr;
    std::unique_ptr<Canvas> canvas;
};

TEST_F(RenderedPage, FillsThePageAndPaintsHighlightsAndHits)
{
    Render("topic 1\ntext[hl=4 indent=1] highlighted note\ntext plain words here\n");
    ASSERT_EQ(view->Search("words", true, false), 1);
    ASSERT_TRUE(view->renderpage(canvas->graphics()));
    // u is two line heights.
    const int lh = view->GetLineHeight(), u = 2 * lh;
    EXPECT_EQ(canvas->At(0, 0), RGB(255, 255, 250));
    EXPECT_EQ(canvas->At(299, 119), RGB(255, 255, 250));
    // The first line's box: the bar at the left, then the fill, up to the
    // right margin.
    EXPECT_EQ(canvas->At(8 + 1, 4 + 1), RGB(245, 163, 174));
    // The pink fill starts one line height after the 8-pixel margin, past the bar, and ends 8
    // pixels before the right edge, where the page colour resumes at x 292.
    EXPECT_EQ(canvas->At(8 + lh + 1, 4 + 1), RGB(253, 231, 233));
    EXPECT_EQ(canvas->At(300 - 8 - 1, 4 + 1), RGB(253, 231, 233));
    EXPECT_EQ(canvas->At(300 - 8, 4 + 1), RGB(255, 255, 250));
    // The bottom row of the first line, 4 + lh - 1, is still filled near x 8 + 2*lh, so the box
    // covers the line's full height.
    EXPECT_EQ(canvas->At(8 + u - 1, 4 + lh - 1), RGB(253, 231, 233));
    // The hit's fill starts right after "plain ".
    const int hitY = 4 + lh + 1;
    int hitPixels = 0;
    const wxImage image = canvas->Snapshot();
    for (int x = 8; x < 300; ++x)
        hitPixels += Canvas::Pixel(image, x, hitY) == RGB(240, 240, 176);
    EXPECT_GT(hitPixels, 10);
}

} // namespace
