// Checks a parsed script against its target and turns it into the
// compiled file.
#pragma once

#include "Syntax.h"
#include "TargetModel.h"
#include "VeskccDiagnostics.h"

#include <cstdint>
#include <string>
#include <vector>

struct CompileOptions {
    bool warnUnused = true; // warning 60 for fields that nothing uses
};

// Checks names, kinds of values and arguments and event names, reporting
// every fault. Returns the compiled file's bytes, or nothing when an error
// was reported (by this check or before it).
std::vector<uint8_t> CompileProgram(const Program& program, const TargetModel& target,
                                    const CompileOptions& options, Diagnostics& diagnostics);

// Parses and compiles script text.
std::vector<uint8_t> CompileScript(const std::string& source, const TargetModel& target,
                                   const CompileOptions& options, Diagnostics& diagnostics);
