// Start-up of the main window: the target choice, stored settings, the
// reopened script, and what closing writes.
#include "DesignerFixture.h"
#include "DocumentTestHelpers.h"

#include "DesignText.h"
#include "FileMessages.h"
#include "Folders.h"
#include "OddFiles.h"
#include "Script.h"
#include "TextLines.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// Whether the window was closed: a closed frame waits for deletion.
bool IsClosed(wxWindow* window)
{
    return wxPendingDelete.Member(window);
}

// The save dialog; records its settings and cancels.
class ExpectSaveDialog : public wxExpectModalBase<wxFileDialog, ExpectSaveDialog> {
public:
    explicit ExpectSaveDialog(wxString* directory) : m_directory(directory) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), "Save Script");
        EXPECT_EQ(dialog->GetWildcard(), "Vesk files (*.vsk)|*.vsk");
        EXPECT_TRUE(dialog->HasFlag(wxFD_SAVE));
        EXPECT_TRUE(dialog->HasFlag(wxFD_OVERWRITE_PROMPT));
        *m_directory = dialog->GetDirectory();
        return wxID_CANCEL;
    }

private:
    wxString* m_directory;
};

const char* const stored_recent =
    "[Recent]\r\n"
    "active=\r\n"
    "media-path=/stored/media\r\n"
    "save-path=/stored/scripts\r\n"
    "export-path=/stored/export\r\n";

class Startup : public DesignerFixture {};

TEST_F(Startup, ApplicationFoldersComeFromTheExecutableFolder)
{
    // SetUp passed <root>/prog/bin and a data folder whose parent did not
    // exist either.
    EXPECT_EQ(theZDApp->exe_folder, exeFolder);
    EXPECT_EQ(theZDApp->program_folder, programFolder);
    EXPECT_EQ(theZDApp->target_folder, targetFolder);
    EXPECT_EQ(GetTargetPath(), targetFolder);
    EXPECT_EQ(theZDApp->user_data_folder, dataFolder);
    EXPECT_TRUE(wxDirExists(dataFolder));
    EXPECT_EQ(theZDApp->settings_path, JoinPath(dataFolder, "VeskBlocks.ini"));
}

