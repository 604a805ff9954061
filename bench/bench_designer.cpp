// Large designs in the blocks designer: opening them, Undo and Redo, a drop,
// a focus change and a shared-parameter push, each beside its floor.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_designer [runs] [--commands]
//
// With --commands (before or after the runs) only the commands are timed.
//
// Opening: this program starts itself once per design and run, as the
// designer starts: its settings name the script, the main window reopens it,
// and the run ends when the worksheet has painted; the started process
// reports its peak memory. This program holds a connection to the display
// meanwhile: an X server that its last client leaves resets itself (Xvfb
// under xvfb-run does), and a designer started after that pays for meeting
// a fresh server (time and memory), which a desktop's display, always open,
// never makes it pay. Floor: the same for an empty design. Designs: one
// event of 1,000, 5,000 and 20,000 blocks, and 25 events each holding loops
// nested 98 deep (4,925 blocks).
//
// The commands run in one main window on one event of 5,000 blocks and then
// of 20,000, each followed by the paint of what it changed on screen: a
// drop, Undo, Redo, a click that moves the focus (floor: a repaint of the
// visible part), and the focus leaving a play block whose shared Volume was
// changed, with every twelfth block a play block (floor: refilling the
// parameter grid). A command changes as much at both sizes (the push
// excepted, which changes four times as many blocks), so its time at 20,000
// blocks is printed beside that at 5,000 with their ratio, and the slowest
// run at either size beside them (the goal holds for every run). Last, the undo
// list is filled to its cap on the design of 20,000 blocks, once with one
// value changed before each snapshot and once with a value pushed to every
// play block, and the memory its snapshots hold is printed beside that of
// the same texts as wide characters.
#include "BenchDesigner.h"
#include "BenchDesigns.h"
#include "BenchTools.h"

#include "ZDFrame.h"

#include "Script.h"
#include "ToolInfo.h"
#include "WorksheetLayout.h"

#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/propgrid/propgrid.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// --- Designs -------------------------------------------------------------

// `events` events, each holding loops nested `depth` deep with a wait in each.
wxString NestedDesign(int events, int depth)
{
    wxString design;
    for (int e = 0; e < events; ++e) {
        design += BlockLine("event", "press", 40 + e * 40, 40, 1, wxString::Format("%d", e % 6 + 1));
        for (int d = 0; d < depth; ++d) {
            design += BlockLine("flow", "loop", 8, 26, d + 1 < depth ? 2 : 1, "i\t1\t3");
            design += BlockLine("action", "wait", 8, 26, 0, "500");
        }
    }
    return design;
}

int CountBlocks(const wxString& design)
{
    return int(design.Freq('\n'));
}

// The design as a script file that the designer opens again (the script
// above its design block is that of an empty worksheet: opening reads only
// the design).
bool WriteScriptFile(const wxString& path, const wxString& design)
{
    Block root;
    return WriteScript(path, "M2255", root, ToolInfo(), design, wxString());
}

// --- The designer in this process ---------------------------------------

// Child: starts as the designer does and says when the worksheet painted,
// with its peak memory and whether the worksheet holds blocks.
int RunOpenChild(char** argv)
{
    const wxString userFolder = wxString::FromUTF8(argv[2]);
    ZDFrame* frame = StartDesigner(1, argv, userFolder);
    if (!frame)
        return 1;
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    WaitForPaint(frame);
    std::printf("drawn %ld %d\n", PeakKilobytes(), frame->Root.m_next ? 1 : 0);
    std::fflush(stdout);
    _exit(0);
}

struct OpenRun {
    double seconds = -1;
    long kilobytes = 0;
    bool reopened = false; // the worksheet held blocks when it was drawn
};

