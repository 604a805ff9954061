/*
 * Supports the export tests with three pieces: a dialog expectation that records the diagnostics
 * list, a hook that lets the native folder chooser really run and steers it through GTK functions
 * found at run time, and the fixture that lays out a test installation. DriveCardExportDialogs
 * stays registered for its whole lifetime. Enter answers message boxes at once but lets the folder
 * dialog show, and a 10 ms timer then calls Poll until the chooser has reached the wanted folder.
 * The fixture's paths carry blanks and shell characters, its environment variables steer the fake
 * programs, and ProgramRuns reads back the argument file they write.
 */
#include "ExportTestSupport.h"

#include "Folders.h"
#include "OutsidePrograms.h"
#include "ToolInfo.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/utils.h>

#include <dlfcn.h>
#include <sys/stat.h>

// Records everything the tests check, then returns wxID_OK, which becomes the ShowModal result
// without the list ever waiting for a user.
int ExpectDiagnosticList::OnInvoked(wxSingleChoiceDialog* dialog) const
{
    m_seen->shown = true;
    CollectTexts(dialog, m_seen->message);
    m_seen->caption = dialog->GetTitle();
    if (auto* list = FindChild<wxListBox>(dialog))
        m_seen->items = list->GetStrings();
    m_seen->hasCancel = dialog->FindWindow(wxID_CANCEL) != nullptr;
    m_seen->resizable = dialog->HasFlag(wxRESIZE_BORDER);
    return wxID_OK;
}

namespace {

// The few calls of the toolkit underneath (GTK) that choosing a folder in
// its native dialog needs, looked up in the running program.
template <class F> F GtkCall(const char* name)
{
    // RTLD_DEFAULT searches the libraries already loaded, in the default order; a name that is not
    // found gives a null pointer, which each caller checks before calling.
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

wxString CurrentFolder(wxDirDialog* dialog)
{
    // Both functions must be found; without either, the folder is reported as empty, which Poll
    // treats like a chooser that has not loaded yet.
    auto get = GtkCall<char* (*)(void*)>("gtk_file_chooser_get_current_folder");
    auto release = GtkCall<void (*)(void*)>("g_free");
    if (!get || !release)
        return wxString();
    char* folder = get(dialog->GetHandle());
    const wxString text = folder ? wxString::FromUTF8(folder) : wxString();
    release(folder);
    return text;
}

// Ends the running native dialog as if its accept or cancel button were used, so ShowModal returns
// inside RunExport; without gtk_dialog_response, EndModal with wxID_CANCEL ends it instead.
void Respond(wxDirDialog* dialog, bool accept)
{
    const int GtkResponseAccept = -3, GtkResponseCancel = -6;
    if (auto respond = GtkCall<void (*)(void*, int)>("gtk_dialog_response"))
        respond(dialog->GetHandle(), accept ? GtkResponseAccept : GtkResponseCancel);
    else
        dialog->EndModal(wxID_CANCEL);
}

} // namespace

DriveCardExportDialogs::DriveCardExportDialogs(const wxString& folder) : m_folder(folder)
{
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
    Register();
}

DriveCardExportDialogs::~DriveCardExportDialogs()
{
    // Stopping the timer first keeps Poll from touching m_dialog after the hook is gone.
    m_timer.Stop();
    Unregister();
}

int DriveCardExportDialogs::Enter(wxDialog* dialog)
{
    if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
        messages.Add(message->GetMessage());
        EXPECT_EQ(message->GetCaption(), "Vesk Blocks Designer");
        return wxID_OK;
    }
    auto* folders = dynamic_cast<wxDirDialog*>(dialog);
    // Only one folder dialog per object is accepted; a second one, or any other dialog type, fails
    // the test and is closed as cancelled.
    if (!folders || folderDialogShown) {
        ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle();
        return wxID_CANCEL;
    }
    folderDialogShown = true;
    folderMessage = folders->GetMessage();
    m_dialog = folders;
    m_polls = 0;
    // The dialog runs for real; the timer acts once it is up.
    m_timer.Start(10);
    // wxID_NONE lets the dialog show normally, so the real chooser runs while the timer steers it;
    // any other value would be returned without showing the dialog.
    return wxID_NONE;
}

// Each phase gives up after 300 polls, at least 3 s at the 10 ms period. Once the chooser reports
// a folder, or the time is up, openedIn takes it; an empty m_folder then cancels, and otherwise
// the chooser is sent to m_folder with the count restarted. After that, the dialog is accepted as
// soon as it reports m_folder exactly; otherwise the test fails and the dialog is cancelled.
void DriveCardExportDialogs::Poll()
{
    // The native dialog loads folders in the background: first wait until
    // it shows the folder it opened in, then, after asking for another
    // one, until it shows that, before accepting.
    ++m_polls;
    const wxString current = CurrentFolder(m_dialog);
    if (openedIn.empty()) {
        if (current.empty() && m_polls < 300)
            return;
        openedIn = current;
        if (m_folder.empty()) {
            m_timer.Stop();
            Respond(m_dialog, false);
            return;
        }
        if (auto set = GtkCall<int (*)(void*, const char*)>("gtk_file_chooser_set_current_folder"))
            set(m_dialog->GetHandle(), m_folder.utf8_str());
        m_polls = 0;
        return;
    }
    const bool there = current == m_folder;
    if (there || m_polls > 300) {
        m_timer.Stop();
        EXPECT_TRUE(there) << "the folder dialog did not go to " << m_folder;
        Respond(m_dialog, there);
    }
}

