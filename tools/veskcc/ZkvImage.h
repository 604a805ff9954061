// The compiled file: the 16-byte header the device checks, then the
// checked program in our own compact form (README.md beside this file
// describes it byte by byte). All numbers are little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Header fields after the size, magic and versions that the device checks.
enum : unsigned {
    ZKV_OFFSET_FIELDS = 8,     // u16 number of fields
    ZKV_OFFSET_FUNCTIONS = 10, // u16 number of system functions called
    ZKV_OFFSET_EVENTS = 12,    // u16 number of event functions
    ZKV_OFFSET_RESERVED = 14,  // u16, always 0
};

// The device takes a script of at most 65535 blocks of 8 bytes.
enum : uint32_t { ZKV_MAX_SIZE = 65535u * 8u };

// Event flags.
enum : uint8_t { ZKV_EVENT_BOOT = 1 };

// One-byte operation codes of the event functions' code; the operands
// follow the code directly.
enum ZkvOp : uint8_t {
    OP_NUMBER = 0x01, // i32: push the number
    OP_TEXT = 0x02,   // u16 length, bytes: push the text
    OP_GETN = 0x03,   // u16 field: push a number field's value
    OP_GETT = 0x04,   // u16 field: push a text field's text
    OP_REFT = 0x05,   // u16 field: push a text field itself, for a function that changes it
    OP_PARAM = 0x06,  // push the event's parameter
    OP_CALL = 0x07,   // u8 function: pop its arguments (last on top), push its number
    OP_STR = 0x08,    // pop a number, push its decimal text
    OP_NEG = 0x09,    // pop a, push -a
    OP_NOT = 0x0A,    // pop a, push 1 when a is 0, else 0
    OP_ADD = 0x0B,    // pop b, pop a, push a + b (32 bits, wrapping)
    OP_SUB = 0x0C,    // pop b, pop a, push a - b
    OP_EQ = 0x0D,     // pop b, pop a, push 1 when a == b, else 0
    OP_NE = 0x0E,
    OP_LT = 0x0F,
    OP_LE = 0x10,
    OP_GT = 0x11,
    OP_GE = 0x12,
    OP_AND = 0x13,    // pop b, pop a, push 1 when both are not 0, else 0
    OP_OR = 0x14,     // pop b, pop a, push 1 when either is not 0, else 0
    OP_SETN = 0x15,   // u16 field: pop a number into the number field
    OP_SETT = 0x16,   // u16 field: pop a text into the text field, cut to its size
    OP_ADDN = 0x17,   // u16 field: pop a number and add it to the number field
    OP_DROP = 0x18,   // pop and forget
    OP_JUMP = 0x19,   // u32 offset: go on at that offset of the function's code
    OP_JUMPZ = 0x1A,  // u32 offset: pop; go on at the offset when it is 0
    OP_END = 0x1B,    // the event function ends
};

struct CompiledFunction {
    std::string name; // lower case
    uint8_t arguments = 0;
};

struct CompiledEvent {
    std::string name; // lower case
    uint8_t flags = 0;
    std::vector<uint8_t> code;
};

struct CompiledProgram {
    std::vector<uint16_t> fields; // 0: a number field; else a text field's size
    std::vector<CompiledFunction> functions;
    std::vector<CompiledEvent> events;
};

// The whole file: header and body.
std::vector<uint8_t> BuildZkvImage(const CompiledProgram& program);
