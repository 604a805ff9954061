// The split button: press and release on its two parts, its states, its
// minimum size, the menu callback, drawing, and the resource handler.
#include "qgtest_window.h"

#include <splitbutton_xrc.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xh_all.h>

#include <memory>
#include <vector>

namespace {

// A popup menu is modal: this button records where it would pop one up.
class RecordingSplitButton : public SplitButton {
public:
    using SplitButton::SplitButton;
    int popups = 0;
    wxPoint popupAt;
    size_t popupItems = 0;

protected:
    // Stands in for the modal menu. It records the call count, the position and how many items the
    // menu holds, then reports success, so the tests never block.
    bool DoPopupMenu(wxMenu* popup, int x, int y) override
    {
        ++popups;
        popupAt = wxPoint(x, y);
        popupItems = popup->GetMenuItemCount();
        return true;
    }
};

class SplitButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "split", wxPoint(0, 0), wxSize(300, 100));
        button = new RecordingSplitButton(frame, 42, "Go", wxPoint(10, 10), wxSize(120, 30));
        // The handler is on the frame, not the button, so it sees the button's command event only
        // after it has propagated up. It records each click's id and checks that the event names
        // the button as its source.
        frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            clicks.push_back(e.GetId());
            EXPECT_EQ(e.GetEventObject(), button);
        });
    }
    // Deleting the frame also destroys the button, its child.
    void TearDown() override { delete frame; }

    // Builds a mouse event at mid-height of the 30-pixel button (y = 15) and feeds it straight to
    // the button's handlers, without going through real input.
    void Mouse(wxEventType type, int x)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, 15));
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }

    int MainX() const { return 10; }
    // Five pixels in from the right edge of the client area, inside the part the tests treat as
    // the arrow.
    int ArrowX() const { return button->GetClientSize().x - 5; }

    wxFrame* frame = nullptr;
    RecordingSplitButton* button = nullptr;
    std::vector<int> clicks;
};

