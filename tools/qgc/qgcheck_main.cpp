// qgcheck: checks QG help documents; prints what is wrong with each bad one
// and exits with 1 when there was any.
//
//   qgcheck DOCUMENT...
#include "qgcheck.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: qgcheck DOCUMENT...\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "qgcheck: cannot open %s\n", argv[i]);
            status = 1;
            continue;
        }
        std::vector<unsigned char> doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        QgcCheck result = qgc_check(doc.data(), doc.size());
        if (!result.ok()) {
            std::fprintf(stderr, "%s: %s\n", argv[i], result.message.c_str());
            status = 1;
        }
    }
    return status;
}
