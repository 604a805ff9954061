// What the compiler needs of a target description file (.vtd): the model's
// events with their parameters, and its system functions with the kinds of
// their arguments.
//
// Events are the headers (".event") of the event tools. The system
// functions are the names of [Settings] SysFunc; the kinds of their
// arguments come from the file's [SysFunc] section, one line per function
// ("strcat=field,text"; an empty value for none), which must list every one.
#pragma once

#include <string>
#include <vector>

enum class ArgKind {
    Number,    // "number": a number
    Text,      // "text": a text literal, a text field, or a number as its decimal text
    TextField, // "field": a text field, which the function changes
};

struct SystemFunction {
    std::string name; // lower case
    std::vector<ArgKind> arguments;
};

struct TargetEvent {
    std::string name;      // lower case
    std::string parameter; // as written in the header; empty for none
    std::string parameterLower;
    bool boot = false;     // the event of the boot tool
};

struct TargetModel {
    std::string model; // the file name without extension
    std::vector<TargetEvent> events;
    std::vector<SystemFunction> functions;

    // By lower-case name; null when there is none.
    const TargetEvent* FindEvent(const std::string& lowerName) const;
    const SystemFunction* FindFunction(const std::string& lowerName) const;
    // "boot, press, ..." for messages.
    std::string EventList() const;
};

// Reads the description file at `path`. False with the reason in `error`
// when it cannot be read or describes no usable events or functions.
bool ReadTargetModel(const std::string& path, TargetModel& target, std::string& error);

// The target folder of a compiler in `exeFolder`, found as the designer finds
// its own: beside the program folder (the executable's folder less a
// trailing "bin"), then in the installed tree's and the prefix's
// share/veskblocks/target.
std::string TargetFolderOf(const std::string& exeFolder);

// The description file of `model` in the target folder, found ignoring
// case as the designer finds it; empty when there is none.
std::string FindTargetDescription(const std::string& targetFolder, const std::string& model);
