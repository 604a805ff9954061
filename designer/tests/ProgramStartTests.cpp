// The designer program started as a user starts it, in a home folder of its
// own: it shows its main window, whatever its settings file is.
#include "OddFiles.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The process id a window carries (_NET_WM_PID), or 0.
pid_t WindowPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success && data) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = pid_t(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

// Waits until the X server maps a top-level window of `pid`; false after
// `seconds`.
bool WaitForMappedWindow(Display* display, pid_t pid, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect
                && WindowPid(display, event.xmap.window) == pid)
                return true;
        }
        const double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval wait{ long(left), long((left - long(left)) * 1e6) };
        select(fd + 1, &set, nullptr, nullptr, &wait);
    }
}

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/designer-start-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "needs an X server in DISPLAY";
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    }
    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (display)
            XCloseDisplay(display);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    // Starts the built designer with `home` as its home folder.
    bool Start()
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "XDG_", 4) != 0)
                env.push_back(*e);
        env.push_back("HOME=" + home);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* build = std::getenv("M2200_BUILD_DIR");
        std::string program = std::string(build ? build : ".") + "/bin/VeskBlocks";
        char* argv[] = { program.data(), nullptr };
        return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) == 0;
    }

    std::string home;
    Display* display = nullptr;
    pid_t pid = 0;
};

TEST_F(ProgramStart, TheDesignerStartsWithAFifoAsItsSettingsFile)
{
    const std::string folder = home + "/.config/VeskBlocks";
    std::filesystem::create_directories(folder);
    const std::string settings = folder + "/VeskBlocks.ini";
    std::string why;
    ASSERT_TRUE(MakeOddFile(OddKind::Fifo, settings, why)) << why;
    const std::string before = NodeState(settings);

    ASSERT_TRUE(Start());
    // A designer that waited on the FIFO would never show its window.
    EXPECT_TRUE(WaitForMappedWindow(display, pid, 60)) << "no main window within a minute";
    EXPECT_EQ(NodeState(settings), before);
}

} // namespace
