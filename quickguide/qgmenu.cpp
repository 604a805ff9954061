/*
 * Makes a menu item's label bold, using Pango markup on GTK, a bold copy of the given font on
 * owner-drawn menus, and doing nothing elsewhere.
 */
#include "qgmenu.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void qgSetMenuItemBold(wxMenuItem* item, const wxFont& font)
{
#if defined(__WXGTK__)
    (void)font;   // GTK menus draw in the theme's font
    GtkWidget* widget = item->GetMenuItem();
    // The GTK menu item is a bin whose child is the label; without a label child nothing is
    // changed.
    GtkWidget* label = widget && GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
    if (!label || !GTK_IS_LABEL(label))
        return;
    const wxString text = item->GetItemLabelText();
    // The label is escaped so that characters such as < or & in it show as text and not as markup.
    gchar* escaped = g_markup_escape_text(text.utf8_str(), -1);
    gchar* markup = g_strconcat("<b>", escaped, "</b>", nullptr);
    gtk_label_set_markup(GTK_LABEL(label), markup);
    g_free(markup);
    g_free(escaped);
#elif wxUSE_OWNER_DRAWN
    wxFont bold = font;
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    item->SetFont(bold);
#else
    (void)item;
    (void)font;
#endif
}
