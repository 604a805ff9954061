// What the script generator would make of a worksheet that differs from
// what the user built, found without writing a script, so that the
// designer can warn on the blocks concerned before a build.
#pragma once

#include "Block.h"
#include "ToolInfo.h"

#include <wx/string.h>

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
