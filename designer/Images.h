// The designer's compiled-in images.
//
// Block, palette, tail and mark images are PNG with black as the
// transparent colour (LoadPngBitmap makes the mask); tool bar and button
// images are PNG with an alpha channel; the icons are XPM.
#pragma once

#include "BlockImage.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

#include <cstddef>

enum DesignerImage {
    IMG_TOOL_EVENT_PALETTE,
    IMG_TOOL_EVENT_FACE,
    IMG_TOOL_ACTION_PALETTE,
    IMG_TOOL_ACTION_FACE,
    IMG_TOOL_ACTION_FACE2,
    IMG_TOOL_FLOW_PALETTE,
    IMG_TOOL_FLOW_FACE,
    IMG_TOOL_FLOW_FACE2,
    IMG_TOOL_ELSE_PALETTE,
    IMG_TOOL_ELSE_FACE,
    IMG_TOOL_ELSE_FACE2,
    IMG_TOOL_COMPUTE_PALETTE,
    IMG_TOOL_COMPUTE_FACE,
    IMG_TOOL_COMPUTE_FACE2,
    IMG_MARK_EVENT_TAIL,   // EventTail, 21 x 6
    IMG_MARK_FLOW_TAIL,    // FlowTail, 160 x 18
    IMG_MARK_FLOW_TAIL2,   // FlowTail2, 160 x 18
    IMG_MARK_ERROR,        // ErrorMark, 25 x 23
    IMG_MARK_INSERT,       // DragInsertMark, 160 x 8
    IMG_FOCUS_EVENT,       // focus frames, 160 x 32
    IMG_FOCUS_ELSE,
    IMG_FOCUS_FLOW,
    IMG_FOCUS_ACTION,      // action and compute blocks
    IMG_TOOLBAR_NEW,       // tool bar, 48 x 48 with alpha
    IMG_TOOLBAR_OPEN,
    IMG_TOOLBAR_SAVE,
    IMG_TOOLBAR_EXPORT,
    IMG_TOOLBAR_UNDO,
    IMG_TOOLBAR_REDO,
    IMG_TOOLBAR_PROPERTIES,
    IMG_TOOLBAR_HELP,
    IMG_BUTTON_OK,         // editor buttons, 20 x 20 with alpha
    IMG_BUTTON_CANCEL,
    IMG_ARROW_UP,          // audio-track dialog, 18 x 18 with alpha
    IMG_ARROW_DOWN,
    IMG_COUNT
};

struct EmbeddedImage {
    const unsigned char* data;
    size_t size;
};
EmbeddedImage GetEmbeddedImage(DesignerImage which);

// A new bitmap (owned by the caller) from PNG bytes, at the display's depth,
// with a mask that makes pure black transparent. An undecodable image gives
// a bitmap that is not valid.
wxBitmap* LoadPngBitmap(const unsigned char* data, size_t length);
wxBitmap* LoadPngBitmap(DesignerImage which);
// The same pixels without the mask, for drawing on: the caller masks black
// when it is done (RemaskBlack), so the mask is made once.
wxBitmap UnmaskedPictureBitmap(DesignerImage which);
// The size of a masked picture, read from its PNG header without decoding
// it; 0 x 0 when it is not valid.
wxSize PictureSize(DesignerImage which);

// Gives the mask again after drawing on a masked bitmap: pure black is
// transparent.
void RemaskBlack(wxBitmap& bitmap);

// The palette picture, face and second face of a tool.
struct ToolImageSet {
    DesignerImage palette;
    DesignerImage face;
    DesignerImage face2; // IMG_COUNT when the set has no second face
};
// The else set for a flow tool keyed "else" in any case, else the set of the
// category word.
ToolImageSet ToolImagesFor(const wxString& category, const wxString& key);

// The bitmap of a block model image made by the designer (a ToolPicture, which is drawn when first asked for, or a block's face in one
// piece, not valid when too large for one bitmap); wxNullBitmap for none.
const wxBitmap& BitmapOf(const BlockImage* image);

// Shared images, decoded on first use and kept for the program's lifetime.
const wxBitmap& GetToolbarBitmap(DesignerImage which);
const wxBitmap& GetOkButtonBitmap();
const wxBitmap& GetCancelButtonBitmap();
const wxBitmap& GetArrowUpBitmap();
const wxBitmap& GetArrowDownBitmap();

wxIcon GetWindowIcon(); // 32 x 32
wxIcon GetAboutIcon();  // 64 x 64

// An XPM picture with one character per pixel and its colours as "#RRGGBB"
// or "None" (transparent, through a mask), the form of the icons, decoded
// as the toolkit's decoder does; any other form goes to that decoder. The
// toolkit's decoder looks every pixel's character up as a text, which made
// the window icon cost more than the rest of the window's own set-up.
wxImage DecodeXpmPicture(const char* const* xpm);
