/*
 * Turns a target's INI file into the designer's settings and tool records. ReadTargetSettings
 * reads the Settings section into a TargetSettings, and ApplyTargetSettings copies it into the
 * global sysfuncs and default_string_size and into the shared bounds. ReadTargetTools walks the
 * category sections of target_categories, where each key is a tool whose palette text gives its
 * caption and description. The tool's own section "<category>:<key>" gives its templates, type
 * flags and parameters, each parameter line split by SplitParameterLine.
 */
#include "TargetFile.h"

#include "Names.h"
#include "ParamBounds.h"
#include "ParamTypes.h"

#include <wx/tokenzr.h>

// Each entry pairs a palette section name with the word stored as the tool category. Since
// ReadTargetTools prepends every tool, the list ends up in reverse of this order, with the last
// compute tool first.
const TargetCategory target_categories[4] = {
    {"Event", "event"},
    {"Action", "action"},
    {"Flow", "flow"},
    {"Compute", "compute"},
};

namespace {

const char* const kSettings = "Settings";

wxArrayString SplitAtSpaces(const wxString& text)
{
    wxArrayString words;
    // wxTOKEN_STRTOK skips empty tokens, so runs of blanks give no empty words.
    wxStringTokenizer tokens(text, " ", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
        words.push_back(tokens.GetNextToken());
    return words;
}

// True when `text` holds `c` at a position after its first character; the
// position of its first occurrence goes to `at`.
bool HoldsAfterFirst(const wxString& text, wxUniChar c, size_t* at)
{
    // The search starts at position 1, so a text holding c only as its first character gives
    // false.
    if (text.find(c, 1) == wxString::npos)
        return false;
    *at = text.find(c);
    return true;
}

} // namespace

wxArrayString SplitSysFuncs(const wxString& value)
{
    return SplitAtSpaces(value);
}

int ClampDefaultString(long value)
{
    // Example: 8 and 16 both give 16, while 100 gives 100.
    return value <= 16 ? 16 : int(value);
}

TargetSettings ReadTargetSettings(const IniFile& file)
{
    TargetSettings s;
    s.label = file.GetString(kSettings, "Label");
    s.transfer = file.GetString(kSettings, "Transfer");
    s.properties = file.GetString(kSettings, "Properties");
    s.boot = file.GetString(kSettings, "Boot");
    s.sysfuncs = SplitSysFuncs(file.GetString(kSettings, "SysFunc"));
    // 100 when the key is missing, then raised to at least 16.
    s.default_string_size = ClampDefaultString(file.GetLong(kSettings, "DefaultString", 100));
    s.shared = file.GetString(kSettings, "Shared");
    return s;
}

void ApplyTargetSettings(const TargetSettings& settings, ParamBounds& shared)
{
    sysfuncs = settings.sysfuncs;
    default_string_size = settings.default_string_size;
    // Cleared first so no bounds of an earlier target remain; an empty Shared value leaves it
    // empty.
    shared.Clear();
    if (!settings.shared.empty())
        shared.Insert(settings.shared);
}

PaletteEntry SplitPaletteEntry(const wxString& key, const wxString& value)
{
    PaletteEntry entry;
    // Example: "[Beep]Plays a tone" gives caption Beep and description Plays a tone. A value
    // without a leading '[' is all description, and an empty caption falls back to the key in
    // lower case.
    const size_t close = value.find(']');
    if (value.StartsWith("[") && close != wxString::npos) {
        entry.caption = value.Mid(1, close - 1);
        entry.description = value.Mid(close + 1);
    } else {
        entry.description = value;
    }
    if (entry.caption.empty())
        entry.caption = key.Lower();
    return entry;
}

wxString DefaultFromMask(const wxString& mask)
{
    // Each cut keeps what stands before the separator, in the order ',', '~', '>'. Examples:
    // "0~255" gives 0, "a,b~c" gives a, "x>y" gives y, "_x>y" gives _x, and a result starting with
    // '*' gives the empty text.
    wxString result = mask;
    size_t at = 0;
    if (HoldsAfterFirst(result, ',', &at))
        result = result.Left(at);
    if (HoldsAfterFirst(result, '~', &at))
        result = result.Left(at);
    if (HoldsAfterFirst(result, '>', &at))
        result = result.StartsWith("_") ? result.Left(at) : result.Mid(at + 1);
    return result.StartsWith("*") ? wxString() : result;
}

ParameterLine SplitParameterLine(const wxString& label, const wxString& value)
{
    ParameterLine line;
    line.label = label;
    size_t at = 0;
    // The form is [key:mask@default]tooltip, with the '[' optional. Example: "[n_var:0~9@5]Level"
    // gives key n_var, mask 0~9, default 5 and tooltip Level. Without '@' the default comes from
    // the mask; without a ']' after the first character, the whole value is the tooltip.
    if (!HoldsAfterFirst(value, ']', &at)) {
        line.tooltip = value;
        return line;
    }
    wxString bracketed = value.Left(at);
    line.tooltip = value.Mid(at + 1);
    if (bracketed.StartsWith("["))
        bracketed.erase(0, 1);
    wxString rest;
    if (HoldsAfterFirst(bracketed, ':', &at)) {
        line.key = bracketed.Left(at);
        rest = bracketed.Mid(at + 1);
    } else {
        line.key = bracketed;
    }
    if (HoldsAfterFirst(rest, '@', &at)) {
        line.mask = rest.Left(at);
        line.defvalue = rest.Mid(at + 1);
    } else {
        line.mask = rest;
        line.defvalue = DefaultFromMask(rest);
    }
    return line;
}

uint32_t TypeFlagsFromWords(const wxString& words)
{
    uint32_t flags = 0;
    for (const wxString& word : SplitAtSpaces(words)) {
        // "boot" implies single; any other word is ignored, and words match in any case.
        if (word.CmpNoCase("single") == 0)
            flags |= TFLAG_SINGLE;
        else if (word.CmpNoCase("boot") == 0)
            flags |= TFLAG_BOOT | TFLAG_SINGLE;
    }
    return flags;
}

void ReadToolSection(const IniFile& file, ToolInfo& tool)
{
    const wxString section = tool.category + ":" + tool.key;
    // Keys are read by index until GetKey gives an empty name. Every key not starting with '.' is
    // a parameter, appended to the five parallel vectors at the same index, so one index names the
    // same parameter in each. Words from .type accumulate into the flags.
    for (int index = 0;; ++index) {
        const wxString key = file.GetKey(section, index);
        if (key.empty())
            break;
        const wxString lower = key.Lower();
        if (lower == ".syntax")
            tool.templates[TEMPLATE_SYNTAX] = file.GetString(section, key);
        else if (lower == ".config")
            tool.templates[TEMPLATE_CONFIG] = file.GetString(section, key);
        else if (lower == ".event")
            tool.templates[TEMPLATE_EVENT] = file.GetString(section, key);
        else if (lower == ".type")
            tool.flags |= TypeFlagsFromWords(file.GetString(section, key));
        else if (key.StartsWith("."))
            continue;
        else {
            const ParameterLine line = SplitParameterLine(key, file.GetString(section, key));
            tool.plabel.push_back(line.label);
            tool.pkey.push_back(line.key);
            tool.pmask.push_back(line.mask);
            tool.ptooltip.push_back(line.tooltip);
            tool.pdefault.push_back(line.defvalue);
        }
    }
}

ToolInfo* NewToolRecord(const IniFile& file, const wxString& category, const wxString& key,
                        const wxString& entry, wxString* caption)
{
    const PaletteEntry palette = SplitPaletteEntry(key, entry);
    // The record is allocated here and handed to the caller.
    auto* tool = new ToolInfo;
    tool->key = key;
    tool->category = category;
    tool->description = palette.description;
    tool->id = ToolId(category, key);
    ReadToolSection(file, *tool);
    if (caption)
        *caption = palette.caption;
    return tool;
}

int ReadTargetTools(const IniFile& file, ToolInfo& head)
{
    int count = 0;
    for (const TargetCategory& category : target_categories) {
        for (int index = 0;; ++index) {
            const wxString key = file.GetKey(category.section, index);
            if (key.empty())
                break;
            ToolInfo* tool =
                NewToolRecord(file, category.word, key, file.GetString(category.section, key));
            // Prepended after head, so the list ends in reverse reading order; head itself gets no
            // tool data here.
            tool->next = head.next;
            head.next = tool;
            ++count;
        }
    }
    return count;
}
