// The help view's state: document and topics, context, appearance, search,
// variables and history. Drawing lives in qgview_render.cpp, input and
// scrolling in qgview_input.cpp.
#include "qgview.h"

#include "qgsearchwalk.h"

#include <wx/scrolbar.h>

namespace {

// Both history initialisations use this capacity, and HistoryGoTo refuses indexes at or above it.
const int HISTORY_CAPACITY = 16;

} // namespace

wxQuickGuide::wxQuickGuide(wxWindow* parent, const void* doc)
    : document(doc)
{
    // Two-step creation: the window exists before the history, the variables and the fonts are set
    // up below.
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel");
    qgdoc_history_init(&history, HISTORY_CAPACITY);
    if (document)
        qgdoc_load_variables(document, &variables);
    // The DPI is taken from the system before MakeFonts, which creates every font at that DPI.
    dpi = qgGetSystemDPI(qgWindow());
    MakeFonts();
    // Colours keep red in the low byte, green in the next and blue in the third.
    SetBackgroundColour(wxColour(colourPage & 0xFF, (colourPage >> 8) & 0xFF,
                                 (colourPage >> 16) & 0xFF));
}

wxQuickGuide::~wxQuickGuide()
{
    FreeFonts();
    qgdoc_link_clear(&links);
    qgdoc_image_cache_clear(&images);
    qgdoc_variables_clear(&variables);
    qgdoc_history_free(&history);
    qgdoc_search_clear(&hits);
    row_cache.reset();
}

// ---------------------------------------------------------------------------
// Fonts and repainting

void wxQuickGuide::FreeFonts()
{
    // Every slot is reset to null, so font() creates the lazy fonts again after a change of size,
    // face or DPI.
    for (QG_FONT*& f : fonts) {
        qgDeleteFont(f);
        f = nullptr;
    }
}

void wxQuickGuide::MakeFonts()
{
    FreeFonts();
    QG_GRAPHICS* graphics = qgGetGraphicsContext(qgWindow());
    const wxScopedCharBuffer proportional = faceProportional.utf8_str();
    const wxScopedCharBuffer mono = faceMono.utf8_str();
    // Only the regular and monospace fonts are made at once; the other styles are made on first
    // use by font().
    fonts[F_REGULAR] = qgCreateFont(proportional, float(fontSize), false, false, false, false, dpi);
    fonts[F_MONO] = qgCreateFont(mono, float(fontSize), true, false, false, false, dpi);
    int height = 0;
    // The height of "Ay", a capital plus a descender, becomes the line height, and the indent unit
    // is two of it.
    qgTextExtent(graphics, "Ay", fonts[F_REGULAR], nullptr, &height);
    // Every layout step divides by or steps in line heights; a font that
    // measures nothing must not stop the page.
    lineHeight = height > 0 ? height : 1;
    indentUnit = 2 * lineHeight;
    qgFreeGraphicsContext(qgWindow(), graphics);
    // Every appearance change that rebuilds the fonts ends here, so those setters repaint through
    // MakeFonts.
    Repaint();
}

QG_FONT* wxQuickGuide::font(Font which)
{
    if (!fonts[which]) {
        const wxScopedCharBuffer face = faceProportional.utf8_str();
        switch (which) {
        case F_ITALIC:
            fonts[which] = qgCreateFont(face, float(fontSize), false, false, true, false, dpi);
            break;
        case F_BOLD:
            fonts[which] = qgCreateFont(face, float(fontSize), false, true, false, false, dpi);
            break;
        case F_HEADING0:
        case F_HEADING1:
            // The slot's distance from F_HEADING0 is the heading level: 0 for F_HEADING0 and 1 for
            // F_HEADING1.
            fonts[which] = qgCreateFont(
                face, qgHeadingFontSize(fontSize, headingFactor, which - F_HEADING0), false, true,
                false, false, dpi);
            break;
        case F_HEADING2:
            // The third heading level keeps the base size and differs from body text only by being
            // bold italic.
            fonts[which] = qgCreateFont(face, float(fontSize), false, true, true, false, dpi);
            break;
        default:
            // Regular and monospace are made by MakeFonts.
            break;
        }
    }
    return fonts[which];
}

void wxQuickGuide::DropLayout()
{
    row_cache.reset();
    tableColumns.clear();
    pageHeight = 0;
    qgdoc_link_clear(&links);
}

