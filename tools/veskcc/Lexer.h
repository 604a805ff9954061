// The words of one script line: names, numbers, text literals and symbols.
#pragma once

#include "VeskccDiagnostics.h"

#include <cstddef>
#include <string>
#include <vector>

struct Token {
    enum Kind { Name, Number, Text, Symbol, End };
    Kind kind = End;
    // Name: as written; Number: its digits; Text: the literal's bytes with
    // the escapes undone; Symbol: the symbol itself.
    std::string text;
    // Name: in lower case, the form in which names are compared, made once
    // here for every later comparison and lookup.
    std::string lower;
    // Byte columns of the token in its line (end is one past the last).
    size_t begin = 0, end = 0;

    bool Is(const char* symbol) const { return kind == Symbol && text == symbol; }
    // True for a name equal to the word (given in lower case) ignoring case.
    bool IsWord(const char* word) const;
    // How a message names the token: 'word', a number, a text literal, end of line.
    std::string Describe() const;
};

// A letter, digit or underscore: a character that continues a name.
bool IsNameCharacter(char c);

// ASCII lower case, the form in which names are compared.
std::string LowerName(const std::string& name);

// True for the words that can name nothing else.
bool IsReservedWord(const std::string& lowerName);

// Splits one line (without its line end) into tokens followed by an End
// token. Comments are dropped. On the first fault it reports it and
// returns false; the tokens are then incomplete.
bool LexLine(const std::string& line, int lineNumber, std::vector<Token>& tokens,
             Diagnostics& diagnostics);
