/*
 * Computes the screen position of a new help window: beside the parent when no position is asked
 * for, then, when a size is known, moved so that it fits the display rectangle.
 */
#include "qgplacement.h"

wxPoint qgPlaceHelpWindow(const wxRect* parent, const wxRect& display, const wxPoint& position,
                          const wxSize& size)
{
    int x = position.x, y = position.y;
    bool beside = false;
    if (parent && position == wxDefaultPosition) {
        // The left edge goes on the parent's last column: a parent at x 100 with width 400 puts
        // the window at x 499.
        x = parent->x + parent->width - 1;
        y = parent->y;
        beside = true;
    }
    if (size != wxDefaultSize) {
        const int right = display.x + display.width - 1;
        const int bottom = display.y + display.height - 1;
        if (x + size.x > right) {
            // Parent at 1500, width 400, on a 1920-wide display: 1899 + 600 passes 1919, and 1500
            // ≥ 600, so x becomes 900.
            if (beside && parent->x >= size.x)
                x = parent->x - size.x;
            else
                x = right - size.x;
        }
        if (y + size.y > bottom)
            y = bottom - size.y;
        // The left and top clamps come last, so a window larger than the display lines up with its
        // top-left corner.
        if (x < display.x)
            x = display.x;
        if (y < display.y)
            y = display.y;
    }
    return wxPoint(x, y);
}
