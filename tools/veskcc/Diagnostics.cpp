/*
 * Formats diagnostics as "file(line) : kind number: text" and keeps them in the order reported,
 * counting errors but not warnings; Sorted returns a copy ordered by line.
 */
#include "Diagnostics.h"

#include <algorithm>

std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic)
{
    // Any severity other than Warning or Error prints as "fatal error".
    const char* kind = diagnostic.severity == Severity::Warning ? "warning"
                       : diagnostic.severity == Severity::Error ? "error"
                                                                : "fatal error";
    return file + "(" + std::to_string(diagnostic.line) + ") : " + kind + " " +
           std::to_string(diagnostic.number) + ": " + diagnostic.text;
}

void Diagnostics::Error(int line, int number, const std::string& text)
{
    list_.push_back({ line, Severity::Error, number, text });
    ++errors_;
}

void Diagnostics::Warning(int line, int number, const std::string& text)
{
    list_.push_back({ line, Severity::Warning, number, text });
}

std::vector<Diagnostic> Diagnostics::Sorted() const
{
    std::vector<Diagnostic> sorted = list_;
    // A stable sort keeps diagnostics of one line in the order they were reported.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    return sorted;
}
