// Vesk is a language of lines: every declaration, event header, statement,
// "else {" and "}" stands on a line of its own. So the parser reads the
// script a line at a time. Each line is split into tokens (Lexer.h) and read
// by a LineReader, by recursive descent: a statement by its first words, an
// expression by its binding levels from "||" down to the prefixes, each
// level grouping from the left. Blocks live on a stack of open frames: a line
// that ends with "{" pushes one, a "}" pops it, and the if that a "}" closed
// is remembered for an "else {" on the next line that is not blank. An event
// header closes whatever is still open. A faulty line is reported and left
// out of the program, but a block it opens is pushed all the same, as an
// ignored frame, so that the lines after it nest as written and an else
// after a faulty if is not refused as well: one fault never brings others on
// later lines. Names, kinds and events are not looked at here; the Program
// goes on to the compiler (Compiler.cpp), which checks them against the
// target.
#include "Parser.h"

#include <algorithm>
#include <memory>

namespace {

// The tokens of one line, read from left to right.
class LineReader {
public:
    LineReader(const std::vector<Token>& tokens, int line, Diagnostics& diagnostics)
        : tokens_(tokens), line_(line), diagnostics_(diagnostics)
    {
    }

    const Token& Peek(size_t ahead = 0) const
    {
        const size_t i = pos_ + ahead;
        return i < tokens_.size() ? tokens_[i] : tokens_.back();
    }
    const Token& Next()
    {
        const Token& token = Peek();
        if (pos_ + 1 < tokens_.size())
            ++pos_;
        return token;
    }
    bool Accept(const char* symbol)
    {
        if (!Peek().Is(symbol))
            return false;
        Next();
        return true;
    }

    void Fail(int number, const std::string& text) { diagnostics_.Error(line_, number, text); }

    bool Expect(const char* symbol)
    {
        if (Accept(symbol))
            return true;
        Fail(DIAG_SYNTAX, std::string("expected '") + symbol + "' but found " + Peek().Describe());
        return false;
    }
    bool ExpectEnd()
    {
        if (Peek().kind == Token::End)
            return true;
        Fail(DIAG_SYNTAX, Peek().Describe() + " after the end of the statement");
        return false;
    }
    // A name that is not a reserved word, as written and in lower case;
    // reports `missing` when there is none.
    bool ExpectName(std::string& name, std::string& lower, const char* missing,
                    int number = DIAG_FIELD_NAME)
    {
        const Token& token = Peek();
        if (token.kind != Token::Name || IsReservedWord(token.lower)) {
            Fail(number, std::string(missing) + " but found " + token.Describe());
            return false;
        }
        name = token.text;
        lower = token.lower;
        Next();
        return true;
    }

    // An expression; null after reporting its first fault.
    ExprPtr Expression() { return Binary(0, 0); }

private:
    // Parentheses, prefixes and arguments nest the reading (`depth`);
    // every operator nests the tree. Both stay within MAX_NESTING, so that
    // neither reading nor compiling goes deeper than that.
    bool TooDeep(int depth)
    {
        if (depth < MAX_NESTING)
            return false;
        Fail(DIAG_LIMIT, "the expression is nested more than " + std::to_string(int(MAX_NESTING)) +
                             " levels deep");
        return true;
    }
    // Sets the node's depth from its operands; false after reporting a tree
    // that grew too deep.
    bool Deepen(Expr& node)
    {
        for (const ExprPtr& operand : node.operands)
            node.depth = std::max(node.depth, operand->depth + 1);
        return !TooDeep(node.depth);
    }

    // Binding levels, loosest first; a level's operators take operands of
    // the next level and group from the left.
    static bool IsOperatorOfLevel(const Token& token, int level)
    {
        static const std::vector<std::vector<const char*>> levels = {
            { "||" }, { "&&" }, { "==", "!=", "<", "<=", ">", ">=" }, { "+", "-" }
        };
        if (level >= int(levels.size()))
            return false;
        for (const char* op : levels[size_t(level)])
            if (token.Is(op))
                return true;
        return false;
    }

