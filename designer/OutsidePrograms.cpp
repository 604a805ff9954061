#include "OutsidePrograms.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/strconv.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The lines of a program's output, split and decoded as the toolkit's text
// streams do (LF, CR LF or CR; UTF-8, else the locale's encoding).
void ReadLines(const std::string& bytes, wxArrayString& lines)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxTextInputStream text(stream);
    for (;;) {
        const wxString line = text.ReadLine();
        if (stream.Eof()) {
            if (!line.empty())
                lines.Add(line);
            break;
        }
        if (!stream)
            break;
        lines.Add(line);
    }
}

// The arguments as the program receives them, converted as the toolkit
// converts the arguments of the programs it starts.
std::vector<wxCharBuffer> NarrowArguments(const wxArrayString& argv)
{
    std::vector<wxCharBuffer> narrow;
    for (const wxString& arg : argv)
        narrow.push_back(wxSafeConvertWX2MB(arg.wc_str()));
    return narrow;
}

// The result the start test has always seen for a program that ended with
// this wait status: its exit code, except 255 (what a child whose program
// cannot be executed ends with), which counts as not started (-1); a
// program ended by signal N gives 256 - N, the hang-up signal -1.
long ResultOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGHUP ? -1 : 256 - WTERMSIG(status);
    return -1;
}

// A running program and the read ends of its collected outputs.
struct Child {
    pid_t pid = -1;
    int out = -1, err = -1;
};

void CloseFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// Starts the program without copying this process (its memory can be
// large and the copy is what a start used to cost): the child gets the
// arguments, this environment and, when collecting, both outputs as pipes
// and no input; it inherits no other open file and no blocked or ignored
// signal.
bool Start(const wxArrayString& argv, bool collect, Child& child)
{
    const std::vector<wxCharBuffer> narrow = NarrowArguments(argv);
    std::vector<char*> args;
    for (const wxCharBuffer& arg : narrow) {
        if (!arg.data())
            return false;
        args.push_back(const_cast<char*>(arg.data()));
    }
    args.push_back(nullptr);

    int outPipe[2] = { -1, -1 }, errPipe[2] = { -1, -1 };
    if (collect && (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)) {
        CloseFd(outPipe[0]);
        CloseFd(outPipe[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (collect) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const int failed = posix_spawn(&child.pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    CloseFd(outPipe[1]);
    CloseFd(errPipe[1]);
    if (failed) {
        child.pid = -1;
        CloseFd(outPipe[0]);
        CloseFd(errPipe[0]);
        return false;
    }
    child.out = outPipe[0];
    child.err = errPipe[0];
    for (int fd : { child.out, child.err })
        if (fd >= 0)
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return true;
}

// Reads what the pipe holds now; closes it at its end.
void ReadAvailable(int& fd, std::string& bytes)
{
    char buffer[65536];
    while (fd >= 0) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, size_t(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n == 0 || errno != EAGAIN)
                CloseFd(fd);
            return;
        }
    }
}

// Lets the program's windows repaint and its timers run while it waits,
// as during any synchronous run; the caller keeps the windows disabled.
void HandlePendingEvents()
{
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->Yield(true);
}

// Waits for the child to end, collecting its outputs; false when its wait
// status cannot be had.
//
// The designer's events are first handled once the program has run for a
// moment, then every few milliseconds; `beforeEvents` runs just before the
// first round. A program that ends at once (the usual compile and
// transfer) thus costs no repaint of windows and no busy notice, which a
// user could not read anyway and which in a large design take longer
// than the program.
bool WaitFor(Child& child, std::string& out, std::string& err, int& status,
             const std::function<void()>& beforeEvents)
{
    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    const milliseconds firstEvents(100), betweenEvents(20);
    // The child's end wakes the wait at once; without a descriptor for it
    // (an old kernel) it is looked for every few milliseconds.
    int ended = int(syscall(SYS_pidfd_open, child.pid, 0));
    Clock::time_point events = Clock::now() + firstEvents;
    bool ok = false, eventsHandled = false;
    for (;;) {
        struct pollfd fds[3];
        nfds_t count = 0;
        for (int fd : { child.out, child.err, ended })
            if (fd >= 0)
                fds[count++] = { fd, POLLIN, 0 };
        const auto untilEvents =
            std::chrono::duration_cast<milliseconds>(events - Clock::now()).count() + 1;
        poll(fds, count, ended >= 0 ? int(std::max<long long>(untilEvents, 0)) : 2);
        ReadAvailable(child.out, out);
        ReadAvailable(child.err, err);
        const pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid || (done < 0 && errno != EINTR)) {
            ok = done == child.pid;
            break;
        }
        if (Clock::now() >= events) {
            if (beforeEvents && !eventsHandled)
                beforeEvents();
            eventsHandled = true;
            HandlePendingEvents();
            events = Clock::now() + betweenEvents;
        }
    }
    // What the program wrote before it ended; a descendant that keeps the
    // outputs open is not waited for.
    ReadAvailable(child.out, out);
    ReadAvailable(child.err, err);
    CloseFd(child.out);
    CloseFd(child.err);
    CloseFd(ended);
    return ok;
}

} // namespace

wxString OutsideProgramPath(const wxString& exeFolder, const wxString& name)
{
    // Without an absolute folder the name would be looked up on the PATH.
    if (name.empty() || name.find_first_of(wxT("/\\")) != wxString::npos ||
        !wxFileName(exeFolder, wxString()).IsAbsolute())
        return wxString();
    wxFileName path(exeFolder, name);
    return path.GetFullPath();
}

bool IsStartFailure(long result)
{
    return result < 0 || result > 254;
}

ProgramRun RunProgramCollecting(const wxArrayString& argv,
                                const std::function<void()>& beforeEvents)
{
    ProgramRun run;
    Child child;
    if (argv.empty() || !Start(argv, true, child))
        return run;
    std::string out, err;
    int status = 0;
    run.result = WaitFor(child, out, err, status, beforeEvents) ? ResultOf(status) : -1;
    if (run.result != -1) {
        ReadLines(out, run.output);
        ReadLines(err, run.errors);
    }
    return run;
}

long RunProgram(const wxArrayString& argv)
{
    Child child;
    if (argv.empty() || !Start(argv, false, child))
        return -1;
    std::string none;
    int status = 0;
    return WaitFor(child, none, none, status, nullptr) ? ResultOf(status) : -1;
}

wxString PrivateBuildFolderPath()
{
    wxString runtime;
    if (wxGetEnv(wxT("XDG_RUNTIME_DIR"), &runtime) && !runtime.empty() &&
        wxFileName::DirExists(runtime))
        return wxFileName(runtime, wxT("VeskBlocks")).GetFullPath();
    return wxFileName(wxFileName::GetTempDir(),
                      wxString::Format(wxT("VeskBlocks-%lu"), (unsigned long)geteuid()))
        .GetFullPath();
}

bool PreparePrivateFolder(const wxString& folder)
{
    const wxCharBuffer path = folder.fn_str();
    if (folder.empty() || !path.data())
        return false;
    struct stat st;
    if (lstat(path.data(), &st) != 0) {
        if (errno != ENOENT || mkdir(path.data(), 0700) != 0)
            return false;
        if (lstat(path.data(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 07777) != 0700 && chmod(path.data(), 0700) != 0)
        return false;
    return true;
}
