// The designer program started as a user starts it, in a home folder of its
// own: it shows its main window, whatever its settings file is.
#include "OddFiles.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace {

// True when the X server shows a top-level window that the process `pid`
// made (it names itself in _NET_WM_PID).
bool ShowsAWindowOf(Display* display, pid_t pid)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    Window root = 0, parent = 0;
    Window* windows = nullptr;
    unsigned count = 0;
    if (pidAtom == None || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &windows, &count))
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes {};
        unsigned char* owner = nullptr;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        shown = XGetWindowAttributes(display, windows[i], &attributes) && attributes.map_state == IsViewable
            && XGetWindowProperty(display, windows[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                  &left, &owner) == Success
            && owner && items == 1 && pid_t(*reinterpret_cast<unsigned long*>(owner)) == pid;
        if (owner)
            XFree(owner);
    }
    if (windows)
        XFree(windows);
    return shown;
}

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "needs an X server in DISPLAY";
        // Every window mapped on the screen wakes the wait below.
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    }
    void TearDown() override
    {
        if (designer > 0) {
            kill(designer, SIGKILL);
            waitpid(designer, nullptr, 0);
        }
        if (display)
            XCloseDisplay(display);
    }

    // Starts the built designer with the scratch folder as its home.
    bool Start()
    {
        setenv("HOME", home.path.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        const char* build = std::getenv("M2200_BUILD_DIR");
        std::string program = std::string(build ? build : ".") + "/bin/VeskBlocks";
        char* argv[] = { program.data(), nullptr };
        return posix_spawn(&designer, program.c_str(), nullptr, nullptr, argv, environ) == 0;
    }

    // Waits until the designer shows its window; false when it has not
    // after `seconds`.
    bool WaitForItsWindow(double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!ShowsAWindowOf(display, designer)) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            // Woken by the server's next event, or after a tenth of a
            // second at the latest.
            const int connection = ConnectionNumber(display);
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(connection, &ready);
            timeval tenth{ 0, 100000 };
            select(connection + 1, &ready, nullptr, nullptr, &tenth);
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
            }
        }
        return true;
    }

    ScratchFolder home{ "designer-start" };
    Display* display = nullptr;
    pid_t designer = 0;
};

TEST_F(ProgramStart, TheDesignerStartsWithAFifoAsItsSettingsFile)
{
    const std::string folder = home.File(".config/VeskBlocks");
    std::filesystem::create_directories(folder);
    const std::string settings = folder + "/VeskBlocks.ini";
    std::string why;
    ASSERT_TRUE(MakeOddFile(OddKind::Fifo, settings, why)) << why;
    const std::string before = NodeState(settings);

    ASSERT_TRUE(Start());
    // A designer that waited on the FIFO would never show its window.
    EXPECT_TRUE(WaitForItsWindow(60)) << "no main window within a minute";
    EXPECT_EQ(NodeState(settings), before);
}

} // namespace
