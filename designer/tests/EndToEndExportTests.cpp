// A design made with the mouse goes through Build & Export with the real
// compiler to the simulated dongle; a design the compiler refuses marks its
// block and sends nothing.
#include "EndToEndFixture.h"

#include "DocumentTestHelpers.h"

#include "BlockChecks.h"
#include "Folders.h"
#include "OutsidePrograms.h"
#include "WorksheetLayout.h"
#include "ZDEditors.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/choice.h>

namespace {

// The list of the compiler's lines; its lines go to `lines`.
class ExpectCompilerLines : public wxExpectModalBase<wxSingleChoiceDialog, ExpectCompilerLines> {
public:
    explicit ExpectCompilerLines(wxArrayString* lines) : m_lines(lines) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetTitle(), "Vesk Blocks Designer");
        if (auto* list = FindChild<wxListBox>(dialog))
            *m_lines = list->GetStrings();
        return wxID_OK;
    }

private:
    wxArrayString* m_lines;
};

class ExportEndToEnd : public EndToEnd {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        InstallPrograms();
        script = JoinPath(root, "button two.vsk");
    }

    // Selects everything in the editor's text and types `text`, then Enter.
    void TypeInto(const wxString& text)
    {
        sim.Char('a', wxMOD_CONTROL);
        sim.Text(text.utf8_str());
        sim.Char(WXK_RETURN);
    }

    // "Button pressed" holding "Press key Space", made with the mouse, the
    // script path set to `script`.
    void MakeSpaceKeyScript()
    {
    DragTool("event", "press", wxPoint(48, 48));
    ASSERT_EQ(TopLevel().size(), 1u);
    DragTool("action", "key", wxPoint(56, 72));
    ASSERT_EQ(Children(TopLevel()[0]).size(), 1u) << Design();
    ASSERT_TRUE(EditField(Children(TopLevel()[0])[0], 0, [this](wxDialog*) { TypeInto("Space"); }));
    frame->script_path = script;
    }

    // Presses F7 as the user does, with the mouse resting on the sheet,
    // and waits until `over` tells that the export has ended.
    void PressExport(const std::function<bool()>& over)
    {
        ClickAt(Screen(wxPoint(400, 300)));
        sim.Char(WXK_F7);
        EXPECT_TRUE(WaitFor(over, 20000)) << "the export did not end";
        Settle();
    }

    wxString script;
};

TEST_F(ExportEndToEnd, ADesignMadeWithTheMouseReachesTheDongle)
{
    EXPECT_EQ(frame->transfer_program, "m2200cmd");
    // "Button pressed" out of the Events palette, "Press key" out of the
    // Actions palette into it.
    DragTool("event", "press", wxPoint(48, 48), "e2e-drag-event");
    ASSERT_EQ(TopLevel().size(), 1u);
    Block* press = TopLevel()[0];
    DragTool("action", "key", wxPoint(56, 72), "e2e-drag-action");
    ASSERT_EQ(Children(press).size(), 1u) << Design();
    Block* key = Children(press)[0];
    EXPECT_EQ(key->m_tool, Tool("action", "key"));

    // The button through the choice editor, the key through the combo.
    wxPoint at;
    ASSERT_TRUE(EditField(press, 0, [this](wxDialog* dialog) {
        EXPECT_NE(dynamic_cast<ZDEditChoice*>(dialog), nullptr);
        // Down twice from "Any button" to "Button 2", Enter is OK.
        sim.Char(WXK_DOWN);
        Settle();
        sim.Char(WXK_DOWN);
        Settle();
        sim.Char(WXK_RETURN);
    }, &at, "e2e-edit-button"));
    EXPECT_EQ(at, EditorPlace(press, 0));
    EXPECT_EQ(press->GetParam(0), "2");
    ASSERT_TRUE(EditField(key, 0, [this](wxDialog*) { TypeInto("Space"); }, &at, "e2e-edit-key"));
    EXPECT_EQ(at, EditorPlace(key, 0));
    EXPECT_EQ(key->GetParam(0), "44");
    EXPECT_EQ(frame->FocusBlock, key);
    Screenshot("e2e-design");

    wxTEST_DIALOG(PressExport([this] { return !StatusText().empty(); }),
                  ExpectFileDialog(script));
    Screenshot("e2e-exported");

    EXPECT_EQ(StatusText(), "Script was successfully exported");
    EXPECT_EQ(frame->script_path, script);
    const std::string text = ReadBytes(script);
    EXPECT_NE(text.find("sendkey(0, 44)"), std::string::npos) << text;
    EXPECT_NE(text.find("button == 2"), std::string::npos) << text;
    auto state = DongleState();
    EXPECT_EQ(state["active"], "1");
    EXPECT_FALSE(state["script"].empty());

    const ProgramRun run = RunProgramCollecting(wxArrayString(1, JoinPath(exeFolder, "m2200cmd")));
    EXPECT_EQ(run.result, 0);
    EXPECT_NE(run.output.Index("\tUser script: active"), wxNOT_FOUND)
        << wxJoin(run.output, '\n');
}

