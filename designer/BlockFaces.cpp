#include "BlockFaces.h"

#include "Images.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

// Rows of the bar columns kept per tool picture: 1, 2, 4 ... strips.
const int MaxColumnStrips = 1024;

// v modulo m, from 0 to m - 1 also for negative v.
int Modulo(int v, int m)
{
    return (v % m + m) % m;
}

// The caption's own pixels in a part of a tool picture: those that differ
// from the picture without caption; the rest is transparent, so the
// stretched body around the text stays as it is.
wxBitmap CaptionPixels(const wxBitmap& captioned, const wxBitmap& plain, const wxRect& part)
{
    wxImage text = captioned.ConvertToImage().GetSubImage(part);
    const wxImage body = plain.ConvertToImage().GetSubImage(part);
    if (!text.IsOk() || !body.IsOk() || text.GetSize() != body.GetSize())
        return wxBitmap();
    for (int y = 0; y < text.GetHeight(); ++y) {
        for (int x = 0; x < text.GetWidth(); ++x) {
            if (text.GetRed(x, y) == body.GetRed(x, y) && text.GetGreen(x, y) == body.GetGreen(x, y)
                && text.GetBlue(x, y) == body.GetBlue(x, y))
                text.SetRGB(x, y, 0, 0, 0);
        }
    }
    text.SetMaskColour(0, 0, 0);
    return wxBitmap(text);
}

// The key of a recipe: the same for recipes whose faces show the same.
// Every bit of a number goes into the key, 15 bits a character (kept clear
// of the surrogate range), so numbers that differ give keys that differ.
void AppendNumber(wxString& key, uint64_t value)
{
    for (int i = 0; i < 5; ++i)
        key += wxUniChar(unsigned(0x100 + ((value >> (15 * i)) & 0x7fff)));
}

void AppendDouble(wxString& key, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    AppendNumber(key, bits);
}

void AppendText(wxString& key, const wxString& text)
{
    AppendNumber(key, text.length());
    key += text;
}

wxString KeyOf(const FaceRecipe& r)
{
    wxString key;
    AppendNumber(key, reinterpret_cast<uintptr_t>(r.base));
    AppendNumber(key, reinterpret_cast<uintptr_t>(r.plain));
    AppendNumber(key, uint64_t(uint32_t(r.captionEnd)));
    AppendNumber(key, uint64_t(uint32_t(r.size.x)));
    AppendNumber(key, uint64_t(uint32_t(r.size.y)));
    AppendNumber(key, uint64_t(r.tail));
    for (const ParamField& f : r.fields) {
        AppendText(key, f.key);
        AppendNumber(key, uint64_t(uint32_t(f.keyX)));
        AppendNumber(key, uint64_t(uint32_t(f.boxX)));
        AppendDouble(key, f.width);
        AppendDouble(key, f.pad);
        AppendText(key, f.shown);
    }
    return key;
}

} // namespace

size_t ShownValuesKey(const Block& block)
{
    size_t key = std::hash<const void*>()(block.m_tool);
    for (const wxString& value : block.m_params) {
        // Hashed where the string keeps its characters: no copy per value.
        const std::wstring_view chars(value.wc_str(), value.length());
        key = key * 1000003u ^ std::hash<std::wstring_view>()(chars);
    }
    return key == NO_SHOWN_VALUES ? 1 : key;
}

FacePieceLimits& FaceLimits()
{
    static FacePieceLimits limits;
    return limits;
}

wxBitmap BlackBitmap(int width, int height, const wxBitmap& like)
{
    wxBitmap bitmap(width, height, like.IsOk() ? like.GetDepth() : -1);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    return bitmap;
}

// Drawn through a clipping rectangle: the toolkit's sub-bitmaps of masked
// GTK bitmaps read past their masks.
void DrawMaskedPart(wxDC& dc, const wxBitmap& source, const wxRect& part, int x, int y)
{
    if (!source.IsOk())
        return;
    wxDCClipper clip(dc, wxRect(x, y, part.width, part.height));
    dc.DrawBitmap(source, x - part.x, y - part.y, true);
}

// --- FaceArt -------------------------------------------------------------

FaceArt::FaceArt(FaceRecipe recipe, const FaceStore& store)
    : m_recipe(std::move(recipe)), m_store(&store)
{
}

wxSize FaceArt::Size() const
{
    return wxSize(m_recipe.size.x, m_recipe.size.y + FACE_OVERLAP);
}

