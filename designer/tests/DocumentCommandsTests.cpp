// New, Open, Save and Save as through the main window's commands, with
// their dialogs answered by the tests; checked on the worksheet's design
// text, the window's document state and the files.
#include "DocumentTestHelpers.h"

#include "DesignText.h"
#include "Folders.h"
#include "Script.h"
#include "SmallFileSystem.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <vector>

namespace {

// Copies the array into a vector, so that EXPECT_EQ can compare whole lists and print them on
// failure.
std::vector<wxString> Strings(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

// The prompt that New shows before replacing a sheet counted as unsaved.
const char* const save_question = "Do you wish to save changes?";
const char* const save_caption = "Unsaved changes";

// ---- New --------------------------------------------------------------

class NewCommand : public DocumentTest {};

// With a single installed target, New asks nothing. The sheet empties, the info text gets its
// default line, the history restarts as one empty snapshot with undo_index 1, and the path clears.
TEST_F(NewCommand, WithOneTargetStartsAnEmptyScriptAndKeepsTheProject)
{
    frame->UnSerializeAll(NestedM2255Design(), false);
    frame->audio_tracks.Add("/media/a.mp3");
    frame->create_playlist = false;
    frame->script_path = JoinPath(root, "old.vsk");
    frame->InfoText()->ChangeValue("notes");
    // Resetting the history to the current sheet makes it count as saved, so New shows no save
    // prompt.
    frame->History().Reset(Sheet());

    EXPECT_NO_DIALOG(Command(wxID_NEW));
    EXPECT_EQ(frame->target_model, "M2255");
    EXPECT_EQ(frame->Root.m_next, nullptr);
    EXPECT_EQ(frame->InfoText()->GetValue(), "Created with Vesk Blocks Designer [7606M]");
    EXPECT_EQ(Strings(frame->undolist.Texts()), std::vector<wxString>{wxString()});
    EXPECT_EQ(frame->undo_index, 1);
    EXPECT_FALSE(frame->IsUnsaved());
    EXPECT_EQ(frame->script_path, "");
    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - (new script)");
    EXPECT_EQ(Status(), "New script started");
    // The audio tracks and the playlist flag belong to the project.
    EXPECT_EQ(Strings(frame->audio_tracks), std::vector<wxString>{"/media/a.mp3"});
    EXPECT_FALSE(frame->create_playlist);
}

TEST_F(NewCommand, WithTwoTargetsOffersThemStartingAtTheCurrentOne)
{
    // A second installed target makes New offer a choice of target.
    WriteOtherTarget();
    frame->UnSerializeAll(NestedM2255Design(), false);
    frame->History().Reset(Sheet());

    ChoiceSeen seen;
    // Entry 1 is picked; preselected 0 is the entry of the current M2255 target.
    wxTEST_DIALOG(Command(wxID_NEW), ExpectChoice(1, &seen));
    EXPECT_EQ(seen.message, "Please select the target device or model for the new script.");
    EXPECT_EQ(seen.caption, "Target selection");
    EXPECT_EQ(Strings(seen.choices), Strings(frame->target_list));
    EXPECT_EQ(seen.preselected, 0);

    // The blocks went before the old target's tools were freed.
    EXPECT_EQ(frame->target_model, "OTHER");
    EXPECT_EQ(frame->Root.m_next, nullptr);
    // The tool set is now OTHER's: flow/if is gone and action/beep is present.
    EXPECT_EQ(FindTool(frame->Tools, ToolId("flow", "if")), nullptr);
    EXPECT_NE(FindTool(frame->Tools, ToolId("action", "beep")), nullptr);
    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [OTHER] - (new script)");

    // The last entry naming the current model, in any case, is offered.
    frame->target_list.Add("other - a second entry");
    wxTEST_DIALOG(Command(wxID_NEW), ExpectChoice(-1, &seen));
    EXPECT_EQ(seen.preselected, 2);
    EXPECT_EQ(frame->target_model, "OTHER");
}

// Yes saves the sheet first. Cancelling the target choice afterwards then abandons New, leaving
// the sheet, target, title and path as they were.
TEST_F(NewCommand, YesThenCancelledChoiceWritesTheFileAndKeepsTheSheet)
{
    WriteOtherTarget();
    const wxString path = JoinPath(root, "kept.vsk");
    frame->UnSerializeAll(NestedM2255Design(), false);
    frame->script_path = path;
    frame->UpdateTitle();
    FocusFirstBlock();
    // The sheet counts as unsaved here, so New must ask before replacing it.
    ASSERT_TRUE(frame->IsUnsaved());

    wxTEST_DIALOG(Command(wxID_NEW), ExpectMessage(save_question, save_caption, wxID_YES),
                  ExpectChoice(-1));
    // ReadScript returns the model line "[M2255]" ahead of the saved design.
    EXPECT_EQ(ReadScript(path), "[M2255]\n" + NestedM2255Design());
    EXPECT_EQ(Sheet(), NestedM2255Design());
    EXPECT_EQ(frame->target_model, "M2255");
    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - kept");
    EXPECT_EQ(frame->script_path, path);
}

TEST_F(NewCommand, TheSavePromptDecides)
{
    const wxString path = JoinPath(root, "prompt.vsk");
    // Resetting the history to empty text makes the loaded design differ from the saved snapshot,
    // so the sheet is unsaved.
    auto prepare = [&](const wxString& scriptPath) {
        frame->UnSerializeAll(NestedM2255Design(), false);
        frame->History().Reset(wxString());
        frame->script_path = scriptPath;
        FocusFirstBlock();
    };

    // Cancel keeps everything.
    prepare(path);
    wxTEST_DIALOG(Command(wxID_NEW), ExpectMessage(save_question, save_caption, wxID_CANCEL));
    EXPECT_EQ(Sheet(), NestedM2255Design());
    EXPECT_FALSE(wxFileExists(path));

    // No discards the changes without writing.
    wxTEST_DIALOG(Command(wxID_NEW), ExpectMessage(save_question, save_caption, wxID_NO));
    EXPECT_EQ(frame->Root.m_next, nullptr);
    EXPECT_FALSE(wxFileExists(path));

    // A script without a file asks for one; cancelling that keeps the sheet.
    prepare(wxString());
    // An empty answer cancels the file dialog, which also abandons New.
    FileDialogSeen seen;
    wxTEST_DIALOG(Command(wxID_NEW), ExpectMessage(save_question, save_caption, wxID_YES),
                  ExpectFileDialog(wxString(), &seen));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.message, "Save Script");
    EXPECT_EQ(Sheet(), NestedM2255Design());

    // A file that cannot be written is reported, and nothing is lost.
    const wxString unwritable = JoinPath(JoinPath(root, "no-such-folder"), "x.vsk");
    prepare(unwritable);
    wxTEST_DIALOG(Command(wxID_NEW), ExpectMessage(save_question, save_caption, wxID_YES),
                  ExpectMessage("The script could not be saved to\n" + unwritable +
                                    "\n\nNo such file or directory",
                                "Vesk Blocks Designer", wxID_OK));
    EXPECT_EQ(Sheet(), NestedM2255Design());
    EXPECT_TRUE(frame->IsUnsaved());
    EXPECT_EQ(frame->script_path, unwritable);

    // Yes with a chosen file writes it, then the new script starts.
    prepare(wxString());
    // Only once the save succeeds does New clear the sheet and the path.
    wxTEST_DIALOG(Command(wxID_NEW), ExpectMessage(save_question, save_caption, wxID_YES),
                  ExpectFileDialog(JoinPath(root, "chosen")));
    EXPECT_EQ(ReadScript(JoinPath(root, "chosen.vsk")), "[M2255]\n" + NestedM2255Design());
    EXPECT_EQ(frame->Root.m_next, nullptr);
    EXPECT_EQ(frame->script_path, "");
}

// ---- Open -------------------------------------------------------------

class OpenCommand : public DocumentTest {
protected:
    // Scripts live in a subfolder, so the checks can tell the dialog's start folder (root) from
    // the script folder taken from the opened file.
    void SetUp() override
    {
        DocumentTest::SetUp();
        folder = JoinPath(root, "scripts");
        ASSERT_TRUE(wxMkdir(folder));
    }
    wxString folder;
};

TEST_F(OpenCommand, ScriptOfTheCurrentTarget)
{
    const wxString path = JoinPath(folder, "demo.vsk");
    // These lines follow the design in the file. After opening they appear as audio_tracks and
    // leave create_playlist false, but they do not appear in Sheet().
    const wxString audio = "-1\t0\n-2\t/media/a.mp3\n-2\t/media/b c.wav\n";
    WriteScriptByHand(path, "M2255", "My lamp\nsecond line", NestedM2255Design() + audio);

    FileDialogSeen seen;
    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(path, &seen));
    EXPECT_EQ(seen.message, "Load Script");
    EXPECT_EQ(seen.wildcard, "Vesk files (*.vsk)|*.vsk");
    EXPECT_EQ(seen.directory, root);
    EXPECT_EQ(seen.filename, "");
    EXPECT_TRUE(seen.style & wxFD_OPEN);
    EXPECT_TRUE(seen.style & wxFD_FILE_MUST_EXIST);

