/*
 * Turns the PNG bytes that the build links in, listed once in DESIGNER_IMAGES, into bitmaps and
 * icons. Masked pictures are decoded at most once into a per-image cache by DecodedPicture, with
 * any alpha dropped, and are then made into caller-owned bitmaps whose black is masked. Alpha
 * pictures for the tool bar and buttons go into a separate cache of shared bitmaps. PictureSize
 * reads sizes from PNG headers so that layout needs no decoding, and the icons come from a small
 * XPM decoder that passes any form it does not handle to the toolkit.
 */
#include "Images.h"

#include "BlockFaces.h"
#include "ToolPictures.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "images/icon_about.xpm"
#include "images/icon_window.xpm"

// Compiled in by the build from designer/images/<name>.png.
#define DESIGNER_IMAGES(X)                                                                     \
    X(IMG_TOOL_EVENT_PALETTE, tool_event_palette)                                              \
    X(IMG_TOOL_EVENT_FACE, tool_event_face)                                                    \
    X(IMG_TOOL_ACTION_PALETTE, tool_action_palette)                                            \
    X(IMG_TOOL_ACTION_FACE, tool_action_face)                                                  \
    X(IMG_TOOL_ACTION_FACE2, tool_action_face2)                                                \
    X(IMG_TOOL_FLOW_PALETTE, tool_flow_palette)                                                \
    X(IMG_TOOL_FLOW_FACE, tool_flow_face)                                                      \
    X(IMG_TOOL_FLOW_FACE2, tool_flow_face2)                                                    \
    X(IMG_TOOL_ELSE_PALETTE, tool_else_palette)                                                \
    X(IMG_TOOL_ELSE_FACE, tool_else_face)                                                      \
    X(IMG_TOOL_ELSE_FACE2, tool_else_face2)                                                    \
    X(IMG_TOOL_COMPUTE_PALETTE, tool_compute_palette)                                          \
    X(IMG_TOOL_COMPUTE_FACE, tool_compute_face)                                                \
    X(IMG_TOOL_COMPUTE_FACE2, tool_compute_face2)                                              \
    X(IMG_MARK_EVENT_TAIL, mark_event_tail)                                                    \
    X(IMG_MARK_FLOW_TAIL, mark_flow_tail)                                                      \
    X(IMG_MARK_FLOW_TAIL2, mark_flow_tail2)                                                    \
    X(IMG_MARK_ERROR, mark_error)                                                              \
    X(IMG_MARK_INSERT, mark_insert)                                                            \
    X(IMG_FOCUS_EVENT, focus_event)                                                            \
    X(IMG_FOCUS_ELSE, focus_else)                                                              \
    X(IMG_FOCUS_FLOW, focus_flow)                                                              \
    X(IMG_FOCUS_ACTION, focus_action)                                                          \
    X(IMG_TOOLBAR_NEW, toolbar_new)                                                            \
    X(IMG_TOOLBAR_OPEN, toolbar_open)                                                          \
    X(IMG_TOOLBAR_SAVE, toolbar_save)                                                          \
    X(IMG_TOOLBAR_EXPORT, toolbar_export)                                                      \
    X(IMG_TOOLBAR_UNDO, toolbar_undo)                                                          \
    X(IMG_TOOLBAR_REDO, toolbar_redo)                                                          \
    X(IMG_TOOLBAR_PROPERTIES, toolbar_properties)                                              \
    X(IMG_TOOLBAR_HELP, toolbar_help)                                                          \
    X(IMG_BUTTON_OK, button_ok)                                                                \
    X(IMG_BUTTON_CANCEL, button_cancel)                                                        \
    X(IMG_ARROW_UP, arrow_up)                                                                  \
    X(IMG_ARROW_DOWN, arrow_down)

// For each entry, declares the byte array png_<name> and its length, so the switch below can name
// them.
#define DECLARE_EMBEDDED(id, name)                                                             \
    extern const unsigned char png_##name[];                                                   \
    extern const unsigned long png_##name##_size;
DESIGNER_IMAGES(DECLARE_EMBEDDED)

