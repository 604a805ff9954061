// The Help command of the main window: where and how the help window opens,
// what a second request does, the context mask following the target, and
// the Help tool's drop-down menu.
#include "DocumentTestHelpers.h"

#include "Folders.h"
#include "ToolInfo.h"
#include "ZDApp.h"

#include <qgframe.h>
#include <qgtest_handler.h>
#include <qgtest_stacking.h>
#include <qgtest_window.h>
#include <quickguide.h>

#include <wx/app.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/uiaction.h>

#include <functional>

extern const unsigned char veskblocks_help[];

namespace {

// The About box, counted and closed with OK.
class AcceptAbout : public wxExpectModalBase<wxGenericAboutDialog, AcceptAbout> {
public:
    explicit AcceptAbout(int* shown) : m_shown(shown) {}

protected:
    int OnInvoked(wxGenericAboutDialog*) const override
    {
        ++*m_shown;
        return wxID_OK;
    }

private:
    int* m_shown;
};

class HelpCommand : public DocumentTest {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        CopyShippedTarget();
        WriteSettings("[Settings]\r\nTargetModel=M2255\r\n");
        EXPECT_NO_DIALOG(frame = recording = new PopupRecordingFrame);
        frame->script_folder = root;
        frame->Move(20, 20);
        frame->Show();
        ASSERT_TRUE(YieldUntil([&] { return frame->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        DesignerFixture::TearDown();
        // The help window is the main window's child and goes with it.
        EXPECT_TRUE(YieldUntil([] { return !AnyHelpWindow(); }));
    }

    // F1 pressed on the keyboard while the main window has the focus.
    void PressF1()
    {
        frame->Raise();
        frame->m_worksheet->SetFocus();
        YieldUntil([&] { return frame->m_worksheet->HasFocus(); });
        wxUIActionSimulator sim;
        sim.Char(WXK_F1);
        wxYield();
        Flush();
    }
    // A real click on the Help tool, `x` pixels right of its left edge.
    void ClickHelpTool(int x)
    {
        frame->Raise();
        Flush();
        wxYield();
        const wxRect rect = frame->m_toolbar->GetToolRect(wxID_HELP);
        wxUIActionSimulator sim;
        sim.MouseMove(frame->m_toolbar->ClientToScreen(wxPoint(rect.x + x, rect.y + rect.height / 2)));
        wxYield();
        sim.MouseClick();
        wxYield();
        Flush();
    }
    // The Help item of the Help tool's drop-down menu.
    void ChooseFromHelpMenu(int id)
    {
        const wxRect rect = frame->m_toolbar->GetToolRect(wxID_HELP);
        recording->choose = id;
        ClickHelpTool(rect.width - 3);
        recording->choose = 0;
    }
    void CloseHelpWindow(wxQuickGuideFrame* help)
    {
        help->Close();
        ASSERT_TRUE(YieldUntil([] { return !AnyHelpWindow(); }));
    }
    // Waits for the help window to open and be shown.
    wxQuickGuideFrame* WaitForHelpWindow()
    {
        wxQuickGuideFrame* help = nullptr;
        YieldUntil([&] {
            help = HelpWindow();
            return help && help->IsShownOnScreen();
        });
        return help;
    }

    PopupRecordingFrame* recording = nullptr;
};

TEST_F(HelpCommand, EveryWayOpensTheWindowBesideTheMainWindowOnTopicOne)
{
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"F1", [&] { PressF1(); }},
        {"Help tool", [&] { ClickHelpTool(frame->m_toolbar->GetToolRect(wxID_HELP).height / 2); }},
        {"Help menu item", [&] { ChooseFromHelpMenu(wxID_HELP); }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        frame->SetStatusText("Saved script");
        way();
        wxQuickGuideFrame* help = WaitForHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(qg_IsOpen());
        EXPECT_EQ(help->GetParent(), frame);
        EXPECT_EQ(help->GetTitle(), "Vesk Blocks Help");
        EXPECT_EQ(help->GetContent(), veskblocks_help);
        EXPECT_EQ(help->GetSize(), wxSize(500, 600));
        const wxRect main = frame->GetScreenRect();
        EXPECT_EQ(help->GetScreenPosition(), wxPoint(main.GetRight(), main.y));
        EXPECT_EQ(qg_GetTopic(), 1);
        EXPECT_EQ(help->GetContextMask(), 2u); // the M2255's family
        EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "");
        CloseHelpWindow(help);
    }
}

TEST_F(HelpCommand, SecondF1RaisesTheWindowAndKeepsItsPage)
{
    PressF1();
    wxQuickGuideFrame* help = WaitForHelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(qg_SetTopic(7));
    help->SetSize(520, 580);

    frame->Raise();
    ASSERT_TRUE(YieldUntil([&] { return IsInFrontOf(frame, help); }));
    PressF1();
    EXPECT_EQ(HelpWindow(), help);
    EXPECT_TRUE(YieldUntil([&] { return IsInFrontOf(help, frame); }));
    EXPECT_EQ(qg_GetTopic(), 7);
    EXPECT_EQ(help->GetSize(), wxSize(520, 580));
}

TEST_F(HelpCommand, AfterTheUserClosedItTheNextF1OpensANewWindowPlacedAfresh)
{
    PressF1();
    wxQuickGuideFrame* help = WaitForHelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(qg_SetTopic(7));
    CloseHelpWindow(help);
    EXPECT_FALSE(qg_IsOpen());

    frame->Move(60, 80);
    YieldUntil([&] { return frame->GetScreenPosition() == wxPoint(60, 80); });
    PressF1();
    help = WaitForHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(qg_GetTopic(), 1);
    const wxRect main = frame->GetScreenRect();
    EXPECT_EQ(help->GetScreenPosition(), wxPoint(main.GetRight(), main.y));
}

// Opening scripts of other installed targets while the help window is open.
TEST_F(HelpCommand, TheContextMaskFollowsTheTargetWhileTheWindowIsOpen)
{
    // A second target of the M2258 family, and one without a family.
    const std::string pressOnly = "[Event]\r\npress=[Pressed]A button is pressed\r\n"
                                  "[event:press]\r\n.event=event press(button)\r\n"
                                  "Button=[!n:0~6@0]Which button\r\n";
    WriteTarget("M2258.vtd", "[Settings]\r\nLabel=Card player\r\n" + pressOnly);
    WriteTarget("OTHER.vtd", "[Settings]\r\nLabel=Other board\r\n" + pressOnly);
    frame->target_list.Add("M2258 - Card player");
    frame->target_list.Add("OTHER - Other board");
    wxString design;
    design << ToolId("event", "press") << "\t40 30\t0\t1\n";

    PressF1();
    wxQuickGuideFrame* help = WaitForHelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->GetContextMask(), 2u);

