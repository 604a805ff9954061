// Reading script files back: the description from the header comment and
// the design text from the design block.
#include "Script.h"
#include "ScriptText.h"

namespace {

// A design line whose TABs an editor turned into blanks: outside quoted
// parts every run of two or more blanks becomes one TAB again.
wxString RepairBlockLine(const wxString& line)
{
    // Quote state is tracked so blanks inside quoted parts survive. A backslash inside quotes is
    // copied together with the next character, so an escaped quote does not end the part. Example:
    // a   b "x  y" becomes a, TAB, b "x  y", and a single blank stays a blank.
    wxString out;
    bool inDouble = false, inSingle = false;
    for (size_t i = 0; i < line.length(); ++i) {
        const wxUniChar c = line[i];
        if ((inDouble || inSingle) && c == '\\' && i + 1 < line.length()) {
            out += c;
            out += line[++i];
        } else if (c == '"' && !inSingle) {
            inDouble = !inDouble;
            out += c;
        } else if (c == '\'' && !inDouble) {
            inSingle = !inSingle;
            out += c;
        } else if (c == ' ' && !inDouble && !inSingle && i + 1 < line.length() && line[i + 1] == ' ') {
            while (i + 1 < line.length() && line[i + 1] == ' ')
                ++i;
            out += '\t';
        } else {
            out += c;
        }
    }
    return out;
}

// The text's lines; LF, CR LF and a lone CR all end a line.
wxArrayString SplitLines(const wxString& text)
{
    // A line ending at the very end of the text adds no empty line after it: "a\r\nb\n" gives a
    // and b, while "a\n\nb" keeps the empty middle line.
    wxArrayString lines;
    wxString line;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '\r' || c == '\n') {
            lines.Add(line);
            line.clear();
            if (c == '\r' && i + 1 < text.length() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.Add(line);
    return lines;
}

} // namespace

wxString ReadScript(const wxString& path, wxString* description, int* readError)
{
    wxString result, desc, text;
    if (ReadScriptText(path, text, readError)) {
        const wxString name = ScriptFileName(path);
        // The description is searched for only when asked for. It starts at a leading comment line
        // holding the file name after its first character, and the comment lines after it are its
        // lines until the first non-comment line. While the description is still empty, the "//"
        // separator adds nothing.
        bool inDescription = description != nullptr;
        bool nameMatched = false;
        bool inBlock = false;
        for (wxString line : SplitLines(text)) {
            line.Trim(true);
            if (line.length() < 2 || !line.StartsWith("//")) {
                inBlock = inDescription = false;
                continue;
            }
            if (inDescription) {
                if (!nameMatched) {
                    const size_t at = line.find(name, 1);
                    if (at != wxString::npos && at >= 1)
                        nameMatched = true;
                    else
                        inDescription = false;
                } else {
                    const wxString part = line.Mid(2).Trim(false);
                    if (desc.empty())
                        desc = part;
                    else
                        desc << '\n' << part;
                }
            }
            if (line.Left(8) == "//-Begin") {
                inBlock = true;
                // The model keeps its brackets: "//-Begin [M]" puts "[M]" and a line break first;
                // a bare "//-Begin" gives no model line.
                if (line.length() > 9 && line[9] == '[')
                    result = line.Mid(9) + "\n";
                continue;
            }
            if (line == "//-End")
                break;
            if (!inBlock)
                continue;
            if (!line.StartsWith("//- ")) {
                result.clear(); // a damaged design block
                break;
            }
            wxString blockLine = line.Mid(4);
            // Lines that already hold a TAB are kept as they are; only lines without one are
            // repaired.
            if (!blockLine.Contains("\t"))
                blockLine = RepairBlockLine(blockLine);
            result << blockLine << '\n';
        }
    }
    if (description)
        *description = desc;
    return result;
}
