// The help view as a shown window with the real drawing callbacks, driven
// through its event handlers: wheel, keys, link clicks, the cursor, search,
// painting, and the scroll bar it drives.
#include "qgtest_documents.h"
#include "qgtest_window.h"

#include <qgview.h>

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>

#include <algorithm>
#include <string>

extern const unsigned char qg_testdoc_window[];

namespace {

std::string LongTopic(int lines)
{
    std::string source = "topic 1\nhead Long page\ntext {link 2}to the second topic{/link}\n";
    for (int i = 0; i < lines; ++i)
        source += "text line " + std::to_string(i) + "\n";
    return source + "topic 2\nhead Second\ntext {link 1}back{/link}\n";
}

class ViewWindow : public ::testing::Test {
protected:
    void TearDown() override { delete frame; }

    void Open(const std::string& source)
    {
        doc = CompileDocument(source);
        OpenDocument(doc.data());
    }

    void OpenDocument(const void* document)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "help", wxPoint(0, 0), wxSize(400, 300));
        view = new wxQuickGuide(frame, document);
        wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
    }

    void Lay() { ::Lay(view); }

    void Send(wxEvent& event) { view->ProcessWindowEvent(event); }

    void Mouse(wxEventType type, int x, int y)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        Send(event);
    }

    void Key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        Send(event);
    }

    // Where the link of the long topic lies: its second paragraph.
    wxPoint LinkPoint() const
    {
        const int lh = view->GetLineHeight();
        return wxPoint(8 + 5, 4 + 2 * lh + 5 - view->GetScrollPosition());
    }

    std::vector<unsigned char> doc;
    wxFrame* frame = nullptr;
    wxQuickGuide* view = nullptr;
};

TEST_F(ViewWindow, WheelNotchesScrollByLines)
{
    Open(LongTopic(100));
    Lay();
    const int lh = view->GetLineHeight();
    struct Case {
        int rotation, delta;
        wxMouseWheelAxis axis;
        int position;   // afterwards
    };
    const Case cases[] = {
        {-60, 120, wxMOUSE_WHEEL_VERTICAL, 0},          // less than a notch
        {-240, 120, wxMOUSE_WHEEL_VERTICAL, 2 * lh},    // two notches down
        {120, 120, wxMOUSE_WHEEL_VERTICAL, lh},         // one up
        {-120, 120, wxMOUSE_WHEEL_HORIZONTAL, lh},      // the other axis
        {360, 120, wxMOUSE_WHEEL_VERTICAL, 0},          // not above the top
    };
    for (const Case& c : cases) {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.m_wheelRotation = c.rotation;
        wheel.m_wheelDelta = c.delta;
        wheel.m_wheelAxis = c.axis;
        Send(wheel);
        EXPECT_EQ(view->GetScrollPosition(), c.position) << c.rotation;
    }
}

TEST_F(ViewWindow, KeysScroll)
{
    Open(LongTopic(100));
    Lay();
    const int lh = view->GetLineHeight();
    const int h = view->GetClientSize().y;
    const int end = view->GetScrollRange() - view->GetPageSize();
    ASSERT_GT(end, 10 * lh);
    const int from = 5 * lh;
    struct Case {
        int key;
        int position;
    };
    const Case cases[] = {
        {WXK_END, end},          {WXK_NUMPAD_END, end},   {WXK_HOME, 0},
        {WXK_NUMPAD_HOME, 0},    {WXK_UP, from - lh},     {WXK_DOWN, from + lh},
        {WXK_PAGEUP, 0},         {WXK_NUMPAD_PAGEUP, 0},  {WXK_PAGEDOWN, from + h - lh},
        {WXK_NUMPAD_PAGEDOWN, from + h - lh},             {'A', from},
    };
    for (const Case& c : cases) {
        view->ScrollTo(from, true);
        Key(c.key);
        EXPECT_EQ(view->GetScrollPosition(), c.position) << c.key;
    }
    view->ScrollTo(end, true);
    Key(WXK_PAGEDOWN);
    EXPECT_EQ(view->GetScrollPosition(), end);
}

TEST_F(ViewWindow, EndOnAShortPageDoesNothing)
{
    Open("topic 1\ntext short\n");
    Lay();
    EXPECT_EQ(view->GetScrollRange(), 0);
    Key(WXK_END);
    EXPECT_EQ(view->GetScrollPosition(), 0);
}

