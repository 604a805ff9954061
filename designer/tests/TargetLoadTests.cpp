// Target loading: palettes, tool records, images and target settings.
#include "DesignerFixture.h"

#include "Images.h"
#include "Names.h"
#include "ParamTypes.h"
#include "ToolPictures.h"

#include <wx/dcmemory.h>
#include <wx/generic/statbmpg.h>
#include <wx/graphics.h>
#include <wx/sizer.h>

#include <memory>
#include <vector>

namespace {

// A target with every settings key the tests check and three palette sections in file order. Some
// descriptions have a bracketed caption in front of them, and there is a parameter section for the
// sound action. SysFunc's two names are split by a run of spaces, and DefaultString 8 lies below
// the floor of 16.
const char* const test_target =
    "[Settings]\r\n"
    "Label=Test target\r\n"
    "Transfer=m2200cmd\r\n"
    "Properties=props\r\n"
    "SysFunc=beep   wait\r\n"
    "DefaultString=8\r\n"
    "Shared=volume\r\n"
    "[Event]\r\n"
    "start=[Start]When the script starts\r\n"
    "button=Button pressed\r\n"
    "[Action]\r\n"
    "Play=Plays a sound\r\n"
    "sound=[Play sound]Plays a sound file\r\n"
    "[Flow]\r\n"
    "if=Condition\r\n"
    "Else=Otherwise\r\n"
    "[action:sound]\r\n"
    ".syntax=play($vol)\r\n"
    "Volume=[vol:0~100@50]Loudness\r\n";

// A second target with only a label and one compute tool. Loading it shows what each setting and
// palette falls back to when its key or section is absent.
const char* const other_target =
    "[Settings]\r\n"
    "Label=Other\r\n"
    "[Compute]\r\n"
    "set=Sets a variable\r\n";

// Window ids of a palette's controls, in order.
std::vector<int> PaletteIds(PalettePage* page)
{
    std::vector<int> ids;
    // Palette() makes a hidden page's palette when it has none yet, so calling this helper changes
    // HasPalette. ReloadGivesTheSameToolsAndIds relies on this.
    for (wxWindow* child : page->Palette()->GetChildren())
        ids.push_back(child->GetId());
    return ids;
}

std::vector<const ToolInfo*> ToolList(const ZDFrame& f)
{
    std::vector<const ToolInfo*> tools;
    // Tools is a list head, not a tool itself: the chain starts at its next pointer and ends at
    // null.
    for (const ToolInfo* t = f.Tools.next; t; t = t->next)
        tools.push_back(t);
    return tools;
}

const ToolInfo* ToolByKey(const ZDFrame& f, const wxString& key)
{
    for (const ToolInfo* t = f.Tools.next; t; t = t->next)
        if (t->key == key)
            return t;
    return nullptr;
}

bool IsTransparentAt(const BlockImage* image, int x, int y)
{
    const wxImage img = BitmapOf(image).ConvertToImage();
    return img.IsTransparent(x, y);
}

// Whether some pixel in the rectangle is near white (drawn text).
bool HasWhiteIn(const BlockImage* image, const wxRect& r)
{
    const wxImage img = BitmapOf(image).ConvertToImage();
    // GetRight and GetBottom are inclusive, so the strict comparisons skip the last column and
    // row. For wxRect(30, 2, 60, 16), x runs from 30 to 88 and y from 2 to 16. All three channels
    // must be above 230.
    for (int y = r.y; y < r.GetBottom(); ++y)
        for (int x = r.x; x < r.GetRight(); ++x)
            if (img.GetRed(x, y) > 230 && img.GetGreen(x, y) > 230 && img.GetBlue(x, y) > 230)
                return true;
    return false;
}

double CaptionWidth(const wxFont& font, const wxString& caption)
{
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    // Create hands over ownership of the context, so unique_ptr deletes it. The 16 by 16 bitmap
    // only gives the DC something to draw on, and the width comes back unrounded.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    double w = 0, h = 0;
    gc->SetFont(font, *wxWHITE);
    gc->GetTextExtent(caption, &w, &h);
    return w;
}

// Every test here starts from a frame that loaded TEST, chosen by the settings file, with OTHER
// also on disk for switching. The ASSERT in SetUp stops a test whose frame loaded anything else.
class TargetLoad : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        WriteTarget("TEST.vtd", test_target);
        WriteTarget("OTHER.vtd", other_target);
        WriteSettings("[Settings]\r\nTargetModel=TEST\r\n");
        EXPECT_NO_DIALOG(CreateFrame());
        ASSERT_EQ(frame->target_model, "TEST");
    }
};

