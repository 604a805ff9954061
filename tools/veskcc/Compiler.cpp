// The compiler walks the parsed program once, checking it against the target
// and writing the code as it goes. The fields come first: each gets its
// number in declaration order and is found again by its name in lower case.
// Then each event function is checked against the target's events and its
// statements become stack code as README.md describes it (Code): writing an
// expression pushes its value and gives its kind, a number, a text, or Bad
// once a fault in it was reported, and each statement, operator and call
// checks the kinds it is given. A fault is reported where it is found and
// the walk goes on, so that every faulty line is reported once. Jumps are
// written with a blank offset and landed when the walk reaches their target;
// system functions get their table numbers in the order of their first call.
// When the walk found no error, fields that nothing uses are warned about and
// the tables and the code are put together into the compiled file
// (ZkvImage.h); after an error nothing is written.
#include "Compiler.h"

#include "Parser.h"
#include "ZkvImage.h"

#include <map>

namespace {

// The code of one event function being written.
class Code {
public:
    // Numbers are written little-endian. For example, U16(0x1234) appends 0x34 and then 0x12, and
    // U32 writes its low half first.
    void Op(ZkvOp op) { bytes_.push_back(op); }
    void U8(unsigned value) { bytes_.push_back(uint8_t(value)); }
    void U16(unsigned value)
    {
        U8(value & 0xFF);
        U8(value >> 8);
    }
    void U32(uint32_t value)
    {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void OpField(ZkvOp op, size_t field)
    {
        Op(op);
        U16(unsigned(field));
    }
    // A jump whose offset is filled in later by Land.
    size_t Jump(ZkvOp op)
    {
        // The returned position is that of the offset's first byte, not of the opcode, which is
        // what Land needs.
        Op(op);
        const size_t at = bytes_.size();
        U32(0);
        return at;
    }
    void JumpTo(ZkvOp op, uint32_t offset)
    {
        Op(op);
        U32(offset);
    }
    // Makes the jump written at `at` go to the current end.
    void Land(size_t at)
    {
        // Offsets are absolute positions in this event's code, measured from its start, the same
        // measure JumpTo gets from Here.
        const uint32_t here = Here();
        for (int i = 0; i < 4; ++i)
            bytes_[at + size_t(i)] = uint8_t(here >> (8 * i));
    }
    uint32_t Here() const { return uint32_t(bytes_.size()); }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Bad means a fault in the expression has already been reported, so callers return quietly and add
// no second message.
enum class Kind { Number, Text, Bad };

// A size of 0 marks a number field; any other size marks a text field.
struct FieldInfo {
    std::string name; // as declared
    uint16_t size = 0;
    int line = 0;
    bool used = false;
};

class Compiler {
public:
    Compiler(const TargetModel& target, const CompileOptions& options, Diagnostics& diagnostics)
        : target_(target), options_(options), diagnostics_(diagnostics)
    {
    }

    std::vector<uint8_t> Compile(const Program& program)
    {
        DeclareFields(program);
        // Maps an event's lower-case name to the line of its first function, both for the message
        // about a second function and for deciding which function is kept.
        std::map<std::string, int> written; // event name -> line of its function
        for (const EventFunc& event : program.events) {
            if (diagnostics_.Stopped())
                break;
            CompileEvent(event, written);
        }
        // After an error some uses may not have been read: no guesses then.
        if (options_.warnUnused && !diagnostics_.HasErrors())
            for (const FieldInfo& field : fields_)
                if (!field.used)
                    diagnostics_.Warning(field.line, DIAG_UNUSED_FIELD,
                                         "the field '" + field.name + "' is declared but never used");
        if (diagnostics_.HasErrors())
            return {};
        // The size limit can only be checked once the image has been built.
        std::vector<uint8_t> image = BuildZkvImage(compiled_);
        if (image.size() > ZKV_MAX_SIZE) {
            diagnostics_.Error(0, DIAG_LIMIT,
                               "the compiled script takes " + std::to_string(image.size()) +
                                   " bytes, more than the " + std::to_string(ZKV_MAX_SIZE) +
                                   " the device holds");
            return {};
        }
        return image;
    }

private:
    void Fail(int number, const std::string& text) { diagnostics_.Error(line_, number, text); }

    // A field's number is its position in fields_, which matches compiled_.fields. A rejected
    // declaration takes no number, so the fields after it move down by one.
    void DeclareFields(const Program& program)
    {
        for (const FieldDecl& decl : program.fields) {
            if (diagnostics_.Stopped())
                break;
            line_ = decl.line;
            const std::string& lower = decl.nameLower;
            const auto earlier = fieldIndex_.find(lower);
            if (earlier != fieldIndex_.end()) {
                Fail(DIAG_FIELD_NAME, "the field '" + decl.name + "' is declared twice (first on line " +
                                          std::to_string(fields_[earlier->second].line) + ")");
                continue;
            }
            if (target_.FindFunction(lower)) {
                Fail(DIAG_FIELD_NAME, "'" + decl.name + "' is a system function of the " +
                                          target_.model + " and cannot name a field");
                continue;
            }
            // The count stops at 65535, so every index written by U16 fits.
            if (fields_.size() == 65535) {
                Fail(DIAG_LIMIT, "a script holds at most 65535 fields");
                continue;
            }
            fieldIndex_[lower] = fields_.size();
            fields_.push_back({ decl.name, uint16_t(decl.size), decl.line, false });
            compiled_.fields.push_back(uint16_t(decl.size));
        }
    }

    // The body is compiled even for an unknown or repeated event, so that its faults are reported,
    // but only the first function of a known event is kept.
    void CompileEvent(const EventFunc& event, std::map<std::string, int>& written)
    {
        line_ = event.line;
        const std::string& lower = event.nameLower;
        const TargetEvent* known = target_.FindEvent(lower);
        parameter_ = event.parameterLower;
        if (!known) {
            Fail(DIAG_UNKNOWN_EVENT, "'" + event.name + "' is not an event of the " + target_.model +
                                         " (its events are " + target_.EventList() + ")");
        } else if (written.count(lower)) {
            Fail(DIAG_EVENT_TWICE, "the event function '" + event.name +
                                       "' is written twice (first on line " +
                                       std::to_string(written[lower]) + ")");
        } else {
            written[lower] = event.line;
        }
        // The parameter is checked only when the function writes one; leaving out a parameter the
        // event has is allowed.
        if (known && !event.parameter.empty() && parameter_ != known->parameterLower) {
            if (known->parameter.empty())
                Fail(DIAG_EVENT_PARAMETER, "the event '" + known->name + "' has no parameter");
            else
                Fail(DIAG_EVENT_PARAMETER, "the parameter of the event '" + known->name + "' is '" +
                                               known->parameter + "', not '" + event.parameter + "'");
        }
        // Fields are looked up before the parameter in NameValue, so a parameter named like a
        // field could never be read.
        if (!parameter_.empty() && fieldIndex_.count(parameter_))
            Fail(DIAG_FIELD_NAME, "the event's parameter '" + event.parameter +
                                      "' has the name of a field");

        Code code;
        // code_ points at this local Code and is valid only while the body is being written.
        code_ = &code;
        Statements(event.body);
        code.Op(OP_END);
        code_ = nullptr;
        if (known && written[lower] == event.line)
            compiled_.events.push_back(
                { known->name, uint8_t(known->boot ? ZKV_EVENT_BOOT : 0), std::move(code.Bytes()) });
    }

    void Statements(const std::vector<Stmt>& body)
    {
        for (const Stmt& stmt : body) {
            if (diagnostics_.Stopped())
                break;
            Statement(stmt);
        }
    }

    void Statement(const Stmt& stmt)
    {
        line_ = stmt.line;
        switch (stmt.kind) {
        case Stmt::Assign:
            Assign(stmt);
            break;
        case Stmt::Add:
            AddTo(stmt);
            break;
        case Stmt::Call:
            // Every successful call pushes a number, so a call used as a statement drops it.
            Value(*stmt.call);
            code_->Op(OP_DROP);
            break;
        case Stmt::If: {
            // Layout: condition, JUMPZ to the else part, body, JUMP to the end, else part. Without
            // an else, the JUMPZ lands just after the body.
            Condition(*stmt.condition);
            const size_t toElse = code_->Jump(OP_JUMPZ);
            Statements(stmt.body);
            if (stmt.hasElse) {
                const size_t toEnd = code_->Jump(OP_JUMP);
                code_->Land(toElse);
                Statements(stmt.elseBody);
                code_->Land(toEnd);
            } else {
                code_->Land(toElse);
            }
            break;
        }
        case Stmt::While: {
            // The loop jumps back to the start of the condition, so the condition is tested again
            // before each pass.
            const uint32_t top = code_->Here();
            Condition(*stmt.condition);
            const size_t toEnd = code_->Jump(OP_JUMPZ);
            Statements(stmt.body);
            code_->JumpTo(OP_JUMP, top);
            code_->Land(toEnd);
            break;
        }
        case Stmt::For: {
            // Layout: starting value and SETN, then at the top the condition and JUMPZ to the end,
            // the body, the step and ADDN, and a JUMP back to the top.
            const FieldInfo* field = Target(stmt);
            if (field && field->size != 0) {
                Fail(DIAG_TEXT_NUMBER_MIX, "a for statement counts with a number field, and '" +
                                               field->name + "' is a text field");
                field = nullptr;
            }
            if (Value(*stmt.value) == Kind::Text)
                Fail(DIAG_TEXT_NUMBER_MIX, "a for statement starts its field at a number, not at a text");
            else if (field)
                code_->OpField(OP_SETN, FieldOf(*field));
            const uint32_t top = code_->Here();
            Condition(*stmt.condition);
            const size_t toEnd = code_->Jump(OP_JUMPZ);
            Statements(stmt.body);
            // The body's statements moved line_, so it is set back for faults in the step to name
            // the for statement's line.
            line_ = stmt.line;
            if (Value(*stmt.step) == Kind::Text)
                Fail(DIAG_TEXT_NUMBER_MIX, "a for statement adds a number, not a text");
            else if (field)
                code_->OpField(OP_ADDN, FieldOf(*field));
            code_->JumpTo(OP_JUMP, top);
            code_->Land(toEnd);
            break;
        }
        }
    }

    // The field's index comes from its address, so the field must be an element of fields_. This
    // works because fields_ does not grow once DeclareFields is done.
    size_t FieldOf(const FieldInfo& field) const { return size_t(&field - fields_.data()); }

    // The field a statement stores into; null after reporting why the name
    // is none.
    FieldInfo* Target(const Stmt& stmt)
    {
        const std::string& name = stmt.field;
        const std::string& lower = stmt.fieldLower;
        const auto found = fieldIndex_.find(lower);
        if (found != fieldIndex_.end()) {
            FieldInfo& field = fields_[found->second];
            field.used = true;
            return &field;
        }
        if (!parameter_.empty() && lower == parameter_)
            Fail(DIAG_FIELD_NAME, "'" + name + "' is the event's parameter and cannot be changed");
        else if (target_.FindFunction(lower))
            Fail(DIAG_FIELD_NAME, "'" + name + "' is a system function, not a field");
        else
            Fail(DIAG_FIELD_NAME, "the field '" + name + "' is not declared");
        return nullptr;
    }

    void Assign(const Stmt& stmt)
    {
        const FieldInfo* field = Target(stmt);
        // The value is written even when the target is unknown, so faults in the value are still
        // reported.
        const Kind kind = Value(*stmt.value);
        if (!field || kind == Kind::Bad)
            return;
        if (field->size == 0) {
            if (kind == Kind::Text) {
                Fail(DIAG_TEXT_NUMBER_MIX,
                     "a text cannot be stored in the number field '" + field->name + "'");
                return;
            }
            code_->OpField(OP_SETN, FieldOf(*field));
            return;
        }
        // A number stored in a text field is first turned into text with OP_STR; a text is never
        // stored in a number field.
        if (kind == Kind::Number)
            code_->Op(OP_STR);
        code_->OpField(OP_SETT, FieldOf(*field));
    }

    void AddTo(const Stmt& stmt)
    {
        const FieldInfo* field = Target(stmt);
        // A text target returns before the value is written, so faults in the value are not
        // reported in this case.
        if (field && field->size != 0) {
            Fail(DIAG_TEXT_NUMBER_MIX,
                 "'+=' adds to number fields, and '" + field->name + "' is a text field");
            return;
        }
        const Kind kind = Value(*stmt.value);
        // When the value is Bad, nothing is written and no second message is given.
        if (kind == Kind::Text)
            Fail(DIAG_TEXT_NUMBER_MIX, "'+=' adds a number, not a text");
        else if (field && kind == Kind::Number)
            code_->OpField(OP_ADDN, FieldOf(*field));
    }

    void Condition(const Expr& condition)
    {
        if (Value(condition) == Kind::Text)
            Fail(DIAG_TEXT_NUMBER_MIX,
                 "a condition is a number, not a text (texts are compared with strequal)");
    }

    Kind Value(const Expr& e)
    {
        switch (e.kind) {
        case Expr::Number:
            code_->Op(OP_NUMBER);
            code_->U32(uint32_t(e.number));
            return Kind::Number;
        case Expr::Text:
            code_->Op(OP_TEXT);
            // A text literal is written as a two-byte length followed by its raw bytes.
            code_->U16(unsigned(e.text.size()));
            code_->Bytes().insert(code_->Bytes().end(), e.text.begin(), e.text.end());
            return Kind::Text;
        case Expr::Name:
            return NameValue(e);
        case Expr::Call:
            return Call(e);
        case Expr::Unary: {
            const Kind kind = Value(*e.operands[0]);
            if (kind == Kind::Text) {
                Fail(DIAG_TEXT_NUMBER_MIX, "'" + e.text + "' works on numbers, not on a text");
                return Kind::Bad;
            }
            // "!" gives OP_NOT and any other unary operator gives OP_NEG. The operand's kind is
            // returned, so a Bad operand stays Bad.
            code_->Op(e.text == "!" ? OP_NOT : OP_NEG);
            return kind;
        }
        case Expr::Binary:
            return Binary(e);
        }
        return Kind::Bad;
    }

    Kind NameValue(const Expr& e)
    {
        const std::string& lower = e.lower;
        const auto found = fieldIndex_.find(lower);
        if (found != fieldIndex_.end()) {
            FieldInfo& field = fields_[found->second];
            field.used = true;
            // The number field's value or the text field's value is pushed, depending on the
            // field's size.
            code_->OpField(field.size == 0 ? OP_GETN : OP_GETT, found->second);
            return field.size == 0 ? Kind::Number : Kind::Text;
        }
        if (!parameter_.empty() && lower == parameter_) {
            code_->Op(OP_PARAM);
            return Kind::Number;
        }
        if (target_.FindFunction(lower))
            return Call(e); // a query written by its bare name
        Fail(DIAG_FIELD_NAME, "the field '" + e.text + "' is not declared");
        return Kind::Bad;
    }

    Kind Binary(const Expr& e)
    {
        // Both operands are written before any check, so faults in each are reported.
        const Kind left = Value(*e.operands[0]);
        const Kind right = Value(*e.operands[1]);
        if (left == Kind::Bad || right == Kind::Bad)
            return Kind::Bad;
        if (left == Kind::Text || right == Kind::Text) {
            // Two texts compared with == or != get a hint to use strequal instead.
            if (left == Kind::Text && right == Kind::Text && (e.text == "==" || e.text == "!="))
                Fail(DIAG_TEXT_NUMBER_MIX, "texts are compared with strequal, not with '" + e.text + "'");
            else
                Fail(DIAG_TEXT_NUMBER_MIX, "'" + e.text + "' works on numbers, not on a text");
            return Kind::Bad;
        }
        static const std::map<std::string, ZkvOp> ops = {
            { "||", OP_OR }, { "&&", OP_AND }, { "==", OP_EQ }, { "!=", OP_NE },
            { "<", OP_LT },  { "<=", OP_LE },  { ">", OP_GT },  { ">=", OP_GE },
            { "+", OP_ADD }, { "-", OP_SUB },
        };
        // at throws std::out_of_range for an operator text that is not in this table.
        code_->Op(ops.at(e.text));
        return Kind::Number;
    }

    static std::string Count(size_t n, const char* what)
    {
        // Count(1, "argument") gives "1 argument", and Count(2, "argument") gives "2 arguments".
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    }

    Kind Call(const Expr& e)
    {
        const std::string& lower = e.lower;
        const SystemFunction* function = target_.FindFunction(lower);
        bool ok = true;
        if (!function) {
            if (fieldIndex_.count(lower) || lower == parameter_)
                Fail(DIAG_UNKNOWN_FUNCTION, "'" + e.text + "' is no system function and cannot be called");
            else
                Fail(DIAG_UNKNOWN_FUNCTION,
                     "'" + e.text + "' is not a system function of the " + target_.model);
            ok = false;
        } else if (function->arguments.size() != e.operands.size()) {
            Fail(DIAG_ARGUMENT_COUNT, "'" + function->name + "' takes " +
                                          Count(function->arguments.size(), "argument") + ", not " +
                                          std::to_string(e.operands.size()));
            ok = false;
        }
        // callable is fixed before the loop. When it is false, the arguments are written only so
        // their own faults are reported, with no kind checks. ok can still turn false during the
        // loop, and the remaining arguments are checked anyway.
        const bool callable = ok;
        for (size_t i = 0; i < e.operands.size(); ++i) {
            const Expr& argument = *e.operands[i];
            if (!callable) {
                Value(argument); // for the faults of its own
                continue;
            }
            const std::string which =
                "argument " + std::to_string(i + 1) + " of '" + function->name + "'";
            switch (function->arguments[i]) {
            case ArgKind::Number:
                if (Value(argument) == Kind::Text) {
                    Fail(DIAG_ARGUMENT_KIND, which + " is a number, not a text");
                    ok = false;
                }
                break;
            case ArgKind::Text:
                // A number given for a text argument is turned into text with OP_STR; a Bad value
                // passes with no further message.
                if (Value(argument) == Kind::Number)
                    code_->Op(OP_STR);
                break;
            case ArgKind::TextField:
                if (!TextFieldArgument(argument, which))
                    ok = false;
                break;
            }
        }
        if (!ok)
            return Kind::Bad;
        code_->Op(OP_CALL);
        // The function's table number is written as a single byte.
        code_->U8(FunctionIndex(*function));
        return Kind::Number;
    }

    // Only the bare name of a text field passes, and it is written as an OP_REFT reference instead
    // of its value. An undeclared name gets "not declared". A number field, the parameter or a
    // system function gets the message that a text field is needed, and a faulty expression
    // returns with no second message.
    bool TextFieldArgument(const Expr& argument, const std::string& which)
    {
        if (argument.kind == Expr::Name) {
            const auto found = fieldIndex_.find(argument.lower);
            if (found != fieldIndex_.end() && fields_[found->second].size != 0) {
                fields_[found->second].used = true;
                code_->OpField(OP_REFT, found->second);
                return true;
            }
            if (found == fieldIndex_.end() && argument.lower != parameter_ &&
                !target_.FindFunction(argument.lower)) {
                Fail(DIAG_FIELD_NAME, "the field '" + argument.text + "' is not declared");
                return false;
            }
            if (found != fieldIndex_.end())
                fields_[found->second].used = true;
        } else if (Value(argument) == Kind::Bad) {
            return false;
        }
        Fail(DIAG_ARGUMENT_KIND, which + " is a text field");
        return false;
    }

    // Functions are numbered in the order of their first call and keyed by their target name.
    // Calls to a, then b, then a again give 0, 1 and 0.
    unsigned FunctionIndex(const SystemFunction& function)
    {
        const auto found = functionIndex_.find(function.name);
        if (found != functionIndex_.end())
            return found->second;
        const unsigned index = unsigned(compiled_.functions.size());
        functionIndex_[function.name] = index;
        compiled_.functions.push_back({ function.name, uint8_t(function.arguments.size()) });
        return index;
    }

    const TargetModel& target_;
    const CompileOptions& options_;
    Diagnostics& diagnostics_;
    std::vector<FieldInfo> fields_;
    std::map<std::string, size_t> fieldIndex_; // lower-case name -> index in fields_
    std::map<std::string, unsigned> functionIndex_;
    CompiledProgram compiled_;
    std::string parameter_; // lower case; empty outside functions with a parameter
    Code* code_ = nullptr;
    int line_ = 0;
};

} // namespace

std::vector<uint8_t> CompileProgram(const Program& program, const TargetModel& target,
                                    const CompileOptions& options, Diagnostics& diagnostics)
{
    // A fresh Compiler is made for each call, so no fields or tables carry over from one compile
    // to the next.
    return Compiler(target, options, diagnostics).Compile(program);
}

std::vector<uint8_t> CompileScript(const std::string& source, const TargetModel& target,
                                   const CompileOptions& options, Diagnostics& diagnostics)
{
    const Program program = ParseScript(source, diagnostics);
    // Parse errors that did not stop the diagnostics still let the compile walk run and report its
    // own faults. Compile then returns an empty result because errors were reported.
    if (diagnostics.Stopped())
        return {};
    return CompileProgram(program, target, options, diagnostics);
}
