// The help window: its controls, accelerators (as real key presses),
// search, history menu, scroll bar and close box.
#include "qgtest_documents.h"
#include "qgtest_window.h"

#include <qgframe.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

#include <string>

namespace {

// 80 filler lines make topic 1 much taller than the 400-pixel window so that it scrolls; topic 2
// is short, topic 3 holds the accented word for the folding search, and topic -1 is the contents
// page.
std::string FrameDocument()
{
    std::string source = "topic 1\nhead Alpha page\ntext alpha beta\n";
    for (int i = 0; i < 80; ++i)
        source += "text line " + std::to_string(i) + "\n";
    return source +
           "topic 2\nhead Gamma page\ntext gamma\n"
           "topic 3\nhead Beta & more\ntext beta again, Éclair\n"
           "topic -1\nhead Contents\ntext {link 1}Alpha{/link}\n";
}

class HelpFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = CompileDocument(FrameDocument());
        frame = new wxQuickGuideFrame(nullptr, wxID_ANY, "Help", wxPoint(20, 20), wxSize(500, 400),
                                      wxDEFAULT_FRAME_STYLE, doc.data());
        view = frame->qg_view;
        // The frame is shown before the view is laid out, so sizes and scroll ranges come from a
        // real window.
        frame->Show();
        Lay(view);
    }
    void TearDown() override { delete frame; }

    void Show(int32_t topic)
    {
        // A fatal assertion in a helper returns only from the helper, so the calling test carries
        // on after a failure.
        ASSERT_TRUE(frame->SetTopic(topic));
        Lay(view);
    }

    void Search(const wxString& text)
    {
        // ChangeValue sets the text without a text event, so only the Enter event below starts the
        // search, and the red no-hit colour is not reset first.
        frame->qg_search->ChangeValue(text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, frame->qg_search->GetId());
        enter.SetEventObject(frame->qg_search);
        // Delivered to the control's own handlers, as a press of Enter in it would be.
        frame->qg_search->ProcessWindowEvent(enter);
        Lay(view);
    }

    void Command(wxEvtHandler* target, wxEventType type, int id)
    {
        wxCommandEvent event(type, id);
        event.SetEventObject(target);
        // ProcessEvent runs the handlers synchronously, so the result can be checked right after.
        target->ProcessEvent(event);
    }

    void Scroll(wxEventType type, int position = 0, int orientation = wxVERTICAL)
    {
        wxScrollEvent event(type, frame->qg_scrollbar->GetId(), position, orientation);
        event.SetEventObject(frame->qg_scrollbar);
        frame->qg_scrollbar->ProcessWindowEvent(event);
    }

    wxColour SearchColour() const { return frame->qg_search->GetForegroundColour(); }

    std::vector<unsigned char> doc;
    wxQuickGuideFrame* frame = nullptr;
    wxQuickGuide* view = nullptr;
};

