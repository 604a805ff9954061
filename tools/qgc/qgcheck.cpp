/*
 * Validates a compiled QG document held in a byte buffer. It checks record bounds, string
 * termination and UTF-8, unique topic ids and variable names, QOI image data, and the placement of
 * every paragraph's format codes. The first fault throws a Found, which qgc_check catches and
 * turns into a fault kind and message, so checking stops at that point. The tables are walked in
 * the order topics, variables, images, gathering per-topic paragraphs, heading counts and image
 * ids for the code checks that follow.
 */
#include "qgcheck.h"

#include <qgdoc.h>
#include <qoi.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

// A fault found at some place; thrown inside the checker only and turned into
// the result at its surface.
struct Found {
    QgcFault fault;
    std::string message;
};

// Every check calls this and does not return on failure, so later checks can rely on earlier ones
// having passed.
[[noreturn]] void found(QgcFault fault, const std::string& where, const std::string& what)
{
    throw Found{fault, where + ": " + what};
}

std::string num(long long v) { return std::to_string(v); }

class Checker {
public:
    Checker(const unsigned char* doc, size_t length) : doc_(doc), length_(length) {}

    void run()
    {
        // The length is tested first so the header that qgdoc_verify reads lies inside the buffer;
        // the same test chooses the message.
        if (length_ < sizeof(QG_HEADER) || !qgdoc_verify(doc_))
            found(QgcFault::Header, "header", length_ < sizeof(QG_HEADER) ? "the document is shorter than its header"
                                                                          : "the magic bytes are missing");
        const QG_HEADER* h = reinterpret_cast<const QG_HEADER*>(doc_);
        check_topics(h);
        check_variables(h);
        check_images(h);
        // Codes are checked last because links need every topic's heading count, image codes need
        // the image ids, and variable codes need the header's count.
        for (size_t i = 0; i < topics_.size(); ++i)
            check_codes(topics_[i]);
    }

private:
    // where is the message prefix; text_length excludes the terminating zero.
    struct Para {
        std::string where;
        const QG_PARAGRAPH* record;
        size_t text_length;
    };
    struct Topic {
        std::vector<Para> paragraphs;
    };

    // Checks that [at, at + size) lies inside the document.
    void inside(size_t at, size_t size, const std::string& where)
    {
        // Subtracting only after at <= length_ holds cannot overflow; for example, length 100, at
        // 90 and size 20 fail because 20 > 10.
        if (at > length_ || size > length_ - at)
            found(QgcFault::RecordBounds, where, "the record runs past the end of the document");
    }

    void offset(size_t at, const std::string& where)
    {
        // An offset equal to the length fails too, so a non-empty table cannot start at the very
        // end.
        if (at >= length_)
            found(QgcFault::Offset, where, "the offset " + num((long long)at) + " lies outside the document of " +
                                               num((long long)length_) + " bytes");
    }

    // A terminated UTF-8 string starting at `at` and ending before `end`;
    // returns its length.
    size_t string(size_t at, size_t end, const std::string& where)
    {
        // This catches a record with no room left for its string before memchr would get a zero or
        // wrapped length.
        if (at >= end)
            found(QgcFault::String, where, "the string is not terminated inside its record");
        // The zero must lie before end, so the UTF-8 walk never leaves the record; the returned
        // length excludes it.
        const void* zero = memchr(doc_ + at, 0, end - at);
        if (!zero)
            found(QgcFault::String, where, "the string is not terminated inside its record");
        const char* s = reinterpret_cast<const char*>(doc_ + at);
        for (const char* p = s; *p;) {
            int n;
            bool valid;
            qgdoc_utf8_decode(p, &n, &valid);
            if (!valid)
                found(QgcFault::Utf8, where, "the string is not valid UTF-8 at byte " + num(p - s));
            p += n;
        }
        return size_t(static_cast<const unsigned char*>(zero) - (doc_ + at));
    }