TEST_F(ViewWindow, AClickFollowsALinkOnlyWithoutLeavingTheWindow)
{
    Open(LongTopic(10));
    Lay();
    const wxPoint at = LinkPoint();
    Mouse(wxEVT_LEFT_DOWN, at.x, at.y);
    Mouse(wxEVT_LEAVE_WINDOW, -5, -5);
    Mouse(wxEVT_ENTER_WINDOW, at.x, at.y);
    Mouse(wxEVT_LEFT_UP, at.x, at.y);
    EXPECT_EQ(view->GetTopic(), 1);
    // A release without a press follows nothing either.
    Mouse(wxEVT_LEFT_UP, at.x, at.y);
    EXPECT_EQ(view->GetTopic(), 1);
    Mouse(wxEVT_LEFT_DOWN, at.x, at.y);
    Mouse(wxEVT_LEFT_UP, at.x, at.y);
    EXPECT_EQ(view->GetTopic(), 2);
    EXPECT_EQ(frame->GetLabel(), "Second");
}

TEST_F(ViewWindow, TheCursorIsAHandOverLinks)
{
    Open(LongTopic(10));
    Lay();
    const wxPoint at = LinkPoint();
    wxSetCursorEvent over(at.x, at.y);
    Send(over);
    EXPECT_TRUE(over.HasCursor());
    wxSetCursorEvent beside(at.x, at.y + 3 * view->GetLineHeight());
    Send(beside);
    EXPECT_FALSE(beside.HasCursor());
}

TEST_F(ViewWindow, GoingBackAfterALinkRestoresTheScrollPosition)
{
    Open(LongTopic(100));
    Lay();
    view->ScrollTo(3, true);
    Lay();
    const wxPoint at = LinkPoint();
    Mouse(wxEVT_LEFT_DOWN, at.x, at.y);
    Mouse(wxEVT_LEFT_UP, at.x, at.y);
    ASSERT_EQ(view->GetTopic(), 2);
    Lay();
    int32_t topic = 0, scroll = 0;
    ASSERT_TRUE(view->HistoryBack(nullptr, nullptr));
    ASSERT_TRUE(view->HistoryBack(&topic, &scroll));
    EXPECT_EQ(std::make_pair(topic, scroll), std::make_pair(1, 3));
    ASSERT_TRUE(view->SetTopic(topic, scroll));
    Lay();
    EXPECT_EQ(view->GetScrollPosition(), 3);
    EXPECT_FALSE(view->HistoryBack(nullptr, nullptr));
}

TEST_F(ViewWindow, SearchCountsHitsPerParagraph)
{
    Open("topic 1\ntext abc and abc\ntext[any=1] abc hidden\nrule\ntopic 2\ntext none\n"
         "topic -1\ntext ABC\n");
    EXPECT_EQ(view->Search("", true, false), 0);
    EXPECT_FALSE(view->HasSearchHits(-1));
    EXPECT_EQ(view->Search("abc", false, false), 2);
    EXPECT_EQ(view->GetSearchText(), "abc");
    EXPECT_TRUE(view->HasSearchHits(1));
    EXPECT_FALSE(view->HasSearchHits(2));
    EXPECT_FALSE(view->HasSearchHitsAt(view->TopicIndexOf(-1)));
    EXPECT_EQ(view->Search("abc", true, false), 3);
    EXPECT_TRUE(view->HasSearchHitsAt(view->TopicIndexOf(-1)));
    view->SetContext(0);
    EXPECT_EQ(view->Search("abc", true, false), 4);
    view->ClearSearch();
    EXPECT_FALSE(view->HasSearchHits(-1));
    EXPECT_EQ(view->GetSearchText(), "");
}

TEST_F(ViewWindow, PaintingLaysOutThePageAndDrivesTheScrollBar)
{
    doc = CompileDocument(LongTopic(100));
    frame = new wxFrame(nullptr, wxID_ANY, "help", wxPoint(0, 0), wxSize(400, 300));
    view = new wxQuickGuide(frame, doc.data());
    wxScrollBar* bar = new wxScrollBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxSB_VERTICAL);
    bar->Hide();
    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(view, 1, wxEXPAND);
    sizer->Add(bar, 0, wxEXPAND);
    frame->SetSizer(sizer);
    view->SetScrollBar(bar);
    frame->Show();
    frame->Layout();
    const int fullWidth = view->GetClientSize().x;

    // The paint sets the scroll range, which shows the bar; the frame is laid
    // out again once painting is over, narrowing the view.
    ASSERT_TRUE(YieldUntil([&] {
        view->Refresh();
        view->Update();
        return bar->IsShown() && view->GetClientSize().x < fullWidth;
    }));
    EXPECT_GT(view->GetScrollRange(), view->GetPageSize());
    EXPECT_EQ(bar->GetRange(), view->GetScrollRange());
    EXPECT_EQ(bar->GetThumbSize(), view->GetPageSize());
    view->ScrollTo(50, true);
    EXPECT_EQ(bar->GetThumbPosition(), 50);

    // A short topic hides the bar again.
    const std::vector<unsigned char> shortDoc = CompileDocument("topic 1\ntext short\n");
    view->SetContent(shortDoc.data());
    ASSERT_TRUE(YieldUntil([&] {
        view->Refresh();
        view->Update();
        return !bar->IsShown() && view->GetClientSize().x == fullWidth;
    }));
    EXPECT_EQ(view->GetScrollRange(), 0);
}