wxBitmap FaceArt::Compose(const wxRect& part) const
{
    const FaceRecipe& r = m_recipe;
    const wxBitmap& base = BitmapOf(r.base);
    const int h = r.size.y;
    // Every picture is drawn at its place in the face moved by `o`.
    const wxPoint o(-part.x, -part.y);
    const int lowest = part.y + part.height - 1;
    wxBitmap bitmap = BlackBitmap(part.width, part.height, base);
    {
        wxMemoryDC dc(bitmap);
        if (base.IsOk() && part.y < base.GetHeight())
            dc.DrawBitmap(base, o.x, o.y, true);

        // The bar on the left that encloses the children: strips from the
        // bottom up, those in the part only.
        if (h > BLOCK_ROW && part.x < BAR_STRIP_WIDTH) {
            const wxRect strip(0, BAR_STRIP_Y, BAR_STRIP_WIDTH, BAR_STRIP_HEIGHT);
            int n = h - BAR_STRIP_HEIGHT;
            if (n > lowest)
                n -= (n - lowest + BAR_STRIP_HEIGHT - 1) / BAR_STRIP_HEIGHT * BAR_STRIP_HEIGHT;
            for (; n > BLOCK_ROW && n + BAR_STRIP_HEIGHT > part.y; n -= BAR_STRIP_HEIGHT)
                DrawMaskedPart(dc, base, strip, o.x, o.y + n);
        }

        const FaceStore::Tails& tails = m_store->TailImages();
        const wxBitmap* tail = nullptr;
        int tailY = 0;
        switch (r.tail) {
        case TAIL_EVENT:
            tail = tails.event;
            tailY = h;
            break;
        case TAIL_FLOW:
            tail = tails.flow;
            tailY = h - FLOW_TAIL_HEIGHT;
            break;
        case TAIL_FLOW2:
            tail = tails.flow2;
            tailY = h - FLOW_TAIL_HEIGHT;
            break;
        case TAIL_NONE:
            break;
        }
        if (tail && tail->IsOk() && tailY <= lowest && tailY + tail->GetHeight() > part.y)
            dc.DrawBitmap(*tail, o.x, o.y + tailY, true);

        if (r.size.x > FACE_WIDTH && part.y < FACE_HEIGHT && r.plain) {
            const wxBitmap& plain = *r.plain;
            const int right = part.x + part.width;
            const int end = r.size.x - FACE_END_WIDTH;
            if (end < right && end + FACE_END_WIDTH > part.x)
                DrawMaskedPart(dc, plain, wxRect(FACE_END_X, 0, FACE_END_WIDTH, FACE_HEIGHT),
                               o.x + end, o.y);
            for (int x = FACE_END_X; x < end; x += FACE_STRETCH_STEP) {
                if (x + FACE_STRETCH_STEP > part.x && x < right)
                    DrawMaskedPart(dc, plain, wxRect(FACE_END_X, 0, FACE_STRETCH_STEP, FACE_HEIGHT),
                                   o.x + x, o.y);
            }
            // A caption reaching into the stretched columns is put back.
            if (r.captionEnd > FACE_END_X && FACE_END_X < right) {
                const wxBitmap& caption = m_store->CaptionPart(r.base, plain, r.captionEnd);
                if (caption.IsOk())
                    dc.DrawBitmap(caption, o.x + FACE_END_X, o.y, true);
            }
        }
    }
    RemaskBlack(bitmap);

    // The face keeps the mask it was built with: the black value texts lie
    // on opaque boxes and must not become transparent.
    if (!r.fields.empty() && part.y < FACE_HEIGHT) {
        wxMemoryDC dc(bitmap);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        if (gc)
            DrawTexts(*gc, o, part.width);
    }
    return bitmap;
}

void FaceArt::DrawTexts(wxGraphicsContext& gc, const wxPoint& o, int width) const
{
    gc.SetPen(wxPen(*wxBLACK, 1));
    gc.SetBrush(*wxWHITE_BRUSH);
    for (const ParamField& f : m_recipe.fields) {
        // Fields wholly outside the part are left out.
        const int left = f.key.empty() ? f.boxX : f.keyX;
        if (left - 4 > -o.x + width || f.boxX + int(f.width + 0.5) + 8 + 4 < -o.x)
            continue;
        if (!f.key.empty()) {
            gc.SetFont(m_store->Font(), *wxWHITE);
            gc.DrawText(f.key, o.x + f.keyX, o.y + PARAM_TOP);
        }
        gc.DrawRoundedRectangle(o.x + f.boxX, o.y + PARAM_TOP, f.width + 8, PARAM_BOX_HEIGHT, 2);
        gc.SetFont(m_store->Font(), *wxBLACK);
        gc.DrawText(f.shown, o.x + f.boxX + 4 + f.pad, o.y + PARAM_TOP);
    }
}

