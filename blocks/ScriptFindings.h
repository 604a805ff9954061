// What the script generator would make of a worksheet that differs from
// what the user built, found without writing a script, so that the
// designer can warn on the blocks concerned before a build.
#pragma once

#include "Block.h"
#include "ToolInfo.h"

#include <wx/string.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

struct ScriptFindings {
    // A block whose expansion types a store field that the script declares
    // twice, once as a number and once as a text: the two declarations are
    // two fields, so what one block stores the other never reads.
    struct MixedField {
        Block* block;
        wxString field; // the field's name as first typed in the worksheet
    };
    std::vector<MixedField> mixedFields;
    // Conditions that compare a text with "<", "<=", ">" or ">=": a text is
    // compared by strequal, which only tells equal from not equal, so the
    // operator would be lost.
    std::vector<Block*> textOrderConditions;
};

// Generates the worksheet under `root` once, as writing the script would,
// and reports what the generator could not express. Blocks keep their line
// ranges; nothing is written.
ScriptFindings FindScriptFindings(Block& root, const ToolInfo& tools);

// The findings of the last pass, kept while nothing that the generator's
// handling of store fields reads has changed, so that a check after a
// change elsewhere (a focus change, a block of plain numbers dropped,
// moved or taken back) costs a walk over the blocks instead of a
// generation pass.
//
// What the pass reads: the order of the top-level blocks and their tools
// (which gives the generation order), and the blocks whose expansion can
// touch a store field: flow blocks (their conditions), blocks of tools
// with a store-field parameter, and blocks with a value that names a
// field. Those are kept, with their values, as the key; a design whose key
// equals the last one has the same findings, on the blocks in the same
// places of the key. When the key changes, the generator runs over the
// blocks of the key alone.
class ScriptFindingsCache {
public:
    // The findings of FindScriptFindings for the worksheet under `root`.
    ScriptFindings Find(Block& root, const ToolInfo& tools);
    // Forgets the findings and what it knows of the tools; to be called
    // before the tool list changes.
    void Forget();

private:
    struct Entry {
        Block* block;
        const ToolInfo* tool;
        bool top;
        bool keyed;           // a block whose values are part of the key
        wxArrayString values; // only for keyed blocks
    };
    // A tool's kind for the key: whether every block of it is keyed, and
    // which of its parameters may name store fields.
    struct ToolKind {
        bool keyed = false;
        std::vector<size_t> fieldParams;
    };
    const ToolKind& KindOf(const ToolInfo* tool);
    void CollectNames(const Block* first);
    // Calls `visit` (block, top, keyed) for each block of the key in its
    // order, as long as `visit` returns true; false when it stopped.
    template <class Visit> bool WalkKey(Block* first, bool top, Visit& visit);
    void CollectEntries(Block* root, std::vector<Entry>& entries);
    // Whether the design under `root` has the key kept from the last pass;
    // the kept entries then stand for its blocks.
    bool KeepsKey(Block* root);
    bool NamesAField(const wxString& value) const;
    // The findings of a pass over copies of the blocks of the key alone:
    // the blocks left out neither read nor type a store field, so the pass
    // finds what one over the whole design finds, at the cost of what the
    // key holds. False when a block of the key sits in one left out (whose
    // children the generator skips); the whole design is generated then.
    bool FindOverKey(const std::vector<Entry>& key, const ToolInfo& tools, ScriptFindings& findings);

    std::unordered_map<const ToolInfo*, ToolKind> m_kinds;
    std::unordered_set<std::wstring> m_names; // folded values of store-field parameters
    bool m_valid = false;
    const ToolInfo* m_tools = nullptr;
    std::vector<Entry> m_key;
    // The findings by their places in the key.
    std::vector<std::pair<size_t, wxString>> m_mixed;
    std::vector<size_t> m_textOrder;
};
