#include "NativeTips.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void CloseNativeTips()
{
#ifdef __WXGTK__
    // GTK keeps no public handle on the tip it shows; its window is one of
    // the program's top-level windows, marked as a tool tip. Once hidden,
    // GTK takes the tip for closed and shows it again on the next rest of
    // the mouse.
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_TOOLTIP &&
            gtk_widget_get_visible(GTK_WIDGET(window)))
            gtk_widget_hide(GTK_WIDGET(window));
    }
    g_list_free(windows);
#endif
}
