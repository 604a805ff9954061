// Menu item details that wxWidgets does not offer on every platform.
#ifndef QGMENU_H
#define QGMENU_H

#include <wx/font.h>
#include <wx/menuitem.h>

// Shows the item's label in the font at bold weight. On GTK, where menu
// items take no font of their own, the label is set in bold markup. The
// item must already be in its menu.
void qgSetMenuItemBold(wxMenuItem* item, const wxFont& font);

#endif