TEST_F(HelpFrame, IsBuiltWithItsControls)
{
    EXPECT_TRUE(frame->IsAlive());
    EXPECT_EQ(frame->signature, 0xE29AF689u);
    EXPECT_EQ(frame->GetTitle(), "Help");
    EXPECT_EQ(frame->qg_userdata.view, view);
    EXPECT_EQ(frame->qg_userdata.frame, frame);
    EXPECT_TRUE(frame->GetIcon().IsOk());
    EXPECT_EQ(frame->GetIcon().GetWidth(), 32);

    EXPECT_EQ(frame->qg_contents->GetId(), 100);
    EXPECT_EQ(frame->qg_contents->GetBitmapLabel().GetSize(), wxSize(25, 25));
    EXPECT_EQ(frame->qg_contents->GetToolTipText(), "Display the Table of Contents");
    EXPECT_EQ(frame->qg_history->GetToolTipText(), "Jump back to the previous page");
    // The history split button is 20 pixels wider than the 25-pixel icon of the contents button.
    EXPECT_EQ(frame->qg_history->GetMinSize(), wxSize(25 + 20, 25));
    EXPECT_EQ(frame->qg_search->GetHint(), "Text search");
    EXPECT_EQ(frame->qg_search->GetToolTipText(),
              "Text search with wildcards:\n  '?' matches any character\n"
              "  '*' matches zero or more arbitrary characters\n  '/' matches word separators");

    // The hidden buttons carry ids 101 to 103; the later tests use 101 for back and 102 for search
    // next.
    const std::tuple<wxButton*, int, const char*> hidden[] = {
        {frame->qg_btnhistory, 101, "History"},
        {frame->qg_btnnext, 102, "Search Next"},
        {frame->qg_btnfocus, 103, "Search Focus"}};
    for (const auto& [button, id, label] : hidden) {
        EXPECT_EQ(button->GetId(), id);
        EXPECT_EQ(button->GetLabel(), label);
        EXPECT_FALSE(button->IsShown()) << label;
    }
    // The tool row above, the page below it and the scroll bar at the right
    // edge.
    const wxRect page = view->GetRect();
    EXPECT_GT(page.y, frame->qg_search->GetRect().GetBottom());
    EXPECT_EQ(page.x, 4);
    // The first topic's heading names the window once it is shown.
    Show(1);
    EXPECT_EQ(frame->GetTitle(), "Alpha page");
}

TEST_F(HelpFrame, TheScrollBarFollowsThePageAndScrollsIt)
{
    // Painting first so that the scroll bar's visibility and range reflect the laid-out page.
    PaintNow(frame);
    ASSERT_TRUE(frame->qg_scrollbar->IsShown());
    EXPECT_EQ(frame->qg_scrollbar->GetRect().GetRight(), frame->GetClientSize().x - 1);
    const int lh = view->GetLineHeight();
    const int visible = view->GetClientSize().y;
    // end is the largest scroll position: the range minus the page size.
    const int end = view->GetScrollRange() - view->GetPageSize();
    // More than two views of content, so that page steps stay inside the range.
    ASSERT_GT(end, 2 * visible);

    struct Case {
        wxEventType type;
        int position, orientation;
        int expected;
    };
    // The cases run in order, each starting where the previous one left off: a page down from lh
    // moves by visible - lh, keeping one line of overlap; a horizontal event is ignored and leaves
    // 37; a thumb beyond the range is clamped to end.
    const Case cases[] = {
        {wxEVT_SCROLL_BOTTOM, 0, wxVERTICAL, end},
        {wxEVT_SCROLL_TOP, 0, wxVERTICAL, 0},
        {wxEVT_SCROLL_LINEDOWN, 0, wxVERTICAL, lh},
        {wxEVT_SCROLL_PAGEDOWN, 0, wxVERTICAL, lh + visible - lh},
        {wxEVT_SCROLL_PAGEUP, 0, wxVERTICAL, lh},
        {wxEVT_SCROLL_LINEUP, 0, wxVERTICAL, 0},
        {wxEVT_SCROLL_THUMBTRACK, 37, wxVERTICAL, 37},
        {wxEVT_SCROLL_BOTTOM, 0, wxHORIZONTAL, 37},
        {wxEVT_SCROLL_THUMBTRACK, 100000, wxVERTICAL, end},
    };
    for (const Case& c : cases) {
        Scroll(c.type, c.position, c.orientation);
        EXPECT_EQ(view->GetScrollPosition(), c.expected) << c.type;
    }
    // The thumb follows the view's final position.
    EXPECT_EQ(frame->qg_scrollbar->GetThumbPosition(), end);

    // A page shorter than the view hides the bar and does not scroll.
    Show(2);
    PaintNow(frame);
    EXPECT_FALSE(frame->qg_scrollbar->IsShown());
    Scroll(wxEVT_SCROLL_PAGEDOWN);
    EXPECT_EQ(view->GetScrollPosition(), 0);
}

