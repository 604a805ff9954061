#include "Lexer.h"

#include <cstdio>

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Longest symbols first, so that "<=" is not read as "<" and "=".
const char* const kSymbols[] = { "+=", "==", "!=", "<=", ">=", "&&", "||", "(", ")", "{", "}",
                                 ",",  ";",  "=",  "<",  ">",  "+",  "-",  "!" };

std::string CharacterText(const std::string& line, size_t pos)
{
    const unsigned char c = (unsigned char)line[pos];
    const size_t length = Utf8CharLength(line, pos);
    if (c >= 0x80 && length > 0)
        return "'" + line.substr(pos, length) + "'";
    // A colon would cut the message where the designer reads it.
    if (c == ':')
        return "a colon";
    if (c >= 0x21 && c < 0x7F)
        return std::string("'") + char(c) + "'";
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", c);
    return std::string("the byte ") + code;
}

} // namespace

std::string LowerName(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

bool IsReservedWord(const std::string& lowerName)
{
    for (const char* word : { "var", "event", "if", "else", "while", "for", "true", "false" })
        if (lowerName == word)
            return true;
    return false;
}

bool Token::IsWord(const char* word) const
{
    return kind == Name && LowerName(text) == word;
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
    return "the end of the line";
}

size_t Utf8CharLength(const std::string& text, size_t pos)
{
    const auto byte = [&](size_t i) { return i < text.size() ? (unsigned char)text[i] : 0u; };
    const unsigned c = byte(pos);
    if (c < 0x80)
        return 1;
    size_t length;
    unsigned min, value;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2, min = 0x80, value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3, min = 0x800, value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, min = 0x10000, value = c & 0x07;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned next = byte(pos + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (next & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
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
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/')
            break; // a comment: the rest of the line
        Token token;
        token.begin = i;
        if (IsLetter(c)) {
            while (i < line.size() && (IsLetter(line[i]) || IsDigit(line[i])))
                ++i;
            token.kind = Token::Name;
            token.text = line.substr(token.begin, i - token.begin);
        } else if (IsDigit(c)) {
            while (i < line.size() && IsDigit(line[i]))
                ++i;
            if (i < line.size() && IsLetter(line[i])) {
                size_t end = i;
                while (end < line.size() && (IsLetter(line[end]) || IsDigit(line[end])))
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
                const size_t length = Utf8CharLength(line, i);
                if (length == 0) {
                    diagnostics.Error(lineNumber, DIAG_MALFORMED_VALUE,
                                      "a text literal holds bytes that are not UTF-8 text");
                    return false;
                }
                token.text.append(line, i, length);
                i += length;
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
            for (const char* symbol : kSymbols) {
                if (line.compare(i, std::char_traits<char>::length(symbol), symbol) == 0) {
                    token.kind = Token::Symbol;
                    token.text = symbol;
                    i += token.text.size();
                    break;
                }
            }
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
    end.begin = end.end = line.size();
    tokens.push_back(end);
    return true;
}
