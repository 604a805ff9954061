// Where qg_Open puts a new help window: beside its parent and inside the
// parent's display. Rectangles are outer window rectangles in screen
// coordinates (right edge = x + width - 1).
#ifndef QGPLACEMENT_H
#define QGPLACEMENT_H

#include <wx/gdicmn.h>

// The position for a help window of `size` asked for at `position`. With a
// parent and the default position it goes right of the parent, top edges
// level; with a size other than the default it is then moved into the
// display (to the parent's left when it was placed beside the parent and
// there is room there).
wxPoint qgPlaceHelpWindow(const wxRect* parent, const wxRect& display, const wxPoint& position,
                          const wxSize& size);

#endif
