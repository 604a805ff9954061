// The in-place parameter editors, driven through their controls; the keys
// Enter and Escape and the length limit through real input.
#include "ParameterFixture.h"

#include "Images.h"
#include "ZDEditors.h"

#include <wx/statusbr.h>
#include <wx/uiaction.h>

namespace {

// The background an editor gives a refused entry; the tests compare colours exactly, so any other
// shade fails them.
const wxColour Red(255, 128, 128);

// Each test gets a fresh frame as the dialogs' parent, shown at the screen origin, so a dialog
// created at `at` should report exactly that position.
class Editors : public DesignerFixture {
protected:
    // The base fixture is set up first; Flush then runs right after the frame is shown, before any
    // dialog opens over it.
    void SetUp() override
    {
        DesignerFixture::SetUp();
        parent = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(0, 0), wxSize(600, 400));
        parent->Show();
        Flush();
    }
    // The frame is destroyed before the base fixture is torn down, the reverse of the order in
    // SetUp.
    void TearDown() override
    {
        parent->Destroy();
        DesignerFixture::TearDown();
    }

    // EXPECT_NE rather than ASSERT: a missing or wrongly typed control is recorded as a failure
    // naming it, null is returned, and the test goes on.
    template <class T> static T* Control(wxDialog& dialog, const char* name)
    {
        T* control = dynamic_cast<T*>(dialog.FindWindow(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // The frame is not owned through this pointer; TearDown destroys it.
    wxFrame* parent = nullptr;
    // Every dialog here is created at this point, and the layout test checks that dialogs keep it.
    const wxPoint at{120, 140};
};

// Runs the dialog and types real keys into it once it has taken the focus
// (the dialog does that as soon as it runs, before this).
int RunTyping(wxDialog& dialog, const std::function<void(wxUIActionSimulator&)>& keys)
{
    // The lambda given to RunModal only queues the keys with CallAfter, so they are simulated from
    // within the running dialog. `keys` is captured by value in both lambdas, which keeps them
    // valid after the outer call returns.
    return RunModal(dialog, [&dialog, keys] {
        dialog.CallAfter([keys] {
            wxUIActionSimulator sim;
            keys(sim);
        });
    });
}

} // namespace

// Checks what the generated dialog bases share: the name "dialog", no caption or resize border,
// 20x20 bitmaps on OK and Cancel, and OK as the default item.
TEST_F(Editors, LayoutOfTheGeneratedBases)
{
    ZDEditString dialog(parent, at, "v", "", 99);
    EXPECT_EQ(dialog.GetName(), "dialog");
    EXPECT_EQ(dialog.GetTitle(), "");
    EXPECT_FALSE(dialog.HasFlag(wxCAPTION));
    EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(dialog.GetPosition(), at);
    auto* ok = dynamic_cast<wxBitmapButton*>(dialog.FindWindow(wxID_OK));
    auto* cancel = dynamic_cast<wxBitmapButton*>(dialog.FindWindow(wxID_CANCEL));
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->GetBitmapLabel().GetSize(), wxSize(20, 20));
    EXPECT_EQ(cancel->GetBitmapLabel().GetSize(), wxSize(20, 20));
    EXPECT_EQ(dialog.GetDefaultItem(), ok);
    wxTextCtrl* text = Control<wxTextCtrl>(dialog, "text");
    // Input control, then OK, then Cancel, left to right.
    EXPECT_LT(text->GetRect().GetRight(), ok->GetRect().GetLeft());
    // GetRight is left + width - 1, so the +1 lets the buttons share a column: OK at x 100 with
    // width 20 has right 119, and Cancel starting at 119 still passes.
    EXPECT_LT(ok->GetRect().GetRight(), cancel->GetRect().GetLeft() + 1);
    EXPECT_EQ(text->GetValue(), "v");

    // The path editor's picker must have its own text field and the open style.
    ZDEditPath path(parent, at, "/a/b.mp3", "*.txt");
    auto* picker = Control<wxFilePickerCtrl>(path, "filepicker");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->GetPath(), "/a/b.mp3");
    EXPECT_TRUE(picker->HasFlag(wxFLP_USE_TEXTCTRL));
    EXPECT_TRUE(picker->HasFlag(wxFLP_OPEN));
    EXPECT_EQ(path.GetPosition(), at);
}