// The lowest row of the picture that holds anything but the page colour.
int LowestInk(const wxImage& page)
{
    int lowest = -1;
    for (int y = 0; y < page.GetHeight(); ++y) {
        for (int x = 0; x < page.GetWidth(); ++x) {
            if (page.GetRed(x, y) != 255 || page.GetGreen(x, y) != 255 || page.GetBlue(x, y) != 250)
                lowest = y;
        }
    }
    return lowest;
}

// The frame of the view with a scroll bar beside it, as the help window
// has them; the bar starts out shown.
wxScrollBar* AddScrollBar(wxFrame* frame, wxQuickGuide* view)
{
    wxScrollBar* bar = new wxScrollBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxSB_VERTICAL);
    frame->GetSizer()->Add(bar, 0, wxEXPAND);
    frame->Layout();
    view->SetScrollBar(bar);
    return bar;
}

TEST_F(ViewWindow, APageThatIsNeverPaintedShowsNoScrollBar)
{
    const unsigned char refused[] = "not a help document";
    for (const void* document : {static_cast<const void*>(nullptr),
                                 static_cast<const void*>(refused)}) {
        SCOPED_TRACE(document ? "refused document" : "no document");
        OpenDocument(document);
        const int fullWidth = view->GetSize().x;
        wxScrollBar* bar = AddScrollBar(frame, view);
        EXPECT_FALSE(bar->IsShown());
        EXPECT_EQ(view->GetSize().x, fullWidth);
        delete frame;
        frame = nullptr;
    }
}

TEST_F(ViewWindow, GrowingTheWindowAtTheBottomKeepsThePageEndAtTheBottom)
{
    Open(LongTopic(100));
    wxScrollBar* bar = AddScrollBar(frame, view);
    PaintNow(view);
    ASSERT_TRUE(bar->IsShown());
    view->ScrollTo(view->GetScrollRange(), true);
    PaintNow(view);
    frame->SetSize(400, 500);
    ASSERT_TRUE(YieldUntil([&] { return view->GetClientSize().y > 300; }));
    PaintNow(view);
    const int last = view->GetScrollRange() - view->GetPageSize();
    EXPECT_EQ(view->GetPageSize(), view->GetClientSize().y);
    EXPECT_EQ(view->GetScrollPosition(), last);
    EXPECT_EQ(bar->GetThumbPosition(), last);
    EXPECT_EQ(bar->GetThumbSize(), view->GetPageSize());
    // The window ends with the page's bottom margin, not a blank below it:
    // the last line of text lies right above that margin.
    const wxImage page = ::Lay(view);
    const int lh = view->GetLineHeight();
    const int lowestInk = LowestInk(page);
    EXPECT_GT(lowestInk, page.GetHeight() - 2 * lh);
    EXPECT_LT(lowestInk, page.GetHeight() - lh);
    SaveScreenShot(ScreenShot({frame}), "qgview-grown-at-bottom");
}

TEST_F(ViewWindow, SetScrollRangeClampsAndScrollToStaysInside)
{
    Open("topic 1\ntext x\n");
    view->SetScrollRange(-5, -1);
    EXPECT_EQ(std::make_pair(view->GetScrollRange(), view->GetPageSize()), std::make_pair(0, 0));
    view->SetScrollRange(1000, 200);
    view->ScrollTo(900, true);
    EXPECT_EQ(view->GetScrollPosition(), 800);
    view->ScrollTo(-1000, false);
    EXPECT_EQ(view->GetScrollPosition(), 0);
    view->SetScrollPosition(-4);
    EXPECT_EQ(view->GetScrollPosition(), 0);
    view->SetScrollPosition(500);
    view->SetScrollRange(300, 100);
    EXPECT_EQ(view->GetScrollPosition(), 300);
}