    void check_topics(const QG_HEADER* h)
    {
        if (h->ntopics)
            offset(h->topics, "topic table");
        size_t at = h->topics;
        std::set<int32_t> ids;
        for (int i = 0; i < h->ntopics; ++i) {
            std::string where = "topic record " + num(i);
            // A two-byte bound comes first so the size can be read; the whole record is bounded
            // before its id and title are read.
            inside(at, 2, where);
            const QG_TOPICHDR* t = reinterpret_cast<const QG_TOPICHDR*>(doc_ + at);
            // The fixed part plus at least the title's terminating zero.
            if (t->size < sizeof(QG_TOPICHDR) + 1)
                found(QgcFault::RecordSize, where, "the record size " + num(t->size) + " is below its fixed part");
            inside(at, t->size, where);
            where = "topic " + num(t->id);
            string(at + sizeof(QG_TOPICHDR), at + t->size, where + " title");
            if (!ids.insert(int32_t(t->id)).second)
                found(QgcFault::TopicId, where, "another topic has the same id");
            topics_.push_back(check_paragraphs(t, where));
            headings_[int32_t(t->id)] = count_headings(topics_.back());
            // Records are packed, so the next one starts right after this one's size.
            at += t->size;
        }
    }

    Topic check_paragraphs(const QG_TOPICHDR* t, const std::string& topic_where)
    {
        Topic topic;
        if (t->nparagraphs)
            offset(t->paragraphs, topic_where + " paragraphs");
        size_t at = t->paragraphs;
        for (int k = 0; k < t->nparagraphs; ++k) {
            std::string where = topic_where + ", paragraph " + num(k);
            inside(at, sizeof(QG_PARAGRAPH), where);
            const QG_PARAGRAPH* p = reinterpret_cast<const QG_PARAGRAPH*>(doc_ + at);
            // Format codes take 8 bytes each ahead of the text; for example, 3 codes put the text
            // 24 bytes past the fixed part.
            size_t text_at = sizeof(QG_PARAGRAPH) + 8 * size_t(p->fmtcodes);
            if (p->size < text_at + 1)
                found(QgcFault::RecordSize, where, "the record size " + num(p->size) +
                                                       " is too small for its fixed part and " + num(p->fmtcodes) +
                                                       " format codes");
            inside(at, p->size, where);
            size_t end = at + p->size;
            size_t text_length = string(at + text_at, end, where + " text");
            if (p->flags & QPF_CONDITION) {
                // Past the text's zero come two count bytes, then 4 bytes per mask; counts 1 and 2
                // need 2 + 12 = 14 bytes. The first test keeps the count bytes unread when fewer
                // than two remain.
                size_t block = at + text_at + text_length + 1;
                if (end - block < 2 || end - block < 2 + 4 * (size_t(doc_[block]) + doc_[block + 1]))
                    found(QgcFault::Condition, where, "the condition block runs past the record");
            }
            topic.paragraphs.push_back({where, p, text_length});
            at = end;
        }
        return topic;
    }

    static int count_headings(const Topic& t)
    {
        int n = 0;
        for (const Para& p : t.paragraphs)
            n += p.record->type == QPAR_HEADING;
        return n;
    }

    void check_variables(const QG_HEADER* h)
    {
        if (h->nvariables)
            offset(h->variables, "variable table");
        size_t at = h->variables;
        std::set<std::string> names;
        for (int i = 0; i < h->nvariables; ++i) {
            std::string where = "variable " + num(i);
            inside(at, 2, where);
            const QG_VARIABLE* v = reinterpret_cast<const QG_VARIABLE*>(doc_ + at);
            // The fixed part plus the terminating zeros of name and value.
            if (v->size < sizeof(QG_VARIABLE) + 2)
                found(QgcFault::RecordSize, where, "the record size " + num(v->size) + " is below its fixed part");
            inside(at, v->size, where);
            size_t name = string(at + sizeof(QG_VARIABLE), at + v->size, where + " name");
            // The value starts right after the name's zero and must also end inside the record.
            string(at + sizeof(QG_VARIABLE) + name + 1, at + v->size, where + " value");
            // The view loads the table into a list keyed by name and finds
            // values by table index, so a repeated name would shift them.
            if (!names.insert(reinterpret_cast<const char*>(doc_ + at + sizeof(QG_VARIABLE))).second)
                found(QgcFault::Variable, where, "another variable has the same name");
            at += v->size;
        }
    }

