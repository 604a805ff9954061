// The Properties command: the target's own properties program, or the
// "Project properties" dialog with the project's audio tracks.
#include "ExportTestSupport.h"

#include "Folders.h"
#include "Images.h"
#include "TrackList.h"
#include "ZDPropertiesAudio.h"

#include "WindowWaits.h"

#include <wx/filefn.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The title every message box in these tests must carry; ExpectMessage checks it together with the
// text.
const char* const Caption = "Vesk Blocks Designer";

// Runs the project dialog for real (modally) and acts on it once it is up;
// the action must end it with one of its buttons. Any other dialog fails
// the test.
class DriveProjectDialog : public wxModalDialogHook {
public:
    // The action is stored here and called only once the project dialog is up, so it can read the
    // filled controls and must end the dialog with a button or a close.
    explicit DriveProjectDialog(std::function<void(ZDPropertiesAudio*)> act) : m_act(std::move(act))
    {
        // Registering in the constructor makes the hook live as soon as the object exists, so it
        // has to be built before RunProperties opens the dialog.
        Register();
    }
    // Unregistering when the object leaves scope keeps the hook from catching later dialogs; the
    // cancel test builds and drops one per loop round.
    ~DriveProjectDialog() override { Unregister(); }

    // Recorded in Enter so the test can check them after ShowModal has returned; shown stays false
    // if no project dialog came up.
    bool shown = false;
    wxString title;
    long style = 0;
    wxWindow* parent = nullptr;

protected:
    // wxModalDialogHook calls this before each modal dialog runs: returning wxID_NONE lets
    // ShowModal go ahead for real, while any other value makes ShowModal return that value without
    // showing the dialog.
    int Enter(wxDialog* dialog) override
    {
        auto* project = dynamic_cast<ZDPropertiesAudio*>(dialog);
        // Any other dialog is not shown at all: the failure is recorded and ShowModal returns
        // wxID_CANCEL, so the test cannot hang on it.
        if (!project) {
            ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
            return wxID_CANCEL;
        }
        shown = true;
        title = project->GetTitle();
        style = project->GetWindowStyleFlag();
        parent = project->GetParent();
        // Deferred with CallAfter so the action runs from inside the dialog's own modal loop,
        // where a button click can end it; run here, it would act before the dialog is shown.
        project->CallAfter([this, project] { m_act(project); });
        return wxID_NONE;
    }
    // Nothing is recorded when the dialog ends; the test reads the outcome from the frame.
    void Exit(wxDialog*) override {}

private:
    std::function<void(ZDPropertiesAudio*)> m_act;
};

// A button click as the button itself reports it.
void Click(wxButton* button)
{
    // The event carries the button's id and the button as its object, and HandleWindowEvent sends
    // it through the button's handlers, from where a command event goes on up to the dialog as a
    // real click would.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->HandleWindowEvent(click);
}

// A path chosen in the file picker.
void Pick(ZDPropertiesAudio* dialog, const wxString& path)
{
    // The path is set first so the picker shows it as chosen, as after a real choice; the changed
    // event that follows is what makes the dialog add the row.
    dialog->m_filePicker->SetPath(path);
    wxFileDirPickerEvent picked(wxEVT_FILEPICKER_CHANGED, dialog->m_filePicker,
                                dialog->m_filePicker->GetId(), path);
    dialog->m_filePicker->HandleWindowEvent(picked);
}

