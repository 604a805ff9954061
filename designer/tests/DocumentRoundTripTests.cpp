// A script made, saved, the program closed and started again: the next
// main window shows the script as it was left.
#include "DocumentTestHelpers.h"

#include "Folders.h"
#include "Script.h"

namespace {

class RoundTrip : public DocumentTest {
protected:
    // Closes the window as the user does and builds the next one, as a
    // restart of the program does.
    void Restart()
    {
        EXPECT_NO_DIALOG(EXPECT_TRUE(frame->Close()));
        frame = nullptr;
        Flush();
        EXPECT_NO_DIALOG(CreateFrame());
        ASSERT_NE(frame, nullptr);
    }
};

TEST_F(RoundTrip, SavedScriptComesBackAfterARestart)
{
    frame->UnSerializeAll(NestedM2255Design(), false);
    frame->audio_tracks.Add("/media/intro.mp3");
    frame->audio_tracks.Add("/media/second track.wav");
    frame->create_playlist = false;
    frame->InfoText()->ChangeValue("Lamp and doorbell\nfor the hall");
    FocusFirstBlock();
    const wxString design = Sheet();
    const wxString path = JoinPath(root, "hall.vsk");

    wxTEST_DIALOG(Command(wxID_SAVE), ExpectFileDialog(JoinPath(root, "hall")));
    ASSERT_FALSE(frame->IsUnsaved());
    const std::string bytes = ReadBytes(path);

    Restart();
    EXPECT_EQ(frame->script_path, path);
    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - hall");
    EXPECT_EQ(Sheet(), design);
    ASSERT_EQ(frame->audio_tracks.size(), 2u);
    EXPECT_EQ(frame->audio_tracks[0], "/media/intro.mp3");
    EXPECT_EQ(frame->audio_tracks[1], "/media/second track.wav");
    EXPECT_FALSE(frame->create_playlist);
    EXPECT_EQ(frame->InfoText()->GetValue(), "Lamp and doorbell\nfor the hall");
    EXPECT_FALSE(frame->IsUnsaved());
    EXPECT_EQ(frame->undolist.size(), 1u);
    ScreenshotIfAsked(frame, "reopened");

    // Saving the unchanged script again writes the same bytes.
    EXPECT_NO_DIALOG(Command(wxID_SAVE));
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(RoundTrip, ChangesSavedWhileClosingComeBack)
{
    const wxString path = JoinPath(root, "closing.vsk");
    frame->UnSerializeAll(NestedM2255Design(), false);
    frame->InfoText()->ChangeValue("First version");
    wxTEST_DIALOG(Command(wxID_SAVEAS), ExpectFileDialog(path));
    Restart();

    // Take the boot event away, as a drag off the sheet does, and close
    // with Yes to the question.
    Block* boot = frame->Root.m_next->m_next;
    ASSERT_NE(boot, nullptr);
    ASSERT_TRUE(boot->Unlink(&frame->Root));
    delete boot;
    FocusFirstBlock();
    const wxString changed = Sheet();
    ASSERT_NE(changed, NestedM2255Design());
    wxTEST_DIALOG(EXPECT_TRUE(frame->Close()),
                  ExpectMessage("Do you wish to save changes?", "Unsaved changes", wxID_YES));
    frame = nullptr;
    Flush();

    EXPECT_NO_DIALOG(CreateFrame());
    EXPECT_EQ(Sheet(), changed);
    EXPECT_EQ(frame->InfoText()->GetValue(), "First version");
    // The first snapshot is the design text of the file, so focusing a
    // block records nothing new.
    FocusFirstBlock();
    EXPECT_EQ(frame->undolist.size(), 1u);
}

} // namespace