void wxQuickGuide::Repaint()
{
    // Asks for a repaint at the next paint cycle; Redraw passes true to paint at once.
    qgRefreshViewport(qgWindow(), false);
}

void wxQuickGuide::Redraw()
{
    // A refresh followed by an update paints through the paint device
    // context at once, which works on every platform; GTK cannot draw on a
    // client context outside painting.
    qgRefreshViewport(qgWindow(), true);
}

// ---------------------------------------------------------------------------
// Document and topics

void wxQuickGuide::ResetForDocument()
{
    // A new document starts on its first topic, with its own variables, an empty search and a
    // fresh history.
    topicIndex = 0;
    qgdoc_variables_clear(&variables);
    if (document)
        qgdoc_load_variables(document, &variables);
    qgdoc_image_cache_clear(&images);
    ClearSearch();
    scrollToHit = false;
    qgdoc_history_free(&history);
    qgdoc_history_init(&history, HISTORY_CAPACITY);
    DropLayout();
    anchor = -1;
    scrollTarget = -1;
    // An empty range hides the scroll bar until the new page is laid out and measured.
    SetScrollRange(0, 0);
    if (GetParent()) {
        const char* heading = qgdoc_topic_heading(document, TopicIdAt(0));
        GetParent()->SetLabel(heading ? wxString::FromUTF8(heading) : wxString());
    }
}

void wxQuickGuide::SetContent(const void* doc)
{
    // Passing the document already shown keeps topic, history, search and variables as they are.
    if (doc == document)
        return;
    document = doc;
    ResetForDocument();
    Repaint();
}

const QG_TOPICHDR* wxQuickGuide::CurrentTopic() const
{
    return qgdoc_topic_at(document, topicIndex);
}

int wxQuickGuide::GetTopicIndex() const
{
    // -1 when qgdoc_topic_at gives null for the stored index, for instance when the document has
    // no topics.
    return CurrentTopic() ? topicIndex : -1;
}

int wxQuickGuide::TopicIndexOf(int32_t id) const
{
    const int count = qgdoc_topic_count(document);
    // A linear walk over the topics; the first topic with a matching id wins.
    for (int i = 0; i < count; ++i) {
        if (qgdoc_topic_at(document, i)->id == id)
            return i;
    }
    return -1;
}

int32_t wxQuickGuide::TopicIdAt(int index) const
{
    const QG_TOPICHDR* topic = qgdoc_topic_at(document, index);
    // A missing topic also gives -1, the contents topic's id, so callers who need to tell them
    // apart use indexes.
    return topic ? topic->id : -1;
}

bool wxQuickGuide::SetTopic(int32_t id, int32_t scroll)
{
    const int index = TopicIndexOf(id);
    // An unknown id changes nothing and repaints nothing.
    if (index < 0)
        return false;
    topicIndex = index;
    if (GetParent()) {
        const char* heading = qgdoc_topic_heading(document, id);
        GetParent()->SetLabel(heading ? wxString::FromUTF8(heading) : wxString());
    }
    qgdoc_image_cache_clear(&images);
    DropLayout();
    SetScrollRange(0, 0);
    // The requested scroll position is kept for the next layout, which can set the range; the
    // default -1 is stored the same way.
    scrollTarget = scroll;
    anchor = -1;
    Repaint();
    // Focus moves to the view so that keys act on the topic just shown.
    SetFocus();
    return true;
}

int32_t wxQuickGuide::GetTopic() const
{
    const QG_TOPICHDR* topic = CurrentTopic();
    return topic ? topic->id : -1;
}

int32_t wxQuickGuide::GetFirstTopic() const
{
    return TopicIdAt(0);
}

int32_t wxQuickGuide::NextTopic(int32_t id) const
{
    const int index = TopicIndexOf(id);
    // For the last topic, index + 1 has no topic and TopicIdAt gives -1.
    return index < 0 ? -1 : TopicIdAt(index + 1);
}

int wxQuickGuide::GetTopicCount() const
{
    return qgdoc_topic_count(document);
}

// ---------------------------------------------------------------------------
// Context

void wxQuickGuide::SetContext(int flag)
{
    // Only the low five bits of the flag select the bit: flag 33 sets bit 1, the same as flag 1.
    SetContextMask(contextMask | (uint32_t(1) << (flag & 31)));
}

void wxQuickGuide::ClearContext(int flag)
{
    SetContextMask(contextMask & ~(uint32_t(1) << (flag & 31)));
}

