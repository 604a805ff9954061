// The tool images a target load makes, pixel for pixel against the plain
// way of making them: decode the set's picture, draw the text in white
// through a graphics context over a memory DC, and mask black again. The
// loader may share decoding and drawing work between tools, but its
// pictures, masks and parameter offsets must stay exactly these.
#include "DesignerFixture.h"

#include "Folders.h"
#include "Images.h"
#include "TargetFile.h"
#include "ToolPictures.h"

#include <wx/aui/auibook.h>
#include <wx/aui/tabart.h>
#include <wx/dcmemory.h>
#include <wx/generic/statbmpg.h>
#include <wx/graphics.h>
#include <wx/mstream.h>
#include <wx/panel.h>

#include "images/icon_about.xpm"
#include "images/icon_window.xpm"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keys and captions that stress the text drawing: long ones that run past
// the picture, letters outside ASCII, an empty caption, an Else in capitals,
// and the same set used by several tools in a row.
const char* const varied_target =
    "[Settings]\r\n"
    "Label=Images\r\n"
    "[Event]\r\n"
    "start=[When started]Runs first\r\n"
    "press=Button pressed\r\n"
    "averyveryverylongeventkeythatrunspasttheend=[A caption far too long for any block face]x\r\n"
    "[Action]\r\n"
    "Lautst\xC3\xA4rke=[Lautst\xC3\xA4rke \xC3\xA4ndern]Changes the volume\r\n"
    "play=[]Plays\r\n"
    "wait=[Wait]Waits\r\n"
    "[Flow]\r\n"
    "if=[If]Condition\r\n"
    "ELSE=[Otherwise]Other branch\r\n"
    "else=Else branch\r\n"
    "loop=[Repeat]Loops\r\n"
    "[Compute]\r\n"
    "set=[Set field]Sets a field\r\n"
    "W=[W]Narrow\r\n";

struct PlainImage {
    wxBitmap bitmap;
    double textWidth = 0;
};

PlainImage MakePlainImage(DesignerImage picture, const wxString& text, const wxFont& font,
                          double x, double y)
{
    PlainImage made;
    const EmbeddedImage e = GetEmbeddedImage(picture);
    wxMemoryInputStream in(e.data, e.size);
    wxImage image;
    if (!image.LoadFile(in, wxBITMAP_TYPE_PNG))
        return made;
    if (image.HasAlpha())
        image.ClearAlpha();
    made.bitmap = wxBitmap(image, -1);
    made.bitmap.SetMask(new wxMask(made.bitmap, *wxBLACK));
    {
        wxMemoryDC dc(made.bitmap);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        double height = 0;
        gc->SetFont(font, *wxWHITE);
        gc->DrawText(text, x, y);
        gc->GetTextExtent(text, &made.textWidth, &height);
    }
    made.bitmap.SetMask(new wxMask(made.bitmap, *wxBLACK));
    return made;
}

// Pixels with the mask applied, and the mask itself: equal images show
// the same on every background.
::testing::AssertionResult SameImage(const wxBitmap& actual, const wxBitmap& expected)
{
    if (!actual.IsOk() || !expected.IsOk())
        return ::testing::AssertionFailure() << "bitmap not valid";
    if (actual.GetSize() != expected.GetSize())
        return ::testing::AssertionFailure() << "size differs";
    if (actual.GetDepth() != expected.GetDepth())
        return ::testing::AssertionFailure() << "depth differs";
    if ((actual.GetMask() == nullptr) != (expected.GetMask() == nullptr))
        return ::testing::AssertionFailure() << "one has a mask, the other not";
    if (actual.HasAlpha() != expected.HasAlpha())
        return ::testing::AssertionFailure() << "one has alpha, the other not";
    const wxImage a = actual.ConvertToImage(), b = expected.ConvertToImage();
    const int w = a.GetWidth(), h = a.GetHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool clearA = a.IsTransparent(x, y), clearB = b.IsTransparent(x, y);
            if (clearA != clearB)
                return ::testing::AssertionFailure() << "transparency differs at " << x << "," << y;
            if (clearA)
                continue;
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y)
                || a.GetBlue(x, y) != b.GetBlue(x, y))
                return ::testing::AssertionFailure() << "colour differs at " << x << "," << y;
        }
    return ::testing::AssertionSuccess();
}

