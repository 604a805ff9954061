#include "Lexer.h"

#include "utf8.h"

#include <cstdio>

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Longest symbols first, so that "<=" is not read as "<" and "=".
const char* const kSymbols[] = { "+=", "==", "!=", "<=", ">=", "&&", "||", "(", ")", "{", "}",
                                 ",",  ";",  "=",  "<",  ">",  "+",  "-",  "!" };

// Length of the well-formed UTF-8 character at `pos` (a character cut
// short is not); 0 when there is none.
size_t CharacterLength(const std::string& line, size_t pos)
{
    int length = 0;
    bool valid = false;
    utf8_decode(line.data() + pos, line.size() - pos, &length, &valid);
    return valid ? size_t(length) : 0;
}

std::string CharacterText(const std::string& line, size_t pos)
{
    // The cast makes bytes above 0x7F compare as 0x80 to 0xFF rather than as negative values.
    const unsigned char c = (unsigned char)line[pos];
    const size_t length = CharacterLength(line, pos);
    // A well-formed character beyond ASCII is quoted whole, so a two-byte 'é' shows as one
    // character; a stray byte above 0x7F falls through to the hex form.
    if (c >= 0x80 && length > 0)
        return "'" + line.substr(pos, length) + "'";
    // A colon would cut the message where the designer reads it.
    if (c == ':')
        return "a colon";
    // Printable ASCII is quoted; control bytes and DEL take the hex form, so byte 1 reads "the
    // byte 0x01".
    if (c >= 0x21 && c < 0x7F)
        return std::string("'") + char(c) + "'";
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", c);
    return std::string("the byte ") + code;
}

} // namespace

bool IsNameCharacter(char c) { return IsLetter(c) || IsDigit(c); }

std::string LowerName(const std::string& name)
{
    std::string lower = name;
    // Only ASCII letters change, which is enough because IsLetter admits no other bytes into a
    // name.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

bool IsReservedWord(const std::string& lowerName)
{
    // The comparison is exact, so callers must pass the lower form; "If" as written would not
    // match.
    for (const char* word : { "var", "event", "if", "else", "while", "for", "true", "false" })
        if (lowerName == word)
            return true;
    return false;
}

bool Token::IsWord(const char* word) const
{
    // The kind is tested first because lower is filled only for Name tokens.
    return kind == Name && lower == word;
}

std::string Token::Describe() const
{
    switch (kind) {
    case Name:
    case Symbol:
        return "'" + text + "'";
    case Number:
        return "the number " + text;
    case Text:
        return "a text literal";
    case End:
        break;
    }
    // End tokens, and any kind not listed above, are named as the end of the line.
    return "the end of the line";
}

bool LexLine(const std::string& line, int lineNumber, std::vector<Token>& tokens,
             Diagnostics& diagnostics)
{
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        // A "//" inside a literal never gets here, because a literal is consumed whole before the
        // loop looks again.
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/')
            break; // a comment: the rest of the line
        Token token;
        token.begin = i;
        if (IsLetter(c)) {
            while (i < line.size() && IsNameCharacter(line[i]))
                ++i;
            token.kind = Token::Name;
            token.text = line.substr(token.begin, i - token.begin);
            token.lower = LowerName(token.text);
        } else if (IsDigit(c)) {
            while (i < line.size() && IsDigit(line[i]))
                ++i;
            // A digit run that runs into a letter, as in "3abc", is reported whole rather than
            // split into the number 3 and the name abc.
            if (i < line.size() && IsLetter(line[i])) {
                size_t end = i;
                while (end < line.size() && IsNameCharacter(line[end]))
                    ++end;
                diagnostics.Error(lineNumber, DIAG_MALFORMED_VALUE,
                                  "'" + line.substr(token.begin, end - token.begin) +
                                      "' is neither a number nor a name");
                return false;
            }
            token.kind = Token::Number;
            token.text = line.substr(token.begin, i - token.begin);
        } else if (c == '"') {
            token.kind = Token::Text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (line[i] == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    token.text += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '\0') {
                    diagnostics.Error(lineNumber, DIAG_MALFORMED_VALUE,
                                      "a text literal cannot hold a zero byte");
                    return false;
                }
                token.text += line[i];
                ++i;
            }
            // No byte of a character beyond ASCII is a quote or a backslash,
            // so the literal ends where the bytes say, and its text is checked
            // whole by the project's one UTF-8 check.
            if (!utf8_valid(token.text.data(), token.text.size())) {
                diagnostics.Error(lineNumber, DIAG_MALFORMED_VALUE,
                                  "a text literal holds bytes that are not UTF-8 text");
                return false;
            }
            if (!closed) {
                diagnostics.Error(lineNumber, DIAG_MALFORMED_VALUE,
                                  "a text literal is not closed by a double quote");
                return false;
            }
        } else if (line.compare(i, 5, "%var%") == 0) {
            // The designer leaves this marker where a block names no store
            // field; said as the missing field name it is.
            diagnostics.Error(lineNumber, DIAG_FIELD_NAME,
                              "a field name is missing where '%var%' stands");
            return false;
        } else {
            // The first match in kSymbols wins, which is why the two-character symbols are listed
            // first.
            for (const char* symbol : kSymbols) {
                if (line.compare(i, std::char_traits<char>::length(symbol), symbol) == 0) {
                    token.kind = Token::Symbol;
                    token.text = symbol;
                    i += token.text.size();
                    break;
                }
            }
            // A token starts as End, so a kind that is still not Symbol means no symbol matched.
            if (token.kind != Token::Symbol) {
                diagnostics.Error(lineNumber, DIAG_CHARACTER,
                                  CharacterText(line, i) +
                                      " may only stand inside a text literal or a comment");
                return false;
            }
        }
        token.end = i;
        tokens.push_back(token);
    }
    Token end;
    // The End token is empty and sits at the line's length, so a message about it points just past
    // the last character.
    end.begin = end.end = line.size();
    tokens.push_back(end);
    return true;
}
