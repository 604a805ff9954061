/*
 * Window-free layout arithmetic for the help page: heading point sizes from a base size and
 * factor, fill and bar colours per highlight kind, and the conversion of measured table cell
 * widths into centred column positions.
 */
#include "qglayout.h"

#include "qgdraw.h"

float qgHeadingFontSize(int baseSize, float factor, int level)
{
    const float base = float(baseSize);
    if (level == 0) {
        // Level 0 multiplies by the factor twice, level 1 once, and any other level keeps the base
        // (10, 1.4: 19.6, 14, 10).
        const float once = base * factor;
        return once * factor;
    }
    if (level == 1)
        return base * factor;
    return base;
}

uint32_t qgHighlightColour(int kind, bool bar, uint32_t pageColour, uint32_t codeColour)
{
    if (bar) {
        switch (kind) {
        case 1: case 2: case 3: return qgRGB(124, 177, 212);
        case 4: return qgRGB(245, 163, 174);
        case 5: return qgRGB(223, 210, 51);
        // Only kinds 1 to 5 have a bar colour; the table and code kinds fall through to the page
        // colour here.
        default: return pageColour;
        }
    }
    switch (kind) {
    case 1: case 2: case 3: return qgRGB(215, 234, 248);
    case 4: return qgRGB(253, 231, 233);
    case 5: return qgRGB(255, 244, 206);
    case QINFO_TABLEHEAD: return qgRGB(124, 177, 212);
    case QINFO_TABLEROW: return qgRGB(215, 234, 248);
    case QINFO_TABLEROWALT: return qgRGB(232, 248, 255);
    case QINFO_CODE: return codeColour;
    default: return pageColour;
    }
}

void qgTableColumnPositions(int* columns, int count, int lineHeight, int pageWidth)
{
    if (count <= 0)
        return;
    const int lh = lineHeight > 0 ? lineHeight : 1;
    for (int k = 1; k < count && columns[k] != 0; ++k)
        columns[k] = columns[k] + lh - columns[k] % lh;
    columns[0] = lh;
    int sum = 0;
    for (int k = 1; k < count && columns[k] != 0; ++k) {
        sum += 2 * lh + columns[k];
        // Trace, widths 40 and 50 with lh 10: sum 60 then 130, entries 70 and 140, and entry 0 is
        // 10. With page width 200 the shift is 35, giving 45, 105 and 175.
        columns[k] = sum + lh;
    }
    if (sum < pageWidth) {
        const int shift = (pageWidth - sum) / 2;
        for (int k = 0; k < count && columns[k] != 0; ++k)
            columns[k] += shift;
    }
}
