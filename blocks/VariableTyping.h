// The variable registry's inner workings, shared by the generator and the
// script writer: flag words read and written through one place, a lookup
// of names by a case-insensitive map, and the settling of the field types
// before a script is written.
//
// Why settling: a field's type is only known once the code that uses it
// has been generated, and one expansion may type a field that an earlier
// expansion already wrote. Writing the script used to repeat the whole
// generation until no expansion added a type bit, which costs one pass per
// field along a chain of fields typed against the generation order. The
// types only depend on the expansions (template lines and conditions),
// each of which reads the type bits of a few fields, so settling runs the
// generation once, noting the flag words each expansion reads, and then runs
// again only the expansions whose fields changed, in the order and at the
// pass a full repetition would have run them. The bits are therefore those
// of the repeated passes exactly, and one final pass writes the script.
#pragma once

#include "Block.h"
#include "ToolInfo.h"

#include <cstdint>
#include <string>

// Variant of a typing step that is a flow block's condition (the other
// variants are TEMPLATE_SYNTAX and TEMPLATE_CONFIG).
enum { TYPING_CONDITION = -1 };

// Marks one expansion (a template line or a condition of `block`) while it
// runs, so that settling learns which fields it reads.
class TypingStep {
public:
    TypingStep(Block* block, int variant);
    ~TypingStep();
    TypingStep(const TypingStep&) = delete;
    TypingStep& operator=(const TypingStep&) = delete;
};

// The flag word of registry entry `var` (0 for -1). Expansions read flag
// words only through this, so that settling knows what each one depends on.
uint32_t VariableBits(int var);
// Adds bits to the flag word of registry entry `var` (nothing for -1).
void AddVariableBits(int var, uint32_t bits);

// Gives the registry, filled by ResetVariables for the worksheet under
// `root`, the type bits that repeated generation passes would have given
// it, at a cost that grows with the size of the design. `expectedLines`
// sizes the buffer of the one pass it generates.
void SettleVariableTypes(Block& root, const ToolInfo& tools, size_t expectedLines = 0);

// Forgets the name map built by ResetVariables; lookups scan again.
void EndVariableLookups();

// A name folded as names are compared without regard to case (towlower of
// every character), into `key`: the key of maps of names.
void FoldName(const wxString& name, std::wstring& key);
std::wstring FoldedName(const wxString& name);

// Told, while it watches a generation pass, what the expansions do with the
// store fields: which type bits each block's expansions give a field (also
// bits the field already has), and which conditions compare a text in an
// order that the generated strequal cannot express.
class GenerationWatcher {
public:
    virtual ~GenerationWatcher() = default;
    virtual void FieldTyped(Block* block, int var, uint32_t bits) = 0;
    virtual void TextComparedInOrder(Block* block) = 0;
};

// Starts watching with `watcher`, or stops with null.
void WatchGeneration(GenerationWatcher* watcher);
// Called by a condition that compares a text with an operator other than
// "==" and "!=".
void NoteTextComparedInOrder(Block* block);