void Select(ZDPropertiesAudio* dialog, const std::vector<long>& rows)
{
    // Adds to the current selection without clearing rows already selected, so a caller wanting
    // exactly these rows clears the others first.
    for (long row : rows)
        dialog->m_listFiles->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

wxArrayString Rows(ZDPropertiesAudio* dialog)
{
    wxArrayString rows;
    // Row texts in list order, top to bottom.
    for (long row = 0; row < dialog->m_listFiles->GetItemCount(); ++row)
        rows.Add(dialog->m_listFiles->GetItemText(row));
    return rows;
}

std::vector<long> Selected(ZDPropertiesAudio* dialog)
{
    // Indexes come out in ascending order, matching how the expected vectors are written.
    std::vector<long> rows;
    for (long row = 0; row < dialog->m_listFiles->GetItemCount(); ++row)
        if (dialog->m_listFiles->GetItemState(row, wxLIST_STATE_SELECTED))
            rows.push_back(row);
    return rows;
}

// "uDr": Up on, Down off, Remove on.
std::string Buttons(ZDPropertiesAudio* dialog)
{
    // One letter per button, in the order Up, Down, Remove.
    std::string s;
    s += dialog->m_buttonUp->IsEnabled() ? 'U' : 'u';
    s += dialog->m_buttonDown->IsEnabled() ? 'D' : 'd';
    s += dialog->m_buttonRemove->IsEnabled() ? 'R' : 'r';
    return s;
}

wxArrayString Tracks(std::initializer_list<const char*> names)
{
    wxArrayString tracks;
    for (const char* n : names)
        tracks.Add(n);
    return tracks;
}

// ---------------------------------------------------------------------
// The dialog on its own

class ProjectDialog : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        // No parent: the dialog stands alone, apart from the frame, so these tests exercise only
        // its own handlers.
        dialog = new ZDPropertiesAudio(nullptr, wxID_ANY, "Project properties");
        // Five tracks with the playlist off; later tests count rows and moves against this list.
        dialog->Fill(Tracks({"/m/a.mp3", "/m/b.ogg", "/m/c.wav", "/m/d.mp3", "/m/e.mp3"}), false);
    }
    void TearDown() override
    {
        // Destroy defers deleting a top-level window, so Flush follows to handle what it queued
        // before the base fixture tears down.
        dialog->Destroy();
        Flush();
        DesignerFixture::TearDown();
    }
    ZDPropertiesAudio* dialog = nullptr;
};

TEST_F(ProjectDialog, ControlsAndTexts)
{
    EXPECT_EQ(dialog->GetName(), "dialog");
    EXPECT_EQ(dialog->m_staticText->GetLabel(), "Additional audio files");
    EXPECT_EQ(dialog->m_staticText->GetName(), "staticText");
    EXPECT_EQ(dialog->m_listFiles->GetName(), "listCtrl");
    EXPECT_TRUE(dialog->m_listFiles->HasFlag(wxLC_REPORT));
    EXPECT_TRUE(dialog->m_listFiles->HasFlag(wxLC_NO_HEADER));
    // Without wxLC_SINGLE_SEL several rows can be selected at once, which Up, Down and Remove rely
    // on.
    EXPECT_FALSE(dialog->m_listFiles->HasFlag(wxLC_SINGLE_SEL));
    EXPECT_EQ(dialog->m_filePicker->GetName(), "filepicker");
    // The picker hands its tip on to its text field and its button.
    EXPECT_EQ(dialog->m_filePicker->GetTextCtrl()->GetToolTipText(), "Add a track to the list");
    EXPECT_EQ(dialog->m_filePicker->GetPickerCtrl()->GetToolTipText(), "Add a track to the list");
    EXPECT_TRUE(dialog->m_filePicker->HasFlag(wxFLP_FILE_MUST_EXIST));
    EXPECT_TRUE(dialog->m_filePicker->HasFlag(wxFLP_USE_TEXTCTRL));
    EXPECT_EQ(dialog->m_buttonUp->GetToolTipText(), "Move selected file(s) up.");
    EXPECT_EQ(dialog->m_buttonDown->GetToolTipText(), "Move selected file(s) down.");
    EXPECT_EQ(dialog->m_buttonRemove->GetLabel(), "Remove files");
    EXPECT_EQ(dialog->m_buttonRemove->GetToolTipText(), "Remove selected files.");
    EXPECT_EQ(dialog->m_checkPlaylist->GetLabel(), "Create playlist");
    EXPECT_EQ(dialog->m_checkPlaylist->GetToolTipText(), "Writes a playlist for the tracks.");
    EXPECT_EQ(dialog->m_checkPlaylist->GetName(), "check");
    for (wxWindow* b : {(wxWindow*)dialog->m_buttonUp, (wxWindow*)dialog->m_buttonDown,
                        (wxWindow*)dialog->m_buttonRemove, (wxWindow*)dialog->m_buttonOK,
                        (wxWindow*)dialog->m_buttonCancel})
        EXPECT_EQ(b->GetName(), "button");
    EXPECT_EQ(dialog->m_buttonOK->GetId(), wxID_OK);
    EXPECT_EQ(dialog->m_buttonCancel->GetId(), wxID_CANCEL);

    // The arrows: 18 x 18 with an alpha channel.
    for (DesignerImage arrow : {IMG_ARROW_UP, IMG_ARROW_DOWN}) {
        // The loop value only picks which of the two getters is checked.
        const wxBitmap& b = arrow == IMG_ARROW_UP ? GetArrowUpBitmap() : GetArrowDownBitmap();
        ASSERT_TRUE(b.IsOk());
        EXPECT_EQ(b.GetSize(), wxSize(18, 18));
        EXPECT_TRUE(b.ConvertToImage().HasAlpha());
    }
    // The Up button carries the arrow at that same 18 x 18 size.
    EXPECT_EQ(dialog->m_buttonUp->GetBitmapLabel().GetSize(), wxSize(18, 18));
}

