// A file system of its own for tests of full disks and read-only folders:
// a tmpfs of a few KiB mounted on an empty folder and unmounted again at
// the end. Mounting needs the right to mount (root, as the CI runs); where
// it is missing, Mounted() is false and Why() says why, for the test to
// skip with that message.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

class SmallFileSystem {
public:
    // Mounts `bytes` (rounded up to whole pages by the kernel) on `folder`,
    // which must exist and be empty.
    SmallFileSystem(const std::string& folder, size_t bytes) : folder_(folder)
    {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = "cannot mount a small file system on " + folder_ + ": " + std::strerror(errno);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    ~SmallFileSystem()
    {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
    }

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

    // Fills the free room with one file of that name (in the file system's
    // folder), so that the next write finds the disk full.
    bool Fill(const std::string& name = "filler")
    {
        FILE* file = std::fopen((folder_ + "/" + name).c_str(), "wb");
        if (!file)
            return false;
        const std::vector<char> block(512, 'f');
        while (std::fwrite(block.data(), 1, block.size(), file) == block.size() &&
               std::fflush(file) == 0) {
        }
        std::fclose(file);
        return true;
    }

    // Makes the whole file system read-only.
    bool MakeReadOnly()
    {
        return mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                     nullptr) == 0;
    }

private:
    std::string folder_;
    bool mounted_ = false;
    std::string why_;
};
