// The compiler's command line:
//   veskcc -t<model> [-w-unused] [-o<compiled file>] <script>
// with the option letters shared with the designer (CompilerOptions.h), and
// -T<file> to name the target description file itself.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    std::string model;      // -t
    std::string targetFile; // -T: read instead of looking the model up
    std::string output;     // -o; the script's path with the extension .zkv when not given
    std::string script;
    bool warnUnused = true; // cleared by -w-unused
    bool help = false;      // -h or --help
};

// Reads the arguments after the program name. False with the reason in
// `error` when they do not form a command line.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

// The usage text, several lines ending with a line end.
std::string UsageText();
