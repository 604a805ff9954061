// Help documents for the benchmarks of the help viewer: compiled from
// source text in memory, as the build compiles a program's help.
#pragma once

#include <string>
#include <vector>

// The QG document of a source text; empty, after saying why on the error
// output, when the source does not compile.
std::vector<unsigned char> CompileHelp(const std::string& source);