// Builds the executable and target folders under a program folder whose name holds a blank, a
// semicolon and a $( ) command; any shell that saw this path would create a file named pwned,
// which the tests look for.
void ExportFixture::SetUp()
{
    DesignerFixture::SetUp();
    ASSERT_TRUE(wxGetEnv("M2200_BUILD_DIR", &buildDir));
    // Blanks and shell characters in every path the designer passes on:
    // each must reach the program as one argument and run nothing else.
    programFolder = JoinPath(root, "vesk blocks;$(touch pwned)");
    exeFolder = JoinPath(programFolder, "bin");
    targetFolder = JoinPath(programFolder, "target");
    ASSERT_TRUE(wxFileName::Mkdir(exeFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxMkdir(targetFolder));
    static_cast<ZDApp*>(wxTheApp)->SetUpFolders(exeFolder, dataFolder);
    runtimeFolder = JoinPath(root, "run time;$(touch pwned)");
    ASSERT_TRUE(wxMkdir(runtimeFolder, 0700));
    env.Set("XDG_RUNTIME_DIR", runtimeFolder);
    argsFile = JoinPath(root, "args.txt");
    errorsFile = JoinPath(root, "errors.txt");
    donglePath = JoinPath(root, "dongle.state");
    env.Set("FAKE_PROGRAM_ARGS", argsFile);
    // Each variable the tests later change with wxSetEnv is first set to empty here through env,
    // so every test starts from the same values and env is what TearDown puts back.
    env.Set("FAKE_PROGRAM_ERRORS", "");
    env.Set("FAKE_PROGRAM_NO_OUTPUT", "");
    env.Set("FAKE_PROGRAM_EXIT", "");
    env.Set("FAKE_PROGRAM_SLEEP_MS", "");
    env.Set("FAKE_PROGRAM_SIGNAL", "");
    env.Set("FAKE_PROGRAM_FDS", "");
    env.Set("M2200_SIM", donglePath);
    const wxString designs = JoinPath(root, "my designs & 'tests'");
    ASSERT_TRUE(wxMkdir(designs));
    scriptPath = JoinPath(designs, "press & wait $HOME.vsk");
}

void ExportFixture::TearDown()
{
    DesignerFixture::TearDown();
    env.Restore();
}

// One fake binary serves under any program name; ASSERT_TRUE inside this helper returns only from
// the helper, so a failed copy fails the test but the test body goes on.
void ExportFixture::InstallFakeProgram(const wxString& name)
{
    const wxString fake = JoinPath(JoinPath(buildDir, "tests"), "designer_fake_program");
    ASSERT_TRUE(wxCopyFile(fake, JoinPath(exeFolder, name))) << fake;
}

void ExportFixture::InstallTransferProgram()
{
    const wxString program = JoinPath(JoinPath(buildDir, "bin"), "m2200cmd");
    ASSERT_TRUE(wxCopyFile(program, JoinPath(exeFolder, "m2200cmd"))) << program;
}

void ExportFixture::SetCompilerErrors(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    WriteBytes(errorsFile, text);
    env.Set("FAKE_PROGRAM_ERRORS", errorsFile);
}

void ExportFixture::OpenDesign(const wxString& design)
{
    EXPECT_NO_DIALOG(CreateFrame());
    ASSERT_TRUE(frame);
    frame->UnSerializeAll(design, false);
    frame->script_path = scriptPath;
    frame->UpdateTitle();
}

// The file holds one argument per line and a blank line after each run: "a\nb\n\nc\n\n" gives {{a,
// b}, {c}}. Arguments after the last blank line form no run, and an empty text gives no runs.
std::vector<std::vector<std::string>> ExportFixture::ProgramRuns() const
{
    std::vector<std::vector<std::string>> runs;
    const std::string text = ReadBytes(argsFile);
    std::vector<std::string> run;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (line.empty()) {
            runs.push_back(run);
            run.clear();
        } else {
            run.push_back(line);
        }
    }
    return runs;
}

std::map<std::string, std::string> ExportFixture::DongleState() const
{
    return ReadKeyValues(donglePath);
}

wxString ExportFixture::CompiledFile() const
{
    return JoinPath(PrivateBuildFolderPath(), "startup.zkv");
}

wxString ExportFixture::StatusText() const
{
    return frame->GetStatusBar()->GetStatusText(0);
}

void ExportFixture::RunExport()
{
    wxCommandEvent event(wxEVT_TOOL, ID_EXPORT);
    frame->OnExport(event);
}

void ExportFixture::RunProperties()
{
    wxCommandEvent event(wxEVT_TOOL, wxID_PROPERTIES);
    frame->OnProperties(event);
}

std::string ExportFixture::Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

wxString BlockLine(const wxString& category, const wxString& key, int x, int y, int children,
                   const std::vector<wxString>& values)
{
    // Fields are tab-separated, with x and y sharing one field split by a blank:
    // BlockLine("action", "wait", 8, 26, 0, {"500"}) gives the tool number followed by "\t8
    // 26\t0\t500\n".
    wxString line = wxString::Format("%d\t%d %d\t%d", ToolId(category, key), x, y, children);
    for (const wxString& v : values)
        line += "\t" + v;
    return line + "\n";
}