void wxQuickGuide::SetContextMask(uint32_t mask)
{
    // Paragraph heights were measured under the old mask.
    if (mask != contextMask)
        DropLayout();
    contextMask = mask;
    Repaint();
}

// ---------------------------------------------------------------------------
// Appearance

void wxQuickGuide::SetFontSize(int points)
{
    fontSize = points;
    DropLayout();
    MakeFonts();
}

void wxQuickGuide::SetFontFace(const wxString& face, bool mono)
{
    (mono ? faceMono : faceProportional) = face;
    DropLayout();
    MakeFonts();
}

void wxQuickGuide::SetDPI(int value)
{
    if (value == dpi)
        return;
    dpi = value;
    // The cached images are dropped together with the fonts when the DPI changes.
    FreeFonts();
    qgdoc_image_cache_clear(&images);
    DropLayout();
    MakeFonts();
}

void wxQuickGuide::SetMargins(int horizontal, int top)
{
    marginX = horizontal;
    marginY = top;
    DropLayout();
    Repaint();
}

// Colours change no positions, so these setters repaint without dropping the layout.
void wxQuickGuide::SetTextColour(uint32_t colour) { colourText = colour; Repaint(); }
void wxQuickGuide::SetMarkerColour(uint32_t colour) { colourMarker = colour; Repaint(); }
void wxQuickGuide::SetLinkColour(uint32_t colour) { colourLink = colour; Repaint(); }
void wxQuickGuide::SetRuleColour(uint32_t colour) { colourRule = colour; Repaint(); }
void wxQuickGuide::SetCodeColour(uint32_t colour) { colourCode = colour; Repaint(); }
void wxQuickGuide::SetHitColour(uint32_t colour) { colourHit = colour; Repaint(); }

