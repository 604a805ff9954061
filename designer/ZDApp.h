// ZDApp: the designer's application object and the folders it derives.
#pragma once

#include <wx/app.h>
#include <wx/string.h>

#include <cstdint>

class ZDFrame;

class ZDApp : public wxApp {
public:
    ~ZDApp() override;
    // Derives the folders, registers the PNG handler and shows the main
    // window; always true. Command-line options are not parsed.
    bool OnInit() override;

    // Start-up steps up to the main window: makes this the program-wide
    // application object, derives the program, target and settings paths
    // and creates the user data folder with its parents when it is missing
    // (failure is not reported), then registers the PNG handler. OnInit
    // passes the running executable's folder and the per-user settings
    // folder (UserSettingsFolder).
    void SetUpFolders(const wxString& exeFolder, const wxString& userDataFolder);

    // Shows the main window as the program starts it; the split button's
    // resource handler is loaded once the window has been painted.
    void ShowMainWindow(ZDFrame* frame);

    // The toolkit's answer without its language table: the program never
    // switches its interface locale, which thus stays "C", written left to
    // right. The toolkit builds its whole table of languages to look that
    // up, a few milliseconds of every start; other locales still ask it.
    wxLayoutDirection GetLayoutDirection() const override;

    wxString program_folder;   // executable folder less a trailing "bin" folder
    wxString exe_folder;       // outside programs are started from here
    wxString target_folder;    // one .vtd file per model (TargetFolderCandidates)
    wxString user_data_folder; // per-user settings folder, e.g. ~/.config/VeskBlocks
    wxString settings_path;    // user data folder + "VeskBlocks.ini"
    int32_t help_context = 0;  // help context bits of the loaded target
};

// The application object, set first thing at start-up.
extern ZDApp* theZDApp;

// Adds the help context bit of a target model (compared case-sensitively:
// M1630 1, M2200 and M2255 2, M2258 4) to the application's mask and hands
// the new mask to an open help window; other names change nothing.
void SetHelpContext(const wxString& model);

// A copy of the target folder.
wxString GetTargetPath();
