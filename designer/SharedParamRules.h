// How shared parameters (ParamBounds) meet a block's values: the defaults a
// new block gets, the qualifier value of a block, and when an edit is
// pushed to the other blocks.
#pragma once

#include "Block.h"
#include "ParamBounds.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// Fills the values of a block that holds fewer values than its tool has
// defaults: each tool default ("_" meaning empty), or for a shared parameter
// (named by its label) the default remembered for the qualifier's tool
// default. A block that already has its values is left alone.
void ApplyNewBlockDefaults(Block& block, const ParamBounds& shared);

// The first shared parameter with exactly this name, or null.
const ParamBounds* FindSharedParam(const ParamBounds& head, const wxString& name);

// Index of the first parameter labelled `label` (ignoring case); -1 when
// none or when the label is empty.
int FindLabel(const ToolInfo& tool, const wxString& label);

// A block's value of the parameter labelled `qualifier`; empty when the
// tool has no such parameter or the block holds no value there.
wxString QualifierValue(const Block& block, const wxString& qualifier);

// Whether saving parameter `index` of `block` with propagation pushes its
// value to other blocks: only when the value or its qualifier's value
// differs from `before`, the block's values when its editing began. An edit
// of one block so never overwrites values set on others by merely passing
// the focus through it.
bool SharedValueChanged(const Block& block, size_t index, const wxString& qualifier,
                        const wxArrayString& before);
