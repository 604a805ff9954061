/*
 * Checks a generated script against a small grammar, one line at a time. Declarations and events
 * come at the top level, and calls, assignments and if, else, while and for blocks come inside
 * events. Tokenize splits a line, and Checker parses the tokens by recursive descent. Declared
 * fields, the current event parameter, the stack of open blocks and whether an if just closed all
 * carry over between lines. A grammar error is thrown as Failure, caught per line and recorded
 * with its 1-based line number. A block still open at the end is reported with number 0.
 */
#include "codegen_vesk_checker.h"

#include <cctype>
#include <set>
#include <stdexcept>

namespace {

// Each byte goes through unsigned char before tolower, because a negative char, such as a UTF-8
// byte, is undefined behavior there. Every name comparison in this checker goes through this
// function, which makes them case-insensitive.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// One T_END token always closes a token list. Parsing advances only past a token of the kind it
// expects, so the position never moves beyond it.
enum TokenKind { T_NAME, T_NUMBER, T_TEXT, T_OP, T_END };

struct Token {
    TokenKind kind;
    std::string text;
};

// Thrown for one line's problem and caught only in Run. Other exceptions pass through.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The line's tokens; a comment ends the line outside text literals.
std::vector<Token> Tokenize(const std::string& line)
{
    // The first match wins, so each two-character operator is listed before its one-character
    // prefix; for example, "<=" is tried before "<" and "+=" before "+".
    static const char* const ops[] = { "||", "&&", "==", "!=", "<=", ">=", "+=", "<", ">", "+", "-",
                                       "!",  "=",  "(",  ")",  ",",  ";",  "{",  "}" };
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (line.compare(i, 2, "//") == 0) {
            break;
        } else if (IsNameStart(c)) {
            size_t e = i;
            while (e < line.size() && IsNameChar(line[e]))
                ++e;
            tokens.push_back({ T_NAME, line.substr(i, e - i) });
            i = e;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t e = i;
            while (e < line.size() && std::isdigit(static_cast<unsigned char>(line[e])))
                ++e;
            // Digits directly followed by a letter or underscore, as in "5_", are an error rather
            // than two tokens.
            if (e < line.size() && IsNameChar(line[e]))
                throw Failure("a number runs into a name");
            tokens.push_back({ T_NUMBER, line.substr(i, e - i) });
            i = e;
        } else if (c == '"') {
            std::string text;
            size_t e = i + 1;
            for (;; ++e) {
                if (e >= line.size())
                    throw Failure("a text literal is not closed");
                if (line[e] == '\\' && e + 1 < line.size() && (line[e + 1] == '"' || line[e + 1] == '\\'))
                    text += line[++e];
                else if (line[e] == '"')
                    break;
                else
                    text += line[e];
            }
            tokens.push_back({ T_TEXT, text });
            i = e + 1;
        } else {
            bool matched = false;
            for (const char* op : ops) {
                const std::string o = op;
                if (line.compare(i, o.size(), o) == 0) {
                    tokens.push_back({ T_OP, o });
                    i += o.size();
                    matched = true;
                    break;
                }
            }
            if (!matched)
                throw Failure(std::string("unexpected character '") + c + "'");
        }
    }
    tokens.push_back({ T_END, std::string() });
    return tokens;
}

class Checker {
public:
    // Function names are stored in lowercase, so calls and queries match in any case.
    Checker(const wxArrayString& sysfuncs)
    {
        for (const wxString& f : sysfuncs)
            functions.insert(Lower(f.utf8_string()));
    }

    std::vector<VeskProblem> Run(const wxString& script)
    {
        const std::string text = script.utf8_string();
        size_t start = 0;
        // The loop uses `<=` so that text after the last newline, even if empty, is checked as its
        // own line. A blank line yields only T_END and is ignored.
        for (int number = 1; start <= text.size(); ++number) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            // A CR before the newline is dropped, so CRLF scripts tokenize the same way.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            try {
                Line(line);
            } catch (const Failure& f) {
                problems.push_back({ number, std::string(f.what()) + ": " + line });
            }
            if (end == text.size())
                break;
            start = end + 1;
        }
        // One problem is reported for all blocks still open at the end, not one per block.
        if (!blocks.empty())
            problems.push_back({ 0, "a block is not closed at the end" });
        return problems;
    }

