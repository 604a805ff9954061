// Which of two top-level windows lies in front, asked of the X server. The
// test display runs no window manager, so top-level windows are children of
// the root window and their order there is the stacking order.
#ifndef QGTEST_STACKING_H
#define QGTEST_STACKING_H

#include <wx/window.h>

// True when both windows are mapped and `front` lies above `back`.
bool IsInFrontOf(wxWindow* front, wxWindow* back);

#endif