TEST_F(HelpFrame, ContentsShowsTheContentsTopicAndRemembersThePosition)
{
    Show(1);
    view->ScrollTo(30, true);
    Command(frame, wxEVT_BUTTON, 100);
    EXPECT_EQ(frame->GetTopic(), -1);
    EXPECT_EQ(frame->GetTitle(), "Contents");
    int32_t topic = 0, scroll = 0;
    ASSERT_TRUE(view->HistoryEntry(0, &topic, &scroll, nullptr));
    // Leaving topic 1 for the contents recorded it in entry 0 together with its scroll position of
    // 30.
    EXPECT_EQ(std::make_pair(topic, scroll), std::make_pair(1, 30));
    // The accelerator's menu event does the same.
    Show(2);
    Command(frame, wxEVT_MENU, 100);
    EXPECT_EQ(frame->GetTopic(), -1);
}

TEST_F(HelpFrame, HistoryBackByButtonHiddenButtonAndAccelerator)
{
    for (int topic : {1, 2, 3})
        Show(topic);
    // Back from 3 to 2 through the visible split button, then from 2 to 1 through the hidden
    // button with id 101.
    Command(frame->qg_history, wxEVT_BUTTON, frame->qg_history->GetId());
    EXPECT_EQ(frame->GetTopic(), 2);
    Lay(view);
    Command(frame->qg_btnhistory, wxEVT_BUTTON, 101);
    EXPECT_EQ(frame->GetTopic(), 1);
    Lay(view);
    // At the oldest entry nothing happens.
    Command(frame, wxEVT_MENU, 101);
    EXPECT_EQ(frame->GetTopic(), 1);
    Show(3);
    // After showing 3 from topic 1, going back returns to 1, the topic it was shown from.
    Command(frame, wxEVT_MENU, 101);
    EXPECT_EQ(frame->GetTopic(), 1);
}

// The label GTK shows for a menu item, markup included.
std::string ShownLabel(wxMenuItem* item)
{
    // On GTK the menu item is a bin whose child is its label widget, and the raw label keeps any
    // markup.
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(item->GetMenuItem()));
    return gtk_label_get_label(GTK_LABEL(label));
}

TEST_F(HelpFrame, TheHistoryMenuListsTheEntriesWithTheCurrentOneInBold)
{
    Show(1);
    view->ScrollTo(40, true);
    Lay(view);
    Show(2);
    Show(3);
    wxMenu* menu = frame->qg_history->GetMenu();
    for (int open = 0; open < 2; ++open) {
        // Opened twice to show that rebuilding the menu replaces its items: the count stays 3
        // instead of growing.
        splitbuttonCallback(menu, &frame->qg_userdata);
        ASSERT_EQ(menu->GetMenuItemCount(), 3u);
        // Newest first, with each item's id equal to its position.
        const char* labels[] = {"Beta & more", "Gamma page", "Alpha page"};
        for (int n = 0; n < 3; ++n) {
            wxMenuItem* item = menu->FindItemByPosition(n);
            EXPECT_EQ(item->GetId(), n);
            EXPECT_EQ(item->GetItemLabelText(), labels[n]);
            EXPECT_EQ(item->GetHelp(), "");
        }
        // Only the current entry is wrapped in bold markup, with & escaped as &amp;.
        EXPECT_EQ(ShownLabel(menu->FindItemByPosition(0)), "<b>Beta &amp; more</b>");
        EXPECT_EQ(ShownLabel(menu->FindItemByPosition(1)), "Gamma page");
    }

    // Choosing the current topic's entry changes nothing.
    Command(menu, wxEVT_MENU, 0);
    EXPECT_EQ(frame->GetTopic(), 3);
    EXPECT_TRUE(view->HistoryEntry(2, nullptr, nullptr, nullptr));
    // Choosing another shows it at its stored position, once: a second
    // onHistory would take the next entry out as well.
    Command(menu, wxEVT_MENU, 2);
    EXPECT_EQ(frame->GetTopic(), 1);
    Lay(view);
    EXPECT_EQ(view->GetScrollPosition(), 40);
    // Entry 3 no longer exists; entry 0 now holds topic 1 and entry 2 holds topic 2.
    EXPECT_FALSE(view->HistoryEntry(3, nullptr, nullptr, nullptr));
    int32_t topic = 0;
    ASSERT_TRUE(view->HistoryEntry(0, &topic, nullptr, nullptr));
    EXPECT_EQ(topic, 1);
    ASSERT_TRUE(view->HistoryEntry(2, &topic, nullptr, nullptr));
    EXPECT_EQ(topic, 2);

    // An empty history leaves the menu empty.
    wxMenu other;
    // A copy of the menu data and a separate menu, so the frame's own history menu is left
    // untouched.
    QgHistoryMenuData data = frame->qg_userdata;
    const std::vector<unsigned char> fresh = CompileDocument("topic 1\nhead Only\n");
    // Loading new content leaves the history empty.
    view->SetContent(fresh.data());
    splitbuttonCallback(&other, &data);
    EXPECT_EQ(other.GetMenuItemCount(), 0u);
}