TEST_F(ProjectDialog, FilledFromTheProject)
{
    EXPECT_EQ(Rows(dialog), Tracks({"/m/a.mp3", "/m/b.ogg", "/m/c.wav", "/m/d.mp3", "/m/e.mp3"}));
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(dialog->m_listFiles->GetColumn(0, column));
    EXPECT_EQ(column.GetText(), "Path");
    EXPECT_EQ(dialog->m_listFiles->GetColumnCount(), 1);
    EXPECT_FALSE(dialog->m_checkPlaylist->GetValue());
    // Fill sets only the controls; m_createPlaylist and m_tracks keep their starting values.
    EXPECT_FALSE(dialog->m_createPlaylist);
    EXPECT_TRUE(dialog->m_tracks.empty());
    // With nothing selected all three buttons are off.
    EXPECT_EQ(Buttons(dialog), "udr");
    EXPECT_TRUE(Selected(dialog).empty());

    // Filled again, nothing of the first filling stays.
    dialog->Fill(Tracks({"/m/x.mp3"}), true);
    EXPECT_EQ(Rows(dialog), Tracks({"/m/x.mp3"}));
    EXPECT_EQ(dialog->m_listFiles->GetColumnCount(), 1);
    EXPECT_TRUE(dialog->m_checkPlaylist->GetValue());
}

TEST_F(ProjectDialog, SelectionSetsTheButtons)
{
    struct Case {
        std::vector<long> rows;
        const char* buttons;
    } cases[] = {
        {{}, "udr"}, {{0}, "uDR"}, {{4}, "UdR"}, {{2}, "UDR"}, {{1, 2}, "UDR"}, {{2, 4}, "UdR"},
    };
    // Each case first clears the previous selection; for {2, 4} Up is on because row 2 has a row
    // above it, and Down is off because row 4 is the last.
    for (const Case& c : cases) {
        for (long row : Selected(dialog))
            dialog->m_listFiles->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        Select(dialog, c.rows);
        EXPECT_EQ(Buttons(dialog), c.buttons) << c.rows.size();
    }
}

TEST_F(ProjectDialog, UpAndDownMoveTheSelectedBlock)
{
    Select(dialog, {1, 2});
    // Rows 1 and 2 (b, c) move up together: a, the row above the block, ends up below it, giving b
    // c a d e, and the selection follows to rows 0 and 1, so Up turns off.
    Click(dialog->m_buttonUp);
    EXPECT_EQ(Rows(dialog), Tracks({"/m/b.ogg", "/m/c.wav", "/m/a.mp3", "/m/d.mp3", "/m/e.mp3"}));
    EXPECT_EQ(Selected(dialog), (std::vector<long>{0, 1}));
    EXPECT_EQ(Buttons(dialog), "uDR");

    // From b c a d e with rows 0 and 1 selected, one Down gives a b c d e with rows 1 and 2, and
    // the second gives a d b c e with rows 2 and 3.
    Click(dialog->m_buttonDown);
    Click(dialog->m_buttonDown);
    EXPECT_EQ(Rows(dialog), Tracks({"/m/a.mp3", "/m/d.mp3", "/m/b.ogg", "/m/c.wav", "/m/e.mp3"}));
    EXPECT_EQ(Selected(dialog), (std::vector<long>{2, 3}));
    // A third Down brings the block to rows 3 and 4; as row 4 is the last, Down turns off.
    Click(dialog->m_buttonDown);
    EXPECT_EQ(Selected(dialog), (std::vector<long>{3, 4}));
    EXPECT_EQ(Buttons(dialog), "UdR");
}

