// Reading the number lists of the settings file ("frame", "splitter") and
// the rules that decide whether stored window geometry is used.
#pragma once

#include <wx/string.h>

#include <vector>

// Reads `count` numbers one after the other: each is the leading decimal
// number (blanks skipped, optional sign) of the remaining text, read as a
// 32-bit value; the remaining text then becomes what follows its first
// blank. A missing value reads as 0.
std::vector<int> ReadSettingNumbers(const wxString& text, size_t count);

// What of a stored "frame" setting (x, y, width, height) is applied on a
// screen of the given size. Position and size are judged each on its own.
struct FramePlacement {
    bool move = false;   // x > 0, y > 0, x < screen width - 50, y < screen height - 50
    bool resize = false; // width > 300 and height > 150
    // The size to take when resizing: the stored one, no larger than the
    // screen (a size from another display, or a damaged file, would make a
    // window that cannot be handled).
    int width = 0;
    int height = 0;
};
FramePlacement JudgeFrameSetting(int x, int y, int width, int height, int screenWidth,
                                 int screenHeight);
