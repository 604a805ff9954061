// A nested script built on the sheet, saved, the program closed and started
// again over the same settings; Undo and Redo across every kind of change
// the sheet, the editors and the grid make, and their keys in text fields;
// a track path typed into the project dialog.
#include "EndToEndFixture.h"

#include "DocumentTestHelpers.h"
#include "Folders.h"
#include "TrackList.h"
#include "WorksheetLayout.h"
#include "ZDPropertiesAudio.h"

#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/textentry.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

namespace {

class DocumentEndToEnd : public EndToEnd {
protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        frame->script_folder = root;
    }

    // A tool out of its palette, through the handlers, into `parent` as its
    // first child or after `sibling`.
    Block* DropInto(const wxString& category, const wxString& key, Block* parent)
    {
        DropTool(Tool(category, key), AbsolutePosition(parent) + wxPoint(CHILD_INDENT, BLOCK_ROW));
        return frame->FocusBlock;
    }
    Block* DropAfter(const wxString& category, const wxString& key, Block* sibling)
    {
        DropTool(Tool(category, key),
                 AbsolutePosition(sibling) + wxPoint(0, ::CalcBlockSize(sibling, false).y));
        return frame->FocusBlock;
    }
    // A press on a block's caption and its release: the focus moves there.
    void Click(Block* block)
    {
        wxMouseEvent down = SheetEvent(wxEVT_LEFT_DOWN, OnCaption(block), 1);
        frame->OnPanelMouseEvent(down);
        ASSERT_EQ(frame->FocusBlock, block);
    }
    void ClickEmpty()
    {
        wxMouseEvent down = SheetEvent(wxEVT_LEFT_DOWN, wxPoint(600, 600), 1);
        frame->OnPanelMouseEvent(down);
    }
    // An edit in the grid of the focused block, as the grid reports it.
    void GridEdit(const wxString& name, const wxVariant& value)
    {
        wxPGProperty* property = frame->m_parameterGrid->GetPropertyByName(name);
        ASSERT_NE(property, nullptr) << name;
        frame->m_parameterGrid->ChangePropertyValue(property, value);
    }
    // Types into the in-place editor of a field and presses Enter.
    void EditInPlace(Block* block, int index, const wxString& text)
    {
        ASSERT_TRUE(EditField(block, index, [this, text](wxDialog*) {
            sim.Char('a', wxMOD_CONTROL);
            sim.Text(text.utf8_str());
            sim.Char(WXK_RETURN);
        }));
    }
    // A key pressed while `field` has the keyboard; true once its release
    // has reached the field, which comes after all that the press did.
    // False when the field went meanwhile.
    bool PressIn(wxWindow* field, int key, int modifiers = wxMOD_NONE)
    {
        const int before = keyUps;
        const wxWeakRef<wxWindow> alive(field);
        field->Bind(wxEVT_KEY_UP, &DocumentEndToEnd::CountKeyUp, this);
        sim.Char(key, modifiers);
        const bool released = WaitFor([&] { return !alive || keyUps > before; }) && alive;
        if (alive)
            field->Unbind(wxEVT_KEY_UP, &DocumentEndToEnd::CountKeyUp, this);
        return released;
    }
    void CountKeyUp(wxKeyEvent& event)
    {
        ++keyUps;
        event.Skip();
    }
    int keyUps = 0;
    // Replaces the text of the field that has the keyboard by typing.
    void TypeOver(wxWindow* field, const wxString& text)
    {
        auto* entry = dynamic_cast<wxTextEntry*>(field);
        ASSERT_NE(entry, nullptr);
        sim.Char('a', wxMOD_CONTROL);
        sim.Text(text.utf8_str());
        ASSERT_TRUE(WaitFor([&] { return entry->GetValue() == text; })) << entry->GetValue();
    }
    // A real click on the value of a grid property (the first without a
    // name) opens its editor, which gets the keyboard; null when none does.
    wxWindow* OpenGridEditor(const wxString& name = wxString())
    {
        wxPropertyGrid* grid = frame->m_parameterGrid;
        wxPGProperty* property = name.empty() ? *grid->GetIterator() : grid->GetPropertyByName(name);
        if (!property)
            return nullptr;
        const wxRect row = grid->GetPropertyRect(property, property);
        ClickAt(grid->GetPanel()->ClientToScreen(
            wxPoint(grid->GetSplitterPosition() + 20, row.y + row.height / 2)));
        wxWindow* editor = grid->GetEditorControl();
        WaitFor([editor] { return editor && wxWindow::FindFocus() == editor; });
        return wxWindow::FindFocus() == editor ? editor : nullptr;
    }
    // A real click on a tool of the tool bar.
    void ClickTool(int id)
    {
        const wxRect rect = frame->m_toolbar->GetToolRect(id);
        ClickAt(frame->m_toolbar->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
    }
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(frame);
        frame->ProcessWindowEvent(command);
    }
    // Walks from the last of the states back to the first, one more Undo
    // there changing nothing, and forward to the last again; `step` gives
    // Undo or Redo (wxID_UNDO, wxID_REDO) as the test does. Each Undo shows
    // the state before the shown one, each Redo the one after, and the Undo
    // and Redo tools are enabled exactly while a press changes the sheet.
    // `afterUndo` checks more after each Undo, told whether it changed the
    // sheet.
    void WalkUndoAndRedo(const std::vector<wxString>& states, const std::function<void(int id)>& step,
                         const std::function<void(bool changed)>& afterUndo = {})
    {
        const size_t last = states.size() - 1;
        for (size_t i = last; i > 0; --i) {
            EXPECT_EQ(ToolStates(frame).substr(1), i == last ? "10" : "11") << "at state " << i;
            step(wxID_UNDO);
            EXPECT_EQ(Design(), states[i - 1]) << "undo to state " << i - 1;
            if (afterUndo)
                afterUndo(true);
        }
        EXPECT_EQ(ToolStates(frame).substr(1), "01");
        step(wxID_UNDO);
        EXPECT_EQ(Design(), states[0]);
        if (afterUndo)
            afterUndo(false);
        for (size_t i = 1; i <= last; ++i) {
            step(wxID_REDO);
            EXPECT_EQ(Design(), states[i]) << "redo to state " << i;
        }
        EXPECT_EQ(ToolStates(frame).substr(1), "10");
    }
};

