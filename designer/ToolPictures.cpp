/*
 * Draws a tool picture with its caption only on first need, and sizes palette controls from the
 * picture's dimensions alone. As a result, a picture is drawn only when it is painted or asked for
 * its bitmap or caption width. ParamOffsetOf measures the caption through the same lazy drawing.
 */
#include "ToolPictures.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>
#include <memory>

wxBitmap DrawPictureText(DesignerImage picture, const wxString& text, const wxFont& font, const wxPoint& at,
                         double* width)
{
    wxBitmap bitmap = UnmaskedPictureBitmap(picture);
    if (bitmap.IsOk()) {
        wxMemoryDC dc(bitmap);
        // The context is destroyed at the end of this block, before the DC and before RemaskBlack,
        // so the text is in the bitmap by then.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        if (gc) {
            gc->SetFont(font, *wxWHITE);
            gc->DrawText(text, at.x, at.y);
            if (width) {
                double height = 0;
                gc->GetTextExtent(text, width, &height);
            }
        }
    }
    RemaskBlack(bitmap);
    return bitmap;
}

ToolPicture::ToolPicture(DesignerImage picture, const wxString& text, const BlockFont& font, const wxPoint& at)
    : m_picture(picture), m_text(text), m_font(&font), m_at(at)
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

void ToolPicture::Draw() const
{
    // M_drawn is set even when the bitmap is not valid, so a failed draw is not retried. The font
    // is read at that first draw.
    if (m_drawn)
        return;
    m_bitmap = DrawPictureText(m_picture, m_text, m_font->Get(), m_at, &m_textWidth);
    m_drawn = true;
}

const wxBitmap& ToolPicture::GetBitmap() const
{
    Draw();
    return m_bitmap;
}

double ToolPicture::GetTextWidth() const
{
    Draw();
    return m_textWidth;
}

int ParamOffsetOf(const ToolInfo& tool)
{
    // Zero means not yet measured, and a computed offset is at least 50, so each tool is measured
    // once. A 61.6-pixel caption gives 62 + 36 = 98. A 10-pixel caption, or a face that is no
    // ToolPicture, gives 50.
    if (tool.paramoffset == 0) {
        const auto* face = dynamic_cast<const ToolPicture*>(tool.dragbmp.get());
        // Asking the face for its width draws it.
        const double captionWidth = face ? face->GetTextWidth() : 0;
        tool.paramoffset = std::max(int(captionWidth + 0.5) + 36, 50);
    }
    return tool.paramoffset;
}

PaletteToolControl::PaletteToolControl(wxWindow* parent, wxWindowID id, const ToolPicture& picture)
    : wxGenericStaticBitmap(parent, id, wxBitmapBundle(), wxDefaultPosition, wxDefaultSize, 0,
                            wxT("staticBitmap")),
      m_picture(picture)
{
    // The base class sized the control for no bitmap: size it for the
    // picture it will show.
    InvalidateBestSize();
    // SetInitialSize takes the best size from DoGetBestSize, which reads the picture's size
    // without drawing it.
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
    // Only the first call draws; the bundle then stays set.
    if (!m_bitmapBundle.IsOk())
        m_bitmapBundle = wxBitmapBundle(m_picture.GetBitmap());
}

void PaletteToolControl::OnPaint(wxPaintEvent& event)
{
    ShowDrawnPicture();
    event.Skip(); // the base class paints the bitmap
}
