// Document access, paragraph records and the link and variable lists.
#include "qgdoc.h"
#include "qgdoc_list.h"

#include <stdlib.h>
#include <string.h>

namespace {

// Byte view used for offset arithmetic, since every offset and size in the format counts bytes.
const unsigned char* bytes(const void* p) { return static_cast<const unsigned char*>(p); }

// Null for a null document or one without the magic, so callers only check this result.
const QG_HEADER* header(const void* doc)
{
    return static_cast<const QG_HEADER*>(qgdoc_verify(doc));
}

// Copies the string with its terminator; returns null when malloc fails, which callers treat as
// failure.
char* copy_string(const char* s)
{
    size_t n = strlen(s) + 1;
    char* copy = static_cast<char*>(malloc(n));
    if (copy)
        memcpy(copy, s, n);
    return copy;
}

} // namespace

// ---------------------------------------------------------------------------
// Topics and paragraphs

const void* qgdoc_verify(const void* doc)
{
    // A null pointer fails before any byte is read; only the three magic bytes are checked, no
    // offset or count.
    const unsigned char* b = bytes(doc);
    if (!b || b[0] != 0x51 || b[1] != 0x47 || b[2] != 0x1A)
        return nullptr;
    return doc;
}

int qgdoc_topic_count(const void* doc)
{
    const QG_HEADER* h = header(doc);
    return h ? h->ntopics : 0;
}

const QG_TOPICHDR* qgdoc_topic_at(const void* doc, int index)
{
    const QG_HEADER* h = header(doc);
    // index counts from 0. Topic records differ in size, so the table is walked from the first
    // record, each step adding that record's size.
    if (!h || index < 0 || index >= h->ntopics)
        return nullptr;
    const QG_TOPICHDR* topic = reinterpret_cast<const QG_TOPICHDR*>(bytes(doc) + h->topics);
    for (int i = 0; i < index; ++i)
        topic = qgdoc_next_topic(topic);
    return topic;
}

const QG_TOPICHDR* qgdoc_next_topic(const QG_TOPICHDR* topic)
{
    return reinterpret_cast<const QG_TOPICHDR*>(reinterpret_cast<const unsigned char*>(topic) + topic->size);
}

const QG_TOPICHDR* qgdoc_find_topic(const void* doc, int32_t id)
{
    const QG_HEADER* h = header(doc);
    if (!h)
        return nullptr;
    const unsigned char* p = bytes(doc) + h->topics;
    // Searches in table order and returns the first topic with the id; -1 finds the contents
    // topic.
    for (int i = 0; i < h->ntopics; ++i) {
        const QG_TOPICHDR* topic = reinterpret_cast<const QG_TOPICHDR*>(p);
        if (topic->id == id)
            return topic;
        p += topic->size;
    }
    return nullptr;
}

const char* qgdoc_topic_heading(const void* doc, int32_t id)
{
    const QG_TOPICHDR* topic = qgdoc_find_topic(doc, id);
    // The heading is the text of the topic's first paragraph, whatever its type; null when the id
    // is absent or the topic has no paragraphs.
    if (!topic || topic->nparagraphs == 0)
        return nullptr;
    return qgdoc_paragraph_text(qgdoc_first_paragraph(doc, topic));
}

const char* qgdoc_topic_title(const QG_TOPICHDR* topic)
{
    return reinterpret_cast<const char*>(topic) + sizeof(QG_TOPICHDR);
}

const QG_PARAGRAPH* qgdoc_first_paragraph(const void* doc, const QG_TOPICHDR* topic)
{
    // The paragraphs field is an offset from the document start, so the document is needed here,
    // unlike when stepping to the next paragraph.
    if (!qgdoc_verify(doc) || !topic || topic->nparagraphs == 0)
        return nullptr;
    return reinterpret_cast<const QG_PARAGRAPH*>(bytes(doc) + topic->paragraphs);
}

