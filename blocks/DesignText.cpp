#include "DesignText.h"

#include "Names.h"
#include "NumberText.h"
#include "Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <unordered_map>
#include <vector>

namespace {

// Where the block-line writer puts its text: the wide text of a design,
// or its compact bytes (AppendCompactText), which the undo list keeps.
// Put takes any text, PutAscii only ASCII characters, PutNumber the
// decimal digits of a number and then the character `after` (none when 0).
struct WideSink {
    wxString& out;
    void Put(const wchar_t* text, size_t length) { out.append(text, length); }
    void PutNumber(int number, char after)
    {
        char text[16]; // an int's sign and ten digits, and `after`
        char* end = std::to_chars(text, text + sizeof text - 1, number).ptr;
        if (after)
            *end++ = after;
        PutAscii(text, size_t(end - text));
    }
    void Finish() {}
    void PutAscii(const char* text, size_t length)
    {
        wchar_t wide[16];
        while (length > 0) {
            const size_t n = std::min(length, size_t(16));
            for (size_t i = 0; i < n; ++i)
                wide[i] = wchar_t(text[i]);
            out.append(wide, n);
            text += n;
            length -= n;
        }
    }
    void Clear() { out.clear(); }
};

// Bytes are gathered in a buffer of its own and handed to the text a
// buffer at a time: a design's lines are many short fields, and a call to
// append each one costs more than the bytes. Finish hands over the rest.
struct CompactSink {
    std::string& out;
    char buffer[512];
    size_t used = 0;

