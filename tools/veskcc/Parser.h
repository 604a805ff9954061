// From script text to the parsed program: the form of every line and the
// nesting of blocks. Names, kinds and events are checked later, against the
// target (Compiler.h).
#pragma once

#include "Lexer.h"
#include "Syntax.h"
#include "VeskccDiagnostics.h"

#include <string>
#include <vector>

// Deepest nesting of blocks, and of parentheses and operators in one
// expression, that a script may use.
enum { MAX_NESTING = 200 };

// Parses the whole script (UTF-8 bytes, a byte-order mark allowed, lines
// ended by LF or CR LF). Every fault goes to `diagnostics`; the program
// holds what could be read.
Program ParseScript(const std::string& source, Diagnostics& diagnostics);

// Reads "event NAME(PARAMETER)" or "event NAME()" from the tokens of one
// line (ending with an End token, nothing after the ')') into the name and
// parameter of `header`. False when the tokens have another form.
bool ParseEventHeader(const std::vector<Token>& tokens, EventFunc& header);
