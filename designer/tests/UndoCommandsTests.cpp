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

    // The three tools' states after an update-UI request: Save, Undo, Redo.
    std::string Tools()
    {
        wxUpdateUIEvent update(wxID_SAVE);
        frame->OnUpdateUI(update);
        std::string states;
        for (int id : {wxID_SAVE, wxID_UNDO, wxID_REDO})
            states += frame->m_toolbar->GetToolEnabled(id) ? '1' : '0';
        return states;
    }
};

TEST_F(UndoCommands, UndoAndRedoWalkTheSnapshots)
{
    frame->audio_tracks.Add("/media/a.mp3");
    frame->InfoText()->ChangeValue("notes");
    DropBeep(40, 30);
    const wxString one = Sheet();
    ASSERT_EQ(frame->undolist.size(), 2u);
    EXPECT_EQ(frame->undolist[1], one);
    EXPECT_EQ(frame->undo_index, 2);
    EXPECT_EQ(Tools(), "110");

    // The first Undo shows the same block again and takes the focus away.
    Command(wxID_UNDO);
    EXPECT_EQ(Sheet(), one);
    EXPECT_EQ(frame->FocusBlock, nullptr);
    EXPECT_EQ(Status(), "Recent action undone");
    EXPECT_EQ(frame->undo_index, 1);
    EXPECT_EQ(Tools(), "001");

    // Ctrl+Z at position 1 still works: the empty sheet of the new script.
    Command(wxID_UNDO);
    EXPECT_EQ(Sheet(), "");
    EXPECT_EQ(frame->undo_index, 0);
    EXPECT_EQ(Tools(), "101");

    frame->SetStatusText("old text");
    Command(wxID_UNDO);
    EXPECT_EQ(frame->undo_index, 0);
    EXPECT_EQ(Status(), "");

    // Redo right after Undo shows the same entry; the next moves on.
    Command(wxID_REDO);
    EXPECT_EQ(Sheet(), "");
    EXPECT_EQ(frame->undo_index, 1);
    EXPECT_EQ(Status(), "Recently \"undone\" action re-done");
    Command(wxID_REDO);
    EXPECT_EQ(Sheet(), one);
    EXPECT_EQ(frame->undo_index, 2);
    EXPECT_EQ(Tools(), "110");
    frame->SetStatusText("old text");
    Command(wxID_REDO);
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(frame->undo_index, 2);

    // The Info text and the project's tracks are no part of the snapshots.
    EXPECT_EQ(frame->InfoText()->GetValue(), "notes");
    ASSERT_EQ(frame->audio_tracks.size(), 1u);
}

TEST_F(UndoCommands, UndoDiscardsChangesSinceTheLastSnapshot)
{
    Block* block = DropBeep(40, 30);
    const wxString dropped = Sheet();
    const wxString droppedValue = block->GetParam(0);
    // A value typed into the grid is not yet in the list.
    block->SetParam(0, "440");
    Command(wxID_UNDO);
    EXPECT_EQ(Sheet(), dropped);
    EXPECT_EQ(frame->Root.m_next->GetParam(0), droppedValue);
}

TEST_F(UndoCommands, NewSnapshotAfterUndoKeepsTheScriptUnsaved)
{
    DropBeep(40, 30);
    Command(wxID_UNDO);
    Command(wxID_UNDO);
    EXPECT_FALSE(frame->modified);
    // A new block at position 0: the redo tail goes and cannot come back,
    // so the script counts as changed although the position is the saved
    // one again.
    DropBeep(200, 30);
    EXPECT_EQ(frame->undo_index, 1);
    EXPECT_EQ(frame->saved_index, 1);
    EXPECT_TRUE(frame->modified);
    EXPECT_EQ(Tools(), "100");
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
