#include "BenchHelp.h"

#include <qgc_parse.h>

#include <cstdio>

std::vector<unsigned char> CompileHelp(const std::string& source)
{
    QgcDocument doc;
    std::vector<std::string> errors;
    std::vector<unsigned char> bytes;
    std::string error;
    if (!qgc_parse(source, &doc, &errors) || !qgc_write(doc, &bytes, &error)) {
        std::fprintf(stderr, "cannot compile the generated help document: %s\n",
                     errors.empty() ? error.c_str() : errors.front().c_str());
        return {};
    }
    return bytes;
}
