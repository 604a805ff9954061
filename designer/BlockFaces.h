// Block faces: what a block's face shows, as a recipe, and its pixels.
//
// A block's face is described when the block changes (size, shade, tail,
// parameter texts); its pixels are drawn the first time the face is drawn,
// and blocks whose faces show the same share one set of pixels. So a design
// costs pixels only for the faces that differ and have been seen, and an
// Undo or a pushed value draws nothing that was drawn before.
//
// The toolkit cannot make a bitmap taller or wider than MAX_BITMAP_SIDE,
// and a group's face is as tall as everything nested in it (an event with
// thousands of blocks is far taller). A tall face is therefore kept in
// pieces: its top, the bar down its left side, which repeats every
// BAR_STRIP_HEIGHT rows and is shared by all faces of a tool picture, and
// its foot with the tail. A very wide face is cut into columns. The pieces
// together show exactly the pixels of the face in one bitmap.
#pragma once

#include "BlockFonts.h"
#include "BlockImage.h"
#include "WorksheetLayout.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/hashmap.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class wxGraphicsContext;

// The largest side of a bitmap the toolkit can make.
enum { MAX_BITMAP_SIDE = 32767 };

// Where faces are cut into pieces. Faces up to `wholeHeight` rows and
// `tileWidth` columns are one bitmap.
struct FacePieceLimits {
    int wholeHeight = 256;
    int tileWidth = 4096;
};
// The limits in force (tests make them small to cut small faces).
FacePieceLimits& FaceLimits();

// A black bitmap of the depth of `like`.
wxBitmap BlackBitmap(int width, int height, const wxBitmap& like);
// Copies a part of a masked picture to (x, y), honouring its mask.
void DrawMaskedPart(wxDC& dc, const wxBitmap& source, const wxRect& part, int x, int y);

// Everything the pixels of a face depend on.
struct FaceRecipe {
    const BlockImage* base = nullptr; // the tool picture of the block's shade
    const wxBitmap* plain = nullptr;  // the same picture without caption
    int captionEnd = 0;               // where the caption ends on the tool picture
    wxSize size;                      // layout size; the face is FACE_OVERLAP taller
    TailKind tail = TAIL_NONE;
    std::vector<ParamField> fields;   // parameter texts; none before they are drawn
};

class FaceStore;

// The pixels of one recipe, made on first use.
class FaceArt {
public:
    FaceArt(FaceRecipe recipe, const FaceStore& store);
    FaceArt(const FaceArt&) = delete;
    FaceArt& operator=(const FaceArt&) = delete;

    const FaceRecipe& Recipe() const { return m_recipe; }
    // Width and height of the face.
    wxSize Size() const;
    // Draws the face with its top-left corner at `at`, honouring its mask;
    // pieces outside `visible` (logical coordinates) are left out.
    void Draw(wxDC& dc, const wxPoint& at, const wxRect& visible) const;
    // The face in one bitmap; not valid when it would exceed MAX_BITMAP_SIDE.
    const wxBitmap& Whole() const;
    // The part `part` of the face (in face coordinates) as a bitmap.
    wxBitmap Compose(const wxRect& part) const;

private:
    friend class FaceStore;
    struct Piece {
        wxRect rect; // in face coordinates
        wxBitmap bitmap;
    };
    // The faces of the same texts and width placed elsewhere
    // (FaceStore::Placed), remembered while they are shown.
    struct Placement {
        const BlockImage* base;
        const wxBitmap* plain;
        TailKind tail;
        int height;
        unsigned generation; // of the store's tool pictures
        std::weak_ptr<const FaceArt> art;
    };
    mutable std::vector<Placement> m_placements;
    void MakePieces() const;
    // Draws the parameter fields that meet columns -offset.x to
    // -offset.x + width of the face, moved by `offset`.
    void DrawTexts(wxGraphicsContext& gc, const wxPoint& offset, int width) const;
    // Where the columns of the face's bitmaps start, none wider than
    // `widest`.
    std::vector<int> ColumnStarts(int widest) const;