EmbeddedImage GetEmbeddedImage(DesignerImage which)
{
    // Each list entry becomes a case; IMG_COUNT and any value outside the enum give no data.
    switch (which) {
#define CASE_EMBEDDED(id, name)                                                                \
    case id:                                                                                   \
        return {png_##name, size_t(png_##name##_size)};
        DESIGNER_IMAGES(CASE_EMBEDDED)
    case IMG_COUNT:
        break;
    }
    return {nullptr, 0};
}

static wxImage DecodePng(const unsigned char* data, size_t length)
{
    wxImage image;
    // Silences the toolkit's error box for the whole call, so a bad PNG only leaves the image
    // invalid.
    wxLogNull quiet; // an image that cannot be decoded just is not valid
    // Null or empty data skips decoding and returns the invalid image.
    if (data && length) {
        wxMemoryInputStream stream(data, length);
        image.LoadFile(stream, wxBITMAP_TYPE_PNG);
    }
    return image;
}

void RemaskBlack(wxBitmap& bitmap)
{
    if (bitmap.IsOk())
        bitmap.SetMask(new wxMask(bitmap, *wxBLACK));
}

// A masked picture's pixels: opaque, since transparency comes from the
// black mask.
static wxImage DecodeMaskedPicture(const unsigned char* data, size_t length)
{
    wxImage image = DecodePng(data, length);
    // With the alpha gone, only the black mask decides transparency, so a half-transparent pixel
    // shows at full strength.
    if (image.IsOk() && image.HasAlpha())
        image.ClearAlpha();
    return image;
}

static wxBitmap* MaskedBitmap(const wxImage& picture)
{
    // Even on failure the caller gets a bitmap of its own to delete, just not a valid one.
    if (!picture.IsOk())
        return new wxBitmap();
    // Depth -1 is the display's depth.
    auto* bitmap = new wxBitmap(picture, -1);
    RemaskBlack(*bitmap);
    return bitmap;
}

wxBitmap* LoadPngBitmap(const unsigned char* data, size_t length)
{
    return MaskedBitmap(DecodeMaskedPicture(data, length));
}

// Each embedded picture is decoded once and kept: a target load makes two
// or three bitmaps per tool from the same few pictures, and the decoding
// costs far more than making a bitmap of decoded pixels.
static const wxImage& DecodedPicture(DesignerImage which)
{
    // Has one slot more than there are images; the last slot holds the invalid image given for
    // every out-of-range request. Entries are never freed.
    static wxImage* decoded[IMG_COUNT + 1] = {};
    if (which < 0 || which >= IMG_COUNT)
        which = IMG_COUNT; // stays an image that is not valid
    if (!decoded[which]) {
        const EmbeddedImage e = GetEmbeddedImage(which);
        // A failed decode is stored too, so it is not tried again.
        decoded[which] = new wxImage(DecodeMaskedPicture(e.data, e.size));
    }
    return *decoded[which];
}

wxBitmap* LoadPngBitmap(DesignerImage which)
{
    return MaskedBitmap(DecodedPicture(which));
}

wxBitmap UnmaskedPictureBitmap(DesignerImage which)
{
    const wxImage& picture = DecodedPicture(which);
    // A new bitmap is made from the cached pixels on each call, so the caller can draw on it.
    return picture.IsOk() ? wxBitmap(picture, -1) : wxBitmap();
}

// Width and height from a PNG's header (the signature, then the IHDR
// chunk) without decoding the image; false when the bytes do not start as
// a PNG does.
static bool PngHeaderSize(const unsigned char* data, size_t length, wxSize* size)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes are needed: 8 of signature, 4 of chunk length, 4 of "IHDR", then 4 each for width
    // and height.
    if (!data || length < 24 || std::memcmp(data, signature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const auto bigEndian = [data](size_t at) {
        return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8
               | uint32_t(data[at + 3]);
    };
    // Width sits at offset 16 and height at 20, most significant byte first: 00 00 00 A0 gives
    // 160.
    const uint32_t width = bigEndian(16), height = bigEndian(20);
    // A zero or too-large size counts as no header, so PictureSize falls back to decoding.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return false;
    *size = wxSize(int(width), int(height));
    return true;
}

wxSize PictureSize(DesignerImage which)
{
    // Palettes are laid out before their pictures are drawn: the header
    // tells the size without decoding.
    if (which >= 0 && which < IMG_COUNT) {
        const EmbeddedImage e = GetEmbeddedImage(which);
        wxSize size;
        if (PngHeaderSize(e.data, e.size, &size))
            return size;
    }
    // Reached for out-of-range values and for data whose header could not be read; both go through
    // the decoded cache.
    const wxImage& picture = DecodedPicture(which);
    return picture.IsOk() ? picture.GetSize() : wxSize(0, 0);
}

ToolImageSet ToolImagesFor(const wxString& category, const wxString& key)
{
    // Only for flow is the key looked at, in any letter case: "Else" and "ELSE" both take the else
    // set.
    if (category == wxS("flow") && key.IsSameAs(wxS("else"), false))
        return {IMG_TOOL_ELSE_PALETTE, IMG_TOOL_ELSE_FACE, IMG_TOOL_ELSE_FACE2};
    if (category == wxS("flow"))
        return {IMG_TOOL_FLOW_PALETTE, IMG_TOOL_FLOW_FACE, IMG_TOOL_FLOW_FACE2};
    if (category == wxS("action"))
        return {IMG_TOOL_ACTION_PALETTE, IMG_TOOL_ACTION_FACE, IMG_TOOL_ACTION_FACE2};
    if (category == wxS("compute"))
        return {IMG_TOOL_COMPUTE_PALETTE, IMG_TOOL_COMPUTE_FACE, IMG_TOOL_COMPUTE_FACE2};
    // Any other category, the empty one included, gets the event set with no second face.
    return {IMG_TOOL_EVENT_PALETTE, IMG_TOOL_EVENT_FACE, IMG_COUNT};
}

const wxBitmap& BitmapOf(const BlockImage* image)
{
    // A null image fails both casts and gives wxNullBitmap.
    if (const auto* p = dynamic_cast<const ToolPicture*>(image))
        return p->GetBitmap();
    if (const auto* f = dynamic_cast<const BlockFace*>(image))
        return f->Art().Whole();
    return wxNullBitmap;
}

// Alpha images shared by the whole program: decoded once, never freed (the
// toolkit may still draw them while windows are torn down).
static const wxBitmap& SharedAlphaBitmap(DesignerImage which)
{
    // There is no extra slot here: an out-of-range request gets wxNullBitmap straight away.
    static wxBitmap* cache[IMG_COUNT] = {};
    if (which < 0 || which >= IMG_COUNT)
        return wxNullBitmap;
    if (!cache[which]) {
        const EmbeddedImage e = GetEmbeddedImage(which);
        const wxImage image = DecodePng(e.data, e.size);
        // Depth 32 keeps the alpha channel; a failed decode is cached as an invalid bitmap.
        cache[which] = image.IsOk() ? new wxBitmap(image, 32) : new wxBitmap();
    }
    return *cache[which];
}

const wxBitmap& GetToolbarBitmap(DesignerImage which)
{
    return SharedAlphaBitmap(which);
}

const wxBitmap& GetOkButtonBitmap()
{
    return SharedAlphaBitmap(IMG_BUTTON_OK);
}

const wxBitmap& GetCancelButtonBitmap()
{
    return SharedAlphaBitmap(IMG_BUTTON_CANCEL);
}

const wxBitmap& GetArrowUpBitmap()
{
    return SharedAlphaBitmap(IMG_ARROW_UP);
}

const wxBitmap& GetArrowDownBitmap()
{
    return SharedAlphaBitmap(IMG_ARROW_DOWN);
}

wxImage DecodeXpmPicture(const char* const* xpm)
{
    int width = 0, height = 0, colours = 0, perPixel = 0;
    // A missing picture, more than one character per pixel, a size that is not positive, or more
    // colours than the 256-slot table all go to the toolkit's decoder.
    if (!xpm || std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 || perPixel != 1
        || width <= 0 || height <= 0 || colours <= 0 || colours > 256)
        return wxImage(xpm);
    // One slot per byte value of a pixel character; known marks a character that a colour line
    // defined.
    struct Colour {
        bool known = false, clear = false;
        unsigned char rgb[3] = {};
    } table[256];
    for (int i = 1; i <= colours; ++i) {
        const char* line = xpm[i];
        // The first character of a colour line is its key; a later line with the same key
        // overwrites the earlier one.
        Colour& colour = table[static_cast<unsigned char>(line[0])];
        const char* value = line[0] ? std::strstr(line + 1, " c ") : nullptr;
        unsigned r = 0, g = 0, b = 0;
        // "None" marks the key transparent and leaves its rgb at 0. Otherwise the value must be
        // exactly "#RRGGBB", so "#ff00ff" passes while a colour name or "#ff00ff00" sends the
        // whole picture to the toolkit.
        if (value && std::strcmp(value + 3, "None") == 0)
            colour.clear = true;
        else if (!value || std::sscanf(value + 3, "#%2x%2x%2x", &r, &g, &b) != 3 || std::strlen(value + 3) != 7)
            return wxImage(xpm);
        colour.known = true;
        colour.rgb[0] = static_cast<unsigned char>(r);
        colour.rgb[1] = static_cast<unsigned char>(g);
        colour.rgb[2] = static_cast<unsigned char>(b);
    }
    // Transparent pixels take a colour that no other pixel has.
    unsigned char mask[3] = {255, 0, 255};
    const auto used = [&table, &mask] {
        for (const Colour& c : table)
            if (c.known && !c.clear && std::memcmp(c.rgb, mask, 3) == 0)
                return true;
        return false;
    };
    // Blue steps down from 255,0,255 until no opaque colour equals the mask: with #FF00FF in the
    // table, the mask becomes 255,0,254.
    while (used())
        --mask[2];
    bool transparent = false;
    // Left uncleared, since every pixel is written below or else the image is dropped.
    wxImage image(width, height, false);
    unsigned char* pixel = image.GetData();
    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colours + y];
        // A row of the wrong length, like an unknown character below, drops the partly filled
        // image and hands the picture to the toolkit's decoder.
        if (std::strlen(row) != size_t(width))
            return wxImage(xpm);
        for (int x = 0; x < width; ++x, pixel += 3) {
            const Colour& c = table[static_cast<unsigned char>(row[x])];
            if (!c.known)
                return wxImage(xpm);
            transparent = transparent || c.clear;
            std::memcpy(pixel, c.clear ? mask : c.rgb, 3);
        }
    }
    // Without a "None" pixel the image gets no mask at all.
    if (transparent)
        image.SetMaskColour(mask[0], mask[1], mask[2]);
    return image;
}

static wxIcon IconFromXpm(const char* const* xpm)
{
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(DecodeXpmPicture(xpm)));
    return icon;
}

wxIcon GetWindowIcon()
{
    return IconFromXpm(icon_window_xpm);
}

wxIcon GetAboutIcon()
{
    return IconFromXpm(icon_about_xpm);
}
