// The parameter grid of the focused block, default values for new blocks,
// the block checks and the Info text.
#include "ZDFrame.h"

#include "BlockChecks.h"
#include "CodeGen.h"
#include "Names.h"
#include "NumberText.h"
#include "ParamTypes.h"
#include "SharedParamRules.h"
#include "WorksheetLayout.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>

namespace {

const wxColour RefusedColour(255, 128, 128);
const wxColour AcceptedColour(255, 255, 255);

bool IsComboType(int type)
{
    return type == PTYPE_RANGE_COMBO || type == PTYPE_STRING_COMBO || type == PTYPE_NUMBER_COMBO;
}

// What a property holds, as text: numbers and choices give their number in
// decimal, combos the typed or picked label, the others their text.
wxString PropertyText(const wxPGProperty* property, int type)
{
    const wxVariant value = property->GetValue();
    if (value.IsNull())
        return wxString();
    switch (type) {
    case PTYPE_NUMBER:
    case PTYPE_CHOICE:
        return wxString::Format("%ld", value.GetLong());
    case PTYPE_RANGE_COMBO:
    case PTYPE_STRING_COMBO:
    case PTYPE_NUMBER_COMBO:
        return property->GetValueAsString();
    default:
        return value.GetString();
    }
}

// The grid's form of a stored value.
wxVariant GridValue(const ToolInfo& tool, size_t index, const wxString& value)
{
    const wxString& mask = tool.pmask[index];
    switch (tool.ParameterType(int(index))) {
    case PTYPE_NUMBER:
        return wxVariant(long(ShownNumber(value, mask)));
    case PTYPE_CHOICE:
        return wxVariant(long(IntegerOfText(value)));
    case PTYPE_RANGE_COMBO:
    case PTYPE_NUMBER_COMBO:
        return wxVariant(tool.ValueToAlias(int(index), value));
    default:
        return wxVariant(value);
    }
}

void PaintProperty(wxPGProperty* property, bool valid)
{
    property->SetBackgroundColour(valid ? AcceptedColour : RefusedColour, wxPG_RECURSE);
}

wxPGChoices ChoicesOf(const std::vector<ListEntry>& entries)
{
    wxPGChoices choices;
    for (const ListEntry& entry : entries)
        choices.Add(entry.label, entry.number);
    return choices;
}

} // namespace

wxPGProperty* ZDFrame::MakeParameterProperty(size_t index, const wxArrayString& variables)
{
    const ToolInfo& tool = *FocusBlock->m_tool;
    const wxString& label = tool.plabel[index];
    const wxString& mask = tool.pmask[index];
    const wxString name = ParameterPropertyName(tool, index);
    const int type = tool.ParameterType(int(index));

    wxPGProperty* property = nullptr;
    switch (type) {
    case PTYPE_NUMBER: {
        property = new wxIntProperty(label, name);
        const NumberBounds bounds = NumberBoundsOf(mask);
        property->SetAttribute(wxPG_ATTR_MIN, long(bounds.min));
        property->SetAttribute(wxPG_ATTR_MAX, long(bounds.max));
        break;
    }
    case PTYPE_CHOICE: {
        wxPGChoices choices = ChoicesOf(GridChoiceEntries(mask));
        property = new wxEnumProperty(label, name, choices);
        break;
    }
    case PTYPE_RANGE_COMBO:
    case PTYPE_STRING_COMBO:
    case PTYPE_NUMBER_COMBO:
    {
        grid_entries[index] = GridComboEntries(mask, type, variables);
        wxPGChoices choices = ChoicesOf(grid_entries[index]);
        property = new wxEditEnumProperty(label, name, choices);
        break;
    }
    case PTYPE_FILE:
        property = new wxFileProperty(label, name);
        // The whole path, as the block holds it, so that editing the text
        // never drops the folder.
        property->SetAttribute(wxPG_FILE_SHOW_FULL_PATH, true);
        property->SetAttribute(wxPG_FILE_WILDCARD, FileWildcard(label, mask));
        if (!media_folder.empty())
            property->SetAttribute(wxPG_FILE_INITIAL_PATH, media_folder);
        break;
    default:
        property = new wxStringProperty(label, name);
        break;
    }
    property->SetValue(GridValue(tool, index, FocusBlock->GetParam(index)));
    return property;
}