TEST_F(HelpFrame, SearchMovesThroughTheTopicsWithHits)
{
    Show(1);
    struct Step {
        const char* text;
        int32_t topic;   // shown afterwards
    };
    const Step steps[] = {
        {"beta", 1},    // the current topic has hits: stay
        {"BETA", 3},    // repeated, in any case: the next topic with hits
        {"Beta", 1},    // and round to the first
        {"gamma", 2},   // new, not in the current topic: the first with hits
        {"gamma", 2},   // the only topic with hits: stay
        {"eclair", 2},  // found (with accents folded) only after the current topic:
                        // a new search stays, as the first topic has none
        {"eclair", 3},  // repeated: on to it
    };
    // The steps depend on each other: whether a search counts as new or repeated is judged against
    // the previous step's text, ignoring case.
    for (const Step& s : steps) {
        Search(s.text);
        EXPECT_EQ(frame->GetTopic(), s.topic) << s.text;
        // Every step finds hits, so the text keeps the system colour.
        EXPECT_EQ(SearchColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)) << s.text;
    }
    // The view scrolls to the topic's first hit: here on the page's first line.
    Search("line 60");
    EXPECT_EQ(frame->GetTopic(), 1);
    // The hit lies below about 60 filler lines, so the view must have scrolled past them.
    EXPECT_GT(view->GetScrollPosition(), 60 * view->GetLineHeight());
}

TEST_F(HelpFrame, ANewSearchFromATopicWithoutHitsStopsAtItUntilRepeated)
{
    Show(2);
    Search("again");
    EXPECT_EQ(frame->GetTopic(), 2);
    Search("again");
    EXPECT_EQ(frame->GetTopic(), 3);
}

TEST_F(HelpFrame, ASearchWithoutHitsTurnsTheTextRedUntilItChanges)
{
    Show(2);
    Search("zzz");
    // (224,0,0) marks a search that found no hits.
    EXPECT_EQ(SearchColour(), wxColour(224, 0, 0));
    EXPECT_EQ(frame->GetTopic(), 2);
    // Enter again repeats the search: nothing is searched, all stays.
    Search("ZZZ");
    EXPECT_EQ(SearchColour(), wxColour(224, 0, 0));
    EXPECT_EQ(view->GetSearchText(), "zzz");
    EXPECT_EQ(frame->GetTopic(), 2);
    // F3 (its hidden button) repeats it as well.
    Command(frame->qg_btnnext, wxEVT_BUTTON, 102);
    EXPECT_EQ(SearchColour(), wxColour(224, 0, 0));

    // SetValue, unlike ChangeValue, emits a text event, and that event resets the red.
    frame->qg_search->SetValue("zz");   // as typing does
    EXPECT_EQ(SearchColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));

    // Other colours are the program's own and stay.
    for (const wxColour& own : {wxColour(0, 0, 255), wxColour(150, 0, 0), wxColour(255, 0, 1)}) {
        frame->qg_search->SetForegroundColour(own);
        frame->qg_search->SetValue("typed");
        EXPECT_EQ(SearchColour(), own);
    }
}