    EXPECT_EQ(Sheet(), NestedM2255Design());
    EXPECT_EQ(Strings(frame->audio_tracks),
              (std::vector<wxString>{"/media/a.mp3", "/media/b c.wav"}));
    EXPECT_FALSE(frame->create_playlist);
    EXPECT_EQ(frame->InfoText()->GetValue(), "My lamp\nsecond line");
    // A description other than the default selects page 4 (see InfoTextAndInfoPage).
    EXPECT_EQ(frame->m_notebook->GetSelection(), 4);
    EXPECT_EQ(frame->script_path, path);
    EXPECT_EQ(frame->script_folder, folder);
    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - demo");
    EXPECT_EQ(Status(), "Opened script");
    // The first snapshot is the sheet as the file rebuilt it: no model
    // line, no audio lines, so that a snapshot of the unchanged sheet adds
    // no step that Undo would show unchanged.
    EXPECT_EQ(Strings(frame->undolist.Texts()), std::vector<wxString>{NestedM2255Design()});
    // Focusing and unfocusing without a change records no snapshot: the list stays at one entry
    // and undo_index at 1.
    FocusFirstBlock();
    frame->SetBlockFocus(nullptr, true);
    EXPECT_EQ(frame->undolist.size(), 1u);
    EXPECT_EQ(frame->undo_index, 1);
    EXPECT_FALSE(frame->IsUnsaved());
}

