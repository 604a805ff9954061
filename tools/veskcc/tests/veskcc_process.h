// Running the built compiler as a process, and the designer's reading of
// its diagnostics, for the tests.
#pragma once

#include "ScratchFolder.h"

#include <string>
#include <utility>
#include <vector>

struct VeskccRun {
    int exitCode = -1;
    std::string out, err;
    long maxResidentKb = 0; // the most memory the process held at once
};

// The built program: $M2200_BUILD_DIR/bin/veskcc.
std::string VeskccPath();

// Runs veskcc with the arguments in `folder` and collects both outputs.
VeskccRun RunVeskcc(const std::vector<std::string>& args, const std::string& folder);

// One run of many: its arguments and its own folder.
struct VeskccJob {
    std::vector<std::string> args;
    std::string folder;
};
// Runs the jobs, several at a time; the results in the jobs' order.
std::vector<VeskccRun> RunVeskccJobs(const std::vector<VeskccJob>& jobs);
// A job that compiles `script`, written as "s.vsk" into `folder`, which is
// made for it.
VeskccJob ScriptJob(const std::string& folder, const std::string& script, const std::vector<std::string>& args);

// The designer's command line for a script in the folder.
std::vector<std::string> DesignerArgs(const std::string& script, const std::string& output = "out.zkv");

// What the designer reads from an error-output line with its regular
// expression: the line number and the error number; false when the line
// is no diagnostic for it.
bool DesignerReadsDiagnostic(const std::string& line, int& lineNumber, int& errorNumber);

// (line, number) of each diagnostic, in order.
using Diagnosed = std::vector<std::pair<int, int>>;
// Every error-output line as the designer reads it; fails the test for a
// line the designer would not recognise.
Diagnosed ReadDiagnostics(const std::string& err);

// A script whose statement lines start at line 4, inside the press function.
std::string InPress(const std::string& statements);

// The script with its line numbers, for the message of a failed test.
std::string ShowScript(const std::string& script);


std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
