/*
 * Decodes a compiled ZKV file into its field, function and event tables, and runs one event
 * function of it as a stack machine so that tests can check the calls it makes. DecodeZkv checks
 * the header, reads the tables in file order and has CheckCode walk each event's code before
 * accepting it. A ZkvMachine then runs an event by name, keeping number and text field values
 * across runs. Each call to a device function is recorded as text in `calls` instead of being
 * carried out, and its result comes from `results`.
 */
#include "zkv_machine.h"

#include "m2200constants.h"

namespace {

// Reads little-endian values and raw bytes from `bytes`; only Has looks at `end_`, so callers
// check Has before each Get or Bytes.
class Reader {
public:
    Reader(const std::vector<uint8_t>& bytes, size_t start, size_t end)
        : bytes_(bytes), pos_(start), end_(end)
    {
    }
    bool Has(size_t n) const { return pos_ + n <= end_; }
    // Reads n bytes, lowest first, so n is at most 4: the bytes 0x34 0x12 give 0x1234.
    uint32_t Get(size_t n)
    {
        uint32_t value = 0;
        for (size_t i = 0; i < n; ++i)
            value |= uint32_t(bytes_[pos_ + i]) << (8 * i);
        pos_ += n;
        return value;
    }
    std::string Bytes(size_t n)
    {
        std::string text(bytes_.begin() + long(pos_), bytes_.begin() + long(pos_ + n));
        pos_ += n;
        return text;
    }
    size_t Pos() const { return pos_; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t pos_, end_;
};

// Operand bytes after each operation code.
int OperandSize(uint8_t op)
{
    switch (op) {
    case OP_NUMBER:
    case OP_JUMP:
    case OP_JUMPZ:
        return 4;
    case OP_GETN:
    case OP_GETT:
    case OP_REFT:
    case OP_SETN:
    case OP_SETT:
    case OP_ADDN:
        return 2;
    case OP_CALL:
        return 1;
    case OP_TEXT:
        return -1; // length and bytes
    default:
        // Any code from OP_PARAM to OP_END not named above takes no operand; any other code is
        // unknown and gives -2.
        return op >= OP_PARAM && op <= OP_END ? 0 : -2;
    }
}

// Walks the code once, operation by operation, checking each operand against the program's tables
// and recording where each operation starts, so that jump targets can be checked once the walk is
// done.
bool CheckCode(const CompiledProgram& program, const std::vector<uint8_t>& code, std::string& error)
{
    Reader in(code, 0, code.size());
    std::vector<uint32_t> jumps;
    std::vector<size_t> starts;
    while (in.Has(1)) {
        starts.push_back(in.Pos());
        const uint8_t op = uint8_t(in.Get(1));
        const int size = OperandSize(op);
        if (size == -2) {
            error = "unknown operation " + std::to_string(op);
            return false;
        }
        if (size == -1) {
            if (!in.Has(2))
                return error = "cut text", false;
            const uint32_t length = in.Get(2);
            if (!in.Has(length))
                return error = "cut text", false;
            in.Bytes(length);
            continue;
        }
        if (!in.Has(size_t(size)))
            return error = "cut operand", false;
        const uint32_t operand = in.Get(size_t(size));
        // A field table entry of 0 marks a number field and any other value a text field, so
        // number and text operations must each name a field of their own kind.
        if ((op == OP_GETN || op == OP_SETN || op == OP_ADDN) &&
            (operand >= program.fields.size() || program.fields[operand] != 0))
            return error = "not a number field", false;
        if ((op == OP_GETT || op == OP_SETT || op == OP_REFT) &&
            (operand >= program.fields.size() || program.fields[operand] == 0))
            return error = "not a text field", false;
        if (op == OP_CALL && operand >= program.functions.size())
            return error = "no such function", false;
        if (op == OP_JUMP || op == OP_JUMPZ)
            jumps.push_back(operand);
    }
    // The empty check comes first because `starts` is empty for empty code; the last operation
    // must be END, though END may also appear earlier.
    if (code.empty() || code[starts.back()] != OP_END)
        return error = "the code does not end with END", false;
    // A forward jump's target is only known after the whole walk; a target at the code's end or
    // inside an operand is refused.
    for (uint32_t target : jumps) {
        bool found = false;
        for (size_t start : starts)
            found = found || start == target;
        if (!found)
            return error = "a jump lands inside an operation", false;
    }
    return true;
}

} // namespace

// On failure the error is set and `program` keeps whatever tables were read before the fault.
bool DecodeZkv(const std::vector<uint8_t>& bytes, CompiledProgram& program, std::string& error)
{
    program = CompiledProgram();
    Reader in(bytes, 0, bytes.size());
    // The header is 16 bytes: file size (4), magic (2), file version (1), runtime version (1),
    // then field, function and event counts (2 each) and 2 reserved bytes.
    if (!in.Has(16))
        return error = "shorter than the header", false;
    if (in.Get(4) != bytes.size())
        return error = "the size field is not the file size", false;
    if (in.Get(2) != ZKV_MAGIC || in.Get(1) != ZKV_FILE_VERSION || in.Get(1) != ZKV_RUNTIME_VERSION)
        return error = "foreign header", false;
    const uint32_t fields = in.Get(2), functions = in.Get(2), events = in.Get(2);
    if (in.Get(2) != 0)
        return error = "reserved header bytes are not 0", false;
    for (uint32_t i = 0; i < fields; ++i) {
        if (!in.Has(2))
            return error = "cut field table", false;
        program.fields.push_back(uint16_t(in.Get(2)));
    }
    for (uint32_t i = 0; i < functions; ++i) {
        // The length byte is peeked so that the length byte, the name and the argument count byte
        // are all checked before any is read.
        if (!in.Has(1) || !in.Has(1 + bytes[in.Pos()] + 1))
            return error = "cut function table", false;
        CompiledFunction function;
        function.name = in.Bytes(in.Get(1));
        function.arguments = uint8_t(in.Get(1));
        program.functions.push_back(function);
    }
    for (uint32_t i = 0; i < events; ++i) {
        // An event entry is a length byte, the name, a flags byte and a 4-byte code length,
        // followed by that many code bytes.
        if (!in.Has(1) || !in.Has(1 + bytes[in.Pos()] + 5))
            return error = "cut event table", false;
        CompiledEvent event;
        event.name = in.Bytes(in.Get(1));
        event.flags = uint8_t(in.Get(1));
        const uint32_t length = in.Get(4);
        if (!in.Has(length))
            return error = "cut code", false;
        const std::string code = in.Bytes(length);
        event.code.assign(code.begin(), code.end());
        // The field and function tables are read before any event, so CheckCode can check every
        // index the code uses.
        if (!CheckCode(program, event.code, error)) {
            error = event.name + ": " + error;
            return false;
        }
        program.events.push_back(event);
    }
    if (in.Pos() != bytes.size())
        return error = "bytes after the last event function", false;
    return true;
}

// Both vectors are indexed by field number, so each field has a number slot and a text slot, of
// which its kind uses one.
ZkvMachine::ZkvMachine(const CompiledProgram& program)
    : numbers(program.fields.size(), 0), texts(program.fields.size()), program_(program)
{
}

// Keeps at most the field's size minus one bytes: with size 9, "abcdefgä" (ä taking bytes 7 and 8)
// steps back from byte 8, a continuation byte, to byte 7 and gives "abcdefg".
std::string ZkvMachine::CutToField(const std::string& text, size_t field) const
{
    size_t limit = program_.fields[field] - 1u;
    if (text.size() <= limit)
        return text;
    // Never inside a UTF-8 character.
    while (limit > 0 && (uint8_t(text[limit]) & 0xC0) == 0x80)
        --limit;
    return text.substr(0, limit);
}

// Shows a field reference as &index, a text between quotes with nothing escaped, and a number in
// decimal, so a text "a, b" and a number 0 are recorded as sendtext("a, b", 0).
int32_t ZkvMachine::CallFunction(const CompiledFunction& function, std::vector<Value>& args)
{
    std::string shown = function.name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            shown += ", ";
        if (args[i].field >= 0)
            shown += "&" + std::to_string(args[i].field);
        else if (args[i].isText)
            shown += "\"" + args[i].text + "\"";
        else
            shown += std::to_string(args[i].number);
    }
    calls.push_back(shown + ")");
    // strcat with a field reference first appends the second argument's text to that field, cut to
    // its size, and then goes on to the lookup below like any other function.
    if (function.name == "strcat" && args.size() == 2 && args[0].field >= 0) {
        const size_t field = size_t(args[0].field);
        texts[field] = CutToField(texts[field] + args[1].text, field);
    }
    if (function.name == "strequal" && args.size() == 2)
        return args[0].text == args[1].text ? 1 : 0;
    // A function not in `results` returns 0.
    const auto result = results.find(function.name);
    return result == results.end() ? 0 : result->second;
}

