// Number texts as the block model reads them. All digit tests are ASCII,
// and every integer is a 32-bit value whatever the size of `long`.
#pragma once

#include <wx/string.h>

#include <cstdint>

// True for the ASCII digits only.
inline bool IsAsciiDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

// True when the text begins with a digit, or with '-' and a digit.
bool StartsWithNumber(const wxString& text);

// Numeric text: an optional '+' or '-', then only digits. The empty text
// and a lone sign are numeric.
bool IsNumericText(const wxString& text);

// The integer of a text: the decimal number at its start after leading
// white space and one sign; 0 when there is none or it does not fit 32 bits.
int32_t IntegerOfText(const wxString& text);

// A whole integer: such a number alone (leading white space allowed),
// fitting 32 bits. Stores the value when `value` is given.
bool IsWholeInteger(const wxString& text, int32_t* value = nullptr);

// The C library's strtol on a 32-bit long: base 10 (or 16 with base 16,
// an optional "0x" prefix accepted), leading white space and a sign,
// clamped to the 32-bit range on overflow, 0 when no digits follow.
// `end` receives the index after the last character read (0 when none).
int32_t StrToLong32(const wxString& text, int base = 10, size_t* end = nullptr);
// The same over 8-bit text.
int32_t StrToLong32(const char* text, int base = 10, const char** end = nullptr);