TEST_F(OpenCommand, ScriptOfAnotherInstalledTargetSwitchesToIt)
{
    WriteOtherTarget();
    wxString design;
    // The design uses only press and beep, both of which OTHER has, so nothing is left out.
    design << ToolId("event", "press") << "\t40 30\t1\t2\n" << ToolId("action", "beep") << "\t8 26\t0\n";
    const wxString path = JoinPath(folder, "other board.vsk");
    WriteScriptByHand(path, "OTHER", "", design);

    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(path));
    EXPECT_EQ(frame->target_model, "OTHER");
    // The tool set switched with the target, so the M2255-only flow/if tool is gone.
    EXPECT_EQ(FindTool(frame->Tools, ToolId("flow", "if")), nullptr);
    EXPECT_EQ(Sheet(), design);
    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [OTHER] - other board");
}

TEST_F(OpenCommand, InfoTextAndInfoPage)
{
    // An empty description gives the default text. A lowercase variant of the default, with more
    // text after it, stays on page 1 too. Any other description selects page 4.
    struct Case {
        const char* description;
        const char* info;
        int page;
    } cases[] = {
        {"", "Created with Vesk Blocks Designer [7606M]", 1},
        {"created with vesk blocks designer, changed later",
         "created with vesk blocks designer, changed later", 1},
        {"Counts the presses", "Counts the presses", 4},
    };
    const wxString path = JoinPath(folder, "info.vsk");
    for (const Case& c : cases) {
        WriteScriptByHand(path, "M2255", c.description, NestedM2255Design());
        // The page is set to 1 before each open, so the check sees only what Open selected.
        frame->m_notebook->SetSelection(1);
        wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(path));
        EXPECT_EQ(frame->InfoText()->GetValue(), c.info) << c.description;
        EXPECT_EQ(frame->m_notebook->GetSelection(), c.page) << c.description;
        // Putting the loaded text into the Info field does not count as an edit.
        EXPECT_FALSE(frame->IsUnsaved()) << c.description; // no Info text edit
    }
}

