// Layout rules of the help page that need no window: font sizes, colours
// of the highlight kinds and the column positions of tables.
#ifndef QGLAYOUT_H
#define QGLAYOUT_H

#include <stdint.h>

// Highlight kinds beyond the paragraph's own param 0 to 5.
enum {
    QINFO_STD = 0,
    QINFO_TABLEHEAD = 16,
    QINFO_TABLEROW = 17,
    QINFO_TABLEROWALT = 18,
    QINFO_CODE = 19
};

// Entries of the column table: entry 0 and at most 15 columns.
enum { QG_TABLE_ENTRIES = 16 };

// The point size of a heading level; each product is taken in single
// precision (19.6 and 14 at base 10 and factor 1.4), truncated by the font.
float qgHeadingFontSize(int baseSize, float factor, int level);

// The fill colour of a highlight kind, or with `bar` the colour of its left
// bar; kinds without one of their own give the page colour.
uint32_t qgHighlightColour(int kind, bool bar, uint32_t pageColour, uint32_t codeColour);

// Turns measured cell widths (entry k = widest cell k, counting from 1;
// entry 0 unused) into positions: widths round up to the next multiple of
// the line height, columns lie 2 line heights apart, the first cell's text
// starts one line height in, and the table is centred in the page width.
// Afterwards entry k is the x of cell k (from 0) and the entry after the last
// column the table's right border. The walk stops at the first 0 entry and
// never leaves the `count` entries.
void qgTableColumnPositions(int* columns, int count, int lineHeight, int pageWidth);

#endif
