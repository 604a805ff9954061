#include "script_cases.h"

#include "TextLines.h"

#include <regex>

namespace {

const char kCase[] = "// case: ";

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

bool IsCaseLine(const std::string& line)
{
    return StartsWith(line, kCase);
}

// A line of a header after its "// case:" line. Script lines never start so,
// and a header line that only looks like one is a problem, not script.
bool IsHeaderLine(const std::string& line)
{
    return StartsWith(line, "// expect") || StartsWith(line, "// run");
}

// What a header says, before it is known to say one thing.
struct Header {
    bool clean = false;
    bool run = false;
};

// Takes one header line into the case; false when it has no known form.
bool ReadHeaderLine(const std::string& line, ScriptCase& c, Header& header)
{
    static const std::regex error("// expect error ([0-9]+) on line ([0-9]+)");
    static const std::regex run("// run ([A-Za-z_][A-Za-z0-9_]*)\\((-?[0-9]+)\\)");
    static const std::regex call("// expect call (.+)");
    std::smatch match;
    if (std::regex_match(line, match, error)) {
        c.diagnostics.emplace_back(std::stoi(match[2].str()), std::stoi(match[1].str()));
    } else if (line == "// expect no diagnostic") {
        header.clean = true;
    } else if (!header.run && std::regex_match(line, match, run)) {
        header.run = true;
        c.event = match[1].str();
        c.parameter = int32_t(std::stol(match[2].str()));
    } else if (std::regex_match(line, match, call)) {
        c.calls.push_back(match[1].str());
    } else {
        return false;
    }
    return true;
}

// The kind of result the header expects; false when it expects none or more
// than one.
bool KindOf(const ScriptCase& c, const Header& header, ScriptCase::Kind& kind)
{
    const bool faults = !c.diagnostics.empty();
    if (int(faults) + int(header.clean) + int(header.run) != 1 || (!header.run && !c.calls.empty()))
        return false;
    kind = faults ? ScriptCase::Faults : header.clean ? ScriptCase::Clean : ScriptCase::Run;
    return true;
}

} // namespace

std::vector<ScriptCase> ReadScriptCases(const std::string& text, const std::string& file,
                                        std::vector<std::string>& problems)
{
    const std::vector<std::string> lines = SplitLines(text);
    const auto problem = [&](size_t index, const std::string& what) {
        problems.push_back(file + ":" + std::to_string(index + 1) + ": " + what);
    };
    std::vector<ScriptCase> cases;
    size_t i = 0;
    while (i < lines.size() && !IsCaseLine(lines[i]))
        ++i;
    while (i < lines.size()) {
        const size_t caseLine = i;
        ScriptCase c;
        c.file = file;
        c.name = lines[i++].substr(sizeof kCase - 1);
        bool good = !c.name.empty();
        if (!good)
            problem(caseLine, "a case without a name");
        Header header;
        for (; i < lines.size() && IsHeaderLine(lines[i]); ++i) {
            if (!ReadHeaderLine(lines[i], c, header)) {
                problem(i, "a header line of no known form: " + lines[i]);
                good = false;
            }
        }
        if (good && !KindOf(c, header, c.kind)) {
            problem(caseLine, "the case '" + c.name + "' must expect errors, no diagnostic, or a run");
            good = false;
        }
        size_t end = i;
        while (end < lines.size() && !IsCaseLine(lines[end]))
            ++end;
        size_t last = end;
        while (last > i && lines[last - 1].empty())
            --last;
        for (; i < last; ++i)
            c.script += lines[i] + "\n";
        i = end;
        if (good)
            cases.push_back(std::move(c));
    }
    return cases;
}