// A condition that asks the system function "wait" as if it were a query,
// which only the compiler refuses: the triangle goes on that block, the list
// shows the compiler's lines, the dongle is never touched.
TEST_F(ExportEndToEnd, ABadBlockIsMarkedAndNothingIsSent)
{
    DragTool("event", "boot", wxPoint(48, 48));
    ASSERT_EQ(TopLevel().size(), 1u);
    Block* boot = TopLevel()[0];
    DragTool("action", "beep", wxPoint(56, 72));
    ASSERT_EQ(Children(boot).size(), 1u) << Design();
    Block* beep = Children(boot)[0];
    DragTool("flow", "if", wxPoint(56, 72 + BLOCK_ROW));
    ASSERT_EQ(Children(boot).size(), 2u) << Design();
    Block* bad = Children(boot)[1];
    EXPECT_EQ(bad->m_tool, Tool("flow", "if"));

    ASSERT_TRUE(EditField(bad, 0, [this](wxDialog*) {
        sim.Char('a', wxMOD_CONTROL);
        sim.Text("wait");
        sim.Char(WXK_RETURN);
    }));
    ASSERT_EQ(bad->GetParam(0), "wait");
    // Nothing the block checks object to.
    EXPECT_EQ(frame->CheckEventConflicts(), 0);

    wxArrayString lines;
    wxTEST_DIALOG(PressExport([&lines] { return !lines.empty(); }), ExpectFileDialog(script),
                  ExpectCompilerLines(&lines));
    Screenshot("e2e-bad-block");

    EXPECT_TRUE(wxFileExists(script));
    EXPECT_FALSE(lines.empty());
    EXPECT_TRUE(bad->m_warning.StartsWith("Compiler error 104:")) << wxJoin(lines, '\n');
    EXPECT_TRUE(beep->m_warning.empty());
    EXPECT_TRUE(boot->m_warning.empty());
    EXPECT_NE(StatusText(), "Script was successfully exported");
    EXPECT_FALSE(wxFileExists(donglePath)) << "the dongle was touched";
    // The triangle is drawn at the block's top-left corner.
    const wxImage marked = RenderSheet(wxSize(400, 300));
    const wxString warning = bad->m_warning;
    bad->m_warning.clear();
    const wxImage plain = RenderSheet(wxSize(400, 300));
    bad->m_warning = warning;
    const wxRect mark(AbsolutePosition(bad), frame->ErrorMark->GetSize());
    int differing = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (marked.GetRed(x, y) != plain.GetRed(x, y) ||
                marked.GetGreen(x, y) != plain.GetGreen(x, y) ||
                marked.GetBlue(x, y) != plain.GetBlue(x, y)) {
                EXPECT_TRUE(mark.Contains(x, y)) << x << "," << y;
                ++differing;
            }
    EXPECT_GT(differing, 20) << "no warning mark on the block";
}

