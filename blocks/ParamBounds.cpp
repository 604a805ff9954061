#include "ParamBounds.h"

#include "Block.h"

bool ParamBounds::Insert(const wxString& text)
{
    wxString token;
    auto flush = [&]() {
        if (token.empty())
            return;
        auto* item = new ParamBounds;
        const size_t bracket = token.find('[');
        if (bracket != wxString::npos && bracket > 0) {
            item->name = token.Left(bracket);
            item->qualifier = token.Mid(bracket + 1).BeforeFirst(']');
        } else {
            item->name = token;
        }
        item->next = next;
        next = item;
        token.clear();
    };
    for (wxUniChar c : text) {
        if (c == ' ' || c == '\t' || c == ',')
            flush();
        else
            token += c;
    }
    flush();
    return true;
}

void ParamBounds::Clear()
{
    while (ParamBounds* item = next) {
        next = item->next;
        item->next = nullptr;
        delete item;
    }
}

namespace {

const ParamBounds* FindItem(const ParamBounds* head, const wxString& name)
{
    for (const ParamBounds* p = head->next; p; p = p->next)
        if (p->name == name)
            return p;
    return nullptr;
}

int FindValue(const wxArrayString& values, const wxString& value)
{
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].CmpNoCase(value) == 0)
            return int(i);
    return -1;
}

int FindLabel(const ToolInfo* tool, const wxString& label)
{
    for (size_t i = 0; i < tool->plabel.size(); ++i)
        if (tool->plabel[i].CmpNoCase(label) == 0)
            return int(i);
    return -1;
}

} // namespace

wxString ParamBounds::GetDefault(const wxString& wanted, const wxString& qualvalue,
                                 const wxString& fallback) const
{
    const ParamBounds* item = FindItem(this, wanted);
    if (!item)
        return fallback;
    const int at = FindValue(item->m_selvalue, qualvalue);
    return at >= 0 ? item->m_defvalue[at] : fallback;
}

bool ParamBounds::SetDefault(const wxString& wanted, const wxString& qualvalue, const wxString& value)
{
    ParamBounds* item = const_cast<ParamBounds*>(FindItem(this, wanted));
    if (!item)
        return false;
    const int at = FindValue(item->m_selvalue, qualvalue);
    if (at >= 0) {
        item->m_defvalue[at] = value;
    } else {
        item->m_selvalue.push_back(qualvalue);
        item->m_defvalue.push_back(value);
    }
    return true;
}

void ParamBounds::PropagateGlobal(Block* chain, const wxString& label, const wxString& value,
                                  const wxString& qualifier, const wxString& qualvalue,
                                  std::vector<Block*>* changed)
{
    for (Block* b = chain ? chain->m_next : nullptr; b; b = b->m_next) {
        if (b->m_tool) {
            const int at = FindLabel(b->m_tool, label);
            bool apply = at >= 0;
            if (apply && !qualifier.empty()) {
                const int q = FindLabel(b->m_tool, qualifier);
                apply = q >= 0 && b->GetParam(q).CmpNoCase(qualvalue) == 0;
            }
            if (apply && changed && b->GetParam(at) != value)
                changed->push_back(b);
            if (apply)
                b->SetParam(at, value);
        }
        if (b->m_children && b->m_children->m_next)
            PropagateGlobal(b->m_children, label, value, qualifier, qualvalue, changed);
    }
}