TEST_F(OpenCommand, FilesThatCannotBeOpenedLeaveAnEmptyScriptWithoutFile)
{
    const char* const not_ours =
        "This script could not be opened.\nThe file may not have been created with Vesk Blocks "
        "Designer";
    struct Case {
        const char* name;
        const char* model; // null: the bytes below instead of a script
        std::string bytes;
        wxString message;
    } cases[] = {
        {"empty.vsk", nullptr, "", not_ours},
        {"notes.vsk", nullptr, "Shopping list\r\nmilk\r\n", not_ours},
        {"damaged.vsk", nullptr, "// damaged.vsk\r\n//-Begin [M2255]\r\n//x broken\r\n", not_ours},
        {"future.vsk", "M9999", "",
         "This script is built for device M9999, but the configuration data\nfor that target "
         "have not been installed.\nThis script can not be opened at this time."},
        // Listed at start-up, but its description file is gone since.
        {"gone.vsk", "GONE", "",
         "This script is built for device GONE, but the configuration data\nfor that target "
         "have not been installed.\nThis script can not be opened at this time."},
        {"nomodel.vsk", "", "",
         "This script is built for device , but the configuration data\nfor that target have "
         "not been installed.\nThis script can not be opened at this time."},
    };
    // GONE is listed but has no description file, so it fails like the unknown M9999.
    frame->target_list.Add("GONE - removed after start-up");
    const wxString previous = JoinPath(folder, "previous.vsk");
    for (const Case& c : cases) {
        // A saved script is open; the other file fails to load.
        frame->UnSerializeAll(NestedM2255Design(), false);
        frame->script_path = previous;
        WriteBytes(previous, "previous bytes");
        frame->History().Reset(Sheet());
        const wxString path = JoinPath(folder, c.name);
        if (c.model)
            WriteScriptByHand(path, c.model, "notes", NestedM2255Design());
        else
            WriteBytes(path, c.bytes);
        // The file's bytes are kept to prove that the later Save leaves the failed file untouched.
        const std::string bytes = ReadBytes(path);

        wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(path),
                      ExpectMessage(c.message, "Error opening file", wxID_OK));
        // Every failure leaves an empty sheet with no file and a one-entry empty history. The
        // status still reads "Opened script", and the target stays M2255.
        EXPECT_EQ(frame->Root.m_next, nullptr) << c.name;
        EXPECT_EQ(frame->InfoText()->GetValue(), "") << c.name;
        EXPECT_EQ(Strings(frame->undolist.Texts()), std::vector<wxString>{wxString()}) << c.name;
        EXPECT_EQ(Status(), "Opened script") << c.name;
        EXPECT_EQ(frame->target_model, "M2255") << c.name;
        EXPECT_EQ(frame->script_path, "") << c.name;
        EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - (new script)") << c.name;

        // Save asks for a file: neither the failed file nor the previous
        // script is written over.
        FileDialogSeen seen;
        // With no path, Save shows a file dialog; cancelling it writes nothing.
        wxTEST_DIALOG(Command(wxID_SAVE), ExpectFileDialog(wxString(), &seen));
        EXPECT_EQ(seen.shown, 1) << c.name;
        EXPECT_EQ(ReadBytes(path), bytes) << c.name;
        EXPECT_EQ(ReadBytes(previous), "previous bytes") << c.name;
    }
}