    void check_images(const QG_HEADER* h)
    {
        if (h->nimages)
            offset(h->images, "image table");
        size_t at = h->images;
        for (int i = 0; i < h->nimages; ++i) {
            std::string where = "image record " + num(i);
            inside(at, 4, where);
            const QG_IMAGE* im = reinterpret_cast<const QG_IMAGE*>(doc_ + at);
            if (im->size < sizeof(QG_IMAGE) + 1)
                found(QgcFault::RecordSize, where, "the record size " + num(im->size) + " is below its fixed part");
            inside(at, im->size, where);
            where = "image " + num(im->id) + " at " + num(im->dpi) + " DPI";
            size_t name = string(at + sizeof(QG_IMAGE), at + im->size, where + " name");
            size_t data = at + sizeof(QG_IMAGE) + name + 1;
            check_qoi(doc_ + data, at + im->size - data, where);
            // Only the id is kept, so an image code is satisfied by a record at any DPI.
            image_ids_.insert(uint16_t(im->id));
            at += im->size;
        }
    }

    void check_qoi(const unsigned char* data, size_t size, const std::string& where)
    {
        // QOI puts a 14-byte header and an 8-byte end marker around its chunks, so 22 bytes is the
        // least; the upper bound keeps size within the int qoi_decode takes.
        if (size < 14 + 8 || size > 0x7FFFFFFF || memcmp(data, "qoif", 4) != 0)
            found(QgcFault::ImageData, where, "the image data are not QOI");
        // Width and height are big-endian 32-bit fields at bytes 4 and 8; their product in 64 bits
        // cannot overflow.
        uint64_t w = uint64_t(data[4]) << 24 | data[5] << 16 | data[6] << 8 | data[7];
        uint64_t hgt = uint64_t(data[8]) << 24 | data[9] << 16 | data[10] << 8 | data[11];
        if (w * hgt == 0 || w * hgt > QGDOC_MAX_PIXELS)
            found(QgcFault::ImageData, where, "the image size " + num((long long)w) + " x " + num((long long)hgt) +
                                                  " is empty or above the limit of " + num(QGDOC_MAX_PIXELS) + " pixels");
        // The decoder fills missing pixels silently, so the chunk stream is
        // walked first: it must give exactly the pixels of the image and end
        // with the padding at the end of the record.
        static const unsigned char padding[8] = {0, 0, 0, 0, 0, 0, 0, 1};
        const size_t chunks_end = size - 8;
        size_t p = 14, count = 0;
        while (count < w * hgt && p < chunks_end) {
            // 0xFE (RGB) carries 3 more bytes, 0xFF (RGBA) 4, and a 0b10 tag (LUMA) 1; the 0b00
            // and 0b01 tags carry none.
            unsigned op = data[p++];
            if (op == 0xFE)
                p += 3;
            else if (op == 0xFF)
                p += 4;
            else if ((op & 0xC0) == 0x80)
                p += 1;
            // Only a run (tag 0b11 other than 0xFE and 0xFF) covers several pixels, for example
            // 0xC4 covers 5; every other chunk covers one.
            count += (op & 0xC0) == 0xC0 && op < 0xFE ? (op & 0x3F) + 1 : 1;
        }
        // A short stream, surplus chunks or a run overshooting the pixel count all fail here.
        if (count != w * hgt || p != chunks_end || memcmp(data + chunks_end, padding, 8) != 0)
            found(QgcFault::ImageData, where, "the QOI data do not hold exactly the image's pixels");
        qoi_desc desc;
        // The full decode must also succeed; its pixels are freed unused.
        void* pixels = qoi_decode(data, int(size), &desc, 0);
        if (!pixels)
            found(QgcFault::ImageData, where, "the QOI data do not decode");
        free(pixels);
    }

