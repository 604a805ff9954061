// A designer installation in a temporary folder: program folder with bin
// and target folders, a user data folder with the settings file, and the
// main window built over them.
#pragma once

#include "TestFiles.h"
#include "ZDApp.h"
#include "ZDFrame.h"

#include <gtest/gtest.h>

#include <wx/choicdlg.h>
#include <wx/msgdlg.h>

// Dialog expectations report through GoogleTest, and an unexpected dialog
// is cancelled instead of waiting for a user.
#include <wx/modalhook.h>
class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook {
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    int Enter(wxDialog* dialog) override
    {
        const int result = wxTestingModalHook::Enter(dialog);
        return result == wxID_NONE ? wxID_CANCEL : result;
    }
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message; }
};

// Runs code and fails when any modal dialog shows.
#define EXPECT_NO_DIALOG(code)                                                                 \
    {                                                                                          \
        GTestModalHook no_dialog_hook(__FILE__, __LINE__, __func__);                           \
        code;                                                                                  \
    }

// A message box with this text and caption, answered with `answer`.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(const wxString& message, const wxString& caption, int answer)
        : m_message(message), m_caption(caption), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), m_message);
        EXPECT_EQ(dialog->GetCaption(), m_caption);
        return m_answer;
    }

private:
    wxString m_message, m_caption;
    int m_answer;
};

// The first descendant of the window that is a T, depth first; null when
// none is.
template <class T> T* FindChild(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* found = FindChild<T>(child))
            return found;
    }
    return nullptr;
}

// The picture a block's face shows, which blocks showing the same share;
// null when the block has no drawn face.
inline const FaceArt* FaceArtOf(const Block* block)
{
    const auto* face = dynamic_cast<const BlockFace*>(block->m_bitmap.get());
    return face ? &face->Art() : nullptr;
}

// Appends the labels of the window's static texts, depth first, to `text`,
// one a line.
void CollectTexts(wxWindow* window, wxString& text);

// What a single-choice dialog showed.
struct ChoiceSeen {
    wxString message, caption;
    wxArrayString choices;
    int preselected = -1;
};

// A single-choice dialog; picks entry `pick` with OK, or cancels when
// `pick` is negative.
class ExpectChoice : public wxExpectModalBase<wxSingleChoiceDialog, ExpectChoice> {
public:
    explicit ExpectChoice(int pick, ChoiceSeen* seen = nullptr) : m_pick(pick), m_seen(seen) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dialog) const override;

private:
    int m_pick;
    ChoiceSeen* m_seen;
};

// The main window, recording its pop-up menus instead of showing them; with
// `choose` set, that item is then selected in the menu as a user would.
class PopupRecordingFrame : public ZDFrame {
public:
    PopupRecordingFrame() : ZDFrame(nullptr) {}
    wxMenu* popped = nullptr;
    wxPoint at;
    int choose = 0;

protected:
    bool DoPopupMenu(wxMenu* menu, int x, int y) override
    {
        popped = menu;
        at = wxPoint(x, y);
        if (choose)
            menu->SendEvent(choose);
        return true;
    }
};

class DesignerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a target description file into the target folder.
    void WriteTarget(const wxString& fileName, const std::string& text);
    // Copies the shipped M2255 description from the build tree.
    void CopyShippedTarget();
    void WriteSettings(const std::string& text);
    // The settings file's bytes; empty when there is none.
    std::string ReadSettings() const;
    bool SettingsExist() const;

    // Builds the main window; dialogs must be expected by the caller.
    ZDFrame* CreateFrame();
    // Destroys a window left open by a test.
    void DestroyFrame();
    // Lets the toolkit run its pending events and deletions.
    static void Flush();

    wxString root, programFolder, exeFolder, targetFolder, dataFolder;
    ZDFrame* frame = nullptr;
};