TEST_F(OpenCommand, BlocksOfMissingToolsAreLeftOutAndCounted)
{
    WriteOtherTarget();
    const int press = ToolId("event", "press"), beep = ToolId("action", "beep");
    const int ifTool = ToolId("flow", "if");
    // Each case pairs a design as written with the sheet kept after loading and the message. The
    // message wording changes between a single block, several blocks, and blocks left out only
    // because they sit inside a left-out block.
    struct Case {
        wxString design;
        wxString kept;
        wxString message;
    } cases[] = {
        {wxString::Format("%d\t40 30\t2\t1\n%d\t8 26\t0\n%d\t8 52\t1\t\"x\"\t0\t1\n%d\t8 26\t0\n"
                          "%d\t320 30\t0\n",
                          press, beep, ifTool, beep, beep),
         wxString::Format("%d\t40 30\t1\t1\n%d\t8 26\t0\n%d\t320 30\t0\n", press, beep, beep),
         // The beep inside the missing if goes with it and is counted apart.
         "2 blocks of this script were left out: 1 uses a tool that the target OTHER does not "
         "have, 1 is inside it.\nSaving the script now removes them from the file."},
        {wxString::Format("%d\t40 30\t0\t1\n%d\t320 30\t0\t\"x\"\t0\t1\n%d\t320 90\t0\t\"y\"\t0\t1\n",
                          press, ifTool, ifTool),
         wxString::Format("%d\t40 30\t0\t1\n", press),
         "2 blocks of this script use tools that the target OTHER does not have.\nThey were left "
         "out; saving the script now removes them from the file."},
        {wxString::Format("%d\t40 30\t0\t1\n%d\t320 30\t0\t\"x\"\t0\t1\n", press, ifTool),
         wxString::Format("%d\t40 30\t0\t1\n", press),
         "1 block of this script uses a tool that the target OTHER does not have.\nIt was left "
         "out; saving the script now removes it from the file."},
    };
    const wxString path = JoinPath(folder, "partly.vsk");
    for (const Case& c : cases) {
        // OTHER has no flow/if tool, so each if block and its contents are dropped.
        WriteScriptByHand(path, "OTHER", "", c.design);
        wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(path),
                      ExpectMessage(c.message, "Vesk Blocks Designer", wxID_OK));
        EXPECT_EQ(Sheet(), c.kept);
        EXPECT_EQ(frame->script_path, path);
        // Nothing changed on the sheet since the file was read: closing
        // leaves the file as it is.
        EXPECT_EQ(Strings(frame->undolist.Texts()), std::vector<wxString>{c.kept});
        EXPECT_FALSE(frame->IsUnsaved());
    }
}

TEST_F(OpenCommand, AFileThatCannotBeReadIsReportedAsUnreadable)
{
    // A folder given where a file was expected cannot be read, whoever
    // runs the test.
    const wxString path = JoinPath(folder, "folder.vsk");
    ASSERT_TRUE(wxMkdir(path));
    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(path),
                  ExpectMessage("This script could not be read:\n" + path + "\n\nIs a directory",
                                "Error opening file", wxID_OK));
    EXPECT_EQ(frame->Root.m_next, nullptr);
    EXPECT_EQ(frame->script_path, "");
    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - (new script)");
}

TEST_F(OpenCommand, BlocksNestedTooDeepAreLeftOutAndSaid)
{
    // A press event holding loops nested two levels deeper than a script
    // file is read, then a top-level block of a tool the target lacks.
    const wxString design = wxString::Format("%d\t40 30\t1\t1\n", ToolId("event", "press")) +
                            NestedLoops(DESIGN_MAX_NESTING + 2);
    const wxString deep = JoinPath(folder, "deep.vsk"), mixed = JoinPath(folder, "mixed.vsk");
    WriteScriptByHand(deep, "M2255", "", design);
    // The extra top-level block uses tool id 99, which the message shows M2255 does not have.
    WriteScriptByHand(mixed, "M2255", "", design + "99\t300 30\t0\n");
    const wxString tooDeep = "2 blocks of this script are nested more than 100 levels deep.\nThey "
                             "were left out; saving the script now removes them from the file.";

    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(deep),
                  ExpectMessage(tooDeep, "Vesk Blocks Designer", wxID_OK));
    EXPECT_EQ(MeasureNesting(Sheet()).deepest, DESIGN_MAX_NESTING);
    EXPECT_EQ(frame->script_path, deep);

    // Blocks left out for their tools are counted apart.
    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(mixed),
                  ExpectMessage(tooDeep, "Vesk Blocks Designer", wxID_OK),
                  ExpectMessage("1 block of this script uses a tool that the target M2255 does not "
                                "have.\nIt was left out; saving the script now removes it from "
                                "the file.",
                                "Vesk Blocks Designer", wxID_OK));
    EXPECT_EQ(MeasureNesting(Sheet()).deepest, DESIGN_MAX_NESTING);
}

