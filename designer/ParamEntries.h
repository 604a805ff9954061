// What the parameter grid and the in-place editors offer for a parameter:
// number bounds, the entries of choice and combo lists with their numbers
// and list codes, the file filter, and how a typed or picked text becomes
// the value stored in the block. Plain functions, so that the rules can be
// tested without windows.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

// --- Number parameters ---------------------------------------------------

struct NumberBounds {
    int32_t min = INT32_MIN;
    int32_t max = INT32_MAX;
};
// The bounds a number property gets: those of the mask when the whole mask
// is a range field, else the full 32-bit range.
NumberBounds NumberBoundsOf(const wxString& mask);
// The number a number property shows: the value (the mask when the value is
// empty) read as far as it is a number, held within the mask's bounds.
int32_t ShownNumber(const wxString& value, const wxString& mask);

// Why a number is refused, for the status line: "Value must be between L
// and H." when the value is a number (an optional sign and digits) outside
// the range of its parameter: the whole mask of a number parameter, the
// first field of a range or number combo, else the 32 bits a number must
// fit. Empty for any other value or type.
wxString RangeRefusalText(const wxString& value, int type, const wxString& mask);
// Why a value is not taken by its block, for the status line; empty when
// it is (IsValidValue). A number outside its range gets RangeRefusalText,
// a number parameter or range combo holding no number its range as well; a
// text too long for the target, or a number combo holding neither a number
// nor a store-field name, is said so.
wxString RefusalText(const wxString& value, int type, const wxString& mask);

// --- Entries of choice and combo lists -----------------------------------

// One entry of a drop-down list. `number` is the entry's value for choices
// and for the aliases of range and number combos, and a list code for the
// aliases of string combos and for variable names.
struct ListEntry {
    enum Kind { ALIAS, VARIABLE };
    wxString label;
    int32_t number = 0;
    Kind kind = ALIAS;
};

// List codes: reserved choice numbers of the entries that stand for texts.
// They lie at the very bottom of the signed 32-bit range: 256 alias codes
// from INT32_MIN, then 64 variable codes; every code is below
// ListCodeLimit. Entries beyond these counts get spare numbers from
// ListCodeLimit upwards, so that every entry of a list keeps a number of
// its own (the grid shows an entry by its number); a pick is always mapped
// back by the entry, never by its number.
constexpr int32_t ListCodeLimit = INT32_MIN + 0x140;
constexpr size_t AliasCodeCount = 0x100, VariableCodeCount = 0x40;
int32_t AliasListCode(size_t k);    // k < AliasCodeCount
int32_t VariableListCode(size_t j); // j < VariableCodeCount
bool IsListCode(int32_t number);

// The entries of a choice property (pick only): every field of the mask
// split at each ',' (no escapes) except "digits~..." fields; label before
// the first '>' with '_' shown as a blank, number after it (0 when none).
std::vector<ListEntry> GridChoiceEntries(const wxString& mask);

// The alias labels of a combo list, as the grid and the combo editor show
// them: fields split at each ',' (no escapes), range fields and free
// entries ("_>...") left out; the label before the first '>' with '_' as a
// blank and trailing blanks removed; empty labels left out. `numbers`, when
// given, gets the number after each listed entry's '>' (0 when none).
wxArrayString ComboAliasLabels(const wxString& mask, std::vector<int32_t>* numbers = nullptr);

// Whether the combo list of parameter type `type` offers the store fields
// (string and number combos do).
bool ComboListsStoreFields(int type);

// The entries of a combo property of parameter type `type`
// (PTYPE_RANGE_COMBO, PTYPE_STRING_COMBO, PTYPE_NUMBER_COMBO): the aliases,
// then for string and number combos the variable names sorted by
// character code. String-combo aliases and variables carry list codes.
std::vector<ListEntry> GridComboEntries(const wxString& mask, int type,
                                        const wxArrayString& variables);

// The variable names sorted ascending by character code.
wxArrayString SortedVariables(const wxArrayString& names);

// --- From the grid back to the block -------------------------------------

// The text to store for what a combo property holds (typed or picked text):
// a text that equals an entry's label ignoring case stands for that entry
// (the aliases of range and number combos give their numbers, every other
// entry its label); for string and number combos, a text that is no number
// and equals an alias exactly as the mask writes it (with '_') gives that
// entry's number when it has a whole one. Anything else stays as it is.
wxString ResolveGridComboText(const wxString& text, int type, const wxString& mask,
                              const std::vector<ListEntry>& entries);

// The "Wildcard" of a file property: "label (P)|P", P being the mask with
// every blank turned into ';'.
wxString FileWildcard(const wxString& label, const wxString& mask);

// --- The in-place editors -------------------------------------------------

// One entry of the choice editor: label (with '_' shown as a blank) and the
// text after its first '>'.
struct ChoiceEditorEntry {
    wxString label, valueText;
};
// Every field of the mask split at each ',' (no escapes), ranges included.
std::vector<ChoiceEditorEntry> ChoiceEditorEntries(const wxString& mask);
// The entry preselected for a value: the last whose value text equals it
// ignoring case, else 0.
int ChoiceEditorSelection(const std::vector<ChoiceEditorEntry>& entries, const wxString& value);
// What the choice editor hands back for entry n: the number after the
// entry's '>' ("0" when it has none or does not begin with a number).
wxString ChoiceEditorResult(const wxString& mask, int n);

// How the combo editor reads a typed or picked text: PTYPE_STRING_COMBO,
// PTYPE_NUMBER_COMBO or PTYPE_RANGE_COMBO, decided by the mask's first
// fields (an empty mask is a string combo).
int EditorComboType(const wxString& mask);
// The value the combo editor hands back (before the validity test): for a
// string combo every blank becomes '_'; for range and number combos a text
// that equals an alias as the mask writes it or as the list shows it gives
// that entry's number; anything else stays as it is.
wxString EditorComboValue(const wxString& text, int comboType, const wxString& mask);

// --- Grid property names -------------------------------------------------

class ToolInfo;
// The name of the grid property of parameter `index`: its key without
// prefix. Empty when that key is empty or another parameter of the tool has
// the same one: the grid cannot tell such properties apart, so they are
// shown but never saved.
wxString ParameterPropertyName(const ToolInfo& tool, size_t index);
