// wxQuickGuide, the help view: shows one topic of a QG document at a time,
// follows links, scrolls, searches and keeps the navigation history. It has
// no scroll bar of its own; the help window attaches one.
//
// Topic ids are what callers speak, but the contents topic's id is -1,
// which the id-based calls also use for "none" or "any". Inside, the view
// works with topic indexes; the *Index calls give callers the same
// unambiguous handle.
#ifndef QGVIEW_H
#define QGVIEW_H

#include "qgdoc.h"
#include "qgdraw.h"
#include "qglayout.h"

#include <wx/string.h>
#include <wx/window.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

class wxScrollBar;

class wxQuickGuide : public wxWindow {
public:
    wxQuickGuide(wxWindow* parent, const void* document);
    ~wxQuickGuide() override;

    // Document and topics. A different document resets everything that
    // belonged to the old one and shows its first topic.
    void SetContent(const void* document);
    const void* GetContent() const { return document; }
    bool SetTopic(int32_t id, int32_t scroll = -1);
    int32_t GetTopic() const;
    int32_t GetFirstTopic() const;
    int32_t NextTopic(int32_t id) const;
    int GetTopicCount() const;
    // The current topic's index in the topic table, -1 when there is none.
    int GetTopicIndex() const;
    // The index of the topic with that id, -1 when the document lacks it.
    int TopicIndexOf(int32_t id) const;
    int32_t TopicIdAt(int index) const;

    // Context flags tested against paragraph conditions; the flag number is
    // taken modulo 32.
    void SetContext(int flag);
    void ClearContext(int flag);
    void SetContextMask(uint32_t mask);
    uint32_t GetContextMask() const { return contextMask; }

    // Appearance; every setter repaints.
    void SetFontSize(int points);
    void SetFontFace(const wxString& face, bool mono);
    void SetDPI(int dpi);
    void SetMargins(int horizontal, int top);
    void SetTextColour(uint32_t colour);
    void SetMarkerColour(uint32_t colour);
    void SetLinkColour(uint32_t colour);
    void SetRuleColour(uint32_t colour);
    void SetPageColour(uint32_t colour);
    void SetCodeColour(uint32_t colour);
    void SetHitColour(uint32_t colour);
    int GetLineHeight() const { return lineHeight; }

    // Scrolling; positions are pixels of the page.
    // The bar takes the view's scroll state at once: a page that is never
    // painted (no document, a refused one) must not leave it showing.
    void SetScrollBar(wxScrollBar* bar);
    void SetScrollPosition(int position);
    void SetScrollRange(int range, int pageSize);
    void ScrollTo(int position, bool absolute);
    int GetScrollPosition() const { return scrollPosition; }
    int GetScrollRange() const { return scrollRange; }
    int GetPageSize() const { return pageSize; }

    // Search over all topics; hits survive topic changes.
    int Search(const wxString& pattern, bool casefold, bool accentfold);
    // Whether the last search hit that topic; -1 asks for any topic.
    bool HasSearchHits(int32_t id) const;
    bool HasSearchHitsAt(int index) const;
    // For each topic, by index, whether the last search hit it.
    std::vector<bool> TopicsWithSearchHits() const;
    void ClearSearch();
    wxString GetSearchText() const { return searchText; }
    void SetScrollToHit(bool scroll) { scrollToHit = scroll; }

    // Document variables.
    bool SetVariable(const wxString& name, const wxString& value);
    wxString GetVariable(const wxString& name) const;
    wxString GetVariableAt(int index) const;

    // Navigation history; entry 0 is the most recent.
    bool RememberPosition();
    bool HistoryBack(int32_t* topic, int32_t* scroll);
    bool HistoryGoTo(int index, int32_t* topic, int32_t* scroll);
    bool HistoryEntry(int index, int32_t* topic, int32_t* scroll, const char** heading) const;

    // Repaints the page now.
    void Redraw();

