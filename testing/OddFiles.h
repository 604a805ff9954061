// Names that hold no regular file, for the tests of everything that opens a
// file by name: a FIFO (opening it waits for a writer), a link to one, a
// device (opening it can have effects, reading it may never end), a folder
// and a socket. And a guard that turns a wait on one into a failure instead
// of a hung test.
#pragma once

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

enum class OddKind { Fifo, LinkToFifo, Device, Folder, Socket };

struct OddCase {
    OddKind kind;
    const char* label;
};

inline const std::vector<OddCase>& OddCases()
{
    static const std::vector<OddCase> cases = {
        { OddKind::Fifo, "a FIFO" },
        { OddKind::LinkToFifo, "a link to a FIFO" },
        { OddKind::Device, "a device" },
        { OddKind::Folder, "a folder" },
        { OddKind::Socket, "a socket" },
    };
    return cases;
}

// Makes that kind of node at `path`; the FIFO a link leads to is made
// beside it as "<path>.fifo". A device node needs the right to make one;
// without it the name becomes a link to /dev/zero, which is read through
// as the device. False with the reason in `why`.
inline bool MakeOddFile(OddKind kind, const std::string& path, std::string& why)
{
    const auto failed = [&](const char* what) {
        why = std::string(what) + " " + path + ": " + std::strerror(errno);
        return false;
    };
    switch (kind) {
    case OddKind::Fifo:
        return mkfifo(path.c_str(), 0600) == 0 || failed("mkfifo");
    case OddKind::LinkToFifo:
        return (mkfifo((path + ".fifo").c_str(), 0600) == 0 || failed("mkfifo"))
            && (symlink((path + ".fifo").c_str(), path.c_str()) == 0 || failed("symlink"));
    case OddKind::Device:
        if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0) // the zero device
            return true;
        return symlink("/dev/zero", path.c_str()) == 0 || failed("symlink");
    case OddKind::Folder:
        return mkdir(path.c_str(), 0700) == 0 || failed("mkdir");
    case OddKind::Socket: {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) {
            why = "socket path too long: " + path;
            return false;
        }
        std::strcpy(address.sun_path, path.c_str());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (!bound)
            failed("bind");
        if (fd >= 0)
            close(fd);
        return bound;
    }
    }
    return false;
}

// Removes what MakeOddFile made.
inline void RemoveOddFile(const std::string& path)
{
    rmdir(path.c_str());
    unlink(path.c_str());
    unlink((path + ".fifo").c_str());
}

// What a node is, to tell that nothing changed it: kind, identity and, for
// a FIFO a link leads to, the same of that FIFO.
inline std::string NodeState(const std::string& path)
{
    std::string state;
    for (const std::string& name : { path, path + ".fifo" }) {
        struct stat st {};
        if (lstat(name.c_str(), &st) != 0)
            continue;
        state += name + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " "
            + std::to_string(st.st_size) + " " + std::to_string(st.st_rdev) + "\n";
    }
    return state;
}

// Runs `work` here and tells whether it returned within `seconds`. Work
// that waits on one of the FIFOs `fifos` instead is then released by
// opening that FIFO from the other end, so that the test fails rather than
// hangs; window code can be run this way too, on the thread that owns the
// windows.
inline bool ReturnsWithin(double seconds, const std::function<void()>& work,
                          const std::vector<std::string>& fifos = {})
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false, late = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return done; }))
            return;
        late = true;
        while (!done && !fifos.empty()) {
            for (const std::string& fifo : fifos) {
                for (int flags : { O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK }) {
                    const int fd = open(fifo.c_str(), flags);
                    if (fd >= 0)
                        close(fd);
                }
            }
            changed.wait_for(lock, std::chrono::milliseconds(50));
        }
    });
    work();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    changed.notify_all();
    watchdog.join();
    return !late;
}

// The FIFO an odd file made at `path` waits on, if any.
inline std::vector<std::string> FifoOf(OddKind kind, const std::string& path)
{
    if (kind == OddKind::Fifo)
        return { path };
    if (kind == OddKind::LinkToFifo)
        return { path + ".fifo" };
    return {};
}

// Makes each kind of odd node at `path` in turn and runs `use` on it, which
// must return at once (within `seconds`) and leave the node as it was. The
// FIFOs in `otherFifos` are released too, should `use` wait on them.
inline void ForEachOddFile(const std::string& path, const std::function<void(const OddCase&)>& use,
                           const std::vector<std::string>& otherFifos = {}, double seconds = 10)
{
    for (const OddCase& c : OddCases()) {
        SCOPED_TRACE(c.label);
        std::string why;
        ASSERT_TRUE(MakeOddFile(c.kind, path, why)) << why;
        const std::string before = NodeState(path);
        std::vector<std::string> fifos = FifoOf(c.kind, path);
        fifos.insert(fifos.end(), otherFifos.begin(), otherFifos.end());
        EXPECT_TRUE(ReturnsWithin(seconds, [&] { use(c); }, fifos)) << "waited on it";
        EXPECT_EQ(NodeState(path), before);
        RemoveOddFile(path);
    }
}