    ExprPtr Binary(int level, int depth)
    {
        if (level == 4)
            return Unary(depth);
        ExprPtr left = Binary(level + 1, depth);
        while (left && IsOperatorOfLevel(Peek(), level)) {
            auto node = std::make_unique<Expr>();
            node->kind = Expr::Binary;
            node->text = Next().text;
            ExprPtr right = Binary(level + 1, depth);
            if (!right)
                return nullptr;
            node->operands.push_back(std::move(left));
            node->operands.push_back(std::move(right));
            if (!Deepen(*node))
                return nullptr;
            left = std::move(node);
        }
        return left;
    }

    ExprPtr Unary(int depth)
    {
        if (TooDeep(depth))
            return nullptr;
        const Token& token = Peek();
        // A minus written right before a number is part of that number, so
        // that the smallest number can be written.
        if (token.Is("-") && Peek(1).kind == Token::Number && Peek(1).begin == token.end) {
            Next();
            return NumberLiteral(Next().text, true);
        }
        if (token.Is("!") || token.Is("-") || token.Is("+")) {
            const std::string op = Next().text;
            ExprPtr operand = Unary(depth + 1);
            if (!operand || op == "+")
                return operand;
            auto node = std::make_unique<Expr>();
            node->kind = Expr::Unary;
            node->text = op;
            node->operands.push_back(std::move(operand));
            return Deepen(*node) ? std::move(node) : nullptr;
        }
        return Primary(depth);
    }

    ExprPtr NumberLiteral(const std::string& digits, bool negative)
    {
        // Leading zeros carry no value; more than ten digits never fit.
        const size_t first = digits.find_first_not_of('0');
        const std::string significant = first == std::string::npos ? "" : digits.substr(first);
        unsigned long long value = 0;
        if (significant.size() <= 10)
            for (char c : significant)
                value = value * 10 + unsigned(c - '0');
        const unsigned long long limit = negative ? 2147483648ull : 2147483647ull;
        if (significant.size() > 10 || value > limit) {
            Fail(DIAG_MALFORMED_VALUE, "the number " + std::string(negative ? "-" : "") + digits +
                                           " does not fit 32 bits");
            return nullptr;
        }
        auto node = std::make_unique<Expr>();
        node->kind = Expr::Number;
        node->number = negative ? int32_t(-(long long)value) : int32_t(value);
        return node;
    }

    ExprPtr Primary(int depth)
    {
        const Token& token = Peek();
        if (token.kind == Token::Number)
            return NumberLiteral(Next().text, false);
        if (token.kind == Token::Text) {
            if (token.text.size() > 65535) {
                Fail(DIAG_LIMIT, "a text literal is longer than 65535 bytes");
                return nullptr;
            }
            auto node = std::make_unique<Expr>();
            node->kind = Expr::Text;
            node->text = Next().text;
            return node;
        }
        if (token.IsWord("true") || token.IsWord("false")) {
            auto node = std::make_unique<Expr>();
            node->kind = Expr::Number;
            node->number = token.IsWord("true") ? 1 : 0;
            Next();
            return node;
        }
        if (token.kind == Token::Name && !IsReservedWord(token.lower)) {
            auto node = std::make_unique<Expr>();
            node->kind = Expr::Name;
            node->text = token.text;
            node->lower = token.lower;
            Next();
            if (!Accept("("))
                return node;
            node->kind = Expr::Call;
            if (Accept(")"))
                return node;
            for (;;) {
                ExprPtr argument = Binary(0, depth + 1);
                if (!argument)
                    return nullptr;
                node->operands.push_back(std::move(argument));
                if (Accept(")"))
                    return Deepen(*node) ? std::move(node) : nullptr;
                if (!Accept(",")) {
                    Fail(DIAG_SYNTAX, "expected ',' or ')' in the arguments of '" + node->text +
                                          "' but found " + Peek().Describe());
                    return nullptr;
                }
            }
        }
        if (token.Is("(")) {
            Next();
            ExprPtr inner = Binary(0, depth + 1);
            if (!inner || !Expect(")"))
                return nullptr;
            return inner;
        }
        Fail(DIAG_MALFORMED_VALUE, "expected a value but found " + token.Describe());
        return nullptr;
    }

