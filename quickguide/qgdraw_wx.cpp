// The drawing callbacks on wxWidgets device contexts. A graphics handle is a
// wxDC (a client DC made here, or the view's paint DC), a font a wxFont, a
// window the view itself. The callers never pass null handles; the checks
// report a slip in debug builds and keep it from crashing a released program.
#include "qgdraw.h"
#include "qgdraw_wx.h"

#include <wx/dcclient.h>
#include <wx/fontenum.h>
#include <wx/rawbmp.h>
#include <wx/window.h>

namespace {

wxWindow* asWindow(QG_WINDOW* window) { return reinterpret_cast<wxWindow*>(window); }
wxDC* asDC(QG_GRAPHICS* graphics) { return reinterpret_cast<wxDC*>(graphics); }
wxFont* asFont(QG_FONT* font) { return reinterpret_cast<wxFont*>(font); }

wxColour toColour(uint32_t colour)
{
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace

wxString qgInstalledFace(const wxString& face, bool mono)
{
    if (!face.empty() && wxFontEnumerator::IsValidFacename(face))
        return face;
    const wxString fallback = mono ? "DejaVu Sans Mono" : "DejaVu Sans";
    if (wxFontEnumerator::IsValidFacename(fallback))
        return fallback;
    return wxString();
}

void qgGetViewportSize(QG_WINDOW* window, int* width, int* height)
{
    wxCHECK_RET(window, "window");
    const wxSize size = asWindow(window)->GetClientSize();
    if (width)
        *width = size.x;
    if (height)
        *height = size.y;
}

void qgRefreshViewport(QG_WINDOW* window, bool update)
{
    wxCHECK_RET(window, "window");
    asWindow(window)->Refresh(true);
    if (update)
        asWindow(window)->Update();
}

int qgGetSystemDPI(QG_WINDOW* window)
{
    wxCHECK_MSG(window, 96, "window");
    return int(asWindow(window)->GetDPIScaleFactor() * 96 + 0.5);
}

QG_GRAPHICS* qgGetGraphicsContext(QG_WINDOW* window)
{
    wxCHECK_MSG(window, nullptr, "window");
    wxDC* dc = new wxClientDC(asWindow(window));
    return reinterpret_cast<QG_GRAPHICS*>(dc);
}

void qgFreeGraphicsContext(QG_WINDOW* window, QG_GRAPHICS* graphics)
{
    wxASSERT_MSG(window, "window");
    delete asDC(graphics);
}

void qgDrawText(QG_GRAPHICS* graphics, int x, int y, const char* text, QG_FONT* font,
                uint32_t colour)
{
    wxCHECK_RET(graphics, "graphics");
    wxCHECK_RET(text, "text");
    wxCHECK_RET(font, "font");
    wxDC* dc = asDC(graphics);
    dc->SetTextForeground(toColour(colour));
    dc->SetFont(*asFont(font));
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc->DrawText(wxString::FromUTF8(text), x, y);
}

void qgTextExtent(QG_GRAPHICS* graphics, const char* text, QG_FONT* font, int* width,
                  int* height)
{
    wxCoord w = 0, h = 0;
    if (graphics && text && font) {
        wxDC* dc = asDC(graphics);
        dc->SetFont(*asFont(font));
        dc->GetTextExtent(wxString::FromUTF8(text), &w, &h);
    } else {
        wxFAIL_MSG(!graphics ? "graphics" : !text ? "text" : "font");
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

QG_FONT* qgCreateFont(const char* name, float size, bool mono, bool bold, bool italic,
                      bool underline, int /* dpi: GTK scales fonts itself */)
{
    wxCHECK_MSG(name, nullptr, "fontname");
    int points = int(size);
    if (points < 1)
        points = 1;
    wxFontInfo info(points);
    info.Family(mono ? wxFONTFAMILY_TELETYPE : wxFONTFAMILY_DEFAULT)
        .Style(italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL)
        .Weight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL)
        .Underlined(underline)
        .Encoding(wxFONTENCODING_DEFAULT);
    const wxString face = qgInstalledFace(wxString::FromUTF8(name), mono);
    if (!face.empty())
        info.FaceName(face);
    return reinterpret_cast<QG_FONT*>(new wxFont(info));
}

void qgDeleteFont(QG_FONT* font)
{
    delete asFont(font);
}

bool qgDrawImage(QG_GRAPHICS* graphics, int x, int y, const unsigned char* pixels, int width,
                 int height, int channels, uint32_t /* background: alpha blends */)
{
    wxCHECK_MSG(graphics, false, "graphics");
    wxCHECK_MSG(pixels, false, "pixels");
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4))
        return false;
    wxBitmap bitmap(width, height, 32);
    if (!bitmap.IsOk())
        return false;
    {
        wxAlphaPixelData data(bitmap);
        if (!data)
            return false;
        wxAlphaPixelData::Iterator row(data);
        const unsigned char* source = pixels;
        for (int j = 0; j < height; ++j) {
            wxAlphaPixelData::Iterator p = row;
            for (int i = 0; i < width; ++i, ++p, source += channels) {
                p.Red() = source[0];
                p.Green() = source[1];
                p.Blue() = source[2];
                p.Alpha() = channels == 4 ? source[3] : 255;
            }
            row.OffsetY(data, 1);
        }
    }
    bitmap.UseAlpha(channels == 4);
    asDC(graphics)->DrawBitmap(bitmap, x, y, false);
    return true;
}

void qgDrawLine(QG_GRAPHICS* graphics, int x1, int y1, int x2, int y2, uint32_t colour,
                int thickness)
{
    wxCHECK_RET(graphics, "graphics");
    // A thick stroke lies below (or right of) the given coordinate rather
    // than centred on it, so a rule drawn at y covers y and the rows under it.
    if (y1 == y2) {
        y1 += thickness / 2;
        y2 = y1;
    } else if (x1 == x2) {
        x1 += thickness / 2;
        x2 = x1;
    }
    wxPen pen(toColour(colour), thickness, wxPENSTYLE_SOLID);
    pen.SetCap(wxCAP_BUTT);
    wxDC* dc = asDC(graphics);
    dc->SetPen(pen);
    dc->DrawLine(x1, y1, x2, y2);
}

void qgFillRect(QG_GRAPHICS* graphics, int x1, int y1, int x2, int y2, uint32_t colour)
{
    wxCHECK_RET(graphics, "graphics");
    // The brush alone covers the rectangle exactly; an outline in the same
    // colour would only round its corners off with GTK's antialiasing.
    wxDC* dc = asDC(graphics);
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(wxBrush(toColour(colour)));
    dc->DrawRectangle(x1, y1, x2 - x1, y2 - y1);
}

void qgFillCircle(QG_GRAPHICS* graphics, int x, int y, int radius, uint32_t colour)
{
    wxCHECK_RET(graphics, "graphics");
    wxDC* dc = asDC(graphics);
    dc->SetPen(wxPen(toColour(colour), 1));
    dc->SetBrush(wxBrush(toColour(colour)));
    dc->DrawCircle(x, y, radius);
}
