// Diagnostics of the compiler: what went wrong, on which line of which file.
//
// Each one is printed as one line of the error output,
//   <file>(<line>) : error <number>: <text>
// (or "warning", "fatal error"), the form the blocks designer parses to
// put a warning on the block that wrote that line. Faults that belong to no
// line (command line, unreadable files) use line 0, so that the designer
// still counts them and stops, while marking no block.
#pragma once

#include <string>
#include <vector>

enum class Severity { Warning, Error, Fatal };

// The numbers 17, 29, 35 and 213 have fixed meanings in the designer, which
// explains them itself; every other number is shown with its text.
enum DiagnosticNumber {
    DIAG_COMMAND_LINE = 1,      // fatal: options or script path
    DIAG_SCRIPT_UNREADABLE = 2, // fatal: the script cannot be read
    DIAG_TARGET = 3,            // fatal: target description missing or faulty
    DIAG_OUTPUT = 4,            // fatal: the compiled file cannot be written
    DIAG_TOO_MANY_ERRORS = 5,   // fatal: the compilation stopped after MAX_ERRORS errors
    DIAG_FIELD_NAME = 17,       // a field name is missing, invalid, unknown or read-only
    DIAG_MALFORMED_VALUE = 29,  // a literal or an operand is malformed or out of range
    DIAG_TEXT_NUMBER_MIX = 35,  // text where a number is needed, or the reverse
    DIAG_UNUSED_FIELD = 60,     // warning: a field is declared but never used
    DIAG_SYNTAX = 101,          // the line is no statement of the language
    DIAG_CHARACTER = 102,       // a character that may not stand outside text literals
    DIAG_UNKNOWN_FUNCTION = 103,
    DIAG_ARGUMENT_COUNT = 104,
    DIAG_UNKNOWN_EVENT = 105,
    DIAG_EVENT_TWICE = 106,
    DIAG_EVENT_PARAMETER = 107,
    DIAG_LATE_DECLARATION = 108, // a declaration after the first event function
    DIAG_OUTSIDE_EVENT = 109,    // a statement outside every event function
    DIAG_UNMATCHED_BRACE = 110,
    DIAG_UNCLOSED_BLOCK = 111,
    DIAG_ELSE_WITHOUT_IF = 112,
    DIAG_FOR_FORM = 113,
    DIAG_LIMIT = 114,            // beyond what the compiled form or the device holds
    DIAG_ARGUMENT_KIND = 213,    // an argument of the wrong kind for a system function
};

// Errors reported before the compilation stops: a file of nothing but
// faults must not make the compiler, nor the designer's list, grow without
// end.
enum { MAX_ERRORS = 100 };

struct Diagnostic {
    int line = 0;
    Severity severity = Severity::Error;
    int number = 0;
    std::string text;
};

// "<file>(<line>) : <kind> <number>: <text>"
std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic);

class Diagnostics {
public:
    // An error beyond the first MAX_ERRORS is not kept; it stops the
    // compilation instead.
    void Error(int line, int number, const std::string& text);
    void Warning(int line, int number, const std::string& text);

    bool HasErrors() const { return errors_ > 0; }
    // True once an error beyond MAX_ERRORS was reported: the compilation
    // goes no further.
    bool Stopped() const { return stopped_; }
    // All of them ordered by line; those of one line in the order reported.
    // When the compilation stopped, the diagnostic that says so comes last.
    std::vector<Diagnostic> Sorted() const;

private:
    std::vector<Diagnostic> list_;
    int errors_ = 0;
    bool stopped_ = false;
};
