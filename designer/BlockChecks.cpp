#include "BlockChecks.h"

#include "CodeGen.h"
#include "Names.h"
#include "NumberText.h"
#include "ParamTypes.h"
#include "ScriptFindings.h"

#include <wx/filefn.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

// The warning for value i of the block, or the empty text when it passes.
// Store-field names are tested as the grid and the editors test them: a
// reserved name of the target is no field name (the script would take it
// for the function), except where a condition calls a query.
wxString CheckValue(const Block& block, size_t i, int type, const wxArrayString& variables)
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
        return variables.Index(v, true) == wxNOT_FOUND ? WarnFileFieldNeverSet : wxString();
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

int CheckChain(Block* head, const wxArrayString& variables, ToolTypes& types)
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
            const wxString warning = CheckValue(*block, i, type[i], variables);
            if (!warning.empty()) {
                block->SetWarning(warning);
                ++count;
            }
        }
        if (block->m_children && block->m_children->m_next)
            count += CheckChain(block->m_children, variables, types);
    }
    return count;
}

} // namespace

int CheckChainParameters(Block* head, const wxArrayString& variables)
{
    ToolTypes types;
    return CheckChain(head, variables, types);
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

int CheckWorksheet(Block& root, const ToolInfo& tools, ScriptFindingsCache* findings)
{
    int count = 0;
    // Each top-level block's tool id and values, TAB before each value.
    std::unordered_set<std::wstring> signatures;
    for (Block* block = root.m_next; block; block = block->m_next) {
        if (!block->m_tool)
            continue;
        std::wstring signature = std::to_wstring(block->GetId());
        for (const wxString& value : block->m_params)
            signature.append(1, L'\t').append(value.wx_str(), value.length());
        if (!signatures.insert(std::move(signature)).second) {
            block->SetWarning(WarnConflictingEvent);
            ++count;
        }
    }
    count += CheckScriptFindings(root, tools, findings);
    wxArrayString variables;
    CollectVariables(&root, variables);
    ToolTypes types;
    for (Block* block = root.m_next; block; block = block->m_next)
        if (block->m_children && block->m_children->m_next)
            count += CheckChain(block->m_children, variables, types);
    return count;
}
