// The main window's document helpers: design text with audio lines, the
// model line, installed targets, the block searches on the worksheet, the
// Save tool's drop-down and the About box.
#include "DocumentTestHelpers.h"

#include "Folders.h"
#include "WindowWaits.h"

#include <wx/aboutdlg.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/generic/aboutdlgg.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace {

class DocumentWindow : public DocumentTest {};

TEST_F(DocumentWindow, DesignTextCarriesAudioLinesOnlyWhenAsked)
{
    frame->UnSerializeAll(NestedM2255Design(), false);
    wxString text;
    // No tracks: no playlist line either.
    EXPECT_EQ(frame->SerializeAll(text, true), NestedM2255Design());

    frame->audio_tracks.Add("/media/one.mp3");
    frame->audio_tracks.Add("/media/two words.wav");
    frame->create_playlist = false;
    EXPECT_EQ(frame->SerializeAll(text, true),
              NestedM2255Design() + "-1\t0\n-2\t/media/one.mp3\n-2\t/media/two words.wav\n");
    EXPECT_EQ(frame->SerializeAll(text, false), NestedM2255Design());

    // Read without audio, the audio lines are skipped and the project's
    // tracks stay.
    frame->UnSerializeAll(NestedM2255Design() + "-1\t1\n-2\t/media/other.mp3\n", false);
    EXPECT_EQ(Sheet(), NestedM2255Design());
    EXPECT_EQ(frame->audio_tracks.size(), 2u);
    EXPECT_FALSE(frame->create_playlist);

    // With audio they replace the tracks; a playlist line without TAB
    // leaves the flag, one with a value sets it.
    frame->UnSerializeAll("-1\n-2\t/media/b.mp3\n-2\t/media/a.mp3\n", true);
    EXPECT_EQ(frame->Root.m_next, nullptr);
    ASSERT_EQ(frame->audio_tracks.size(), 2u);
    EXPECT_EQ(frame->audio_tracks[0], "/media/b.mp3");
    EXPECT_EQ(frame->audio_tracks[1], "/media/a.mp3");
    EXPECT_FALSE(frame->create_playlist);
    frame->UnSerializeAll("-1\t2\n", true);
    EXPECT_TRUE(frame->create_playlist);
    EXPECT_TRUE(frame->audio_tracks.empty());

    // A model line names the target; nothing is loaded.
    frame->UnSerializeAll("[M2255X]\n" + NestedM2255Design(), true);
    EXPECT_EQ(frame->target_model, "M2255X");
    EXPECT_EQ(Sheet(), NestedM2255Design());
}

TEST_F(DocumentWindow, ModelLineAndInstalledTargets)
{
    struct Case {
        const char* text;
        const char* rest;
        const char* model; // "-" when the output is left alone
    } cases[] = {
        {"[M2255]\n1\t2 3\t0\n", "1\t2 3\t0\n", "M2255"},
        {"[M2255]\n", "", "M2255"},
        {"[M2255]", "[M2255]", "-"},        // no line feed: no model line
        {"[M2255 \n1\t2 3\t0\n", "[M2255 \n1\t2 3\t0\n", "-"},
        {"1\t2 3\t0\n", "1\t2 3\t0\n", "-"},
        {"", "", "-"},
    };
    for (const Case& c : cases) {
        wxString model = "-";
        EXPECT_EQ(frame->SplitTargetLine(c.text, &model), c.rest) << c.text;
        EXPECT_EQ(model, c.model) << c.text;
    }

    EXPECT_TRUE(frame->IsTargetInstalled("M2255"));
    EXPECT_TRUE(frame->IsTargetInstalled("m2255"));
    EXPECT_FALSE(frame->IsTargetInstalled("M2258"));
    EXPECT_FALSE(frame->IsTargetInstalled(""));
}

