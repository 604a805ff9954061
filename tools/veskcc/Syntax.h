// The parsed program: declarations and event functions with their
// statements, each remembering its script line. Names are kept as written,
// for messages, and in the lower case the lexer made once, in which they
// are compared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Expr {
    enum Kind { Number, Text, Name, Call, Unary, Binary };
    Kind kind = Number;
    int32_t number = 0;    // Number
    std::string text;      // Text: the bytes; Name, Call: the name; Unary, Binary: the operator
    std::string lower;     // Name, Call: the name in lower case
    std::vector<std::unique_ptr<Expr>> operands; // Call: the arguments; Unary: 1; Binary: 2
    int depth = 1;         // levels of the tree below and including this node
};
using ExprPtr = std::unique_ptr<Expr>;

struct Stmt {
    enum Kind { Assign, Add, Call, If, While, For };
    Kind kind = Assign;
    int line = 0;
    std::string field;   // Assign, Add, For: the field as written,
    std::string fieldLower; //   and in lower case
    ExprPtr value;       // Assign, Add: the value; For: the start value
    ExprPtr condition;   // If, While, For
    ExprPtr step;        // For: the amount added after each round
    ExprPtr call;        // Call
    std::vector<Stmt> body;
    bool hasElse = false; // If: an "else" follows
    int elseLine = 0;
    std::vector<Stmt> elseBody;
};

struct FieldDecl {
    std::string name;
    std::string nameLower;
    int size = 0; // 0 for a number field, else the text field's size in bytes
    int line = 0;
};

struct EventFunc {
    std::string name;
    std::string parameter; // empty when the parentheses are empty
    std::string nameLower, parameterLower;
    int line = 0;
    std::vector<Stmt> body;
};

struct Program {
    std::vector<FieldDecl> fields;
    std::vector<EventFunc> events;
};