private:
    // The closing-if state lasts exactly one line. A blank or comment-only line between "}" and
    // "else" clears it, and the else then fails.
    void Line(const std::string& line)
    {
        tokens = Tokenize(line);
        pos = 0;
        const bool afterIf = closedIf;
        closedIf = false;
        if (Peek().kind == T_END)
            return;
        // With no block open, only a declaration or an event is allowed.
        if (blocks.empty()) {
            TopLevel();
            return;
        }
        // The line must hold only the "}" because of the end check below, so "} else {" fails and
        // else has to start the next line.
        if (Accept("}")) {
            closedIf = blocks.back() == "if";
            blocks.pop_back();
        } else if (AcceptName("else")) {
            if (!afterIf)
                throw Failure("else without an if just before");
            Expect("{");
            blocks.push_back("else");
        } else if (AcceptName("if") || AcceptName("while")) {
            // The lowercased keyword is pushed, so a closing "}" recognises "If" as an if as well.
            const std::string word = Lower(tokens[pos - 1].text);
            Expression();
            Expect("{");
            blocks.push_back(word);
        } else if (AcceptName("for")) {
            Expect("(");
            Field();
            Expect("=");
            Expression();
            Expect(";");
            Expression();
            Expect(";");
            Field();
            Expect("+=");
            Expression();
            Expect(")");
            Expect("{");
            blocks.push_back("for");
        } else {
            Statement();
        }
        // Every branch must leave nothing after its tokens.
        Expect(std::string());
    }

    void TopLevel()
    {
        // Declarations are allowed only before the first event. The name may not be a keyword or a
        // function, and an optional "{number}" may follow it.
        if (AcceptName("var")) {
            if (inEvents)
                throw Failure("a declaration after the first event");
            const Token name = Take(T_NAME);
            if (IsReserved(name.text))
                throw Failure("a field declared under a reserved name");
            if (Accept("{")) {
                Take(T_NUMBER);
                Expect("}");
            }
            fields.insert(Lower(name.text));
        } else if (AcceptName("event")) {
            inEvents = true;
            Take(T_NAME);
            Expect("(");
            // Each event replaces the one parameter name, so it counts as a known operand only
            // inside its own event.
            parameter.clear();
            if (Peek().kind == T_NAME)
                parameter = Lower(Take(T_NAME).text);
            Expect(")");
            Expect("{");
            blocks.push_back("event");
        } else {
            throw Failure("neither a declaration nor an event");
        }
        Expect(std::string());
    }

    void Statement()
    {
        const Token name = Take(T_NAME);
        if (Accept("(")) {
            Call(name.text);
            return;
        }
        CheckField(name.text);
        // An assignment target must be a declared field. Both "=" and "+=" are accepted, and a
        // call is checked first.
        if (!Accept("=") && !Accept("+="))
            throw Failure("a statement is neither an assignment nor a call");
        Expression();
    }

    void Call(const std::string& name)
    {
        if (!functions.count(Lower(name)))
            throw Failure("'" + name + "' is no system function");
        if (Accept(")"))
            return;
        // At least one argument is parsed here, because the empty list has already returned.
        do
            Expression();
        while (Accept(","));
        Expect(")");
    }

    void Field() { CheckField(Take(T_NAME).text); }

    void CheckField(const std::string& name)
    {
        if (!fields.count(Lower(name)))
            throw Failure("field '" + name + "' is not declared");
    }

    void Expression() { Binary(0); }

    // Each level parses the next tighter level, then loops while an operator of its own level
    // follows. This makes operators left-associative and lets comparisons chain. For example, "1 +
    // 2 == 3 || x" parses as ((1 + 2) == 3) || x.
    void Binary(int level)
    {
        static const std::vector<std::vector<std::string>> levels = {
            { "||" }, { "&&" }, { "==", "!=", "<", "<=", ">", ">=" }, { "+", "-" }
        };
        if (level == int(levels.size())) {
            Unary();
            return;
        }
        Binary(level + 1);
        for (;;) {
            bool found = false;
            for (const std::string& op : levels[size_t(level)])
                found = found || Accept(op);
            if (!found)
                return;
            Binary(level + 1);
        }
    }

    void Unary()
    {
        // Prefix operators may nest, as in "!-x".
        if (Accept("!") || Accept("-") || Accept("+")) {
            Unary();
            return;
        }
        const Token t = Peek();
        if (t.kind == T_NUMBER || t.kind == T_TEXT) {
            ++pos;
        } else if (t.kind == T_NAME) {
            ++pos;
            if (Accept("(")) {
                Call(t.text);
            } else {
                const std::string n = Lower(t.text);
                // A bare name must be true or false, the event parameter, a declared field, or a
                // function used as a query without parentheses.
                if (n != "true" && n != "false" && n != parameter && !fields.count(n) && !functions.count(n))
                    throw Failure("name '" + t.text + "' is no field, parameter or query");
            }
        } else if (Accept("(")) {
            Expression();
            Expect(")");
        } else {
            throw Failure("an operand is missing");
        }
    }

    bool IsReserved(const std::string& name) const
    {
        static const std::set<std::string> words = { "var", "event", "if", "else", "while", "for", "true", "false" };
        return words.count(Lower(name)) || functions.count(Lower(name));
    }

    const Token& Peek() const { return tokens[pos]; }

    bool Accept(const std::string& op)
    {
        if (tokens[pos].kind == T_OP && tokens[pos].text == op) {
            ++pos;
            return true;
        }
        return false;
    }

    bool AcceptName(const std::string& word)
    {
        if (tokens[pos].kind == T_NAME && Lower(tokens[pos].text) == word) {
            ++pos;
            return true;
        }
        return false;
    }

    // An operator, or, for the empty text, the end of the line.
    void Expect(const std::string& op)
    {
        // The empty text checks for T_END without consuming it. Any other operator must be
        // accepted.
        if (op.empty() ? tokens[pos].kind != T_END : !Accept(op))
            throw Failure(op.empty() ? "text after the end of the statement" : "'" + op + "' expected");
    }

    Token Take(TokenKind kind)
    {
        // Only names and numbers are ever requested, so the message covers both.
        if (tokens[pos].kind != kind)
            throw Failure(kind == T_NAME ? "a name expected" : "a number expected");
        return tokens[pos++];
    }

    // Both sets hold lowercase names and persist across lines.
    std::set<std::string> functions, fields;
    std::string parameter;
    // The keywords of the open blocks, innermost last. "}" pops the innermost one.
    std::vector<std::string> blocks;
    std::vector<Token> tokens;
    size_t pos = 0;
    bool inEvents = false;
    bool closedIf = false;
    std::vector<VeskProblem> problems;
};

} // namespace

// A new Checker is made for each call, so no state from an earlier script carries over. Problems
// come in line order, with any unclosed-block problem last.
std::vector<VeskProblem> CheckVeskScript(const wxString& script, const wxArrayString& sysfuncs)
{
    return Checker(sysfuncs).Run(script);
}