TEST_F(Startup, AnInstalledTreeKeepsItsTargetsUnderShare)
{
    // <prefix>/bin/VeskBlocks with <prefix>/share/veskblocks/target and no
    // <prefix>/target beside it.
    ASSERT_TRUE(wxRmdir(targetFolder));
    const wxString installed = JoinPath(programFolder, "share/veskblocks/target");
    ASSERT_TRUE(wxFileName::Mkdir(installed, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    theZDApp->SetUpFolders(exeFolder, dataFolder);
    EXPECT_EQ(GetTargetPath(), installed);
    targetFolder = installed;
    CopyShippedTarget();
    EXPECT_NO_DIALOG(CreateFrame());
    EXPECT_EQ(frame->target_model, "M2255");
    DestroyFrame();

    // A build tree's target folder beside the program wins.
    ASSERT_TRUE(wxMkdir(JoinPath(programFolder, "target")));
    theZDApp->SetUpFolders(exeFolder, dataFolder);
    EXPECT_EQ(GetTargetPath(), JoinPath(programFolder, "target"));
}

TEST_F(Startup, OneTargetIsTakenWithoutAskingAndStoredAtOnce)
{
    CopyShippedTarget();
    ASSERT_FALSE(SettingsExist());
    EXPECT_NO_DIALOG(CreateFrame());
    EXPECT_FALSE(frame->IsShown());
    EXPECT_EQ(ReadSettings(), "[Settings]\r\nTargetModel=M2255\r\n");
    EXPECT_EQ(frame->target_model, "M2255");
    EXPECT_EQ(frame->target_list, wxArrayString(1, wxString("M2255 - ") +
                                                   IniFile(JoinPath(targetFolder, "M2255.vtd"))
                                                       .GetString("Settings", "Label")));
    EXPECT_TRUE(frame->Timer.IsRunning());
    EXPECT_EQ(frame->Timer.GetInterval(), 100);
    EXPECT_EQ(frame->StartupTicks, 2);
    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - (new script)");
    EXPECT_EQ(frame->InfoText()->GetValue(), "Created with Vesk Blocks Designer.");
    EXPECT_EQ(frame->undolist.Texts(), wxArrayString(1, wxString()));
    EXPECT_EQ(frame->undo_index, 1);
    EXPECT_EQ(frame->saved_index, 1);
    EXPECT_FALSE(frame->modified);
}

TEST_F(Startup, SeveralTargetsAreOfferedSortedWithTheFirstSelected)
{
    WriteTarget("b2.vtd", "[Settings]\r\nLabel=Second\r\n");
    WriteTarget("A1.vtd", "[Settings]\r\nLabel=First\r\n");
    WriteTarget("C3.vtd", "[Event]\r\n");
    ChoiceSeen seen;
    wxTEST_DIALOG(CreateFrame(), ExpectChoice(1, &seen));
    EXPECT_EQ(seen.message, "Please select the target device or model.");
    EXPECT_EQ(seen.caption, "Target selection");
    const char* const entries[] = {"A1 - First", "b2 - Second", "C3 - "};
    ASSERT_EQ(seen.choices.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(seen.choices[i], entries[i]);
    EXPECT_EQ(seen.preselected, 0);
    EXPECT_EQ(frame->target_model, "b2");
    EXPECT_EQ(ReadSettings(), "[Settings]\r\nTargetModel=b2\r\n");
}

TEST_F(Startup, StoredModelIsFoundIgnoringCase)
{
    CopyShippedTarget();
    WriteTarget("OTHER.vtd", "[Settings]\r\n");
    WriteSettings("[Settings]\r\nTargetModel=m2255\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    EXPECT_EQ(frame->target_model, "m2255");
    EXPECT_FALSE(frame->m_paletteEvents->Palette()->GetChildren().empty());
}

TEST_F(Startup, StoredModelThatIsGoneIsChosenAgain)
{
    CopyShippedTarget();
    WriteTarget("OTHER.vtd", "[Settings]\r\n");
    WriteSettings("[Settings]\r\nTargetModel=M2200\r\n");
    wxTEST_DIALOG(CreateFrame(), ExpectChoice(0));
    EXPECT_EQ(frame->target_model, "M2255");
    EXPECT_EQ(ReadSettings(), "[Settings]\r\nTargetModel=M2255\r\n");
}

TEST_F(Startup, StoredModelThatIsAPathIsChosenAgain)
{
    // A description outside the target folder that a path would reach.
    CopyShippedTarget();
    WriteTarget("OTHER.vtd", "[Settings]\r\n");
    WriteBytes(JoinPath(programFolder, "planted.vtd"), "[Settings]\r\nLabel=Planted\r\n[Event]\r\nx=[X]x\r\n");
    for (const char* model : {"../planted", "../target/M2255"}) {
        WriteSettings(std::string("[Settings]\r\nTargetModel=") + model + "\r\n");
        wxTEST_DIALOG(CreateFrame(), ExpectChoice(0));
        EXPECT_EQ(frame->target_model, "M2255") << model;
        EXPECT_EQ(ReadSettings(), "[Settings]\r\nTargetModel=M2255\r\n") << model;
        DestroyFrame();
    }
}

TEST_F(Startup, CancelledChoiceEndsAndKeepsTheOtherSettings)
{
    WriteTarget("A.vtd", "[Settings]\r\n");
    WriteTarget("B.vtd", "[Settings]\r\n");
    const std::string stored = std::string("[Settings]\r\nTargetModel=Gone\r\nframe=10 20 800 "
                                           "600\r\nsplitter=200 300\r\n") +
                               stored_recent;
    WriteSettings(stored);
    wxTEST_DIALOG(CreateFrame(), ExpectChoice(-1));
    EXPECT_TRUE(IsClosed(frame));
    EXPECT_FALSE(frame->Timer.IsRunning());
    // Only the target model is stored (empty); geometry and folders stay.
    std::string expected = stored;
    expected.replace(expected.find("TargetModel=Gone"), 16, "TargetModel=");
    EXPECT_EQ(ReadSettings(), expected);
}

TEST_F(Startup, NoTargetIsReportedAndEnds)
{
    const std::string stored = std::string("[Settings]\r\nframe=10 20 800 600\r\n") + stored_recent;
    WriteSettings(stored);
    wxTEST_DIALOG(CreateFrame(),
                  ExpectMessage("No templates for target devices or models are available. Please "
                                "check the installation.",
                                "Initialization Error", wxID_OK));
    EXPECT_TRUE(IsClosed(frame));
    EXPECT_EQ(ReadSettings(), "[Settings]\r\nframe=10 20 800 600\r\nTargetModel=\r\n" +
                                  std::string(stored_recent));
}

// Records what the program logs, so that a test sees what a user would
// have got in an error box.
class LogRecorder : public wxLog {
public:
    LogRecorder() : m_old(wxLog::SetActiveTarget(this)) {}
    ~LogRecorder() override { wxLog::SetActiveTarget(m_old); }

    wxArrayString boxes; // errors and warnings: the toolkit shows each in a box

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            boxes.Add(message);
    }

private:
    wxLog* m_old;
};

// A per-user folder that cannot be made (its parent is under /proc): the
// designer starts and closes without a box, with the target it found.
TEST_F(Startup, AFolderThatCannotBeMadeShowsNoBox)
{
    ScopedEnv env;
    env.Set("XDG_CONFIG_HOME", "/proc/nonexistent/config");
    const wxString folder = UserSettingsFolder();
    EXPECT_EQ(folder, "/proc/nonexistent/config/VeskBlocks");
    CopyShippedTarget();
    {
        LogRecorder log;
        EXPECT_NO_DIALOG({
            theZDApp->SetUpFolders(exeFolder, folder);
            CreateFrame();
            wxLog::FlushActive();
        });
        EXPECT_FALSE(wxDirExists(folder));
        EXPECT_FALSE(IsClosed(frame));
        EXPECT_EQ(frame->target_model, "M2255");
        EXPECT_FALSE(frame->m_paletteEvents->Palette()->GetChildren().empty());
        EXPECT_NO_DIALOG({
            EXPECT_TRUE(frame->Close());
            frame = nullptr;
            Flush();
            wxLog::FlushActive();
        });
        EXPECT_TRUE(log.boxes.empty()) << wxJoin(log.boxes, '\n');
    }
    env.Restore();
    theZDApp->SetUpFolders(exeFolder, dataFolder);
}

// A settings file that is a FIFO, a link to one or to a device, a folder or
// a socket, and a FIFO among the target descriptions: the designer starts
// at once with the one real target, as without settings, and closes at once;
// the settings' name stays as it was.
TEST_F(Startup, NamesThatHoldNoRegularFileAreNeitherWaitedOnNorReplaced)
{
    CopyShippedTarget();
    const std::string targetFifo = JoinPath(targetFolder, "ZZ.vtd").utf8_string();
    ASSERT_EQ(mkfifo(targetFifo.c_str(), 0600), 0);
    ForEachOddFile(theZDApp->settings_path.utf8_string(), [&](const OddCase&) {
        EXPECT_NO_DIALOG({
            CreateFrame();
            EXPECT_EQ(frame->target_model, "M2255");
            EXPECT_EQ(frame->target_list.size(), 1u);
            EXPECT_TRUE(frame->Close());
            frame = nullptr;
            Flush();
        });
    }, { targetFifo }, 30);
}

TEST_F(Startup, FoldersComeFromRecentOrDefaults)
{
    CopyShippedTarget();
    // Folders not chosen yet are the user's documents folder.
    const wxString config = JoinPath(root, "config"), documents = JoinPath(root, "Documents");
    ASSERT_TRUE(wxMkdir(documents));
    WriteBytes(JoinPath(config, "user-dirs.dirs"),
               "XDG_DOCUMENTS_DIR=\"" + documents.utf8_string() + "\"\n");
    wxSetEnv("XDG_CONFIG_HOME", config);
    EXPECT_NO_DIALOG(CreateFrame());
    wxUnsetEnv("XDG_CONFIG_HOME");
    EXPECT_EQ(frame->media_folder, documents);
    EXPECT_EQ(frame->script_folder, documents);
    EXPECT_EQ(frame->export_folder, documents);
    DestroyFrame();

    WriteSettings(std::string("[Settings]\r\nTargetModel=M2255\r\n") + stored_recent);
    EXPECT_NO_DIALOG(CreateFrame());
    EXPECT_EQ(frame->media_folder, "/stored/media");
    EXPECT_EQ(frame->script_folder, "/stored/scripts");
    EXPECT_EQ(frame->export_folder, "/stored/export");
}

TEST_F(Startup, StoredGeometryIsTakenWhenPlausible)
{
    CopyShippedTarget();
    struct Case {
        const char* frame;
        bool moved, resized;
    } cases[] = {
        {"100 80 900 600", true, true},
        {"0 40 800 600", false, true},
        {"100 80 300 400", true, false},
        {"100 80", true, false},
        {"-5 -5 100 100", false, false},
    };
    for (const Case& c : cases) {
        WriteSettings(std::string("[Settings]\r\nTargetModel=M2255\r\nframe=") + c.frame + "\r\n");
        EXPECT_NO_DIALOG(CreateFrame());
        const std::vector<int> v = {100, 80, 900, 600};
        if (c.moved)
            EXPECT_EQ(frame->GetPosition(), wxPoint(100, 80)) << c.frame;
        else
            EXPECT_NE(frame->GetPosition(), wxPoint(v[0], 0)) << c.frame;
        if (c.resized)
            EXPECT_NE(frame->GetSize(), wxSize(700, 500)) << c.frame;
        else
            EXPECT_EQ(frame->GetSize(), wxSize(700, 500)) << c.frame;
        DestroyFrame();
    }
    WriteSettings("[Settings]\r\nTargetModel=M2255\r\nframe=100 80 900 600\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    EXPECT_EQ(frame->GetSize(), wxSize(900, 600));
    DestroyFrame();

    // A size larger than the display is held to it.
    WriteSettings("[Settings]\r\nTargetModel=M2255\r\nframe=100 80 99999 2147483647\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    EXPECT_LE(frame->GetSize().x, wxSystemSettings::GetMetric(wxSYS_SCREEN_X));
    EXPECT_LE(frame->GetSize().y, wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
    EXPECT_GT(frame->GetSize().x, 700);
}

TEST_F(Startup, SashPositionsAreAppliedOnTheSecondTick)
{
    CopyShippedTarget();
    EXPECT_NO_DIALOG(CreateFrame());
    const wxSize outer = frame->GetSize();
    EXPECT_EQ(frame->SavedSash[0], outer.x / 2);
    EXPECT_EQ(frame->SavedSash[1], outer.y / 2);
    DestroyFrame();

    WriteSettings("[Settings]\r\nTargetModel=M2255\r\nframe=100 80 900 700\r\nsplitter=40 300\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    EXPECT_EQ(frame->SavedSash[0], 40);
    EXPECT_EQ(frame->SavedSash[1], 300);
    frame->Show();
    Flush();
    const int mainBefore = frame->m_splitterMain->GetSashPosition();
    wxTimerEvent tick(frame->Timer);
    frame->OnTimer(tick);
    EXPECT_NE(frame->m_splitterPalette->GetSashPosition(), 300);
    frame->OnTimer(tick);
    EXPECT_EQ(frame->StartupTicks, 0);
    EXPECT_EQ(frame->m_splitterPalette->GetSashPosition(), 300);
    EXPECT_EQ(frame->m_splitterMain->GetSashPosition(), mainBefore); // 40 is not above 50
    frame->m_splitterPalette->SetSashPosition(120);
    frame->OnTimer(tick); // later ticks leave the sashes alone
    EXPECT_EQ(frame->m_splitterPalette->GetSashPosition(), 120);
}

TEST_F(Startup, ClosingWritesEverySetting)
{
    CopyShippedTarget();
    WriteSettings("[Settings]\r\nTargetModel=M2255\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    frame->script_folder = "/chosen/scripts";
    frame->Show();
    Flush();
    const wxPoint pos = frame->GetPosition();
    const wxSize size = frame->GetSize();
    const int sashMain = frame->m_splitterMain->GetSashPosition();
    const int sashPalette = frame->m_splitterPalette->GetSashPosition();
    // Without a settings file every write appends its key, so the file
    // shows the order of the writes.
    ASSERT_TRUE(wxRemoveFile(theZDApp->settings_path));
    EXPECT_NO_DIALOG(EXPECT_TRUE(frame->Close()));
    EXPECT_TRUE(IsClosed(frame));
    const std::vector<std::string> expected = {
        "[Settings]",
        wxString::Format("frame=%d %d %d %d", pos.x, pos.y, size.x, size.y).ToStdString(),
        wxString::Format("splitter=%d %d", sashMain, sashPalette).ToStdString(),
        "TargetModel=M2255",
        "[Recent]",
        "active=",
        "media-path=" + wxGetHomeDir().ToStdString(), // no documents folder
        "save-path=/chosen/scripts",
        "export-path=" + wxGetHomeDir().ToStdString(),
    };
    // The settings file's lines, each ended by CR LF.
    EXPECT_EQ(SplitLines(ReadSettings(), "\r\n"), expected);
}

TEST_F(Startup, CloseWithUnsavedChanges)
{
    CopyShippedTarget();
    WriteSettings("[Settings]\r\nTargetModel=M2255\r\n");
    const std::string before = ReadSettings();
    EXPECT_NO_DIALOG(CreateFrame());
    frame->modified = true;

    // Cancel keeps the window and writes nothing.
    wxTEST_DIALOG(EXPECT_FALSE(frame->Close()),
                  ExpectMessage("Do you wish to save changes?", "Unsaved changes", wxID_CANCEL));
    EXPECT_FALSE(IsClosed(frame));
    EXPECT_EQ(ReadSettings(), before);

    // A save that fails is reported and the window stays.
    frame->script_path = JoinPath(JoinPath(root, "missing-folder"), "x.vsk");
    wxTEST_DIALOG(EXPECT_FALSE(frame->Close()),
                  ExpectMessage("Do you wish to save changes?", "Unsaved changes", wxID_YES),
                  ExpectMessage("The script could not be saved to\n" + frame->script_path +
                                    "\n\nNo such file or directory",
                                "Vesk Blocks Designer", wxID_OK));
    EXPECT_FALSE(IsClosed(frame));
    EXPECT_EQ(ReadSettings(), before);

    // Without a path the save dialog asks for one; cancelling it keeps the
    // window.
    frame->script_path.clear();
    frame->script_folder = root;
    wxString directory;
    wxTEST_DIALOG(EXPECT_FALSE(frame->Close()),
                  ExpectMessage("Do you wish to save changes?", "Unsaved changes", wxID_YES),
                  ExpectSaveDialog(&directory));
    EXPECT_EQ(directory, root);
    EXPECT_FALSE(IsClosed(frame));
    EXPECT_EQ(ReadSettings(), before);

    // A save that works closes the window and stores the script's path.
    frame->script_path = JoinPath(root, "saved.vsk");
    wxTEST_DIALOG(EXPECT_TRUE(frame->Close()),
                  ExpectMessage("Do you wish to save changes?", "Unsaved changes", wxID_YES));
    EXPECT_TRUE(IsClosed(frame));
    EXPECT_TRUE(wxFileExists(JoinPath(root, "saved.vsk")));
    EXPECT_NE(ReadSettings().find("active=" + JoinPath(root, "saved.vsk").ToStdString() + "\r\n"),
              std::string::npos);
}

// Scripts saved by one window and reopened by the next.
class Reopen : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        CopyShippedTarget();
        WriteSettings("[Settings]\r\nTargetModel=M2255\r\n");
        path = JoinPath(root, "demo.vsk");
    }

    // Writes the design as the script the settings name and starts the
    // designer on it.
    void ReopenDesign(const wxString& design)
    {
        Block root;
        ASSERT_TRUE(WriteScript(path, "M2255", root, ToolInfo(), design, "x"));
        WriteSettings("[Settings]\r\nTargetModel=M2255\r\n[Recent]\r\nactive=" +
                      path.ToStdString() + "\r\n");
        EXPECT_NO_DIALOG(CreateFrame());
    }

    // Writes a script with one block of the newest tool at (30, 40).
    void WriteDemoScript(const wxString& model, const wxString& description)
    {
        EXPECT_NO_DIALOG(CreateFrame());
        ASSERT_NE(frame->Tools.next, nullptr);
        toolId = frame->Tools.next->id;
        auto* block = new Block;
        block->m_tool = frame->Tools.next;
        block->m_x = 30;
        block->m_y = 40;
        frame->Root.AppendToChain(block);
        wxString design;
        frame->SerializeAll(design, true);
        ASSERT_TRUE(WriteScript(path, model, frame->Root, frame->Tools, design, description));
        frame->Root.DeleteChain();
        frame->script_path = path;
        EXPECT_NO_DIALOG(EXPECT_TRUE(frame->Close()));
        frame = nullptr;
        Flush();
    }

    wxString path;
    int toolId = 0;
};

TEST_F(Reopen, LastScriptComesBack)
{
    WriteDemoScript("M2255", "My notes");
    EXPECT_NO_DIALOG(CreateFrame());
    ASSERT_NE(frame->Root.m_next, nullptr);
    EXPECT_EQ(frame->Root.m_next->GetId(), toolId);
    EXPECT_EQ(frame->Root.m_next->m_x, 30);
    EXPECT_EQ(frame->Root.m_next->m_y, 40);
    EXPECT_EQ(frame->script_path, path);
    EXPECT_EQ(frame->InfoText()->GetValue(), "My notes");
    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - demo");
    // The first snapshot is the sheet as the file rebuilt it, so that a
    // snapshot of the unchanged sheet adds no step.
    wxString sheet;
    EXPECT_EQ(frame->undolist.Texts(), wxArrayString(1, frame->SerializeAll(sheet, false)));
    EXPECT_FALSE(frame->IsUnsaved());
}

TEST_F(Reopen, EmptyDescriptionGetsTheDefault)
{
    WriteDemoScript("M2255", "");
    EXPECT_NO_DIALOG(CreateFrame());
    ASSERT_NE(frame->Root.m_next, nullptr);
    EXPECT_EQ(frame->InfoText()->GetValue(), "Created with Vesk Blocks Designer [7606M]");
}

TEST_F(Reopen, ScriptOfAnotherInstalledTargetLoadsThatTarget)
{
    WriteTarget("OTHER.vtd", "[Settings]\r\nLabel=Other\r\n");
    WriteDemoScript("M2255", "x");
    WriteSettings("[Settings]\r\nTargetModel=OTHER\r\n[Recent]\r\nactive=" + path.ToStdString() +
                  "\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    EXPECT_EQ(frame->target_model, "M2255");
    EXPECT_NE(frame->Root.m_next, nullptr);
    EXPECT_NE(ReadSettings().find("TargetModel=OTHER"), std::string::npos);
}

TEST_F(Reopen, ScriptOfAnUninstalledTargetIsDropped)
{
    WriteDemoScript("M9999", "x");
    EXPECT_NO_DIALOG(CreateFrame());
    EXPECT_EQ(frame->target_model, "M2255");
    EXPECT_EQ(frame->Root.m_next, nullptr);
    EXPECT_EQ(frame->InfoText()->GetValue(), "Created with Vesk Blocks Designer.");
    EXPECT_EQ(frame->undolist.Texts(), wxArrayString(1, wxString()));
}

TEST_F(Reopen, AScriptThatWasNotReopenedIsNeverWrittenOver)
{
    struct Case {
        const char* name;
        const char* model;  // a script of this model; null: the bytes below
        std::string bytes;
        wxString (*status)(const wxString& path);
        // Missing at start-up (deleted, renamed, on a drive not mounted
        // yet), and the bytes put back once the window is up.
        bool gone = false;
    } cases[] = {
        {"uninstalled target", "M9999", "",
         [](const wxString& p) { return NotReopenedTargetText(p, "M9999"); }},
        {"damaged design block", nullptr, "// demo.vsk\r\n//-Begin [M2255]\r\n//x broken\r\n",
         NotReopenedNoDesignText},
        {"not a script", nullptr, "Shopping list\r\nmilk\r\n", NotReopenedNoDesignText},
        {"missing file", nullptr, "// demo.vsk\r\n//-Begin [M2255]\r\n//-End\r\n",
         [](const wxString& p) { return NotReopenedUnreadableText(p, ENOENT); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.model)
            WriteDemoScript(c.model, "x");
        else if (c.gone)
            wxRemoveFile(path);
        else
            WriteBytes(path, c.bytes);
        WriteSettings("[Settings]\r\nTargetModel=M2255\r\n[Recent]\r\nactive=" +
                      path.ToStdString() + "\r\n");
        const std::string bytes = c.gone ? c.bytes : ReadBytes(path);
        EXPECT_NO_DIALOG(CreateFrame());
        if (c.gone) {
            ASSERT_FALSE(wxFileExists(path));
            WriteBytes(path, c.bytes);
        }
        EXPECT_EQ(frame->Root.m_next, nullptr);
        EXPECT_EQ(frame->script_path, "");
        EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - (new script)");
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), c.status(path));
        EXPECT_TRUE(c.status(path).StartsWith("demo.vsk was not reopened: "));

        // Save, F7 and Yes at close all ask for a file instead.
        frame->modified = true;
        wxString directory;
        wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
        wxTEST_DIALOG(frame->OnSave(save), ExpectSaveDialog(&directory));
        wxCommandEvent exportCommand(wxEVT_MENU, ID_EXPORT);
        wxTEST_DIALOG(frame->OnExport(exportCommand), ExpectSaveDialog(&directory));
        wxTEST_DIALOG(EXPECT_FALSE(frame->Close()),
                      ExpectMessage("Do you wish to save changes?", "Unsaved changes", wxID_YES),
                      ExpectSaveDialog(&directory));
        EXPECT_EQ(ReadBytes(path), bytes);

        wxTEST_DIALOG(EXPECT_TRUE(frame->Close()),
                      ExpectMessage("Do you wish to save changes?", "Unsaved changes", wxID_NO));
        frame = nullptr;
        Flush();
        EXPECT_EQ(ReadBytes(path), bytes);
        EXPECT_NE(ReadSettings().find("active=\r\n"), std::string::npos);
    }
}

TEST_F(Reopen, BlocksNestedTooDeepAreSaidOnTheStatusLine)
{
    WriteDemoScript("M2255", "x");
    // The same script, its one block now holding loops nested deeper than
    // a script file is read.
    ReopenDesign(wxString::Format("%d\t30 40\t1\n", toolId) + NestedLoops(DESIGN_MAX_NESTING + 3));
    EXPECT_EQ(frame->script_path, path);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0),
              "3 blocks nested more than 100 levels deep were left out; saving removes them.");
    EXPECT_EQ(TooDeepBlocksStatus(1),
              "1 block nested more than 100 levels deep was left out; saving removes it.");
}

TEST_F(Reopen, BlocksOfMissingToolsAreSaidOnTheStatusLine)
{
    WriteDemoScript("M2255", "x");
    // The script's block holding loops two levels deeper than a file is
    // read, then two top-level blocks of a tool the target lacks, the
    // second holding 100 levels of loops: they go with it and are counted
    // apart, the one past the limit too.
    ReopenDesign(wxString::Format("%d\t30 40\t1\n", toolId) + NestedLoops(DESIGN_MAX_NESTING + 2) +
                 "99\t200 40\t0\n99\t400 40\t1\n" + NestedLoops(DESIGN_MAX_NESTING + 1));
    EXPECT_EQ(frame->script_path, path);
    ASSERT_NE(frame->Root.m_next, nullptr);
    EXPECT_EQ(frame->Root.m_next->m_next, nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0),
              "2 blocks nested more than 100 levels deep were left out; saving removes them. "
              "102 blocks were left out: 2 use tools that the target M2255 does not have, 100 "
              "are inside them; saving removes them.");
}

TEST_F(Reopen, NoLastScriptIsSaidNothingOf)
{
    WriteSettings("[Settings]\r\nTargetModel=M2255\r\n[Recent]\r\nactive=\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    EXPECT_EQ(frame->script_path, "");
    EXPECT_EQ(frame->GetTitle(), "Vesk Blocks [M2255] - (new script)");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "");
}

} // namespace
