#include "ToolPictures.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

wxBitmap DrawPictureText(DesignerImage picture, const wxString& text, const wxFont& font, const wxPoint& at)
{
    wxBitmap bitmap = UnmaskedPictureBitmap(picture);
    if (bitmap.IsOk()) {
        wxMemoryDC dc(bitmap);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        if (gc) {
            gc->SetFont(font, *wxWHITE);
            gc->DrawText(text, at.x, at.y);
        }
    }
    RemaskBlack(bitmap);
    return bitmap;
}

PictureTextMeasure::PictureTextMeasure() = default;

PictureTextMeasure::~PictureTextMeasure()
{
    Release();
}

void PictureTextMeasure::Release()
{
    m_gc.reset(); // before the DC it draws through
    m_dc.reset();
    m_surface = wxBitmap();
}

double PictureTextMeasure::Width(const wxString& text, const wxFont& font)
{
    if (!m_gc) {
        Release();
        m_surface = wxBitmap(1, 1, -1);
        m_dc = std::make_unique<wxMemoryDC>(m_surface);
        m_gc.reset(m_dc->IsOk() ? wxGraphicsContext::Create(*m_dc) : nullptr);
        if (!m_gc)
            return 0;
    }
    double width = 0, height = 0;
    m_gc->SetFont(font, *wxWHITE);
    m_gc->GetTextExtent(text, &width, &height);
    return width;
}

ToolPicture::ToolPicture(DesignerImage picture, const wxString& text, const wxFont& font, const wxPoint& at)
    : m_picture(picture), m_text(text), m_font(font), m_at(at)
{
}

int ToolPicture::GetWidth() const
{
    return PictureSize(m_picture).x;
}

int ToolPicture::GetHeight() const
{
    return PictureSize(m_picture).y;
}

const wxBitmap& ToolPicture::GetBitmap() const
{
    if (!m_drawn) {
        m_bitmap = DrawPictureText(m_picture, m_text, m_font, m_at);
        m_drawn = true;
    }
    return m_bitmap;
}

PaletteToolControl::PaletteToolControl(wxWindow* parent, wxWindowID id, const ToolPicture& picture)
    : wxGenericStaticBitmap(parent, id, wxBitmapBundle(), wxDefaultPosition, wxDefaultSize, 0,
                            wxT("staticBitmap")),
      m_picture(picture)
{
    // The base class sized the control for no bitmap: size it for the
    // picture it will show.
    InvalidateBestSize();
    SetInitialSize();
    Bind(wxEVT_PAINT, &PaletteToolControl::OnPaint, this);
}

wxSize PaletteToolControl::DoGetBestSize() const
{
    return wxSize(m_picture.GetWidth(), m_picture.GetHeight());
}

wxBitmap PaletteToolControl::GetBitmap() const
{
    // Asking for the bitmap draws it, as painting does; the base class
    // keeps it in a member that its const getter cannot set.
    const_cast<PaletteToolControl*>(this)->ShowDrawnPicture();
    return wxGenericStaticBitmap::GetBitmap();
}

void PaletteToolControl::ShowDrawnPicture()
{
    if (!m_bitmapBundle.IsOk())
        m_bitmapBundle = wxBitmapBundle(m_picture.GetBitmap());
}

void PaletteToolControl::OnPaint(wxPaintEvent& event)
{
    ShowDrawnPicture();
    event.Skip(); // the base class paints the bitmap
}
