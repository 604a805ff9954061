// The two screenshots in the designer's help document, taken from the main
// window on the shipped M2255 target with a small design on the worksheet:
//   worksheet.png  the whole window, scaled down to fit the help window;
//   export.png     a block marked with a warning, and the warning's tip.
// tools/images/make_designer_help_images.sh runs this with
// DESIGNER_HELP_IMAGES set to the document's image folder to renew them;
// otherwise the pictures go to <build>/screenshots for looking only.
#include "DocumentTestHelpers.h"

#include "ToolInfo.h"

#include <qgtest_window.h>

#include <wx/image.h>
#include <wx/tipwin.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// The images may be at most this wide to fit the help window's page.
const int PageWidth = 440;

// A press event holding an If (with a key press) and its Else (with a
// beep), then a counter step; a start event that sets the counter.
wxString OverviewDesign()
{
    const int press = ToolId("event", "press"), boot = ToolId("event", "boot");
    wxString d;
    d << press << "\t16 16\t3\t1\n"
      << ToolId("flow", "if") << "\t8 26\t1\t\"count\"\t2\t3\n"
      << ToolId("action", "key") << "\t8 26\t0\t40\t0\n"
      << ToolId("flow", "else") << "\t8 78\t1\n"
      << ToolId("action", "beep") << "\t8 26\t0\t880\t200\n"
      << ToolId("compute", "change") << "\t8 142\t0\t\"count\"\t1\n"
      << boot << "\t16 208\t1\n"
      << ToolId("compute", "set") << "\t8 26\t0\t\"count\"\t0\n";
    return d;
}

// A release event with a key press and a counter step whose store field
// has an invalid name, which the block checks mark.
wxString WarningDesign()
{
    wxString d;
    d << ToolId("event", "release") << "\t16 16\t2\t2\n"
      << ToolId("action", "key") << "\t8 26\t0\t41\t0\n"
      << ToolId("compute", "change") << "\t8 52\t0\t\"my count\"\t1\n";
    return d;
}

class HelpImages : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DocumentTest::SetUp());
        frame->SetSize(720, 480);
        frame->Move(0, 0);
        frame->Show();
        ASSERT_TRUE(YieldUntil([&] { return frame->IsShownOnScreen(); }));
        // Once the splitters have centred themselves at their first idle
        // time, the worksheet gets the larger part, and the start-up timer
        // does not move it back.
        frame->StartupTicks = 0;
        Flush();
        frame->m_splitterMain->SetSashPosition(340);
    }

    void Save(const wxImage& image, const wxString& name)
    {
        wxString folder;
        if (wxGetEnv("DESIGNER_HELP_IMAGES", &folder))
            EXPECT_TRUE(image.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG)) << name;
        else
            SaveScreenShot(image, "designer-help-image-" + name);
    }

    void ShowDesign(const wxString& design)
    {
        frame->UnSerializeAll(design, false);
        frame->SeparateEventBlocks();
        frame->UpdateVirtualSize();
        frame->m_worksheet->Refresh();
        PaintNow(frame);
    }
};

TEST_F(HelpImages, Worksheet)
{
    ShowDesign(OverviewDesign());
    // The If block shows its values in the parameter grid.
    Block* ifBlock = frame->Root.m_next->m_children->m_next;
    frame->SetBlockFocus(ifBlock, false);
    frame->RefreshParameters();
    frame->UpdateFocusMark();
    PaintNow(frame);

    wxImage shot = ScreenShot({frame});
    const int height = shot.GetHeight() * PageWidth / shot.GetWidth();
    shot.Rescale(PageWidth, height, wxIMAGE_QUALITY_HIGH);
    Save(shot, "worksheet");
}

TEST_F(HelpImages, Export)
{
    ShowDesign(WarningDesign());
    ASSERT_GT(frame->CheckEventConflicts(), 0);
    Block* marked = frame->Root.m_next->m_children->m_next->m_next;
    ASSERT_FALSE(marked->m_warning.empty());
    PaintNow(frame);

    // The tip opens at the mouse, which rests on the warning triangle at
    // the block's top left corner.
    const Block* event = frame->Root.m_next;
    const wxPoint block(event->m_x + marked->m_x, event->m_y + marked->m_y);
    const wxPoint mark = frame->m_worksheet->CalcScrolledPosition(block) + wxPoint(12, 12);
    wxUIActionSimulator().MouseMove(frame->m_worksheet->ClientToScreen(mark));
    wxYield();
    frame->ShowMessage(marked->m_warning, 0, 200);
    std::vector<wxWindow*> windows = {frame};
    wxRect area(frame->m_worksheet->GetScreenPosition(), wxSize(PageWidth, 110));
    if (frame->TipWindow) {
        EXPECT_TRUE(YieldUntil([&] { return frame->TipWindow->IsShownOnScreen(); }));
        windows.push_back(frame->TipWindow);
        area.Union(frame->TipWindow->GetScreenRect());
    }
    const wxImage shot = ScreenShot(windows);

    // The worksheet's corner with the block and the tip, in the picture's
    // coordinates, which start at the top left of all windows.
    wxRect all;
    for (wxWindow* w : windows)
        all = all.IsEmpty() ? w->GetScreenRect() : all.Union(w->GetScreenRect());
    area.Offset(-all.GetPosition());
    area.width = std::min(area.width, PageWidth);
    area.Intersect(wxRect(shot.GetSize()));
    Save(shot.GetSubImage(area), "export");
}

} // namespace
