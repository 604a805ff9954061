// The page renderer: lays out the current topic and draws it in one pass,
// recording link hot spots, hit positions, paragraph heights and the page
// height on the way. Everything is drawn through the qg* callbacks.
#include "qgview.h"

#include <algorithm>
#include <new>
#include <stdio.h>

// What one pass over the page carries from paragraph to paragraph.
struct wxQuickGuide::PagePass {
    QG_GRAPHICS* graphics = nullptr;
    const QG_TOPICHDR* topic = nullptr;
    int width = 0;        // page width: the client width less both margins
    int height = 0;       // client height
    int scroll = 0;       // scroll position at the start of the pass
    int y = 0;            // top of the next line in window coordinates
    int headings = -1;    // index of the last heading laid out
    QG_SEARCHHIT* cursor = nullptr;
    bool inTable = false;
    int dataRows = 0;
    int columns[QG_TABLE_ENTRIES] = {};
};

// The state of the paragraph being laid out.
struct wxQuickGuide::ParagraphLayout {
    const QG_PARAGRAPH* paragraph = nullptr;
    int index = 0;
    const char* text = nullptr;
    const QG_FMTCODE* codes = nullptr;
    int code = 0;                // the current format code
    int start = 0;               // next byte of the text to lay out
    QG_FONT* font = nullptr;
    uint32_t colour = 0;
    int x = 0;                   // from the left margin
    int lineStart = 0;
    int right = 0;               // right limit of the text
    int kind = 0;                // highlight kind
    int lineHeight = 0;
    bool lineStarted = false;    // something is drawn on the current line
    bool table = false;
    int cell = 0;
    uint16_t linkTarget = QFMT_LINK_END;
    uint8_t linkAnchor = 0;
    int linkX = 0;               // window x at which the link's part on this line starts

    const QG_FMTCODE& current() const { return codes[code]; }
    bool at(int pos, int type) const { return int(codes[code].pos) == pos && codes[code].type == type; }
    bool linkActive() const { return linkTarget != QFMT_LINK_END; }
};

namespace {

QG_SEARCHHIT* firstHitOf(const QG_SEARCHHIT* list, int32_t topic)
{
    // Compared exactly: the contents topic's id -1 must not mean "any topic".
    for (QG_SEARCHHIT* hit = list->next; hit; hit = hit->next) {
        if (hit->topic == topic)
            return hit;
    }
    return nullptr;
}

bool noBreakAt(const QG_PARAGRAPH* paragraph, int pos)
{
    const QG_FMTCODE* codes = qgdoc_paragraph_codes(paragraph);
    for (int i = 0; i < paragraph->fmtcodes && int(codes[i].pos) <= pos; ++i) {
        if (codes[i].type == QFMT_NOBREAK && int(codes[i].pos) == pos)
            return true;
    }
    return false;
}

int rightBorder(const int* columns)
{
    int border = 0;
    for (int k = 0; k < QG_TABLE_ENTRIES && columns[k] != 0; ++k)
        border = columns[k];
    return border;
}

} // namespace

uint32_t wxQuickGuide::highlightcolour(int kind, bool bar) const
{
    return qgHighlightColour(kind, bar, colourPage, colourCode);
}

void wxQuickGuide::highlightbox(QG_GRAPHICS* g, int x, int y, int width, int height, int kind)
{
    if (kind == QINFO_STD)
        return;
    const bool ownKind = kind < QINFO_TABLEHEAD || kind > QINFO_CODE;
    if (ownKind && x >= marginX + indentUnit) {
        qgFillRect(g, x - indentUnit, y, x + width, y + height, highlightcolour(kind, false));
        qgFillRect(g, x - indentUnit, y, x - indentUnit + lineHeight, y + height,
                   highlightcolour(kind, true));
    } else {
        qgFillRect(g, x, y, x + width, y + height, highlightcolour(kind, false));
    }
}

