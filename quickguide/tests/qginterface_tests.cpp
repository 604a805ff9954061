// The qg_ functions: before any window, placement, a second qg_Open, closing,
// and a parent that goes first.
#include "qgtest_documents.h"
#include "qgtest_window.h"

#include <qgframe.h>
#include <qgplacement.h>
#include <quickguide.h>

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <functional>
#include <string>

// A compiled help document defined in another translation unit. Only the screenshot test opens it.
extern const unsigned char qg_testdoc_frame[];

namespace {

// Every call of the interface but qg_Open, and whether it succeeded.
std::vector<std::pair<std::string, bool>> EveryCall()
{
    // The calls in a braced list run left to right, so they happen in this order while the vector
    // is built. qg_GetTopic counts as refused only when it returns -1.
    return {{"qg_IsOpen", qg_IsOpen()},
            {"qg_SetSizeHints", qg_SetSizeHints(100, 100, 900, 900)},
            {"qg_SetDPI", qg_SetDPI(120)},
            {"qg_SetTopic", qg_SetTopic(1)},
            {"qg_GetTopic", qg_GetTopic() != -1},
            {"qg_SetContext", qg_SetContext(3)},
            {"qg_ClearContext", qg_ClearContext(3)},
            {"qg_SetContextMask", qg_SetContextMask(5)},
            {"qg_SetVariable", qg_SetVariable("a", "b")},
            {"qg_SetColour", qg_SetColour(0, 1, 2, 3)}};
}

// qg_Close runs last. A close that wrongly succeeded would remove the window, and every later call
// would then be refused whatever the interface does.
void ExpectEveryCallRefused()
{
    for (const auto& [name, result] : EveryCall())
        EXPECT_FALSE(result) << name;
    EXPECT_EQ(qg_GetTopic(), -1);
    EXPECT_FALSE(qg_Close());
}

// Each test gets its own two documents. TearDown keeps them alive until no help window is left,
// because a window may still paint from the vectors' bytes.
class Interface : public ::testing::Test {
protected:
    void SetUp() override
    {
        // `doc` holds topics 1 and 2. `other` holds only topic 7, so a switch to it can be seen in
        // qg_GetTopic.
        doc = CompileDocument("topic 1\nhead One\ntext first\ntopic 2\nhead Two\ntext second\n");
        other = CompileDocument("topic 7\nhead Seven\n");
    }
    void TearDown() override
    {
        // The result is ignored because the test may already have closed the window. The parent
        // pointer is null when no parent was opened or the test deleted it, and deleting null does
        // nothing.
        qg_Close();
        delete parent;
        // The documents go with the fixture: no window may paint them later.
        EXPECT_TRUE(YieldUntil([] { return !AnyHelpWindow(); }));
    }

    // The test waits until the parent is on screen so that its screen rectangle is final before
    // qg_Open places the help window against it.
    void OpenParent(const wxRect& rect)
    {
        parent = new wxFrame(nullptr, wxID_ANY, "program", rect.GetPosition(), rect.GetSize());
        parent->Show();
        YieldUntil([&] { return parent->IsShownOnScreen(); });
    }

