#include "EarlyFonts.h"

#ifdef __WXGTK__
#include <pango/pangocairo.h>
#endif

void StartFontSetUp()
{
#ifdef __WXGTK__
    // Pango's default font map of this thread is the one the toolkit uses
    // later on the same thread; making it starts fontconfig's set-up in a
    // thread of Pango's own and returns at once.
    pango_cairo_font_map_get_default();
#endif
}