    void check_codes(const Topic& topic)
    {
        for (const Para& para : topic.paragraphs) {
            const QG_PARAGRAPH* p = para.record;
            const QG_FMTCODE* codes = qgdoc_paragraph_codes(p);
            bool in_link = false;
            int cells = 1;
            for (int i = 0; i < p->fmtcodes; ++i) {
                const QG_FMTCODE& c = codes[i];
                std::string where = para.where + ", format code " + num(i);
                if (c.type > QFMT_VARIABLE)
                    found(QgcFault::CodeType, where, "unknown type " + num(c.type));
                // A position equal to the text length is allowed, since the end code must sit
                // there.
                if (c.pos > para.text_length)
                    found(QgcFault::CodePosition, where, "position " + num(c.pos) + " is past the text of " +
                                                             num((long long)para.text_length) + " bytes");
                if (i > 0 && c.pos < codes[i - 1].pos)
                    found(QgcFault::CodeOrder, where, "position " + num(c.pos) + " is before the one of the code before");
                bool last = i == p->fmtcodes - 1;
                // This allows exactly one end code, in last place and at the text length.
                if ((c.type == QFMT_END) != last || (last && c.pos != para.text_length))
                    found(QgcFault::CodeEnd, where, "the one end code must come last, at the text length");
                check_place(p, para.text_length, c, where, &cells);
                if (c.type == QFMT_LINK)
                    check_link(c, where, &in_link);
                if (c.type == QFMT_IMAGE && !image_ids_.count(uint16_t(c.param)))
                    found(QgcFault::Image, where, "image " + num(c.param) + " has no record");
                // Variable codes refer to the variable table by index.
                if (c.type == QFMT_VARIABLE && c.param >= reinterpret_cast<const QG_HEADER*>(doc_)->nvariables)
                    found(QgcFault::Variable, where, "variable index " + num(c.param) + " is past the variable table");
            }
            if (p->fmtcodes == 0)
                found(QgcFault::CodeEnd, para.where, "the paragraph has no end code");
            if (in_link)
                found(QgcFault::Link, para.where, "a link is not ended");
        }
    }

    // The renderer slices the text at code positions and steps over the
    // character that cell and no-break codes stand on.
    void check_place(const QG_PARAGRAPH* p, size_t text_length, const QG_FMTCODE& c, const std::string& where,
                     int* cells)
    {
        const unsigned char* text = reinterpret_cast<const unsigned char*>(qgdoc_paragraph_text(p));
        // A code at the text length stands on the terminator and reads as 0.
        unsigned char at = c.pos < text_length ? text[c.pos] : 0;
        // A continuation byte (10xxxxxx) means the position splits a multibyte character.
        if ((at & 0xC0) == 0x80)
            found(QgcFault::CodeCharacter, where, "position " + num(c.pos) + " lies inside a character");
        if (c.type == QFMT_CELL) {
            // A cell code belongs only to table rows and must stand on a space.
            if (p->type != QPAR_TABLE || at != ' ')
                found(QgcFault::CodePlace, where, "a cell boundary must stand on the separator space of a table row");
            if (++*cells > 15)
                found(QgcFault::CodePlace, where, "a table row holds at most 15 cells");
        }
        if (c.type == QFMT_NOBREAK && at != ' ' && at != '-')
            found(QgcFault::CodePlace, where, "a no-break code must stand on a space or a hyphen");
    }

    void check_link(const QG_FMTCODE& c, const std::string& where, bool* in_link)
    {
        // QFMT_LINK_END closes the open link; any other param is a topic id, and that topic must
        // exist.
        if (c.param == QFMT_LINK_END) {
            if (!*in_link)
                found(QgcFault::Link, where, "a link end without its start");
            *in_link = false;
            return;
        }
        if (*in_link)
            found(QgcFault::Link, where, "a link starts inside another link");
        *in_link = true;
        auto target = headings_.find(int32_t(c.param));
        if (target == headings_.end())
            found(QgcFault::LinkTarget, where, "link to topic " + num(c.param) + ", which the document lacks");
        // Anchor 0 passes once the topic exists; anchor A needs at least A+1 headings.
        if (c.aux > 0 && c.aux >= target->second)
            found(QgcFault::Anchor, where, "link to heading " + num(c.aux) + " of topic " + num(c.param) + ", which has " +
                                               num(target->second));
    }

    const unsigned char* doc_;
    size_t length_;
    std::vector<Topic> topics_;
    // Heading count per topic id, filled in check_topics and read by check_link.
    std::map<int32_t, int> headings_;
    std::set<uint16_t> image_ids_;
};

} // namespace

// Found never leaves this function: a fault fills the result, otherwise the result keeps its
// default values.
QgcCheck qgc_check(const unsigned char* doc, size_t length)
{
    QgcCheck result;
    try {
        Checker(doc, length).run();
    } catch (const Found& f) {
        result.fault = f.fault;
        result.message = f.message;
    }
    return result;
}
