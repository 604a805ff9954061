// Helpers of the Build & Export and project-properties window tests: a
// designer installation with stand-in outside programs, the simulated
// dongle, and expectations for the dialogs these commands show.
#pragma once

#include "DesignerFixture.h"

#include <wx/choicdlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <map>
#include <string>
#include <vector>

// What the diagnostics list showed.
struct ListSeen {
    bool shown = false;
    wxString message, caption;
    wxArrayString items;
    bool hasCancel = true;
    bool resizable = false;
};

// The single-choice list of the compiler's error output; records it and
// closes it with OK.
class ExpectDiagnosticList : public wxExpectModalBase<wxSingleChoiceDialog, ExpectDiagnosticList> {
public:
    explicit ExpectDiagnosticList(ListSeen* seen) : m_seen(seen) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dialog) const override;

private:
    ListSeen* m_seen;
};

// Answers the dialogs of a memory-card export for real: the native folder
// dialog is shown and driven through the toolkit underneath (its message
// and the folder it opens in are recorded, then `folder` is chosen, or the
// dialog cancelled when `folder` is empty); a message box is recorded and
// closed with OK. Any other dialog fails the test.
class DriveCardExportDialogs : public wxModalDialogHook {
public:
    explicit DriveCardExportDialogs(const wxString& folder);
    ~DriveCardExportDialogs() override;

    bool folderDialogShown = false;
    wxString folderMessage, openedIn;
    wxArrayString messages; // message box texts, in order

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    void Poll();

    wxString m_folder;
    wxDirDialog* m_dialog = nullptr;
    wxTimer m_timer;
    int m_polls = 0;
};

// The save dialog of a script without a file; cancelled.
class ExpectSaveCancelled : public wxExpectModalBase<wxFileDialog, ExpectSaveCancelled> {
protected:
    int OnInvoked(wxFileDialog*) const override { return wxID_CANCEL; }
};

class ExportFixture : public DesignerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the stand-in program into the executable folder under `name`.
    void InstallFakeProgram(const wxString& name);
    // Copies the built m2200cmd into the executable folder.
    void InstallTransferProgram();
    // Lines the stand-in compiler writes to its error output ("{script}"
    // and "{line:TEXT}" are filled in by it).
    void SetCompilerErrors(const std::vector<std::string>& lines);

    // Builds the main window without dialogs and puts the design on the
    // worksheet; the script gets a path with blanks and shell characters.
    void OpenDesign(const wxString& design);

    // Each run of a stand-in program: its arguments, argv[0] first.
    std::vector<std::vector<std::string>> ProgramRuns() const;

    // The simulated dongle's state file as key=value pairs; empty when the
    // dongle was never touched.
    std::map<std::string, std::string> DongleState() const;

    // The compiled file in the private build folder.
    wxString CompiledFile() const;
    wxString StatusText() const;
    void RunExport();
    void RunProperties();

    static std::string Hex(const std::string& bytes);

    wxString buildDir;
    wxString runtimeFolder; // stands in for the user's runtime folder
    wxString scriptPath;
    wxString argsFile, errorsFile, donglePath;
    // The variables the stand-ins and the simulated dongle read, put back
    // after each test.
    ScopedEnv env;
};

// A block line of the design text: tool, position, child count, values.
wxString BlockLine(const wxString& category, const wxString& key, int x, int y, int children,
                   const std::vector<wxString>& values);