// Expects a program that DecodeZkv accepted: operands and jump targets are read without further
// checks. Number and text fields keep their values from earlier runs.
bool ZkvMachine::Run(const std::string& name, int32_t parameter, std::string& error)
{
    const CompiledEvent* event = nullptr;
    // If two events share a name, the last one is run.
    for (const CompiledEvent& e : program_.events)
        if (e.name == name)
            event = &e;
    if (!event)
        return error = "no event function " + name, false;
    const std::vector<uint8_t>& code = event->code;
    std::vector<Value> stack;
    const auto pop = [&](Value& v) {
        if (stack.empty())
            return false;
        v = stack.back();
        stack.pop_back();
        return true;
    };
    const auto number = [](int32_t n) {
        Value v;
        v.number = n;
        return v;
    };
    size_t pc = 0;
    // The step bound ends code that never reaches END, such as an endless loop, with an error.
    for (long steps = 0; steps < maxSteps; ++steps) {
        Reader in(code, pc, code.size());
        const uint8_t op = uint8_t(in.Get(1));
        Value a, b;
        switch (op) {
        case OP_NUMBER:
            stack.push_back(number(int32_t(in.Get(4))));
            break;
        case OP_TEXT: {
            Value v;
            v.isText = true;
            v.text = in.Bytes(in.Get(2));
            stack.push_back(v);
            break;
        }
        case OP_GETN:
            stack.push_back(number(numbers[in.Get(2)]));
            break;
        case OP_GETT: {
            Value v;
            v.isText = true;
            v.text = texts[in.Get(2)];
            stack.push_back(v);
            break;
        }
        case OP_REFT: {
            Value v;
            v.isText = true;
            v.field = int(in.Get(2));
            v.text = texts[size_t(v.field)];
            stack.push_back(v);
            break;
        }
        case OP_PARAM:
            stack.push_back(number(parameter));
            break;
        case OP_CALL: {
            const CompiledFunction& function = program_.functions[in.Get(1)];
            if (stack.size() < function.arguments)
                return error = "stack underflow in a call", false;
            // Arguments keep the order in which they were pushed: a stack ending in "a, b", 0
            // gives args[0] = "a, b" and args[1] = 0.
            std::vector<Value> args(stack.end() - function.arguments, stack.end());
            stack.resize(stack.size() - function.arguments);
            // Every call pushes a result, so one whose result is unused must be dropped before
            // END.
            stack.push_back(number(CallFunction(function, args)));
            break;
        }
        case OP_STR: {
            if (!pop(a) || a.isText)
                return error = "STR without a number", false;
            Value v;
            v.isText = true;
            v.text = std::to_string(a.number);
            stack.push_back(v);
            break;
        }
        case OP_NEG:
        case OP_NOT:
            if (!pop(a) || a.isText)
                return error = "a prefix without a number", false;
            // Negating through unsigned wraps around: -2147483648 stays -2147483648.
            stack.push_back(number(op == OP_NEG ? int32_t(0u - uint32_t(a.number)) : !a.number));
            break;
        case OP_SETN:
            if (!pop(a) || a.isText)
                return error = "SETN without a number", false;
            numbers[in.Get(2)] = a.number;
            break;
        case OP_SETT: {
            if (!pop(a) || !a.isText)
                return error = "SETT without a text", false;
            const size_t field = in.Get(2);
            texts[field] = CutToField(a.text, field);
            break;
        }
        case OP_ADDN: {
            if (!pop(a) || a.isText)
                return error = "ADDN without a number", false;
            const size_t field = in.Get(2);
            // Adds modulo 2^32: 2147483647 plus 1 gives -2147483648.
            numbers[field] = int32_t(uint32_t(numbers[field]) + uint32_t(a.number));
            break;
        }
        case OP_DROP:
            if (!pop(a))
                return error = "DROP on an empty stack", false;
            break;
        case OP_JUMP:
            // The continue skips the pc update below, which would otherwise move pc to just past
            // the operand.
            pc = in.Get(4);
            continue;
        case OP_JUMPZ: {
            const uint32_t target = in.Get(4);
            if (!pop(a) || a.isText)
                return error = "JUMPZ without a number", false;
            if (a.number == 0) {
                pc = target;
                continue;
            }
            break;
        }
        case OP_END:
            // A stack left non-empty at END fails the run, even when every step before it
            // succeeded.
            if (!stack.empty())
                return error = "values left on the stack", false;
            return true;
        default: {
            // The top of the stack is the right operand: pushing 5, then 3, then SUB gives 2, and
            // LT gives 0. Comparisons and AND/OR give 0 or 1, and both operands are always
            // evaluated.
            if (!pop(b) || !pop(a) || a.isText || b.isText)
                return error = "an operator without two numbers", false;
            const int32_t x = a.number, y = b.number;
            int32_t r = 0;
            switch (op) {
            case OP_ADD: r = int32_t(uint32_t(x) + uint32_t(y)); break;
            case OP_SUB: r = int32_t(uint32_t(x) - uint32_t(y)); break;
            case OP_EQ: r = x == y; break;
            case OP_NE: r = x != y; break;
            case OP_LT: r = x < y; break;
            case OP_LE: r = x <= y; break;
            case OP_GT: r = x > y; break;
            case OP_GE: r = x >= y; break;
            case OP_AND: r = x && y; break;
            case OP_OR: r = x || y; break;
            default:
                return error = "unknown operation", false;
            }
            stack.push_back(number(r));
            break;
        }
        }
        pc = in.Pos();
    }
    return error = "too many steps", false;
}
