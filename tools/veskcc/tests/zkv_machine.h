// A reader and a small machine for compiled files, written from the format
// description in README.md: tests run compiled scripts with it to see that
// the code does what the script says.
#pragma once

#include "ZkvImage.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Reads a whole compiled file. False with the reason when its header,
// tables or code do not follow the format (sizes, operands, jump targets,
// field and function numbers, a final END in every function).
bool DecodeZkv(const std::vector<uint8_t>& bytes, CompiledProgram& program, std::string& error);

class ZkvMachine {
public:
    explicit ZkvMachine(const CompiledProgram& program);

    // Runs the event function with the parameter. False with the reason on
    // a fault (missing event, stack misuse, more than `maxSteps` steps).
    bool Run(const std::string& event, int32_t parameter, std::string& error);

    // Every call of a system function, as "name(arguments)" with texts in
    // double quotes and a text field passed for change as "&<field>".
    std::vector<std::string> calls;
    // What queries and actions return, by function name (0 when absent).
    std::map<std::string, int32_t> results;
    // Field values by field number.
    std::vector<int32_t> numbers;
    std::vector<std::string> texts;
    long maxSteps = 100000;

private:
    struct Value {
        bool isText = false;
        int32_t number = 0;
        std::string text;
        int field = -1; // OP_REFT
    };
    int32_t CallFunction(const CompiledFunction& function, std::vector<Value>& args);
    std::string CutToField(const std::string& text, size_t field) const;

    const CompiledProgram& program_;
};