TEST_F(SplitButtonTest, OnlyAReleaseOnTheMainPartSendsAClick)
{
    struct Case {
        const char* name;
        bool pressMain, releaseMain;
        size_t clicks;
    };
    // Only the release position decides: "arrow, main" still clicks once, while "main, arrow" does
    // not.
    const Case cases[] = {{"main, main", true, true, 1},
                          {"main, arrow", true, false, 0},
                          {"arrow, main", false, true, 1},
                          {"arrow, arrow", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        Mouse(wxEVT_LEFT_DOWN, c.pressMain ? MainX() : ArrowX());
        Mouse(wxEVT_LEFT_UP, c.releaseMain ? MainX() : ArrowX());
        // The click is sent once the release has been handled.
        EXPECT_TRUE(clicks.empty());
        // The click counts only after pending events are processed, so the button queues it rather
        // than sending it while the release is being handled.
        wxTheApp->ProcessPendingEvents();
        EXPECT_EQ(clicks.size(), c.clicks);
        if (!clicks.empty()) {
            EXPECT_EQ(clicks[0], 42);
        }
    }
}

TEST_F(SplitButtonTest, StatesFollowThePointerAndFocus)
{
    // The states are compared as plain ints, so these copies keep make_pair from deducing
    // mismatched types.
    const int current = wxCONTROL_CURRENT, pressed = wxCONTROL_PRESSED;
    auto states = [&] { return std::make_pair(button->GetMainState(), button->GetArrowState()); };
    Mouse(wxEVT_ENTER_WINDOW, MainX());
    EXPECT_EQ(states(), std::make_pair(current, current));
    Mouse(wxEVT_LEFT_DOWN, MainX());
    EXPECT_EQ(states(), std::make_pair(pressed, pressed));
    Mouse(wxEVT_LEAVE_WINDOW, MainX());
    // Leaving clears both parts, even while the button is held down.
    EXPECT_EQ(states(), std::make_pair(0, 0));
    Mouse(wxEVT_ENTER_WINDOW, MainX());
    wxFocusEvent lost(wxEVT_KILL_FOCUS);
    // Losing focus also clears the "current" state that re-entering set.
    button->ProcessWindowEvent(lost);
    EXPECT_EQ(states(), std::make_pair(0, 0));

    // While the menu is being filled the arrow shows pressed, the main part not.
    std::pair<int, int> during;
    // The callback is a captureless lambda called with the null data pointer, so it reaches the
    // test's variables through these function statics instead.
    static std::pair<int, int>* seen;
    seen = &during;
    static RecordingSplitButton* pressedButton;
    pressedButton = button;
    button->SetMenuCallback(
        [](wxMenu*, void*) {
            *seen = std::make_pair(pressedButton->GetMainState(), pressedButton->GetArrowState());
        },
        nullptr);
    Mouse(wxEVT_ENTER_WINDOW, ArrowX());
    Mouse(wxEVT_LEFT_DOWN, ArrowX());
    // During the callback only the arrow is pressed. Once the press has been handled, both parts
    // are back to 0.
    EXPECT_EQ(during, std::make_pair(0, pressed));
    EXPECT_EQ(states(), std::make_pair(0, 0));
    Mouse(wxEVT_LEFT_UP, ArrowX());
    EXPECT_EQ(states(), std::make_pair(0, 0));
}

TEST_F(SplitButtonTest, TheMenuPopsUpBelowOnlyWhenTheCallbackFilledIt)
{
    struct Fill {
        int calls = 0;
        int items = 0;
    } fill;
    button->SetMenuCallback(
        [](wxMenu* menu, void* data) {
            // data is the &fill passed below, so the test controls the item count and sees the
            // calls.
            Fill* f = static_cast<Fill*>(data);
            ++f->calls;
            // Empties the menu it is handed before refilling it, so repeated presses don't pile
            // items on top of earlier ones.
            while (menu->GetMenuItemCount() > 0)
                menu->Destroy(menu->FindItemByPosition(0));
            for (int i = 0; i < f->items; ++i)
                menu->Append(i, wxString::Format("item %d", i));
        },
        &fill);
    Mouse(wxEVT_LEFT_DOWN, ArrowX());
    // With zero items the callback still runs, but no popup follows.
    EXPECT_EQ(fill.calls, 1);
    EXPECT_EQ(button->popups, 0);
    fill.items = 3;
    Mouse(wxEVT_LEFT_DOWN, ArrowX());
    EXPECT_EQ(fill.calls, 2);
    EXPECT_EQ(button->popups, 1);
    // The popup opens at the client area's bottom-left corner, just below the button.
    EXPECT_EQ(button->popupAt, wxPoint(0, button->GetClientSize().y));
    EXPECT_EQ(button->popupItems, 3u);
    // A press on the main part leaves the menu alone.
    Mouse(wxEVT_LEFT_DOWN, MainX());
    EXPECT_EQ(fill.calls, 2);

    // Without a menu neither the callback nor a popup happens.
    {
        wxLogNull quiet;   // the toolkit reports the missing resource
        // After an unknown menu name, GetMenu() is null. Arrow presses then skip both the callback
        // and the popup.
        button->LoadMenu("no such menu");
    }
    EXPECT_EQ(button->GetMenu(), nullptr);
    Mouse(wxEVT_LEFT_DOWN, ArrowX());
    EXPECT_EQ(fill.calls, 2);
    EXPECT_EQ(button->popups, 1);
}

TEST(SplitButtonSize, MinimumSizes)
{
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "size"));
    SplitButton* empty = new SplitButton(frame.get(), wxID_ANY, wxString());
    // With no label the minimum is just 20 pixels wide and 0 high.
    EXPECT_EQ(empty->GetMinSize(), wxSize(20, 0));

    SplitButton* labelled = new SplitButton(frame.get(), wxID_ANY, "Label");
    const wxSize standard = wxButton::GetDefaultSize(frame.get());
    EXPECT_GE(labelled->GetMinSize().x, standard.x + 20);
    EXPECT_GE(labelled->GetMinSize().y, standard.y);
    labelled->SetLabel("A much longer label than any button needs by default");
    EXPECT_EQ(labelled->GetLabel(), "A much longer label than any button needs by default");
    // Width is the larger of the standard button width and the label's text width, plus 20. For
    // example, a standard width of 80 and text 300 wide give 320.
    EXPECT_EQ(labelled->GetMinSize().x,
              std::max(standard.x, labelled->GetTextExtent(labelled->GetLabel()).x) + 20);

    const wxBitmap picture(25, 25, 24);
    SplitButton* framed = new SplitButton(frame.get(), wxID_ANY, wxString());
    framed->SetBitmap(picture);
    // 45 = 25 + 20 across. Down, the framed button adds 8 pixels to the 25-pixel bitmap, which
    // wxBORDER_NONE drops back to 25.
    EXPECT_EQ(framed->GetMinSize(), wxSize(45, 33));
    framed->SetButtonStyle(wxBORDER_NONE);
    EXPECT_EQ(framed->GetMinSize(), wxSize(45, 25));

    // An explicit size keeps its own minimum.
    SplitButton* sized = new SplitButton(frame.get(), wxID_ANY, "x", wxDefaultPosition,
                                         wxSize(90, 40));
    // The size given at construction stays as given.
    EXPECT_EQ(sized->GetSize(), wxSize(90, 40));
}

