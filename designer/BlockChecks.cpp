#include "BlockChecks.h"

#include "CodeGen.h"
#include "Names.h"
#include "NumberText.h"
#include "ParamTypes.h"
#include "ScriptFindings.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

const wxString WarnEmptyParameter = wxT("The parameter must not be empty");
const wxString WarnFileMissing = wxT("The referenced file does not exist");
const wxString WarnFileFieldNeverSet = wxT("The field for the file is never set");
const wxString WarnInvalidStoreName =
    wxT("Invalid name for a store field (or \"variable\"\nonly letters, digits and \"_\" can be used)");
const wxString WarnNotNumberNorName = wxT("Not a valid number, and not a valid name for a store field");
const wxString WarnConflictingEvent = wxT("Another event exists which conflicts with this one");
const wxString WarnTextComparedInOrder =
    wxT("A text can only be compared with \"is\" or \"is not\" (\"while equal\" or \"while not equal\" in a loop)");

wxString EmptyParameterWarning(const wxString& label)
{
    return label.empty() ? WarnEmptyParameter : WarnEmptyParameter + wxT(": ") + label;
}

wxString ReservedStoreNameWarning(const wxString& name)
{
    return wxString::Format(wxT("The name \"%s\" is reserved (a system function of the target, true or "
                                "false) and cannot name a store field"),
                            name);
}

wxString MixedFieldWarning(const wxString& field)
{
    return wxString::Format(wxT("The store field \"%s\" is used as a number in one block and as a text "
                                "in another, which makes two different fields"),
                            field);
}

namespace {

// The parameter types of each tool met in one check pass, found once per
// tool instead of once per value of every block.
class ToolTypes {
public:
    const std::vector<int>& Of(const ToolInfo& tool)
    {
        auto found = m_types.find(&tool);
        if (found == m_types.end()) {
            std::vector<int> types;
            for (size_t i = 0; i < tool.pmask.size(); ++i)
                types.push_back(tool.ParameterType(int(i)));
            found = m_types.emplace(&tool, std::move(types)).first;
        }
        return found->second;
    }

private:
    std::unordered_map<const ToolInfo*, std::vector<int>> m_types;
};

// The store fields of the worksheet, as CollectVariables lists them: given,
// or collected from the root when a check first needs them. Only a file
// value that names a field needs them, so a check of a sheet without one
// walks the blocks once less.
class StoreFields {
public:
    explicit StoreFields(const wxArrayString& names) : m_given(&names) {}
    explicit StoreFields(const Block& root) : m_root(&root) {}

    const wxArrayString& Names()
    {
        if (m_given)
            return *m_given;
        if (!m_collected) {
            CollectVariables(m_root, m_names);
            m_collected = true;
        }
        return m_names;
    }

private:
    const wxArrayString* m_given = nullptr;
    const Block* m_root = nullptr;
    wxArrayString m_names;
    bool m_collected = false;
};

// The warning for value i of the block, or the empty text when it passes.
// Store-field names are tested as the grid and the editors test them: a
// reserved name of the target is no field name (the script would take it
// for the function), except where a condition calls a query.
wxString CheckValue(const Block& block, size_t i, int type, StoreFields& fields)
{
    const ToolInfo& tool = *block.m_tool;
    const wxString& v = block.m_params[i];
    if (v.empty())
        return type == PTYPE_STRING ? wxString() : EmptyParameterWarning(tool.plabel[i]);
    switch (type) {
    case PTYPE_FILE:
        if (wxFileExists(v))
            return wxString();
        if (!IsValidName(v))
            return WarnFileMissing;
        // A valid name stands for a store field that holds the path; the
        // lookup is case-sensitive, as the script language is.
        return fields.Names().Index(v, true) == wxNOT_FOUND ? WarnFileFieldNeverSet : wxString();
    case PTYPE_STRING_COMBO:
        if (StripKeyPrefix(tool.pkey[i]).Left(3).CmpNoCase("var") == 0 && !block.HasValidFieldName(i))
            return IsReservedName(v) ? ReservedStoreNameWarning(v) : WarnInvalidStoreName;
        return wxString();
    case PTYPE_NUMBER_COMBO:
        if (IsNumericText(v) || IsStoreFieldName(v))
            return wxString();
        return IsReservedName(v) ? ReservedStoreNameWarning(v) : WarnNotNumberNorName;
    default:
        return wxString(); // checked when entered
    }
}

} // namespace

namespace {

int CheckChain(Block* head, StoreFields& fields, ToolTypes& types)
{
    int count = 0;
    for (Block* block = head ? head->m_next : nullptr; block; block = block->m_next) {
        if (!block->m_tool)
            continue;
        const std::vector<int>& type = types.Of(*block->m_tool);
        const size_t n = std::min(block->m_params.size(), type.size());
        for (size_t i = 0; i < n; ++i) {
            // Values other than these are checked when they are entered.
            if (!block->m_params[i].empty() && type[i] != PTYPE_FILE && type[i] != PTYPE_STRING_COMBO
                && type[i] != PTYPE_NUMBER_COMBO)
                continue;
            const wxString warning = CheckValue(*block, i, type[i], fields);
            if (!warning.empty()) {
                block->SetWarning(warning);
                ++count;
            }
        }
        if (block->m_children && block->m_children->m_next)
            count += CheckChain(block->m_children, fields, types);
    }
    return count;
}

} // namespace