OpenRun TimeOpen(const std::string& userFolder)
{
    std::string self = ProgramFolder() + "/bench_designer";
    std::string mode = "--open-child", folder = userFolder;
    char* argv[] = {self.data(), mode.data(), folder.data(), nullptr};
    int pipeFds[2];
    OpenRun run;
    if (pipe(pipeFds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const BenchClock::time_point start = BenchClock::now();
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (started) {
        FILE* out = fdopen(pipeFds[0], "r");
        char line[200] = {};
        long kb = 0;
        int shown = 0;
        if (out && std::fgets(line, sizeof line, out) && std::sscanf(line, "drawn %ld %d", &kb, &shown) == 2) {
            run.seconds = SecondsSince(start);
            run.kilobytes = kb;
            run.reopened = shown != 0;
        }
        if (out)
            std::fclose(out);
        int status = 0;
        waitpid(pid, &status, 0);
    } else {
        close(pipeFds[0]);
    }
    return run;
}

// --- Commands ------------------------------------------------------------

template <class F> double Time(F&& work)
{
    const BenchClock::time_point start = BenchClock::now();
    work();
    return SecondsSince(start);
}

// A left press on a block's caption.
void Click(ZDFrame* frame, const Block* block)
{
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(frame->m_worksheet);
    down.SetPosition(frame->m_worksheet->CalcScrolledPosition(AbsolutePosition(block) + wxPoint(12, 10)));
    down.SetLeftDown(true);
    frame->OnPanelMouseEvent(down);
}

std::vector<Block*> Children(const Block* block)
{
    std::vector<Block*> chain;
    for (Block* b = block->m_children ? block->m_children->m_next : nullptr; b; b = b->m_next)
        chain.push_back(b);
    return chain;
}

// A command's median over the runs, and its slowest run.
struct RunTimes {
    double median = 0, slowest = 0;
    explicit RunTimes(const std::vector<double>& runs = {})
        : median(runs.empty() ? 0 : Median(runs)),
          slowest(runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end()))
    {
    }
};

// The commands on one design size.
struct CommandTimes {
    int blocks = 0;
    double repaint = 0, refill = 0;
    RunTimes drop, undo, redo, focus, push;
    int plays = 0, changed = 0, rendered = 0;
};

// Drop, Undo, Redo and a focus change on one event of `blocks` blocks.
bool TimeEditing(ZDFrame* frame, const ToolInfo* beep, int runs, CommandTimes& times)
{
    Load(frame, FlatDesign(times.blocks));
    std::vector<double> repaint, drop, undo, redo, focus;
    for (int r = 0; r < runs; ++r) {
        repaint.push_back(Time([&] { WaitForPaint(frame); }));
        Block* event = frame->Root.m_next;
        Block* third = Children(event)[2];
        drop.push_back(Time([&] {
            DropTool(frame, beep, AbsolutePosition(third) + wxPoint(0, BLOCK_ROW));
            WaitForPaint(frame);
        }));
        wxCommandEvent command(wxEVT_TOOL, wxID_UNDO);
        undo.push_back(Time([&] {
            frame->OnUndo(command);
            WaitForPaint(frame);
        }));
        redo.push_back(Time([&] {
            frame->OnRedo(command);
            WaitForPaint(frame);
        }));
        frame->OnUndo(command);
        event = frame->Root.m_next;
        const std::vector<Block*> chain = Children(event);
        focus.push_back(Time([&] {
            Click(frame, chain[4 + r % 2]);
            WaitForPaint(frame);
        }));
    }
    times.repaint = Median(repaint);
    times.drop = RunTimes(drop);
    times.undo = RunTimes(undo);
    times.redo = RunTimes(redo);
    times.focus = RunTimes(focus);
    return true;
}

// The shared Volume: a change on one play block is pushed to the play
// blocks of its channel when the focus leaves it.
bool TimePush(ZDFrame* frame, int runs, CommandTimes& times)
{
    Load(frame, FlatDesign(times.blocks, true));
    std::vector<double> push, refill;
    for (int r = 0; r < runs; ++r) {
        const std::vector<Block*> chain = Children(frame->Root.m_next);
        Block* play = chain[0];
        Click(frame, play);
        WaitForPaint(frame);
        refill.push_back(Time([&] { frame->RefreshParameters(); }));
        wxPGProperty* volume = frame->m_parameterGrid->GetPropertyByLabel("Volume");
        if (!volume) {
            std::fprintf(stderr, "no Volume in the grid\n");
            return false;
        }
        frame->m_parameterGrid->ChangePropertyValue(volume, long(50 + r % 2));
        WaitForPaint(frame);
        std::vector<const BlockImage*> faces;
        std::vector<wxString> values;
        for (const Block* b : chain) {
            faces.push_back(b->m_bitmap.get());
            values.push_back(b->GetParam(2));
        }
        push.push_back(Time([&] {
            Click(frame, chain[5]);
            WaitForPaint(frame);
        }));
        times.rendered = times.changed = times.plays = 0;
        for (size_t i = 0; i < chain.size(); ++i) {
            const bool isPlay = chain[i]->m_tool->key == "play";
            times.plays += isPlay;
            times.changed += isPlay && chain[i]->GetParam(2) != values[i];
            times.rendered += chain[i]->m_bitmap.get() != faces[i] && i != 5;
        }
    }
    times.push = RunTimes(push);
    times.refill = Median(refill);
    return true;
}

// The undo list filled to its cap on the design of `times.blocks` blocks,
// each snapshot recorded after an edit: one value changed at a place that
// moves through the design, or the shared Volume pushed to every play block
// (a change all over the design).
struct SnapshotMemory {
    double oneValue = 0, pushed = 0; // megabytes the list holds
    double wide = 0;                 // megabytes of the same texts as wide characters
};

SnapshotMemory FillUndoList(ZDFrame* frame, int blocks)
{
    SnapshotMemory memory;
    for (bool push : {false, true}) {
        Load(frame, FlatDesign(blocks, true));
        const std::vector<Block*> chain = Children(frame->Root.m_next);
        double wide = 0;
        for (int i = 0; i < 2 * UndoHistory::MAX_ENTRIES; ++i) {
            if (push) {
                for (Block* b : chain)
                    if (b->m_tool->key == "play")
                        b->SetParam(2, wxString::Format("%d", i % 100));
            } else {
                Block* b = chain[size_t(i) * 7919 % chain.size()];
                b->SetParam(0, wxString::Format("%d", 1000 + i));
            }
            frame->RecordSnapshot();
        }
        for (size_t e = 0; e < frame->undolist.size(); ++e)
            wide += double(frame->undolist[e].length() * sizeof(wchar_t));
        (push ? memory.pushed : memory.oneValue) = double(frame->undolist.HeldBytes()) / 1048576.0;
        memory.wide = wide / 1048576.0;
    }
    return memory;
}

// One row: the command's median at each size, the larger size's over the
// smaller's, the slowest run at either size, and the floor at the smaller
// size.
void Report(const char* what, const RunTimes& small, const RunTimes& large, double floor, const char* floorName)
{
    std::printf("  %-36s %8.1f ms %8.1f ms %6.2fx %8.1f ms   floor %-24s %6.1f ms\n", what, small.median * 1e3,
                large.median * 1e3, large.median / small.median, std::max(small.slowest, large.slowest) * 1e3,
                floorName, floor * 1e3);
}

int RunCommands(ZDFrame* frame, int runs)
{
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    const ToolInfo* beep = TargetTool(frame, "action", "beep");
    if (!beep)
        return 1;
    // The same commands on a design four times as large: what they cost
    // should grow with what they change, which is the same at both sizes.
    CommandTimes small, large;
    small.blocks = 5000;
    large.blocks = 20000;
    for (CommandTimes* times : {&small, &large})
        if (!TimeEditing(frame, beep, runs, *times) || !TimePush(frame, runs, *times))
            return 1;

    std::printf("Commands on one event of 5,000 and of 20,000 blocks, each with its paint (median of %d, and the\n"
                "slowest run at either size) (goal: within 50 ms at both sizes in every run; growing with what\n"
                "changed, so at 20,000 within about 1.5x of 5,000, the push excepted):\n",
                runs);
    std::printf("  %-36s %11s %11s %7s %11s\n", "", "5,000", "20,000", "ratio", "slowest");
    const char* visible = "repaint of visible part";
    Report("drop + paint", small.drop, large.drop, small.repaint, visible);
    Report("Undo + paint", small.undo, large.undo, small.repaint, visible);
    Report("Redo + paint", small.redo, large.redo, small.repaint, visible);
    Report("focus change by a click + paint", small.focus, large.focus, small.repaint, visible);
    std::printf("  repaint of the visible part at 20,000: %.1f ms\n", large.repaint * 1e3);

    std::printf("Shared Volume pushed as the focus leaves a play block, %d and %d play blocks:\n", small.plays,
                large.plays);
    Report("focus leaves, value pushed + paint", small.push, large.push, small.refill, "grid refill");
    for (const CommandTimes* times : {&small, &large})
        std::printf("  %d blocks: faces drawn anew %d, blocks whose value changed %d"
                    " (goal: no more drawn than changed)\n",
                    times->blocks, times->rendered, times->changed);

    const SnapshotMemory memory = FillUndoList(frame, large.blocks);
    std::printf("The undo list's %d snapshots of the design of %d blocks (goal: within 60 MB),\n"
                "beside the same texts as wide characters (%.1f MB):\n",
                int(UndoHistory::MAX_ENTRIES), large.blocks, memory.wide);
    std::printf("  each after one value changed                 %8.1f MB\n", memory.oneValue);
    std::printf("  each after a value pushed to every play block %7.1f MB\n", memory.pushed);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--open-child") == 0)
        return RunOpenChild(argv);
    // The number of runs and --commands, in either order.
    int runs = 5;
    bool commandsOnly = false, understood = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--commands") == 0) {
            commandsOnly = true;
            continue;
        }
        char* end = nullptr;
        runs = int(std::strtol(argv[i], &end, 10));
        understood = understood && end != argv[i] && *end == '\0';
    }
    // Held until the program ends (see above).
    Display* const display = XOpenDisplay(nullptr);
    if (!understood || runs < 1 || !display) {
        std::fprintf(stderr, "usage: xvfb-run -a -s \"-screen 0 1280x1024x24\" bench_designer [runs] [--commands]\n");
        return 2;
    }

    char temp[] = "/tmp/bench_designer.XXXXXX";
    if (!mkdtemp(temp))
        return 1;
    const std::string folder = temp;
    const wxString script = wxString::FromUTF8(folder) + "/design.vsk";

    struct Case {
        const char* label;
        wxString design;
        double seconds = 0;
        long kilobytes = 0;
    } cases[] = {
        {"empty design (floor)", wxString()},
        {"one event of 1,000 blocks", FlatDesign(1000)},
        {"one event of 5,000 blocks", FlatDesign(5000)},
        {"one event of 20,000 blocks", FlatDesign(20000)},
        {"25 events of loops nested 98 deep", NestedDesign(25, 98)},
    };
    // The designs take turns, so that a busy moment of the machine does not
    // fall on one of them alone.
    if (!commandsOnly)
        std::printf("Start to worksheet drawn, with the script reopened (median of %d runs in turns):\n", runs);
    std::vector<std::vector<double>> times(std::size(cases)), memory(std::size(cases));
    for (int r = 0; r < runs && !commandsOnly; ++r) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            WriteScriptFile(script, cases[i].design);
            WriteSettings(wxString::FromUTF8(folder), cases[i].design.empty() ? wxString() : script);
            const OpenRun run = TimeOpen(folder);
            if (run.seconds < 0) {
                std::fprintf(stderr, "%s: the designer did not draw\n", cases[i].label);
                return 1;
            }
            // A design that did not come back would time an empty worksheet.
            if (!cases[i].design.empty() && !run.reopened) {
                std::fprintf(stderr, "%s: the designer did not reopen the script\n", cases[i].label);
                return 1;
            }
            times[i].push_back(run.seconds);
            memory[i].push_back(double(run.kilobytes));
        }
    }
    if (!commandsOnly) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            Case& c = cases[i];
            c.seconds = Median(times[i]);
            c.kilobytes = long(Median(memory[i]));
            std::printf("  %-36s %6d blocks %8.0f ms %8.1f MB\n", c.label, CountBlocks(c.design),
                        c.seconds * 1e3, c.kilobytes / 1024.0);
        }
        std::printf("  5,000 blocks: %.2fx the empty design's time (goal 3x), %.2fx its memory (goal 1.1x)\n",
                    cases[2].seconds / cases[0].seconds, double(cases[2].kilobytes) / double(cases[0].kilobytes));
        std::printf("  20,000 blocks: %.2fx the 5,000 blocks' time (goal 4.5x)\n",
                    cases[3].seconds / cases[2].seconds);
    }

    WriteSettings(wxString::FromUTF8(folder), wxString());
    ZDFrame* frame = StartDesigner(1, argv, wxString::FromUTF8(folder));
    if (!frame)
        return 1;
    const int result = RunCommands(frame, runs);
    std::fflush(stdout);
    wxRemoveFile(script);
    wxRemoveFile(wxString::FromUTF8(folder) + "/VeskBlocks.ini");
    wxRmdir(wxString::FromUTF8(folder));
    _exit(result);
}