TEST_F(ProjectDialog, RemoveDeletesEverySelectedRow)
{
    Select(dialog, {0, 2, 4});
    // Rows 0, 2 and 4 go at once, leaving b and d; with nothing left selected all buttons turn
    // off.
    Click(dialog->m_buttonRemove);
    EXPECT_EQ(Rows(dialog), Tracks({"/m/b.ogg", "/m/d.mp3"}));
    EXPECT_EQ(Buttons(dialog), "udr");
}

TEST_F(ProjectDialog, APickedFileIsAddedUnselectedEvenTwice)
{
    Select(dialog, {1});
    // The same path picked twice is added twice, each time at the end and unselected, and the
    // earlier selection of row 1 is cleared.
    Pick(dialog, "/m/new.wav");
    Pick(dialog, "/m/new.wav");
    EXPECT_EQ(Rows(dialog), Tracks({"/m/a.mp3", "/m/b.ogg", "/m/c.wav", "/m/d.mp3", "/m/e.mp3",
                                    "/m/new.wav", "/m/new.wav"}));
    EXPECT_TRUE(Selected(dialog).empty());
    EXPECT_EQ(Buttons(dialog), "udr");
    EXPECT_EQ(dialog->m_filePicker->GetPath(), "/m/new.wav");
}

// The selection comes from the user: real clicks, a second row added with
// Ctrl held, reach the selection handler.
TEST_F(ProjectDialog, RealClicksSelectRows)
{
    // Shown, raised and given time to appear, so the list has screen positions the simulated mouse
    // can hit.
    dialog->Show();
    dialog->Raise();
    Flush();
    wxYield();
    wxListCtrl* list = dialog->m_listFiles;
    ASSERT_TRUE(list->IsShownOnScreen());
    // A point 10 pixels in from the row's left edge at its vertical middle, in screen coordinates
    // as the simulator needs.
    auto rowPoint = [list](long row) {
        wxRect rect;
        list->GetItemRect(row, rect);
        return list->ClientToScreen(rect.GetPosition() + wxPoint(10, rect.height / 2));
    };
    wxUIActionSimulator sim;
    sim.MouseMove(rowPoint(1));
    wxYield();
    sim.MouseClick();
    wxYield();
    EXPECT_EQ(Selected(dialog), (std::vector<long>{1}));
    EXPECT_EQ(Buttons(dialog), "UDR");

    sim.MouseMove(rowPoint(4));
    wxYield();
    // Holding Ctrl around the click adds row 4 to the selection instead of replacing it.
    sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    sim.KeyUp(WXK_CONTROL);
    wxYield();
    EXPECT_EQ(Selected(dialog), (std::vector<long>{1, 4}));
    // Rows 1 and 4: Up stays on, Down is off because row 4 is the last row.
    EXPECT_EQ(Buttons(dialog), "UdR");
}

