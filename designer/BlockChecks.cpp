#include "BlockChecks.h"

#include "CodeGen.h"
#include "Names.h"
#include "NumberText.h"
#include "ParamTypes.h"

#include <wx/filefn.h>

#include <algorithm>
#include <set>

const wxString WarnEmptyParameter = wxT("The parameter must not be empty");
const wxString WarnFileMissing = wxT("The referenced file does not exist");
const wxString WarnFileFieldNeverSet = wxT("The field for the file is never set");
const wxString WarnInvalidStoreName =
    wxT("Invalid name for a store field (or \"variable\"\nonly letters, digits and \"_\" can be used)");
const wxString WarnNotNumberNorName = wxT("Not a valid number, and not a valid name for a store field");
const wxString WarnConflictingEvent = wxT("Another event exists which conflicts with this one");

namespace {

// The warning for value i of the block, or the empty text when it passes.
// Store-field names are tested as the grid and the editors test them: a
// reserved name of the target is no field name (the script would take it
// for the function), except where a condition calls a query.
wxString CheckValue(const Block& block, size_t i, const wxArrayString& variables)
{
    const ToolInfo& tool = *block.m_tool;
    const wxString& v = block.m_params[i];
    const int type = tool.ParameterType(int(i));
    if (v.empty())
        return type == PTYPE_STRING ? wxString() : WarnEmptyParameter;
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
            return WarnInvalidStoreName;
        return wxString();
    case PTYPE_NUMBER_COMBO:
        return IsNumericText(v) || IsStoreFieldName(v) ? wxString() : WarnNotNumberNorName;
    default:
        return wxString(); // checked when entered
    }
}

} // namespace

int CheckChainParameters(Block* head, const wxArrayString& variables)
{
    int count = 0;
    for (Block* block = head ? head->m_next : nullptr; block; block = block->m_next) {
        if (!block->m_tool)
            continue;
        const size_t n = std::min(block->m_params.size(), block->m_tool->pmask.size());
        for (size_t i = 0; i < n; ++i) {
            const wxString warning = CheckValue(*block, i, variables);
            if (!warning.empty()) {
                block->SetWarning(warning);
                ++count;
            }
        }
        if (block->CountChildren() > 0)
            count += CheckChainParameters(block->m_children, variables);
    }
    return count;
}

int CheckWorksheet(Block& root)
{
    int count = 0;
    std::set<wxString> signatures;
    for (Block* block = root.m_next; block; block = block->m_next) {
        if (!block->m_tool)
            continue;
        wxString signature = wxString::Format("%d", block->GetId());
        for (const wxString& value : block->m_params)
            signature << '\t' << value;
        if (!signatures.insert(signature).second) {
            block->SetWarning(WarnConflictingEvent);
            ++count;
        }
    }
    wxArrayString variables;
    CollectVariables(&root, variables);
    for (Block* block = root.m_next; block; block = block->m_next)
        if (block->CountChildren() > 0)
            count += CheckChainParameters(block->m_children, variables);
    return count;
}