// Positions at both ends of the 32-bit range, and beyond it, must still load as two blocks inside
// the scrollable area.
TEST_F(OpenCommand, ExtremePositionsAreHeldToTheWorksheet)
{
    const int press = ToolId("event", "press"), release = ToolId("event", "release");
    const struct {
        const char* first;
        const char* second;
    } cases[] = {
        {"2147483647 2147483647", "-2147483648 -2147483648"},
        {"-2147483648 2147483647", "2147483647 -2147483648"},
        {"99999999999 5", "5 -99999999999"},
    };
    const wxString path = JoinPath(folder, "far.vsk");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        WriteScriptByHand(path, "M2255", "",
                          wxString::Format("%d\t%s\t0\t1\n%d\t%s\t0\t2\n", press, c.first, release,
                                           c.second));
        wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(path));
        // The worksheet moves everything right and down of its margins;
        // nothing lies beyond what it can scroll.
        const int reach = 2 * DESIGN_MAX_POSITION + 1000;
        int blocks = 0;
        for (const Block* b = frame->Root.m_next; b; b = b->m_next, ++blocks) {
            EXPECT_GE(b->m_x, 0);
            EXPECT_GE(b->m_y, 0);
            EXPECT_LE(b->m_x, reach);
            EXPECT_LE(b->m_y, reach);
        }
        EXPECT_EQ(blocks, 2);
        const wxSize area = frame->m_worksheet->GetVirtualSize();
        EXPECT_GT(area.x, 0);
        EXPECT_GT(area.y, 0);
        EXPECT_LE(area.x, reach + 1000);
        EXPECT_LE(area.y, reach + 1000);
        // Painting the worksheet with blocks at these positions runs the drawing code on the
        // extreme values.
        frame->m_worksheet->Refresh();
        frame->m_worksheet->Update();
    }
}

// An empty answer cancels Open, so the sheet, path, info text and script folder all stay as they
// were.
TEST_F(OpenCommand, CancelledDialogChangesNothing)
{
    frame->UnSerializeAll(NestedM2255Design(), false);
    frame->script_path = JoinPath(folder, "current.vsk");
    frame->InfoText()->ChangeValue("notes");
    frame->History().Reset(Sheet());
    wxTEST_DIALOG(Command(wxID_OPEN), ExpectFileDialog(wxString()));
    EXPECT_EQ(Sheet(), NestedM2255Design());
    EXPECT_EQ(frame->script_path, JoinPath(folder, "current.vsk"));
    EXPECT_EQ(frame->InfoText()->GetValue(), "notes");
    EXPECT_EQ(frame->script_folder, root);
}

// ---- Save and Save as ---------------------------------------------------

class SaveCommand : public DocumentTest {
protected:
    // Every Save test starts with a loaded design, Info text and a focused block, which leaves the
    // sheet unsaved.
    void SetUp() override
    {
        DocumentTest::SetUp();
        frame->UnSerializeAll(NestedM2255Design(), false);
        frame->InfoText()->ChangeValue("Saved notes");
        FocusFirstBlock();
    }
};