TEST_F(DocumentEndToEnd, ANestedScriptComesBackAfterARestart)
{
    // Button pressed { If count is 0 { Beep } Else { Play } Set count }
    DropTool(Tool("event", "press"), wxPoint(48, 48));
    Block* press = frame->FocusBlock;
    ASSERT_NE(press, nullptr);
    Block* ifBlock = DropInto("flow", "if", press);
    Block* beep = DropInto("action", "beep", ifBlock);
    Block* elseBlock = DropAfter("flow", "else", ifBlock);
    Block* play = DropInto("action", "play", elseBlock);
    Block* set = DropAfter("compute", "set", elseBlock);
    ASSERT_EQ(Children(press), (std::vector<Block*>{ifBlock, elseBlock, set})) << Design();
    ASSERT_EQ(Children(ifBlock), std::vector<Block*>{beep});
    ASSERT_EQ(Children(elseBlock), std::vector<Block*>{play});

    // Values in place and in the grid.
    EditInPlace(ifBlock, 0, "count");
    EditInPlace(set, 0, "count");
    EditInPlace(set, 1, "5");
    Click(press);
    GridEdit("n", wxVariant(3L)); // Button 3
    Click(play);
    const wxString tone = JoinPath(root, "ring tone.wav");
    WriteBytes(tone, "RIFF");
    GridEdit("file", wxVariant(tone));
    ClickEmpty();

    // The Info text as typed, an audio track through the project dialog.
    frame->InfoText()->SetValue("Hall doorbell\nwith a lamp");
    EXPECT_TRUE(frame->modified);
    const wxString track = JoinPath(root, "intro.mp3");
    {
        DriveDialog driver([&track](wxDialog* dialog) {
            auto* project = dynamic_cast<ZDPropertiesAudio*>(dialog);
            ASSERT_NE(project, nullptr);
            project->m_filePicker->SetPath(track);
            wxFileDirPickerEvent picked(wxEVT_FILEPICKER_CHANGED, project->m_filePicker,
                                        project->m_filePicker->GetId(), track);
            project->m_filePicker->HandleWindowEvent(picked);
            wxWindow* ok = project->FindWindow(wxID_OK);
            ASSERT_NE(ok, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(ok);
            ok->HandleWindowEvent(click);
        }, false);
        wxCommandEvent properties(wxEVT_TOOL, wxID_PROPERTIES);
        frame->OnProperties(properties);
        EXPECT_TRUE(driver.shown);
    }
    ASSERT_EQ(frame->audio_tracks, wxArrayString(1, track));

    const wxString design = Design();
    EXPECT_NE(design.find("\"count\""), wxString::npos) << design;
    EXPECT_EQ(press->GetParam(0), "3");
    EXPECT_EQ(set->GetParam(1), "5");
    EXPECT_EQ(play->GetParam(0), tone);
    const wxImage before = RenderSheet(wxSize(500, 300));
    Screenshot("e2e-before-restart");

    const wxString path = JoinPath(root, "hall.vsk");
    wxTEST_DIALOG(Command(wxID_SAVE), ExpectFileDialog(JoinPath(root, "hall")));
    EXPECT_FALSE(frame->IsUnsaved());

    // Closed as the user closes it; the next window starts over the same
    // settings.
    EXPECT_NO_DIALOG(EXPECT_TRUE(frame->Close()));
    frame = nullptr;
    Flush();
    EXPECT_NO_DIALOG(CreateFrame());
    ASSERT_NE(frame, nullptr);
    ShowAndSettle();

    EXPECT_EQ(frame->script_path, path);
    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - hall");
    EXPECT_EQ(Design(), design);
    EXPECT_EQ(frame->InfoText()->GetValue(), "Hall doorbell\nwith a lamp");
    EXPECT_EQ(frame->audio_tracks, wxArrayString(1, track));
    EXPECT_FALSE(frame->IsUnsaved());
    // Drawn on the sheet as it was left.
    const wxImage after = RenderSheet(wxSize(500, 300));
    EXPECT_TRUE(std::equal(before.GetData(), before.GetData() + 500 * 300 * 3, after.GetData()))
        << "the sheet looks different after the restart";
    Screenshot("e2e-after-restart");
}

// The last script is gone at start-up (deleted, or on a drive not mounted
// yet): the window says so and takes the sheet for a new script, so that
// once the file is back Ctrl+S asks for a name instead of writing over it.
TEST_F(DocumentEndToEnd, AMissingLastScriptIsSaidAndNeverWrittenOver)
{
    const wxString path = JoinPath(root, "away.vsk");
    EXPECT_NO_DIALOG(EXPECT_TRUE(frame->Close()));
    frame = nullptr;
    Flush();
    WriteSettings("[Settings]\r\nTargetModel=M2255\r\n[Recent]\r\nactive=" + path.ToStdString() +
                  "\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    ASSERT_NE(frame, nullptr);
    ShowAndSettle();
    Screenshot("e2e-missing-last-script");

    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - (new script)");
    EXPECT_EQ(StatusText(),
              "away.vsk was not reopened: it could not be read (No such file or directory).");
    EXPECT_EQ(frame->Root.m_next, nullptr);

    // The drive is back with the file; a block goes on the sheet.
    WriteBytes(path, "the script as it was\r\n");
    DropTool(Tool("event", "press"), wxPoint(48, 48));
    ASSERT_NE(frame->FocusBlock, nullptr);
    ClickAt(Screen(wxPoint(400, 300)));
    FileDialogSeen seen;
    const auto pressSave = [this, &seen] {
        sim.Char('s', wxMOD_CONTROL);
        EXPECT_TRUE(WaitFor([&seen] { return seen.shown > 0; })) << "Ctrl+S asked for no name";
    };
    wxTEST_DIALOG(pressSave(), ExpectFileDialog(wxString(), &seen));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(ReadBytes(path), "the script as it was\r\n");
    EXPECT_EQ(frame->script_path, "");
}

// Each change is followed by a click that moves the focus, which is when a
// change enters the undo list; Undo then walks back through every state and
// Redo forward again, each press showing another state.
TEST_F(DocumentEndToEnd, UndoAndRedoWalkThroughEveryKindOfChange)
{
    std::vector<wxString> states{Design()};
    auto commit = [&](Block* focus) {
        if (focus)
            Click(focus);
        else
            ClickEmpty();
        states.push_back(Design());
        ASSERT_NE(states.back(), states[states.size() - 2]) << "nothing changed";
    };

    // Drops.
    DropTool(Tool("event", "press"), wxPoint(48, 48));
    Block* press = frame->FocusBlock;
    commit(nullptr);
    Block* wait = DropInto("action", "wait", press);
    commit(nullptr);
    DropTool(Tool("event", "release"), wxPoint(48, 200));
    Block* release = frame->FocusBlock;
    commit(nullptr);
    // A move into the other event.
    MoveBlock(OnCaption(wait), AbsolutePosition(release) + wxPoint(CHILD_INDENT + 12, BLOCK_ROW + 10));
    ASSERT_EQ(Children(release).size(), 1u) << Design();
    wait = Children(release)[0];
    commit(nullptr);
    // A Ctrl-copy back into the first.
    MoveBlock(OnCaption(wait), AbsolutePosition(press) + wxPoint(CHILD_INDENT + 12, BLOCK_ROW + 10),
              true);
    ASSERT_EQ(Children(press).size(), 1u) << Design();
    commit(nullptr);
    // A deletion.
    Click(Children(press)[0]);
    wxCommandEvent del(wxEVT_MENU, ID_DELETE_BLOCK);
    frame->OnDeleteBlock(del);
    ASSERT_TRUE(Children(press).empty());
    commit(press);
    // An edit in place.
    EditInPlace(wait, 0, "700");
    ASSERT_EQ(wait->GetParam(0), "700");
    commit(nullptr);
    // An edit in the grid.
    Click(release);
    GridEdit("n", wxVariant(4L));
    ASSERT_EQ(release->GetParam(0), "4");
    commit(nullptr);

    ASSERT_EQ(frame->undolist.size(), states.size());
    // An Undo that changed nothing says nothing.
    WalkUndoAndRedo(states, [this](int id) { Command(id); }, [this](bool changed) {
        EXPECT_EQ(StatusText(), changed ? "Recent action undone" : "");
    });
    EXPECT_EQ(frame->undo_index, int(frame->undolist.size()));
    // What the sheet shows is the tree as it was before the walk.
    Screenshot("e2e-after-redo");
}

// Changes that the list records only at the next focus change, an edit in
// place and a deletion, are taken back by Ctrl+Z at once and brought back by
// Ctrl+Y; each key press changes the sheet, and the Undo and Redo tools are
// enabled exactly while their keys would.
TEST_F(DocumentEndToEnd, CtrlZTakesBackEditsAndDeletionsNotYetRecorded)
{
    std::vector<wxString> states{Design()};
    DropTool(Tool("event", "press"), wxPoint(48, 48));
    Block* press = frame->FocusBlock;
    states.push_back(Design());
    Block* wait = DropInto("action", "wait", press);
    states.push_back(Design());
    // No click follows these two.
    EditInPlace(wait, 0, "700");
    ASSERT_EQ(wait->GetParam(0), "700");
    states.push_back(Design());
    frame->m_worksheet->SetFocus();
    Settle();
    sim.Char(WXK_DELETE);
    Settle();
    ASSERT_TRUE(Children(press).empty());
    states.push_back(Design());

    WalkUndoAndRedo(states, [this](int id) {
        sim.Char(id == wxID_UNDO ? 'z' : 'y', wxMOD_CONTROL);
        Settle();
    });
}

// While a text field has the keyboard, Ctrl+Z and Ctrl+Y are the field's
// keys: the sheet, the undo list and the typed text stay, in the grid's
// editors (plain text and a combo), the Info text and the in-place editors
// (plain text and a combo).
TEST_F(DocumentEndToEnd, UndoKeysInATextFieldLeaveTheSheetAndTheText)
{
    DropTool(Tool("event", "press"), wxPoint(48, 48));
    Block* press = frame->FocusBlock;
    Block* set = DropInto("compute", "set", press);
    Block* wait = DropAfter("action", "wait", set);
    ClickEmpty();
    ASSERT_EQ(Children(press), (std::vector<Block*>{set, wait})) << Design();
    const wxString before = Design();
    const int position = frame->undo_index;
    ASSERT_GT(position, 1);

    // Types into the field that has the keyboard, presses both keys there
    // and checks that only the field holds the typed text, a text of its
    // own for each field.
    wxString typed;
    auto typeAndPress = [&](wxWindow* field, const char* what) {
        ASSERT_NE(field, nullptr) << what;
        typed = wxString::Format("typed %s", what);
        TypeOver(field, typed);
        for (int key : {'z', 'y'}) {
            // A change of the sheet rebuilds the grid, and its editor goes.
            ASSERT_TRUE(PressIn(field, key, wxMOD_CONTROL)) << what << " " << char(key);
            ASSERT_EQ(Design(), before) << what << " " << char(key);
            EXPECT_EQ(frame->undo_index, position) << what;
            EXPECT_EQ(dynamic_cast<wxTextEntry*>(field)->GetValue(), typed) << what;
            EXPECT_EQ(wxWindow::FindFocus(), field) << what;
        }
    };

    enum Field { GRID, INFO, IN_PLACE };
    struct Case {
        Field field;
        Block* block;
        const char* what;
    } cases[] = {
        {GRID, set, "grid text"},
        {GRID, wait, "grid combo"},
        {INFO, wait, "Info text"},
        {INFO, nullptr, "Info text, no block focused"},
        {IN_PLACE, set, "in-place text"},
        {IN_PLACE, wait, "in-place combo"},
    };
    for (const Case& c : cases) {
        if (c.block)
            ClickAt(Screen(OnCaption(c.block)));
        else
            ClickEmpty();
        ASSERT_EQ(frame->FocusBlock, c.block) << c.what;
        switch (c.field) {
        case GRID:
            typeAndPress(OpenGridEditor(), c.what);
            // The edit is dropped, not taken by the next click.
            sim.Char(WXK_ESCAPE);
            Settle();
            break;
        case INFO: {
            frame->m_notebook->SetSelection(4);
            Settle();
            ClickAt(frame->m_textInfo->GetScreenRect().GetPosition() + wxPoint(20, 10));
            ASSERT_TRUE(WaitFor([this] { return wxWindow::FindFocus() == frame->m_textInfo; }))
                << c.what;
            typeAndPress(frame->m_textInfo, c.what);
            frame->m_notebook->SetSelection(0);
            Settle();
            break;
        }
        case IN_PLACE:
            ASSERT_TRUE(EditField(c.block, 0, [&](wxDialog*) {
                typeAndPress(wxWindow::FindFocus(), c.what);
                sim.Char(WXK_ESCAPE);
            })) << c.what;
            break;
        }
        if (HasFatalFailure())
            return;
        EXPECT_EQ(Design(), before) << c.what;
    }
    EXPECT_EQ(frame->InfoText()->GetValue(), "typed Info text, no block focused");

    // On the sheet the keys go on undoing and redoing.
    frame->m_worksheet->SetFocus();
    Settle();
    ASSERT_TRUE(PressIn(frame->m_worksheet, 'z', wxMOD_CONTROL));
    EXPECT_NE(Design(), before);
    EXPECT_EQ(frame->undo_index, position - 1);
    ASSERT_TRUE(PressIn(frame->m_worksheet, 'y', wxMOD_CONTROL));
    EXPECT_EQ(Design(), before);
}

// A read-only combo of the grid (a choice) has no text of its own to undo
// or delete in: Ctrl+Z, Ctrl+Y and Delete act on the sheet there.
TEST_F(DocumentEndToEnd, KeysInAReadOnlyComboActOnTheSheet)
{
    DropTool(Tool("event", "press"), wxPoint(48, 48));
    Block* press = frame->FocusBlock;
    Block* beep = DropInto("action", "beep", press);
    ClickEmpty();
    const wxString oneBeep = Design();
    DropAfter("action", "beep", beep);
    ClickEmpty();
    const wxString twoBeeps = Design();

    // The first beep's first parameter, its pitch, is a choice; each key
    // is pressed in its editor.
    const auto inPitchCombo = [this](int key, int modifiers) {
        ClickAt(Screen(OnCaption(Children(TopLevel()[0])[0])));
        wxWindow* combo = OpenGridEditor();
        ASSERT_NE(combo, nullptr);
        auto* entry = dynamic_cast<wxTextEntry*>(combo);
        ASSERT_TRUE(entry && !entry->IsEditable()) << "a read-only combo";
        sim.Char(key, modifiers);
    };
    inPitchCombo('z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return Design() == oneBeep; })) << Design();
    inPitchCombo('y', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return Design() == twoBeeps; })) << Design();
    inPitchCombo(WXK_DELETE, wxMOD_NONE);
    EXPECT_TRUE(WaitFor([&] { return Children(TopLevel()[0]).size() == 1; })) << Design();
}

// The Undo and Redo tools act on the sheet while a grid editor holds typed
// text: the edit is taken first, so that Undo takes it back and Redo brings
// it back; a Redo that would drop an edit just taken leaves it standing.
TEST_F(DocumentEndToEnd, TheUndoToolsTakeAnOpenGridEditFirst)
{
    DropTool(Tool("event", "press"), wxPoint(48, 48));
    Block* press = frame->FocusBlock;
    DropInto("action", "wait", press);
    ClickEmpty();
    const wxString dropped = Design();
    auto waitValue = [this] { return Children(TopLevel()[0])[0]->GetParam(0); };
    const wxString defaultValue = waitValue();

    ClickAt(Screen(OnCaption(Children(press)[0])));
    TypeOver(OpenGridEditor(), "700");
    ClickTool(wxID_UNDO);
    ASSERT_TRUE(WaitFor([&] { return StatusText() == "Recent action undone"; })) << StatusText();
    EXPECT_EQ(Design(), dropped);

    ClickTool(wxID_REDO);
    ASSERT_TRUE(WaitFor([&] { return waitValue() == "700"; })) << Design();
    EXPECT_EQ(StatusText(), "Recently \"undone\" action re-done");

    ClickTool(wxID_UNDO);
    ASSERT_TRUE(WaitFor([&] { return waitValue() == defaultValue; })) << Design();
    press = TopLevel()[0];
    ClickAt(Screen(OnCaption(Children(press)[0])));
    TypeOver(OpenGridEditor(), "900");
    ClickTool(wxID_REDO);
    ASSERT_TRUE(WaitFor([&] { return waitValue() == "900"; })) << Design();
    EXPECT_EQ(StatusText(), "");
    EXPECT_TRUE(frame->IsUnsaved());
}

// Ctrl+S while a grid editor holds typed text saves the typed value, which
// the block keeps.
TEST_F(DocumentEndToEnd, SaveTakesAnOpenGridEdit)
{
    DropTool(Tool("event", "press"), wxPoint(48, 48));
    Block* press = frame->FocusBlock;
    DropInto("action", "wait", press);
    ClickEmpty();
    frame->script_path = JoinPath(root, "edited.vsk");
    WriteBytes(frame->script_path, "");
    ClickAt(Screen(OnCaption(Children(press)[0])));
    TypeOver(OpenGridEditor(), "700");
    sim.Char('s', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return StatusText() == "Saved script"; })) << StatusText();
    EXPECT_EQ(Children(TopLevel()[0])[0]->GetParam(0), "700");
    EXPECT_NE(ReadBytes(frame->script_path).find("wait(700)"), std::string::npos)
        << ReadBytes(frame->script_path);
    EXPECT_FALSE(frame->IsUnsaved());
}

