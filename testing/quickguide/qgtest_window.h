// Helpers for tests of shown windows.
#ifndef QGTEST_WINDOW_H
#define QGTEST_WINDOW_H

#include <WindowWaits.h>
#include <qgview.h>

#include <wx/image.h>
#include <wx/string.h>
#include <wx/window.h>

#include <vector>

class wxQuickGuideFrame;

// Paints the window now, through its paint handler (once it is mapped), and
// handles what the paint left pending (a repaint, a layout).
void PaintNow(wxWindow* window);

// Lays the view's page out as a paint would, on a bitmap of its client size,
// and gives what was drawn.
wxImage Lay(wxQuickGuide* view);

// The top-level windows as they draw themselves now, placed on a black
// image of the screen rectangle that holds them all.
wxImage ScreenShot(const std::vector<wxWindow*>& windows);

// The help window that is alive, found among the top-level windows; null
// when there is none.
wxQuickGuideFrame* HelpWindow();

// Whether a help window exists at all, a closed one waiting to be destroyed
// included.
bool AnyHelpWindow();

// Saves an image as <build>/screenshots/<name>.png for a person to look at.
void SaveScreenShot(const wxImage& image, const wxString& name);

#endif
