/*
 * Decodes one of three PNG images that are linked into the program as byte arrays and returns it
 * as a wxBitmap, registering wxWidgets' PNG handler the first time one is needed.
 */
#include "qgframe_images.h"

#include <wx/image.h>
#include <wx/mstream.h>

extern const unsigned char png_qg_icon[];
extern const unsigned long png_qg_icon_size;
extern const unsigned char png_qg_contents[];
extern const unsigned long png_qg_contents_size;
extern const unsigned char png_qg_history[];
extern const unsigned long png_qg_history_size;

wxBitmap qgFrameBitmap(QgFrameImage which)
{
    // Rows follow the order of QgFrameImage, so the enum value indexes this table directly.
    static const struct {
        const unsigned char* data;
        const unsigned long* size;
    } files[] = {{png_qg_icon, &png_qg_icon_size},
                 {png_qg_contents, &png_qg_contents_size},
                 {png_qg_history, &png_qg_history_size}};
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(files[which].data, *files[which].size);
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    // A failed decode gives a default-constructed, invalid bitmap rather than an error.
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}
