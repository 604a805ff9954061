// Parameter types, value checks and the target's string size.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Parameter types, derived from a parameter's mask and key
// (ToolInfo::ParameterType).
enum {
    PTYPE_STRING = 0,
    PTYPE_FILE = 1,
    PTYPE_NUMBER = 2,
    PTYPE_CHOICE = 3,
    PTYPE_RANGE_COMBO = 4,
    PTYPE_STRING_COMBO = 5,
    PTYPE_NUMBER_COMBO = 6,
};

// String size of the loaded target ([Settings] DefaultString): at least 16,
// 100 by default. Text values must be shorter than it.
extern int default_string_size;

// Splits a mask into its fields: ',' separates, "\," is a literal comma.
// An empty mask has no fields.
wxArrayString SplitMask(const wxString& mask);

// A range field "min~max" (see ToolInfo::ParameterType).
bool is_range_field(const wxString& field);

// A free-entry field: trimmed, it begins with "_>".
bool IsFreeEntryField(const wxString& field);

// Only ASCII letters, ASCII digits and '_'; the empty text passes.
bool IsValidName(const wxString& text);

// A name a store field may have: a valid name that is neither a reserved
// name of the loaded target (a system function, "true" or "false") nor an
// integer of 0 or less ("no field"), since the script would take such a
// name for something else and never declare the field. The empty text
// passes, as for IsValidName.
bool IsStoreFieldName(const wxString& text);

// True when the value is acceptable for a parameter of that type and mask.
// Numbers must also fit 32 bits; a name in a number combo names a store
// field (IsStoreFieldName).
bool IsValidValue(const wxString& value, int type, const wxString& mask);
