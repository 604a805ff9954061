// Build & Export through the main window: the script is written and
// compiled by a stand-in compiler, then sent to the simulated dongle by the
// real m2200cmd, or copied to a memory-card folder.
#include "ExportTestSupport.h"

#include "CompilerOptions.h"
#include "Folders.h"
#include "OutsidePrograms.h"
#include "TextLines.h"

#include <wx/dir.h>
#include <wx/dragimag.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

namespace {

// Every message box and list these tests expect carries this caption.
const char* const Caption = "Vesk Blocks Designer";

// A press event for button 1 holding a wait of 500 ms.
wxString PressAndWait()
{
    return BlockLine("event", "press", 20, 20, 1, {"1"}) +
           BlockLine("action", "wait", 8, 26, 0, {"500"});
}

// Number of the first line of the file holding the text; 0 when none.
int LineOf(const std::string& text, const std::string& wanted)
{
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(wanted) != std::string::npos)
            return int(i) + 1;
    return 0;
}

void RemoveIfThere(const wxString& path)
{
    // Loops use this to start each case without the previous case's file.
    if (wxFileExists(path))
        wxRemoveFile(path);
}

// Root is a list head: Root.m_next is the first top-level block, its m_children heads the child
// list, and that head's m_next is the first child; any missing link gives null.
Block* FirstChild(Block& root)
{
    Block* top = root.m_next;
    return top && top->m_children ? top->m_children->m_next : nullptr;
}

// ---------------------------------------------------------------------
// Outside programs

class OutsideProgramRuns : public ExportFixture {};

// Runs the same argument list for exit codes up to 254, removing the argument file first so
// ProgramRuns sees only that run; each code must come back unchanged and none counts as a start
// failure.
TEST_F(OutsideProgramRuns, ArgumentsArriveWholeAndBothOutputsAreCollected)
{
    InstallFakeProgram("tool");
    // The fake replaces {script} with its last argument, as the expected third error line shows,
    // and the empty middle line must survive collection.
    SetCompilerErrors({"first error line", "", "third {script}"});
    for (int exitCode : {0, 1, 127, 128, 200, 254}) {
        RemoveIfThere(argsFile);
        wxSetEnv("FAKE_PROGRAM_EXIT", wxString::Format("%d", exitCode));
        wxArrayString argv;
        argv.Add(JoinPath(exeFolder, "tool"));
        argv.Add("two words");
        argv.Add("$(touch pwned); `touch pwned` > out | x");
        argv.Add("last arg");
        const ProgramRun run = RunProgramCollecting(argv);
        EXPECT_EQ(run.result, exitCode);
        EXPECT_FALSE(IsStartFailure(run.result));
        EXPECT_EQ(run.output, wxArrayString(1, "fake program standing in for " + argv[0]));
        wxArrayString errors;
        errors.Add("first error line");
        errors.Add("");
        errors.Add("third last arg");
        EXPECT_EQ(run.errors, errors);
        const auto runs = ProgramRuns();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0], (std::vector<std::string>{argv[0].ToStdString(), "two words",
                                                     argv[2].ToStdString(), "last arg"}));
    }
    // A file named pwned in the working or executable folder would mean an argument went through a
    // shell.
    EXPECT_FALSE(wxFileExists("pwned"));
    EXPECT_FALSE(wxFileExists(JoinPath(exeFolder, "pwned")));

    // 255 is what a child whose program cannot be executed ends with.
    wxSetEnv("FAKE_PROGRAM_EXIT", "255");
    EXPECT_TRUE(IsStartFailure(RunProgramCollecting(wxArrayString(1, JoinPath(exeFolder, "tool"))).result));
}

TEST_F(OutsideProgramRuns, AProgramThatCannotStartIsAStartFailure)
{
    wxArrayString argv(1, JoinPath(exeFolder, "missing"));
    EXPECT_TRUE(IsStartFailure(RunProgramCollecting(argv).result));
    // RunProgram, the form that collects nothing, must report the same start failure.
    EXPECT_TRUE(IsStartFailure(RunProgram(argv)));
}