void wxQuickGuide::SetPageColour(uint32_t colour)
{
    colourPage = colour;
    SetBackgroundColour(wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    Repaint();
}

// ---------------------------------------------------------------------------
// Search

int wxQuickGuide::Search(const wxString& pattern, bool casefold, bool accentfold)
{
    // ClearSearch also empties searchText, so the pattern is stored again after it.
    ClearSearch();
    searchText = pattern;
    // An empty pattern leaves no hits and reports 0.
    if (pattern.empty())
        return 0;
    const wxScopedCharBuffer utf8 = pattern.utf8_str();
    int found = 0;
    const int count = qgdoc_topic_count(document);
    for (int t = 0; t < count; ++t) {
        const QG_TOPICHDR* topic = qgdoc_topic_at(document, t);
        const QG_PARAGRAPH* p = qgdoc_first_paragraph(document, topic);
        // The paragraph index i counts every paragraph, hidden and rule paragraphs included, so
        // each hit records the paragraph's position in the topic.
        for (int i = 0; p && i < topic->nparagraphs; ++i, p = qgdoc_next_paragraph(p)) {
            // Paragraphs hidden under the current context mask and rule paragraphs are not
            // searched; a later change of mask does not redo the search.
            if (!qgdoc_paragraph_visible(p, contextMask) || p->type == QPAR_RULE)
                continue;
            // Each call adds its matches to the shared hit list and returns how many it added; the
            // total is the return value.
            found += qgdoc_search_paragraph(&hits, topic->id, i, utf8, qgdoc_paragraph_text(p),
                                            casefold, accentfold);
        }
    }
    return found;
}

bool wxQuickGuide::HasSearchHits(int32_t id) const
{
    // -1 means any topic here, so the contents topic's hits can be asked for only through
    // HasSearchHitsAt.
    if (id == -1)
        return hits.next != nullptr;
    return HasSearchHitsAt(TopicIndexOf(id));
}

bool wxQuickGuide::HasSearchHitsAt(int index) const
{
    const QG_TOPICHDR* topic = qgdoc_topic_at(document, index);
    if (!topic)
        return false;
    // hits is the list's head and holds no hit itself; the first hit is its next.
    for (const QG_SEARCHHIT* hit = hits.next; hit; hit = hit->next) {
        if (hit->topic == topic->id)
            return true;
    }
    return false;
}

std::vector<bool> wxQuickGuide::TopicsWithSearchHits() const
{
    return qgTopicsWithHits(document, &hits);
}

void wxQuickGuide::ClearSearch()
{
    qgdoc_search_clear(&hits);
    searchText.clear();
}

// ---------------------------------------------------------------------------
// Variables

bool wxQuickGuide::SetVariable(const wxString& name, const wxString& value)
{
    // The layout is dropped and the view repainted even when the variable could not be set.
    const bool set = qgdoc_variable_set(&variables, name.utf8_str(), value.utf8_str()) != 0;
    // A value shown on the page changes the width of its line.
    DropLayout();
    Repaint();
    return set;
}

wxString wxQuickGuide::GetVariable(const wxString& name) const
{
    const char* value = qgdoc_variable_get(&variables, name.utf8_str());
    return value ? wxString::FromUTF8(value) : wxString();
}

wxString wxQuickGuide::GetVariableAt(int index) const
{
    const char* value = qgdoc_variable_at(&variables, index);
    return value ? wxString::FromUTF8(value) : wxString();
}

// ---------------------------------------------------------------------------
// History

bool wxQuickGuide::RememberPosition()
{
    const QG_TOPICHDR* topic = CurrentTopic();
    // The contents topic, whose id is -1, gets no scroll position stored.
    if (!topic || topic->id == -1)
        return false;
    return qgdoc_history_set_scroll(&history, topic->id, scrollPosition) != 0;
}

bool wxQuickGuide::HistoryBack(int32_t* topic, int32_t* scroll)
{
    return qgdoc_history_back(&history, topic, scroll) != 0;
}

bool wxQuickGuide::HistoryGoTo(int index, int32_t* topic, int32_t* scroll)
{
    if (index < 0 || index >= HISTORY_CAPACITY)
        return false;
    int32_t id = 0, position = 0;
    // The first call, with the flag false, reads the entry; a failure here leaves the history
    // untouched.
    if (!qgdoc_history_get(&history, index, false, &id, &position))
        return false;
    const QG_TOPICHDR* current = CurrentTopic();
    if (!current || current->id != id)
        qgdoc_history_get(&history, index, true, nullptr, nullptr);
    if (topic)
        *topic = id;
    if (scroll)
        *scroll = position;
    return true;
}

bool wxQuickGuide::HistoryEntry(int index, int32_t* topic, int32_t* scroll,
                                const char** heading) const
{
    int32_t id = 0, position = 0;
    // The history is passed as non-const to the library, but the flag false is the same reading
    // call HistoryGoTo makes first.
    if (!qgdoc_history_get(const_cast<QG_HISTORY*>(&history), index, false, &id, &position))
        return false;
    if (topic)
        *topic = id;
    if (scroll)
        *scroll = position;
    if (heading)
        *heading = qgdoc_topic_heading(document, id);
    return true;
}

// ---------------------------------------------------------------------------
// Scroll state

void wxQuickGuide::SetScrollBar(wxScrollBar* bar)
{
    scrollBar = bar;
    // Re-applying the stored range puts the new bar into the view's state at once and shows or
    // hides it.
    SetScrollRange(scrollRange, pageSize);
}

void wxQuickGuide::SetScrollPosition(int position)
{
    // Negative positions become 0; this call does not check the position against the range.
    scrollPosition = position < 0 ? 0 : position;
    if (scrollBar)
        scrollBar->SetThumbPosition(scrollPosition);
}

void wxQuickGuide::SetScrollRange(int range, int page)
{
    scrollRange = range < 0 ? 0 : range;
    pageSize = page < 0 ? 0 : page;
    // The position is pulled back inside a range that has shrunk, before the bar is updated.
    if (scrollPosition > scrollRange)
        scrollPosition = scrollRange;
    if (!scrollBar)
        return;
    // The page size is both the thumb size and the page-scroll step.
    scrollBar->SetScrollbar(scrollPosition, pageSize, scrollRange, pageSize, true);
    bool changed = false;
    // The parent is laid out again only when the bar's visibility actually flips, since showing or
    // hiding it changes the width left for the view.
    if (scrollRange > 0 && !scrollBar->IsShown()) {
        scrollBar->Show();
        changed = true;
    } else if (scrollRange == 0 && scrollBar->IsShown()) {
        scrollBar->Hide();
        changed = true;
    }
    if (changed)
        RelayoutParent();
}

void wxQuickGuide::RelayoutParent()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // Laying the parent out resizes this view; doing that from inside the
    // paint handler misbehaves on GTK, so it waits until painting is over.
    if (painting)
        CallAfter([this] {
            // The parent is looked up again when the deferred call runs, because it can be gone by
            // then.
            if (GetParent())
                GetParent()->Layout();
        });
    else
        parent->Layout();
}