// Pixels of the button drawn on a memory bitmap over a known background.
wxImage DrawButton(SplitButton* button, const wxColour& background)
{
    // Renders through the button's own Draw onto an off-screen bitmap of its client size.
    const wxSize size = button->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner block ends the memory DC's life before ConvertToImage, so the bitmap is no
        // longer selected into a DC when it is read.
        wxMemoryDC dc(bitmap);
        // Pure green is not expected in the button's own colours, so any pixel that is not green
        // was painted by the button.
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        button->Draw(dc);
    }
    return bitmap.ConvertToImage();
}

int CountColour(const wxImage& image, const wxColour& colour)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // Counts exact matches only. Each comparison adds 0 or 1, so blended edge pixels don't
            // count.
            count += image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                     image.GetBlue(x, y) == colour.Blue();
        }
    }
    return count;
}

TEST_F(SplitButtonTest, DisabledButtonsDrawGreyLabelsAndDisabledParts)
{
    // A large bold font yields enough solid text pixels to pass the "more than 10" thresholds.
    button->SetFont(wxFontInfo(20).Bold());
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    ASSERT_NE(text, grey);
    const wxColour background(0, 255, 0);
    EXPECT_GT(CountColour(DrawButton(button, background), text), 10);

    EXPECT_FALSE(button->Enable(false));
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(std::make_pair(button->GetMainState(), button->GetArrowState()),
              std::make_pair(int(wxCONTROL_DISABLED), int(wxCONTROL_DISABLED)));
    const wxImage disabled = DrawButton(button, background);
    EXPECT_GT(CountColour(disabled, grey), 10);
    EXPECT_EQ(CountColour(disabled, text), 0);

    EXPECT_TRUE(button->Enable(true));
    EXPECT_EQ(std::make_pair(button->GetMainState(), button->GetArrowState()), std::make_pair(0, 0));
}

TEST_F(SplitButtonTest, BorderlessButtonsDrawNoFrames)
{
    const wxColour background(0, 255, 0);
    const wxImage framed = DrawButton(button, background);
    button->SetButtonStyle(wxBORDER_NONE);
    const wxImage bare = DrawButton(button, background);
    // Samples are taken at x = 3, mid-height, left of the centred label.
    const int h = button->GetClientSize().y;
    // Left of the centred label the framed button shows its face, the bare
    // one the background.
    EXPECT_NE(wxColour(framed.GetRed(3, h / 2), framed.GetGreen(3, h / 2), framed.GetBlue(3, h / 2)),
              background);
    EXPECT_EQ(wxColour(bare.GetRed(3, h / 2), bare.GetGreen(3, h / 2), bare.GetBlue(3, h / 2)),
              background);
    // The drop-down arrow is still drawn.
    const int w = button->GetClientSize().x;
    // In the rightmost 20 columns, fewer than all 20 × h pixels are background, so something is
    // drawn there without a frame.
    EXPECT_LT(CountColour(bare.GetSubImage(wxRect(w - 20, 0, 20, h)), background), 20 * h);
}

