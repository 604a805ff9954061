// Start-up of the blocks designer: from exec to its main window mapped on
// the X server, against a minimal frame of the same toolkit; and a restart
// through scripts/run-designer.sh (set-up, build tool and designer) against
// the designer's own start, when this program runs from build/bin, the tree
// that script builds.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_startup [runs]
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_startup --instructions
//
// Both programs run from the folder of this one, in turns, each with a
// home folder of its own (the designer keeps its settings there, so every
// run but the first starts as a user's does). A run ends when the server
// maps a top-level window of the started process (_NET_WM_PID); the
// process is then killed.
//
// With --instructions, each program instead runs once under valgrind's
// callgrind with exit_when_mapped preloaded, which ends it when the server
// tells it that its window is mapped, and the instructions it ran until then
// (all its threads) are printed beside the minimal frame's: a count that
// the machine's load does not disturb.
#include "BenchTools.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The process id a window carries, or 0.
pid_t WindowPid(Display* display, Window window)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success && data) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = pid_t(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

// Waits for a top-level window of `pid` to be mapped; false after
// `timeout` seconds.
bool WaitForMappedWindow(Display* display, pid_t pid, double timeout)
{
    const BenchClock::time_point start = BenchClock::now();
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect
                && WindowPid(display, event.xmap.window) == pid)
                return true;
        }
        const double left = timeout - SecondsSince(start);
        if (left <= 0)
            return false;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{ long(left), long((left - long(left)) * 1e6) };
        select(fd + 1, &set, nullptr, nullptr, &tv);
    }
}

struct StartTime {
    double wall = -1; // seconds from exec to the main window mapped; negative on failure
    double cpu = 0;   // processor seconds the program used meanwhile
};