    const std::vector<Token>& tokens_;
    size_t pos_ = 0;
    int line_;
    Diagnostics& diagnostics_;
};

// True when the line's last token is the '{' that opens a block.
bool OpensBlock(const std::vector<Token>& tokens)
{
    return tokens.size() >= 2 && tokens[tokens.size() - 2].Is("{");
}

// The same guess for a line that could not be split into tokens.
bool RawLineOpensBlock(const std::string& line)
{
    const size_t last = line.find_last_not_of(" \t");
    return last != std::string::npos && line[last] == '{';
}

// True when a line that could not be split into tokens begins with the
// word "if" (in any case): its block is an if, so an else may follow it.
bool RawLineStartsWithIf(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.size() - first < 2 || LowerName(line.substr(first, 2)) != "if")
        return false;
    const size_t after = first + 2;
    if (after == line.size())
        return true;
    return !IsNameCharacter(line[after]);
}

// A statement line that is not a declaration, an event header, 'else' or
// '}'. False after reporting a fault.
bool ParseStatement(LineReader& in, int line, Stmt& stmt)
{
    stmt.line = line;
    const Token& first = in.Peek();
    if (first.IsWord("if") || first.IsWord("while")) {
        stmt.kind = first.IsWord("if") ? Stmt::If : Stmt::While;
        in.Next();
        stmt.condition = in.Expression();
        return stmt.condition && in.Expect("{") && in.ExpectEnd();
    }
    if (first.IsWord("for")) {
        stmt.kind = Stmt::For;
        in.Next();
        std::string stepField, stepLower;
        if (!in.Expect("(") ||
            !in.ExpectName(stmt.field, stmt.fieldLower, "expected the field that counts"))
            return false;
        if (in.Peek().Is("(")) {
            in.Fail(DIAG_FIELD_NAME, "a for statement counts with a field, not with '" + stmt.field + "()'");
            return false;
        }
        if (!in.Expect("=") || !(stmt.value = in.Expression()) || !in.Expect(";"))
            return false;
        if (!(stmt.condition = in.Expression()) || !in.Expect(";"))
            return false;
        if (!in.ExpectName(stepField, stepLower, "expected the field that counts"))
            return false;
        if (!in.Expect("+=") || !(stmt.step = in.Expression()) || !in.Expect(")"))
            return false;
        if (!in.Expect("{") || !in.ExpectEnd())
            return false;
        if (stepLower != stmt.fieldLower) {
            in.Fail(DIAG_FOR_FORM, "a for statement adds to the field it sets ('" + stmt.field +
                                       "', not '" + stepField + "')");
            return false;
        }
        return true;
    }
    if (first.kind == Token::Name && !IsReservedWord(first.lower)) {
        const Token& second = in.Peek(1);
        if (second.Is("=") || second.Is("+=")) {
            stmt.kind = second.Is("=") ? Stmt::Assign : Stmt::Add;
            stmt.field = first.text;
            stmt.fieldLower = first.lower;
            in.Next();
            in.Next();
            stmt.value = in.Expression();
            return stmt.value && in.ExpectEnd();
        }
        if (second.Is("(")) {
            stmt.kind = Stmt::Call;
            stmt.call = in.Expression();
            if (!stmt.call)
                return false;
            if (stmt.call->kind != Expr::Call) {
                in.Fail(DIAG_SYNTAX, "a statement cannot start with a calculation");
                return false;
            }
            return in.ExpectEnd();
        }
        in.Fail(DIAG_SYNTAX, "expected '=', '+=' or '(' after '" + first.text + "' but found " +
                                 second.Describe());
        return false;
    }
    if (first.kind == Token::Name) {
        if (in.Peek(1).Is("=") || in.Peek(1).Is("+="))
            in.Fail(DIAG_FIELD_NAME, "'" + first.text + "' is a reserved word, not a field");
        else
            in.Fail(DIAG_SYNTAX, "a statement cannot start with '" + first.text + "'");
        return false;
    }
    in.Fail(DIAG_SYNTAX, "a statement cannot start with " + first.Describe());
    return false;
}

