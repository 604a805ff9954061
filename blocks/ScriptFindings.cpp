/*
 * FindScriptFindings runs one generation pass into a scratch array with a Collector watching. For
 * each block that typed a field, it reports the first field whose settled type bits hold both
 * number and text, and it also reports the conditions flagged for ordered text comparison.
 * ScriptFindingsCache avoids that pass when it can: it walks the blocks into a key of top-level
 * blocks and keyed blocks with their values. When the key is unchanged it reuses the stored
 * findings by key place; otherwise it generates over copies of the key's blocks, falling back to
 * the whole design. Cached tool kinds hold only while the same tool list is passed.
 */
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

// Walks a chain and, depth first, each child chain, which starts after the head node m_children.
// Restoring needs no particular order, since each entry names its own block.
void SaveLines(Block* first, std::vector<SavedLines>& saved)
{
    for (Block* b = first; b; b = b->m_next) {
        saved.push_back(SavedLines{ b, b->m_firstline, b->m_lastline, b->m_generated });
        if (b->m_children)
            SaveLines(b->m_children->m_next, saved);
    }
}

// Gathers what the generator reports through GenerationWatcher: per block, the type bits each
// field index received, and one note per condition compared as ordered text. The vectors keep
// first-report order so findings come out in generation order; the set only drops repeats.
class Collector : public GenerationWatcher {
public:
    void FieldTyped(Block* block, int var, uint32_t bits) override
    {
        // operator[] inserts an empty map on a block's first report, which is how a new block is
        // recognised and appended exactly once.
        std::map<int, uint32_t>& fields = typed[block];
        if (fields.empty())
            blocks.push_back(block);
        fields[var] |= bits;
    }

    void TextComparedInOrder(Block* block) override
    {
        if (ordered.insert(block).second)
            textOrder.push_back(block);
    }

    std::map<Block*, std::map<int, uint32_t>> typed;
    std::vector<Block*> blocks; // in generation order
    std::vector<Block*> textOrder;
    std::set<Block*> ordered;
};

} // namespace

// Line ranges are saved first because generating rewrites m_firstline, m_lastline and m_generated.
// Variables are reset and their types settled before generating, the same order WriteWholeScript
// uses, so varflags holds the types the written script would declare.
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
    // Cleared right after the pass, before collector goes out of scope.
    WatchGeneration(nullptr);

    ScriptFindings findings;
    for (Block* block : collector.blocks) {
        for (const auto& use : collector.typed[block]) {
            // The test reads the field's settled flags, not the bits this block gave it. A block
            // that typed a field only as a number is still listed when another block made the same
            // field a text, since both bits then stand in varflags.
            const uint32_t flags = varflags[size_t(use.first)];
            if ((flags & NUMBER_BIT) && (flags & STRING_BIT)) {
                findings.mixedFields.push_back(ScriptFindings::MixedField{ block, varnames[size_t(use.first)] });
                break; // one field is enough to warn the block
            }
        }
    }
    findings.textOrderConditions = collector.textOrder;
    // Ends the lookups only after the last read of varflags and varnames above.
    EndVariableLookups();

    for (const SavedLines& s : saved) {
        s.block->m_firstline = s.first;
        s.block->m_lastline = s.last;
        s.block->m_generated = s.generated;
    }
    return findings;
}

namespace {

// Whether a parameter key may be one of a store field: it holds "var" in
// any case (the generator's test, less its prefix and position, so that
// it errs on the side of keying).
bool MayBeFieldKey(const wxString& key)
{
    return key.Lower().Contains(wxS("var"));
}

} // namespace