    const struct {
        const char* model;
        uint32_t windowMask;
    } steps[] = {
        {"M2258", 4},
        {"M2255", 2},
        {"OTHER", 2}, // no family: the window keeps what it shows
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.model);
        const wxString path = JoinPath(root, wxString(step.model) + ".vsk");
        WriteScriptByHand(path, step.model, "", design);
        wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(path));
        ASSERT_EQ(frame->target_model, step.model);
        EXPECT_EQ(help->GetContextMask(), step.windowMask);
        EXPECT_EQ(HelpWindow(), help);
    }

    // Asked for again, the window takes the application's mask, which is
    // empty for a target without a family: only unconditional paragraphs
    // show then.
    EXPECT_EQ(theZDApp->help_context, 0);
    PressF1();
    EXPECT_EQ(help->GetContextMask(), 0u);
}

TEST_F(HelpCommand, TheDropDownArrowPopsTheHelpMenuAndAboutRuns)
{
    const wxRect rect = frame->m_toolbar->GetToolRect(wxID_HELP);
    ASSERT_GT(rect.width, rect.height); // the arrow lies right of a square
    int aboutShown = 0;
    wxTEST_DIALOG(ChooseFromHelpMenu(wxID_ABOUT), AcceptAbout(&aboutShown));
    EXPECT_EQ(aboutShown, 1);
    EXPECT_EQ(recording->popped, frame->HelpMenu.Get());
    EXPECT_EQ(recording->at, frame->m_toolbar->GetPosition() + rect.GetBottomLeft() - wxPoint(0, 1));
    EXPECT_FALSE(qg_IsOpen());

    // The main part of the tool opens help and pops nothing up.
    recording->popped = nullptr;
    ClickHelpTool(rect.height / 2);
    EXPECT_EQ(recording->popped, nullptr);
    EXPECT_NE(WaitForHelpWindow(), nullptr);
}

// The help window's split button comes with its XML-resource handler, in a
// module of its own that the program loads once its main window has been
// painted: the libraries the handler needs stay out of the start.
class DesignerProgram : public DesignerFixture {
};

TEST_F(DesignerProgram, RegistersTheSplitButtonResourceHandlerOnceTheWindowIsPainted)
{
    CopyShippedTarget();
    WriteSettings("[Settings]\r\nTargetModel=M2255\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    bool painted = false;
    frame->GetStatusBar()->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& event) {
        painted = true;
        event.Skip();
    });
    theZDApp->ShowMainWindow(frame);
    EXPECT_EQ(wxClassInfo::FindClass("SplitButtonXmlHandler"), nullptr);
    ASSERT_TRUE(YieldUntil([] { return wxClassInfo::FindClass("SplitButtonXmlHandler") != nullptr; }));
    EXPECT_TRUE(painted);
    EXPECT_TRUE(SplitButtonHandlerRegistered());
}

// Pictures of every page for people to look at (build/screenshots), each
// family's pages where they differ; the window is made taller so that most
// pages show whole.
TEST_F(HelpCommand, PagesForLooking)
{
    PressF1();
    wxQuickGuideFrame* help = WaitForHelpWindow();
    ASSERT_NE(help, nullptr);
    help->SetSize(500, 1000);
    help->Move(0, 0);
    const struct {
        uint32_t mask;
        std::vector<int32_t> topics;
    } families[] = {
        {2, {1, 2, 3, 8, 5, 4, 6, 7, 9, -1}},
        {1, {1, 5, 6}},
        {4, {1, 5, 6}},
    };
    for (const auto& family : families) {
        qg_SetContextMask(family.mask);
        for (int32_t topic : family.topics) {
            ASSERT_TRUE(qg_SetTopic(topic)) << topic;
            // A page longer than the window is pictured a window at a time,
            // each picture repeating the last lines of the one before.
            wxQuickGuide* view = help->qg_view;
            for (int part = 1;; ++part) {
                PaintNow(help);
                const wxString name =
                    wxString::Format("designer-help-%u-topic%d", family.mask, topic);
                SaveScreenShot(ScreenShot({help}),
                               part == 1 ? name : name + wxString::Format("-%d", part));
                const int before = view->GetScrollPosition();
                view->ScrollTo(view->GetPageSize() - 2 * view->GetLineHeight(), false);
                if (view->GetScrollPosition() == before)
                    break;
            }
        }
    }
}

} // namespace
