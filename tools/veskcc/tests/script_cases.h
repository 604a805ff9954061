// The test scripts kept as files (scripts/*.vsk): several cases to a file,
// each a header of comments that names it and says what it must give,
// followed by its script:
//
//   // case: undeclared field stored
//   // expect error 17 on line 4
//   var n_x
//   ...
//
// A case's script is every line after its header up to the next case, less
// the blank lines at its end; its line 1 is the first line after the header.
// Lines before a file's first case describe the file. The header's lines:
//
//   // expect error N on line L    a diagnostic with number N on line L; one
//                                  line per diagnostic, in the order reported
//   // expect no diagnostic        the script compiles without a word
//   // run EVENT(PARAMETER)        the script compiles without a word, even of
//                                  a field it does not use, and running the
//                                  event function with the parameter calls
//   // expect call CALL            ... each of these system functions, in this
//                                  order, written as the test machine writes
//                                  them (zkv_machine.h)
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ScriptCase {
    enum Kind { Faults, Clean, Run };

    std::string file; // where the case was read, for messages
    std::string name;
    std::string script;
    Kind kind = Clean;
    std::vector<std::pair<int, int>> diagnostics; // Faults: (line, number)
    std::string event;                            // Run
    int32_t parameter = 0;                        // Run
    std::vector<std::string> calls;               // Run
};

// The cases of a file's text. A header line of no known form, and a case
// whose header expects nothing or two kinds of result, are put into
// `problems` ("<file>:<line>: <what>") and leave the case out.
std::vector<ScriptCase> ReadScriptCases(const std::string& text, const std::string& file,
                                        std::vector<std::string>& problems);