// "var NAME" or "var NAME{SIZE}". False when not even the name could be
// read; a fault after the name is reported but the field is kept, so that
// its uses are not reported as well.
bool ParseDeclaration(LineReader& in, FieldDecl& field)
{
    in.Next(); // var
    if (!in.ExpectName(field.name, field.nameLower, "expected the name of the field"))
        return false;
    if (!in.Accept("{")) {
        in.ExpectEnd();
        return true;
    }
    field.size = 1; // stands in for a size that cannot be read
    const Token& size = in.Peek();
    if (size.kind != Token::Number) {
        in.Fail(DIAG_MALFORMED_VALUE, "expected the size of the text field but found " + size.Describe());
        return true;
    }
    const std::string digits = in.Next().text;
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos || digits.size() - first > 5 ||
        std::stol(digits.substr(first)) > 65535) {
        in.Fail(DIAG_MALFORMED_VALUE, "the size of a text field is 1 to 65535 bytes, not " + digits);
        return true;
    }
    field.size = int(std::stol(digits.substr(first)));
    if (in.Expect("}"))
        in.ExpectEnd();
    return true;
}

// An open block while the lines are read.
struct Frame {
    enum Kind { Event, If, Else, While, For, Ignored };
    Kind kind = Ignored;
    int line = 0;
    std::vector<Stmt>* body = nullptr; // where the block's statements go
    Stmt* statement = nullptr;         // If: the statement, for a following else
    bool fromIf = false;               // Ignored: the line began with "if"
    // Ignored blocks (their opening line was faulty, or stands outside
    // every event function) still hold their lines, to keep the nesting.
    std::unique_ptr<std::vector<Stmt>> ignored;
};

class ScriptParser {
public:
    explicit ScriptParser(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

    Program Parse(const std::string& source)
    {
        size_t start = source.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        int line = 0;
        while (start < source.size() && !diagnostics_.Stopped()) {
            size_t end = source.find('\n', start);
            if (end == std::string::npos)
                end = source.size();
            std::string text = source.substr(start, end - start);
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            ParseLine(text, ++line);
            start = end + 1;
        }
        for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame)
            ReportUnclosed(*frame);
        ClearFrames();
        return std::move(program_);
    }

private:
    void ReportUnclosed(const Frame& frame)
    {
        static const char* const names[] = { "event function", "if", "else", "while", "for",
                                             "block" };
        diagnostics_.Error(frame.line, DIAG_UNCLOSED_BLOCK,
                           std::string("the ") + names[frame.kind] + " opened here is never closed by '}'");
    }

    void PushIgnored(int line, bool fromIf)
    {
        Frame frame;
        frame.kind = Frame::Ignored;
        frame.line = line;
        frame.fromIf = fromIf;
        frame.ignored = std::make_unique<std::vector<Stmt>>();
        frame.body = frame.ignored.get();
        frames_.push_back(std::move(frame));
        ++ignoredOpen_;
    }