class StartupImages : public DesignerFixture {
protected:
    // Every tool's palette picture (also on its palette control), face and
    // second face, and its parameter offset, against the plain way.
    void ExpectPlainImagesForEveryTool(const IniFile& file)
    {
        // The palette controls are made with their palettes.
        for (PalettePage* page : {frame->m_paletteEvents, frame->m_paletteActions, frame->m_paletteFlow,
                                  frame->m_paletteCompute})
            page->Palette();
        int tools = 0;
        for (const ToolInfo* t = frame->Tools.next; t; t = t->next, ++tools) {
            SCOPED_TRACE(std::string(t->category.utf8_str()) + ":" + std::string(t->key.utf8_str()));
            wxString section = t->category;
            section[0] = wxToupper(section[0]);
            const wxString caption =
                SplitPaletteEntry(t->key, file.GetString(section, t->key, wxString())).caption;
            const ToolImageSet set = ToolImagesFor(t->category, t->key);

            const PlainImage palette = MakePlainImage(set.palette, t->key, frame->Fonts[0].Get(), 30, 2);
            EXPECT_TRUE(SameImage(BitmapOf(t->listbmp.get()), palette.bitmap)) << "palette picture";
            auto* control = dynamic_cast<wxGenericStaticBitmap*>(frame->FindWindow(t->id));
            ASSERT_NE(control, nullptr);
            EXPECT_TRUE(SameImage(control->GetBitmap(), palette.bitmap)) << "palette control";

            const PlainImage face = MakePlainImage(set.face, caption, frame->Fonts[1].Get(), 24, 2);
            EXPECT_TRUE(SameImage(BitmapOf(t->dragbmp.get()), face.bitmap)) << "face";
            EXPECT_EQ(ParamOffsetOf(*t), std::max(int(face.textWidth + 0.5) + 36, 50));
            if (set.face2 == IMG_COUNT) {
                EXPECT_EQ(t->dragbmp2, nullptr);
            } else {
                const PlainImage face2 = MakePlainImage(set.face2, caption, frame->Fonts[1].Get(), 24, 2);
                ASSERT_NE(t->dragbmp2, nullptr);
                EXPECT_TRUE(SameImage(BitmapOf(t->dragbmp2.get()), face2.bitmap)) << "second face";
            }
        }
        EXPECT_GT(tools, 0);
    }
};

