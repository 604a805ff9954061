/*
 * Reads integers from text for the block model. Each parser keeps a 64-bit running value and stops
 * adding digits once it passes 2^31, so overflow is caught without wrapping. StrToLong32Impl
 * serves both string kinds through an indexing lambda and clamps. LeadingInteger, behind
 * IntegerOfText and IsWholeInteger, rejects out-of-range numbers instead.
 */
#include "NumberText.h"

#include <cstdint>
#include <limits>

namespace {

bool IsCSpace(unsigned c)
{
    // The same set as C isspace in the C locale: space, TAB, LF, VT, FF and CR.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int DigitValue(unsigned c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = int(c - '0');
    else if (c >= 'a' && c <= 'z')
        v = int(c - 'a') + 10;
    else if (c >= 'A' && c <= 'Z')
        v = int(c - 'A') + 10;
    // Letters map to 10 to 35, so in base 10 'a' (10) is rejected; -1 means no digit of this base.
    return v < base ? v : -1;
}

// strtol on a 32-bit long over any indexable text of code units.
template <typename At>
int32_t StrToLong32Impl(At at, size_t length, int base, size_t* end)
{
    size_t i = 0;
    while (i < length && IsCSpace(at(i)))
        ++i;
    bool negative = false;
    if (i < length && (at(i) == '+' || at(i) == '-')) {
        negative = at(i) == '-';
        ++i;
    }
    // The prefix is skipped only when a hex digit follows, so "0x" alone reads as 0 with end 1,
    // leaving the 'x' unread.
    if (base == 16 && i + 2 < length && at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')
        && DigitValue(at(i + 2), 16) >= 0)
        i += 2;
    const size_t digits = i;
    int64_t value = 0;
    bool overflow = false;
    for (; i < length; ++i) {
        const int d = DigitValue(at(i), base);
        if (d < 0)
            break;
        if (!overflow) {
            value = value * base + d;
            // The limit is 2147483648 rather than the int32 maximum, so "-2147483648" still fits
            // once negated; digits after an overflow are still consumed, so end lies past the
            // whole run.
            if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
                overflow = true;
        }
    }
    // With no digits, end is 0 rather than the position after the blanks or sign, so " -" reports
    // nothing read.
    if (i == digits) {
        if (end)
            *end = 0;
        return 0;
    }
    if (end)
        *end = i;
    if (negative)
        value = -value;
    // Example: "99999999999" gives 2147483647, and with a leading '-' gives -2147483648;
    // "2147483648" without a sign also clamps to the maximum.
    if (overflow || value > std::numeric_limits<int32_t>::max())
        return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

// The leading number of a text: white space, one sign, the longest run of
// digits. Returns false when there are no digits or it does not fit 32 bits.
bool LeadingInteger(const wxString& text, int32_t* value, size_t* end)
{
    size_t i = 0;
    const size_t n = text.length();
    while (i < n && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t first = i;
    int64_t v = 0;
    bool fits = true;
    for (; i < n && IsAsciiDigit(text[i]); ++i) {
        if (fits) {
            v = v * 10 + (text[i].GetValue() - '0');
            if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1)
                fits = false;
        }
    }
    if (i == first)
        return false;
    if (negative)
        v = -v;
    // Unlike StrToLong32, an out-of-range number counts as no number, so IntegerOfText gives 0 for
    // "3000000000".
    if (!fits || v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        return false;
    *value = int32_t(v);
    *end = i;
    return true;
}

} // namespace

bool StartsWithNumber(const wxString& text)
{
    if (text.empty())
        return false;
    if (IsAsciiDigit(text[0]))
        return true;
    // A leading '+' does not count here, and "-" alone is no number.
    return text[0] == '-' && text.length() > 1 && IsAsciiDigit(text[1]);
}

bool IsNumericText(const wxString& text)
{
    size_t i = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        i = 1;
    for (; i < text.length(); ++i)
        if (!IsAsciiDigit(text[i]))
            return false;
    return true;
}

int32_t IntegerOfText(const wxString& text)
{
    int32_t value = 0;
    size_t end = 0;
    return LeadingInteger(text, &value, &end) ? value : 0;
}

bool IsWholeInteger(const wxString& text, int32_t* value)
{
    int32_t v = 0;
    size_t end = 0;
    // end must reach the text's end, so "12 " or "12a" is not whole.
    if (!LeadingInteger(text, &v, &end) || end != text.length())
        return false;
    if (value)
        *value = v;
    return true;
}

int32_t StrToLong32(const wxString& text, int base, size_t* end)
{
    // Each character is taken as its code point, so no non-ASCII character is ever a digit or a
    // blank.
    return StrToLong32Impl([&](size_t i) { return unsigned(text[i].GetValue()); }, text.length(), base,
                           end);
}

int32_t StrToLong32(const char* text, int base, const char** end)
{
    size_t length = 0;
    while (text[length])
        ++length;
    size_t stop = 0;
    const int32_t v =
        StrToLong32Impl([&](size_t i) { return unsigned(static_cast<unsigned char>(text[i])); }, length,
                        base, &stop);
    if (end)
        *end = text + stop;
    return v;
}