// "If count is below hello" beside "Set number count": a text compared in
// an order, and a number field made a text field too. The checks say so on
// both blocks as soon as the focus has left them, before any build, and the
// warning shows when the mouse rests on the triangle.
TEST_F(ExportEndToEnd, ATextComparedInAnOrderIsWarnedBeforeTheBuild)
{
    DragTool("event", "boot", wxPoint(48, 48));
    ASSERT_EQ(TopLevel().size(), 1u);
    Block* boot = TopLevel()[0];
    DragTool("compute", "set", wxPoint(56, 72));
    ASSERT_EQ(Children(boot).size(), 1u) << Design();
    Block* counter = Children(boot)[0];
    DragTool("flow", "if", wxPoint(56, 72 + BLOCK_ROW));
    ASSERT_EQ(Children(boot).size(), 2u) << Design();
    Block* test = Children(boot)[1];

    ASSERT_TRUE(EditField(counter, 0, [this](wxDialog*) { TypeInto("count"); }));
    ASSERT_TRUE(EditField(test, 0, [this](wxDialog*) { TypeInto("count"); }));
    ASSERT_TRUE(EditField(test, 1, [this](wxDialog*) {
        // Down twice from "is" to "is below", Enter is OK.
        sim.Char(WXK_DOWN);
        Settle();
        sim.Char(WXK_DOWN);
        Settle();
        sim.Char(WXK_RETURN);
    }));
    ASSERT_TRUE(EditField(test, 2, [this](wxDialog*) { TypeInto("hello"); }));
    EXPECT_EQ(test->GetParam(0), "count");
    EXPECT_EQ(test->GetParam(1), "2");
    EXPECT_EQ(test->GetParam(2), "hello");

    ClickAt(Screen(wxPoint(400, 300)));
    Settle();
    EXPECT_EQ(test->m_warning, WarnTextComparedInOrder);
    EXPECT_EQ(counter->m_warning, MixedFieldWarning("count"));
    EXPECT_TRUE(boot->m_warning.empty());

    MoveTo(Screen(AbsolutePosition(test) + wxPoint(6, 6)));
    EXPECT_TRUE(WaitFor([this] { return frame->TipWindow != nullptr; }));
    Screenshot("e2e-text-compared");
}

// An export that worked, then one whose transfer fails (the dongle's state
// damaged), started with the mouse on the Export tool: after the failure
// box the status line holds no success, also once the mouse leaves the
// tool.
TEST_F(ExportEndToEnd, AFailedTransferLeavesNoSuccessOnTheStatusLine)
{
    ASSERT_NO_FATAL_FAILURE(MakeSpaceKeyScript());

    PressExport([this] { return !StatusText().empty(); });
    ASSERT_EQ(StatusText(), "Script was successfully exported");

    WriteBytes(donglePath, "no dongle state\n");
    const wxRect tool = frame->m_toolbar->GetToolRect(ID_EXPORT);
    ASSERT_FALSE(tool.IsEmpty());
    const wxPoint onTool = frame->m_toolbar->ClientToScreen(tool.GetPosition() + tool.GetSize() / 2);
    wxString message;
    const auto clickExport = [this, &onTool, &message] {
        MoveTo(onTool);
        ClickAt(onTool);
        EXPECT_TRUE(WaitFor([&message] { return !message.empty(); }, 20000))
            << "the export did not end";
        Settle();
    };
    wxTEST_DIALOG(clickExport(), ExpectAnyMessage(wxID_OK, &message));
    EXPECT_TRUE(message.StartsWith("Transfer failed with message:\n")) << message;
    EXPECT_EQ(StatusText(), "");
    Screenshot("e2e-failed-transfer");
    MoveTo(Screen(wxPoint(400, 300)));
    Settle();
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(ReadBytes(donglePath), "no dongle state\n");
}

// After a Build & Export the main window has the keyboard again: F7
// pressed three times after one click exports three times.
TEST_F(ExportEndToEnd, F7ThreeTimesInARowExportsThreeTimes)
{
    ASSERT_NO_FATAL_FAILURE(MakeSpaceKeyScript());

    ClickAt(Screen(wxPoint(400, 300)));
    for (int i = 1; i <= 3; ++i) {
        frame->SetStatusText(wxString(), 0);
        sim.Char(WXK_F7);
        EXPECT_TRUE(WaitFor([this] { return !StatusText().empty(); }, 20000))
            << "export " << i << " did not run";
        Settle();
        EXPECT_EQ(StatusText(), "Script was successfully exported") << i;
    }
    EXPECT_EQ(DongleState()["active"], "1");
}

} // namespace
