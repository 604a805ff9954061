/*
 * Builds a throwaway designer installation for each test and the dialog answers the tests rely on.
 * SetUp makes a temporary root holding the program, bin and target folders, and points the app at
 * the bin folder and at a data folder that does not yet exist. The settings helpers then work on
 * the app's settings path. TearDown destroys any frame still open and removes the whole tree.
 * Flush runs pending events and idle handling, so that deferred window deletions take effect.
 */
#include "DesignerFixture.h"

#include "Folders.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

// Walks depth first. A newline goes only between labels, so labels "A" then "B" give "A\nB", with
// no leading newline.
void CollectTexts(wxWindow* window, wxString& text)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            text += (text.empty() ? "" : "\n") + label->GetLabel();
        CollectTexts(child, text);
    }
}

int ExpectChoice::OnInvoked(wxSingleChoiceDialog* dialog) const
{
    // Recording is optional; with a null m_seen the dialog is only answered.
    if (m_seen) {
        if (auto* text = FindChild<wxStaticText>(dialog))
            m_seen->message = text->GetLabel();
        m_seen->caption = dialog->GetTitle();
        m_seen->preselected = dialog->GetSelection();
        if (auto* list = FindChild<wxListBox>(dialog))
            m_seen->choices = list->GetStrings();
    }
    // A negative pick cancels without touching the dialog's selection.
    if (m_pick < 0)
        return wxID_CANCEL;
    dialog->SetSelection(m_pick);
    return wxID_OK;
}

void DesignerFixture::SetUp()
{
    root = wxFileName::CreateTempFileName("designer-test");
    // CreateTempFileName makes a file; it is removed so the same unique name can become the root
    // folder.
    wxRemoveFile(root);
    ASSERT_TRUE(wxMkdir(root));
    programFolder = JoinPath(root, "prog");
    exeFolder = JoinPath(programFolder, "bin");
    targetFolder = JoinPath(programFolder, "target");
    // The settings folder and its parent are missing, as on a first start.
    dataFolder = JoinPath(JoinPath(root, "config"), "VeskBlocks");
    ASSERT_TRUE(wxFileName::Mkdir(exeFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxMkdir(targetFolder));
    static_cast<ZDApp*>(wxTheApp)->SetUpFolders(exeFolder, dataFolder);
    theZDApp->help_context = 0;
}

void DesignerFixture::TearDown()
{
    DestroyFrame();
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
}

void DesignerFixture::WriteTarget(const wxString& fileName, const std::string& text)
{
    WriteBytes(JoinPath(targetFolder, fileName), text);
}

void DesignerFixture::CopyShippedTarget()
{
    wxString build;
    // A fatal assertion here ends only this helper, not the calling test.
    ASSERT_TRUE(wxGetEnv("M2200_BUILD_DIR", &build));
    const wxString shipped = JoinPath(JoinPath(build, "target"), "M2255.vtd");
    ASSERT_TRUE(wxCopyFile(shipped, JoinPath(targetFolder, "M2255.vtd"))) << shipped;
}

void DesignerFixture::WriteSettings(const std::string& text)
{
    WriteBytes(theZDApp->settings_path, text);
}

std::string DesignerFixture::ReadSettings() const
{
    return ReadBytes(theZDApp->settings_path);
}

bool DesignerFixture::SettingsExist() const
{
    return wxFileExists(theZDApp->settings_path);
}

ZDFrame* DesignerFixture::CreateFrame()
{
    frame = new ZDFrame(nullptr);
    return frame;
}

void DesignerFixture::DestroyFrame()
{
    if (!frame)
        return;
    // A frame whose destruction is already under way must not be destroyed twice.
    if (!frame->IsBeingDeleted())
        frame->Destroy();
    frame = nullptr;
    // Runs the deferred deletion now, before TearDown removes the folders.
    Flush();
}

void DesignerFixture::Flush()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}
