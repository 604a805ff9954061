// qgcheck: checks QG help documents; prints what is wrong with each bad one
// and exits with 1 when there was any.
//
//   qgcheck DOCUMENT...
#include "FileSafety.h"
#include "qgcheck.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: qgcheck DOCUMENT...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        // Only a regular file is read: a FIFO or a device is never waited on.
        std::string doc;
        int readError = 0;
        if (!filesafety::ReadRegular(argv[i], doc, readError)) {
            std::fprintf(stderr, "qgcheck: cannot open %s\n", argv[i]);
            status = 1;
            continue;
        }
        QgcCheck result = qgc_check(reinterpret_cast<const unsigned char*>(doc.data()), doc.size());
        if (!result.ok()) {
            std::fprintf(stderr, "%s: %s\n", argv[i], result.message.c_str());
            status = 1;
        }
    }
    return status;
}