const QG_PARAGRAPH* qgdoc_next_paragraph(const QG_PARAGRAPH* paragraph)
{
    return reinterpret_cast<const QG_PARAGRAPH*>(bytes(paragraph) + paragraph->size);
}

const QG_FMTCODE* qgdoc_paragraph_codes(const QG_PARAGRAPH* paragraph)
{
    // Codes follow the 8-byte fixed part and the text follows the codes: with 3 codes the text
    // begins 8 + 3 * 8 = 32 bytes into the record.
    return reinterpret_cast<const QG_FMTCODE*>(bytes(paragraph) + sizeof(QG_PARAGRAPH));
}

const char* qgdoc_paragraph_text(const QG_PARAGRAPH* paragraph)
{
    return reinterpret_cast<const char*>(qgdoc_paragraph_codes(paragraph) + paragraph->fmtcodes);
}

bool qgdoc_paragraph_codes_valid(const QG_PARAGRAPH* paragraph)
{
    const char* text = qgdoc_paragraph_text(paragraph);
    size_t length = strlen(text);
    const QG_FMTCODE* codes = qgdoc_paragraph_codes(paragraph);
    int n = paragraph->fmtcodes;
    // The last code must be QFMT_END at the text length: for the text "ab c", length 4, the final
    // code sits at pos 4.
    if (n == 0 || codes[n - 1].type != QFMT_END || codes[n - 1].pos != length)
        return false;
    for (int i = 0; i < n - 1; ++i) {
        const QG_FMTCODE& c = codes[i];
        // Positions may repeat but never decrease; each code is compared with the next one, the
        // final QFMT_END included.
        if (c.type == QFMT_END || c.pos > length || c.pos > codes[i + 1].pos)
            return false;
        // Layout steps over the character these codes stand on, so it must
        // be there: the separator space of a cell, the space or hyphen that
        // does not break.
        if (c.type == QFMT_CELL && (c.pos == length || text[c.pos] != ' '))
            return false;
        if (c.type == QFMT_NOBREAK && (c.pos == length || (text[c.pos] != ' ' && text[c.pos] != '-')))
            return false;
    }
    return true;
}