TEST_F(HelpFrame, F1AltLeftF3AndCtrlFWorkAsRealKeyPresses)
{
    for (int topic : {1, 2})
        Show(topic);
    PaintNow(frame);
    // Real key presses reach the focused window through the system, so the frame is raised, the
    // mouse is moved over the view and focus is waited for before any key is sent.
    frame->Raise();
    wxUIActionSimulator keyboard;
    const wxPoint centre = view->GetScreenRect().GetPosition() + wxPoint(50, 50);
    keyboard.MouseMove(centre);
    view->SetFocus();
    ASSERT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() == view; }));

    // Each key is followed by waiting for its effect, since simulated input arrives
    // asynchronously.
    keyboard.Char(WXK_LEFT, wxMOD_ALT);
    ASSERT_TRUE(YieldUntil([&] { return frame->GetTopic() == 1; }));
    keyboard.Char(WXK_F1);
    ASSERT_TRUE(YieldUntil([&] { return frame->GetTopic() == -1; }));
    keyboard.Char('F', wxMOD_CONTROL);
    ASSERT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() == frame->qg_search; }));
    // The text is set without a text event, so F3 runs the search for "gamma" from the contents
    // topic and lands on topic 2.
    frame->qg_search->ChangeValue("gamma");
    keyboard.Char(WXK_F3);
    ASSERT_TRUE(YieldUntil([&] { return frame->GetTopic() == 2; }));
}

TEST_F(HelpFrame, ForwardsToTheView)
{
    frame->SetContext(3);
    frame->SetContext(5);
    frame->ClearContext(3);
    // Contexts are bits: setting 3 and 5 and then clearing 3 leaves 1 << 5 = 32.
    EXPECT_EQ(frame->GetContextMask(), 1u << 5);
    // 0x81 sets bits 0 and 7, and the view reports the same mask.
    frame->SetContextMask(0x81);
    EXPECT_EQ(view->GetContextMask(), 0x81u);
    // Four topics: 1, 2, 3 and -1.
    EXPECT_EQ(frame->GetTopicCount(), 4);
    EXPECT_TRUE(frame->SetTopic(-1));
    EXPECT_EQ(frame->GetTopic(), -1);
    // An unknown topic returns false and keeps the current one.
    EXPECT_FALSE(frame->SetTopic(9));
    EXPECT_EQ(frame->GetTopic(), -1);
    EXPECT_TRUE(frame->SetVariable("name", "value"));
    EXPECT_EQ(frame->GetVariable("name"), "value");
    EXPECT_EQ(frame->GetVariable("other"), "");
    frame->SetPageColour(qgRGB(1, 2, 3));
    EXPECT_EQ(view->GetBackgroundColour(), wxColour(1, 2, 3));
    const int lh = view->GetLineHeight();
    frame->SetFontSize(20);
    EXPECT_GT(view->GetLineHeight(), lh);

    const std::vector<unsigned char> other = CompileDocument("topic 4\nhead Four\n");
    frame->SetContent(other.data());
    EXPECT_EQ(frame->GetContent(), other.data());
    // The new document's only topic, 4, becomes the current one.
    EXPECT_EQ(frame->GetTopic(), 4);
}

TEST_F(HelpFrame, IsNoLongerAliveOnceTheCloseBoxIsUsed)
{
    wxWeakRef<wxQuickGuideFrame> alive(frame);
    frame->Close();
    EXPECT_FALSE(frame->IsAlive());
    EXPECT_EQ(alive.get(), frame);   // destroyed only once the events are handled
    EXPECT_TRUE(YieldUntil([&] { return !alive; }));
    // Clearing frame stops TearDown from deleting the already destroyed window a second time.
    frame = nullptr;
}

} // namespace
