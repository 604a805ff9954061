// Tool pictures with white text drawn on them: the palette pictures and
// block faces a target load makes, two or three per tool. Most of them are
// not seen for a while (palettes behind other tabs, faces of tools that are
// not on the sheet), so each is drawn the first time it is needed.
#pragma once

#include "Images.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/generic/statbmpg.h>
#include <wx/string.h>

#include <memory>

class wxGraphicsContext;
class wxMemoryDC;

// The picture with `text` drawn in white (anti-aliased, through a graphics
// context) with its top-left at `at`, black masked; not valid when the
// picture is not.
wxBitmap DrawPictureText(DesignerImage picture, const wxString& text, const wxFont& font, const wxPoint& at);

// Text widths as the pictures' drawing measures them. Setting up a drawing
// surface costs more than measuring a caption, so one serves every caption
// of a target load.
class PictureTextMeasure {
public:
    PictureTextMeasure();
    ~PictureTextMeasure();
    PictureTextMeasure(const PictureTextMeasure&) = delete;
    PictureTextMeasure& operator=(const PictureTextMeasure&) = delete;

    double Width(const wxString& text, const wxFont& font);
    // Frees the surface; the next measure sets it up again.
    void Release();

private:
    wxBitmap m_surface;
    std::unique_ptr<wxMemoryDC> m_dc;
    std::unique_ptr<wxGraphicsContext> m_gc;
};

// A tool picture as a block model image: its size is the picture's, its
// bitmap is drawn on the first call of GetBitmap.
class ToolPicture : public BlockImage {
public:
    ToolPicture(DesignerImage picture, const wxString& text, const wxFont& font, const wxPoint& at);

    int GetWidth() const override;
    int GetHeight() const override;
    const wxBitmap& GetBitmap() const;
    bool IsDrawn() const { return m_drawn; }
    DesignerImage GetPicture() const { return m_picture; }

private:
    DesignerImage m_picture;
    wxString m_text;
    wxFont m_font;
    wxPoint m_at;
    mutable wxBitmap m_bitmap;
    mutable bool m_drawn = false;
};

// A tool's entry on a palette. It has the picture's size from the start and
// draws the picture when it is first painted or asked for its bitmap.
class PaletteToolControl : public wxGenericStaticBitmap {
public:
    PaletteToolControl(wxWindow* parent, wxWindowID id, const ToolPicture& picture);

    wxBitmap GetBitmap() const override;
    bool IsPictureDrawn() const { return m_picture.IsDrawn(); }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void ShowDrawnPicture();

    ToolPicture m_picture;
};
