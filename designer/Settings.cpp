/*
 * Parses the space-separated numbers of a setting and judges stored frame geometry against the
 * screen size.
 */
#include "Settings.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// strtol on a 32-bit long: saturates at the 32-bit limits.
int LeadingNumber(const wxString& text)
{
    size_t i = 0;
    while (i < text.length() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The magnitude stops at 2^31, so "-2147483648" still gives INT32_MIN, and "99999999999"
        // gives INT32_MAX after the clamps below.
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    return int(value);
}

} // namespace

std::vector<int> ReadSettingNumbers(const wxString& text, size_t count)
{
    std::vector<int> values;
    wxString rest = text;
    for (size_t n = 0; n < count; ++n) {
        values.push_back(rest.empty() ? 0 : LeadingNumber(rest));
        // Only a space moves on to the next number. For "10 20  30" the rest becomes "20  30",
        // then " 30", whose leading blank LeadingNumber skips, giving 10, 20, 30. Once the rest is
        // empty, every further value is 0.
        const int blank = rest.Find(' ');
        rest = blank == wxNOT_FOUND ? wxString() : rest.Mid(size_t(blank) + 1);
    }
    return values;
}

FramePlacement JudgeFrameSetting(int x, int y, int width, int height, int screenWidth,
                                 int screenHeight)
{
    FramePlacement p;
    p.move = x > 0 && y > 0 && x < screenWidth - 50 && y < screenHeight - 50;
    p.resize = width > 300 && height > 150;
    // A screen size of zero or less keeps the stored size. A 2500-pixel width on a 1920-pixel
    // screen becomes 1920.
    p.width = screenWidth > 0 ? std::min(width, screenWidth) : width;
    p.height = screenHeight > 0 ? std::min(height, screenHeight) : height;
    return p;
}