TEST_F(TargetLoad, FillsEachPaletteInFileOrderWithToolIdsAsWindowIds)
{
    EXPECT_EQ(PaletteIds(frame->m_paletteEvents),
              (std::vector<int>{ToolId("event", "start"), ToolId("event", "button")}));
    EXPECT_EQ(PaletteIds(frame->m_paletteActions),
              (std::vector<int>{ToolId("action", "Play"), ToolId("action", "sound")}));
    EXPECT_EQ(PaletteIds(frame->m_paletteFlow),
              (std::vector<int>{ToolId("flow", "if"), ToolId("flow", "Else")}));
    // TEST has no Compute section, so that palette has no controls.
    EXPECT_TRUE(PaletteIds(frame->m_paletteCompute).empty());

    wxScrolledWindow* actions = frame->m_paletteActions->Palette();
    // Child 1 is the sound control. Its tooltip carries the description with the bracketed caption
    // taken off.
    auto* control = dynamic_cast<wxGenericStaticBitmap*>(actions->GetChildren()[1]);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetName(), "staticBitmap");
    EXPECT_EQ(control->GetToolTipText(), "Plays a sound file");
    wxSizerItem* item = actions->GetSizer()->GetItem(control);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetBorder(), 5);
    EXPECT_EQ(item->GetFlag() & (wxALL | wxEXPAND), wxALL | wxEXPAND);
}

TEST_F(TargetLoad, ToolListIsNewestFirstWithRecordsFilled)
{
    const std::vector<const ToolInfo*> tools = ToolList(*frame);
    ASSERT_EQ(tools.size(), 6u);
    // Each new record goes in front of the list, so the order is the file's order reversed.
    const char* const keys[] = {"Else", "if", "sound", "Play", "button", "start"};
    for (size_t i = 0; i < tools.size(); ++i)
        EXPECT_EQ(tools[i]->key, keys[i]);

    const ToolInfo* sound = ToolByKey(*frame, "sound");
    EXPECT_EQ(sound->category, "action");
    EXPECT_EQ(sound->description, "Plays a sound file");
    // The first template comes from .syntax, the single parameter from the Volume line, and its
    // default from the number after @.
    EXPECT_EQ(sound->templates[0], "play($vol)");
    ASSERT_EQ(sound->plabel.size(), 1u);
    EXPECT_EQ(sound->pdefault[0], "50");
    for (const ToolInfo* t : tools) {
        EXPECT_TRUE(t->listbmp && t->dragbmp) << t->key;
        // Only event tools lack a second drag image.
        EXPECT_EQ(t->dragbmp2 == nullptr, t->category == "event") << t->key;
        EXPECT_EQ(t->listbmp->GetWidth(), 160);
        EXPECT_EQ(t->dragbmp->GetHeight(), 32);
    }
}

TEST_F(TargetLoad, CaptionsKeysAndParameterOffset)
{
    // The palette shows the key, the face the caption.
    const ToolInfo* play = ToolByKey(*frame, "Play");
    const ToolInfo* sound = ToolByKey(*frame, "sound");
    // The list image shows the key from x 30, and the two drag images show their caption from x
    // 24. White pixels there mean text was drawn.
    EXPECT_TRUE(HasWhiteIn(play->listbmp.get(), wxRect(30, 2, 60, 16)));
    EXPECT_TRUE(HasWhiteIn(play->dragbmp.get(), wxRect(24, 2, 60, 20)));
    EXPECT_TRUE(HasWhiteIn(play->dragbmp2.get(), wxRect(24, 2, 60, 20)));

    for (const ToolInfo* t : {play, sound}) {
        const wxString caption = t == play ? "play" : "Play sound";
        const double w = CaptionWidth(frame->Fonts[1].Get(), caption);
        // The offset is the caption width rounded to the nearest pixel plus 36, but at least 50. A
        // width of 40.4 gives 76; a width of 12 gives 48, which is raised to 50.
        EXPECT_EQ(ParamOffsetOf(*t), std::max(int(w + 0.5) + 36, 50)) << caption;
    }
    // A caption narrower than 14 pixels still leaves 50 pixels.
    EXPECT_GE(ParamOffsetOf(*ToolByKey(*frame, "if")), 50);
}

