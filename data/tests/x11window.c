/* Finds a program's top-level window on an X display, looks at what it
 * shows and asks it to close, as a window manager would: the install check
 * drives the installed designer with it.
 *
 *   x11window wait TITLE SECONDS
 *       waits until a shown top-level window's title begins with TITLE and
 *       prints that title
 *   x11window colour TITLE RRGGBB COUNT SECONDS
 *       waits until at least COUNT pixels of that window have (nearly) the
 *       colour RRGGBB
 *   x11window close TITLE
 *       sends that window the close request (WM_DELETE_WINDOW)
 *
 * Exit status 0 when done, 1 when the window or the colour did not show in
 * time, 2 for wrong arguments or no display. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

static void pause_briefly(void)
{
    struct timespec t = {0, 50 * 1000 * 1000};
    nanosleep(&t, NULL);
}

/* A viewable child of the root window whose name begins with the prefix;
 * its name is copied to `title`. */
static Window find_window(Display* display, const char* prefix, char* title, size_t size)
{
    Window root_return, parent, *children = NULL, found = None;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count))
        return None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes;
        char* name = NULL;
        if (!XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        if (XFetchName(display, children[i], &name) && name) {
            if (strncmp(name, prefix, strlen(prefix)) == 0) {
                found = children[i];
                snprintf(title, size, "%s", name);
            }
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

static Window wait_for_window(Display* display, const char* prefix, double deadline, char* title,
                              size_t size)
{
    for (;;) {
        Window window = find_window(display, prefix, title, size);
        if (window != None || now() > deadline)
            return window;
        pause_briefly();
    }
}

/* The value of a colour channel of a pixel, scaled to 0-255. */
static unsigned channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    unsigned long max = mask >> shift;
    return (unsigned)(((pixel & mask) >> shift) * 255 / max);
}

static long count_colour(Display* display, Window window, unsigned r, unsigned g, unsigned b)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return -1;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes,
                              ZPixmap);
    if (!image)
        return -1;
    long count = 0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            int dr = (int)channel(pixel, image->red_mask) - (int)r;
            int dg = (int)channel(pixel, image->green_mask) - (int)g;
            int db = (int)channel(pixel, image->blue_mask) - (int)b;
            if (abs(dr) <= 24 && abs(dg) <= 24 && abs(db) <= 24)
                ++count;
        }
    }
    XDestroyImage(image);
    return count;
}

static int usage(void)
{
    fprintf(stderr, "usage: x11window wait TITLE SECONDS\n"
                    "       x11window colour TITLE RRGGBB COUNT SECONDS\n"
                    "       x11window close TITLE\n");
    return 2;
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const char* command = argv[1];
    const char* prefix = argv[2];
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x11window: cannot open the display\n");
        return 2;
    }
    char title[512] = "";
    int status = 0;
    if (strcmp(command, "wait") == 0 && argc == 4) {
        if (wait_for_window(display, prefix, now() + atof(argv[3]), title, sizeof title) == None) {
            fprintf(stderr, "x11window: no window titled '%s...' showed\n", prefix);
            status = 1;
        } else {
            printf("%s\n", title);
        }
    } else if (strcmp(command, "colour") == 0 && argc == 6) {
        unsigned long rgb = strtoul(argv[3], NULL, 16);
        long wanted = atol(argv[4]), seen = -1;
        double deadline = now() + atof(argv[5]);
        Window window = wait_for_window(display, prefix, deadline, title, sizeof title);
        while (window != None) {
            seen = count_colour(display, window, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
            if (seen >= wanted || now() > deadline)
                break;
            pause_briefly();
        }
        if (seen < wanted) {
            fprintf(stderr, "x11window: '%s...' shows %ld pixels of #%s, not %ld\n", prefix,
                    seen < 0 ? 0 : seen, argv[3], wanted);
            status = 1;
        }
    } else if (strcmp(command, "close") == 0 && argc == 3) {
        Window window = find_window(display, prefix, title, sizeof title);
        if (window == None) {
            fprintf(stderr, "x11window: no window titled '%s...'\n", prefix);
            status = 1;
        } else {
            XEvent event;
            memset(&event, 0, sizeof event);
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, window, False, NoEventMask, &event);
            XSync(display, False);
        }
    } else {
        status = usage();
    }
    XCloseDisplay(display);
    return status;
}
