#include "SharedParamRules.h"

namespace {

// A tool default as the block stores it: "_" (a free entry's default)
// stands for the empty text.
wxString StoredDefault(const wxString& d)
{
    return d == "_" ? wxString() : d;
}

wxString ValueAt(const wxArrayString& values, int index)
{
    return index >= 0 && size_t(index) < values.size() ? values[index] : wxString();
}

} // namespace

const ParamBounds* FindSharedParam(const ParamBounds& head, const wxString& name)
{
    for (const ParamBounds* p = head.next; p; p = p->next)
        if (p->name == name)
            return p;
    return nullptr;
}

int FindLabel(const ToolInfo& tool, const wxString& label)
{
    if (label.empty())
        return -1;
    for (size_t i = 0; i < tool.plabel.size(); ++i)
        if (tool.plabel[i].CmpNoCase(label) == 0)
            return int(i);
    return -1;
}

void ApplyNewBlockDefaults(Block& block, const ParamBounds& shared)
{
    if (!block.m_tool)
        return;
    const ToolInfo& tool = *block.m_tool;
    if (block.m_params.size() >= tool.pdefault.size())
        return; // a moved or copied block keeps its values
    for (size_t i = 0; i < tool.pdefault.size(); ++i) {
        wxString d = StoredDefault(tool.pdefault[i]);
        const wxString label = i < tool.plabel.size() ? tool.plabel[i] : wxString();
        if (const ParamBounds* s = FindSharedParam(shared, label)) {
            // The qualifier's value is its tool default (the last parameter
            // so labelled), in the form the block stores it, which is the
            // form the defaults were remembered under.
            wxString qualifierValue;
            if (!s->qualifier.empty())
                for (size_t k = 0; k < tool.plabel.size() && k < tool.pdefault.size(); ++k)
                    if (tool.plabel[k].CmpNoCase(s->qualifier) == 0)
                        qualifierValue = StoredDefault(tool.pdefault[k]);
            d = shared.GetDefault(label, qualifierValue, d);
        }
        block.SetParam(i, d);
    }
}

wxString QualifierValue(const Block& block, const wxString& qualifier)
{
    if (!block.m_tool)
        return wxString();
    return ValueAt(block.m_params, FindLabel(*block.m_tool, qualifier));
}

bool SharedValueChanged(const Block& block, size_t index, const wxString& qualifier,
                        const wxArrayString& before)
{
    if (block.GetParam(index) != ValueAt(before, int(index)))
        return true;
    const int q = block.m_tool ? FindLabel(*block.m_tool, qualifier) : -1;
    return q >= 0 && block.GetParam(size_t(q)) != ValueAt(before, q);
}
