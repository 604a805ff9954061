#include "ScriptFindings.h"

#include "CodeGen.h"
#include "VariableTyping.h"

#include <map>
#include <set>

namespace {

const uint32_t NUMBER_BIT = 1u << VTYPE_NUMBER;
const uint32_t STRING_BIT = 1u << VTYPE_STRING;

// The line ranges and generated flags of every block, which a generation
// pass overwrites; the build maps compiler diagnostics by the ranges of the
// script last written.
struct SavedLines {
    Block* block;
    int first, last;
    bool generated;
};

void SaveLines(Block* first, std::vector<SavedLines>& saved)
{
    for (Block* b = first; b; b = b->m_next) {
        saved.push_back(SavedLines{ b, b->m_firstline, b->m_lastline, b->m_generated });
        if (b->m_children)
            SaveLines(b->m_children->m_next, saved);
    }
}

class Collector : public GenerationWatcher {
public:
    void FieldTyped(Block* block, int var, uint32_t bits) override
    {
        typed[block][var] |= bits;
        if (blockOrder.insert(block).second)
            blocks.push_back(block);
    }

    void TextComparedInOrder(Block* block) override
    {
        if (ordered.insert(block).second)
            textOrder.push_back(block);
    }

    std::map<Block*, std::map<int, uint32_t>> typed;
    std::vector<Block*> blocks; // in generation order
    std::set<Block*> blockOrder;
    std::vector<Block*> textOrder;
    std::set<Block*> ordered;
};

} // namespace

ScriptFindings FindScriptFindings(Block& root, const ToolInfo& tools)
{
    std::vector<SavedLines> saved;
    SaveLines(root.m_next, saved);

    ResetVariables(root);
    SettleVariableTypes(root, tools);
    Collector collector;
    WatchGeneration(&collector);
    wxArrayString scratch;
    GenerateCode(scratch, &root, tools);
    WatchGeneration(nullptr);

    ScriptFindings findings;
    for (Block* block : collector.blocks) {
        for (const auto& use : collector.typed[block]) {
            const uint32_t flags = varflags[size_t(use.first)];
            if ((flags & NUMBER_BIT) && (flags & STRING_BIT)) {
                findings.mixedFields.push_back(ScriptFindings::MixedField{ block, varnames[size_t(use.first)] });
                break; // one field is enough to warn the block
            }
        }
    }
    findings.textOrderConditions = collector.textOrder;
    EndVariableLookups();

    for (const SavedLines& s : saved) {
        s.block->m_firstline = s.first;
        s.block->m_lastline = s.last;
        s.block->m_generated = s.generated;
    }
    return findings;
}