TEST_F(TargetLoad, ElseInAnyCaseUsesTheElseImages)
{
    // The flow face has its notch where the else face is solid.
    const ToolInfo* ifTool = ToolByKey(*frame, "if");
    const ToolInfo* elseTool = ToolByKey(*frame, "Else");
    // Pixel (14, 1) is transparent in the flow face's notch but drawn on both else faces, so the
    // capitalised key still chose the else images.
    EXPECT_TRUE(IsTransparentAt(ifTool->dragbmp.get(), 14, 1));
    EXPECT_FALSE(IsTransparentAt(elseTool->dragbmp.get(), 14, 1));
    EXPECT_FALSE(IsTransparentAt(elseTool->dragbmp2.get(), 14, 1));
    EXPECT_EQ(elseTool->id, ToolId("flow", "Else"));
    // The id follows the key as written, so "else" in lower case names a different tool.
    EXPECT_NE(elseTool->id, ToolId("flow", "else"));
}

TEST_F(TargetLoad, AppliesTheTargetSettings)
{
    EXPECT_EQ(frame->transfer_program, "m2200cmd");
    EXPECT_EQ(frame->properties_program, "props");
    // SysFunc's names split at the run of spaces into two entries, with no empty one between them.
    ASSERT_EQ(sysfuncs.size(), 2u);
    EXPECT_EQ(sysfuncs[0], "beep");
    EXPECT_EQ(sysfuncs[1], "wait");
    EXPECT_EQ(default_string_size, 16); // DefaultString 8 is raised to 16
    ASSERT_NE(frame->SharedParams.next, nullptr);
    EXPECT_EQ(frame->SharedParams.next->name, "volume");
    EXPECT_EQ(theZDApp->help_context, 0); // TEST is no known model
}

TEST_F(TargetLoad, ReloadGivesTheSameToolsAndIds)
{
    // Whether the palettes of the hidden pages were made before the reload
    // or are made after it.
    for (bool madeBefore : {false, true}) {
        // A fresh frame each round, so the hidden actions palette starts unmade either way.
        DestroyFrame();
        EXPECT_NO_DIALOG(CreateFrame());
        ASSERT_FALSE(frame->m_paletteActions->HasPalette());
        const std::vector<int> events = {ToolId("event", "start"), ToolId("event", "button")};
        const std::vector<int> actions = {ToolId("action", "Play"), ToolId("action", "sound")};
        if (madeBefore) {
            EXPECT_EQ(PaletteIds(frame->m_paletteActions), actions);
        }
        // An empty name is expected to load the same target again.
        ASSERT_TRUE(frame->LoadTarget(wxString()));
        // Reloading refills a palette that exists but makes none that did not.
        EXPECT_EQ(frame->m_paletteActions->HasPalette(), madeBefore);
        EXPECT_EQ(PaletteIds(frame->m_paletteEvents), events) << madeBefore;
        EXPECT_EQ(PaletteIds(frame->m_paletteActions), actions) << madeBefore;
        // The counts equal those of a first load, so the reload replaces tools and system
        // functions instead of appending to them.
        EXPECT_EQ(ToolList(*frame).size(), 6u);
        EXPECT_EQ(sysfuncs.size(), 2u);
        // Shared parameters are refilled, not added to.
        ASSERT_NE(frame->SharedParams.next, nullptr);
        EXPECT_EQ(frame->SharedParams.next->next, nullptr);
    }
}

TEST_F(TargetLoad, MissingFileChangesNothing)
{
    // Pointers to the first control and the newest record are kept so that identity, not only
    // equal contents, shows nothing was rebuilt.
    wxWindow* firstEvent = frame->m_paletteEvents->Palette()->GetChildren()[0];
    const ToolInfo* newest = frame->Tools.next;
    EXPECT_FALSE(frame->LoadTarget("NOPE"));
    EXPECT_EQ(frame->target_model, "TEST");
    EXPECT_EQ(frame->m_paletteEvents->Palette()->GetChildren()[0], firstEvent);
    EXPECT_EQ(frame->Tools.next, newest);
    EXPECT_EQ(frame->transfer_program, "m2200cmd");
    EXPECT_EQ(sysfuncs.size(), 2u);
}