    explicit CompactSink(std::string& text) : out(text) {}
    void Put(const wchar_t* text, size_t length)
    {
        for (size_t i = 0; i < length; ++i) {
            if (uint32_t(text[i]) < 0x80) {
                if (used == sizeof buffer)
                    Finish();
                buffer[used++] = char(text[i]);
            } else {
                Finish();
                AppendCompactText(out, text + i, 1);
            }
        }
    }
    // The digits go straight into the buffer: a design's text is mostly
    // small numbers.
    void PutNumber(int number, char after)
    {
        if (used + 12 > sizeof buffer)
            Finish();
        used = size_t(std::to_chars(buffer + used, buffer + sizeof buffer, number).ptr - buffer);
        if (after)
            buffer[used++] = after;
    }
    void PutAscii(const char* text, size_t length)
    {
        if (used + length > sizeof buffer) {
            Finish();
            if (length > sizeof buffer) {
                out.append(text, length);
                return;
            }
        }
        std::memcpy(buffer + used, text, length);
        used += length;
    }
    void Finish()
    {
        out.append(buffer, used);
        used = 0;
    }
    void Clear()
    {
        used = 0;
        out.clear();
    }
};

// TAB, CR and LF would break the line structure of the text, so each
// becomes a blank.
void BlankLineBreaks(wxString& value)
{
    if (value.find_first_of(wxS("\t\r\n")) == wxString::npos)
        return;
    for (wxString::iterator it = value.begin(); it != value.end(); ++it)
        if (*it == '\t' || *it == '\r' || *it == '\n')
            *it = ' ';
}

// Appends a value as a design-text field: bare when numeric or a reserved
// name, else between double quotes, its line breaks blanked.
template <class Sink> void AppendValue(Sink& out, const wxString& raw)
{
    if (IsNumericText(raw)) {
        out.Put(raw.wc_str(), raw.length());
        return;
    }
    wxString cleaned;
    if (raw.find_first_of(wxS("\t\r\n")) != wxString::npos) {
        cleaned = raw;
        BlankLineBreaks(cleaned);
    }
    const wxString& value = cleaned.empty() ? raw : cleaned;
    if (IsReservedName(value)) {
        out.Put(value.wc_str(), value.length());
        return;
    }
    out.PutAscii("\"", 1);
    out.Put(value.wc_str(), value.length());
    out.PutAscii("\"", 1);
}

// The blocks of the lines written, with their levels (1 at the top).
using ShownBlocks = std::vector<std::pair<Block*, int>>;

// Written piece by piece into one buffer: a design's text is made at every
// recorded step, and formatting each line apart costs more than the rest of
// it.
template <class Sink>
void AppendBlockLines(const Block* block, Sink& out, ShownBlocks* shown = nullptr, int depth = 1)
{
    const ToolInfo* tool = block->m_tool;
    out.PutNumber(tool->id, '\t');
    out.PutNumber(block->m_x, ' ');
    out.PutNumber(block->m_y, '\t');
    out.PutNumber(block->CountChildren(), 0);
    if (shown)
        shown->emplace_back(const_cast<Block*>(block), depth);
    static const wxString none;
    for (size_t i = 0; i < tool->plabel.size(); ++i) {
        out.PutAscii("\t", 1);
        AppendValue(out, i < block->m_params.size() ? block->m_params[i] : none);
    }
    out.PutAscii("\n", 1);
    for (const Block* c = block->m_children ? block->m_children->m_next : nullptr; c; c = c->m_next)
        AppendBlockLines(c, out, shown, depth + 1);
}

template <class Sink> void WriteLines(const Block& root, Sink out, ShownBlocks* shown)
{
    out.Clear();
    for (const Block* b = root.m_next; b; b = b->m_next)
        AppendBlockLines(b, out, shown);
    out.Finish();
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
// recursion; stops at the end of the text. Returns how many of the lines
// skipped were blocks (held a TAB).
size_t SkipSubtrees(const wxString& text, size_t& pos, int64_t pending)
{
    size_t blocks = 0;
    while (pending > 0 && pos < text.length()) {
        const wxString line = TakeLine(text, pos);
        --pending;
        if (line.find('\t') != wxString::npos) {
            ++blocks;
            pending += ChildCount(SplitTabs(line));
        }
    }
    return blocks;
}

// Counts a block left out at `depth` with the `inside` blocks of its
// subtree, when a count is kept.
void CountLeftOut(DesignLeftOut* leftOut, int depth, size_t inside)
{
    if (!leftOut)
        return;
    if (depth > DESIGN_MAX_NESTING) {
        leftOut->tooDeep += 1 + inside;
    } else {
        ++leftOut->missingTool;
        leftOut->insideMissingTool += inside;
    }
}

int ClampPosition(int32_t v)
{
    return int(std::min<int32_t>(std::max<int32_t>(v, -DESIGN_MAX_POSITION), DESIGN_MAX_POSITION));
}

// A new block of `tool` with the position and values of a block line's
// fields, without children.
Block* BlockOfFields(const std::vector<wxString>& fields, const ToolInfo* tool)
{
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
    return block;
}

// Reads the block line at `pos` at level `depth` with its subtree; null
// for a line that gives no block, whose subtree is skipped. The blocks
// left out on the way are counted into `leftOut` when given.
Block* ReadBlock(const wxString& text, size_t& pos, const ToolInfo* tools, int depth,
                 DesignLeftOut* leftOut)
{
    const wxString line = TakeLine(text, pos);
    if (line.find('\t') == wxString::npos)
        return nullptr;
    const std::vector<wxString> fields = SplitTabs(line);
    if (fields.size() < 3) {
        CountLeftOut(leftOut, depth, 0);
        return nullptr;
    }
    const int64_t children = ChildCount(fields);
    const ToolInfo* tool = tools ? FindTool(*tools, IntegerOfText(fields[0])) : nullptr;
    if (!tool || depth > DESIGN_MAX_NESTING) {
        // Drop the whole subtree, so the lines after it keep their places.
        CountLeftOut(leftOut, depth, SkipSubtrees(text, pos, children));
        return nullptr;
    }
    Block* block = BlockOfFields(fields, tool);
    Block* last = nullptr;
    for (int64_t n = 0; n < children && pos < text.length(); ++n) {
        Block* child = ReadBlock(text, pos, tools, depth + 1, leftOut);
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
    WideSink sink{out};
    AppendBlockLines(block, sink);
    return out;
}

void WriteBlockLines(const Block& root, wxString& out)
{
    WriteLines(root, WideSink{out}, nullptr);
}

void WriteBlockLines(const Block& root, std::string& compact)
{
    WriteLines(root, CompactSink{compact}, nullptr);
}

Block* UnSerialize(const wxString& text, size_t& consumed, const ToolInfo* tools)
{
    size_t pos = 0;
    Block* block = ReadBlock(text, pos, tools, 1, nullptr);
    consumed += pos;
    return block;
}

wxString SerializeAll(const Block& root, bool withAudio, const wxArrayString& audio_tracks,
                      bool create_playlist)
{
    wxString out;
    WriteLines(root, WideSink{out}, nullptr);
    if (withAudio && !audio_tracks.empty()) {
        out << wxString::Format("-1\t%d\n", create_playlist ? 1 : 0);
        for (const wxString& track : audio_tracks)
            out << "-2\t" << track << '\n';
    }
    return out;
}

namespace {

// Where the text after the model line begins: 0 when the text has none.
// The model goes to `model` when the text has one.
size_t BodyStart(const wxString& text, wxString* model)
{
    if (text.empty() || text[0] != '[')
        return 0;
    const size_t lf = text.find('\n');
    if (lf == wxString::npos || lf < 2 || text[lf - 1] != ']')
        return 0;
    if (model)
        *model = text.substr(1, lf - 2);
    return lf + 1;
}

} // namespace

DesignNesting MeasureNesting(const wxString& text)
{
    DesignNesting nesting;
    // Child lines still owed to each open block, outermost first; a block
    // line's level is one more than the number of open blocks.
    std::vector<int64_t> owed;
    size_t pos = BodyStart(text, nullptr);
    while (pos < text.length()) {
        if (owed.empty()) {
            const int64_t number = LeadingNumber(text, pos);
            if (number == -1 || number == -2) {
                TakeLine(text, pos);
                continue;
            }
        } else {
            --owed.back();
        }
        const int64_t level = int64_t(owed.size()) + 1;
        const wxString line = TakeLine(text, pos);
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
    const size_t start = BodyStart(text, model);
    return start ? text.substr(start) : text;
}

void UnSerializeAll(const wxString& text, Block& root, const ToolInfo& tools, bool withAudio,
                    wxArrayString& audio_tracks, bool& create_playlist, wxString* model,
                    DesignLeftOut* leftOut)
{
    root.DeleteChain();
    if (withAudio)
        audio_tracks.clear();
    if (leftOut)
        *leftOut = DesignLeftOut();
    size_t pos = BodyStart(text, model);
    Block* last = &root;
    while (pos < text.length()) {
        const int64_t number = LeadingNumber(text, pos);
        if (number == -1 || number == -2) {
            const wxString line = TakeLine(text, pos);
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
        if (Block* block = ReadBlock(text, pos, &tools, 1, leftOut)) {
            block->m_parent = nullptr;
            last->m_next = block;
            last = block;
        }
    }
}

namespace {

// The block lines of a text; false when a line has fewer than two TABs
// (no block line, or an audio or model line).
bool SplitBlockLines(const wxString& text, std::vector<KeepingReader::LineSpan>& lines)
{
    lines.clear();
    const wchar_t* data = text.wc_str();
    const size_t n = text.length();
    for (size_t pos = 0; pos < n;) {
        const wchar_t* lf = std::wmemchr(data + pos, L'\n', n - pos);
        const size_t end = lf ? size_t(lf - data) : n;
        const wchar_t* tab1 = std::wmemchr(data + pos, L'\t', end - pos);
        const wchar_t* tab2 = tab1 ? std::wmemchr(tab1 + 1, L'\t', size_t(data + end - tab1 - 1)) : nullptr;
        if (!tab2)
            return false;
        lines.push_back(KeepingReader::LineSpan{ pos, end, size_t(tab1 - data), size_t(tab2 - data) });
        pos = end + 1;
    }
    return true;
}

// The number written by digits alone from `from` to `to`; -1 for an empty
// field, any other character, or more digits than an int surely holds.
int PlainNumber(const wchar_t* data, size_t from, size_t to)
{
    if (from >= to || to - from > 9)
        return -1;
    int value = 0;
    for (size_t i = from; i < to; ++i) {
        if (data[i] < L'0' || data[i] > L'9')
            return -1;
        value = value * 10 + int(data[i] - L'0');
    }
    return value;
}

// The child count of a block line, or -1 when it is not written plainly.
int PlainChildCount(const wchar_t* data, const KeepingReader::LineSpan& line)
{
    const wchar_t* tab = std::wmemchr(data + line.tab2 + 1, L'\t', line.end - line.tab2 - 1);
    return PlainNumber(data, line.tab2 + 1, tab ? size_t(tab - data) : line.end);
}

bool SameSpan(const wchar_t* a, size_t aFrom, size_t aTo, const wchar_t* b, size_t bFrom, size_t bTo)
{
    return aTo - aFrom == bTo - bFrom && std::wmemcmp(a + aFrom, b + bFrom, aTo - aFrom) == 0;
}

// A block as reading its line anew would make it: the values as many as
// the tool's labels, without the characters the text cannot hold, the
// position within bounds, and nothing of what the checks and the script
// generator left on it.
void RenewKeptBlock(Block* block)
{
    const size_t count = block->m_tool->plabel.size();
    if (block->m_params.size() != count)
        block->m_params.resize(count);
    for (wxString& value : block->m_params)
        BlankLineBreaks(value);
    block->m_x = ClampPosition(block->m_x);
    block->m_y = ClampPosition(block->m_y);
    block->m_warning.clear();
    block->m_checked = true;
    block->m_firstline = block->m_lastline = 0;
    block->m_generated = false;
}

// Builds the tree of a text's lines, taking the kept blocks for their
// lines.
class SubtreeReader {
public:
    SubtreeReader(const wxString& text, const std::vector<KeepingReader::LineSpan>& lines,
                  const std::vector<int>& counts, const std::vector<Block*>& kept, const ToolInfo& tools)
        : m_text(text), m_lines(lines), m_counts(counts), m_kept(kept), m_tools(tools)
    {
    }

    // The block of line `m_next` with its subtree.
    Block* Read()
    {
        const size_t index = m_next++;
        Block* block = m_kept[index];
        if (!block) {
            const KeepingReader::LineSpan& line = m_lines[index];
            const wxString text = m_text.substr(line.start, line.end - line.start);
            block = BlockOfFields(SplitTabs(text), FindTool(m_tools, PlainNumber(m_text.wc_str(), line.start,
                                                                                   line.tab1)));
        }
        Block* last = nullptr;
        for (int n = 0; n < m_counts[index]; ++n) {
            Block* child = Read();
            child->m_parent = block;
            (last ? last : block->GetChildRoot())->m_next = child;
            last = child;
        }
        return block;
    }

    bool AtEnd() const { return m_next >= m_lines.size(); }

private:
    const wxString& m_text;
    const std::vector<KeepingReader::LineSpan>& m_lines;
    const std::vector<int>& m_counts;
    const std::vector<Block*>& m_kept;
    const ToolInfo& m_tools;
    size_t m_next = 0;
};

} // namespace

bool KeepingReader::Read(const wxString& text, Block& root, const ToolInfo& tools, std::vector<Block*>& dropped)
{
    // The worksheet's own text, with the block of each line.
    m_shown.clear();
    WriteLines(root, WideSink{m_current}, &m_shown);
    if (!SplitBlockLines(m_current, m_oldLines) || m_oldLines.size() != m_shown.size()
        || !SplitBlockLines(text, m_newLines))
        return false;

    // How the new lines nest, from their child counts.
    const wchar_t* data = text.wc_str();
    const wchar_t* oldData = m_current.wc_str();
    const size_t n = m_oldLines.size(), m = m_newLines.size();
    m_counts.assign(m, 0);
    m_depths.assign(m, 0);
    m_owed.clear();
    for (size_t j = 0; j < m; ++j) {
        if (!m_owed.empty())
            --m_owed.back();
        m_depths[j] = int(m_owed.size()) + 1;
        m_counts[j] = PlainChildCount(data, m_newLines[j]);
        if (m_counts[j] < 0 || m_depths[j] > DESIGN_MAX_NESTING)
            return false;
        if (m_counts[j] > 0)
            m_owed.push_back(m_counts[j]);
        while (!m_owed.empty() && m_owed.back() == 0)
            m_owed.pop_back();
    }
    if (!m_owed.empty())
        return false; // a subtree cut short: the full reading decides

    // Lines alike at the start and at the end keep their blocks. A nested
    // block's position is set by the layout, so it is left out.
    auto alike = [&](size_t i, size_t j) {
        const LineSpan& a = m_oldLines[i];
        const LineSpan& b = m_newLines[j];
        if (m_shown[i].second != m_depths[j])
            return false;
        if (m_depths[j] == 1)
            return SameSpan(oldData, a.start, a.end, data, b.start, b.end);
        return SameSpan(oldData, a.start, a.tab1, data, b.start, b.tab1)
            && SameSpan(oldData, a.tab2, a.end, data, b.tab2, b.end);
    };
    size_t prefix = 0;
    while (prefix < n && prefix < m && alike(prefix, prefix))
        ++prefix;
    size_t suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && alike(n - 1 - suffix, m - 1 - suffix))
        ++suffix;

    m_kept.assign(m, nullptr);
    m_keeps.assign(n, 0);
    std::unordered_map<const ToolInfo*, bool> toolKnown;
    for (size_t j = 0; j < m; ++j) {
        if (j < prefix || j >= m - suffix) {
            const size_t i = j < prefix ? j : j - m + n;
            Block* block = m_shown[i].first;
            const auto known = toolKnown.emplace(block->m_tool, false);
            if (known.second)
                known.first->second = FindTool(tools, block->m_tool->id) == block->m_tool;
            if (!known.first->second)
                return false;
            m_kept[j] = block;
            m_keeps[i] = 1;
        } else if (!FindTool(tools, PlainNumber(data, m_newLines[j].start, m_newLines[j].tab1))) {
            return false; // a line the full reading leaves out
        }
    }

    // From here on the worksheet is rebuilt: every block leaves its chain,
    // the kept ones join the new tree, the others go to `dropped`.
    for (size_t i = 0; i < n; ++i) {
        Block* block = m_shown[i].first;
        block->m_next = nullptr;
        block->m_parent = nullptr;
        if (block->m_children)
            block->m_children->m_next = nullptr;
        if (m_keeps[i])
            RenewKeptBlock(block);
        else
            dropped.push_back(block);
    }
    root.m_next = nullptr;
    SubtreeReader reader(text, m_newLines, m_counts, m_kept, tools);
    Block* last = &root;
    while (!reader.AtEnd()) {
        Block* block = reader.Read();
        last->m_next = block;
        last = block;
    }
    return true;
}