// Computed once per tool pointer and kept in m_kinds; references into an unordered_map stay valid
// as it grows, but Forget clears it. A tool is keyed by its category alone unless it is an action
// or compute tool (compared without case). Those become keyed only through a parameter key holding
// "var" or a template holding "$var".
const ScriptFindingsCache::ToolKind& ScriptFindingsCache::KindOf(const ToolInfo* tool)
{
    const auto found = m_kinds.find(tool);
    if (found != m_kinds.end())
        return found->second;
    ToolKind kind;
    const wxString category = tool->category;
    // Flow blocks have conditions; other kinds than actions and stores are
    // not expanded from templates alone.
    kind.keyed = category.CmpNoCase(wxS("action")) != 0 && category.CmpNoCase(wxS("compute")) != 0;
    for (size_t i = 0; i < tool->pkey.size(); ++i) {
        if (MayBeFieldKey(tool->pkey[i])) {
            kind.fieldParams.push_back(i);
            kind.keyed = true;
        }
    }
    for (const wxString& t : tool->templates)
        if (t.Lower().Contains(wxS("$var")))
            kind.keyed = true;
    return m_kinds.emplace(tool, kind).first->second;
}

// Rebuilt on every Find, since changing a field parameter changes which values of other blocks
// name a field. Values are stored folded, as NamesAField looks them up.
void ScriptFindingsCache::CollectNames(const Block* first)
{
    for (const Block* b = first; b; b = b->m_next) {
        if (b->m_tool) {
            for (size_t i : KindOf(b->m_tool).fieldParams) {
                const wxString value = b->GetParam(i);
                if (!value.empty())
                    m_names.insert(FoldedName(value));
            }
        }
        if (b->m_children)
            CollectNames(b->m_children->m_next);
    }
}

bool ScriptFindingsCache::NamesAField(const wxString& value) const
{
    return !value.empty() && m_names.count(FoldedName(value)) != 0;
}

// Top-level blocks are always visited, keyed or not, since their order and tools give the
// generation order; nested blocks are visited only when keyed. A block becomes keyed by its tool
// kind or by any value that names a collected field. Children are walked under every block,
// including ones not visited or without a tool.
template <class Visit> bool ScriptFindingsCache::WalkKey(Block* first, bool top, Visit& visit)
{
    for (Block* b = first; b; b = b->m_next) {
        if (b->m_tool) {
            bool keyed = KindOf(b->m_tool).keyed;
            if (!keyed && !m_names.empty()) {
                for (const wxString& value : b->m_params) {
                    if (NamesAField(value)) {
                        keyed = true;
                        break;
                    }
                }
            }
            if ((top || keyed) && !visit(b, top, keyed))
                return false;
        }
        if (b->m_children && !WalkKey(b->m_children->m_next, false, visit))
            return false;
    }
    return true;
}

void ScriptFindingsCache::CollectEntries(Block* root, std::vector<Entry>& entries)
{
    auto add = [&entries](Block* b, bool top, bool keyed) {
        // Values are copied only for keyed blocks, matching KeepsKey, which compares values only
        // when keyed.
        entries.push_back(Entry{ b, b->m_tool, top, keyed, keyed ? b->m_params : wxArrayString() });
        return true;
    };
    WalkKey(root->m_next, true, add);
}

bool ScriptFindingsCache::KeepsKey(Block* root)
{
    // Compared in place, so that an unchanged design, the common case,
    // copies no values.
    size_t i = 0;
    auto same = [this, &i](Block* b, bool top, bool keyed) {
        // The walk stops at the first entry that differs or when the design has more key blocks
        // than m_key; the size check after the walk catches a design with fewer.
        if (i == m_key.size())
            return false;
        Entry& kept = m_key[i++];
        if (kept.tool != b->m_tool || kept.top != top || kept.keyed != keyed
            || (keyed && kept.values != b->m_params))
            return false;
        // The kept entry is pointed at the current block so cached findings land on the blocks now
        // in the worksheet, even when those were replaced by equal ones.
        kept.block = b;
        return true;
    };
    return WalkKey(root->m_next, true, same) && i == m_key.size();
}