void FaceArt::MakePieces() const
{
    if (m_made)
        return;
    m_made = true;
    const wxSize size = Size();
    const FacePieceLimits& limits = FaceLimits();
    const int tile = std::clamp(limits.tileWidth, 1, int(MAX_BITMAP_SIDE));
    const std::vector<int> columns = ColumnStarts(tile);
    const auto addRows = [&](int top, int rows) {
        rows = std::min(rows, int(MAX_BITMAP_SIDE));
        for (size_t i = 0; i < columns.size(); ++i) {
            const int right = i + 1 < columns.size() ? columns[i + 1] : size.x;
            const wxRect rect(columns[i], top, right - columns[i], rows);
            m_pieces.push_back({rect, Compose(rect)});
        }
    };
    if (size.x <= 0 || size.y <= 0)
        return;
    // Below the top row only the bar's strips are drawn, at every fifth
    // row counted up from the layout height, until the foot with the tail.
    const int h = m_recipe.size.y;
    const int barTop = FACE_HEIGHT + Modulo(h - FACE_HEIGHT, BAR_STRIP_HEIGHT);
    const int footTop = h - 4 * BAR_STRIP_HEIGHT;
    if (size.y <= std::min(limits.wholeHeight, int(MAX_BITMAP_SIDE)) || h <= BLOCK_ROW
        || footTop < barTop) {
        addRows(0, size.y);
        return;
    }
    addRows(0, barTop);
    m_barTop = barTop;
    m_barBottom = footTop;
    addRows(footTop, size.y - footTop);
}

std::vector<int> FaceArt::ColumnStarts(int widest) const
{
    // Columns end in the gaps between parameter fields where they can: a
    // text cut at a column's edge could be smoothed differently there.
    std::vector<int> starts;
    const int width = m_recipe.size.x;
    for (int start = 0; start < width;) {
        starts.push_back(start);
        int end = start + widest;
        if (end < width) {
            int gap = 0;
            for (const ParamField& f : m_recipe.fields) {
                const int middle = f.boxX + int(f.width + 0.5) + 8 + 4;
                if (middle > start && middle <= end)
                    gap = std::max(gap, middle);
            }
            if (gap > start)
                end = gap;
        }
        start = end;
    }
    return starts;
}

void FaceArt::Draw(wxDC& dc, const wxPoint& at, const wxRect& visible) const
{
    MakePieces();
    for (const Piece& piece : m_pieces) {
        const wxRect rect(at + piece.rect.GetTopLeft(), piece.rect.GetSize());
        if (rect.Intersects(visible) && piece.bitmap.IsOk())
            dc.DrawBitmap(piece.bitmap, rect.x, rect.y, true);
    }
    int strips = (m_barBottom - m_barTop) / BAR_STRIP_HEIGHT;
    for (int y = m_barTop; strips > 0;) {
        int take = 1;
        while (take * 2 <= std::min(strips, MaxColumnStrips))
            take *= 2;
        const int rows = take * BAR_STRIP_HEIGHT;
        if (wxRect(at.x, at.y + y, BAR_STRIP_WIDTH, rows).Intersects(visible)) {
            const wxBitmap& column = m_store->BarColumn(m_recipe.base, take);
            if (column.IsOk())
                dc.DrawBitmap(column, at.x, at.y + y, true);
        }
        y += rows;
        strips -= take;
    }
}

const wxBitmap& FaceArt::Whole() const
{
    MakePieces();
    const wxSize size = Size();
    if (m_pieces.size() == 1 && m_barTop == m_barBottom && m_pieces[0].rect == wxRect(size))
        return m_pieces[0].bitmap;
    if (!m_whole.IsOk() && size.x > 0 && size.y > 0 && size.x <= MAX_BITMAP_SIDE
        && size.y <= MAX_BITMAP_SIDE)
        m_whole = Compose(wxRect(size));
    return m_whole;
}

// --- FaceStore -----------------------------------------------------------

struct FaceStore::Measure {
    wxBitmap scratch{1, 1};
    wxMemoryDC dc{scratch};
    std::unique_ptr<wxGraphicsContext> gc;
};

FaceStore::FaceStore(const Tails& tails, const BlockFont& font) : m_tails(tails), m_font(font) {}

FaceStore::~FaceStore() = default;

