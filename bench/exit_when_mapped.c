/* Preloaded into a program of the toolkit (LD_PRELOAD), ends it as soon as
 * the X server tells it that one of its top-level windows is mapped: the
 * moment the start-up benchmark times, here for counting the instructions
 * of a start (valgrind --tool=callgrind) without the program's later work.
 *
 * The toolkit (GDK) takes the server's events with XNextEvent; this one
 * passes them on and, at the MapNotify of a window whose parent is the root
 * window and that no window manager is meant to leave alone (not override-
 * redirect, as pop-ups and tips are), ends the process at once with status
 * 0, before the program handles the event. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

int XNextEvent(Display* display, XEvent* event)
{
    static int (*next)(Display*, XEvent*);
    if (!next)
        next = (int (*)(Display*, XEvent*))dlsym(RTLD_NEXT, "XNextEvent");
    const int result = next(display, event);
    if (event->type == MapNotify && !event->xmap.override_redirect) {
        Window root = 0, parent = 0, *children = NULL;
        unsigned int count = 0;
        if (XQueryTree(display, event->xmap.window, &root, &parent, &children, &count)) {
            if (children)
                XFree(children);
            if (parent == root)
                _exit(0);
        }
    }
    return result;
}
