// Build & Export (F7) with the transfer program: the designer's whole
// command against its parts run by hand, in the same process and on the
// same design.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_export [runs]
//
// The designer runs from a scratch installation beside the build (its
// veskcc, m2200cmd and M2255 target) and sends to a simulated dongle
// (M2200_SIM). Designs: an empty one, and one event of 5,000 blocks.
// Measure: the Export command, from the key to the status text. Floor:
// saving the script as the command does, then starting veskcc with the
// command's arguments and m2200cmd on the compiled file, each waited for
// (posix_spawn, outputs to /dev/null), as a user would in a shell. Medians
// of the runs (15 by default), taken in turns.
//
// The measuring runs in a process of its own, started while this program
// holds a connection to the display, after another that only starts the
// toolkit: an X server that its last client leaves resets itself (Xvfb under
// xvfb-run does), and the first program to start the toolkit on a fresh
// server pays for meeting it (time, and some 50 MB of memory), which a
// desktop's display, always open and long met, never makes a program pay.
#include "BenchDesigns.h"
#include "BenchTools.h"

#include "CompilerOptions.h"
#include "OutsidePrograms.h"
#include "ZDApp.h"
#include "ZDFrame.h"

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

wxString Join(const wxString& folder, const wxString& name)
{
    return wxFileName(folder, name).GetFullPath();
}

// Starts the program and waits for it, its outputs thrown away unless
// `showOutput`; false when it did not end with 0.
bool RunAndWait(const std::vector<std::string>& argv, bool showOutput = false)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!showOutput) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return !failed && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

class BenchApp : public ZDApp {
public:
    explicit BenchApp(int runs) : runs_(runs) {}

    bool OnInit() override
    {
        // As in the designer: the toolkit's failed assertions do nothing.
        wxSetAssertHandler(nullptr);
        return true;
    }

    int Measure()
    {
        const wxString build = wxFileName(wxString(ProgramFolder())).GetPath();
        const wxString root = wxFileName::CreateTempFileName("bench-export");
        wxRemoveFile(root);
        const wxString bin = Join(Join(root, "prog"), "bin"), target = Join(Join(root, "prog"), "target");
        wxFileName::Mkdir(bin, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(target, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        bool installed = wxCopyFile(Join(Join(build, "target"), "M2255.vtd"), Join(target, "M2255.vtd"));
        for (const char* program : {"veskcc", "m2200cmd"})
            installed = installed && wxCopyFile(Join(Join(build, "bin"), program), Join(bin, program));
        if (!installed) {
            std::fprintf(stderr, "veskcc, m2200cmd or the M2255 target is missing beside %s\n",
                         (const char*)build.mb_str());
            return 1;
        }
        wxSetEnv("HOME", root);
        wxUnsetEnv("XDG_CONFIG_HOME");
        wxSetEnv("M2200_SIM", Join(root, "dongle.state"));
        wxUnsetEnv("M2200_SIM_TRACE");
        wxUnsetEnv("M2200_SIM_REALTIME");
        SetUpFolders(bin, Join(Join(root, "config"), "VeskBlocks"));

        std::printf("%-36s %10s %10s %7s %8s\n", "F7 Export to the dongle (median)", "measure",
                    "floor", "ratio", "memory");
        int result = 0;
        for (int blocks : {0, 5000}) {
            if (!MeasureDesign(root, blocks))
                result = 1;
        }
        wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
        return result;
    }

private:
    bool MeasureDesign(const wxString& root, int blocks)
    {
        ZDFrame* frame = new ZDFrame(nullptr);
        frame->Show();
        // The event and the blocks it holds make `blocks` in all.
        frame->UnSerializeAll(FlatDesign(blocks ? blocks - 1 : 0), false);
        frame->script_path = Join(root, "bench.vsk");
        frame->Update();
        Yield(true);

        const std::string output =
            Join(PrivateBuildFolderPath(), "startup.zkv").ToStdString();
        const std::vector<std::string> compile = {
            Join(exe_folder, "veskcc").ToStdString(), std::string(VeskccTargetOption) + "M2255",
            VeskccNoWarningOption, VeskccOutputOption + output, frame->script_path.ToStdString()};
        const std::vector<std::string> transfer = {Join(exe_folder, "m2200cmd").ToStdString(), output};

        std::vector<double> exports, floors;
        bool ok = true;
        for (int run = 0; run < runs_; ++run) {
            frame->SetStatusText(wxString(), 0);
            wxCommandEvent event(wxEVT_TOOL, ID_EXPORT);
            BenchClock::time_point start = BenchClock::now();
            frame->OnExport(event);
            exports.push_back(SecondsSince(start));
            ok = ok && frame->GetStatusBar()->GetStatusText(0) == "Script was successfully exported";

            start = BenchClock::now();
            ok = frame->WriteScriptFile() && ok;
            ok = RunAndWait(compile) && ok;
            ok = RunAndWait(transfer) && ok;
            floors.push_back(SecondsSince(start));
        }
        const double measure = Median(exports) * 1000, floor = Median(floors) * 1000;
        std::printf("%-36s %8.1f ms %7.1f ms %6.2fx %5ld MB%s\n",
                    blocks ? (std::to_string(blocks) + " blocks").c_str() : "empty design", measure, floor, measure / floor,
                    PeakKilobytes() / 1024, ok ? "" : "  (a run failed)");
        std::fflush(stdout);
        frame->modified = false;
        frame->Destroy();
        ProcessPendingEvents();
        return ok;
    }

    int runs_;
};

// The measuring process: `bench_export --measure runs`.
int Measure(int runs)
{
    BenchApp* app = new BenchApp(runs);
    wxApp::SetInstance(app);
    int argc = 1;
    char name[] = "bench_export";
    char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    const int result = app->Measure();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

// `bench_export --meet-display`: starts the toolkit on the display and
// ends; what the toolkit learns about a display on meeting it (the GL
// visuals), it keeps on the server for the programs after it.
int MeetDisplay()
{
    int argc = 1;
    char name[] = "bench_export";
    char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 1;
    wxEntryCleanup();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--measure") == 0)
        return Measure(std::atoi(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "--meet-display") == 0)
        return MeetDisplay();
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    // Held until the measuring has ended (see above).
    Display* const display = XOpenDisplay(nullptr);
    if (argc > 2 || runs < 1 || !display) {
        std::fprintf(stderr, "usage: xvfb-run -a -s \"-screen 0 1280x1024x24\" bench_export [runs]\n");
        return 2;
    }
    const std::string self = ProgramFolder() + "/bench_export";
    if (!RunAndWait({self, "--meet-display"})) {
        std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    const bool measured = RunAndWait({self, "--measure", std::to_string(runs)}, true);
    XCloseDisplay(display);
    return measured ? 0 : 1;
}