std::shared_ptr<const FaceArt> FaceStore::Find(FaceRecipe recipe)
{
    std::weak_ptr<const FaceArt>& slot = m_arts[KeyOf(recipe)];
    if (std::shared_ptr<const FaceArt> art = slot.lock())
        return art;
    auto art = std::make_shared<const FaceArt>(std::move(recipe), *this);
    slot = art;
    // Faces no block shows any more are dropped now and then, so the map
    // stays as large as what is shown.
    if (++m_added > 1024 + m_arts.size() / 2) {
        for (auto it = m_arts.begin(); it != m_arts.end();)
            it = it->second.expired() ? m_arts.erase(it) : std::next(it);
        m_added = 0;
    }
    return art;
}

std::shared_ptr<const FaceArt> FaceStore::Placed(const FaceArt& shown, const BlockImage* base,
                                                 const wxBitmap* plain, TailKind tail, int height)
{
    std::vector<FaceArt::Placement>& placements = shown.m_placements;
    for (const FaceArt::Placement& p : placements) {
        if (p.base == base && p.plain == plain && p.tail == tail && p.height == height
            && p.generation == m_generation) {
            if (std::shared_ptr<const FaceArt> art = p.art.lock())
                return art;
        }
    }
    FaceRecipe recipe = shown.Recipe();
    recipe.base = base;
    recipe.plain = plain;
    recipe.tail = tail;
    recipe.size.y = height;
    std::shared_ptr<const FaceArt> art = Find(std::move(recipe));
    // Faces no block shows any more make room; a group's face takes a new
    // height with every change inside it, so the list is kept short.
    placements.erase(std::remove_if(placements.begin(), placements.end(),
                                    [this](const FaceArt::Placement& p) {
                                        return p.art.expired() || p.generation != m_generation;
                                    }),
                     placements.end());
    if (placements.size() >= 8)
        placements.erase(placements.begin());
    placements.push_back(FaceArt::Placement{ base, plain, tail, height, m_generation, art });
    return art;
}

void FaceStore::Forget()
{
    ++m_generation;
    m_aliases.clear();
    m_arts.clear();
    m_added = 0;
    m_columns.clear();
    m_captions.clear();
}

double FaceStore::TextWidth(const wxString& text) const
{
    const auto found = m_widths.find(text);
    if (found != m_widths.end())
        return found->second;
    if (!m_measure) {
        m_measure = std::make_unique<Measure>();
        m_measure->gc.reset(wxGraphicsContext::Create(m_measure->dc));
        if (m_measure->gc)
            m_measure->gc->SetFont(m_font.Get(), *wxBLACK);
    }
    double width = 0, height = 0;
    if (m_measure->gc)
        m_measure->gc->GetTextExtent(text, &width, &height);
    // Values typed by users are few, but bounded all the same.
    if (m_widths.size() > 100000)
        m_widths.clear();
    m_widths.emplace(text, width);
    return width;
}

wxString FaceStore::Alias(const ToolInfo& tool, int index, const wxString& value) const
{
    wxString key;
    AppendNumber(key, reinterpret_cast<uintptr_t>(&tool));
    AppendNumber(key, uint64_t(uint32_t(index)));
    key += value;
    const auto found = m_aliases.find(key);
    if (found != m_aliases.end())
        return found->second;
    const wxString alias = tool.ValueToAlias(index, value);
    if (m_aliases.size() > 100000)
        m_aliases.clear();
    m_aliases.emplace(key, alias);
    return alias;
}

const wxBitmap& FaceStore::BarColumn(const BlockImage* base, int strips) const
{
    wxBitmap& column = m_columns[{base, strips}];
    if (!column.IsOk()) {
        const wxBitmap& picture = BitmapOf(base);
        column = BlackBitmap(BAR_STRIP_WIDTH, strips * BAR_STRIP_HEIGHT, picture);
        {
            wxMemoryDC dc(column);
            const wxRect strip(0, BAR_STRIP_Y, BAR_STRIP_WIDTH, BAR_STRIP_HEIGHT);
            for (int n = 0; n < strips; ++n)
                DrawMaskedPart(dc, picture, strip, 0, n * BAR_STRIP_HEIGHT);
        }
        RemaskBlack(column);
    }
    return column;
}

const wxBitmap& FaceStore::CaptionPart(const BlockImage* base, const wxBitmap& plain, int end) const
{
    wxBitmap& caption = m_captions[{base, end}];
    if (!caption.IsOk())
        caption = CaptionPixels(BitmapOf(base), plain, wxRect(FACE_END_X, 0, end - FACE_END_X, BLOCK_ROW));
    return caption;
}