TEST(SplitButtonResource, TheHandlerCreatesSplitButtonsFromResources)
{
    // The handler must be registered for wx's dynamic class lookup, which finds it by name and
    // creates an instance.
    wxClassInfo* info = wxClassInfo::FindClass("SplitButtonXmlHandler");
    ASSERT_NE(info, nullptr);
    std::unique_ptr<wxObject> made(info->CreateObject());
    EXPECT_NE(dynamic_cast<SplitButtonXmlHandler*>(made.get()), nullptr);

    // The first resource sets every property the handler reads. The second sets only a label, to
    // check the defaults.
    const char* xrc =
        "<?xml version=\"1.0\"?>"
        "<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">"
        "<object class=\"SplitButton\" name=\"back\">"
        "<label>Back</label><hidden>1</hidden><style>wxBORDER_NONE</style>"
        "<size>150,32</size>"
        "<bitmap stock_id=\"wxART_GO_BACK\"/>"
        "</object>"
        "<object class=\"SplitButton\" name=\"plain\"><label>Plain</label></object>"
        "</resource>";
    wxStringInputStream stream(xrc);
    // LoadDocument below takes ownership of the document.
    wxXmlDocument* document = new wxXmlDocument(stream);
    ASSERT_TRUE(document->IsOk());
    // A private resource set holding only the split button handler, separate from the global one.
    wxXmlResource resources(wxXRC_NO_SUBCLASSING);
    resources.AddHandler(new SplitButtonXmlHandler);
    ASSERT_TRUE(resources.LoadDocument(document, "buttons"));

    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "xrc"));
    SplitButton* back = dynamic_cast<SplitButton*>(resources.LoadObject(frame.get(), "back", "SplitButton"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetLabel(), "Back");
    EXPECT_FALSE(back->IsShown());
    EXPECT_EQ(back->GetSize(), wxSize(150, 32));
    // The window id comes from the resource's name.
    EXPECT_EQ(back->GetId(), wxXmlResource::GetXRCID("back"));
    // The bitmap widens the minimum beyond the label.
    EXPECT_GT(back->GetMinSize().x, back->GetTextExtent("Back").x + 20);

    SplitButton* plain = dynamic_cast<SplitButton*>(resources.LoadObject(frame.get(), "plain", "SplitButton"));
    ASSERT_NE(plain, nullptr);
    // Without <hidden>, a loaded button is shown.
    EXPECT_TRUE(plain->IsShown());
}

TEST(SplitButtonResource, LoadMenuTakesAMenuFromTheResources)
{
    const char* xrc =
        "<?xml version=\"1.0\"?>"
        "<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">"
        "<object class=\"wxMenu\" name=\"choices\">"
        "<object class=\"wxMenuItem\" name=\"one\"><label>One</label></object>"
        "<object class=\"wxMenuItem\" name=\"two\"><label>Two</label></object>"
        "</object></resource>";
    wxStringInputStream stream(xrc);
    wxXmlResource::Get()->InitAllHandlers();
    ASSERT_TRUE(wxXmlResource::Get()->LoadDocument(new wxXmlDocument(stream), "menus"));
    std::unique_ptr<wxFrame> frame(new wxFrame(nullptr, wxID_ANY, "menu"));
    SplitButton* button = new SplitButton(frame.get(), wxID_ANY, "Go");
    button->LoadMenu("choices");
    ASSERT_NE(button->GetMenu(), nullptr);
    EXPECT_EQ(button->GetMenu()->GetMenuItemCount(), 2u);
    // Unloading keeps the menu out of the global resources for later tests.
    wxXmlResource::Get()->Unload("menus");
}

} // namespace