int CheckChainParameters(Block* head, const wxArrayString& variables)
{
    StoreFields fields(variables);
    ToolTypes types;
    return CheckChain(head, fields, types);
}

namespace {

// Warnings for what the generator would make of the design: a condition
// that compares a text in an order, a field typed both ways.
int CheckScriptFindings(Block& root, const ToolInfo& tools, ScriptFindingsCache* cache)
{
    const ScriptFindings findings = cache ? cache->Find(root, tools) : FindScriptFindings(root, tools);
    int count = 0;
    for (const ScriptFindings::MixedField& mixed : findings.mixedFields) {
        mixed.block->SetWarning(MixedFieldWarning(mixed.field));
        ++count;
    }
    for (Block* block : findings.textOrderConditions) {
        block->SetWarning(WarnTextComparedInOrder);
        ++count;
    }
    return count;
}

} // namespace

namespace {

// A top-level block's values as its conflict signature holds them: a TAB
// before each value.
wxString TabbedValues(const wxArrayString& values)
{
    wxString text;
    for (const wxString& value : values)
        text << wxT('\t') << value;
    return text;
}

// FNV-1a over the characters of TabbedValues, without making that text.
size_t TabbedValuesHash(const wxArrayString& values)
{
    uint64_t hash = 14695981039346656037ull;
    auto feed = [&hash](uint32_t c) {
        hash ^= c;
        hash *= 1099511628211ull;
    };
    for (const wxString& value : values) {
        feed(uint32_t(wxT('\t')));
        for (const wxUniChar c : value)
            feed(uint32_t(c.GetValue()));
    }
    return size_t(hash);
}

bool HasTab(const wxArrayString& values)
{
    return std::any_of(values.begin(), values.end(),
                       [](const wxString& v) { return v.find(wxT('\t')) != wxString::npos; });
}

// A top-level block with a tool, as the conflict check files it.
struct EventEntry {
    size_t hash; // of its values, TabbedValuesHash
    Block* block;
    bool tabbed; // a value holds a TAB
};

// Whether two blocks have the same signature: the tool id's digits, then
// TabbedValues. The digits end where the first TAB begins, so equal
// signatures have equal ids; without a TAB inside a value, equal values
// are the same list of values.
bool SameSignature(const EventEntry& a, const EventEntry& b)
{
    if (a.hash != b.hash || a.block->GetId() != b.block->GetId())
        return false;
    if (!a.tabbed && !b.tabbed)
        return a.block->m_params == b.block->m_params;
    return TabbedValues(a.block->m_params) == TabbedValues(b.block->m_params);
}

// The first block of each signature met so far, filed by hash in an
// open-addressed table kept at most half full.
class SignatureTable {
public:
    // The first block filed with the signature of `entry`, or null after
    // filing `entry` as the first of its signature.
    const EventEntry* FindOrFile(const EventEntry& entry)
    {
        size_t slot = entry.hash & (m_slots.size() - 1);
        for (; m_slots[slot] >= 0; slot = (slot + 1) & (m_slots.size() - 1)) {
            const EventEntry& first = m_firsts[size_t(m_slots[slot])];
            if (SameSignature(first, entry))
                return &first;
        }
        m_slots[slot] = int(m_firsts.size());
        m_firsts.push_back(entry);
        if (2 * m_firsts.size() > m_slots.size())
            Grow();
        return nullptr;
    }

private:
    void Grow()
    {
        m_slots.assign(2 * m_slots.size(), -1);
        for (size_t i = 0; i < m_firsts.size(); ++i) {
            size_t slot = m_firsts[i].hash & (m_slots.size() - 1);
            while (m_slots[slot] >= 0)
                slot = (slot + 1) & (m_slots.size() - 1);
            m_slots[slot] = int(i);
        }
    }

    std::vector<EventEntry> m_firsts;
    std::vector<int> m_slots = std::vector<int>(16, -1); // indices into m_firsts
};

// Warns every top-level block whose signature (tool id and values) an
// earlier top-level block already has: two events the script could not
// tell apart. Runs after every edit over every event of the sheet, so the
// signatures are hashed and compared, not written out, and each block is
// looked up as soon as it is hashed, in one pass over the sheet, while its
// memory is at hand. Returns the number of blocks warned.
int MarkConflictingEvents(Block& root)
{
    SignatureTable table;
    int count = 0;
    for (Block* block = root.m_next; block; block = block->m_next) {
        if (!block->m_tool)
            continue;
        if (table.FindOrFile({TabbedValuesHash(block->m_params), block, HasTab(block->m_params)})) {
            block->SetWarning(WarnConflictingEvent);
            ++count;
        }
    }
    return count;
}

} // namespace

int CheckWorksheet(Block& root, const ToolInfo& tools, ScriptFindingsCache* findings)
{
    int count = MarkConflictingEvents(root);
    count += CheckScriptFindings(root, tools, findings);
    StoreFields fields(root);
    ToolTypes types;
    for (Block* block = root.m_next; block; block = block->m_next)
        if (block->m_children && block->m_children->m_next)
            count += CheckChain(block->m_children, fields, types);
    return count;
}