// Whether two paths name the same existing folder.
bool SameFolder(const std::string& a, const std::string& b)
{
    struct stat sa = {}, sb = {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

double Seconds(const timeval& tv)
{
    return double(tv.tv_sec) + double(tv.tv_usec) * 1e-6;
}

// A started program's arguments or environment, as the C arrays that
// posix_spawn takes; the texts must outlive it.
std::vector<char*> CStrings(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// This program's environment with `home` as the home folder (and no XDG
// folders), and the extra variables.
std::vector<std::string> ProgramEnvironment(const std::string& home, const std::vector<std::string>& extra = {})
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "XDG_", 4) != 0)
            env.push_back(*e);
    env.push_back("HOME=" + home);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

StartTime TimeStart(Display* display, const std::vector<std::string>& command, const std::string& home)
{
    std::vector<std::string> env = ProgramEnvironment(home), args = command;
    std::vector<char*> envp = CStrings(env), argv = CStrings(args);

    XSync(display, True); // drop the events of earlier runs
    const BenchClock::time_point start = BenchClock::now();
    pid_t pid = 0;
    StartTime t;
    if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return t;
    const bool mapped = WaitForMappedWindow(display, pid, 30);
    const double seconds = SecondsSince(start);
    kill(pid, SIGKILL);
    rusage usage{};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    if (mapped) {
        t.wall = seconds;
        t.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    }
    return t;
}

// The instructions a program runs from exec until its window is mapped,
// counted by callgrind in `folder`; negative when they could not be
// counted.
double CountInstructions(const std::string& program, const std::string& home, const std::string& folder)
{
    std::vector<std::string> env = ProgramEnvironment(home, {"LD_PRELOAD=" M2200_EXIT_WHEN_MAPPED});
    std::vector<std::string> args = {"valgrind", "--tool=callgrind",
                                     "--callgrind-out-file=" + folder + "/callgrind.%p", program};
    std::vector<char*> envp = CStrings(env), argv = CStrings(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "valgrind", &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // The process's own file: the children it forks on the way write files
    // of their own, named by their ids.
    const std::string path = folder + "/callgrind." + std::to_string(pid);
    FILE* file = std::fopen(path.c_str(), "r");
    double count = -1;
    char line[256];
    while (file && std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, "summary:", 8) == 0)
            count = std::atof(line + 8);
    }
    if (file)
        std::fclose(file);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? count : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool instructions = argc == 2 && std::strcmp(argv[1], "--instructions") == 0;
    const int runs = argc > 1 && !instructions ? std::atoi(argv[1]) : 15;
    Display* display = XOpenDisplay(nullptr);
    if (!display || runs < 1) {
        std::fprintf(stderr, "usage: xvfb-run -a -s \"-screen 0 1280x1024x24\" bench_startup [runs | --instructions]\n"
                             "(needs an X server in DISPLAY)\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    const std::string folder = ProgramFolder();
    struct Program {
        const char* label;
        std::vector<std::string> command;
        std::vector<double> times, cpu;
    };
    std::vector<Program> programs = {
        { "minimal frame (floor)", { folder + "/bench_minimal_frame" }, {}, {} },
        { "VeskBlocks", { folder + "/VeskBlocks" }, {}, {} },
    };
    // The run script builds and starts build/bin/VeskBlocks: timed only
    // when that is the designer above, so that it neither builds another
    // tree nor times another designer.
    const std::string script = std::string(M2200_SOURCE_DIR) + "/scripts/run-designer.sh";
    const bool scriptTimed = !instructions && SameFolder(folder, std::string(M2200_SOURCE_DIR) + "/build/bin");
    if (scriptTimed)
        programs.push_back({ "restart: run-designer.sh", { "/bin/bash", script }, {}, {} });
    char home[] = "/tmp/bench-startup-XXXXXX";
    if (!mkdtemp(home)) {
        std::fprintf(stderr, "cannot create a home folder\n");
        return 1;
    }
    for (Program& p : programs) {
        if (access(p.command.back().c_str(), R_OK) != 0) {
            std::fprintf(stderr, "%s is missing: build the project first\n", p.command.back().c_str());
            return 1;
        }
        TimeStart(display, p.command, home); // the first run sets up the home folder and warms caches
    }
    if (instructions) {
        const std::string folder = std::string(home) + "/callgrind";
        mkdir(folder.c_str(), 0700);
        std::printf("Instructions from exec to the main window mapped, counted by callgrind (one run each)\n");
        std::printf("%-24s %14s %8s\n", "program", "instructions", "ratio");
        double floor = 0;
        for (int i = 0; i < 2; ++i) {
            const double count = CountInstructions(programs[i].command[0], home, folder);
            if (count < 0) {
                std::fprintf(stderr, "%s: no count (is valgrind installed?)\n", programs[i].label);
                return 1;
            }
            if (i == 0)
                floor = count;
            std::printf("%-24s %12.1f M %7.2fx\n", programs[i].label, count / 1e6, count / floor);
        }
        std::printf("goal: VeskBlocks within 1.5x of the minimal frame\n");
        const std::string clean = std::string("rm -rf '") + home + "'";
        if (std::system(clean.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", home);
        XCloseDisplay(display);
        return 0;
    }
    for (int run = 0; run < runs; ++run) {
        for (Program& p : programs) {
            const StartTime t = TimeStart(display, p.command, home);
            if (t.wall < 0) {
                std::fprintf(stderr, "%s mapped no window\n", p.label);
                return 1;
            }
            p.times.push_back(t.wall);
            p.cpu.push_back(t.cpu);
        }
    }
    const std::string clean = std::string("rm -rf '") + home + "'";
    if (std::system(clean.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", home);

    const double floor = Median(programs[0].times), floorCpu = Median(programs[0].cpu);
    std::printf("From exec to the main window mapped, median of %d runs (the processor time\n"
                "the program used meanwhile beside it, which the machine's load disturbs less)\n", runs);
    std::printf("%-24s %10s %8s %10s %8s\n", "program", "ms", "ratio", "cpu ms", "ratio");
    for (const Program& p : programs)
        std::printf("%-24s %10.1f %7.2fx %10.1f %7.2fx\n", p.label, Median(p.times) * 1e3, Median(p.times) / floor,
                    Median(p.cpu) * 1e3, Median(p.cpu) / floorCpu);
    std::printf("goal: VeskBlocks within 1.5x of the minimal frame (wall time)\n");
    if (scriptTimed) {
        const double own = Median(programs[1].times), restart = Median(programs[2].times);
        // The goal holds for every turn: each restart beside the designer's
        // start of the same turn.
        std::vector<double> pairs;
        for (int run = 0; run < runs; ++run)
            pairs.push_back(programs[2].times[size_t(run)] / programs[1].times[size_t(run)]);
        std::printf("restart through scripts/run-designer.sh: %.1f ms, %.2fx the designer's own start;\n"
                    "in each turn beside the designer's start of that turn: %.2f / %.2f / %.2fx"
                    " (min / median / max; goal 3x)\n",
                    restart * 1e3, restart / own, *std::min_element(pairs.begin(), pairs.end()), Median(pairs),
                    *std::max_element(pairs.begin(), pairs.end()));
    } else {
        std::printf("(a restart through scripts/run-designer.sh is timed when this program runs from"
                    " build/bin, the tree that script builds)\n");
    }
    XCloseDisplay(display);
    return 0;
}