// Two tables between running text: header rows, rows that wrap, rows
// with a picture or a value, rows ending in an empty cell, rows and a
// paragraph shown only under context flags.
std::string TablePage()
{
    std::string source = "variable v value\nimage 1 0 a.png\ntopic 1\nhead Tables\n";
    for (int t = 0; t < 2; ++t) {
        source += "text[half] Running text before table " + std::to_string(t) +
                  ", long enough to wrap over more than one line of the window as help text"
                  " does.\nrow[header] Key | Meaning | More\n";
        for (int i = 0; i < 24; ++i) {
            const std::string key = "key " + std::to_string(i);
            if (i % 7 == 3)
                source += "row[any=1] " + key + " | shown under flag 0\n";
            if (i % 11 == 5)
                source += "text[any=2] A paragraph between the rows under flag 1.\n";
            if (i % 9 == 4)
                source += "row {img 1} | picture |\n";
            else if (i % 5 == 2)
                source += "row " + key + " | a value long enough to wrap in its column when the "
                          "table is wider than the window | {var v}\n";
            else
                source += "row " + key + " | value " + std::to_string(i) + " |\n";
        }
    }
    return source + "text The end.\n";
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3,
                      b.GetData());
}

// A repaint draws from the layout kept since the last one; what it draws
// must be exactly the page laid out afresh at the same position.
TEST_F(ViewWindow, APageDrawnFromTheKeptLayoutIsThePageLaidOutAfresh)
{
    const std::vector<TestPicture> pictures = {{1, 0, 30, 20, 4, {200, 20, 30, 128}}};
    doc = CompileDocument(TablePage(), pictures);
    OpenDocument(doc.data());
    // Hidden rows and the hidden paragraph between rows, then all shown.
    for (uint32_t mask : {0u, 3u}) {
        SCOPED_TRACE(testing::Message() << "context mask " << mask);
        view->SetContextMask(mask);
        view->ScrollTo(0, true);
        Lay();
        const int end = view->GetScrollRange() - view->GetPageSize();
        ASSERT_GT(end, 1000);
        const int step = 6 * view->GetLineHeight() + 5;
        for (int position = 0; position <= end + step; position += step) {
            view->ScrollTo(position, true);
            const wxImage kept = ::Lay(view);
            view->SetMargins(8, 4);   // the same margins: only the layout is dropped
            const wxImage fresh = ::Lay(view);
            EXPECT_TRUE(SamePixels(kept, fresh)) << "at " << view->GetScrollPosition();
        }
    }
}

// Rows whose last cell is empty, shown for a person to look at:
// <build>/screenshots/qgview-rows-ending-empty.png.
TEST_F(ViewWindow, ScreenshotOfRowsEndingInAnEmptyCell)
{
    const std::vector<TestPicture> pictures = {{1, 0, 30, 20, 4, {200, 20, 30, 128}}};
    doc = CompileDocument("variable v value\nimage 1 0 a.png\ntopic 1\n"
                          "head Rows that end in an empty cell\n"
                          "row[header] Key | Value | Note\nrow x |\nrow | |\nrow {img 1} |\n"
                          "row {var v} | |\nrow last | row | here\n"
                          "text The paragraph after the table.\n",
                          pictures);
    OpenDocument(doc.data());
    PaintNow(view);
    const int lh = view->GetLineHeight();
    // Below the heading, the header, four rows of a line and the picture's
    // row comes the paragraph.
    EXPECT_GT(LowestInk(::Lay(view)), 4 + lh + 5 * lh + 20);
    SaveScreenShot(ScreenShot({frame}), "qgview-rows-ending-empty");
}

// Paints the test document as the build compiles it and saves what the
// window shows, for a person to look at: <build>/screenshots/qgview-*.png.
TEST_F(ViewWindow, ScreenshotOfTheTestDocument)
{
    OpenDocument(qg_testdoc_window);
    frame->SetSize(520, 640);
    for (int id : {1, 2, -1}) {
        ASSERT_TRUE(view->SetTopic(id));
        view->Search(id == 2 ? wxString::FromUTF8("Straße") : wxString(), true, true);
        PaintNow(view);
        const wxSize size = view->GetClientSize();
        const wxImage image = ScreenShot({frame});
        // The page colour fills the corner.
        EXPECT_EQ(std::make_tuple(image.GetRed(size.x - 1, size.y - 1),
                                  image.GetGreen(size.x - 1, size.y - 1),
                                  image.GetBlue(size.x - 1, size.y - 1)),
                  std::make_tuple(255, 255, 250));
        SaveScreenShot(image, wxString::Format("qgview-topic%d", id));
    }
}

} // namespace
