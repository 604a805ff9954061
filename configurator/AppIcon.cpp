#include "AppIcon.h"

#include <wx/bitmap.h>
#include <wx/xpmdecod.h>

#include <algorithm>
#include <string>
#include <vector>

extern const unsigned char gear_xpm_file[];
extern const unsigned long gear_xpm_file_size;

namespace {

// The quoted strings of an XPM file, one per line that holds one. The
// toolkit's own reader of XPM file text copies overlapping memory, so the
// file is taken apart here and handed over as XPM data.
std::vector<std::string> XpmStrings(const char* text, unsigned long size)
{
    std::vector<std::string> strings;
    const std::string file(text, size);
    std::string::size_type pos = 0;
    while (pos < file.size()) {
        const std::string::size_type lineEnd = std::min(file.find('\n', pos), file.size());
        const std::string::size_type open = file.find('"', pos);
        if (open < lineEnd) {
            const std::string::size_type close = file.find('"', open + 1);
            if (close < lineEnd)
                strings.push_back(file.substr(open + 1, close - open - 1));
        }
        pos = lineEnd + 1;
    }
    return strings;
}

}  // namespace

wxIcon AppIcon()
{
    const std::vector<std::string> strings =
        XpmStrings(reinterpret_cast<const char*>(gear_xpm_file), gear_xpm_file_size);
    std::vector<const char*> lines;
    for (const std::string& line : strings)
        lines.push_back(line.c_str());
    lines.push_back(nullptr);

    wxXPMDecoder decoder;
    const wxImage image = decoder.ReadData(lines.data());
    wxIcon icon;
    if (image.IsOk())
        icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}
