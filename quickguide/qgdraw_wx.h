// Details of the drawing callbacks on wxWidgets device contexts that the
// callback tests look at.
#ifndef QGDRAW_WX_H
#define QGDRAW_WX_H

#include <wx/string.h>

// The face to ask for: the named one when it is installed, else DejaVu Sans
// or DejaVu Sans Mono when installed, else an empty name so that the font
// family alone decides (teletype for mono).
wxString qgInstalledFace(const wxString& face, bool mono);

#endif