    std::vector<unsigned char> doc, other;
    wxFrame* parent = nullptr;
};

// The display is 1920 by 1080 and the help window 500 by 600. wxRect::GetRight is x + width - 1,
// so a parent at x 100 and 800 wide ends at 899.
TEST(Placement, BesideTheParentAndInsideTheDisplay)
{
    const wxRect display(0, 0, 1920, 1080);
    const wxSize help(500, 600);
    struct Case {
        const char* name;
        wxRect parent;
        wxPoint expected;
    };
    // Worked cases. A parent from 1200 to 1799 leaves no room on the right (1799 + 500 > 1920), so
    // x = 1200 - 500 = 700. From 300 to 1799 neither side fits, so x is pinned at 1919 - 500 =
    // 1419. A parent at y 700 pushes the bottom past 1080, so y = 1079 - 600 = 479. A parent
    // ending at -601 puts the window left of the display, so x is clamped to 0.
    const Case cases[] = {
        {"room at the right", {100, 100, 800, 600}, {899, 100}},
        {"room only at the left", {1200, 100, 600, 400}, {700, 100}},
        {"room on neither side", {300, 100, 1500, 400}, {1419, 100}},
        {"too low", {100, 700, 400, 300}, {499, 1079 - 600}},
        {"taller than the display", {100, 0, 400, 300}, {499, 0}},
        {"left of the display", {-900, 100, 300, 300}, {0, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qgPlaceHelpWindow(&c.parent, display, wxDefaultPosition, help), c.expected)
            << c.name;
    // A window 1200 high cannot fit in 1080, so it is pinned to the display's top at y 0. It still
    // sits at the parent's right edge, 899.
    const wxRect parent(100, 100, 800, 600);
    EXPECT_EQ(qgPlaceHelpWindow(&parent, display, wxDefaultPosition, wxSize(500, 1200)),
              wxPoint(899, 0));
    // A position given by the caller is kept, then moved into the display;
    // it never goes to the parent's left.
    EXPECT_EQ(qgPlaceHelpWindow(&parent, display, wxPoint(50, 60), help), wxPoint(50, 60));
    // The window would reach 2200, so it is pulled left to 1919 - 500 = 1419. The parent's side is
    // never considered.
    EXPECT_EQ(qgPlaceHelpWindow(&parent, display, wxPoint(1700, 60), help), wxPoint(1419, 60));
    // Without a size nothing is moved into the display.
    EXPECT_EQ(qgPlaceHelpWindow(&parent, display, wxDefaultPosition, wxDefaultSize),
              wxPoint(899, 100));
    // Without a parent the default position is clamped like any other.
    EXPECT_EQ(qgPlaceHelpWindow(nullptr, display, wxDefaultPosition, help), wxPoint(0, 0));
    // On a display that starts at x 1920, the caller's x of 100 is clamped to the display's left
    // edge. The y of 100 already lies inside.
    EXPECT_EQ(qgPlaceHelpWindow(nullptr, wxRect(1920, 0, 1280, 1024), wxPoint(100, 100), help),
              wxPoint(1920, 100));
}

// No window has been opened yet, so every call must fail.
TEST_F(Interface, EveryCallBeforeOpenIsRefused)
{
    ExpectEveryCallRefused();
}

// The parent spans 100 to 499, so the help window starts at its right edge, 499, and at its top,
// 100. The fixed point holds only when display 0 has room there. A new window shows the document's
// first topic, 1.
TEST_F(Interface, OpenPlacesTheWindowBesideItsParent)
{
    OpenParent(wxRect(100, 100, 400, 300));
    ASSERT_TRUE(qg_Open(parent, wxID_ANY, "Help", wxDefaultPosition, wxSize(300, 400),
                        wxDEFAULT_FRAME_STYLE, doc.data()));
    EXPECT_TRUE(qg_IsOpen());
    wxQuickGuideFrame* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetParent(), parent);
    EXPECT_TRUE(help->IsShown());
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxRect parentRect = parent->GetScreenRect();
    EXPECT_EQ(help->GetPosition(),
              qgPlaceHelpWindow(&parentRect, screen, wxDefaultPosition, wxSize(300, 400)));
    EXPECT_EQ(help->GetPosition(), wxPoint(499, 100));
    EXPECT_EQ(qg_GetTopic(), 1);
}

// Without a parent, the position given by the caller is used.
TEST_F(Interface, CallsReachTheOpenWindow)
{
    ASSERT_TRUE(qg_Open(nullptr, wxID_ANY, "Help", wxPoint(10, 10), wxSize(300, 300),
                        wxDEFAULT_FRAME_STYLE, doc.data()));
    wxQuickGuideFrame* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(qg_SetTopic(2));
    EXPECT_EQ(qg_GetTopic(), 2);
    // The document has no topic 0, so the call fails and topic 2 stays.
    EXPECT_FALSE(qg_SetTopic(0));
    EXPECT_EQ(qg_GetTopic(), 2);

    // Context number 3 sets bit 3, giving the value 8. ClearContext takes only that bit away, and
    // SetContextMask replaces the whole mask.
    EXPECT_TRUE(qg_SetContext(3));
    EXPECT_EQ(help->GetContextMask(), 1u << 3);
    EXPECT_TRUE(qg_ClearContext(3));
    EXPECT_EQ(help->GetContextMask(), 0u);
    EXPECT_TRUE(qg_SetContextMask(0x30));
    EXPECT_EQ(help->GetContextMask(), 0x30u);

    EXPECT_TRUE(qg_SetVariable("Product", "M2255"));
    EXPECT_EQ(help->GetVariable("Product"), "M2255");
    EXPECT_TRUE(qg_SetDPI(144));

    // Colour index 4 reaches the view's background. Index 7 is accepted but leaves the background
    // as it was.
    EXPECT_TRUE(qg_SetColour(4, 10, 20, 30));
    EXPECT_EQ(help->qg_view->GetBackgroundColour(), wxColour(10, 20, 30));
    EXPECT_TRUE(qg_SetColour(7, 1, 1, 1));
    EXPECT_EQ(help->qg_view->GetBackgroundColour(), wxColour(10, 20, 30));

    // A zero hint becomes wxDefaultCoord, so all zeros remove both limits.
    EXPECT_TRUE(qg_SetSizeHints(200, 150, 800, 0));
    EXPECT_EQ(help->GetMinSize(), wxSize(200, 150));
    EXPECT_EQ(help->GetMaxSize(), wxSize(800, wxDefaultCoord));
    EXPECT_TRUE(qg_SetSizeHints(0, 0, 0, 0));
    EXPECT_EQ(help->GetMinSize(), wxDefaultSize);
    EXPECT_EQ(help->GetMaxSize(), wxDefaultSize);
}

// A second qg_Open while a window exists changes none of the window's parent, id, title, position
// or size. It only looks at the document: the same pointer keeps topic 2, and a new one goes to
// that document's first topic, 7.
TEST_F(Interface, ASecondOpenOnlySwitchesTheDocument)
{
    OpenParent(wxRect(100, 100, 400, 300));
    ASSERT_TRUE(qg_Open(parent, 5, "Help", wxDefaultPosition, wxSize(300, 400),
                        wxDEFAULT_FRAME_STYLE, doc.data()));
    wxQuickGuideFrame* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(qg_SetTopic(2));
    const wxRect where = help->GetRect();
    const wxString title = help->GetTitle();

    ASSERT_TRUE(qg_Open(nullptr, 6, "Other title", wxPoint(5, 5), wxSize(600, 200), 0, doc.data()));
    EXPECT_EQ(HelpWindow(), help);
    EXPECT_EQ(help->GetRect(), where);
    EXPECT_EQ(help->GetTitle(), title);
    EXPECT_EQ(help->GetParent(), parent);
    EXPECT_EQ(help->GetId(), 5);
    EXPECT_EQ(qg_GetTopic(), 2);   // same document: nothing changes

    ASSERT_TRUE(qg_Open(parent, 5, "Help", wxDefaultPosition, wxSize(300, 400),
                        wxDEFAULT_FRAME_STYLE, other.data()));
    EXPECT_EQ(HelpWindow(), help);
    EXPECT_EQ(help->GetContent(), other.data());
    EXPECT_EQ(qg_GetTopic(), 7);
}

// The loop runs the same checks twice: first closing through qg_Close, then through the frame's
// own Close, as the close box does.
TEST_F(Interface, AClosedWindowIsNeverReachedAndOpenStartsAfresh)
{
    OpenParent(wxRect(100, 100, 400, 300));
    for (bool byCloseBox : {false, true}) {
        SCOPED_TRACE(byCloseBox ? "close box" : "qg_Close");
        ASSERT_TRUE(qg_Open(parent, wxID_ANY, "Help", wxDefaultPosition, wxSize(300, 400),
                            wxDEFAULT_FRAME_STYLE, doc.data()));
        wxQuickGuideFrame* help = HelpWindow();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(qg_SetTopic(2));
        if (byCloseBox)
            help->Close();
        else
            EXPECT_TRUE(qg_Close());
        // Before the toolkit destroys it, and after.
        ExpectEveryCallRefused();
        // The frame is destroyed later from the event loop, so the test yields until HelpWindow
        // reports none. The refusals are checked on both sides of that moment.
        ASSERT_TRUE(YieldUntil([] { return HelpWindow() == nullptr; }));
        ExpectEveryCallRefused();

        ASSERT_TRUE(qg_Open(parent, wxID_ANY, "Help", wxDefaultPosition, wxSize(300, 400),
                            wxDEFAULT_FRAME_STYLE, doc.data()));
        EXPECT_NE(HelpWindow(), nullptr);
        // A reopened window has no memory of the earlier topic 2. It starts at topic 1 and is
        // placed beside the parent again at 499,100.
        EXPECT_EQ(qg_GetTopic(), 1);   // a fresh window
        EXPECT_EQ(HelpWindow()->GetPosition(), wxPoint(499, 100));
        EXPECT_TRUE(qg_Close());
        ASSERT_TRUE(YieldUntil([] { return HelpWindow() == nullptr; }));
    }
}

// Deleting the parent takes its child help window with it. The interface must then refuse every
// call without touching the window, and a later qg_Open without a parent must work.
TEST_F(Interface, AWindowGoneWithItsParentIsNeverReached)
{
    OpenParent(wxRect(100, 100, 400, 300));
    ASSERT_TRUE(qg_Open(parent, wxID_ANY, "Help", wxDefaultPosition, wxSize(300, 400),
                        wxDEFAULT_FRAME_STYLE, doc.data()));
    delete parent;
    // The pointer is cleared so that TearDown does not delete the parent a second time.
    parent = nullptr;
    // The address sanitizer reports any use of the destroyed window.
    ExpectEveryCallRefused();
    ASSERT_TRUE(YieldUntil([] { return HelpWindow() == nullptr; }));
    ExpectEveryCallRefused();
    EXPECT_TRUE(qg_Open(nullptr, wxID_ANY, "Help", wxDefaultPosition, wxSize(300, 300),
                        wxDEFAULT_FRAME_STYLE, doc.data()));
}

} // namespace

namespace {

// The test document in the help window beside a program window, saved as
// <build>/screenshots/qgframe-*.png for a person to look at.
TEST_F(Interface, ScreenshotBesideAParentFrame)
{
    // The static text is owned by the parent frame and is deleted with it in TearDown.
    OpenParent(wxRect(40, 60, 560, 420));
    new wxStaticText(parent, wxID_ANY, "The program's window", wxPoint(20, 20));
    ASSERT_TRUE(qg_Open(parent, wxID_ANY, "Help", wxDefaultPosition, wxSize(480, 600),
                        wxDEFAULT_FRAME_STYLE, qg_testdoc_frame));
    wxQuickGuideFrame* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    // The test waits until the window is really on screen, then paints it at once so the
    // screenshot shows finished content.
    ASSERT_TRUE(YieldUntil([&] { return help->IsShownOnScreen(); }));
    PaintNow(help);
    SaveScreenShot(ScreenShot({parent, help}), "qgframe-beside-parent");

    // A search with hits, and one without (its text red), on a short window
    // that needs the scroll bar.
    help->SetSize(480, 300);
    // ChangeValue sends no text event, so an Enter event carrying the search control's id is
    // handed to it directly to start the search.
    help->qg_search->ChangeValue("Alpha");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, help->qg_search->GetId());
    help->qg_search->ProcessWindowEvent(enter);
    PaintNow(help);
    // In a window only 300 high the document needs the scroll bar.
    EXPECT_TRUE(help->qg_scrollbar->IsShown());
    SaveScreenShot(ScreenShot({help}), "qgframe-search");
    // The same Enter event is reused for a pattern with no hits.
    help->qg_search->ChangeValue("nowhere");
    help->qg_search->ProcessWindowEvent(enter);
    PaintNow(help);
    SaveScreenShot(ScreenShot({help}), "qgframe-no-hits");
}

} // namespace
