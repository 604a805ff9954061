/*
 * Compares the stacking of two top-level windows by finding their X windows among the root
 * window's children. The server lists them bottom first, so whichever of the two comes later lies
 * in front.
 */
#include "qgtest_stacking.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>

namespace {

Window XWindowOf(wxWindow* window)
{
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    // Zero means no X window, as when the widget is not realized or GDK is not on X11.
    return gdk && GDK_IS_X11_WINDOW(gdk) ? GDK_WINDOW_XID(gdk) : 0;
}

} // namespace

bool IsInFrontOf(wxWindow* front, wxWindow* back)
{
    const Window a = XWindowOf(front), b = XWindowOf(back);
    Display* display = gdk_x11_get_default_xdisplay();
    if (!a || !b || !display)
        return false;
    // What GTK asked for must have reached the server before it is asked.
    gdk_display_sync(gdk_display_get_default());
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    // Children come bottom first.
    int indexA = -1, indexB = -1;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == a)
            indexA = int(i);
        if (children[i] == b)
            indexB = int(i);
    }
    if (children)
        XFree(children);
    return indexA >= 0 && indexB >= 0 && indexA > indexB;
}
