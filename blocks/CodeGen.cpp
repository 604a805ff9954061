// The script generator: walks a worksheet's block tree and appends the Vesk
// code of the whole program, recording each block's line range.
#include "CodeGen.h"

#include "Names.h"
#include "NumberText.h"

namespace {

// Each nesting level is four blanks, so level 2 gives eight blanks.
wxString Indentation(int levels)
{
    return wxString(' ', size_t(4 * levels));
}

// The block must have a tool; the caller checks m_tool first.
bool HasConfigTemplate(const Block* block)
{
    return !block->m_tool->templates[TEMPLATE_CONFIG].empty();
}

} // namespace

void genBlockList(wxArrayString& lines, Block* chain, int indent)
{
    // A null head gives no lines, and blocks without a tool are skipped. Actions and stores become
    // one template line; every other block goes through genControl.
    for (Block* b = chain ? chain->m_next : nullptr; b; b = b->m_next) {
        if (!b->m_tool)
            continue;
        if (b->IsAction() || b->IsStore())
            genFromTemplate(lines, b, indent, TEMPLATE_SYNTAX);
        else
            genControl(lines, b, indent);
    }
}

void genControl(wxArrayString& lines, Block* block, int indent)
{
    // This is the number the opening line will get. For an unknown key nothing is added, so the
    // range is empty (first is lastline + 1).
    const int first = int(lines.size()) + 1;
    const wxString key = block->GetToolKey();
    const wxString pad = Indentation(indent);
    bool known = true;
    if (key.CmpNoCase(wxS("loop")) == 0) {
        bool counting = false;
        const wxString condition = ConditionalExpression(block, &counting);
        // A counting operator turns the condition into the three clauses of a for statement; any
        // other operator gives a while loop.
        lines.Add(pad + (counting ? wxS("for (") : wxS("while (")) + condition + wxS(") {"));
    } else if (key.CmpNoCase(wxS("if")) == 0) {
        lines.Add(pad + wxS("if (") + ConditionalExpression(block) + wxS(") {"));
    } else if (key.CmpNoCase(wxS("else")) == 0) {
        lines.Add(pad + wxS("else {"));
    } else {
        known = false;
    }
    // The range spans the opening line through the closing brace. For example, with 10 lines
    // already and an "if" holding two actions, the range is 11 to 14.
    if (known) {
        if (block->CountChildren() > 0)
            genBlockList(lines, block->m_children, indent + 1);
        lines.Add(pad + wxS("}"));
    }
    block->m_firstline = first;
    block->m_lastline = int(lines.size());
}

void genBoot(wxArrayString& lines, Block* root, const ToolInfo& tools)
{
    bool hasConfig = false, hasBoot = false;
    for (Block* b = root->m_next; b; b = b->m_next) {
        if (!b->m_tool || !b->IsEvent())
            continue;
        hasConfig = hasConfig || HasConfigTemplate(b);
        hasBoot = hasBoot || (b->m_tool->flags & TFLAG_BOOT) != 0;
    }
    // The boot function is written only when some top-level event block has a configuration
    // template or a boot tool.
    if (!hasConfig && !hasBoot)
        return;

    wxString header, bootKey;
    // The header comes from the first boot tool that has an event template, and bootKey stops at
    // that tool.
    for (const ToolInfo* t = tools.next; t; t = t->next) {
        if (!(t->flags & TFLAG_BOOT))
            continue;
        bootKey = t->key;
        if (!t->templates[TEMPLATE_EVENT].empty()) {
            header = t->templates[TEMPLATE_EVENT];
            break;
        }
    }
    lines.Add(header + wxS(" {"));

    // With several boot tools the placed boot block may belong to another
    // one than the tool that gave the header; the function then has no body.
    Block* boot = hasBoot ? FindToolBlock(root, wxS("Event"), bootKey) : nullptr;
    if (boot) {
        boot->m_firstline = int(lines.size()) + 1;
        if (boot->CountChildren() > 0)
            genBlockList(lines, boot->m_children, 1);
        boot->m_lastline = int(lines.size());
        // A blank line separates the boot body from the configuration lines.
        if (hasConfig)
            lines.Add(wxString());
        // Marking the block keeps GenerateCode from giving it an event function of its own.
        boot->m_generated = true;
    }
    for (Block* b = root->m_next; b; b = b->m_next)
        if (b->m_tool && b->IsEvent() && HasConfigTemplate(b))
            genFromTemplate(lines, b, 1, TEMPLATE_CONFIG);
    lines.Add(wxS("}"));
    lines.Add(wxString());
}

void genEventFunc(wxArrayString& lines, const ToolInfo* tool, Block* root)
{
    lines.Add(tool->templates[TEMPLATE_EVENT] + wxS(" {"));
    // A syntax template holding "{/}" opens a brace that the generator closes itself, with the
    // children one level deeper.
    const bool nested = tool->templates[TEMPLATE_SYNTAX].Contains(wxS("{/}"));
    const int level = nested ? 2 : 1;
    for (Block* b = root->m_next; b; b = b->m_next) {
        if (!b->m_tool || b->m_generated || !b->IsSameTool(tool))
            continue;
        b->m_generated = true;
        genFromTemplate(lines, b, 1, TEMPLATE_SYNTAX);
        const int first = int(lines.size()) + 1;
        if (b->CountChildren() > 0)
            genBlockList(lines, b->m_children, level);
        if (nested)
            lines.Add(wxS("    }"));
        // This replaces the template line's range. With no children and no nested brace, the range
        // is empty.
        b->m_firstline = first;
        b->m_lastline = int(lines.size());
    }
    lines.Add(wxS("}"));
    lines.Add(wxString());
}

void GenerateCode(wxArrayString& lines, Block* root, const ToolInfo& tools)
{
    // The flags are cleared so that each pass starts fresh. The first ungenerated block of an
    // event tool writes that tool's whole function, so later blocks of the same tool are skipped.
    for (Block* b = root->m_next; b; b = b->m_next)
        b->m_generated = false;
    genBoot(lines, root, tools);
    for (Block* b = root->m_next; b; b = b->m_next)
        if (b->m_tool && b->IsEvent() && !b->m_generated)
            genEventFunc(lines, b->m_tool, root);
}
