#include "OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& error)
{
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    errno = 0;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += size_t(n);
    }
    int failure = written == bytes.size() ? 0 : errno ? errno : EIO;
    const mode_t mask = umask(0);
    umask(mask);
    if (!failure && fchmod(fd, 0666 & ~mask) != 0)
        failure = errno;
    if (close(fd) != 0 && !failure)
        failure = errno;
    if (!failure && std::rename(temp.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure) {
        std::remove(temp.c_str());
        error = std::strerror(failure);
        return false;
    }
    return true;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    std::error_code failed;
    return std::filesystem::equivalent(a, b, failed) && !failed;
}