    FaceRecipe m_recipe;
    const FaceStore* m_store;
    mutable bool m_made = false;
    mutable std::vector<Piece> m_pieces;
    // Rows of the repeated bar between the top and the foot (none when
    // top == bottom).
    mutable int m_barTop = 0, m_barBottom = 0;
    mutable wxBitmap m_whole;
};

// A key of a block's tool and values (never NO_SHOWN_VALUES): a face whose
// texts were laid out for the same key shows what the block holds.
enum : size_t { NO_SHOWN_VALUES = 0 };
size_t ShownValuesKey(const Block& block);

// A block's face as the block model holds it: the size the layout reads,
// the shared pixels, and what its texts were laid out for (ShownValuesKey
// of the block then, or NO_SHOWN_VALUES for a face made without texts).
class BlockFace : public BlockImage {
public:
    explicit BlockFace(std::shared_ptr<const FaceArt> art, size_t shownValues = NO_SHOWN_VALUES)
        : m_art(std::move(art)), m_shownValues(shownValues)
    {
    }
    int GetWidth() const override { return m_art->Size().x; }
    int GetHeight() const override { return m_art->Size().y; }
    const FaceArt& Art() const { return *m_art; }
    size_t ShownValues() const { return m_shownValues; }

private:
    std::shared_ptr<const FaceArt> m_art;
    size_t m_shownValues;
};

// The main window's faces: one FaceArt per recipe in use, the repeated bar
// columns per tool picture, and the widths of the texts measured so far.
class FaceStore {
public:
    struct Tails {
        const wxBitmap* event = nullptr;
        const wxBitmap* flow = nullptr;
        const wxBitmap* flow2 = nullptr;
    };
    FaceStore(const Tails& tails, const BlockFont& font);
    ~FaceStore();
    FaceStore(const FaceStore&) = delete;
    FaceStore& operator=(const FaceStore&) = delete;

    // The pixels for a recipe: those of a block already showing the same
    // face, else new ones (drawn when first used).
    std::shared_ptr<const FaceArt> Find(FaceRecipe recipe);
    // The face that `shown` becomes with another shade (`base` and its
    // `plain` picture), tail and layout height: its texts and width stay.
    // Remembered with `shown`, so that blocks that only moved find theirs
    // without describing their faces again.
    std::shared_ptr<const FaceArt> Placed(const FaceArt& shown, const BlockImage* base, const wxBitmap* plain,
                                          TailKind tail, int height);
    // Forgets everything drawn from tool pictures; called before the tools
    // go. Faces still held keep their pixels.
    void Forget();

    // Width of a text in the parameter font, as drawn on faces.
    double TextWidth(const wxString& text) const;
    // ToolInfo::ValueToAlias, remembered: the aliases come from the tools'
    // masks, which are parsed for each look-up.
    wxString Alias(const ToolInfo& tool, int index, const wxString& value) const;

    const Tails& TailImages() const { return m_tails; }
    const wxFont& Font() const { return m_font.Get(); }
    // The bar of a tool picture repeated `strips` times, masked.
    const wxBitmap& BarColumn(const BlockImage* base, int strips) const;
    // The caption's own pixels in the stretched columns of a tool picture,
    // up to column `end`.
    const wxBitmap& CaptionPart(const BlockImage* base, const wxBitmap& plain, int end) const;

private:
    Tails m_tails;
    const BlockFont& m_font;
    std::unordered_map<wxString, std::weak_ptr<const FaceArt>, wxStringHash, wxStringEqual> m_arts;
    size_t m_added = 0; // arts added since the map was last swept
    unsigned m_generation = 0; // counts Forget: placements of older tool pictures are not used
    mutable std::map<std::pair<const BlockImage*, int>, wxBitmap> m_columns, m_captions;
    mutable std::unordered_map<wxString, double, wxStringHash, wxStringEqual> m_widths;
    mutable std::unordered_map<wxString, wxString, wxStringHash, wxStringEqual> m_aliases;
    // A scratch bitmap with a graphics context in the parameter font.
    struct Measure;
    mutable std::unique_ptr<Measure> m_measure;
};