// A value the grid refuses, or takes and the block refuses, stays where it
// was typed: Save, Save as, Export, New, Open, Undo and closing the window
// stop before they act, with the reason on the status line, the file
// untouched and the editor open with the text and the keyboard. Once the
// value is put right, Save takes it.
TEST_F(DocumentEndToEnd, ARefusedGridValueStopsEveryCommandThatWouldDropIt)
{
    const struct {
        const char* tool;
        const char* typed;
        const char* why;
        const char* good;
        const char* saved;
    } cells[] = {
        // A number cell: the grid itself refuses it.
        {"beep", "99999", "Value must be between 10 and 5000.", "300", "beep(880, 300)"},
        // A number combo: the grid takes the text, the block does not.
        {"wait", "99999999999", "Value must be between -2147483648 and 2147483647.", "700",
         "wait(700)"},
    };
    const struct {
        const char* name;
        std::function<void()> act;
    } commands[] = {
        {"Ctrl+S", [this] { sim.Char('s', wxMOD_CONTROL); }},
        {"F7", [this] { sim.Char(WXK_F7); }},
        {"the Undo tool", [this] { ClickTool(wxID_UNDO); }},
        {"Ctrl+Shift+S", [this] { sim.Char('s', wxMOD_CONTROL | wxMOD_SHIFT); }},
        {"the New tool", [this] { ClickTool(wxID_NEW); }},
        {"Ctrl+O", [this] { sim.Char('o', wxMOD_CONTROL); }},
        {"closing the window", [this] { EXPECT_FALSE(frame->Close()); }},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.tool);
        TearDown();
        SetUp();
        DropTool(Tool("event", "press"), wxPoint(48, 48));
        Block* press = frame->FocusBlock;
        DropInto("action", cell.tool, press);
        ClickEmpty();
        const wxString path = JoinPath(root, "refused.vsk");
        wxTEST_DIALOG(Command(wxID_SAVE), ExpectFileDialog(path));
        // An hour old, so that any write shows in its time.
        const time_t old = time(nullptr) - 3600;
        const wxDateTime oldTime(old);
        ASSERT_TRUE(wxFileName(path).SetTimes(nullptr, &oldTime, nullptr));
        const std::string bytes = ReadBytes(path);
        const wxString design = Design();
        const int position = frame->undo_index;

        ClickAt(Screen(OnCaption(Children(press)[0])));
        wxWindow* editor = OpenGridEditor("ms");
        ASSERT_NE(editor, nullptr);
        TypeOver(editor, cell.typed);
        for (const auto& command : commands) {
            SCOPED_TRACE(command.name);
            frame->SetStatusText(wxString());
            EXPECT_NO_DIALOG({
                command.act();
                EXPECT_TRUE(WaitFor([&] { return StatusText() == cell.why; })) << StatusText();
            });
            EXPECT_EQ(ReadBytes(path), bytes);
            EXPECT_EQ(wxFileName(path).GetModificationTime().GetTicks(), old);
            EXPECT_EQ(Design(), design);
            EXPECT_EQ(frame->undo_index, position);
            // Taking the text may have made the editor anew.
            editor = frame->m_parameterGrid->GetEditorControl();
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(dynamic_cast<wxTextEntry*>(editor)->GetValue(), cell.typed);
            EXPECT_TRUE(WaitFor([editor] { return wxWindow::FindFocus() == editor; }));
            EXPECT_TRUE(frame->IsShown());
            if (HasFailure())
                return;
        }
        Screenshot(wxString("e2e-refused-grid-value-") + cell.tool);

        TypeOver(editor, cell.good);
        sim.Char('s', wxMOD_CONTROL);
        ASSERT_TRUE(WaitFor([this] { return StatusText() == "Saved script"; })) << StatusText();
        EXPECT_NE(ReadBytes(path).find(cell.saved), std::string::npos) << ReadBytes(path);
    }
}