// Typing a path into the picker's text field adds no track, however many
// of its prefixes name something; Enter adds it once it names an existing
// file, and refuses it with a message while it names none; the dialog
// stays open. Enter again on the added path adds nothing more.
TEST_F(ProjectDialog, ATypedPathIsAddedOnlyByEnterOnAnExistingFile)
{
    // A real file under the test root, so the typed path can name an existing file.
    const wxString track = JoinPath(root, "typed.mp3");
    WriteBytes(track, "ID3");
    const wxArrayString before = Rows(dialog);
    dialog->Show();
    dialog->Raise();
    Flush();
    wxYield();
    wxTextCtrl* text = dialog->m_filePicker->GetTextCtrl();
    ASSERT_NE(text, nullptr);
    text->SetFocus();
    wxYield();
    // The simulator's keys go to the focused window, so the test stops here if the field did not
    // get the focus.
    ASSERT_EQ(wxWindow::FindFocus(), text);
    wxUIActionSimulator sim;
    // A key's release reaches the field after its press was handled: once
    // it has come, so has all that the key did.
    int released = 0;
    // Skip lets the field still handle the key release itself; the handler only counts it.
    text->Bind(wxEVT_KEY_UP, [&released](wxKeyEvent& event) {
        ++released;
        event.Skip();
    });
    // Returns whether the release of this key came in time; each ASSERT_TRUE around a press relies
    // on this.
    auto press = [&](int key) {
        const int before = released;
        sim.Char(key);
        return YieldUntil([&] { return released > before; });
    };

    // Typed one character at a time, the text passes through the exact path of the existing file
    // before the final x, yet no row is added, because only Enter adds.
    sim.Text((track + "x").utf8_str());
    YieldUntil([&] { return text->GetValue() == track + "x"; });
    EXPECT_EQ(text->GetValue(), track + "x");
    EXPECT_EQ(Rows(dialog), before);
    // Enter on a path naming no file must show exactly the missing-track message, answered with
    // OK; the row list, the open dialog and the typed text stay as they were.
    wxTEST_DIALOG(ASSERT_TRUE(press(WXK_RETURN)), // no such file
                  ExpectMessage(MissingTrackText(track + "x"), Caption, wxID_OK));
    EXPECT_EQ(Rows(dialog), before);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(text->GetValue(), track + "x");

    // Backspace removes the x, leaving the path of the existing file.
    ASSERT_TRUE(press(WXK_BACK));
    EXPECT_EQ(text->GetValue(), track);
    EXPECT_EQ(Rows(dialog), before);
    ASSERT_TRUE(press(WXK_RETURN));
    wxArrayString after = before;
    after.Add(track);
    EXPECT_EQ(Rows(dialog), after);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->m_filePicker->GetPath(), track);
    // The picker now shows the typed path as chosen, so Enter on it again adds nothing and shows
    // no message.
    EXPECT_NO_DIALOG(ASSERT_TRUE(press(WXK_RETURN)));
    EXPECT_EQ(Rows(dialog), after);
}

// ---------------------------------------------------------------------
// The command

class PropertiesCommand : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        CopyShippedTarget();
        OpenDesign(wxString());
        // Three tracks with the playlist on, and a status text of "before", so each test can see
        // what the command changed.
        frame->audio_tracks = Tracks({"/m/a.mp3", "/m/b.ogg", "/m/c.wav"});
        frame->create_playlist = true;
        frame->SetStatusText("before", 0);
    }
};

TEST_F(PropertiesCommand, OkWithoutChangesStillMarksTheProjectModified)
{
    DriveProjectDialog drive([](ZDPropertiesAudio* d) {
        EXPECT_EQ(Rows(d), Tracks({"/m/a.mp3", "/m/b.ogg", "/m/c.wav"}));
        EXPECT_TRUE(d->m_checkPlaylist->GetValue());
        EXPECT_EQ(Buttons(d), "udr");
        Click(d->m_buttonOK);
    });
    // RunProperties shows the dialog modally; the hook's action ends it before this returns.
    RunProperties();
    ASSERT_TRUE(drive.shown);
    EXPECT_EQ(drive.title, "Project properties");
    EXPECT_TRUE(drive.style & wxRESIZE_BORDER);
    EXPECT_EQ(drive.parent, frame);
    // OK marks the project modified even when nothing in the dialog was changed.
    EXPECT_TRUE(frame->modified);
    EXPECT_EQ(StatusText(), "Properties edited and saved");
    EXPECT_EQ(frame->audio_tracks, Tracks({"/m/a.mp3", "/m/b.ogg", "/m/c.wav"}));
    EXPECT_TRUE(frame->create_playlist);
}

TEST_F(PropertiesCommand, OkTakesTheEditedListAndFlag)
{
    // Traced on a b c: c selected and moved up gives a c b; the pick appends new.wav and clears
    // the selection; removing row 0 leaves c b new.wav, as checked below.
    DriveProjectDialog drive([](ZDPropertiesAudio* d) {
        Select(d, {2});
        Click(d->m_buttonUp);
        Pick(d, "/m/new.wav");
        Select(d, {0});
        Click(d->m_buttonRemove);
        d->m_checkPlaylist->SetValue(false);
        Click(d->m_buttonOK);
    });
    RunProperties();
    EXPECT_EQ(frame->audio_tracks, Tracks({"/m/c.wav", "/m/b.ogg", "/m/new.wav"}));
    EXPECT_FALSE(frame->create_playlist);
    EXPECT_TRUE(frame->modified);
}

