// Tool pictures with white text drawn on them: the palette pictures and
// block faces a target load makes, two or three per tool. Most of them are
// not seen for a while (palettes behind other tabs, faces of tools that are
// not on the sheet), so each is drawn the first time it is needed.
#pragma once

#include "BlockFonts.h"
#include "Images.h"
#include "ToolInfo.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/generic/statbmpg.h>
#include <wx/string.h>

// The picture with `text` drawn in white (anti-aliased, through a graphics
// context) with its top-left at `at`, black masked; not valid when the
// picture is not. The text's width in pixels, as that graphics context
// measures it, goes to `width` when asked for.
wxBitmap DrawPictureText(DesignerImage picture, const wxString& text, const wxFont& font, const wxPoint& at,
                         double* width = nullptr);

// A tool picture as a block model image: its size is the picture's, its
// bitmap is drawn, and its text measured, on the first call of GetBitmap or
// GetTextWidth. The font must outlive the picture.
class ToolPicture : public BlockImage {
public:
    ToolPicture(DesignerImage picture, const wxString& text, const BlockFont& font, const wxPoint& at);

    int GetWidth() const override;
    int GetHeight() const override;
    const wxBitmap& GetBitmap() const;
    double GetTextWidth() const;
    bool IsDrawn() const { return m_drawn; }

private:
    void Draw() const;

    DesignerImage m_picture;
    wxString m_text;
    const BlockFont* m_font;
    wxPoint m_at;
    mutable wxBitmap m_bitmap;
    mutable double m_textWidth = 0;
    mutable bool m_drawn = false;
};

// x where parameter texts start on a tool's faces: 36 pixels after the
// caption, at least 50. The caption is measured on the face the first time
// this is asked (the load leaves ToolInfo::paramoffset 0); a tool whose
// offset is already set keeps it.
int ParamOffsetOf(const ToolInfo& tool);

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
