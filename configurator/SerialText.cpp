#include "SerialText.h"

#include <cstdint>
#include <algorithm>

namespace {

// The letter is built as a wide character so that serials of 11000 and more,
// whose letter lies past 'Z', still give valid text.
wxString SerialLetter(std::uint16_t serial)
{
    return wxString(wxUniChar(static_cast<unsigned>('P' + serial / 1000)));
}

// Blanks and digits of the C locale, whatever the process locale says.
bool IsCSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsCDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

wxString FormatDongleSerial(std::uint16_t serial)
{
    return SerialLetter(serial) + wxString::Format("%03u", static_cast<unsigned>(serial % 1000));
}

wxString FormatButtonSerial(std::uint16_t serial)
{
    return SerialLetter(serial) + wxString::Format("%u", static_cast<unsigned>(serial % 1000));
}

bool ParseDecimal32(const wxString& text, std::int32_t& value)
{
    wxString::const_iterator it = text.begin();
    const wxString::const_iterator end = text.end();
    while (it != end && IsCSpace(*it))
        ++it;

    bool negative = false;
    if (it != end && (*it == '+' || *it == '-')) {
        negative = *it == '-';
        ++it;
    }
    if (it == end || !IsCDigit(*it))
        return false;

    // Accumulate the magnitude, stopping at the first value a 32-bit long
    // cannot hold; strtol then returns LONG_MAX or LONG_MIN.
    const std::int64_t limit = negative ? INT64_C(2147483648) : INT64_C(2147483647);
    std::int64_t magnitude = 0;
    for (; it != end && IsCDigit(*it); ++it) {
        if (magnitude < limit)
            magnitude = std::min<std::int64_t>(magnitude * 10 + (static_cast<int>((*it).GetValue()) - '0'), limit);
    }
    if (it != end)
        return false;

    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

bool ParseButtonSerial(const wxString& text, std::uint16_t& serial)
{
    if (text.empty())
        return false;
    const wxUniChar letter = text[0];
    std::int32_t number = 0;
    if (!ParseDecimal32(text.Mid(1), number))
        return false;
    if (number < 1 || number > 999 || letter < 'P' || letter > 'Z')
        return false;
    serial = static_cast<std::uint16_t>(number + (static_cast<int>(letter.GetValue()) - 'P') * 1000);
    return true;
}