TEST_F(PropertiesCommand, CancelOrClosingChangesNothingAndClearsTheStatus)
{
    // Both ways of leaving without OK are checked: the close box and the Cancel button.
    for (bool closeBox : {false, true}) {
        // Set again in each round because the previous round cleared it.
        frame->SetStatusText("before", 0);
        DriveProjectDialog drive([closeBox](ZDPropertiesAudio* d) {
            Pick(d, "/m/new.wav");
            Select(d, {0, 1});
            Click(d->m_buttonRemove);
            d->m_checkPlaylist->SetValue(false);
            if (closeBox)
                d->Close();
            else
                Click(d->m_buttonCancel);
        });
        RunProperties();
        EXPECT_TRUE(drive.shown);
        EXPECT_EQ(frame->audio_tracks, Tracks({"/m/a.mp3", "/m/b.ogg", "/m/c.wav"}));
        EXPECT_TRUE(frame->create_playlist);
        EXPECT_FALSE(frame->modified);
        EXPECT_EQ(StatusText(), "");
    }
}

// ---------------------------------------------------------------------
// A target with a properties program of its own

const char* const PropertiesTarget =
    "[Settings]\r\n"
    "Label=A device with its own properties program\r\n"
    "Properties=props\r\n"
    "[Event]\r\n"
    "boot=[When started]Runs once\r\n"
    "[event:boot]\r\n"
    ".type=boot\r\n"
    ".event=event boot()\r\n";

// A target whose settings name a properties program, with a fake program of that name installed,
// so the command runs it and opens no dialog.
class PropertiesProgram : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        WriteTarget("PROPS.vtd", PropertiesTarget);
        InstallFakeProgram("props");
        OpenDesign(wxString());
        frame->audio_tracks = Tracks({"/m/a.mp3"});
        frame->SetStatusText("before", 0);
    }
    // Unlike the dialog path, the program path leaves the status text at "before".
    void ExpectNothingElseChanged()
    {
        EXPECT_EQ(frame->audio_tracks, Tracks({"/m/a.mp3"}));
        EXPECT_FALSE(frame->modified);
        EXPECT_EQ(StatusText(), "before");
    }
};

TEST_F(PropertiesProgram, ReplacesTheDialog)
{
    EXPECT_NO_DIALOG(RunProperties());
    const auto runs = ProgramRuns();
    ASSERT_EQ(runs.size(), 1u);
    // One run, of the program beside the designer by its full path and with no arguments.
    EXPECT_EQ(runs[0], std::vector<std::string>{JoinPath(exeFolder, "props").ToStdString()});
    ExpectNothingElseChanged();
}

// The fake program records its runs: the two starts of props count, a missing name leaves no run,
// and the path with a separator is never run.
TEST_F(PropertiesProgram, AProgramThatCannotStartIsReported)
{
    struct Case {
        const char* name;
        const char* exitCode;
        bool reported;
    } cases[] = {
        {"props", "254", false},
        {"props", "255", true},
        {"props-missing", "0", true},
        // Only programs beside the designer are started.
        {"../bin/props", "0", true},
    };
    for (const Case& c : cases) {
        frame->properties_program = c.name;
        // The fake program reads its exit code from FAKE_PROGRAM_EXIT, which sets whether the
        // command shows the message.
        wxSetEnv("FAKE_PROGRAM_EXIT", c.exitCode);
        if (c.reported) {
            wxTEST_DIALOG(RunProperties(),
                          ExpectMessage("The \"Properties\" tool could not be started.\nPlease "
                                        "check the installation.",
                                        Caption, wxID_OK));
        } else {
            EXPECT_NO_DIALOG(RunProperties());
        }
        // Reported or not, each case leaves the tracks, the modified flag and the status text
        // untouched.
        ExpectNothingElseChanged();
    }
    // The path with a separator was never run.
    EXPECT_EQ(ProgramRuns().size(), 2u);
}

} // namespace
