/*
 * Keeps the shared parameters in a list behind a data-free head and pushes parameter values
 * through a block tree. Insert parses the Shared setting into items. GetDefault and SetDefault
 * find an item by exact name, then its qualifier value ignoring case, with m_selvalue and
 * m_defvalue kept at matching positions. PropagateGlobal walks chains recursively, caching each
 * tool's label indexes for one push.
 */
#include "ParamBounds.h"

#include "Block.h"

#include <unordered_map>
#include <utility>

bool ParamBounds::Insert(const wxString& text)
{
    wxString token;
    auto flush = [&]() {
        if (token.empty())
            return;
        auto* item = new ParamBounds;
        const size_t bracket = token.find('[');
        // Example: "Speed[Axis]" gives name "Speed" and qualifier "Axis"; a '[' at position 0
        // leaves the whole token as the name, and a missing ']' keeps the rest of the token.
        if (bracket != wxString::npos && bracket > 0) {
            item->name = token.Left(bracket);
            item->qualifier = token.Mid(bracket + 1).BeforeFirst(']');
        } else {
            item->name = token;
        }
        // Each item goes to the front, so the list holds the tokens in reverse order; duplicates
        // stay, and FindItem returns the one inserted last.
        item->next = next;
        next = item;
        token.clear();
    };
    // Separators in a row give empty tokens, which flush skips.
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
    // Unlinking the item first means its destructor's Clear finds nothing to free, so the rest of
    // the list is freed only once.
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
        // A new qualifier value is appended to both arrays together, keeping their positions
        // matched.
        item->m_selvalue.push_back(qualvalue);
        item->m_defvalue.push_back(value);
    }
    return true;
}

namespace {

// The indexes of the pushed parameter and of its qualifier in each tool met
// in one push, found once per tool instead of once per block.
struct PushLabels {
    const wxString& label;
    const wxString& qualifier;
    std::unordered_map<const ToolInfo*, std::pair<int, int>> found;

    // The pair is (parameter index, qualifier index), each -1 when the tool lacks that label; with
    // no qualifier the second is always -1.
    const std::pair<int, int>& Of(const ToolInfo* tool)
    {
        auto it = found.find(tool);
        if (it == found.end())
            it = found.emplace(tool, std::make_pair(FindLabel(tool, label),
                                                    qualifier.empty() ? -1 : FindLabel(tool, qualifier)))
                     .first;
        return it->second;
    }
};

void Push(Block* chain, const wxString& value, const wxString& qualvalue, PushLabels& labels,
          std::vector<Block*>* changed)
{
    // The head of chain carries no block, so the walk begins at its m_next.
    for (Block* b = chain ? chain->m_next : nullptr; b; b = b->m_next) {
        if (b->m_tool) {
            const std::pair<int, int>& at = labels.Of(b->m_tool);
            bool apply = at.first >= 0;
            if (apply && !labels.qualifier.empty())
                apply = at.second >= 0 && b->GetParam(size_t(at.second)).CmpNoCase(qualvalue) == 0;
            // Recorded before SetParam, while the old value can still be compared; the comparison
            // is exact, so a change of case alone counts.
            if (apply && changed && b->GetParam(size_t(at.first)) != value)
                changed->push_back(b);
            if (apply)
                b->SetParam(size_t(at.first), value);
        }
        // Children are walked for every block, with or without a tool, when their chain has an
        // item after its head.
        if (b->m_children && b->m_children->m_next)
            Push(b->m_children, value, qualvalue, labels, changed);
    }
}

} // namespace

void ParamBounds::PropagateGlobal(Block* chain, const wxString& label, const wxString& value,
                                  const wxString& qualifier, const wxString& qualvalue,
                                  std::vector<Block*>* changed)
{
    PushLabels labels{label, qualifier, {}};
    Push(chain, value, qualvalue, labels, changed);
}
