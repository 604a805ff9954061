#include "DesignText.h"

#include "Names.h"
#include "NumberText.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Appends the decimal digits of `number`.
void AppendNumber(wxString& out, int number)
{
    wchar_t digits[16];
    size_t n = 0;
    // Negated as unsigned, so that the most negative int keeps its digits.
    unsigned magnitude = number < 0 ? 0u - unsigned(number) : unsigned(number);
    do {
        digits[n++] = wchar_t('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (number < 0)
        out += wxUniChar('-');
    while (n)
        out += wxUniChar(digits[--n]);
}

// Appends a value as a design-text field: bare when numeric or a reserved
// name, else between double quotes. TAB, CR and LF would break the line
// structure, so each becomes a blank.
void AppendValue(wxString& out, const wxString& raw)
{
    if (IsNumericText(raw)) {
        out += raw;
        return;
    }
    const bool clean = raw.find_first_of(wxS("\t\r\n")) == wxString::npos;
    wxString cleaned;
    if (!clean) {
        cleaned = raw;
        for (wxString::iterator it = cleaned.begin(); it != cleaned.end(); ++it)
            if (*it == '\t' || *it == '\r' || *it == '\n')
                *it = ' ';
    }
    const wxString& value = clean ? raw : cleaned;
    if (IsReservedName(value)) {
        out += value;
        return;
    }
    out += wxUniChar('"');
    out += value;
    out += wxUniChar('"');
}

// Written character by character into the one text: a design's text is
// made at every recorded step, and formatting each line apart costs more
// than the rest of it.
void AppendBlockLines(const Block* block, wxString& out)
{
    const ToolInfo* tool = block->m_tool;
    AppendNumber(out, tool->id);
    out += wxUniChar('\t');
    AppendNumber(out, block->m_x);
    out += wxUniChar(' ');
    AppendNumber(out, block->m_y);
    out += wxUniChar('\t');
    AppendNumber(out, block->CountChildren());
    for (size_t i = 0; i < tool->plabel.size(); ++i) {
        out += wxUniChar('\t');
        AppendValue(out, i < block->m_params.size() ? block->m_params[i] : wxString());
    }
    out += wxUniChar('\n');
    for (const Block* c = block->m_children ? block->m_children->m_next : nullptr; c; c = c->m_next)
        AppendBlockLines(c, out);
}

// The line starting at `pos` (without its LF); moves `pos` past the LF, or
// to the end of the text when there is none.
wxString TakeLine(const wxString& text, size_t& pos)
{
    const size_t lf = text.find('\n', pos);
    const size_t end = lf == wxString::npos ? text.length() : lf;
    wxString line = text.substr(pos, end - pos);
    pos = lf == wxString::npos ? text.length() : lf + 1;
    return line;
}

std::vector<wxString> SplitTabs(const wxString& line)
{
    std::vector<wxString> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        if (tab == wxString::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Number of child lines a block line announces (0 for a line that is no
// block line).
int64_t ChildCount(const std::vector<wxString>& fields)
{
    if (fields.size() < 3)
        return 0;
    const int32_t count = IntegerOfText(fields[2]);
    return count > 0 ? count : 0;
}

// Skips `pending` block lines with their announced subtrees, without
// recursion; stops at the end of the text.
void SkipSubtrees(const wxString& text, size_t& pos, int64_t pending)
{
    while (pending > 0 && pos < text.length()) {
        const wxString line = TakeLine(text, pos);
        --pending;
        if (line.find('\t') != wxString::npos)
            pending += ChildCount(SplitTabs(line));
    }
}

int ClampPosition(int32_t v)
{
    return int(std::min<int32_t>(std::max<int32_t>(v, -DESIGN_MAX_POSITION), DESIGN_MAX_POSITION));
}

Block* ReadBlock(const wxString& text, size_t& pos, const ToolInfo* tools, int depth)
{
    const wxString line = TakeLine(text, pos);
    if (line.find('\t') == wxString::npos)
        return nullptr;
    const std::vector<wxString> fields = SplitTabs(line);
    if (fields.size() < 3)
        return nullptr;
    const int64_t children = ChildCount(fields);
    const ToolInfo* tool = tools ? FindTool(*tools, IntegerOfText(fields[0])) : nullptr;
    if (!tool || depth > DESIGN_MAX_NESTING) {
        // Drop the whole subtree, so the lines after it keep their places.
        SkipSubtrees(text, pos, children);
        return nullptr;
    }
    auto* block = new Block;
    block->m_tool = tool;
    block->m_x = ClampPosition(IntegerOfText(fields[1]));
    const size_t space = fields[1].find(' ');
    block->m_y = space == wxString::npos ? 0 : ClampPosition(IntegerOfText(fields[1].substr(space + 1)));
    for (size_t i = 3; i < fields.size(); ++i) {
        wxString value = fields[i];
        if (value.length() >= 2 && value[0] == '"' && value.Last() == '"')
            value = value.substr(1, value.length() - 2);
        block->SetParam(i - 3, value);
    }
    Block* last = nullptr;
    for (int64_t n = 0; n < children && pos < text.length(); ++n) {
        Block* child = ReadBlock(text, pos, tools, depth + 1);
        if (!child)
            continue;
        child->m_parent = block;
        (last ? last : block->GetChildRoot())->m_next = child;
        last = child;
    }
    return block;
}

// The number at `pos` as strtol reads it (blanks, a sign, digits), for
// telling audio lines (-1, -2) from block lines.
int64_t LeadingNumber(const wxString& text, size_t pos)
{
    const size_t n = text.length();
    while (pos < n && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r')))
        ++pos;
    bool negative = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    int64_t value = 0;
    for (; pos < n && IsAsciiDigit(text[pos]) && value < (int64_t(1) << 40); ++pos)
        value = value * 10 + (text[pos].GetValue() - '0');
    return negative ? -value : value;
}

} // namespace

wxString Serialize(const Block* block)
{
    wxString out;
    AppendBlockLines(block, out);
    return out;
}

Block* UnSerialize(const wxString& text, size_t& consumed, const ToolInfo* tools)
{
    size_t pos = 0;
    Block* block = ReadBlock(text, pos, tools, 1);
    consumed += pos;
    return block;
}

wxString SerializeAll(const Block& root, bool withAudio, const wxArrayString& audio_tracks,
                      bool create_playlist)
{
    wxString out;
    for (const Block* b = root.m_next; b; b = b->m_next)
        AppendBlockLines(b, out);
    if (withAudio && !audio_tracks.empty()) {
        out << wxString::Format("-1\t%d\n", create_playlist ? 1 : 0);
        for (const wxString& track : audio_tracks)
            out << "-2\t" << track << '\n';
    }
    return out;
}

DesignNesting MeasureNesting(const wxString& text)
{
    DesignNesting nesting;
    const wxString body = SplitTargetLine(text);
    // Child lines still owed to each open block, outermost first; a block
    // line's level is one more than the number of open blocks.
    std::vector<int64_t> owed;
    size_t pos = 0;
    while (pos < body.length()) {
        if (owed.empty()) {
            const int64_t number = LeadingNumber(body, pos);
            if (number == -1 || number == -2) {
                TakeLine(body, pos);
                continue;
            }
        } else {
            --owed.back();
        }
        const int64_t level = int64_t(owed.size()) + 1;
        const wxString line = TakeLine(body, pos);
        const bool isBlockLine = line.find('\t') != wxString::npos;
        if (isBlockLine) {
            nesting.deepest = std::max(nesting.deepest, level);
            if (level > DESIGN_MAX_NESTING)
                ++nesting.tooDeep;
            const int64_t children = ChildCount(SplitTabs(line));
            if (children > 0)
                owed.push_back(children);
        }
        while (!owed.empty() && owed.back() == 0)
            owed.pop_back();
    }
    return nesting;
}

wxString SplitTargetLine(const wxString& text, wxString* model)
{
    if (text.empty() || text[0] != '[')
        return text;
    const size_t lf = text.find('\n');
    if (lf == wxString::npos || lf < 2 || text[lf - 1] != ']')
        return text;
    if (model)
        *model = text.substr(1, lf - 2);
    return text.substr(lf + 1);
}

void UnSerializeAll(const wxString& text, Block& root, const ToolInfo& tools, bool withAudio,
                    wxArrayString& audio_tracks, bool& create_playlist, wxString* model)
{
    root.DeleteChain();
    if (withAudio)
        audio_tracks.clear();
    const wxString body = SplitTargetLine(text, model);
    Block* last = &root;
    size_t pos = 0;
    while (pos < body.length()) {
        const int64_t number = LeadingNumber(body, pos);
        if (number == -1 || number == -2) {
            const wxString line = TakeLine(body, pos);
            const size_t tab = line.find('\t');
            if (!withAudio || tab == wxString::npos)
                continue;
            const wxString value = line.substr(tab + 1);
            if (number == -1)
                create_playlist = StrToLong32(value) != 0;
            else
                audio_tracks.push_back(value);
            continue;
        }
        if (Block* block = ReadBlock(body, pos, &tools, 1)) {
            block->m_parent = nullptr;
            last->m_next = block;
            last = block;
        }
    }
}
