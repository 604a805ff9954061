/*
 * Builds design text from tool ids, positions, child counts and tab-separated values; FlatDesign
 * puts all blocks as children of one press event.
 */
#include "BenchDesigns.h"

#include "ToolInfo.h"

wxString BlockLine(const wxString& category, const wxString& key, int x, int y, int children,
                   const wxString& values)
{
    wxString line = wxString::Format("%d\t%d %d\t%d", ToolId(category, key), x, y, children);
    if (!values.empty())
        line << "\t" << values;
    return line + "\n";
}

wxString FlatDesign(int count, bool plays)
{
    // A count of 0 gives empty text, with no event line.
    wxString design = count ? BlockLine("event", "press", 40, 40, count, "1") : wxString();
    for (int i = 0; i < count; ++i) {
        // Blocks 0, 12, 24 and so on are plays: block 12 gets t12.mp3, channel 2 and volume 42.
        if (plays && i % 12 == 0)
            design += BlockLine("action", "play", 8, 26, 0,
                                wxString::Format("t%d.mp3\t%d\t%d", i, 1 + i / 12 % 2, 30 + i % 40));
        else
            design += BlockLine("action", "wait", 8, 26, 0, wxString::Format("%d", 100 + i % 50));
    }
    return design;
}
