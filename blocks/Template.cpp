// Template expansion: one block's code template turned into one script line,
// and the conditions of the flow blocks.
#include "CodeGen.h"

#include "Names.h"
#include "NumberText.h"
#include "ParamTypes.h"
#include "VariableTyping.h"

#include <string>
#include <vector>

namespace {

bool IsAsciiAlnum(wchar_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where each character of a line being expanded came from. Only template
// text is searched for placeholders, so a value that looks like a
// placeholder is never expanded again and expansion always ends.
enum Origin : char { FROM_TEMPLATE, FROM_VALUE, FROM_MARKER };

// A placeholder found in a template: "$key", or the quoted form "\"$key\""
// (a literal holding nothing but a placeholder), whose value is always
// written as text.
struct Placeholder {
    std::wstring text;
    bool quoted = false;

    bool empty() const { return text.empty(); }
    std::wstring Key() const { return quoted ? text.substr(2, text.size() - 3) : text.substr(1); }
};

struct ExpandedLine {
    std::wstring text;
    std::vector<char> origin;

    void Set(const std::wstring& t)
    {
        text = t;
        origin.assign(t.size(), FROM_TEMPLATE);
    }

    // A backslash before a quote or a backslash: the pair stands for the
    // second character and never opens or closes a literal.
    bool IsEscapePair(size_t i) const
    {
        return text[i] == '\\' && i + 1 < text.size() && origin[i + 1] == FROM_TEMPLATE
            && (text[i + 1] == '"' || text[i + 1] == '\\');
    }

    // The end (after the closing quote) of a quoted placeholder whose
    // opening quote stands at `open`; npos when there is none there.
    size_t QuotedPlaceholderEnd(size_t open) const
    {
        size_t k = open + 1;
        if (k >= text.size() || text[k] != '$' || origin[k] != FROM_TEMPLATE)
            return std::wstring::npos;
        const size_t first = ++k;
        while (k < text.size() && origin[k] == FROM_TEMPLATE && IsAsciiAlnum(text[k]))
            ++k;
        if (k == first || k >= text.size() || text[k] != '"' || origin[k] != FROM_TEMPLATE)
            return std::wstring::npos;
        return k + 1;
    }

    // The first placeholder outside double-quoted literals whose '$' is
    // template text, or, with `withQuoted`, the first quoted placeholder if
    // it comes earlier; empty when there is none. Values already put in
    // stand where a placeholder stood and leave the literals as they were,
    // so only template text opens and closes literals: a value ending in
    // an escaped backslash does not hide the placeholders after it.
    Placeholder Next(bool withQuoted) const
    {
        bool quoted = false;
        for (size_t i = 0; i < text.size(); ++i) {
            const wchar_t c = text[i];
            if (origin[i] != FROM_TEMPLATE)
                continue;
            if (IsEscapePair(i)) {
                ++i;
            } else if (c == '"') {
                if (withQuoted && !quoted && origin[i] == FROM_TEMPLATE) {
                    const size_t end = QuotedPlaceholderEnd(i);
                    if (end != std::wstring::npos)
                        return Placeholder{ text.substr(i, end - i), true };
                }
                quoted = !quoted;
            } else if (c == '$' && !quoted && origin[i] == FROM_TEMPLATE) {
                size_t end = i + 1;
                while (end < text.size() && origin[end] == FROM_TEMPLATE && IsAsciiAlnum(text[end]))
                    ++end;
                return Placeholder{ text.substr(i, end - i), false };
            }
        }
        return Placeholder();
    }

    bool MatchesAt(size_t pos, const std::wstring& what, Origin from) const
    {
        if (what.empty() || pos + what.size() > text.size() || text.compare(pos, what.size(), what) != 0)
            return false;
        for (size_t k = 0; k < what.size(); ++k)
            if (origin[pos + k] != from)
                return false;
        return true;
    }

    // Replaces every occurrence of `what` made of `from` text, left to right.
    void ReplaceAll(const std::wstring& what, Origin from, const std::wstring& with, Origin as)
    {
        std::wstring out;
        std::vector<char> outOrigin;
        for (size_t i = 0; i < text.size();) {
            if (MatchesAt(i, what, from)) {
                out += with;
                outOrigin.insert(outOrigin.end(), with.size(), as);
                i += what.size();
            } else {
                out += text[i];
                outOrigin.push_back(origin[i]);
                ++i;
            }
        }
        text.swap(out);
        origin.swap(outOrigin);
    }
};

wxString FormatNumber(const wxString& value)
{
    return wxString::Format(wxS("%d"), int(StrToLong32(value)));
}

// A numeric text written as it stands, except the empty text and a lone
// sign, which count as 0 (as the value checks take them) but are no number
// in the script.
wxString NumberOperand(const wxString& value)
{
    return value.empty() || value == wxS("+") || value == wxS("-") ? wxString(wxS("0")) : value;
}

// A double-quoted literal of the text, one pair of enclosing quotes removed
// first, backslashes and quotes escaped.
wxString StringLiteral(wxString value)
{
    if (value.length() >= 2 && value.StartsWith(wxS("\"")) && value.EndsWith(wxS("\"")))
        value = value.Mid(1, value.length() - 2);
    wxString out = wxS("\"");
    for (wxUniChar c : value) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + wxS("\"");
}

// The file name with extension, folders of either separator removed.
wxString FileNameOf(const wxString& path)
{
    const size_t slash = path.find_last_of(wxS("/\\"));
    return slash == wxString::npos ? path : path.Mid(slash + 1);
}

bool HasBit(int var, uint32_t bit)
{
    return (VariableBits(var) & bit) != 0;
}

void AddBit(int var, uint32_t bit)
{
    AddVariableBits(var, bit);
}

// A value that names store field `var`: the field's script name by its
// type, or the bare name while it has none.
wxString FieldReference(int var, const wxString& value)
{
    if (HasBit(var, 1u << VTYPE_NUMBER))
        return wxS("n_") + value;
    if (HasBit(var, 1u << VTYPE_STRING))
        return wxS("a_") + value;
    return value;
}

// The value of placeholder parameter `type` as the script writes it.
// `type` becomes PTYPE_NUMBER when a text value is written as a number.
wxString FormatValue(const wxString& value, int& type)
{
    const int var = FindVariable(value);
    switch (type) {
    case PTYPE_STRING:
        if (IsNumericText(value)) {
            type = PTYPE_NUMBER;
            return FormatNumber(value);
        }
        if (var >= 0)
            return FieldReference(var, value);
        if (IsReservedName(value))
            return value;
        return StringLiteral(value);
    case PTYPE_NUMBER:
    case PTYPE_CHOICE:
        return FormatNumber(value);
    case PTYPE_FILE:
        if (var >= 0) {
            AddBit(var, 1u << VTYPE_STRING);
            return wxS("a_") + value;
        }
        // Escaped, so that a quote in a file name cannot end the literal.
        return StringLiteral(wxS("media/") + FileNameOf(value));
    case PTYPE_NUMBER_COMBO:
        if (IsNumericText(value))
            return NumberOperand(value);
        AddBit(var, 1u << VTYPE_NUMBER);
        return wxS("n_") + value;
    case PTYPE_RANGE_COMBO:
        return IsNumericText(value) ? NumberOperand(value) : value;
    default: // PTYPE_STRING_COMBO
        return value;
    }
}

// The value of a quoted placeholder: the store field it names, written as
// a text parameter's value is, or else a text literal of the value as it
// stands (also when it is all digits, empty or a reserved name).
wxString QuotedValue(const wxString& value)
{
    const int var = FindVariable(value);
    return var < 0 ? StringLiteral(value) : FieldReference(var, value);
}

// The variable type that a placeholder's parameter gives the declared
// variable, or VTYPE_NONE when it does not decide it.
int DecidedType(int type, const wxString& value, const wxString& formatted)
{
    switch (type) {
    case PTYPE_STRING_COMBO: {
        const int var = FindVariable(value);
        if (var >= 0) {
            if (HasBit(var, 1u << VTYPE_NUMBER))
                return VTYPE_NUMBER;
            if (HasBit(var, 1u << VTYPE_STRING))
                return VTYPE_STRING;
            return VTYPE_NONE;
        }
        return IsNumericText(value) ? VTYPE_NUMBER : VTYPE_STRING;
    }
    case PTYPE_NUMBER_COMBO:
        return VTYPE_NUMBER;
    case PTYPE_FILE:
        return VTYPE_STRING;
    case PTYPE_STRING:
        if (IsReservedName(value))
            return VTYPE_SYMBOL;
        return formatted.StartsWith(wxS("n_")) ? VTYPE_NUMBER : VTYPE_STRING;
    default:
        return VTYPE_NONE;
    }
}

// Removes a leading type tag "[x...]" and returns the type it declares.
int TakeTypeTag(wxString& tmpl)
{
    if (tmpl.length() < 2 || tmpl[0] != '[')
        return VTYPE_NONE;
    const size_t close = tmpl.find(']');
    if (close == wxString::npos || close < 2)
        return VTYPE_NONE;
    const wxUniChar tag = tmpl[1];
    tmpl = tmpl.Mid(close + 1);
    if (tag == '9')
        return VTYPE_NUMBER;
    if (tag == 'z')
        return VTYPE_STRING;
    return VTYPE_NONE;
}

// The first word of a line: trimmed, cut at a blank, '(', '[', ',' or ';'.
wxString FirstWord(wxString line)
{
    line.Trim(true).Trim(false);
    const size_t cut = line.find_first_of(wxS(" ([,;"));
    return cut == wxString::npos ? line : line.Left(cut);
}

// The position of the first `what` outside double-quoted literals, from
// `from` on, which must lie outside literals; npos when there is none.
// Inside a literal a backslash before a quote or a backslash stands for that
// character.
size_t FindOutsideLiterals(const wxString& line, const wxString& what, size_t from = 0)
{
    bool quoted = false;
    for (size_t i = from; i < line.length(); ++i) {
        const wxUniChar c = line[i];
        if (!quoted && line.compare(i, what.length(), what) == 0)
            return i;
        if (c == '\\' && i + 1 < line.length() && (line[i + 1] == '"' || line[i + 1] == '\\'))
            ++i;
        else if (c == '"')
            quoted = !quoted;
    }
    return wxString::npos;
}

// Replaces every `what` outside double-quoted literals. `what` and `with`
// hold no quotes, so the literals stay where they are.
void ReplaceOutsideLiterals(wxString& line, const wxString& what, const wxString& with)
{
    if (line.find(what) == wxString::npos)
        return;
    for (size_t at = FindOutsideLiterals(line, what); at != wxString::npos;
         at = FindOutsideLiterals(line, what, at + with.length()))
        line.replace(at, what.length(), with);
}

// Folds the first "==" of the line (outside literals) when both operands
// are integers.
void FoldFirstComparison(wxString& line)
{
    const size_t eq = FindOutsideLiterals(line, wxS("=="));
    if (eq == wxString::npos || eq == 0)
        return;
    size_t leftEnd = eq;
    while (leftEnd > 0 && line[leftEnd - 1] == ' ')
        --leftEnd;
    size_t leftStart = leftEnd;
    while (leftStart > 0 && IsAsciiAlnum(line[leftStart - 1]))
        --leftStart;
    size_t rightStart = eq + 2;
    while (rightStart < line.length() && line[rightStart] == ' ')
        ++rightStart;
    size_t rightEnd = rightStart;
    while (rightEnd < line.length() && IsAsciiAlnum(line[rightEnd]))
        ++rightEnd;
    // An operand that continues with '_' is part of a name such as n_5,
    // not a number.
    const bool inName = (leftStart > 0 && line[leftStart - 1] == '_')
        || (rightEnd < line.length() && line[rightEnd] == '_');
    int32_t left = 0, right = 0;
    if (inName || leftStart == leftEnd || rightStart == rightEnd
        || !IsWholeInteger(line.Mid(leftStart, leftEnd - leftStart), &left)
        || !IsWholeInteger(line.Mid(rightStart, rightEnd - rightStart), &right))
        return;
    line = line.Left(leftStart) + (left == right ? wxS("true") : wxS("false")) + line.Mid(rightEnd);
}

// Constant conditions of generated "if" and "while" lines. Text literals
// are left as they are: a text typed as "(true)" stays that text.
void FoldConstants(wxString& line)
{
    const wxString word = FirstWord(line);
    const bool condition = word == wxS("if") || word == wxS("while");
    if (condition)
        ReplaceOutsideLiterals(line, wxS("0 == 0 || button == 0"), wxS("true"));
    ReplaceOutsideLiterals(line, wxS("(true)"), wxS("true"));
    ReplaceOutsideLiterals(line, wxS("(false)"), wxS("false"));
    if (condition) {
        FoldFirstComparison(line);
        ReplaceOutsideLiterals(line, wxS("true && "), wxS(""));
        ReplaceOutsideLiterals(line, wxS("false || "), wxS(""));
    }
}

// The value a condition compares with as a number: an empty value or a lone
// sign is 0; a counting loop's limit that is no name (a text) is written as
// a literal, so that the compiler reports the text where a number belongs
// instead of failing to read the line.
wxString ComparedOperand(const wxString& value)
{
    if (IsNumericText(value))
        return NumberOperand(value);
    if (!IsValidName(value))
        return StringLiteral(value);
    return value;
}

wxString ParamByKey(const Block* block, const wxString& key)
{
    const int index = block->m_tool->FindKey(key);
    return index < 0 ? wxString() : block->GetParam(size_t(index));
}

} // namespace

Block* FindToolBlock(Block* chain, const wxString& category, const wxString& key, const Block* after)
{
    bool passed = after == nullptr;
    for (Block* b = chain ? chain->m_next : nullptr; b; b = b->m_next) {
        if (!b->m_tool || b->m_tool->category.CmpNoCase(category) != 0
            || b->m_tool->key.CmpNoCase(key) != 0)
            continue;
        if (passed)
            return b;
        if (b == after)
            passed = true;
    }
    return nullptr;
}

wxString NextPlaceholder(const wxString& text)
{
    ExpandedLine line;
    line.Set(text.ToStdWstring());
    return wxString(line.Next(false).text);
}

bool genFromTemplate(wxArrayString& lines, Block* block, int indent, int variant)
{
    const ToolInfo* tool = block->m_tool;
    wxString tmpl = tool->templates[variant];
    if (tmpl.empty())
        return false;
    const TypingStep step(block, variant);
    const size_t child = tmpl.find(wxS("{/}"));
    if (child != wxString::npos)
        tmpl = tmpl.Left(child + 1);
    int declared = TakeTypeTag(tmpl);

    ExpandedLine line;
    line.Set((wxString(' ', size_t(4 * indent)) + tmpl).ToStdWstring());
    wxString varName;
    bool hasVar = false;
    for (Placeholder ph = line.Next(true); !ph.empty(); ph = line.Next(true)) {
        const std::wstring& p = ph.text;
        const wxString placeholder(p);
        const int index = tool->FindKey(ph.Key());
        const wxString value = index < 0 ? wxString() : block->GetParam(size_t(index));
        if (ph.quoted) {
            // A key the tool does not have reads as the empty text.
            const wxString formatted = QuotedValue(value);
            if (declared == VTYPE_NONE)
                declared = formatted.StartsWith(wxS("n_")) ? VTYPE_NUMBER : VTYPE_STRING;
            line.ReplaceAll(p, FROM_TEMPLATE, formatted.ToStdWstring(), FROM_VALUE);
            continue;
        }
        if (index < 0) {
            // A key the tool does not have reads as nothing.
            line.ReplaceAll(p, FROM_TEMPLATE, std::wstring(), FROM_VALUE);
            continue;
        }
        int type = tool->ParameterType(index);
        const wxString formatted = FormatValue(value, type);
        if (placeholder.StartsWith(wxS("$var"))) {
            varName = formatted;
            hasVar = true;
            line.ReplaceAll(p, FROM_TEMPLATE, L"%var%", FROM_MARKER);
            continue;
        }
        if (declared == VTYPE_NONE)
            declared = DecidedType(type, value, formatted);
        line.ReplaceAll(p, FROM_TEMPLATE, formatted.ToStdWstring(), FROM_VALUE);
    }
    if (hasVar && !varName.empty()) {
        const int type = declared == VTYPE_NONE ? VTYPE_NUMBER : declared;
        AddBit(FindVariable(varName), 1u << type);
        const wxString scriptName = (type == VTYPE_STRING ? wxS("a_") : wxS("n_")) + varName;
        line.ReplaceAll(L"%var%", FROM_MARKER, scriptName.ToStdWstring(), FROM_VALUE);
    }

    wxString text(line.text);
    FoldConstants(text);
    lines.Add(text);
    block->m_firstline = block->m_lastline = int(lines.size());
    return true;
}

wxString ConditionalExpression(Block* block, bool* counting)
{
    const TypingStep step(block, TYPING_CONDITION);
    if (counting)
        *counting = false;
    wxString var = ParamByKey(block, wxS("var"));
    const wxString oper = ParamByKey(block, wxS("oper"));
    wxString value = ParamByKey(block, wxS("value"));

    const bool sysfunc = IsSysFunc(var);
    if (sysfunc)
        var += wxS("()");

    static const wxChar* const operators[] = { wxS("=="), wxS("!="), wxS("<"), wxS("<="), wxS(">"), wxS(">=") };
    int32_t index = StrToLong32(oper);
    if (index < 0)
        index = 0; // a negative index is taken as the first operator
    const bool countingForm = index >= 6;
    const wxString op = countingForm ? wxS("<=") : operators[index];
    if (countingForm && counting)
        *counting = true;

    enum { CLASS_SYMBOL = VTYPE_SYMBOL, CLASS_NUMBER = VTYPE_NUMBER, CLASS_TEXT = VTYPE_STRING };
    int cls;
    if (countingForm || value.CmpNoCase(wxS("true")) == 0 || value.CmpNoCase(wxS("false")) == 0
        || IsNumericText(value))
        cls = CLASS_NUMBER;
    else if (FindVariable(value) >= 0 || IsReservedName(value))
        cls = CLASS_SYMBOL;
    else
        cls = CLASS_TEXT;

    // A query on the left is no field: it takes no type and keeps its
    // name. A field on the right is a field all the same, written by its
    // script name, or the condition would name a field that no declaration
    // gives ("ticks() == count").
    bool valueIsStringVar = false;
    const int varIndex = sysfunc ? -1 : FindVariable(var);
    const int valueIndex = cls == CLASS_SYMBOL ? FindVariable(value) : -1;
    // A counting loop runs up to a number: a field named as its limit
    // is a number field, and must be written by its script name, or the
    // loop would refer to a name that no declaration gives.
    const int limitIndex = countingForm && !IsNumericText(value) ? FindVariable(value) : -1;
    if (limitIndex >= 0) {
        AddBit(limitIndex, 1u << VTYPE_NUMBER);
        value = wxS("n_") + value;
    }
    if (valueIndex >= 0) {
        if (varIndex >= 0)
            AddVariableBits(valueIndex, VariableBits(varIndex) & ((1u << VTYPE_NUMBER) | (1u << VTYPE_STRING)));
        if (HasBit(valueIndex, 1u << VTYPE_NUMBER)) {
            value = wxS("n_") + value;
            cls = CLASS_NUMBER;
        } else if (HasBit(valueIndex, 1u << VTYPE_STRING)) {
            value = wxS("a_") + value;
            cls = CLASS_TEXT;
            valueIsStringVar = true;
        }
    }
    if (!sysfunc) {
        AddBit(varIndex, 1u << cls);
        var = (cls == CLASS_TEXT ? wxS("a_") : wxS("n_")) + var;
    }

    wxString condition;
    if (cls == CLASS_TEXT) {
        if (op != wxS("==") && op != wxS("!="))
            NoteTextComparedInOrder(block); // strequal only tells equal from not equal
        // Escaped like every other text literal, so that a quote or a
        // trailing backslash in the value cannot end the literal early.
        const wxString other = valueIsStringVar ? value : StringLiteral(value);
        condition = wxS("strequal(") + var + wxS(", ") + other + wxS(")");
        if (op == wxS("!="))
            condition = wxS("!") + condition;
    } else {
        condition = var + wxS(" ") + op + wxS(" ") + ComparedOperand(value);
    }
    if (countingForm && counting)
        condition = var + wxS(" = 1; ") + condition + wxS("; ") + var + wxS(" += 1");
    return condition;
}