TEST_F(Editors, ValueEditorRefusesANumberOutOfRange)
{
    parent->CreateStatusBar();
    // "0~100" gives the inclusive range: 101, one above the top, is refused and 100 is taken.
    ZDEditValue dialog(parent, at, "42", "0~100");
    wxColour refused;
    const int result = RunModal(dialog, [&] {
        wxTextCtrl* text = Control<wxTextCtrl>(dialog, "text");
        EXPECT_EQ(text->GetValue(), "42"); // shown when the dialog starts
        // ChangeValue sends no text event, so the range is checked only when OK is clicked.
        text->ChangeValue("101");
        ClickButton(dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal()); // stays open
        // The colour is read while the dialog is still open on the refused value.
        refused = text->GetBackgroundColour();
        // The main window's status line says the range.
        EXPECT_EQ(parent->GetStatusBar()->GetStatusText(0), "Value must be between 0 and 100.");
        text->ChangeValue("100");
        ClickButton(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(refused, Red);
    EXPECT_EQ(dialog.GetValue(), "100");

    // A second dialog checks that a value within range is taken on the first OK, with no earlier
    // refusal.
    ZDEditValue first(parent, at, "7", "0~100");
    EXPECT_EQ(RunModal(first, [&] {
        Control<wxTextCtrl>(first, "text")->ChangeValue("42");
        ClickButton(first, wxID_OK);
    }), wxID_OK);
    EXPECT_EQ(first.GetValue(), "42");
}

// Typed for real: the dialog takes the keyboard by itself, Enter is OK.
TEST_F(Editors, EnterAcceptsTypedText)
{
    // Starting empty, the typed "42" is the whole value.
    ZDEditValue dialog(parent, at, "", "0~100");
    EXPECT_EQ(RunTyping(dialog, [](wxUIActionSimulator& sim) {
        sim.Text("42");
        sim.Char(WXK_RETURN);
    }), wxID_OK);
    EXPECT_EQ(dialog.GetValue(), "42");
}

TEST_F(Editors, EscapeAndCancelLeaveTheValue)
{
    // Escape cancels, and GetValue still gives the starting "keep" even though "abc" was typed.
    ZDEditString text(parent, at, "keep", "", 99);
    EXPECT_EQ(RunTyping(text, [](wxUIActionSimulator& sim) {
        sim.Text("abc");
        sim.Char(WXK_ESCAPE);
    }), wxID_CANCEL);
    EXPECT_EQ(text.GetValue(), "keep");

    // Cancel after changing the combo text to "5" leaves the starting "Ten".
    ZDEditCombo combo(parent, at, "Ten", "1~10,Ten>10", wxArrayString(), 99);
    EXPECT_EQ(RunModal(combo, [&] {
        Control<wxComboBox>(combo, "comboBox")->ChangeValue("5");
        ClickButton(combo, wxID_CANCEL);
    }), wxID_CANCEL);
    EXPECT_EQ(combo.GetValue(), "Ten");
}

// The text field takes at most the limit it is given (the string size less
// one), however much is typed.
TEST_F(Editors, StringEditorLimitsTheLength)
{
    // With a limit of 99, typing 100 characters leaves 99; the last 'a' is dropped.
    ZDEditString dialog(parent, at, "", "", 99);
    EXPECT_EQ(RunTyping(dialog, [](wxUIActionSimulator& sim) {
        sim.Text(std::string(100, 'a').c_str());
        sim.Char(WXK_RETURN);
    }), wxID_OK);
    EXPECT_EQ(dialog.GetValue(), wxString(wxUniChar('a'), 99));
}

TEST_F(Editors, ChoiceEditorPreselectsAndHandsBackNumbers)
{
    const wxString mask = "Off>0,Left_side>1,Right_side>2";
    // A value found in the mask preselects its entry ("2" shows "Right side"). A value not in the
    // mask ("7") shows "Off" and gives "0". Picking index 1 gives "1", the number after
    // "Left_side".
    struct Case {
        const char* value;
        const char* preselected;
        int pick;
        const char* result;
    } cases[] = {
        {"2", "Right side", -1, "2"},
        {"7", "Off", -1, "0"},
        {"2", "Right side", 1, "1"},
    };
    for (const Case& c : cases) {
        ZDEditChoice dialog(parent, at, c.value, mask);
        wxString shown;
        EXPECT_EQ(RunModal(dialog, [&] {
            wxChoice* choice = Control<wxChoice>(dialog, "choice");
            EXPECT_EQ(choice->GetStrings(), (wxArrayString(3, std::vector<wxString>{"Off", "Left side", "Right side"}.data())));
            shown = choice->GetStringSelection();
            // A pick of -1 keeps the preselected entry.
            if (c.pick >= 0)
                choice->SetSelection(c.pick);
            ClickButton(dialog, wxID_OK);
        }), wxID_OK);
        EXPECT_EQ(shown, c.preselected) << c.value;
        EXPECT_EQ(dialog.GetValue(), c.result) << c.value;
    }

    // Only OK is clicked, so the result comes from what the dialog preselects for an empty value.
    ZDEditChoice plain(parent, at, "", "Alpha,Beta>3");
    EXPECT_EQ(RunModal(plain, [&] { ClickButton(plain, wxID_OK); }), wxID_OK);
    EXPECT_EQ(plain.GetValue(), "0"); // an entry without '>'
}

TEST_F(Editors, ComboEditorMapsAndChecksByItsKind)
{
    wxArrayString variables;
    variables.Add("count");
    variables.Add("total");
    // Cases by kind. A range with a named entry: Ten maps to 10, 5 is taken, and 11 or "eleven"
    // are refused. Named numbers with variables: "Big_one" typed maps to 5, a variable is kept as
    // is, and "a b" is refused. "_>name": typed spaces become underscores, and a picked entry
    // gives its name, not its number.
    struct Case {
        const char* mask;
        const char* value;
        bool withVariables;
        const char* list;   // entries, '|' between
        int pick;           // entry to pick, or -1 to type
        const char* typed;
        const char* result; // null: refused
    } cases[] = {
        {"1~10,Ten>10", "1", false, "Ten", 0, "", "10"},
        {"1~10,Ten>10", "1", false, "Ten", -1, "5", "5"},
        {"1~10,Ten>10", "1", false, "Ten", -1, "11", nullptr},
        {"1~10,Ten>10", "1", false, "Ten", -1, "eleven", nullptr},
        {"_>0,Big_one>5", "", true, "Big one|count|total", 0, "", "5"},
        {"_>0,Big_one>5", "", true, "Big one|count|total", -1, "Big_one", "5"},
        {"_>0,Big_one>5", "", true, "Big one|count|total", 2, "", "total"},
        {"_>0,Big_one>5", "", true, "Big one|count|total", -1, "a b", nullptr},
        {"_>name,Red_light>1", "", true, "Red light|count|total", -1, "my counter", "my_counter"},
        {"_>name,Red_light>1", "", true, "Red light|count|total", 0, "", "Red_light"},
        {"total", "total", true, "total|count|total", -1, "total", "total"},
    };
    // A status bar is needed for the range message to appear.
    parent->CreateStatusBar();
    for (const Case& c : cases) {
        // Cleared before each case, so a message left by an earlier case cannot pass the check.
        parent->SetStatusText(wxString());
        ZDEditCombo dialog(parent, at, c.value, c.mask, c.withVariables ? variables : wxArrayString(), 99);
        wxColour colour;
        const int result = RunModal(dialog, [&] {
            wxComboBox* combo = Control<wxComboBox>(dialog, "comboBox");
            EXPECT_EQ(combo->GetValue(), c.value);
            EXPECT_EQ(wxJoin(combo->GetStrings(), '|'), c.list) << c.mask;
            if (c.pick >= 0)
                combo->SetSelection(c.pick);
            else
                combo->ChangeValue(c.typed);
            ClickButton(dialog, wxID_OK);
            // Read after OK; only a refused case checks it.
            colour = combo->GetBackgroundColour();
            // A refused dialog stays modal, so Cancel closes it; RunModal then returns
            // wxID_CANCEL, which the refused branch expects.
            if (dialog.IsModal())
                ClickButton(dialog, wxID_CANCEL);
        });
        // Mask and typed text label each failure message.
        const wxString what = wxString(c.mask) + " " + c.typed;
        if (c.result) {
            EXPECT_EQ(result, wxID_OK) << what;
            EXPECT_EQ(dialog.GetValue(), c.result) << what;
        } else {
            EXPECT_EQ(result, wxID_CANCEL) << what;
            EXPECT_EQ(colour, Red) << what;
            // Only a number out of its range is told why.
            EXPECT_EQ(parent->GetStatusBar()->GetStatusText(0),
                      wxString(c.typed) == "11" ? "Value must be between 1 and 10." : "")
                << what;
        }
    }
}

// A path that names no file is still taken as typed.
TEST_F(Editors, PathEditorTakesAnyPath)
{
    ZDEditPath dialog(parent, at, "", "*.txt");
    EXPECT_EQ(RunModal(dialog, [&] {
        Control<wxFilePickerCtrl>(dialog, "filepicker")->SetPath("/no/such/file.ogg");
        ClickButton(dialog, wxID_OK);
    }), wxID_OK);
    EXPECT_EQ(dialog.GetValue(), "/no/such/file.ogg");
}
