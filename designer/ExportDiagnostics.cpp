/*
 * Reads the compiler's error-output lines, turns each diagnostic's error number into a warning
 * text and puts that text on the block a caller-supplied lookup finds for the diagnostic's line.
 * ApplyDiagnostics drives the rest: ParseDiagnostic pulls out the line and error numbers,
 * TakesCompilerWarning decides whether the block's present warning may be replaced, and
 * DiagnosticWarningText builds the new one.
 */
#include "ExportDiagnostics.h"

#include <wx/regex.h>

#include <climits>

namespace {

// '(' after text holding no other '(', the line number, ')', ':', the kind,
// the error number and ':', with optional blanks between.
const wxString DiagnosticPattern =
    wxT("[^\\(]*\\(([0-9]+\\) *: *(warning|error|fatal error) *([0-9]+) *:)");

// A run of decimal digits as a number; LONG_MAX when it does not fit.
long DigitsValue(const wxString& digits)
{
    // Empty input gives 0, and reading stops at the first non-digit, so "12) : error" gives 12.
    long value = 0;
    for (wxUniChar c : digits) {
        if (c < '0' || c > '9')
            break;
        const int d = int(c.GetValue() - '0');
        // Checked before multiplying so value * 10 + d stays within LONG_MAX; one digit more than
        // fits returns LONG_MAX at once.
        if (value > (LONG_MAX - d) / 10)
            return LONG_MAX;
        value = value * 10 + d;
    }
    return value;
}

} // namespace

bool ParseDiagnostic(const wxString& line, Diagnostic* out)
{
    // Compiled once, on the first call.
    static const wxRegEx pattern(DiagnosticPattern, wxRE_EXTENDED);
    if (!pattern.IsValid() || !pattern.Matches(line))
        return false;
    if (out) {
        const long lineNumber = DigitsValue(pattern.GetMatch(line, 1));
        out->line = lineNumber == LONG_MAX ? -1 : lineNumber;
        out->number = DigitsValue(pattern.GetMatch(line, 3));
    }
    return true;
}

wxString DiagnosticWarningText(long number, const wxString& line)
{
    switch (number) {
    case 17:
        return wxT("A store field (or \"variable\" has no name, or the name is invalid)");
    case 29:
        return wxT("A parameter has invalid content");
    case 35:
        return wxT("This block cannot mix text parameters and numeric parameters");
    case 213:
        return wxT("A parameter does not have the correct type (string, number or true/false "
                   "symbol)");
    default:
        return wxString::Format(wxT("Compiler error %ld:"), number) + line.AfterLast(':');
    }
}

bool TakesCompilerWarning(const wxString& current)
{
    return current.empty() || current.StartsWith(wxT("Compiler error"));
}

int ApplyDiagnostics(const wxArrayString& errorLines,
                     const std::function<Block*(long line)>& blockOfLine)
{
    int count = 0;
    for (const wxString& text : errorLines) {
        Diagnostic d;
        if (!ParseDiagnostic(text, &d))
            continue;
        ++count;
        Block* block = blockOfLine ? blockOfLine(d.line) : nullptr;
        // A block that already holds an unexplained compiler warning takes a later diagnostic's
        // text as well; a fixed text or a warning of another kind stays.
        if (block && TakesCompilerWarning(block->m_warning))
            block->SetWarning(DiagnosticWarningText(d.number, text));
    }
    return count;
}