TEST_F(DocumentWindow, BlockSearchesOnTheWorksheet)
{
    frame->UnSerializeAll(NestedM2255Design(), false);
    Block* press = frame->Root.m_next;
    Block* ifBlock = press->m_children->m_next;
    Block* beep = ifBlock->m_children->m_next;
    press->m_firstline = 10;
    press->m_lastline = 30;
    ifBlock->m_firstline = 11;
    ifBlock->m_lastline = 15;
    beep->m_firstline = 12;
    beep->m_lastline = 12;
    EXPECT_EQ(frame->FindBlockLine(&frame->Root, 12), beep);
    EXPECT_EQ(frame->FindBlockLine(&frame->Root, 14), ifBlock);
    EXPECT_EQ(frame->FindBlockLine(&frame->Root, 20), press);
    EXPECT_EQ(frame->FindBlockLine(&frame->Root, 31), nullptr);

    // The press event lies at (40, 30), its If at (48, 56), the If's Beep
    // at (56, 82); the warning mark is 25 x 23.
    EXPECT_EQ(frame->FindBlockWarning(&frame->Root, wxPoint(56, 82), wxPoint()), beep);
    EXPECT_EQ(frame->FindBlockWarning(&frame->Root, wxPoint(48, 56), wxPoint()), ifBlock);
    EXPECT_EQ(frame->FindBlockWarning(&frame->Root, wxPoint(64, 52), wxPoint()), press);
    EXPECT_EQ(frame->FindBlockWarning(&frame->Root, wxPoint(65, 52), wxPoint()), nullptr);
}

// Records pop-up menus instead of showing them, and counts Save commands.
class MenuRecordingFrame : public PopupRecordingFrame {
public:
    int saves = 0;
    void OnSave(wxCommandEvent&) override { ++saves; }
};

class SaveDropDown : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        CopyShippedTarget();
        WriteSettings("[Settings]\r\nTargetModel=M2255\r\n");
        EXPECT_NO_DIALOG(frame = recording = new MenuRecordingFrame);
    }
    // A real click on the tool bar at x, halfway down the Save tool.
    void ClickToolBarAt(int x)
    {
        const wxRect rect = frame->m_toolbar->GetToolRect(wxID_SAVE);
        wxUIActionSimulator sim;
        sim.MouseMove(frame->m_toolbar->ClientToScreen(wxPoint(x, rect.y + rect.height / 2)));
        wxYield();
        sim.MouseClick();
        wxYield();
        Flush();
    }
    MenuRecordingFrame* recording = nullptr;
};

TEST_F(SaveDropDown, SplitsAtTheToolsHeight)
{
    const wxRect rect = frame->m_toolbar->GetToolRect(wxID_SAVE);
    ASSERT_GT(rect.width, rect.height); // the tool is wider than high
    const wxPoint menuAt = frame->m_toolbar->GetPosition() + rect.GetBottomLeft() - wxPoint(0, 1);
    struct Case {
        int x;
        bool menu;
    } cases[] = {
        {rect.x, false},
        {rect.x + rect.height, false},
        {rect.x + rect.height + 1, true},
        {rect.GetRight(), true},
    };
    for (const Case& c : cases) {
        recording->popped = nullptr;
        recording->saves = 0;
        wxAuiToolBarEvent click(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, wxID_SAVE);
        click.SetEventObject(frame->m_toolbar);
        click.SetClickPoint(wxPoint(c.x, rect.y + 5));
        frame->m_toolbar->ProcessWindowEvent(click);
        EXPECT_EQ(frame->IsToolButtonDropDown(click), c.menu) << c.x - rect.x;
        EXPECT_EQ(recording->popped, c.menu ? frame->SaveMenu.Get() : nullptr) << c.x - rect.x;
        EXPECT_EQ(recording->saves, c.menu ? 0 : 1) << c.x - rect.x;
        if (c.menu) {
            EXPECT_EQ(recording->at, menuAt);
        }
    }
}

// Real clicks: the main part saves once, the arrow part only pops up the
// menu.
TEST_F(SaveDropDown, RealClicksOnBothParts)
{
    // The Save tool takes clicks only while there is something to save.
    frame->modified = true;
    frame->Show();
    frame->Raise();
    Flush();
    wxYield();
    const wxRect rect = frame->m_toolbar->GetToolRect(wxID_SAVE);
    ClickToolBarAt(rect.x + rect.height / 2);
    EXPECT_EQ(recording->saves, 1);
    EXPECT_EQ(recording->popped, nullptr);
    ClickToolBarAt(rect.GetRight() - 3);
    EXPECT_EQ(recording->saves, 1);
    EXPECT_EQ(recording->popped, frame->SaveMenu.Get());
}

