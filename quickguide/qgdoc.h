// QG help documents: the read-only format compiled into the programs, and the
// engine that reads it in place and keeps the help view's small run-time
// lists (link hot spots, variables, decoded images, search hits, history).
//
// The engine uses only the C runtime and the QOI decoder. Failures are
// reported by the results alone (null, 0 or false); nothing throws.
#ifndef QGDOC_H
#define QGDOC_H

#include <stddef.h>
#include <stdint.h>

// ---------------------------------------------------------------------------
// Document format. All integers are little-endian, records are packed, and
// every offset counts from the first byte of the document. Strings are UTF-8
// with a terminating zero byte.

#pragma pack(push, 1)

struct QG_HEADER {
    uint8_t magic[3];      // 0x51 0x47 0x1A
    uint8_t reserved;      // 0
    uint32_t topics;       // offset of the topic table
    uint16_t ntopics;
    uint32_t variables;    // offset of the variable table
    uint16_t nvariables;
    uint32_t images;       // offset of the image table
    uint16_t nimages;
};

// A topic record; the title string follows the fixed part.
struct QG_TOPICHDR {
    uint16_t size;
    int32_t id;            // -1 is the contents topic
    uint32_t paragraphs;   // offset of the first paragraph record
    uint16_t nparagraphs;
};

// A paragraph record: the fixed part, then `fmtcodes` format codes, the text,
// and a condition block when flags bit 1 is set.
struct QG_PARAGRAPH {
    uint16_t size;
    uint8_t type;
    uint8_t indent;
    uint8_t param;
    uint8_t flags;
    uint16_t fmtcodes;
};

struct QG_FMTCODE {
    uint8_t type;
    uint8_t aux;           // link anchor or image alignment
    uint16_t param;
    uint32_t pos;          // byte offset in the paragraph text
};

// A variable record: the fixed part, then the name and the value strings.
struct QG_VARIABLE {
    uint16_t size;
};

// An image record: the fixed part, the name string, then QOI data up to the
// end of the record.
struct QG_IMAGE {
    uint32_t size;
    uint16_t id;
    uint16_t dpi;          // 0: suitable for any resolution
};

#pragma pack(pop)

static_assert(sizeof(QG_HEADER) == 22, "QG_HEADER is 22 bytes");
static_assert(sizeof(QG_TOPICHDR) == 12, "QG_TOPICHDR is 12 bytes");
static_assert(sizeof(QG_PARAGRAPH) == 8, "QG_PARAGRAPH is 8 bytes");
static_assert(sizeof(QG_FMTCODE) == 8, "QG_FMTCODE is 8 bytes");
static_assert(sizeof(QG_VARIABLE) == 2, "QG_VARIABLE is 2 bytes");
static_assert(sizeof(QG_IMAGE) == 8, "QG_IMAGE is 8 bytes");
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "The document records are read in place and need a little-endian host"
#endif

// Paragraph flags.
enum { QPF_HALFLINE = 1, QPF_CONDITION = 2 };

// Paragraph types. Any other value is running text without highlight.
enum {
    QPAR_TEXT = 0,      // param: highlight kind 0 to 5
    QPAR_HEADING = 1,   // param: heading level
    QPAR_LISTITEM = 2,  // param: item number, 0 = bullet
    QPAR_CODE = 3,
    QPAR_TABLE = 4,     // param: 1 = header row
    QPAR_RULE = 5
};

// Format code types.
enum {
    QFMT_END = 0,        // pos = text length; always the last code
    QFMT_STYLE = 1,      // param: 0 regular, 1 italic, 2 bold, 3 monospace, 4 bold
    QFMT_NOBREAK = 2,    // the space or hyphen at pos does not break
    QFMT_SOFTHYPHEN = 3,
    QFMT_LINEBREAK = 4,
    QFMT_CELL = 5,       // the text holds one separator space at pos
    QFMT_LINK = 6,       // param: target topic, aux: anchor; param QFMT_LINK_END ends it
    QFMT_IMAGE = 7,      // param: image id, aux: QIMG_INLINE, QIMG_RIGHT, QIMG_CENTRE
    QFMT_VARIABLE = 8    // param: variable index
};
enum { QFMT_LINK_END = 0xFFFF };
enum { QIMG_INLINE = 0, QIMG_RIGHT = 1, QIMG_CENTRE = 2 };

// Flags of qgdoc_image, applied to freshly decoded pixels in this order.
enum { QGI_FLIP = 1, QGI_SWAP_RB = 2, QGI_PREMULTIPLY = 4 };

// Images with more pixels than this are refused before they are decoded.
enum { QGDOC_MAX_PIXELS = 4096 * 4096 };

// ---------------------------------------------------------------------------
// Run-time lists. Each list hangs off a head record of its own type whose
// `next` is the first entry; entries are appended at the tail. The owner keeps
// the head (zeroed when empty); the clear functions free every entry.

struct QG_LINKSPOT {
    QG_LINKSPOT* next;
    int32_t x1, y1, x2, y2;   // inclusive rectangle in page coordinates
    uint16_t target;
    uint8_t anchor;
};

struct QG_VARENTRY {
    QG_VARENTRY* next;
    char* name;
    char* value;
};

struct QG_IMAGEENTRY {
    QG_IMAGEENTRY* next;
    uint16_t id;
    unsigned char* pixels;
    int width;
    int height;
    int channels;             // 3 or 4
};

