/*
 * Collects and formats compiler diagnostics. Error and Warning append to one list. Error keeps
 * nothing past MAX_ERRORS and sets the stopped flag instead. Sorted returns a copy ordered by
 * line, for printing.
 */
#include "VeskccDiagnostics.h"

#include <algorithm>

std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic)
{
    const char* kind = diagnostic.severity == Severity::Warning ? "warning"
                       : diagnostic.severity == Severity::Error ? "error"
                                                                : "fatal error";
    return file + "(" + std::to_string(diagnostic.line) + ") : " + kind + " " +
           std::to_string(diagnostic.number) + ": " + diagnostic.text;
}

void Diagnostics::Error(int line, int number, const std::string& text)
{
    if (errors_ >= MAX_ERRORS) {
        stopped_ = true;
        return;
    }
    list_.push_back({ line, Severity::Error, number, text });
    ++errors_;
}

void Diagnostics::Warning(int line, int number, const std::string& text)
{
    // Warnings have no limit and do not count toward MAX_ERRORS.
    list_.push_back({ line, Severity::Warning, number, text });
}

std::vector<Diagnostic> Diagnostics::Sorted() const
{
    std::vector<Diagnostic> sorted = list_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    // Line 0 marks no block in the designer, which still counts and lists it.
    if (stopped_)
        sorted.push_back({ 0, Severity::Fatal, DIAG_TOO_MANY_ERRORS,
                           "more than " + std::to_string(int(MAX_ERRORS)) +
                               " errors, the compilation stopped" });
    return sorted;
}
