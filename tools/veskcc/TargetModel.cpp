/*
 * Reads a target description into a TargetModel. ReadTargetModel clears the model, takes the model
 * name from the file name and checks that the path opens as a regular file, then lets IniFile
 * parse it. ReadEvents fills the events from the headers of the event tools. ReadFunctions runs
 * only after that succeeds, and fills the system functions from the settings' list and the
 * [SysFunc] section. The first fault ends the reading with one message in `error`.
 */
#include "TargetModel.h"

#include "FileSafety.h"
#include "IniFile.h"
#include "Lexer.h"
#include "Parser.h"
#include "TargetFile.h"
#include "TargetFolders.h"
#include "ToolInfo.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <cstdio>
#include <memory>

namespace {

// This section holds one line of argument kinds per system function, looked up by the function's
// lower-case name.
const char kSysFuncSection[] = "SysFunc";

// Case and the spaces around each word are ignored, and a blank value means no arguments. Empty
// words are returned by the tokenizer, so "number,,text" fails with an empty `bad`. Example: "
// Field , TEXT" gives TextField, then Text.
bool ParseKinds(const wxString& value, std::vector<ArgKind>& kinds, wxString& bad)
{
    kinds.clear();
    if (value.Strip(wxString::both).empty())
        return true;
    wxStringTokenizer words(value, ",", wxTOKEN_RET_EMPTY_ALL);
    while (words.HasMoreTokens()) {
        const wxString word = words.GetNextToken().Strip(wxString::both).Lower();
        if (word == "number")
            kinds.push_back(ArgKind::Number);
        else if (word == "text")
            kinds.push_back(ArgKind::Text);
        else if (word == "field")
            kinds.push_back(ArgKind::TextField);
        else {
            bad = word;
            return false;
        }
    }
    return true;
}

// True when the text is one name that is not a reserved word; gives the
// name in lower case.
bool ReadName(const std::string& text, std::string& lower)
{
    std::vector<Token> tokens;
    Diagnostics ignored;
    // Exactly two tokens are wanted: the name and the token that ends the line, so "a b" fails.
    // Lexing faults are dropped and only make the result false.
    if (!LexLine(text, 0, tokens, ignored) || tokens.size() != 2 ||
        tokens[0].kind != Token::Name || IsReservedWord(tokens[0].lower))
        return false;
    lower = tokens[0].lower;
    return true;
}

bool ReadEvents(const IniFile& file, TargetModel& target, std::string& error)
{
    // Only the event tools matter here, read as the designer reads them.
    const TargetCategory& events = target_categories[0];
    // Keys are read by index until GetKey gives an empty key, which ends the section.
    for (int index = 0;; ++index) {
        const wxString key = file.GetKey(events.section, index);
        if (key.empty())
            break;
        const std::unique_ptr<ToolInfo> tool(
            NewToolRecord(file, events.word, key, file.GetString(events.section, key)));
        const std::string header = tool->templates[TEMPLATE_EVENT].utf8_string();
        std::vector<Token> tokens;
        Diagnostics ignored;
        EventFunc read;
        // The tool's event template must lex and parse as an event header. Of it, only the
        // lower-case name, the parameter and the boot flag are kept.
        if (!LexLine(header, 0, tokens, ignored) || !ParseEventHeader(tokens, read)) {
            error = "the event tool '" + key.utf8_string() +
                    "' has no header of the form 'event NAME(PARAMETER)'";
            return false;
        }
        TargetEvent event;
        event.name = read.nameLower;
        event.parameter = read.parameter;
        event.parameterLower = read.parameterLower;
        event.boot = (tool->flags & TFLAG_BOOT) != 0;
        // Names are compared in lower case, so two tools whose names differ only in case collide.
        if (target.FindEvent(event.name)) {
            error = "two event tools open the event function '" + event.name + "'";
            return false;
        }
        target.events.push_back(event);
    }
    if (target.events.empty()) {
        error = "the target names no events";
        return false;
    }
    return true;
}

bool ReadFunctions(const IniFile& file, TargetModel& target, std::string& error)
{
    const TargetSettings settings = ReadTargetSettings(file);
    for (const wxString& written : settings.sysfuncs) {
        std::string name;
        // The 255-byte cap is the most that a one-byte length can hold.
        if (!ReadName(written.utf8_string(), name) || name.size() > 255) {
            error = "the system function name '" + written.utf8_string() + "' is not a valid name";
            return false;
        }
        if (target.FindFunction(name))
            continue; // named twice: one function
        // A value no INI line can hold tells a missing key from an empty value.
        const wxString missing = "\n";
        wxString kinds = file.GetString(kSysFuncSection, wxString::FromUTF8(name), missing);
        if (kinds == missing) {
            // No default: a guess at the kinds would let wrong calls pass.
            error = "the system function '" + name +
                    "' has no line in the [SysFunc] section that gives the kinds of its arguments";
            return false;
        }
        SystemFunction function;
        function.name = name;
        wxString bad;
        if (!ParseKinds(kinds, function.arguments, bad)) {
            error = "the [SysFunc] line of '" + name + "' names the kind '" + bad.utf8_string() +
                    "' (known kinds are number, text and field)";
            return false;
        }
        // The argument count and the function count are each capped at 255, so each fits in one
        // byte.
        if (function.arguments.size() > 255) {
            error = "the system function '" + name + "' takes more than 255 arguments";
            return false;
        }
        target.functions.push_back(function);
    }
    if (target.functions.size() > 255) {
        error = "the target names more than 255 system functions";
        return false;
    }
    return true;
}

} // namespace

// Searches linearly and returns the first event whose lower-case name matches.
const TargetEvent* TargetModel::FindEvent(const std::string& lowerName) const
{
    for (const TargetEvent& event : events)
        if (event.name == lowerName)
            return &event;
    return nullptr;
}

const SystemFunction* TargetModel::FindFunction(const std::string& lowerName) const
{
    for (const SystemFunction& function : functions)
        if (function.name == lowerName)
            return &function;
    return nullptr;
}

std::string TargetModel::EventList() const
{
    std::string list;
    // The separator goes before every name but the first, as in "boot, press".
    for (const TargetEvent& event : events)
        list += (list.empty() ? "" : ", ") + event.name;
    return list;
}

bool ReadTargetModel(const std::string& path, TargetModel& target, std::string& error)
{
    // The model is reset first, so a failed read never leaves the events or functions of an
    // earlier model.
    target = TargetModel();
    const wxString widePath = wxString::FromUTF8(path);
    target.model = wxFileName(widePath).GetName().utf8_string();
    // Only a regular file is read: a FIFO or a device is never waited on.
    int readError = 0;
    FILE* readable = filesafety::OpenRegularStream(path, readError);
    if (!readable) {
        error = "the target description cannot be read";
        return false;
    }
    std::fclose(readable);
    const IniFile file(widePath);
    // The && keeps the order: functions are read only when the events were read without fault.
    return ReadEvents(file, target, error) && ReadFunctions(file, target, error);
}

std::string TargetFolderOf(const std::string& exeFolder)
{
    // The same folders, in the same order, as the designer that starts us.
    return FirstExistingFolder(TargetFolderCandidates(ProgramFolderOf(wxString::FromUTF8(exeFolder))))
        .utf8_string();
}

std::string FindTargetDescription(const std::string& targetFolder, const std::string& model)
{
    // Converts between UTF-8 and wxString around the search.
    return FindTargetFile(wxString::FromUTF8(targetFolder), wxString::FromUTF8(model)).utf8_string();
}