void wxQuickGuide::collectcolumns(QG_GRAPHICS* g, const QG_PARAGRAPH* firstRow, int maxrows,
                                  int pageWidth, int* tableColumns, int entries)
{
    for (int k = 0; k < entries; ++k)
        tableColumns[k] = 0;
    int used = 0;
    const QG_PARAGRAPH* p = firstRow;
    for (int row = 0; row < maxrows && p->type == QPAR_TABLE; ++row, p = qgdoc_next_paragraph(p)) {
        if (!qgdoc_paragraph_codes_valid(p))
            continue;
        QG_FONT* rowFont = row == 0 && p->param == 1 ? font(F_BOLD) : font(F_REGULAR);
        const char* text = qgdoc_paragraph_text(p);
        const QG_FMTCODE* codes = qgdoc_paragraph_codes(p);
        int cell = 1, cellStart = 0, imagesWidth = 0;
        for (int c = 0; c < p->fmtcodes; ++c) {
            const QG_FMTCODE& code = codes[c];
            if (code.type == QFMT_IMAGE) {
                int w = 0;
                if (qgdoc_image(document, &images, code.param, dpi, &w, nullptr, nullptr,
                                QG_IMAGE_DECODE_FLAGS))
                    imagesWidth += w;
            } else if (code.type == QFMT_CELL || code.type == QFMT_END) {
                if (cell < entries) {
                    int w = 0;
                    qgTextExtent(g, qgdoc_text_slice(text, cellStart, int(code.pos), nullptr),
                                 rowFont, &w, nullptr);
                    tableColumns[cell] = std::max(tableColumns[cell], w + imagesWidth);
                    used = std::max(used, cell);
                }
                ++cell;
                imagesWidth = 0;
                cellStart = int(code.pos) + 1;   // after the separator space
                if (code.type == QFMT_END)
                    break;
            }
        }
    }
    // A column that is empty in every row keeps its place (one line height
    // wide), so the columns after it are still positioned.
    for (int k = 1; k <= used; ++k) {
        if (tableColumns[k] == 0)
            tableColumns[k] = 1;
    }
    qgTableColumnPositions(tableColumns, entries, lineHeight, pageWidth);
}

void wxQuickGuide::searchhighlight(QG_GRAPHICS* g, QG_FONT* pieceFont, QG_SEARCHHIT** cursor,
                                   int paragraph, int start, int stop, const char* text, int x,
                                   int y, int height)
{
    const QG_TOPICHDR* topic = CurrentTopic();
    while (*cursor && start != stop) {
        QG_SEARCHHIT* hit = *cursor;
        if (!topic || hit->topic != topic->id) {
            *cursor = nullptr;
            break;
        }
        if (hit->paragraph != paragraph)
            break;
        const int hitStart = int(hit->offset);
        const int hitEnd = int(hit->offset + hit->length);
        if (hitEnd <= start) {
            // Lies wholly in text that was never drawn; it cannot be shown.
            *cursor = hit->next;
            continue;
        }
        if (hitStart >= stop)
            break;
        hit->y = y + scrollPosition;
        int hx = marginX + x;
        if (hitStart > start) {
            int w = 0;
            qgTextExtent(g, qgdoc_text_slice(text, start, hitStart, nullptr), pieceFont, &w, nullptr);
            hx += w;
        }
        const int head = std::max(start, hitStart);
        const int tail = std::min(hitEnd, stop);
        int w = 0;
        qgTextExtent(g, qgdoc_text_slice(text, head, tail, nullptr), pieceFont, &w, nullptr);
        qgFillRect(g, hx, y, hx + w, y + height, colourHit);
        if (hitEnd <= stop)
            *cursor = hit->next;
        if (tail == stop)
            break;
    }
}

