#include "ParamTypes.h"

#include "Names.h"
#include "NumberText.h"

#include <wx/arrstr.h>

int default_string_size = 100;

wxArrayString SplitMask(const wxString& mask)
{
    if (mask.empty())
        return wxArrayString();
    return wxSplit(mask, ',', '\\');
}

bool is_range_field(const wxString& field)
{
    wxString trimmed = field;
    trimmed.Trim(true).Trim(false);
    const size_t tilde = trimmed.find('~');
    if (tilde == wxString::npos || tilde == 0)
        return false;
    return StartsWithNumber(trimmed) && StartsWithNumber(trimmed.Mid(tilde + 1));
}

bool IsFreeEntryField(const wxString& field)
{
    wxString trimmed = field;
    trimmed.Trim(true).Trim(false);
    return trimmed.StartsWith("_>");
}

bool IsValidName(const wxString& text)
{
    for (wxUniChar c : text) {
        const bool ok = IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

bool IsStoreFieldName(const wxString& text)
{
    // An integer of 0 or less means "no field" to the generator.
    int32_t number = 0;
    const bool noField = IsWholeInteger(text, &number) && number <= 0;
    return IsValidName(text) && !IsReservedName(text) && !noField;
}

namespace {

// A numeric text that also fits 32 bits (the empty text and a lone sign
// count as 0), so it means the same number in generated code.
bool IsNumber32(const wxString& value)
{
    if (!IsNumericText(value))
        return false;
    if (value.empty() || value == "+" || value == "-")
        return true;
    return IsWholeInteger(value);
}

// True when the numeric value lies within the range field, or the field
// is no range.
bool WithinRangeField(const wxString& value, const wxString& field)
{
    if (!is_range_field(field))
        return true;
    const size_t tilde = field.find('~');
    const int32_t low = IntegerOfText(field.Left(tilde));
    const int32_t high = IntegerOfText(field.Mid(tilde + 1));
    const int32_t v = IntegerOfText(value);
    return v >= low && v <= high;
}

wxString FirstField(const wxString& mask)
{
    return mask.BeforeFirst(',');
}

} // namespace

bool IsValidValue(const wxString& value, int type, const wxString& mask)
{
    switch (type) {
    case PTYPE_STRING:
    case PTYPE_STRING_COMBO:
        return value.length() < size_t(default_string_size > 0 ? default_string_size : 0);
    case PTYPE_NUMBER:
        return IsNumber32(value) && WithinRangeField(value, mask);
    case PTYPE_RANGE_COMBO:
        return IsNumber32(value) && WithinRangeField(value, FirstField(mask));
    case PTYPE_NUMBER_COMBO:
        if (IsNumericText(value))
            return IsNumber32(value) && WithinRangeField(value, FirstField(mask));
        return IsStoreFieldName(value);
    default:
        return true;
    }
}
