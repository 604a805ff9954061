// Header check of compiled-script (ZKV) files.
#include "zkvfile.h"

#include "FileSafety.h"
#include "m2200constants.h"
#include "m2200device.h"

FILE *zkv_open(const char *path) {
    if (!path) return nullptr;
    int error = 0;
    return filesafety::OpenRegularStream(path, error);
}

uint32_t zkv_size_of(FILE *f) {
    uint8_t header[ZKV_HEADER_SIZE];
    if (fseek(f, 0, SEEK_SET) != 0 || fread(header, 1, sizeof header, f) != sizeof header ||
        uint16_t(header[4] | header[5] << 8) != ZKV_MAGIC || header[6] != ZKV_FILE_VERSION ||
        header[7] != ZKV_RUNTIME_VERSION)
        return 0;
    uint32_t size = uint32_t(header[0]) | uint32_t(header[1]) << 8 | uint32_t(header[2]) << 16 |
                    uint32_t(header[3]) << 24;
    // A truncated file cannot deliver the size its header claims.
    long length = -1;
    if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
    if (length < 0 || uint64_t(length) < size) size = 0;
    return size;
}

uint32_t zkv_filesize(const char *path) {
    // Anything but a regular file is no compiled script, and is refused
    // without waiting on it.
    FILE *f = zkv_open(path);
    if (!f) return 0;
    uint32_t size = zkv_size_of(f);
    fclose(f);
    return size;
}