bool wxQuickGuide::renderpage(QG_GRAPHICS* g)
{
    const QG_TOPICHDR* topic = CurrentTopic();
    if (!topic)
        return false;

    int clientWidth = 0, clientHeight = 0;
    qgGetViewportSize(qgWindow(), &clientWidth, &clientHeight);
    qgFillRect(g, 0, 0, clientWidth, clientHeight, colourPage);

    PagePass pass;
    pass.graphics = g;
    pass.topic = topic;
    pass.width = clientWidth - 2 * marginX;
    pass.height = clientHeight;
    pass.scroll = scrollPosition;
    pass.y = marginY - pass.scroll;
    pass.cursor = firstHitOf(&hits, topic->id);

    // The contents topic never enters the history; the current entry always
    // remembers the last painted position.
    if (qgdoc_history_push(&history, topic->id))
        qgdoc_history_set_scroll(&history, topic->id, pass.scroll);

    const int count = topic->nparagraphs;
    bool building = false;
    if (!row_cache) {
        row_cache.reset(new (std::nothrow) int[size_t(count) + 1]);
        building = row_cache != nullptr;
    }
    // A pass that has to bring the first hit into view lays out every
    // paragraph, so that the hit gets its position even when it is off screen.
    const bool skipping = row_cache && !building && !scrollToHit;

    const QG_PARAGRAPH* p = qgdoc_first_paragraph(document, topic);
    for (int i = 0; p && i < count; ++i, p = qgdoc_next_paragraph(p)) {
        if (building) {
            row_cache[i] = pass.y;
        } else if (skipping) {
            const int h = row_cache[i];
            const bool onScreen = pass.y + h >= 0 && (pass.y <= 0 || pass.y <= pass.height);
            if (!onScreen) {
                PassOver(pass, p, i);
                pass.y += h;
                continue;
            }
        }
        // A paragraph whose codes do not hold together is left out like a
        // hidden one rather than walked.
        if (!qgdoc_paragraph_visible(p, contextMask) || !qgdoc_paragraph_codes_valid(p))
            continue;

        while (pass.cursor && pass.cursor->topic == topic->id && pass.cursor->paragraph < i)
            pass.cursor = pass.cursor->next;
        if (pass.cursor && pass.cursor->topic != topic->id)
            pass.cursor = nullptr;

        const bool heading = p->type == QPAR_HEADING;
        if (heading) {
            ++pass.headings;
            if (pass.headings == anchor && scrollTarget == -1) {
                scrollTarget = pass.y + pass.scroll;
                anchor = -1;
            }
        }
        if (heading && pass.y > marginY - pass.scroll)
            pass.y += 3 * lineHeight / 2;
        else if (p->flags & QPF_HALFLINE)
            pass.y += lineHeight / 2;

        if (p->type == QPAR_RULE) {
            pass.inTable = false;
            pass.y += lineHeight / 4;
            qgDrawLine(g, marginX, pass.y, marginX + pass.width, pass.y, colourRule, 2);
            pass.y += lineHeight / 4;
            continue;
        }
        LayoutParagraph(pass, p, i);
        if (heading)
            pass.y += lineHeight / 4;
    }
    qgdoc_text_slice(nullptr, -1, -1, nullptr);

    if (building) {
        row_cache[count] = pass.y;
        for (int i = 0; i < count; ++i)
            row_cache[i] = row_cache[i + 1] - row_cache[i];
    }

    const int height = pass.y + pass.scroll + lineHeight;
    if (height != pageHeight) {
        pageHeight = height;
        if (height > 0 && height > pass.height)
            SetScrollRange(height, pass.height);
        else
            SetScrollRange(0, 0);
        // A window grown while scrolled to the bottom, or a page grown
        // shorter, leaves the position past the last screenful: the page's
        // end goes back to the window's bottom.
        const int last = std::max(scrollRange - pageSize, 0);
        if (scrollPosition > last)
            SetScrollPosition(last);
        Repaint();
    }
    if (scrollTarget != -1) {
        const int target = scrollTarget;
        scrollTarget = -1;
        ScrollTo(target, true);
    }
    if (scrollToHit) {
        scrollToHit = false;
        if (const QG_SEARCHHIT* hit = firstHitOf(&hits, topic->id))
            ScrollTo(hit->y, true);
    }
    return true;
}