// Save as stays reachable while Save is greyed (nothing to save): the
// greyed tool's arrow pops up the Save menu, whose "Save as..." runs, while
// its main part does nothing; Ctrl+Shift+S runs Save as too.
TEST_F(SaveDropDown, SaveAsWhileSaveIsGreyed)
{
    frame->Show();
    frame->Raise();
    Flush();
    wxYield();
    ASSERT_EQ(ToolStates(frame), "000");
    const wxRect rect = frame->m_toolbar->GetToolRect(wxID_SAVE);
    ClickToolBarAt(rect.x + rect.height / 2);
    EXPECT_EQ(recording->saves, 0);
    EXPECT_EQ(recording->popped, nullptr);
    ClickToolBarAt(rect.GetRight() - 3);
    EXPECT_EQ(recording->popped, frame->SaveMenu.Get());
    EXPECT_EQ(recording->at, frame->m_toolbar->GetPosition() + rect.GetBottomLeft() - wxPoint(0, 1));

    FileDialogSeen seen;
    recording->choose = wxID_SAVEAS;
    wxTEST_DIALOG(ClickToolBarAt(rect.GetRight() - 3), ExpectFileDialog(wxString(), &seen));
    EXPECT_EQ(seen.message, "Save Script");
    recording->choose = 0;

    seen = FileDialogSeen();
    wxUIActionSimulator sim;
    wxTEST_DIALOG(
        {
            sim.Char('s', wxMOD_CONTROL | wxMOD_SHIFT);
            YieldUntil([&seen] { return seen.shown > 0; });
        },
        ExpectFileDialog(wxString(), &seen));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.message, "Save Script");
    EXPECT_EQ(recording->saves, 0);
}

// The About box: collects its texts (and takes a picture when asked).
class ExpectAbout : public wxExpectModalBase<wxGenericAboutDialog, ExpectAbout> {
public:
    ExpectAbout(wxString* title, wxArrayString* texts, wxSize* icon)
        : m_title(title), m_texts(texts), m_icon(icon)
    {
    }

protected:
    int OnInvoked(wxGenericAboutDialog* dialog) const override
    {
        *m_title = dialog->GetTitle();
        Collect(dialog);
        ScreenshotIfAsked(dialog, "about");
        dialog->Hide();
        return wxID_OK;
    }

private:
    void Collect(wxWindow* window) const
    {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                m_texts->Add(text->GetLabel());
            if (auto* image = dynamic_cast<wxStaticBitmap*>(child))
                *m_icon = image->GetBitmap().GetSize();
            Collect(child);
        }
    }

    wxString* m_title;
    wxArrayString* m_texts;
    wxSize* m_icon;
};

TEST_F(DocumentWindow, AboutBox)
{
    frame->SetStatusText("old text");
    wxString title;
    wxArrayString texts;
    wxSize icon;
    wxCommandEvent about(wxEVT_MENU, wxID_ABOUT);
    wxTEST_DIALOG(frame->ProcessWindowEvent(about), ExpectAbout(&title, &texts, &icon));
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(title, "About Vesk Blocks Designer");
    const wxString all = wxJoin(texts, '|');
    EXPECT_NE(all.Find("Vesk Blocks Designer 7606M"), wxNOT_FOUND) << all;
    EXPECT_NE(all.Find("Visual Programming Editor for Vesk."), wxNOT_FOUND) << all;
    EXPECT_NE(all.Find("Vesk Blocks Designer uses the wxWidgets GUI library"), wxNOT_FOUND) << all;
    EXPECT_EQ(icon, wxSize(64, 64));
}

// GTK's about boxes are not modal; ours is, and OK must end it.
TEST_F(DocumentWindow, OkEndsTheModalAboutBox)
{
    for (int round = 0; round < 2; ++round) {
        bool pressed = false;
        wxTheApp->CallAfter([&pressed] {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* about = dynamic_cast<wxGenericAboutDialog*>(window);
                auto* ok = about ? dynamic_cast<wxButton*>(about->FindWindow(wxID_OK)) : nullptr;
                if (ok && about->IsModal()) {
                    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                    click.SetEventObject(ok);
                    ok->ProcessWindowEvent(click);
                    pressed = true;
                }
            }
        });
        Command(wxID_ABOUT);
        EXPECT_TRUE(pressed) << round;
    }
}

} // namespace