    void Push(Frame::Kind kind, int line, std::vector<Stmt>* body, Stmt* statement = nullptr)
    {
        if (frames_.size() >= MAX_NESTING || ignoredOpen_ > 0) {
            // Said once, for the block that goes too deep; what lies inside
            // it is read only to keep the nesting.
            if (ignoredOpen_ == 0)
                diagnostics_.Error(line, DIAG_LIMIT, "blocks are nested more than " +
                                                         std::to_string(int(MAX_NESTING)) + " levels deep");
            PushIgnored(line, kind == Frame::If);
            return;
        }
        Frame frame;
        frame.kind = kind;
        frame.line = line;
        frame.body = body;
        frame.statement = statement;
        frames_.push_back(std::move(frame));
    }

    void ParseLine(const std::string& text, int line)
    {
        std::vector<Token> tokens;
        if (!LexLine(text, line, tokens, diagnostics_)) {
            closedIf_ = nullptr;
            closedIgnoredIf_ = false;
            if (RawLineOpensBlock(text))
                PushIgnored(line, RawLineStartsWithIf(text));
            return;
        }
        if (tokens.front().kind == Token::End)
            return; // blank or comment only
        LineReader in(tokens, line, diagnostics_);
        const Token& first = tokens.front();

        if (first.Is("}")) {
            CloseBlock(in, tokens, line);
            return;
        }
        Stmt* closedIf = closedIf_;
        const bool closedIgnoredIf = closedIgnoredIf_;
        closedIf_ = nullptr;
        closedIgnoredIf_ = false;

        if (first.IsWord("else")) {
            ParseElse(in, tokens, line, closedIf, closedIgnoredIf);
            return;
        }
        if (first.IsWord("var")) {
            FieldDecl field;
            field.line = line;
            if (!ParseDeclaration(in, field))
                return;
            if (!frames_.empty() || !program_.events.empty())
                diagnostics_.Error(line, DIAG_LATE_DECLARATION,
                                   "declarations come before the first event function");
            // Kept even when late, so that its uses are not reported as well.
            program_.fields.push_back(field);
            return;
        }
        if (first.IsWord("event")) {
            for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame)
                ReportUnclosed(*frame);
            ClearFrames();
            EventFunc event;
            event.line = line;
            if (ParseEventLine(tokens, event)) {
                program_.events.push_back(std::move(event));
                Push(Frame::Event, line, &program_.events.back().body);
                return;
            }
            if (OpensBlock(tokens))
                PushIgnored(line, false);
            return;
        }