struct QG_SEARCHHIT {
    QG_SEARCHHIT* next;
    int32_t topic;
    int32_t paragraph;        // index in the topic, hidden paragraphs counted
    uint32_t offset;          // bytes into the paragraph text
    uint32_t length;          // bytes
    int32_t y;                // page position of the line last drawn, 0 until then
};

struct QG_HISTORYENTRY {
    int32_t topic;
    int32_t scroll;
};

// Entry 0 is the most recent; `current` is the entry being shown.
struct QG_HISTORY {
    QG_HISTORYENTRY* entries;
    int capacity;
    int count;
    int current;
};

// ---------------------------------------------------------------------------
// Document access. Every function returns its empty result for a document
// whose first three bytes are not the magic.

const void* qgdoc_verify(const void* doc);
int qgdoc_topic_count(const void* doc);
const QG_TOPICHDR* qgdoc_topic_at(const void* doc, int index);
// The topic after `topic` in the topic table; the caller counts the topics
// (qgdoc_topic_count), as there is nothing after the last one.
const QG_TOPICHDR* qgdoc_next_topic(const QG_TOPICHDR* topic);
const QG_TOPICHDR* qgdoc_find_topic(const void* doc, int32_t id);
const char* qgdoc_topic_heading(const void* doc, int32_t id);
bool qgdoc_paragraph_visible(const QG_PARAGRAPH* paragraph, uint32_t context);

// Record helpers for the renderer and the search.
const char* qgdoc_topic_title(const QG_TOPICHDR* topic);
const QG_PARAGRAPH* qgdoc_first_paragraph(const void* doc, const QG_TOPICHDR* topic);
const QG_PARAGRAPH* qgdoc_next_paragraph(const QG_PARAGRAPH* paragraph);
const QG_FMTCODE* qgdoc_paragraph_codes(const QG_PARAGRAPH* paragraph);
const char* qgdoc_paragraph_text(const QG_PARAGRAPH* paragraph);
// True when the codes ascend, stay inside the text and end with the one
// QFMT_END at the text length, and every QFMT_CELL stands on a space and every
// QFMT_NOBREAK on a space or hyphen; a paragraph failing this must not be laid
// out by walking its codes.
bool qgdoc_paragraph_codes_valid(const QG_PARAGRAPH* paragraph);

// Link hot spots.
bool qgdoc_link_add(QG_LINKSPOT* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    uint16_t target, uint8_t anchor);
bool qgdoc_link_hit(const QG_LINKSPOT* list, int32_t x, int32_t y, uint16_t* target,
                    uint8_t* anchor);
void qgdoc_link_clear(QG_LINKSPOT* list);

// Variables.
int qgdoc_load_variables(const void* doc, QG_VARENTRY* list);
int qgdoc_variable_set(QG_VARENTRY* list, const char* name, const char* value);
const char* qgdoc_variable_get(const QG_VARENTRY* list, const char* name);
const char* qgdoc_variable_at(const QG_VARENTRY* list, int index);
void qgdoc_variables_clear(QG_VARENTRY* list);

// Images. The pixels belong to the cache.
const unsigned char* qgdoc_image(const void* doc, QG_IMAGEENTRY* cache, uint16_t id, int dpi,
                                 int* width, int* height, int* channels, int flags);
const char* qgdoc_image_name(const void* doc, uint16_t id);
void qgdoc_image_cache_clear(QG_IMAGEENTRY* cache);

// Search.
const char* qgdoc_find_text(const char* pattern, const char* text, size_t* length,
                            bool casefold, bool accentfold);
bool qgdoc_search_add(QG_SEARCHHIT* list, int32_t topic, int32_t paragraph, uint32_t offset,
                      uint32_t length);
// Appends every match of the pattern in the text, each search starting where
// the previous match ended; returns the number of hits appended.
int qgdoc_search_paragraph(QG_SEARCHHIT* list, int32_t topic, int32_t paragraph,
                           const char* pattern, const char* text, bool casefold,
                           bool accentfold);
QG_SEARCHHIT* qgdoc_search_find(const QG_SEARCHHIT* list, int32_t topic);
QG_SEARCHHIT* qgdoc_search_next(const QG_SEARCHHIT* hit);
void qgdoc_search_clear(QG_SEARCHHIT* list);
uint32_t qgdoc_utf8_decode(const char* text, int* length, bool* valid);
char* qgdoc_casefold(const char* text);
char* qgdoc_accentfold(const char* text);
int qgdoc_match(const char* pattern, const char* text, int p, int t);

// Navigation history.
int qgdoc_history_init(QG_HISTORY* history, int capacity);
void qgdoc_history_free(QG_HISTORY* history);
int qgdoc_history_push(QG_HISTORY* history, int32_t topic);
int qgdoc_history_set_scroll(QG_HISTORY* history, int32_t topic, int32_t scroll);
int qgdoc_history_back(QG_HISTORY* history, int32_t* topic, int32_t* scroll);
int qgdoc_history_forward(QG_HISTORY* history, int32_t* topic, int32_t* scroll);
int qgdoc_history_get(QG_HISTORY* history, int index, bool remove, int32_t* topic,
                      int32_t* scroll);
int qgdoc_history_count(const QG_HISTORY* history);

// Text slices: a copy of text[start, stop) in one engine-owned buffer, valid
// until the next call, with "-" appended when `code` is a soft hyphen at stop.
// qgdoc_text_slice(nullptr, -1, -1, nullptr) frees the buffer.
const char* qgdoc_text_slice(const char* text, int start, int stop, const QG_FMTCODE* code);

#endif