bool qgdoc_paragraph_visible(const QG_PARAGRAPH* paragraph, uint32_t context)
{
    if (!(paragraph->flags & QPF_CONDITION))
        return true;
    const char* text = qgdoc_paragraph_text(paragraph);
    // The condition block follows the text's terminator: a count of 'any' masks, a count of 'none'
    // masks, then the 4-byte masks, 'any' first. memcpy reads each mask because it need not be
    // aligned.
    const unsigned char* block = bytes(text + strlen(text) + 1);
    int nany = block[0];
    int nnone = block[1];
    const unsigned char* masks = block + 2;
    auto holds = [&](int i) {
        uint32_t m;
        memcpy(&m, masks + 4 * i, sizeof m);
        // A mask holds when context has all of its bits: mask 0x5 holds for context 0x7 but not
        // for 0x4.
        return (context & m) == m;
    };
    // With no 'any' masks this step passes; otherwise one holding mask is enough. After that any
    // holding 'none' mask hides the paragraph.
    bool any = nany == 0;
    for (int i = 0; i < nany && !any; ++i)
        any = holds(i);
    if (!any)
        return false;
    for (int i = 0; i < nnone; ++i) {
        if (holds(nany + i))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Link hot spots

bool qgdoc_link_add(QG_LINKSPOT* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    uint16_t target, uint8_t anchor)
{
    QG_LINKSPOT* last = list;
    // Walks to the tail to append there. An entry with the same rectangle and target is refused
    // even with another anchor, and a failed calloc also returns false.
    for (QG_LINKSPOT* e = list->next; e; e = e->next) {
        if (e->x1 == x1 && e->y1 == y1 && e->x2 == x2 && e->y2 == y2 && e->target == target)
            return false;
        last = e;
    }
    QG_LINKSPOT* e = static_cast<QG_LINKSPOT*>(calloc(1, sizeof *e));
    if (!e)
        return false;
    e->x1 = x1;
    e->y1 = y1;
    e->x2 = x2;
    e->y2 = y2;
    e->target = target;
    e->anchor = anchor;
    last->next = e;
    return true;
}

bool qgdoc_link_hit(const QG_LINKSPOT* list, int32_t x, int32_t y, uint16_t* target,
                    uint8_t* anchor)
{
    // Entries are tried in insertion order and the first containing the point wins; all four edges
    // count as inside.
    for (const QG_LINKSPOT* e = list->next; e; e = e->next) {
        if (e->x1 <= x && x <= e->x2 && e->y1 <= y && y <= e->y2) {
            if (target)
                *target = e->target;
            if (anchor)
                *anchor = e->anchor;
            return true;
        }
    }
    // On a miss the outputs are set to 0xFFFF and 0 rather than left as they were.
    if (target)
        *target = 0xFFFF;
    if (anchor)
        *anchor = 0;
    return false;
}

void qgdoc_link_clear(QG_LINKSPOT* list)
{
    // The callback is empty because a link entry holds no pointer to free beyond itself.
    qgdoc_free_list(list, [](QG_LINKSPOT*) {});
}

// ---------------------------------------------------------------------------
// Variables

int qgdoc_load_variables(const void* doc, QG_VARENTRY* list)
{
    const QG_HEADER* h = header(doc);
    if (!h)
        return 0;
    // Each record holds the name, then the value right after its terminator. Entries go through
    // qgdoc_variable_set, so a repeated name keeps the later value; its failures are ignored and
    // the result is 1 for any document with the magic.
    const unsigned char* p = bytes(doc) + h->variables;
    for (int i = 0; i < h->nvariables; ++i) {
        const char* name = reinterpret_cast<const char*>(p + sizeof(QG_VARIABLE));
        const char* value = name + strlen(name) + 1;
        qgdoc_variable_set(list, name, value);
        p += reinterpret_cast<const QG_VARIABLE*>(p)->size;
    }
    return 1;
}

int qgdoc_variable_set(QG_VARENTRY* list, const char* name, const char* value)
{
    QG_VARENTRY* last = list;
    for (QG_VARENTRY* e = list->next; e; e = e->next) {
        // The new value is copied before the old one is freed, so on an allocation failure the old
        // value stays.
        if (strcmp(e->name, name) == 0) {
            char* copy = copy_string(value);
            if (!copy)
                return 0;
            free(e->value);
            e->value = copy;
            return 1;
        }
        last = e;
    }
    QG_VARENTRY* e = static_cast<QG_VARENTRY*>(calloc(1, sizeof *e));
    if (!e)
        return 0;
    e->name = copy_string(name);
    e->value = copy_string(value);
    // Both copies must succeed, or the entry is discarded whole and the list is left unchanged.
    if (!e->name || !e->value) {
        free(e->name);
        free(e->value);
        free(e);
        return 0;
    }
    last->next = e;
    return 1;
}

const char* qgdoc_variable_get(const QG_VARENTRY* list, const char* name)
{
    for (const QG_VARENTRY* e = list->next; e; e = e->next) {
        if (strcmp(e->name, name) == 0)
            return e->value;
    }
    return nullptr;
}

const char* qgdoc_variable_at(const QG_VARENTRY* list, int index)
{
    if (index < 0)
        return nullptr;
    const QG_VARENTRY* e = list->next;
    // index counts entries from 0 in insertion order; past the end the result is null.
    for (; e && index > 0; --index)
        e = e->next;
    return e ? e->value : nullptr;
}

void qgdoc_variables_clear(QG_VARENTRY* list)
{
    // Each entry owns its name and value strings, freed here before the entry itself.
    qgdoc_free_list(list, [](QG_VARENTRY* e) {
        free(e->name);
        free(e->value);
    });
}
