// Undo and Redo through the main window's commands, their status texts,
// and the Save, Undo and Redo tools following the undo positions.
#include "DocumentTestHelpers.h"

#include "Folders.h"

#include <wx/app.h>

namespace {

class UndoCommands : public DocumentTest {
protected:
    // A block of the shipped beep tool put on the sheet and focused, as a
    // drop does: the snapshot of the new state is recorded.
    Block* DropBeep(int x, int y)
    {
        auto* block = new Block;
        block->m_tool = FindTool(frame->Tools, ToolId("action", "beep"));
        EXPECT_NE(block->m_tool, nullptr);
        block->m_x = x;
        block->m_y = y;
        frame->Root.AppendToChain(block);
        // As a real drop: the new block gets its default values first.
        frame->SetDefaultParameters(block);
        frame->SetBlockFocus(block, true);
        return block;
    }

    std::string Tools() { return ToolStates(frame); }
};

TEST_F(UndoCommands, UndoAndRedoWalkTheSnapshots)
{
    frame->audio_tracks.Add("/media/a.mp3");
    frame->InfoText()->ChangeValue("notes");
    DropBeep(40, 30);
    const wxString one = Sheet();
    DropBeep(40, 200);
    const wxString two = Sheet();
    ASSERT_EQ(frame->undolist.size(), 3u);
    EXPECT_EQ(frame->undolist[2], two);
    EXPECT_EQ(frame->undo_index, 3);
    EXPECT_EQ(Tools(), "110");

    // Each Undo shows the state before the shown one and takes the focus
    // away.
    Command(wxID_UNDO);
    EXPECT_EQ(Sheet(), one);
    EXPECT_EQ(frame->FocusBlock, nullptr);
    EXPECT_EQ(Status(), "Recent action undone");
    EXPECT_EQ(frame->undo_index, 2);
    EXPECT_EQ(Tools(), "111");
    Command(wxID_UNDO);
    EXPECT_EQ(Sheet(), "");
    EXPECT_EQ(frame->undo_index, 1);
    EXPECT_EQ(Tools(), "001"); // the saved empty script, Undo greyed

    // Nothing before the first state: the sheet stays, the status goes.
    frame->SetStatusText("old text");
    Command(wxID_UNDO);
    EXPECT_EQ(Sheet(), "");
    EXPECT_EQ(frame->undo_index, 1);
    EXPECT_EQ(Status(), "");

    // Each Redo shows the state after the shown one.
    Command(wxID_REDO);
    EXPECT_EQ(Sheet(), one);
    EXPECT_EQ(frame->undo_index, 2);
    EXPECT_EQ(Status(), "Recently \"undone\" action re-done");
    EXPECT_EQ(Tools(), "111");
    Command(wxID_REDO);
    EXPECT_EQ(Sheet(), two);
    EXPECT_EQ(frame->undo_index, 3);
    EXPECT_EQ(Tools(), "110");
    frame->SetStatusText("old text");
    Command(wxID_REDO);
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(frame->undo_index, 3);

    // The Info text and the project's tracks are no part of the snapshots.
    EXPECT_EQ(frame->InfoText()->GetValue(), "notes");
    ASSERT_EQ(frame->audio_tracks.size(), 1u);
}

// A change made since the shown state without a snapshot (a value typed
// into the grid or an editor, a deletion) is recorded by Undo first: Undo
// takes it back, Redo brings it back.
TEST_F(UndoCommands, UndoTakesBackAChangeNotYetRecorded)
{
    Block* block = DropBeep(40, 30);
    const wxString dropped = Sheet();
    const wxString droppedValue = block->GetParam(0);
    ASSERT_NE(droppedValue, "440");
    // As an accepted editor stores it: the grid shows the new value.
    block->SetParam(0, "440");
    frame->History().NoteChange();
    frame->RefreshParameters();
    const wxString edited = Sheet();
    // Redo would lose the edit: greyed, and Ctrl+Y changes nothing.
    EXPECT_EQ(Tools(), "110");
    Command(wxID_REDO);
    EXPECT_EQ(Sheet(), edited);

    Command(wxID_UNDO);
    EXPECT_EQ(Sheet(), dropped);
    EXPECT_EQ(frame->Root.m_next->GetParam(0), droppedValue);
    EXPECT_EQ(Tools(), "111");
    Command(wxID_REDO);
    EXPECT_EQ(Sheet(), edited);

    // At the first state too: a new script's sheet changed without a
    // snapshot can be undone.
    frame->History().Reset(Sheet());
    EXPECT_EQ(Tools(), "000");
    frame->SetBlockFocus(frame->Root.m_next, true);
    wxCommandEvent del(wxEVT_MENU, ID_DELETE_BLOCK);
    frame->OnDeleteBlock(del);
    EXPECT_EQ(Sheet(), "");
    EXPECT_EQ(Tools(), "110");
    Command(wxID_UNDO);
    EXPECT_EQ(Sheet(), edited);
    EXPECT_EQ(Tools(), "001");
    Command(wxID_REDO);
    EXPECT_EQ(Sheet(), "");
}

TEST_F(UndoCommands, NewSnapshotAfterUndoKeepsTheScriptUnsaved)
{
    DropBeep(40, 30);
    DropBeep(40, 200);
    Command(wxID_UNDO);
    Command(wxID_UNDO);
    EXPECT_EQ(frame->undo_index, 1);
    EXPECT_FALSE(frame->modified);
    // A new block on the empty sheet: the redo tail goes and cannot come
    // back, so the script counts as changed although nothing is left to
    // undo back to the saved position.
    DropBeep(200, 30);
    EXPECT_EQ(frame->undolist.size(), 2u);
    EXPECT_EQ(frame->undo_index, 2);
    EXPECT_EQ(frame->saved_index, 1);
    EXPECT_TRUE(frame->modified);
    EXPECT_EQ(Tools(), "110");
    Command(wxID_UNDO);
    EXPECT_EQ(Sheet(), "");
    EXPECT_EQ(Tools(), "101");
}

TEST_F(UndoCommands, SavingMovesOnlyTheSavedPosition)
{
    DropBeep(40, 30);
    DropBeep(40, 200);
    frame->script_path = JoinPath(root, "undo.vsk");
    WriteBytes(frame->script_path, "");
    EXPECT_NO_DIALOG(Command(wxID_SAVE));
    EXPECT_EQ(frame->undolist.size(), 3u);
    EXPECT_EQ(frame->saved_index, 3);
    EXPECT_EQ(Tools(), "010");
    Command(wxID_UNDO);
    EXPECT_EQ(Tools(), "111");
    Command(wxID_REDO);
    EXPECT_EQ(Tools(), "010");
}

TEST_F(UndoCommands, ToolsAreTouchedOnlyWhenTheirStatesChange)
{
    EXPECT_EQ(frame->ui_state, -1); // the first request applies
    EXPECT_EQ(Tools(), "000");
    EXPECT_EQ(frame->ui_state, 0);
    // Nothing changed: the tool bar is left as it is.
    frame->m_toolbar->EnableTool(wxID_REDO, true);
    EXPECT_EQ(Tools(), "001");
    DropBeep(40, 30);
    EXPECT_EQ(Tools(), "110");
    EXPECT_EQ(frame->ui_state, UndoHistory::TOOL_SAVE | UndoHistory::TOOL_UNDO);
    // The Save menu's items are never disabled.
    EXPECT_TRUE(frame->SaveMenu->IsEnabled(wxID_SAVE));
    EXPECT_TRUE(frame->SaveMenu->IsEnabled(wxID_SAVEAS));
}

// The tool bar asks for the tools' states by itself when idle.
TEST_F(UndoCommands, IdleTimeUpdatesReachTheTools)
{
    frame->Show();
    Flush();
    DropBeep(40, 30);
    for (int i = 0; i < 3; ++i) {
        wxTheApp->ProcessIdle();
        wxYield();
    }
    EXPECT_TRUE(frame->m_toolbar->GetToolEnabled(wxID_SAVE));
    EXPECT_TRUE(frame->m_toolbar->GetToolEnabled(wxID_UNDO));
    EXPECT_FALSE(frame->m_toolbar->GetToolEnabled(wxID_REDO));
}

} // namespace