TEST_F(TargetLoad, AnotherTargetReplacesEverything)
{
    // Also the tools of palettes not made yet.
    ASSERT_FALSE(frame->m_paletteFlow->HasPalette());
    ASSERT_TRUE(frame->LoadTarget("other")); // found ignoring case
    // target_model keeps the name as passed, not as the file is spelled.
    EXPECT_EQ(frame->target_model, "other");
    EXPECT_TRUE(PaletteIds(frame->m_paletteEvents).empty());
    EXPECT_TRUE(PaletteIds(frame->m_paletteActions).empty());
    EXPECT_TRUE(PaletteIds(frame->m_paletteFlow).empty());
    EXPECT_EQ(PaletteIds(frame->m_paletteCompute), std::vector<int>{ToolId("compute", "set")});
    EXPECT_EQ(ToolList(*frame).size(), 1u);
    EXPECT_TRUE(sysfuncs.empty());
    // Without a DefaultString key the size is 100, and the other settings fall back to empty as
    // well.
    EXPECT_EQ(default_string_size, 100);
    EXPECT_EQ(frame->SharedParams.next, nullptr);
    EXPECT_EQ(frame->transfer_program, "");
}

class DefaultString : public DesignerFixture {};

TEST_F(DefaultString, IsClampedAt16)
{
    struct Case {
        const char* value;
        int size;
    } cases[] = {{"8", 16}, {"16", 16}, {"17", 17}, {"0x40", 64}, {"abc", 16}, {nullptr, 100}};
    for (const Case& c : cases) {
        std::string text = "[Settings]\r\n";
        if (c.value)
            text += std::string("DefaultString=") + c.value + "\r\n";
        WriteTarget("T.vtd", text);
        EXPECT_NO_DIALOG(CreateFrame());
        EXPECT_EQ(default_string_size, c.size) << (c.value ? c.value : "(none)");
        // The frame is destroyed so that the next case's CreateFrame makes a new one.
        DestroyFrame();
    }
}

TEST(HelpContext, BitsOfTheKnownModels)
{
    struct Case {
        const char* model;
        int mask;
    } cases[] = {{"M1630", 1}, {"M2200", 2}, {"M2255", 2}, {"M2258", 4},
                 {"m2255", 0}, {"M9999", 0}, {"", 0}};
    for (const Case& c : cases) {
        // Cleared before each case so the mask shows only the bits that model sets. Model names
        // match case-sensitively, so m2255 sets none.
        theZDApp->help_context = 0;
        SetHelpContext(c.model);
        EXPECT_EQ(theZDApp->help_context, c.mask) << c.model;
    }
    // Starting from bit 1, M2258 leaves 5, so the call adds its bit instead of replacing the
    // value.
    theZDApp->help_context = 1;
    SetHelpContext("M2258");
    EXPECT_EQ(theZDApp->help_context, 5);
}

class ShippedTarget : public DesignerFixture {};

TEST_F(ShippedTarget, M2255FillsThePalettes)
{
    CopyShippedTarget();
    EXPECT_NO_DIALOG(CreateFrame());
    EXPECT_EQ(frame->target_model, "M2255");
    EXPECT_FALSE(PaletteIds(frame->m_paletteEvents).empty());
    EXPECT_FALSE(PaletteIds(frame->m_paletteActions).empty());
    EXPECT_FALSE(PaletteIds(frame->m_paletteFlow).empty());
    EXPECT_EQ(theZDApp->help_context, 2);
    // The control total across the four pages equals the tool count, one control per tool. Reading
    // each palette through PaletteIds also makes the hidden ones.
    size_t controls = PaletteIds(frame->m_paletteEvents).size() + PaletteIds(frame->m_paletteActions).size() +
                      PaletteIds(frame->m_paletteFlow).size() + PaletteIds(frame->m_paletteCompute).size();
    EXPECT_EQ(ToolList(*frame).size(), controls);
}

} // namespace