void ZDFrame::RefreshParameters()
{
    // A refused number is marked in its cell, and the status line says its
    // range; no beep, no message box.
    m_parameterGrid->SetValidationFailureBehavior(wxPG_VFB_STAY_IN_PROPERTY | wxPG_VFB_MARK_CELL
                                                  | wxPG_VFB_SHOW_MESSAGE_ON_STATUSBAR);
    m_parameterGrid->Clear();
    grid_entries.clear();
    grid_block = FocusBlock;
    if (!FocusBlock || !FocusBlock->m_tool) {
        edit_block = nullptr;
        edit_values.clear();
        return;
    }
    if (edit_block != FocusBlock) {
        edit_block = FocusBlock;
        edit_values = FocusBlock->m_params;
    }

    const ToolInfo& tool = *FocusBlock->m_tool;
    // Only the lists of text and number combos offer the store fields, so
    // a tool without one has the sheet's blocks left unwalked.
    wxArrayString variables;
    for (size_t i = 0; i < tool.pkey.size(); ++i) {
        if (ComboListsStoreFields(tool.ParameterType(int(i)))) {
            CollectVariables(&Root, variables);
            break;
        }
    }
    grid_entries.resize(tool.pkey.size());
    for (size_t i = 0; i < tool.pkey.size(); ++i) {
        wxPGProperty* property = MakeParameterProperty(i, variables);
        property->SetAttribute(wxPG_ATTR_HINT, tool.ptooltip[i]);
        property->SetHelpString(tool.ptooltip[i]);
        m_parameterGrid->Append(property);
        if (property->GetName().empty())
            property->ChangeFlag(wxPG_PROP_READONLY, true);
    }
    m_parameterGrid->SetSplitterLeft();
}

wxPGProperty* ZDFrame::ParameterProperty(size_t index) const
{
    const wxString name = ParameterPropertyName(*FocusBlock->m_tool, index);
    return name.empty() ? nullptr : m_parameterGrid->GetPropertyByName(name);
}

void ZDFrame::SaveParameters(bool propagate)
{
    if (FocusBlock && FocusBlock->m_tool && grid_block == FocusBlock) {
        for (size_t i = 0; i < FocusBlock->m_tool->pkey.size(); ++i)
            SaveParameter(i, propagate);
    }
    if (propagate) {
        // The focus leaves: the next block's editing begins afresh.
        edit_block = nullptr;
        edit_values.clear();
    }
}

void ZDFrame::SaveParameter(size_t i, bool propagate)
{
    wxPGProperty* const property = ParameterProperty(i);
    if (!property)
        return;
    const ToolInfo& tool = *FocusBlock->m_tool;
    const wxString& mask = tool.pmask[i];
    const int type = tool.ParameterType(int(i));
    const wxString text = GridParameterText(i, property);

    if (type == PTYPE_FILE && m_parameterGrid->IsPropertyModified(property) && wxFileExists(text))
        media_folder = wxFileName(text).GetPath(wxPATH_GET_VOLUME);

    const bool valid = IsValidValue(text, type, mask);
    PaintProperty(property, valid);
    m_parameterGrid->RefreshProperty(property);
    if (!valid) {
        const wxString why = RangeRefusalText(text, type, mask);
        if (!why.empty())
            SetStatusText(why, 0);
        return; // the block keeps its value until the text passes
    }

    const wxString before = FocusBlock->GetParam(i);
    FocusBlock->SetParam(i, text);

    const wxString key = StripKeyPrefix(tool.pkey[i]);
    if (!propagate) {
        if (text != before)
            ApplyQualifiedDefaults(i);
        return;
    }
    const ParamBounds* shared = FindSharedParam(SharedParams, key);
    if (!shared)
        return;
    const wxString qualifierValue = QualifierValue(*FocusBlock, shared->qualifier);
    SharedParams.SetDefault(key, qualifierValue, text);
    const bool changed = edit_block != FocusBlock
                         || SharedValueChanged(*FocusBlock, i, shared->qualifier, edit_values);
    if (!changed)
        return;
    std::vector<Block*> changedBlocks;
    SharedParams.PropagateGlobal(&Root, key, text, shared->qualifier, qualifierValue,
                                 &changedBlocks);
    History().NoteChange();
    // Blocks that took another value show it on their faces; the others
    // show what they showed. A value only changes a face's width, never the
    // layout.
    if (text != before)
        changedBlocks.push_back(FocusBlock);
    UpdateBitmapParams(changedBlocks);
    m_worksheet->Refresh();
}