TEST_F(OutsideProgramRuns, AProgramEndedByASignalCountsAsStarted)
{
    InstallFakeProgram("tool");
    const wxArrayString argv(1, JoinPath(exeFolder, "tool"));
    // A program killed by a signal is expected to give 256 minus the signal number, so SIGTERM (15
    // on Linux) gives 241; SIGHUP instead gives -1, and its output is not checked.
    const struct {
        int signal;
        long result;
    } cases[] = {
        {SIGKILL, 256 - SIGKILL},
        {SIGTERM, 256 - SIGTERM},
        {SIGHUP, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        wxSetEnv("FAKE_PROGRAM_SIGNAL", wxString::Format("%d", c.signal));
        const ProgramRun run = RunProgramCollecting(argv);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(RunProgram(argv), c.result);
        if (c.result != -1) {
            EXPECT_EQ(run.output, wxArrayString(1, "fake program standing in for " + argv[0]));
        }
    }
}

// The caller's busy notice goes up just before the designer's events are
// first handled while a program runs, once; a program that ends at once
// never calls it and handles no event. The quick program is the system's
// own, which ends at once even on a busy machine (the stand-in is slowed
// down by the sanitizers).
TEST_F(OutsideProgramRuns, TheNoticeHookRunsOnceBeforeTheFirstEventsOfASlowProgram)
{
    InstallFakeProgram("tool");
    wxSetEnv("FAKE_PROGRAM_SLEEP_MS", "600");
    const struct {
        wxString program;
        int hooks;
        bool timerFired;
    } cases[] = {
        {"/bin/true", 0, false},
        {JoinPath(exeFolder, "tool"), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const wxArrayString argv(1, c.program);
        int hooks = 0;
        // hookBeforeTimer starts true, so a timer that never fires passes; when it does fire, it
        // records whether the hook had run exactly once by then.
        bool timerFired = false, hookBeforeTimer = true;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            timerFired = true;
            hookBeforeTimer = hooks == 1;
        });
        // The 1 ms one-shot timer can fire only if events are handled while the program runs;
        // stopping it after each run keeps it from firing during the next case.
        timer.StartOnce(1);
        // The lambda stands for the caller's busy notice and counts its calls; the fake sleeps 600
        // ms, long enough for events to be handled.
        EXPECT_EQ(RunProgramCollecting(argv, [&] { ++hooks; }).result, 0);
        timer.Stop();
        EXPECT_EQ(hooks, c.hooks);
        EXPECT_EQ(timerFired, c.timerFired);
        EXPECT_TRUE(hookBeforeTimer);
    }
}

// Output far beyond what a pipe holds reaches the designer whole, while the
// program is still writing it.
TEST_F(OutsideProgramRuns, LongOutputIsCollectedWhole)
{
    InstallFakeProgram("tool");
    std::vector<std::string> lines;
    // 50000 lines with up to 39 extra x's go to the error output; the check samples every 997th
    // line (0, 997, 1994 and so on) plus the last, and expects only the fake's single line of
    // standard output.
    for (int i = 0; i < 50000; ++i)
        lines.push_back("error line " + std::to_string(i) + " " + std::string(i % 40, 'x'));
    SetCompilerErrors(lines);
    const ProgramRun run = RunProgramCollecting(wxArrayString(1, JoinPath(exeFolder, "tool")));
    EXPECT_EQ(run.result, 0);
    ASSERT_EQ(run.errors.size(), lines.size());
    for (size_t i = 0; i < lines.size(); i += 997)
        EXPECT_EQ(run.errors[i], lines[i]);
    EXPECT_EQ(run.errors.Last(), lines.back());
    EXPECT_EQ(run.output.size(), 1u);
}

// The program reads no input meant for the designer and gets none of its
// open files, whether the designer marked them or not.
TEST_F(OutsideProgramRuns, AProgramGetsNoInputAndNoOpenFileOfTheDesigner)
{
    InstallFakeProgram("tool");
    const wxString report = JoinPath(root, "fds.txt");
    wxSetEnv("FAKE_PROGRAM_FDS", report);
    // Opened without O_CLOEXEC, this descriptor would stay open in a child unless the runner
    // closes it; being at least 3 keeps it apart from the standard three.
    const int unmarked = open("/dev/zero", O_RDONLY);
    ASSERT_GE(unmarked, 3);
    const wxArrayString argv(1, JoinPath(exeFolder, "tool"));

    EXPECT_EQ(RunProgramCollecting(argv).result, 0);
    std::vector<std::string> fds;
    // Each report line starts with a descriptor number, and " null" is appended when the line
    // names /dev/null, so exactly three descriptors must be found, with 0 among them on /dev/null.
    for (const std::string& line : SplitLines(ReadBytes(report)))
        fds.push_back(line.substr(0, line.find(' ')) +
                      (line.find("/dev/null") != std::string::npos ? " null" : ""));
    EXPECT_EQ(fds.size(), 3u) << ReadBytes(report);
    EXPECT_NE(std::find(fds.begin(), fds.end(), "0 null"), fds.end()) << ReadBytes(report);

    // The run without collection must show the same three descriptors.
    EXPECT_EQ(RunProgram(argv), 0);
    EXPECT_EQ(SplitLines(ReadBytes(report)).size(), 3u) << ReadBytes(report);
    close(unmarked);
}

