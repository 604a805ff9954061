// Text cut into lines, for tests that read files and program output line by
// line.
#pragma once

#include <string>
#include <vector>

// The lines of `text` without their line ends: the text is cut at every
// `lineEnd`, and what follows the last one is a line only when it is not
// empty. Nothing else is taken off, so a lone '\r' stays in its line.
inline std::vector<std::string> SplitLines(const std::string& text, const std::string& lineEnd = "\n")
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(lineEnd, start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + lineEnd.size();
    }
    return lines;
}