TEST_F(StartupImages, VariedKeysAndCaptionsMatchThePlainDrawing)
{
    WriteTarget("IMG.vtd", varied_target);
    WriteSettings("[Settings]\r\nTargetModel=IMG\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    ExpectPlainImagesForEveryTool(IniFile(JoinPath(targetFolder, "IMG.vtd")));

    // A second load draws the same again (shared work must not leak the
    // first load's text into the next).
    ASSERT_TRUE(frame->LoadTarget(wxString()));
    ExpectPlainImagesForEveryTool(IniFile(JoinPath(targetFolder, "IMG.vtd")));
}

TEST_F(StartupImages, ShippedTargetMatchesThePlainDrawing)
{
    CopyShippedTarget();
    WriteSettings("[Settings]\r\nTargetModel=M2255\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    ExpectPlainImagesForEveryTool(IniFile(JoinPath(targetFolder, "M2255.vtd")));
}

// Palette entries of one palette page.
std::vector<PaletteToolControl*> PaletteControls(PalettePage* page)
{
    std::vector<PaletteToolControl*> controls;
    for (wxWindow* child : page->Palette()->GetChildren())
        if (auto* control = dynamic_cast<PaletteToolControl*>(child))
            controls.push_back(control);
    return controls;
}

TEST_F(StartupImages, PicturesAreDrawnWhenFirstShownOrAskedFor)
{
    // A target load draws no picture: a palette entry draws its own when
    // its page is first painted, a face when first asked for (the tests
    // above show that what is drawn then is the plain drawing).
    WriteTarget("IMG.vtd", varied_target);
    WriteSettings("[Settings]\r\nTargetModel=IMG\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    PalettePage* const pages[4] = {frame->m_paletteEvents, frame->m_paletteActions, frame->m_paletteFlow,
                                   frame->m_paletteCompute};
    for (PalettePage* page : pages) {
        ASSERT_FALSE(PaletteControls(page).empty());
        for (PaletteToolControl* control : PaletteControls(page))
            EXPECT_FALSE(control->IsPictureDrawn()) << control->GetId();
    }
    for (const ToolInfo* t = frame->Tools.next; t; t = t->next) {
        const auto* face = dynamic_cast<const ToolPicture*>(t->dragbmp.get());
        ASSERT_NE(face, nullptr);
        EXPECT_FALSE(face->IsDrawn());
        EXPECT_EQ(t->paramoffset, 0) << "the caption is measured on the face";
        // Its size is known without drawing it.
        EXPECT_EQ(wxSize(face->GetWidth(), face->GetHeight()), PictureSize(ToolImagesFor(t->category, t->key).face));
    }

    // Showing the window paints the selected page; another page is painted
    // when the user selects it.
    frame->Show();
    frame->m_notebook->SetSelection(frame->m_notebook->GetPageIndex(frame->m_paletteFlow));
    const std::vector<PaletteToolControl*> flow = PaletteControls(frame->m_paletteFlow);
    const auto allDrawn = [&flow] {
        return std::all_of(flow.begin(), flow.end(), [](PaletteToolControl* c) { return c->IsPictureDrawn(); });
    };
    for (int round = 0; round < 500 && !allDrawn(); ++round)
        wxYield();
    EXPECT_TRUE(allDrawn());
    for (PaletteToolControl* control : PaletteControls(frame->m_paletteCompute))
        EXPECT_FALSE(control->IsPictureDrawn()) << "a page never shown";

    const ToolInfo* tool = frame->Tools.next;
    EXPECT_GE(ParamOffsetOf(*tool), 50);
    EXPECT_TRUE(dynamic_cast<const ToolPicture*>(tool->dragbmp.get())->IsDrawn());
    EXPECT_TRUE(BitmapOf(tool->dragbmp.get()).IsOk());
}

TEST_F(StartupImages, FontsAreTheToolkitsPixelHeightFonts)
{
    // The main window finds its fonts' point sizes its own way; they must
    // be the fonts the toolkit makes for those pixel heights.
    WriteTarget("IMG.vtd", varied_target);
    WriteSettings("[Settings]\r\nTargetModel=IMG\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    const int heights[2] = {13, 18};
    for (int i = 0; i < 2; ++i) {
        const wxFont toolkit(wxSize(0, heights[i]), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                             wxFONTWEIGHT_BOLD, false, wxEmptyString, wxFONTENCODING_DEFAULT);
        EXPECT_EQ(frame->Fonts[i].Get().GetNativeFontInfoDesc(), toolkit.GetNativeFontInfoDesc()) << i;
        EXPECT_EQ(frame->Fonts[i].Get().GetFractionalPointSize(), toolkit.GetFractionalPointSize()) << i;
        EXPECT_TRUE(frame->Fonts[i].Get() == toolkit) << i;
    }
}

TEST_F(StartupImages, NotebookTabsAreMeasuredAsWhenAddedOneByOne)
{
    // The main window holds the tab height while it adds its pages; once
    // built, the tabs must be as high as a notebook that measured each page.
    WriteTarget("IMG.vtd", varied_target);
    WriteSettings("[Settings]\r\nTargetModel=IMG\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    wxFrame plain(nullptr, wxID_ANY, "plain");
    auto* notebook = new wxAuiNotebook(&plain, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
    for (const char* caption : {"Events", "Actions", "Flow", "Compute", "Info"})
        notebook->AddPage(new wxPanel(notebook), caption, notebook->GetPageCount() == 0);
    notebook->SetArtProvider(new wxAuiSimpleTabArt);
    EXPECT_EQ(frame->m_notebook->GetTabCtrlHeight(), notebook->GetTabCtrlHeight());
    EXPECT_GT(frame->m_notebook->GetTabCtrlHeight(), 10);
}

TEST_F(StartupImages, PictureSizesAreTheDecodedSizes)
{
    // Sizes come from the PNG headers, before any picture is decoded.
    for (int i = IMG_TOOL_EVENT_PALETTE; i < IMG_COUNT; ++i) {
        const auto which = DesignerImage(i);
        std::unique_ptr<wxBitmap> decoded(LoadPngBitmap(which));
        ASSERT_TRUE(decoded->IsOk()) << i;
        EXPECT_EQ(PictureSize(which), decoded->GetSize()) << i;
    }
    EXPECT_EQ(PictureSize(IMG_COUNT), wxSize(0, 0));
}

TEST_F(StartupImages, MarkImagesAreTheDecodedPictures)
{
    // Decoding once and handing out copies gives each caller a bitmap of
    // its own: drawing on one leaves the next untouched.
    for (DesignerImage which : {IMG_MARK_INSERT, IMG_MARK_EVENT_TAIL, IMG_TOOL_ACTION_FACE}) {
        std::unique_ptr<wxBitmap> first(LoadPngBitmap(which));
        {
            wxMemoryDC dc(*first);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(0, 0, first->GetWidth(), first->GetHeight());
        }
        std::unique_ptr<wxBitmap> second(LoadPngBitmap(which));
        const EmbeddedImage e = GetEmbeddedImage(which);
        std::unique_ptr<wxBitmap> fresh(LoadPngBitmap(e.data, e.size));
        EXPECT_TRUE(SameImage(*second, *fresh)) << which;
    }
}

TEST(XpmPictures, DecodeAsTheToolkitDecodes)
{
    // The icons' form, and forms the toolkit's decoder is left to: two
    // characters per pixel, a colour named by name.
    static const char* const twoPerPixel[] = {"2 1 2 2", "aa c #102030", "bb c None", "aabb"};
    static const char* const named[] = {"2 1 2 1", "a c red", "b c #FFFFFF", "ab"};
    static const char* const opaque[] = {"2 2 2 1", "a c #FF00FF", "b c #FF00FE", "ab", "ba"};
    const struct Case {
        const char* name;
        const char* const* xpm;
    } cases[] = {{"window icon", icon_window_xpm},   {"about icon", icon_about_xpm}, {"two per pixel", twoPerPixel},
                 {"named colour", named},           {"no transparent pixel", opaque}};
    for (const Case& c : cases) {
        const wxImage ours = DecodeXpmPicture(c.xpm);
        const wxImage toolkit(c.xpm);
        ASSERT_TRUE(ours.IsOk()) << c.name;
        ASSERT_EQ(ours.GetSize(), toolkit.GetSize()) << c.name;
        EXPECT_EQ(ours.HasMask(), toolkit.HasMask()) << c.name;
        for (int y = 0; y < ours.GetHeight(); ++y) {
            for (int x = 0; x < ours.GetWidth(); ++x) {
                ASSERT_EQ(ours.IsTransparent(x, y), toolkit.IsTransparent(x, y)) << c.name << " " << x << "," << y;
                if (!ours.IsTransparent(x, y)) {
                    ASSERT_EQ(ours.GetRed(x, y), toolkit.GetRed(x, y)) << c.name;
                    ASSERT_EQ(ours.GetGreen(x, y), toolkit.GetGreen(x, y)) << c.name;
                    ASSERT_EQ(ours.GetBlue(x, y), toolkit.GetBlue(x, y)) << c.name;
                }
            }
        }
    }
    EXPECT_EQ(GetWindowIcon().GetWidth(), 32);
    EXPECT_EQ(GetAboutIcon().GetWidth(), 64);
}

} // namespace
