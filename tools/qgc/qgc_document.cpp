/*
 * Serializes a help document into its compiled little-endian form: a header with the offset and
 * count of the topic, variable and image tables, then those three tables in that order. Header
 * offsets and each topic's paragraph offset are written as zero placeholders and patched with
 * put32 once their data begins. Each count and record size is checked against the width of its
 * field; on failure `error` names the item and false is returned.
 */
#include "qgc_document.h"

#include <qgdoc.h>

namespace {

class Writer {
public:
    explicit Writer(std::vector<unsigned char>* out) : out_(out) {}
    size_t size() const { return out_->size(); }
    void u8(unsigned v) { out_->push_back(uint8_t(v)); }
    // Writes the low byte first whatever the host order, so 0x1234 gives 34 then 12.
    void u16(unsigned v)
    {
        u8(v & 0xFF);
        u8(v >> 8 & 0xFF);
    }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Strings end with a zero byte, which the record sizes count.
    void str(const std::string& s)
    {
        out_->insert(out_->end(), s.begin(), s.end());
        u8(0);
    }
    void put32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            (*out_)[at + i] = uint8_t(v >> (8 * i));
    }

private:
    std::vector<unsigned char>* out_;
};

size_t paragraph_size(const QgcParagraph& p)
{
    // Each format code takes eight bytes (type, aux, 16-bit param, 32-bit pos). A condition adds
    // two count bytes and four per mask. For example, 3 codes and 10 text bytes add 24 + 11 to the
    // fixed part.
    size_t size = sizeof(QG_PARAGRAPH) + 8 * p.codes.size() + p.text.size() + 1;
    if (p.condition)
        size += 2 + 4 * (p.any.size() + p.none.size());
    return size;
}

bool fits(size_t value, size_t max, const std::string& what, std::string* error)
{
    if (value <= max)
        return true;
    *error = what + " is too large (" + std::to_string(value) + ", at most " + std::to_string(max) + ")";
    return false;
}

} // namespace

bool qgc_write(const QgcDocument& doc, std::vector<unsigned char>* out, std::string* error)
{
    if (!fits(doc.topics.size(), 0xFFFF, "the number of topics", error) ||
        !fits(doc.variables.size(), 0xFFFF, "the number of variables", error) ||
        !fits(doc.images.size(), 0xFFFF, "the number of images", error))
        return false;
    out->clear();
    Writer w(out);
    w.u8(0x51);
    w.u8(0x47);
    w.u8(0x1A);
    w.u8(0);
    const size_t topics_at = w.size();
    w.u32(0);
    w.u16(unsigned(doc.topics.size()));
    const size_t variables_at = w.size();
    w.u32(0);
    w.u16(unsigned(doc.variables.size()));
    const size_t images_at = w.size();
    w.u32(0);
    w.u16(unsigned(doc.images.size()));

    // Topic records first, with their paragraph offsets filled in later.
    w.put32(topics_at, uint32_t(w.size()));
    std::vector<size_t> paragraphs_at;
    for (const QgcTopic& t : doc.topics) {
        std::string what = "topic " + std::to_string(t.id);
        // The record is the fixed part plus the title and its zero byte, and it must fit the
        // 16-bit size field.
        size_t size = sizeof(QG_TOPICHDR) + t.title.size() + 1;
        if (!fits(size, 0xFFFF, "the record of " + what, error) ||
            !fits(t.paragraphs.size(), 0xFFFF, "the number of paragraphs of " + what, error))
            return false;
        w.u16(unsigned(size));
        w.u32(uint32_t(t.id));
        // All topic records come before any paragraph, so this offset slot is only filled in the
        // second loop.
        paragraphs_at.push_back(w.size());
        w.u32(0);
        w.u16(unsigned(t.paragraphs.size()));
        w.str(t.title);
    }
    for (size_t i = 0; i < doc.topics.size(); ++i) {
        const QgcTopic& t = doc.topics[i];
        // A topic's paragraphs are contiguous and follow topic order.
        w.put32(paragraphs_at[i], uint32_t(w.size()));
        for (size_t k = 0; k < t.paragraphs.size(); ++k) {
            const QgcParagraph& p = t.paragraphs[k];
            std::string what = "paragraph " + std::to_string(k + 1) + " of topic " + std::to_string(t.id);
            if (!fits(paragraph_size(p), 0xFFFF, "the record of " + what, error) ||
                !fits(p.codes.size(), 0xFFFF, "the number of format codes of " + what, error) ||
                !fits(p.any.size(), 0xFF, "the number of any-masks of " + what, error) ||
                !fits(p.none.size(), 0xFF, "the number of none-masks of " + what, error))
                return false;
            w.u16(unsigned(paragraph_size(p)));
            w.u8(p.type);
            w.u8(p.indent);
            w.u8(p.param);
            // Both flags share one byte; the condition flag tells the reader that masks follow the
            // text.
            w.u8((p.halfline ? QPF_HALFLINE : 0) | (p.condition ? QPF_CONDITION : 0));
            w.u16(unsigned(p.codes.size()));
            for (const QgcCode& c : p.codes) {
                w.u8(c.type);
                w.u8(c.aux);
                w.u16(c.param);
                w.u32(c.pos);
            }
            w.str(p.text);
            if (p.condition) {
                w.u8(unsigned(p.any.size()));
                w.u8(unsigned(p.none.size()));
                for (uint32_t m : p.any)
                    w.u32(m);
                for (uint32_t m : p.none)
                    w.u32(m);
            }
        }
    }

    w.put32(variables_at, uint32_t(w.size()));
    for (const QgcVariable& v : doc.variables) {
        // A variable record holds the name and the value, each with its zero byte.
        size_t size = sizeof(QG_VARIABLE) + v.name.size() + 1 + v.value.size() + 1;
        if (!fits(size, 0xFFFF, "the record of variable " + v.name, error))
            return false;
        w.u16(unsigned(size));
        w.str(v.name);
        w.str(v.value);
    }

    w.put32(images_at, uint32_t(w.size()));
    for (const QgcImage& im : doc.images) {
        // Image records have a 32-bit size because the image data is embedded. The name's zero
        // byte is counted; the image data has no terminator.
        size_t size = sizeof(QG_IMAGE) + im.name.size() + 1 + im.qoi.size();
        if (!fits(size, 0xFFFFFFFFu, "the record of image " + std::to_string(im.id), error))
            return false;
        w.u32(uint32_t(size));
        w.u16(im.id);
        w.u16(im.dpi);
        w.str(im.name);
        out->insert(out->end(), im.qoi.begin(), im.qoi.end());
    }
    // The whole output must stay reachable by 32-bit offsets.
    if (!fits(out->size(), 0xFFFFFFFFu, "the document", error))
        return false;
    return true;
}