TEST_F(SaveCommand, SaveAsAddsTheExtensionWhenThereIsNone)
{
    // ".vsk" is added only when the name has no extension. The title drops the last extension, so
    // "two.dots.vsk" shows as "two.dots".
    struct Case {
        const char* chosen;
        const char* written;
        const char* title;
    } cases[] = {
        {"plain", "plain.vsk", "plain"},
        {"other.txt", "other.txt", "other"},
        {"two.dots.vsk", "two.dots.vsk", "two.dots"},
    };
    for (const Case& c : cases) {
        // The entry count is taken before each save, to show that Save as adds no snapshot.
        const size_t entries = frame->undolist.size();
        FileDialogSeen seen;
        wxTEST_DIALOG(Command(wxID_SAVEAS), ExpectFileDialog(JoinPath(root, c.chosen), &seen));
        EXPECT_EQ(seen.message, "Save Script");
        EXPECT_EQ(seen.wildcard, "Vesk files (*.vsk)|*.vsk");
        EXPECT_EQ(seen.filename, "");
        EXPECT_TRUE(seen.style & wxFD_SAVE);
        EXPECT_TRUE(seen.style & wxFD_OVERWRITE_PROMPT);

        const wxString path = JoinPath(root, c.written);
        EXPECT_EQ(ReadScript(path), "[M2255]\n" + NestedM2255Design()) << c.chosen;
        wxString description;
        ReadScript(path, &description);
        EXPECT_EQ(description, "Saved notes");
        EXPECT_EQ(frame->script_path, path);
        EXPECT_EQ(frame->script_folder, root);
        EXPECT_EQ(frame->GetTitle(), wxString("Vesk Blocks [M2255] - ") + c.title);
        EXPECT_EQ(Status(), "Saved script");
        EXPECT_FALSE(frame->IsUnsaved());
        // Save as leaves the focus alone and records nothing.
        EXPECT_EQ(frame->FocusBlock, frame->Root.m_next);
        EXPECT_EQ(frame->undolist.size(), entries);
    }
    // A name with another extension is written as given, never with ".vsk" added.
    EXPECT_FALSE(wxFileExists(JoinPath(root, "other.txt.vsk")));
}

// The file dialog approved the name "taken", not "taken.vsk", so the overwrite question about the
// completed name comes from the designer itself.
TEST_F(SaveCommand, AddedExtensionAsksBeforeOverwritingAFile)
{
    const wxString taken = JoinPath(root, "taken.vsk");
    WriteBytes(taken, "old bytes");
    const wxString question =
        "File '" + taken + "' already exists, do you really want to overwrite it?";

    // No goes back to the dialog, which is then cancelled.
    FileDialogSeen seen;
    // No returns to the file dialog. Cancelling it there leaves the old file, the empty path and
    // the unsaved state unchanged.
    wxTEST_DIALOG(Command(wxID_SAVEAS), ExpectFileDialog(JoinPath(root, "taken")),
                  ExpectMessage(question, "Confirm", wxID_NO),
                  ExpectFileDialog(wxString(), &seen));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(ReadBytes(taken), "old bytes");
    EXPECT_EQ(frame->script_path, "");
    EXPECT_TRUE(frame->IsUnsaved());

    wxTEST_DIALOG(Command(wxID_SAVEAS), ExpectFileDialog(JoinPath(root, "taken")),
                  ExpectMessage(question, "Confirm", wxID_YES));
    EXPECT_EQ(ReadScript(taken), "[M2255]\n" + NestedM2255Design());
    EXPECT_EQ(frame->script_path, taken);
}

TEST_F(SaveCommand, SaveWritesTheCurrentFileWithoutAsking)
{
    const wxString path = JoinPath(root, "current.vsk");
    WriteBytes(path, "old bytes");
    frame->script_path = path;
    ASSERT_TRUE(frame->IsUnsaved());

    // An existing current file is overwritten directly, without a dialog.
    EXPECT_NO_DIALOG(Command(wxID_SAVE));
    EXPECT_EQ(ReadScript(path), "[M2255]\n" + NestedM2255Design());
    EXPECT_EQ(Status(), "Saved script");
    // Save takes the focus away with a snapshot; the design did not change,
    // so the list did not grow.
    EXPECT_EQ(frame->FocusBlock, nullptr);
    EXPECT_EQ(frame->undolist.size(), 2u);
    // After a save, saved_index equals undo_index.
    EXPECT_EQ(frame->saved_index, frame->undo_index);
    EXPECT_FALSE(frame->IsUnsaved());
}

