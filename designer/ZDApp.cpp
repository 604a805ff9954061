#include "ZDApp.h"

#include "Folders.h"
#include "ZDFrame.h"

#include <quickguide.h>
#include <splitbutton_module.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/uilocale.h>

ZDApp* theZDApp = nullptr;

ZDApp::~ZDApp()
{
    if (theZDApp == this)
        theZDApp = nullptr;
}

bool ZDApp::OnInit()
{
    const wxString exeFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    SetUpFolders(exeFolder, UserSettingsFolder());
    // A constructor that found no target has already closed the window; it
    // is destroyed as soon as the event loop runs, which ends the program.
    ShowMainWindow(new ZDFrame(nullptr));
    return true;
}

void ZDApp::ShowMainWindow(ZDFrame* frame)
{
    frame->Show(true);
    // The status line is always shown: its first paint is the window's.
    LoadSplitButtonXmlHandlerAfterPaint(frame->GetStatusBar());
}

wxLayoutDirection ZDApp::GetLayoutDirection() const
{
    if (wxUILocale::GetCurrent().GetName() == wxS("C"))
        return wxLayout_LeftToRight;
    return wxApp::GetLayoutDirection();
}

void ZDApp::SetUpFolders(const wxString& exeFolder, const wxString& userDataFolder)
{
    theZDApp = this;
    exe_folder = exeFolder;
    program_folder = ProgramFolderOf(exe_folder);
    target_folder = FirstExistingFolder(TargetFolderCandidates(program_folder));
    user_data_folder = userDataFolder;
    MakeFolder(user_data_folder);
    settings_path = JoinPath(user_data_folder, "VeskBlocks.ini");
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

void SetHelpContext(const wxString& model)
{
    int32_t bit = 0;
    if (model == "M1630")
        bit = 1;
    else if (model == "M2200" || model == "M2255")
        bit = 2;
    else if (model == "M2258")
        bit = 4;
    if (!bit || !theZDApp)
        return;
    theZDApp->help_context |= bit;
    // An open help window shows the paragraphs of the new target at once.
    if (qg_IsOpen())
        qg_SetContextMask(uint32_t(theZDApp->help_context));
}

wxString GetTargetPath()
{
    return theZDApp ? theZDApp->target_folder : wxString();
}