void wxQuickGuide::LayoutParagraph(PagePass& pass, const QG_PARAGRAPH* p, int index)
{
    QG_GRAPHICS* g = pass.graphics;
    ParagraphLayout para;
    para.paragraph = p;
    para.index = index;
    para.text = qgdoc_paragraph_text(p);
    para.codes = qgdoc_paragraph_codes(p);

    para.font = font(p->type == QPAR_CODE ? F_MONO : F_REGULAR);
    if (p->type == QPAR_HEADING)
        para.font = font(p->param == 0 ? F_HEADING0 : p->param == 1 ? F_HEADING1 : F_HEADING2);
    para.colour = colourText;
    para.lineStart = indentUnit * p->indent;
    para.x = p->type == QPAR_HEADING ? 0 : para.lineStart;
    para.kind = p->type == QPAR_TEXT ? p->param : p->type == QPAR_CODE ? int(QINFO_CODE) : 0;
    para.right = para.kind != 0 ? pass.width - 2 * marginX : pass.width;
    para.linkX = marginX + para.x;

    if (p->type == QPAR_LISTITEM) {
        if (p->param == 0) {
            const int r = lineHeight / 6;
            qgFillCircle(g, marginX + para.x - indentUnit / 4 - r,
                         pass.y + 3 * lineHeight / 4 - r - 1, r, colourMarker);
        } else {
            char number[16];
            snprintf(number, sizeof number, "%d.", p->param);
            int w = 0;
            qgTextExtent(g, number, para.font, &w, nullptr);
            qgDrawText(g, marginX + para.x - indentUnit / 4 - w, pass.y, number, para.font,
                       colourMarker);
        }
    }

    FollowTable(pass, p, index);
    if (p->type == QPAR_TABLE) {
        para.table = true;
        para.cell = 0;
        para.x = pass.columns[0];
        if (p->param == 1) {
            para.kind = QINFO_TABLEHEAD;
            para.font = font(F_BOLD);
        } else {
            para.kind = pass.dataRows % 2 == 0 ? QINFO_TABLEROWALT : QINFO_TABLEROW;
        }
    }

    if (p->type == QPAR_CODE) {
        qgDrawLine(g, marginX + para.lineStart, pass.y, marginX + pass.width, pass.y, colourRule, 2);
        pass.y += 2;
    }

    while (!para.at(para.start, QFMT_END)) {
        // Links and styles at this position switch font and colour.
        while (int(para.current().pos) == para.start &&
               (para.current().type == QFMT_LINK || para.current().type == QFMT_STYLE)) {
            const QG_FMTCODE& c = para.current();
            if (c.type == QFMT_LINK && c.param == QFMT_LINK_END) {
                const int end = marginX + para.x;
                if (para.linkActive() && end > para.linkX)
                    qgdoc_link_add(&links, para.linkX, pass.y + pass.scroll, end,
                                   pass.y + pass.scroll + para.lineHeight, para.linkTarget,
                                   para.linkAnchor);
                para.linkTarget = QFMT_LINK_END;
                para.font = font(F_REGULAR);
                para.colour = colourText;
            } else if (c.type == QFMT_LINK) {
                // Indented entries of the contents keep their own font.
                if (!(pass.topic->id == -1 && p->indent > 0))
                    para.font = font(F_BOLD);
                para.colour = colourLink;
                para.linkX = marginX + para.x;
                para.linkTarget = c.param;
                para.linkAnchor = c.aux;
            } else {
                switch (c.param) {
                case 3: para.font = font(F_MONO); break;
                case 1: para.font = font(F_ITALIC); break;
                case 2: case 4: para.font = font(F_BOLD); break;
                default: para.font = font(F_REGULAR); break;
                }
            }
            ++para.code;
        }
        if (para.at(para.start, QFMT_IMAGE))
            LayoutImage(pass, para);
        else if (para.at(para.start, QFMT_VARIABLE))
            LayoutVariable(pass, para);
        else
            LayoutTextRun(pass, para);
    }
    // A step to the next cell does not end the line, so a row whose last
    // cell is empty, or follows an image or a value, would otherwise add no
    // height and the next paragraph would be drawn over it.
    if (para.lineStarted)
        EndLine(pass, para, marginX + para.x);
}