bool ScriptFindingsCache::FindOverKey(const std::vector<Entry>& key, const ToolInfo& tools,
                                      ScriptFindings& findings)
{
    // Copies of the blocks of the key, each under the copy of its parent;
    // the last child of each copy, so that a chain grows at its end.
    std::unordered_map<const Block*, Block*> copies;
    std::unordered_map<Block*, Block*> originals, lastChild;
    Block copyRoot;
    Block* lastTop = &copyRoot;
    // Entries come in WalkKey order, so a nested entry's parent, when in the key, already has its
    // copy. Example: key A (top), B (child of A), C (top) gives copyRoot, A, C with B as A's first
    // child; a further child of A goes after B through lastChild.
    for (const Entry& entry : key) {
        const Block* original = entry.block;
        auto* copy = new Block;
        copy->m_tool = original->m_tool;
        copy->m_params = original->m_params;
        if (entry.top) {
            lastTop->m_next = copy;
            lastTop = copy;
        } else {
            // The parent of a block of the key is in the key too, unless the
            // block sits in one that the generator skips with its children.
            const auto parent = copies.find(original->m_parent);
            if (parent == copies.end()) {
                delete copy;
                copyRoot.DeleteChain();
                return false;
            }
            Block*& last = lastChild[parent->second];
            (last ? last : parent->second->GetChildRoot())->m_next = copy;
            copy->m_parent = parent->second;
            last = copy;
        }
        copies.emplace(original, copy);
        originals.emplace(copy, entry.block);
    }
    const ScriptFindings found = FindScriptFindings(copyRoot, tools);
    // Findings name the copies; originals maps each back to the worksheet block it was made from.
    for (const ScriptFindings::MixedField& mixed : found.mixedFields)
        findings.mixedFields.push_back(ScriptFindings::MixedField{ originals[mixed.block], mixed.field });
    for (Block* block : found.textOrderConditions)
        findings.textOrderConditions.push_back(originals[block]);
    copyRoot.DeleteChain();
    return true;
}

ScriptFindings ScriptFindingsCache::Find(Block& root, const ToolInfo& tools)
{
    // Kinds are cached by tool pointer, so a different tool list drops everything cached.
    if (m_tools != &tools)
        Forget();
    m_tools = &tools;
    // Names are collected afresh before the key is compared, since they decide which blocks are
    // keyed.
    m_names.clear();
    CollectNames(root.m_next);

    ScriptFindings findings;
    if (m_valid && KeepsKey(&root)) {
        for (const auto& mixed : m_mixed)
            findings.mixedFields.push_back(ScriptFindings::MixedField{ m_key[mixed.first].block, mixed.second });
        for (size_t place : m_textOrder)
            findings.textOrderConditions.push_back(m_key[place].block);
        return findings;
    }

    std::vector<Entry> key;
    key.reserve(m_key.size());
    CollectEntries(&root, key);
    // Falls back to generating the whole design when a key block's parent was left out of the key.
    if (!FindOverKey(key, tools, findings))
        findings = FindScriptFindings(root, tools);
    std::unordered_map<const Block*, size_t> places;
    for (size_t i = 0; i < key.size(); ++i)
        places.emplace(key[i].block, i);
    m_mixed.clear();
    m_textOrder.clear();
    m_valid = true;
    // Findings are stored by their place in the new key so a later call with an equal key can map
    // them onto the blocks present then; any finding on a block outside the key clears m_valid.
    for (const ScriptFindings::MixedField& mixed : findings.mixedFields) {
        const auto place = places.find(mixed.block);
        if (place == places.end())
            m_valid = false; // a block outside the key: nothing to keep
        else
            m_mixed.emplace_back(place->second, mixed.field);
    }
    for (Block* block : findings.textOrderConditions) {
        const auto place = places.find(block);
        if (place == places.end())
            m_valid = false;
        else
            m_textOrder.push_back(place->second);
    }
    // The new key is swapped in only after the places have been taken from it.
    m_key.swap(key);
    return findings;
}

void ScriptFindingsCache::Forget()
{
    m_kinds.clear();
    m_names.clear();
    m_valid = false;
    m_tools = nullptr;
    m_key.clear();
    m_mixed.clear();
    m_textOrder.clear();
}