        Stmt stmt;
        const bool outside = frames_.empty();
        if (outside) {
            diagnostics_.Error(line, DIAG_OUTSIDE_EVENT,
                               "statements belong inside an event function");
            if (OpensBlock(tokens))
                PushIgnored(line, first.IsWord("if"));
            return;
        }
        if (!ParseStatement(in, line, stmt)) {
            if (OpensBlock(tokens))
                PushIgnored(line, first.IsWord("if"));
            return;
        }
        std::vector<Stmt>& body = *frames_.back().body;
        body.push_back(std::move(stmt));
        Stmt& added = body.back();
        switch (added.kind) {
        case Stmt::If:
            Push(Frame::If, line, &added.body, &added);
            break;
        case Stmt::While:
            Push(Frame::While, line, &added.body);
            break;
        case Stmt::For:
            Push(Frame::For, line, &added.body);
            break;
        default:
            break;
        }
    }

    // "event NAME(PARAMETER) {": the line less its brace must be a header.
    bool ParseEventLine(const std::vector<Token>& tokens, EventFunc& event)
    {
        if (OpensBlock(tokens)) {
            std::vector<Token> header(tokens.begin(), tokens.end() - 2);
            header.push_back(tokens.back());
            if (ParseEventHeader(header, event))
                return true;
        }
        LineReader in(tokens, event.line, diagnostics_);
        in.Next(); // event
        std::string name, parameter, lower;
        if (!in.ExpectName(name, lower, "expected the name of the event", DIAG_SYNTAX) ||
            !in.Expect("("))
            return false;
        if (in.Peek().kind == Token::Name &&
            !in.ExpectName(parameter, lower, "expected the name of the event's parameter",
                           DIAG_SYNTAX))
            return false;
        if (in.Expect(")") && in.Expect("{") && in.ExpectEnd())
            in.Fail(DIAG_SYNTAX, "expected 'event NAME(PARAMETER) {'");
        return false;
    }

    // "else {" after the '}' of `closedIf`; the reader stands at "else".
    void ParseElse(LineReader& in, const std::vector<Token>& tokens, int line, Stmt* closedIf,
                   bool closedIgnoredIf)
    {
        in.Next();
        const bool formOk = in.Expect("{") && in.ExpectEnd();
        if (closedIf && formOk) {
            closedIf->hasElse = true;
            closedIf->elseLine = line;
            Push(Frame::Else, line, &closedIf->elseBody);
            return;
        }
        if (!closedIf && !closedIgnoredIf)
            diagnostics_.Error(line, DIAG_ELSE_WITHOUT_IF, "'else' must follow the '}' that closes an if");
        if (OpensBlock(tokens))
            PushIgnored(line, false);
    }

    void PopFrame()
    {
        if (frames_.back().kind == Frame::Ignored)
            --ignoredOpen_;
        frames_.pop_back();
    }

    void ClearFrames()
    {
        frames_.clear();
        ignoredOpen_ = 0;
    }

    void CloseBlock(LineReader& in, const std::vector<Token>& tokens, int line)
    {
        in.Next();
        // "} else {" as other languages write it: said once, then read as
        // the two lines it stands for.
        const bool elseFollows = in.Peek().IsWord("else");
        if (elseFollows)
            in.Fail(DIAG_SYNTAX, "'}' and 'else {' go on lines of their own");
        else
            in.ExpectEnd();
        closedIf_ = nullptr;
        closedIgnoredIf_ = false;
        if (frames_.empty()) {
            diagnostics_.Error(line, DIAG_UNMATCHED_BRACE, "this '}' closes no block");
        } else {
            Frame& frame = frames_.back();
            if (frame.kind == Frame::If)
                closedIf_ = frame.statement;
            closedIgnoredIf_ = frame.kind == Frame::Ignored && frame.fromIf;
            PopFrame();
        }
        if (elseFollows) {
            Stmt* closedIf = closedIf_;
            const bool closedIgnoredIf = closedIgnoredIf_;
            closedIf_ = nullptr;
            closedIgnoredIf_ = false;
            Diagnostics quiet; // the line's fault is already reported
            LineReader rest(tokens, line, quiet);
            while (!rest.Peek().IsWord("else"))
                rest.Next();
            ParseElse(rest, tokens, line, closedIf, closedIgnoredIf || !closedIf);
        }
    }

    Diagnostics& diagnostics_;
    Program program_;
    std::vector<Frame> frames_;
    int ignoredOpen_ = 0;           // Ignored frames among frames_
    Stmt* closedIf_ = nullptr;      // the if whose '}' was the last line
    bool closedIgnoredIf_ = false;  // the last line closed an if that could not be read
};

} // namespace

bool ParseEventHeader(const std::vector<Token>& tokens, EventFunc& header)
{
    size_t i = 0;
    const auto at = [&](size_t k) -> const Token& { return tokens[k < tokens.size() ? k : tokens.size() - 1]; };
    if (tokens.empty() || !at(i++).IsWord("event"))
        return false;
    if (at(i).kind != Token::Name || IsReservedWord(at(i).lower))
        return false;
    header.name = at(i).text;
    header.nameLower = at(i++).lower;
    if (!at(i++).Is("("))
        return false;
    header.parameter.clear();
    header.parameterLower.clear();
    if (at(i).kind == Token::Name) {
        if (IsReservedWord(at(i).lower))
            return false;
        header.parameter = at(i).text;
        header.parameterLower = at(i++).lower;
    }
    return at(i++).Is(")") && at(i).kind == Token::End;
}

Program ParseScript(const std::string& source, Diagnostics& diagnostics)
{
    return ScriptParser(diagnostics).Parse(source);
}
