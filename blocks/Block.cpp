/*
 * Blocks form trees of singly linked chains. A block's children follow an empty root block that
 * GetChildRoot makes on demand, so the first real child is the root's m_next and every child walk
 * skips the root. Deletion frees child chains in a loop, appends set or clear m_parent, and the
 * queries read the block's tool for category, key and templates. CollectFiles walks a chain and
 * the chains nested in it for file parameters.
 */
#include "Block.h"

#include "Names.h"
#include "NumberText.h"
#include "ParamTypes.h"

#include <wx/filefn.h>

#include <algorithm>

Block::~Block()
{
    if (m_children) {
        // The root's DeleteChain frees every real child after it; the root, which has no tool, is
        // deleted last.
        m_children->DeleteChain();
        delete m_children;
    }
}

void Block::DeleteChain()
{
    // Always take the current successor, so a chain of any length is freed
    // with a recursion depth of the tree's nesting only.
    while (Block* victim = m_next) {
        m_next = victim->m_next;
        // Cut off before the delete, so the victim no longer reaches the rest of the chain, which
        // this loop goes on freeing.
        victim->m_next = nullptr;
        delete victim;
    }
}

Block* Block::GetChildRoot()
{
    if (!m_children)
        m_children = new Block;
    return m_children;
}

void Block::AppendChild(Block* child)
{
    Block* last = GetChildRoot();
    while (last->m_next)
        last = last->m_next;
    last->m_next = child;
    child->m_parent = this;
}

void Block::AppendToChain(Block* block)
{
    Block* last = this;
    while (last->m_next)
        last = last->m_next;
    last->m_next = block;
    // A block appended this way is top level, so BlockSequence gives it 1.
    block->m_parent = nullptr;
}

// The scan starts at head and tests each successor, so head itself is never removed; a child root
// works as head. On no match it returns false, and m_parent is left unchanged.
bool Block::Unlink(Block* head)
{
    for (Block* prev = head; prev; prev = prev->m_next) {
        if (prev->m_next == this) {
            prev->m_next = m_next;
            m_next = nullptr;
            return true;
        }
    }
    return false;
}

int Block::CountChildren() const
{
    int count = 0;
    for (const Block* b = m_children ? m_children->m_next : nullptr; b; b = b->m_next)
        ++count;
    return count;
}

// One plus the earlier siblings of the same category, skipping tool-less blocks: for children
// event, action, event, the second event gets 2.
int Block::BlockSequence() const
{
    if (!m_parent)
        return 1;
    int sequence = 1;
    for (const Block* b = m_parent->m_children ? m_parent->m_children->m_next : nullptr;
         b && b != this; b = b->m_next) {
        if (b->m_tool && b->m_tool->category == m_tool->category)
            ++sequence;
    }
    return sequence;
}

void Block::GetExtent(int* width, int* height) const
{
    // A block without a bitmap measures 160 x 32. Width is the widest of the block and its
    // descendants; height is the block's own.
    int w = 160, h = 32;
    if (m_bitmap) {
        w = m_bitmap->GetWidth();
        h = m_bitmap->GetHeight();
    }
    for (const Block* c = m_children ? m_children->m_next : nullptr; c; c = c->m_next) {
        int cw = 0, ch = 0;
        c->GetExtent(&cw, &ch);
        w = std::max(w, cw);
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

bool Block::IsEvent() const { return IsNameNoCase(m_tool->category, L"event"); }
bool Block::IsAction() const { return IsNameNoCase(m_tool->category, L"action"); }
bool Block::IsFlow() const { return IsNameNoCase(m_tool->category, L"flow"); }
bool Block::IsStore() const { return IsNameNoCase(m_tool->category, L"compute"); }

bool Block::IsSameTool(const ToolInfo* tool) const
{
    return tool && m_tool->category.CmpNoCase(tool->category) == 0
        && m_tool->key.CmpNoCase(tool->key) == 0;
}

bool Block::IsIfElse() const
{
    // True only when the very next block in the chain is an else.
    return m_tool->IsIf() && m_next && m_next->m_tool && m_next->m_tool->IsElse();
}

bool Block::IsIfNoElse() const
{
    return m_tool->IsIf() && (!m_next || !m_next->m_tool || !m_next->m_tool->IsElse());
}

bool Block::HasValidFieldName(size_t n) const
{
    const wxString value = GetParam(n);
    if (IsStoreFieldName(value))
        return true;
    // Past store field names, only the "var" parameter of a flow if or loop may hold a system
    // function name.
    const bool isIf = m_tool->key.CmpNoCase(wxS("if")) == 0;
    const bool isLoop = m_tool->key.CmpNoCase(wxS("loop")) == 0;
    if (!IsFlow() || !(isIf || isLoop) || int(n) != m_tool->FindKey(wxS("var")) || !IsSysFunc(value))
        return false;
    // A counting loop (operator 6 and up) assigns to its field.
    const int oper = m_tool->FindKey(wxS("oper"));
    // A loop with no oper parameter passes; a loop with oper 6 fails.
    return isIf || oper < 0 || StrToLong32(GetParam(size_t(oper))) < 6;
}

wxString Block::GetToolCategory() const { return m_tool->category; }
wxString Block::GetToolKey() const { return m_tool->key; }
wxString Block::GetToolSyntax() const { return m_tool->templates[TEMPLATE_SYNTAX]; }
wxString Block::GetToolConfig() const { return m_tool->templates[TEMPLATE_CONFIG]; }
int Block::GetId() const { return m_tool->id; }

wxString Block::GetParam(size_t n) const
{
    return n < m_params.size() ? m_params[n] : wxString();
}

void Block::SetParam(size_t n, const wxString& value)
{
    if (m_params.size() <= n) {
        // Room for the tool's values at once: a list grown from empty
        // would reserve room for 16, which a design of thousands of blocks
        // pays for in every block.
        const size_t wanted = std::max(n + 1, m_tool ? m_tool->plabel.size() : size_t(0));
        if (m_params.capacity() < wanted)
            m_params.reserve(wanted);
        // Capacity may cover all of the tool's labels, but the size grows only to n + 1.
        m_params.resize(n + 1);
    }
    m_params[n] = value;
}

void Block::SetWarning(const wxString& text)
{
    // The checks after every edit set the same warnings again on most
    // blocks: a text already there is left as it is, not copied over.
    if (!m_checked)
        m_warning.clear();
    else if (m_warning != text)
        m_warning = text;
}

// Parameters whose mask starts with "*" are paths. Each existing path is added once, matched
// case-insensitively, and masks grows in step with files. The recursion depth follows the tree's
// nesting.
void CollectFiles(const Block* first, wxArrayString& files, wxArrayString* masks)
{
    for (const Block* b = first; b; b = b->m_next) {
        if (b->m_tool) {
            const ToolInfo* tool = b->m_tool;
            for (size_t i = 0; i < tool->pmask.size(); ++i) {
                if (!tool->pmask[i].StartsWith(wxS("*")))
                    continue;
                const wxString value = b->GetParam(i);
                if (!value.empty() && wxFileExists(value) && files.Index(value, false) == wxNOT_FOUND) {
                    files.push_back(value);
                    if (masks)
                        masks->push_back(tool->pmask[i]);
                }
            }
        }
        if (b->m_children && b->m_children->m_next)
            CollectFiles(b->m_children->m_next, files, masks);
    }
}