class ExportToDongle : public ExportFixture {
protected:
    // Each dongle test gets the shipped target, the fake under the compiler's name and the real
    // transfer program.
    void SetUp() override
    {
        ExportFixture::SetUp();
        CopyShippedTarget();
        InstallFakeProgram("veskcc");
        InstallTransferProgram();
    }
};

TEST_F(ExportToDongle, ACleanBuildReachesTheDongle)
{
    // Lines on the error output that are no diagnostics do not stop the
    // export, and are not taken for a failure of the transfer either.
    SetCompilerErrors({"veskcc stand-in, no problems found"});
    OpenDesign(PressAndWait());
    frame->modified = true;
    const int savedIndex = frame->saved_index;

    EXPECT_NO_DIALOG(RunExport());

    EXPECT_EQ(StatusText(), "Script was successfully exported");
    const auto runs = ProgramRuns();
    ASSERT_EQ(runs.size(), 1u);
    // The compiler gets the target option, the no-warning option, the output option joined to the
    // compiled file path, and the script path last, each as its own argument despite blanks and
    // shell characters.
    EXPECT_EQ(runs[0], (std::vector<std::string>{
                           JoinPath(exeFolder, "veskcc").ToStdString(), "-tM2255",
                           VeskccNoWarningOption,
                           (VeskccOutputOption + CompiledFile()).ToStdString(),
                           scriptPath.ToStdString()}));
    // Neither the root nor the working folder may hold a file named pwned after the build.
    EXPECT_FALSE(wxFileExists(JoinPath(root, "pwned")));
    EXPECT_FALSE(wxFileExists("pwned"));

    // The script as built, and the compiled file beside it in the private
    // folder, where it stays after a transfer.
    const std::string script = ReadBytes(scriptPath);
    EXPECT_NE(script.find("//-Begin [M2255]"), std::string::npos);
    EXPECT_NE(LineOf(script, "wait(500)"), 0);
    const std::string compiled = ReadBytes(CompiledFile());
    // ASSERT_GT guards substr(16), which throws on a shorter string; past those 16 bytes the
    // compiled file must equal the script text.
    ASSERT_GT(compiled.size(), 16u);
    EXPECT_EQ(compiled.substr(16), script);
    struct stat st;
    ASSERT_EQ(stat(PrivateBuildFolderPath().fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    auto state = DongleState();
    EXPECT_EQ(state["active"], "1");
    // Each byte takes two hex digits, so a 100-byte compiled file is compared with the first 200
    // characters of the dongle's script value.
    EXPECT_EQ(state["script"].substr(0, compiled.size() * 2), Hex(compiled));

    // Writing the script for the build does not make the document saved.
    EXPECT_TRUE(frame->modified);
    EXPECT_EQ(frame->saved_index, savedIndex);

    // Run without arguments, the transfer program is expected to list the dongle's script as
    // active.
    wxArrayString status(1, JoinPath(exeFolder, "m2200cmd"));
    const ProgramRun run = RunProgramCollecting(status);
    EXPECT_EQ(run.result, 0);
    EXPECT_NE(run.output.Index("\tUser script: active"), wxNOT_FOUND);
}

// The compiler that ships with the designer, once it is built: a design of
// the shipped target compiles clean and its script ends up on the dongle.
TEST_F(ExportToDongle, WithTheShippedCompiler)
{
    // The built compiler is looked for in the build's bin folder; without it the test is skipped
    // rather than failed, and the true flag below lets it overwrite the fake installed by SetUp.
    const wxString compiler = JoinPath(JoinPath(buildDir, "bin"), "veskcc");
    if (!wxFileExists(compiler))
        GTEST_SKIP() << "veskcc is not built";
    ASSERT_TRUE(wxCopyFile(compiler, JoinPath(exeFolder, "veskcc"), true));
    OpenDesign(PressAndWait());

    EXPECT_NO_DIALOG(RunExport());

    EXPECT_EQ(StatusText(), "Script was successfully exported");
    EXPECT_EQ(DongleState()["active"], "1");
    const ProgramRun run = RunProgramCollecting(wxArrayString(1, JoinPath(exeFolder, "m2200cmd")));
    EXPECT_NE(run.output.Index("\tUser script: active"), wxNOT_FOUND);
}

TEST_F(ExportToDongle, AnyDiagnosticStopsTheExportAfterListingTheErrorOutput)
{
    // An error and a warning must both stop the export; each pass opens its own frame and destroys
    // it at the end.
    for (const char* kind : {"error 29", "warning 300"}) {
        SetCompilerErrors({"veskcc stand-in", std::string("{script}({line:wait(500)}) : ") + kind +
                                                  ": not good: here"});
        OpenDesign(PressAndWait());
        frame->SetStatusText("before", 0);
        ListSeen seen;
        wxTEST_DIALOG(RunExport(), ExpectDiagnosticList(&seen));

        ASSERT_TRUE(seen.shown) << kind;
        EXPECT_EQ(seen.message, "The script cannot run because of errors in the blocks.\n"
                                "Please review these (look for the \"Warning!\" triangle).");
        EXPECT_EQ(seen.caption, Caption);
        const int line = LineOf(ReadBytes(scriptPath), "wait(500)");
        ASSERT_EQ(seen.items.size(), 2u);
        EXPECT_EQ(seen.items[0], "veskcc stand-in");
        // The fake fills {line:wait(500)} with the number of the script line holding that text, so
        // the expected item is rebuilt with the same number taken from LineOf.
        EXPECT_EQ(seen.items[1], wxString::Format("%s(%d) : %s: not good: here", scriptPath,
                                                  line, kind));
        EXPECT_FALSE(seen.hasCancel);
        EXPECT_TRUE(seen.resizable);
        EXPECT_TRUE(DongleState().empty()) << "nothing is sent";
        EXPECT_EQ(StatusText(), "before");
        DestroyFrame();
    }
}

// The innermost block whose generated lines hold the diagnostic's line: the
// action for its own line, the "if" around it for the "if" line.
TEST_F(ExportToDongle, TheBlockThatMadeTheLineGetsTheWarning)
{
    // The two diagnostics point at different generated lines: error 29 at the wait line, and error
    // 100 at the line holding "zz == 1" that the if block produces.
    SetCompilerErrors({"{script}({line:wait(500)}) : error 29: bad value",
                       "{script}({line:zz == 1}) : error 100: unknown name: foo"});
    OpenDesign(BlockLine("event", "press", 20, 20, 1, {"1"}) +
               BlockLine("flow", "if", 8, 26, 1, {"zz", "0", "1"}) +
               BlockLine("action", "wait", 8, 26, 0, {"500"}));
    ListSeen seen;
    wxTEST_DIALOG(RunExport(), ExpectDiagnosticList(&seen));
    Block* const ifBlock = FirstChild(frame->Root);
    ASSERT_TRUE(ifBlock && ifBlock->m_children && ifBlock->m_children->m_next);
    // The if block's first child is the wait; the press event above both must get no warning.
    EXPECT_EQ(ifBlock->m_children->m_next->m_warning, "A parameter has invalid content");
    EXPECT_EQ(ifBlock->m_warning, "Compiler error 100: foo");
    EXPECT_EQ(frame->Root.m_next->m_warning, "");
}

TEST_F(ExportToDongle, ACompilerThatCannotStartIsReported)
{
    struct Case {
        const char* what;
        bool installed;
        mode_t mode;
    } cases[] = {{"missing", false, 0}, {"not executable", true, 0644}};
    for (const Case& c : cases) {
        const wxString compiler = JoinPath(exeFolder, "veskcc");
        // SetUp installed the fake compiler, so it is removed first, which makes the missing case
        // real.
        RemoveIfThere(compiler);
        if (c.installed) {
            InstallFakeProgram("veskcc");
            ASSERT_EQ(chmod(compiler.fn_str(), c.mode), 0);
        }
        OpenDesign(PressAndWait());
        wxTEST_DIALOG(RunExport(), ExpectMessage("Vesk compiler could not be started.\nPlease "
                                                 "check the installation.",
                                                 Caption, wxID_OK));
        EXPECT_TRUE(DongleState().empty()) << c.what;
        DestroyFrame();
    }
}

TEST_F(ExportToDongle, TheCompilerExitCodeIsNotInterpreted)
{
    wxSetEnv("FAKE_PROGRAM_EXIT", "254");
    OpenDesign(PressAndWait());
    EXPECT_NO_DIALOG(RunExport());
    EXPECT_EQ(StatusText(), "Script was successfully exported");
    // Exit code 254 is expected to be ignored: with a compiled file present, the export succeeds
    // and the dongle is active.
    EXPECT_EQ(DongleState()["active"], "1");
}

TEST_F(ExportToDongle, NoCompiledFileIsAFailedBuildNotAnOldFileSent)
{
    // A file from an earlier build lies where the compiler should write.
    ASSERT_TRUE(PreparePrivateFolder(PrivateBuildFolderPath()));
    // An old compiled file of 8 plus 24 bytes lies in the private folder; the fake then writes
    // nothing and exits with 3, and the export must delete that file and send nothing.
    WriteBytes(CompiledFile(), std::string("\x20\0\0\0\x5A\x4B\x02\x01", 8) + std::string(24, 'x'));
    wxSetEnv("FAKE_PROGRAM_NO_OUTPUT", "1");
    wxSetEnv("FAKE_PROGRAM_EXIT", "3");
    SetCompilerErrors({"veskcc: out of memory"});
    OpenDesign(PressAndWait());

    // The message ends with the compiler's error output after a blank line.
    wxTEST_DIALOG(RunExport(), ExpectMessage("Vesk compiler did not create the compiled script.\n"
                                             "Nothing was exported.\n\nveskcc: out of memory",
                                             Caption, wxID_OK));
    EXPECT_TRUE(DongleState().empty());
    EXPECT_FALSE(wxFileExists(CompiledFile()));
}

TEST_F(ExportToDongle, NothingIsBuiltWithoutAScriptFile)
{
    // A new script whose save dialog is cancelled.
    OpenDesign(PressAndWait());
    // With no script path the export asks for a file; cancelling that dialog must start no
    // program.
    frame->script_path.clear();
    wxTEST_DIALOG(RunExport(), ExpectSaveCancelled());
    EXPECT_TRUE(ProgramRuns().empty());
    DestroyFrame();

    // A script file that cannot be written.
    OpenDesign(PressAndWait());
    // The parent folder does not exist, so saving fails and the system's error text ends the
    // message.
    frame->script_path = JoinPath(JoinPath(root, "gone"), "script.vsk");
    wxTEST_DIALOG(RunExport(), ExpectMessage("The script could not be saved to\n" +
                                                 frame->script_path +
                                                 "\n\nNo such file or directory",
                                             Caption, wxID_OK));
    EXPECT_TRUE(ProgramRuns().empty());
}

TEST_F(ExportToDongle, APrivateFolderThatIsNotOursStopsTheBuild)
{
    const wxString elsewhere = JoinPath(root, "elsewhere");
    ASSERT_TRUE(wxMkdir(elsewhere));
    // The private build folder path is made a symbolic link to another folder; the build must
    // refuse it before any program runs and write nothing into the linked folder.
    ASSERT_EQ(symlink(elsewhere.fn_str(), PrivateBuildFolderPath().fn_str()), 0);
    OpenDesign(PressAndWait());
    wxTEST_DIALOG(RunExport(),
                  ExpectMessage("The folder for the compiled script cannot be used:\n" +
                                    PrivateBuildFolderPath() +
                                    "\nPlease check its owner and permissions.",
                                Caption, wxID_OK));
    EXPECT_TRUE(ProgramRuns().empty());
    EXPECT_FALSE(wxFileExists(JoinPath(elsewhere, "startup.zkv")));
}

TEST_F(ExportToDongle, TransferProblemsAreReported)
{
    struct Case {
        const char* transfer;
        const char* dongle; // state file text, or null for a fresh dongle
        const char* message;
    } cases[] = {
        {"../bin/m2200cmd", nullptr,
         "Transfer utility could not be started.\nPlease check the installation."},
        {"m2200cmd-missing", nullptr,
         "Transfer utility could not be started.\nPlease check the installation."},
        // Another kind of device instead of the dongle.
        {"m2200cmd", "type=2\r\n",
         "Transfer failed with message:\nNo M2255 dongle is detected on this system."},
    };
    // The first two entries must both count as a transfer program that cannot start; a state file
    // is written only where one is given, after any earlier one is removed.
    for (const Case& c : cases) {
        RemoveIfThere(donglePath);
        if (c.dongle)
            WriteBytes(donglePath, c.dongle);
        OpenDesign(PressAndWait());
        frame->transfer_program = c.transfer;
        // An earlier export's success goes as this one starts.
        frame->SetStatusText("Script was successfully exported", 0);
        wxTEST_DIALOG(RunExport(), ExpectMessage(c.message, Caption, wxID_OK));
        // Nothing is sent in any case: the dongle's script value stays empty.
        EXPECT_EQ(DongleState()["script"], "") << c.transfer;
        EXPECT_EQ(StatusText(), "");
        DestroyFrame();
    }
}

// What the busy notice showed while the compiler ran.
struct NoticeSeen {
    bool seen = false;
    // frameEnabled starts true while noticeEnabled and textsEnabled start false, so each check
    // passes only if LookAtNotice saw the notice.
    bool frameEnabled = true;
    bool noticeEnabled = false; // a disabled notice is drawn greyed
    bool textsEnabled = false;
    wxArrayString texts;  // the labels as shown, top to bottom
    bool allFit = true;   // every label has room for its text
    wxColour background;
};

void LookAtNotice(ZDFrame* frame, NoticeSeen* seen)
{
    // The notice is taken as the newest top-level window; if that is the frame, or it has anything
    // other than exactly one child panel, nothing is recorded and seen stays false.
    wxWindow* notice = wxTopLevelWindows.GetLast()->GetData();
    if (notice == frame || notice->GetChildren().size() != 1)
        return;
    wxWindow* panel = notice->GetChildren().front();
    seen->seen = true;
    seen->frameEnabled = frame->IsEnabled();
    seen->noticeEnabled = notice->IsEnabled();
    seen->textsEnabled = true;
    seen->background = panel->GetBackgroundColour();
    // Only wxStaticText children count; each adds its label, and must be enabled and at least its
    // best size in both directions for the checks to pass.
    for (wxWindow* child : panel->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            seen->texts.Add(text->GetLabel());
            seen->textsEnabled = seen->textsEnabled && text->IsEnabled();
            const wxSize best = text->GetBestSize(), size = text->GetSize();
            seen->allFit = seen->allFit && size.x >= best.x && size.y >= best.y;
        }
    }
}

TEST_F(ExportToDongle, ABusyNoticeShowsWhileTheCompilerRuns)
{
    // The compiler sleeps 1.5 s and the one-shot timer looks at the notice after 0.5 s, while the
    // export is still waiting for the compiler.
    wxSetEnv("FAKE_PROGRAM_SLEEP_MS", "1500");
    OpenDesign(PressAndWait());
    frame->script_path = JoinPath(root, "A rather long script name & more.vsk");
    frame->Show();
    NoticeSeen seen;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [this, &seen](wxTimerEvent&) { LookAtNotice(frame, &seen); });
    look.StartOnce(500);
    EXPECT_NO_DIALOG(RunExport());
    ASSERT_TRUE(seen.seen);
    EXPECT_FALSE(seen.frameEnabled);
    EXPECT_TRUE(seen.noticeEnabled);
    EXPECT_TRUE(seen.textsEnabled);
    ASSERT_EQ(seen.texts.size(), 2u);
    // The first label names the script without its .vsk extension and shows the ampersand as it
    // is.
    EXPECT_EQ(seen.texts[0].ToStdString(), "Building A rather long script name & more");
    EXPECT_EQ(seen.texts[1].ToStdString(), "Please wait...");
    EXPECT_TRUE(seen.allFit);
    EXPECT_EQ(seen.background, *wxBLACK);
    // After the export the frame must be enabled again.
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(ExportToDongle, NothingHappensWhileABlockIsDragged)
{
    OpenDesign(PressAndWait());
    // With a drag image on the frame the export must do nothing at all; the test deletes the image
    // itself afterwards.
    frame->DragImage = new DragPopupImage(wxBitmap(8, 8), *wxWHITE);
    EXPECT_NO_DIALOG(RunExport());
    delete frame->DragImage;
    frame->DragImage = nullptr;
    EXPECT_TRUE(ProgramRuns().empty());
}

// ---------------------------------------------------------------------
// Memory card

const char* const CardTarget =
    "[Settings]\r\n"
    "Label=Player with a memory card\r\n"
    "SysFunc=play\r\n"
    "[Event]\r\n"
    "boot=[When started]Runs once\r\n"
    "[Action]\r\n"
    "play=[Play track]Plays a track\r\n"
    "[event:boot]\r\n"
    ".type=boot\r\n"
    ".event=event boot()\r\n"
    "[action:play]\r\n"
    ".syntax=play($file)\r\n"
    "Track=[!file:*.mp3 *.wav]The audio file\r\n";

class ExportToCard : public ExportFixture {
protected:
    // Every card test starts with four source files holding "content of" and their name, a design
    // whose play action names beep.wav, two tracks, playlist creation on, the previous export
    // folder, and the status "before".
    void SetUp() override
    {
        ExportFixture::SetUp();
        WriteTarget("CARD.vtd", CardTarget);
        InstallFakeProgram("veskcc");
        sources = JoinPath(root, "media sources");
        card = JoinPath(root, "card");
        previous = JoinPath(root, "previous card");
        ASSERT_TRUE(wxMkdir(previous));
        ASSERT_TRUE(wxMkdir(sources));
        ASSERT_TRUE(wxMkdir(card));
        for (const char* name : {"beep.wav", "t1.mp3", "t2.ogg", "noext"})
            WriteBytes(JoinPath(sources, name), std::string("content of ") + name);

        OpenDesign(BlockLine("event", "boot", 20, 20, 1, {}) +
                   BlockLine("action", "play", 8, 26, 0,
                             {"\"" + JoinPath(sources, "beep.wav") + "\""}));
        frame->audio_tracks.Add(JoinPath(sources, "t1.mp3"));
        frame->audio_tracks.Add(JoinPath(sources, "t2.ogg"));
        frame->create_playlist = true;
        frame->export_folder = previous;
        frame->SetStatusText("before", 0);
    }

    wxString sources, card, previous;
};

TEST_F(ExportToCard, WritesTheCardFolder)
{
    {
        // The dialogs object lives in an inner scope, so its hook is unregistered before the
        // checks that follow.
        DriveCardExportDialogs dialogs(card);
        RunExport();
        EXPECT_EQ(dialogs.folderMessage, "Export folder (memory card)");
        // The folder dialog must open in the previous export folder, and is then sent to the card
        // folder.
        EXPECT_EQ(dialogs.openedIn, previous);
        EXPECT_TRUE(dialogs.messages.empty());
    }

    EXPECT_EQ(StatusText(), "Script was successfully exported");
    EXPECT_EQ(frame->export_folder, card);
    wxArrayString listing;
    wxDir::GetAllFiles(card, &listing);
    listing.Sort();
    wxArrayString expected;
    // Sorted, the card holds the compiled file at its top, and the play action's file, both tracks
    // and the playlist under media.
    for (const char* name : {"media/beep.wav", "media/playlist.pls", "media/t1.mp3",
                             "media/t2.ogg", "startup.zkv"})
        expected.Add(JoinPath(card, name));
    EXPECT_EQ(listing, expected);
    // Playlist lines end in CRLF, and entries are numbered from 1 with paths relative to the card,
    // followed by the count and the version.
    EXPECT_EQ(ReadBytes(JoinPath(card, "media/playlist.pls")),
              "[Playlist]\r\n"
              "File1=media/t1.mp3\r\n"
              "File2=media/t2.ogg\r\n"
              "NumberOfEntries=2\r\n"
              "Version=2\r\n");
    // Past the first 16 bytes, the card's compiled file must equal the script text.
    EXPECT_EQ(ReadBytes(JoinPath(card, "startup.zkv")).substr(16), ReadBytes(scriptPath));
    // Copied to the card, the compiled file leaves the private folder.
    EXPECT_FALSE(wxFileExists(CompiledFile()));
}

TEST_F(ExportToCard, AFileThatIsNoAudioFileIsNotCopied)
{
    // A track a script file named, that the track dialog would not offer.
    frame->audio_tracks.Add(JoinPath(sources, "noext"));
    {
        DriveCardExportDialogs dialogs(card);
        RunExport();
        // The failure is reported in one message box naming the card path with a trailing
        // separator; the status stays "before" while every other file is still written.
        EXPECT_EQ(dialogs.messages,
                  wxArrayString(1, "The export to the memory card is incomplete.\n"
                                   "These could not be written to " + JoinPath(card, "") + ":\n"
                                   "media/noext (file type not allowed)"));
    }
    EXPECT_EQ(StatusText(), "before");
    EXPECT_FALSE(wxFileExists(JoinPath(card, "media/noext")));
    EXPECT_TRUE(wxFileExists(JoinPath(card, "media/t2.ogg")));
    EXPECT_TRUE(wxFileExists(JoinPath(card, "startup.zkv")));
}

TEST_F(ExportToCard, PlantedLinksAreNotWrittenThroughAndTheExportIsIncomplete)
{
    const wxString elsewhere = JoinPath(root, "elsewhere");
    ASSERT_TRUE(wxMkdir(elsewhere));
    WriteBytes(JoinPath(elsewhere, "victim"), "not the card's");
    // startup.zkv is a link to a file outside and media a link to a folder outside; the export
    // must write through neither.
    ASSERT_EQ(symlink(JoinPath(elsewhere, "victim").utf8_string().c_str(),
                      JoinPath(card, "startup.zkv").utf8_string().c_str()), 0);
    ASSERT_EQ(symlink(elsewhere.utf8_string().c_str(), JoinPath(card, "media").utf8_string().c_str()), 0);
    {
        DriveCardExportDialogs dialogs(card);
        RunExport();
        // Every media entry is listed as not written, but startup.zkv is not: it must become a
        // regular file holding the compiled script, while the outside file stays untouched.
        EXPECT_EQ(dialogs.messages,
                  wxArrayString(1, "The export to the memory card is incomplete.\n"
                                   "These could not be written to " + JoinPath(card, "") + ":\n"
                                   "media folder\nmedia/beep.wav\nmedia/t1.mp3\nmedia/t2.ogg\n"
                                   "media/playlist.pls"));
    }
    EXPECT_EQ(StatusText(), "before");
    EXPECT_EQ(ReadBytes(JoinPath(elsewhere, "victim")), "not the card's");
    wxArrayString outside;
    EXPECT_EQ(wxDir::GetAllFiles(elsewhere, &outside), 1u);
    EXPECT_TRUE(wxFileName::Exists(JoinPath(card, "startup.zkv"), wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_EQ(ReadBytes(JoinPath(card, "startup.zkv")).substr(16), ReadBytes(scriptPath));
}

TEST_F(ExportToCard, CancelLeavesEverythingAsItWas)
{
    {
        // An empty folder makes DriveCardExportDialogs cancel the folder dialog; the export
        // folder, the status and the card stay as they were, and the compiled file stays in the
        // private folder.
        DriveCardExportDialogs dialogs{wxString()};
        RunExport();
        EXPECT_TRUE(dialogs.folderDialogShown);
        EXPECT_TRUE(dialogs.messages.empty());
    }
    EXPECT_EQ(StatusText(), "before");
    EXPECT_EQ(frame->export_folder, previous);
    EXPECT_TRUE(wxFileExists(CompiledFile()));
    wxArrayString listing;
    // GetAllFiles returning 0 means nothing was written to the card.
    EXPECT_EQ(wxDir::GetAllFiles(card, &listing), 0u);
}

TEST_F(ExportToCard, AFolderThatCannotBeWrittenIsReported)
{
    {
        // /proc takes no new files, not even from root.
        DriveCardExportDialogs dialogs("/proc");
        RunExport();
        // All six entries fail, startup.zkv first; the compiled file then stays in the private
        // folder.
        EXPECT_EQ(dialogs.messages, wxArrayString(1, "The export to the memory card is incomplete.\n"
                                                      "These could not be written to /proc/:\n"
                                                      "startup.zkv\nmedia folder\n"
                                                      "media/beep.wav\nmedia/t1.mp3\n"
                                                      "media/t2.ogg\nmedia/playlist.pls"));
    }
    EXPECT_EQ(StatusText(), "before");
    EXPECT_TRUE(wxFileExists(CompiledFile()));
}

} // namespace
