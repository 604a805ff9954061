// The help viewer's programmatic interface: one help window per program,
// created by qg_Open on first use and reached only through these functions.
// Every function may be called at any time: while no help window is open
// (never opened, closed by the user, or gone with its parent) they do
// nothing and return false (qg_GetTopic: -1).
#ifndef QUICKGUIDE_H
#define QUICKGUIDE_H

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/window.h>

#include <stdint.h>

// Opens the help window on the document (which must outlive it), or shows
// the open one and switches it to the document. A new window is placed
// beside the parent and inside its display; an open one keeps its place,
// size, parent and title.
bool qg_Open(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
             const wxSize& size, long style, const void* document);
bool qg_Close();
bool qg_IsOpen();
// Values <= 0 set no limit.
bool qg_SetSizeHints(int minWidth, int minHeight, int maxWidth, int maxHeight);
bool qg_SetDPI(int dpi);
// False when the document has no such topic; the page then stays.
bool qg_SetTopic(int32_t topic);
int32_t qg_GetTopic();
bool qg_SetContext(int flag);
bool qg_ClearContext(int flag);
bool qg_SetContextMask(uint32_t mask);
bool qg_SetVariable(const wxString& name, const wxString& value);
// Index 0 text, 1 list marker, 2 link, 3 rule, 4 page, 5 code block,
// 6 search hit; any other index changes nothing.
bool qg_SetColour(int index, int red, int green, int blue);

#endif
