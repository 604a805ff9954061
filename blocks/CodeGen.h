// Script generation: template expansion, conditions and the generator that
// turns a worksheet's block tree into Vesk source lines.
//
// Lines go into a line buffer (one string per line, without line end; the
// script writer ends every line with CR LF). The line count after an append
// is the 1-based number of the line just added, and the generators record
// these numbers in the blocks (Block::m_firstline, Block::m_lastline).
#pragma once

#include "Block.h"
#include "ToolInfo.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

// The kind of a script variable named by a block parameter.
enum {
    VTYPE_NONE = 0,   // flag bit 1, never set
    VTYPE_SYMBOL = 1, // flag bit 2: a bare name, declared as a number in the end
    VTYPE_NUMBER = 2, // flag bit 4: "n_" + name, "var n_" + name
    VTYPE_STRING = 3, // flag bit 8: "a_" + name, "var a_" + name + "{size}"
};

// The variable registry of the script being generated: the names typed into
// "var" parameters (looked up ignoring case) and one flag word per name
// (bits 1 << VTYPE_*). Rebuilt at the start of every script generation;
// expansion only ever adds bits.
extern wxArrayString varnames;
extern std::vector<uint32_t> varflags;

// Index of the name in varnames ignoring case, or -1.
int FindVariable(const wxString& name);
// Empties the registry and fills it with the variables of the worksheet
// whose root block is given, each with a zero flag word.
void ResetVariables(const Block& root);

// Adds to `names` every variable name of `block`, its following siblings
// and all their descendants: values of parameters whose key (less its
// prefix) begins with "var" in any case, unless empty, an integer of 0 or
// less, a reserved name, or already listed (ignoring case).
void CollectVariables(const Block* block, wxArrayString& names);

// First block of the chain after the head node `chain` whose tool category
// and key equal the given ones (ignoring case); with `after`, the first such
// block after that one (null when `after` is not a match of the chain).
Block* FindToolBlock(Block* chain, const wxString& category, const wxString& key,
                     const Block* after = nullptr);

// The first placeholder ('$' and the letters and digits after it) outside
// double-quoted literals, or the empty text.
wxString NextPlaceholder(const wxString& text);

// The condition of an "if" or "loop" block from its parameters var, oper and
// value. `counting`, when given, is set when the operator is the counting
// form (index 6 and up); the result is then the three clauses of a for
// statement.
wxString ConditionalExpression(Block* block, bool* counting = nullptr);

// Expands template `variant` (TEMPLATE_SYNTAX or TEMPLATE_CONFIG) of the
// block's tool into one line at nesting level `indent` (four blanks each).
// Returns false, adding nothing, when that template is empty; otherwise
// sets the block's line range to the added line.
bool genFromTemplate(wxArrayString& lines, Block* block, int indent, int variant);

// Code of one flow block ("if", "else", "loop") and its children.
void genControl(wxArrayString& lines, Block* block, int indent);
// Code of every block of the chain after the head node `chain`.
void genBlockList(wxArrayString& lines, Block* chain, int indent);
// The boot function (boot block body and event configuration), or nothing.
// `tools` is the head of the tool list.
void genBoot(wxArrayString& lines, Block* root, const ToolInfo& tools);
// The event function of the event tool `tool`: every top-level block of
// that tool not yet generated, in sheet order.
void genEventFunc(wxArrayString& lines, const ToolInfo* tool, Block* root);
// One whole generation pass over the worksheet: boot function, then one
// event function per event tool in use.
void GenerateCode(wxArrayString& lines, Block* root, const ToolInfo& tools);