// A path typed into the project dialog's field and OK clicked without
// Enter: a file that exists becomes the one new track; a path that names
// no file is refused with a message, and the dialog stays open with the
// text until Cancel, adding nothing.
TEST_F(DocumentEndToEnd, OkTakesATypedTrackPath)
{
    const wxString track = JoinPath(root, "typed track.mp3");
    WriteBytes(track, "ID3");
    const wxString missing = JoinPath(root, "missing.mp3");
    for (const wxString& typed : {track, missing}) {
        const bool exists = typed == track;
        frame->audio_tracks.Clear();
        frame->SetStatusText("before", 0);
        wxString message;
        DriveDialog driver([&](wxDialog* dialog) {
            auto* project = dynamic_cast<ZDPropertiesAudio*>(dialog);
            ASSERT_NE(project, nullptr);
            wxTextCtrl* text = project->m_filePicker->GetTextCtrl();
            ASSERT_NE(text, nullptr);
            dialog->Raise();
            ClickAt(text->GetScreenRect().GetPosition() + wxPoint(20, text->GetSize().y / 2));
            ASSERT_TRUE(WaitFor([text] { return wxWindow::FindFocus() == text; }));
            sim.Text(typed.utf8_str());
            ASSERT_TRUE(WaitFor([&] { return text->GetValue() == typed; })) << text->GetValue();
            wxWindow* ok = dialog->FindWindow(wxID_OK);
            const wxPoint okAt = ok->GetScreenRect().GetPosition() + ok->GetSize() / 2;
            if (exists) {
                ClickAt(okAt);
                return;
            }
            wxTEST_DIALOG({
                ClickAt(okAt);
                WaitFor([&] { return !message.empty(); });
            }, ExpectAnyMessage(wxID_OK, &message));
            EXPECT_EQ(message, MissingTrackText(typed));
            EXPECT_TRUE(dialog->IsModal());
            EXPECT_EQ(text->GetValue(), typed);
            EXPECT_EQ(project->m_listFiles->GetItemCount(), 0);
            wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
            ClickAt(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
        }, false);
        wxCommandEvent properties(wxEVT_TOOL, wxID_PROPERTIES);
        frame->OnProperties(properties);
        EXPECT_TRUE(driver.shown);
        if (exists) {
            EXPECT_EQ(frame->audio_tracks, wxArrayString(1, track));
            EXPECT_EQ(StatusText(), "Properties edited and saved");
        } else {
            EXPECT_TRUE(frame->audio_tracks.empty());
            EXPECT_EQ(StatusText(), "");
        }
    }
}

} // namespace

