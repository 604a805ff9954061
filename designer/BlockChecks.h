// The checks that put warning texts on blocks: the parameter checks of
// nested blocks and the conflict check of the top-level (event) blocks.
// Warnings go through Block::SetWarning, so a block just dropped from a
// palette keeps none until the focus has left it once.
#pragma once

#include "Block.h"
#include "ScriptFindings.h"

#include <wx/arrstr.h>
#include <wx/string.h>

extern const wxString WarnEmptyParameter;      // a value other than text is empty
extern const wxString WarnFileMissing;         // file value: no file, no valid name
extern const wxString WarnFileFieldNeverSet;   // file value names no store field
extern const wxString WarnInvalidStoreName;    // "var" string combo: no store-field name
extern const wxString WarnNotNumberNorName;    // number combo: no number, no store-field name
extern const wxString WarnConflictingEvent;    // same tool and values as an earlier one
extern const wxString WarnTextComparedInOrder; // a text compared with an operator but is / is not

// The warnings that name what they are about.
wxString EmptyParameterWarning(const wxString& label);    // WarnEmptyParameter, then the label
wxString ReservedStoreNameWarning(const wxString& name);  // a reserved name typed as a field
wxString MixedFieldWarning(const wxString& field);        // a field used as number and as text

// Parameter checks of every block after `head` in its chain and, recursively,
// of their children. `variables` are the store fields of the whole worksheet
// (CollectVariables over the root). Returns the number of warnings set.
int CheckChainParameters(Block* head, const wxArrayString& variables);

// Conflict check of the top-level blocks after `root`, then the checks of
// what the script generator would make of the design (ScriptFindings, with
// the tool list `tools`), then the parameter checks of everything nested in
// the top-level blocks (their own values are not checked). A later warning
// replaces an earlier one of the same block. Returns the number of warnings
// set. With `findings`, the generator's findings are kept there between
// checks and found again only when the design changed in what they depend
// on.
int CheckWorksheet(Block& root, const ToolInfo& tools, ScriptFindingsCache* findings = nullptr);