    // The page renderer: lays out and draws the current topic; false when
    // there is no current topic.
    bool renderpage(QG_GRAPHICS* graphics);
    uint32_t highlightcolour(int kind, bool bar) const;
    void highlightbox(QG_GRAPHICS* graphics, int x, int y, int width, int height, int kind);
    void collectcolumns(QG_GRAPHICS* graphics, const QG_PARAGRAPH* firstRow, int maxrows,
                        int pageWidth, int* tableColumns, int entries);
    void searchhighlight(QG_GRAPHICS* graphics, QG_FONT* font, QG_SEARCHHIT** cursor,
                         int paragraph, int start, int stop, const char* text, int x, int y,
                         int lineHeight);

private:
    enum Font { F_REGULAR, F_MONO, F_ITALIC, F_BOLD, F_HEADING0, F_HEADING1, F_HEADING2, F_COUNT };
    struct PagePass;
    struct ParagraphLayout;

    QG_WINDOW* qgWindow() { return reinterpret_cast<QG_WINDOW*>(static_cast<wxWindow*>(this)); }
    void MakeFonts();
    void FreeFonts();
    QG_FONT* font(Font which);
    // Forgets the row cache, the page height and the hot spots, which all
    // hold positions of the last layout.
    void DropLayout();
    void Repaint();
    void ResetForDocument();
    const QG_TOPICHDR* CurrentTopic() const;
    void RelayoutParent();

    void LayoutParagraph(PagePass& pass, const QG_PARAGRAPH* paragraph, int index);
    // Carries on what a paragraph that lies off screen would leave to the
    // ones below it (a table's columns and row count) without laying it out.
    void PassOver(PagePass& pass, const QG_PARAGRAPH* paragraph, int index);
    // The table state after a paragraph that is laid out, on screen or
    // passed over: a table row starts a table unless one is going on, and
    // counts when it is a data row; any other paragraph ends the table.
    void FollowTable(PagePass& pass, const QG_PARAGRAPH* paragraph, int index);
    void StartTable(PagePass& pass, const QG_PARAGRAPH* firstRow, int index);
    // Ends the line; an active link's part that reaches `drawnRight` gets
    // its hot spot.
    void EndLine(PagePass& pass, ParagraphLayout& para, int drawnRight);
    void DrawLineBox(PagePass& pass, ParagraphLayout& para, bool forImage);
    void NextCell(PagePass& pass, ParagraphLayout& para);
    bool NextCodeEndsLine(const ParagraphLayout& para) const;
    void LayoutImage(PagePass& pass, ParagraphLayout& para);
    void LayoutVariable(PagePass& pass, ParagraphLayout& para);
    void LayoutTextRun(PagePass& pass, ParagraphLayout& para);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    const void* document;
    int topicIndex = 0;
    uint32_t contextMask = 0;
    int pageHeight = 0;
    bool clickArmed = false;
    int marginX = 8;
    int marginY = 4;
    float headingFactor = 1.4f;
    int indentUnit = 0;
    int lineHeight = 0;
    wxString faceProportional = "Segoe UI";
    wxString faceMono = "Cascadia Code";
    int fontSize = 10;
    int dpi = 96;
    uint32_t colourText = qgRGB(0, 0, 0);
    uint32_t colourMarker = qgRGB(72, 80, 88);
    uint32_t colourLink = qgRGB(0, 80, 160);
    uint32_t colourRule = qgRGB(124, 177, 212);
    uint32_t colourPage = qgRGB(255, 255, 250);
    uint32_t colourCode = qgRGB(215, 234, 248);
    uint32_t colourHit = qgRGB(240, 240, 176);
    QG_FONT* fonts[F_COUNT] = {};
    wxScrollBar* scrollBar = nullptr;
    int scrollPosition = 0;
    int scrollRange = 0;
    int pageSize = 0;
    int anchor = -1;
    int scrollTarget = -1;
    QG_LINKSPOT links = {};
    QG_HISTORY history = {};
    QG_VARENTRY variables = {};
    QG_IMAGEENTRY images = {};
    QG_SEARCHHIT hits = {};
    wxString searchText;
    bool scrollToHit = false;
    std::unique_ptr<int[]> row_cache;
    // The column positions of the tables laid out since the layout was last
    // dropped, by the index of the row that starts each: measuring a table
    // measures every cell of every row, which a repaint must not repeat.
    std::map<int, std::array<int, QG_TABLE_ENTRIES>> tableColumns;
    // Set while the paint handler runs: layout and window scrolling wait
    // until it is over.
    bool painting = false;

    wxDECLARE_EVENT_TABLE();
};

#endif