void wxQuickGuide::PassOver(PagePass& pass, const QG_PARAGRAPH* p, int index)
{
    // Only a paragraph that would be laid out changes the table state; a
    // hidden one between two rows leaves the table going on.
    if (qgdoc_paragraph_visible(p, contextMask) && qgdoc_paragraph_codes_valid(p))
        FollowTable(pass, p, index);
}

void wxQuickGuide::FollowTable(PagePass& pass, const QG_PARAGRAPH* p, int index)
{
    if (p->type != QPAR_TABLE) {
        pass.inTable = false;
        return;
    }
    if (!pass.inTable)
        StartTable(pass, p, index);
    if (p->param != 1)
        ++pass.dataRows;
}

void wxQuickGuide::StartTable(PagePass& pass, const QG_PARAGRAPH* firstRow, int index)
{
    pass.inTable = true;
    pass.dataRows = 0;
    auto kept = tableColumns.find(index);
    if (kept == tableColumns.end()) {
        std::array<int, QG_TABLE_ENTRIES> columns;
        collectcolumns(pass.graphics, firstRow, pass.topic->nparagraphs - index, pass.width,
                       columns.data(), QG_TABLE_ENTRIES);
        kept = tableColumns.emplace(index, columns).first;
    }
    std::copy(kept->second.begin(), kept->second.end(), pass.columns);
}

void wxQuickGuide::EndLine(PagePass& pass, ParagraphLayout& para, int drawnRight)
{
    // The link's part on this line becomes a hot spot of its own.
    if (para.linkActive() && drawnRight > para.linkX)
        qgdoc_link_add(&links, para.linkX, pass.y + pass.scroll, drawnRight,
                       pass.y + pass.scroll + para.lineHeight, para.linkTarget, para.linkAnchor);
    para.linkX = marginX + para.lineStart;
    pass.y += para.lineHeight;
    para.x = para.lineStart;
    para.lineHeight = 0;
    para.lineStarted = false;
}

void wxQuickGuide::DrawLineBox(PagePass& pass, ParagraphLayout& para, bool forImage)
{
    if (para.kind == QINFO_STD)
        return;
    if (para.table) {
        const int column0 = pass.columns[0];
        const int border = std::min(rightBorder(pass.columns), pass.width);
        highlightbox(pass.graphics, marginX + column0 - lineHeight, pass.y,
                     border - column0 - lineHeight, para.lineHeight, para.kind);
    } else if (forImage) {
        highlightbox(pass.graphics, marginX, pass.y, pass.width, para.lineHeight, para.kind);
    } else {
        highlightbox(pass.graphics, marginX + para.x, pass.y, pass.width - para.x, para.lineHeight,
                     para.kind);
    }
}

void wxQuickGuide::NextCell(PagePass& pass, ParagraphLayout& para)
{
    ++para.cell;
    if (para.table && para.cell < QG_TABLE_ENTRIES && pass.columns[para.cell] != 0)
        para.x = pass.columns[para.cell];
}

bool wxQuickGuide::NextCodeEndsLine(const ParagraphLayout& para) const
{
    const QG_FMTCODE& next = para.codes[para.code + 1];
    return int(next.pos) == para.start && (next.type == QFMT_LINEBREAK || next.type == QFMT_END);
}

void wxQuickGuide::LayoutImage(PagePass& pass, ParagraphLayout& para)
{
    const QG_FMTCODE& c = para.current();
    int w = 0, h = 0, channels = 0;
    const unsigned char* pixels = qgdoc_image(document, &images, c.param, dpi, &w, &h, &channels,
                                              QG_IMAGE_DECODE_FLAGS);
    if (pixels) {
        if (para.x + w > para.right && para.x > para.lineStart)
            EndLine(pass, para, marginX + para.x);
        para.lineHeight = std::max(para.lineHeight, h);
        if (!para.lineStarted)
            DrawLineBox(pass, para, true);
        if (c.aux == QIMG_RIGHT)
            para.x = w > pass.width ? 0 : pass.width - w;
        else if (c.aux == QIMG_CENTRE)
            para.x = w > pass.width ? 0 : (pass.width - w) / 2;
        const uint32_t background = para.kind != 0 ? highlightcolour(para.kind, false) : colourPage;
        qgDrawImage(pass.graphics, marginX + para.x, pass.y, pixels, w, h, channels, background);
        para.lineStarted = true;
        para.x += w;
        if (para.x > para.right || NextCodeEndsLine(para))
            EndLine(pass, para, marginX + para.x);
    }
    ++para.code;
    if (para.at(para.start, QFMT_CELL)) {
        NextCell(pass, para);
        ++para.code;
        if (para.text[para.start] == ' ')
            ++para.start;
    }
}