// A qualifier just took a new value: the shared parameters it qualifies
// show the defaults remembered for that value. Only on a change, so that an
// edit of the shared parameter itself stands.
void ZDFrame::ApplyQualifiedDefaults(size_t qualifierIndex)
{
    const ToolInfo& tool = *FocusBlock->m_tool;
    const wxString key = StripKeyPrefix(tool.pkey[qualifierIndex]);
    const wxString qualifierValue = FocusBlock->GetParam(qualifierIndex);
    for (const ParamBounds* s = SharedParams.next; s; s = s->next) {
        if (s->qualifier != key)
            continue;
        const int j = tool.FindKey(s->name);
        wxPGProperty* const property = j >= 0 ? ParameterProperty(size_t(j)) : nullptr;
        if (!property)
            continue;
        const wxString current = GridParameterText(size_t(j), property);
        const wxString remembered = SharedParams.GetDefault(s->name, qualifierValue, current);
        if (remembered == current)
            continue;
        m_parameterGrid->SetPropertyValue(property, GridValue(tool, size_t(j), remembered));
        if (size_t(j) < qualifierIndex)
            SaveParameter(size_t(j), false); // already passed in this save
    }
}

wxString ZDFrame::GridParameterText(size_t index, const wxPGProperty* property) const
{
    const ToolInfo& tool = *FocusBlock->m_tool;
    const int type = tool.ParameterType(int(index));
    const wxString text = PropertyText(property, type);
    if (IsComboType(type) && index < grid_entries.size())
        return ResolveGridComboText(text, type, tool.pmask[index], grid_entries[index]);
    return text;
}

wxPGProperty* ZDFrame::RefusedGridProperty(wxString* why) const
{
    if (!FocusBlock || !FocusBlock->m_tool || grid_block != FocusBlock)
        return nullptr;
    const ToolInfo& tool = *FocusBlock->m_tool;
    for (size_t i = 0; i < tool.pkey.size(); ++i) {
        wxPGProperty* const property = ParameterProperty(i);
        if (!property)
            continue;
        // A value the block already holds loses nothing, even when it does
        // not pass (it came so from the file).
        const wxString text = GridParameterText(i, property);
        if (text == FocusBlock->GetParam(i))
            continue;
        const wxString refusal = RefusalText(text, tool.ParameterType(int(i)), tool.pmask[i]);
        if (refusal.empty())
            continue;
        if (why)
            *why = refusal;
        return property;
    }
    return nullptr;
}

void ZDFrame::SetDefaultParameters(Block* block)
{
    if (block)
        ApplyNewBlockDefaults(*block, SharedParams);
}

int ZDFrame::CheckEventConflicts()
{
    return CheckWorksheet(Root, Tools, &Findings);
}

int ZDFrame::CheckBlockParameters(Block* head)
{
    wxArrayString variables;
    CollectVariables(&Root, variables);
    return CheckChainParameters(head, variables);
}

void ZDFrame::OnPropertyChanged(wxPropertyGridEvent& WXUNUSED(event))
{
    const wxArrayString before = FocusBlock ? FocusBlock->m_params : wxArrayString();
    SaveParameters(false);
    if (!FocusBlock)
        return;
    if (FocusBlock->m_params != before)
        History().NoteChange();
    FocusBlock->m_warning.clear();
    UpdateBitmapParams(FocusBlock);
    UpdateFocusMark();
    UpdateVirtualSize(SeparateEventBlocks());
    CheckEventConflicts();
    m_worksheet->Refresh(true);
}

void ZDFrame::OnInfoText(wxCommandEvent& WXUNUSED(event))
{
    modified = true;
}