TEST_F(SaveCommand, SaveAfterTheFileWasDeletedAsksForAFile)
{
    // The current path no longer exists, so Save asks for a file, starting in root, and cancelling
    // writes nothing.
    const wxString path = JoinPath(root, "gone.vsk");
    frame->script_path = path;
    FileDialogSeen seen;
    wxTEST_DIALOG(Command(wxID_SAVE), ExpectFileDialog(wxString(), &seen));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.directory, root);
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_TRUE(frame->IsUnsaved());

    const wxString chosen = JoinPath(root, "again.vsk");
    wxTEST_DIALOG(Command(wxID_SAVE), ExpectFileDialog(chosen));
    EXPECT_TRUE(wxFileExists(chosen));
    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - again");
    EXPECT_FALSE(frame->IsUnsaved());
}

TEST_F(SaveCommand, FailedSaveIsReportedAndKeepsTheDocumentUnsaved)
{
    // A disk with no room left: the old files keep their bytes, and the
    // message says why.
    const wxString disk = JoinPath(root, "disk");
    ASSERT_TRUE(wxMkdir(disk));
    // A 64 KiB file system mounted on the folder; where mounting is not possible the test is
    // skipped and the reason is given.
    SmallFileSystem small(disk.utf8_string(), 64 * 1024);
    if (!small.Mounted())
        GTEST_SKIP() << small.Why();
    const wxString chosen = JoinPath(disk, "chosen.vsk"), current = JoinPath(disk, "current.vsk");
    WriteBytes(chosen, "old bytes");
    WriteBytes(current, "old bytes");
    // Fill uses up the rest of the space, so the save fails for lack of room.
    ASSERT_TRUE(small.Fill());

    // The status is set beforehand to show that a failed save clears it rather than leaving "Saved
    // script".
    frame->SetStatusText("before");
    wxTEST_DIALOG(Command(wxID_SAVEAS), ExpectFileDialog(chosen),
                  ExpectMessage("The script could not be saved to\n" + chosen +
                                    "\n\nNo space left on device",
                                "Vesk Blocks Designer", wxID_OK));
    EXPECT_EQ(ReadBytes(chosen), "old bytes");
    EXPECT_TRUE(frame->IsUnsaved());
    EXPECT_EQ(Status(), "");

    frame->script_path = current;
    frame->SetStatusText("before");
    wxTEST_DIALOG(Command(wxID_SAVE),
                  ExpectMessage("The script could not be saved to\n" + current +
                                    "\n\nNo space left on device",
                                "Vesk Blocks Designer", wxID_OK));
    EXPECT_EQ(ReadBytes(current), "old bytes");
    EXPECT_TRUE(frame->IsUnsaved());
    EXPECT_EQ(Status(), "");

    // A read-only disk.
    wxRemoveFile(JoinPath(disk, "filler"));
    ASSERT_TRUE(small.MakeReadOnly());
    wxTEST_DIALOG(Command(wxID_SAVE),
                  ExpectMessage("The script could not be saved to\n" + current +
                                    "\n\nRead-only file system",
                                "Vesk Blocks Designer", wxID_OK));
    EXPECT_EQ(ReadBytes(current), "old bytes");
}

TEST_F(SaveCommand, LeftoverTemporaryFilesDoNotStopASave)
{
    const wxString path = JoinPath(root, "crowded.vsk");
    WriteBytes(path, "old bytes");
    // One hundred leftover files named path.~0 to path.~99 must not prevent the save, and must be
    // left as they were.
    for (int i = 0; i < 100; ++i)
        WriteBytes(path + wxString::Format(".~%d", i), "taken");
    frame->script_path = path;
    // Setting modified makes the unchanged sheet count as unsaved, so Save has something to write.
    frame->modified = true;
    EXPECT_NO_DIALOG(Command(wxID_SAVE));
    EXPECT_EQ(Status(), "Saved script");
    EXPECT_FALSE(frame->IsUnsaved());
    EXPECT_NE(ReadScript(path), "");
    EXPECT_EQ(ReadBytes(path + ".~0"), "taken");
}

} // namespace