void wxQuickGuide::LayoutVariable(PagePass& pass, ParagraphLayout& para)
{
    if (const char* value = qgdoc_variable_at(&variables, para.current().param)) {
        int w = 0, h = 0;
        qgTextExtent(pass.graphics, value, para.font, &w, &h);
        if (para.x + w > para.right && para.x > para.lineStart)
            EndLine(pass, para, marginX + para.x);
        para.lineHeight = std::max(para.lineHeight, h);
        // A value that begins a line carries the line's highlight like text.
        if (!para.lineStarted)
            DrawLineBox(pass, para, false);
        qgDrawText(pass.graphics, marginX + para.x, pass.y, value, para.font, para.colour);
        para.lineStarted = true;
        para.x += w;
        if (para.x > para.right || NextCodeEndsLine(para))
            EndLine(pass, para, marginX + para.x);
    }
    ++para.code;
}

// Lays out text from the current position up to the current code, breaking
// lines where the text does not fit. Break opportunities lie after spaces,
// after hyphens, at soft hyphens and at every code; a no-break code takes
// the opportunity of its space or hyphen away.
void wxQuickGuide::LayoutTextRun(PagePass& pass, ParagraphLayout& para)
{
    const char* text = para.text;
    const QG_FMTCODE* codes = para.codes;
    int& ci = para.code;
    const int start = para.start;

    switch (codes[ci].type) {
    case QFMT_NOBREAK:
    case QFMT_SOFTHYPHEN:
    case QFMT_LINEBREAK:
    case QFMT_CELL:
    case QFMT_END:
        break;
    default:
        // A code of no known meaning here: nothing to lay out.
        if (int(codes[ci].pos) == start) {
            ++ci;
            return;
        }
        break;
    }

    const int firstCode = ci;
    // Codes that measuring stepped over lie at or after `stop` again once
    // `stop` moves back, so that a soft hyphen there ends the line with "-".
    auto rewindTo = [&](int position) {
        while (ci > firstCode && int(codes[ci - 1].pos) >= position)
            --ci;
    };
    auto skipPassed = [&](int position) {
        while ((codes[ci].type == QFMT_NOBREAK || codes[ci].type == QFMT_SOFTHYPHEN) &&
               int(codes[ci].pos) < position)
            ++ci;
    };

    int stop = start, scan = start, previousStop = start;
    bool complete = false;
    for (;;) {
        // Advance to the next opportunity: a space, a hyphen or the code.
        for (;;) {
            while (codes[ci].type == QFMT_NOBREAK && int(codes[ci].pos) <= scan)
                ++ci;
            skipPassed(scan);
            const int end = int(codes[ci].pos);
            if (end < scan)
                scan = end;
            while (scan < end && text[scan] != ' ' && text[scan] != '-')
                ++scan;
            // A no-break code is no boundary of the run: the loop steps over
            // it, and the check below keeps its character from breaking.
            if (scan == end && codes[ci].type == QFMT_NOBREAK)
                continue;
            if (scan < end && noBreakAt(para.paragraph, scan)) {
                ++scan;
                continue;
            }
            break;
        }
        const bool atCode = scan == int(codes[ci].pos);
        if (!atCode && text[scan] == '-')
            ++scan;

        int w = 0, h = 0;
        qgTextExtent(pass.graphics, qgdoc_text_slice(text, start, scan, &codes[ci]), para.font, &w,
                     &h);
        para.lineHeight = std::max(para.lineHeight, h);
        if (para.x + w > para.right) {
            rewindTo(stop);
            break;
        }
        previousStop = stop;
        stop = scan;
        if (atCode && codes[ci].type != QFMT_SOFTHYPHEN) {
            complete = true;
            break;
        }
        if (text[scan] == ' ')
            ++scan;
        if (codes[ci].type == QFMT_SOFTHYPHEN && int(codes[ci].pos) == scan)
            ++ci;
    }

    // Look-ahead: a word that goes on after a style or link code has no
    // break opportunity there; move the whole word to the next line if it
    // will not fit on this one.
    if (complete && (codes[ci].type == QFMT_STYLE || codes[ci].type == QFMT_LINK) && scan > 0 &&
        text[scan - 1] != ' ') {
        const QG_FMTCODE* after = &codes[ci + 1];
        const bool softAfter = after->type == QFMT_SOFTHYPHEN;
        int end = scan;
        while (text[end] && text[end] != ' ' && text[end] != '-' &&
               !(softAfter && int(after->pos) == end))
            ++end;
        if (text[end] == '-')
            ++end;
        // A word that ends at the code has nothing to move.
        if (end > scan) {
            int w = 0;
            qgTextExtent(pass.graphics,
                         qgdoc_text_slice(text, start, end, softAfter ? after : nullptr), para.font,
                         &w, nullptr);
            if (para.x + w > para.right - lineHeight) {
                stop = previousStop;
                rewindTo(stop);
            }
        }
    }

    // Placing what was measured.
    bool forced = false;
    if (stop == start) {
        if (scan == start && para.at(start, QFMT_CELL)) {
            // An empty cell: on to the next column, the row stays on its line.
            if (!para.lineStarted && para.cell == 0) {
                para.lineHeight = std::max(para.lineHeight, lineHeight);
                DrawLineBox(pass, para, false);
                para.lineStarted = true;
            }
            NextCell(pass, para);
            ++ci;
            if (text[para.start] == ' ')
                ++para.start;
            return;
        }
        if (scan == stop || para.x <= para.lineStart) {
            // Not even the "-" of a word broken at its soft hyphen fits:
            // go on after the soft hyphen.
            if (scan == start && para.at(start, QFMT_SOFTHYPHEN)) {
                ++ci;
                return;
            }
            forced = true;
            stop = scan;
            skipPassed(scan);
            if (para.lineHeight == 0)
                para.lineHeight = lineHeight / 2;
        } else {
            EndLine(pass, para, marginX + para.x);
            if (text[para.start] == ' ' && para.start < int(codes[ci].pos))
                ++para.start;
            return;
        }
    }

    int drawn = 0;
    if (stop > start || forced) {
        if (!para.lineStarted)
            DrawLineBox(pass, para, false);
        searchhighlight(pass.graphics, para.font, &pass.cursor, para.index, start, stop, text,
                        para.x, pass.y, para.lineHeight);
        const char* piece = qgdoc_text_slice(text, start, stop, &codes[ci]);
        qgTextExtent(pass.graphics, piece, para.font, &drawn, nullptr);
        qgDrawText(pass.graphics, marginX + para.x, pass.y, piece, para.font, para.colour);
        para.lineStarted = true;
    }
    para.start = stop;

    // The run reached its code only when everything up to it was placed.
    const bool reached = stop == scan && int(codes[ci].pos) == scan;
    const int type = codes[ci].type;
    if (stop < scan || forced || (reached && (type == QFMT_LINEBREAK || type == QFMT_END))) {
        EndLine(pass, para, marginX + para.x + drawn);
        if (reached && type == QFMT_LINEBREAK) {
            ++ci;
        } else if (reached && type == QFMT_CELL) {
            ++ci;
            NextCell(pass, para);
        }
        if (text[para.start] == ' ' && para.start < int(codes[ci].pos))
            ++para.start;
    } else if (reached && type == QFMT_CELL) {
        para.x += drawn;   // where a cell beyond the columns goes on
        NextCell(pass, para);
        ++ci;
        if (text[para.start] == ' ')
            ++para.start;
    } else {
        para.x += drawn;
    }
}
