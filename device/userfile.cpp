#include "userfile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool is_regular(const struct stat &st) { return (st.st_mode & S_IFMT) == S_IFREG; }

int refuse(bool *other_kind) {
    if (other_kind) *other_kind = true;
    errno = EINVAL;
    return -1;
}

}  // namespace

int open_user_file(const char *path, bool *other_kind) {
    if (other_kind) *other_kind = false;
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    // What the name is now is looked at first, so that a device is never
    // opened at all (opening some has effects of its own) ...
    struct stat named;
    if (stat(path, &named) != 0) return -1;
    if (!is_regular(named)) return refuse(other_kind);
#ifdef _WIN32
    int fd = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return -1;
    struct stat opened;
    if (fstat(fd, &opened) != 0 || !is_regular(opened)) {
        _close(fd);
        return refuse(other_kind);
    }
#else
    // ... and the file opened is looked at again: the name may have been
    // given to a FIFO in between, whose opening must not wait for a writer.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat opened;
    if (fstat(fd, &opened) != 0 || !is_regular(opened)) {
        close(fd);
        return refuse(other_kind);
    }
    // Reading a regular file never waits; the flag is only taken back so
    // that the descriptor is an ordinary one.
    int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#endif
    return fd;
}

FILE *fopen_user_file(const char *path, bool *other_kind) {
    int fd = open_user_file(path, other_kind);
    if (fd < 0) return nullptr;
#ifdef _WIN32
    FILE *file = _fdopen(fd, "rb");
    if (!file) _close(fd);
#else
    FILE *file = fdopen(fd, "rb");
    if (!file) close(fd);
#endif
    return file;
}
