// The document checker against hand-broken documents, and the help engine on
// the broken documents that it guards against without knowing their length.
#include <qgc_document.h>
#include <qgc_parse.h>
#include <qgcheck.h>
#include <qgdoc.h>
#include <qoi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Topic 1 paragraph 1 holds the codes
//   0 STYLE@6, 1 STYLE@11, 2 LINK 2#1 @12, 3 LINK end @15, 4 IMAGE 3 @16,
//   5 VARIABLE 0 @17, 6 END @18
// in the text "Hello world two  ." (18 bytes). Topic 2 paragraph 3 holds
//   0 NOBREAK@2, 1 CELL@4, 2 END@6
// in the text "\xC3\x84 b c" (6 bytes).
const char* const source =
    "variable Name Value\n"
    "variable Nome y\n"
    "image 3 0 pic.png Pic\n"
    "topic 1 One\n"
    "head One\n"
    "text Hello {b}world{r} {link 2#1}two{/link} {img 3} {var Name}.\n"
    "text[any=2] Conditional.\n"
    "topic 2 Two\n"
    "head Two\n"
    "head Sub\n"
    "text End.\n"
    "row \xC3\x84{nb} b | c\n";

Bytes valid_document()
{
    QgcDocument doc;
    std::vector<std::string> errors;
    EXPECT_TRUE(qgc_parse(source, &doc, &errors));
    // Four bytes per pixel for a 2 × 2 image, every channel 200: 16 bytes, which replace the data
    // of image 3 so that the document carries a real QOI image. The parser's file name is not read
    // here.
    std::vector<unsigned char> pixels(2 * 2 * 4, 200);
    qoi_desc desc{2, 2, 4, QOI_SRGB};
    int length = 0;
    // qoi_encode returns a buffer from malloc, so it is copied into the image record and released
    // with free right after.
    unsigned char* qoi = static_cast<unsigned char*>(qoi_encode(pixels.data(), &desc, &length));
    doc.images[0].qoi.assign(qoi, qoi + length);
    free(qoi);
    Bytes out;
    std::string error;
    // The EXPECTs report a failed parse or write but do not stop the test, so every caller still
    // gets bytes back.
    EXPECT_TRUE(qgc_write(doc, &out, &error)) << error;
    return out;
}

// Byte offsets of records in the valid document.
size_t topic_at(const Bytes& d, int i)
{
    // The offset is the engine's record pointer minus the document start, so a mutation can index
    // the vector directly.
    return size_t(reinterpret_cast<const unsigned char*>(qgdoc_topic_at(d.data(), i)) - d.data());
}
size_t paragraph_at(const Bytes& d, int topic, int k)
{
    // Steps k times through the engine's own paragraph chain. Paragraph k therefore means the k-th
    // record, counted from 0, of that topic.
    const QG_PARAGRAPH* p = qgdoc_first_paragraph(d.data(), qgdoc_topic_at(d.data(), topic));
    while (k-- > 0)
        p = qgdoc_next_paragraph(p);
    return size_t(reinterpret_cast<const unsigned char*>(p) - d.data());
}
// Codes start 8 bytes into a paragraph record and take 8 bytes each. For example, code 2 of a
// paragraph at offset P lies at P + 24.
size_t code_at(const Bytes& d, int topic, int k, int c) { return paragraph_at(d, topic, k) + 8 + 8 * size_t(c); }
size_t text_at(const Bytes& d, int topic, int k)
{
    // The code count is read from byte 6 of the paragraph, its low byte only. With the 7 codes of
    // topic 0 paragraph 1, the text starts at P + 8 + 56 = P + 64.
    return paragraph_at(d, topic, k) + 8 + 8 * size_t(d[paragraph_at(d, topic, k) + 6]);
}
// The variable table offset is read as a little-endian 32-bit value from header bytes 10 to 13.
// The last byte is widened first so that the shift by 24 cannot overflow an int.
size_t variables_at(const Bytes& d) { return d[10] | d[11] << 8 | d[12] << 16 | size_t(d[13]) << 24; }
size_t images_at(const Bytes& d) { return d[16] | d[17] << 8 | d[18] << 16 | size_t(d[19]) << 24; }
// An image record has an 8-byte fixed part, then the name "Pic" and its terminator (4 bytes), then
// the QOI data.
size_t qoi_at(const Bytes& d) { return images_at(d) + 8 + 4; }   // after the name "Pic"

// Little-endian, as are all multi-byte fields that the helpers above read.
void put16(Bytes& d, size_t at, unsigned v)
{
    d[at] = uint8_t(v);
    d[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes& d, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + i] = uint8_t(v >> (8 * i));
}

struct Broken {
    const char* name;
    std::function<void(Bytes&)> mutate;
    QgcFault fault;
    // Cases the engine cannot guard against without the length are checked only by qgc_check and
    // are left out of the engine run.
    bool engine_safe;   // the engine guards against this without the length
};

const std::vector<Broken>& broken_documents()
{
    // Built once. Each mutation recomputes its offsets from the bytes it is given, so it can be
    // applied to any fresh copy of the valid document.
    static const std::vector<Broken> cases = {
        {"shorter than the header", [](Bytes& d) { d.resize(10); }, QgcFault::Header, false},
        {"wrong magic", [](Bytes& d) { d[0] = 'X'; }, QgcFault::Header, true},
        {"topic table outside", [](Bytes& d) { put32(d, 4, uint32_t(d.size() + 10)); }, QgcFault::Offset, false},
        {"topic record past the end", [](Bytes& d) { put16(d, topic_at(d, 0), 0xFFFF); }, QgcFault::RecordBounds, false},
        {"topic record below its fixed part", [](Bytes& d) { put16(d, topic_at(d, 1), 5); }, QgcFault::RecordSize, false},
        {"topic record of size 0", [](Bytes& d) { put16(d, topic_at(d, 0), 0); }, QgcFault::RecordSize, true},
        {"title not terminated", [](Bytes& d) { d[topic_at(d, 1) + 12 + 3] = 'x'; }, QgcFault::String, false},
        {"two topics with one id", [](Bytes& d) { put32(d, topic_at(d, 1) + 2, 1); }, QgcFault::TopicId, true},
        {"paragraphs outside", [](Bytes& d) { put32(d, topic_at(d, 0) + 6, uint32_t(d.size() + 100)); },
         QgcFault::Offset, false},
        {"paragraph too small for its codes", [](Bytes& d) { put16(d, paragraph_at(d, 0, 1), 20); },
         QgcFault::RecordSize, false},
        {"paragraph past the end", [](Bytes& d) { put16(d, paragraph_at(d, 1, 2), 0xFFFF); },
         QgcFault::RecordBounds, false},
        {"text not terminated", [](Bytes& d) { d[text_at(d, 1, 2) + 4] = 'x'; }, QgcFault::String, false},
        {"text not UTF-8", [](Bytes& d) { d[text_at(d, 0, 1)] = 0xFF; }, QgcFault::Utf8, true},
        {"variable value not UTF-8", [](Bytes& d) { d[variables_at(d) + 2 + 5] = 0xC3; }, QgcFault::Utf8, true},
        {"condition block past the record", [](Bytes& d) { d[paragraph_at(d, 0, 0) + 5] |= QPF_CONDITION; },
         QgcFault::Condition, false},
        {"unknown code type", [](Bytes& d) { d[code_at(d, 0, 1, 0)] = 9; }, QgcFault::CodeType, true},
        {"code past the text", [](Bytes& d) { put32(d, code_at(d, 0, 1, 1) + 4, 40); }, QgcFault::CodePosition, true},
        {"codes out of order", [](Bytes& d) { put32(d, code_at(d, 0, 1, 1) + 4, 2); }, QgcFault::CodeOrder, true},
        {"end code before the last", [](Bytes& d) { d[code_at(d, 0, 1, 5)] = QFMT_END; }, QgcFault::CodeEnd, true},
        {"end code before the text's end", [](Bytes& d) { put32(d, code_at(d, 0, 1, 6) + 4, 17); },
         QgcFault::CodeEnd, true},
        {"no codes at all", [](Bytes& d) { put16(d, paragraph_at(d, 0, 0) + 6, 0); }, QgcFault::CodeEnd, true},
        {"link end without its start", [](Bytes& d) { put16(d, code_at(d, 0, 1, 2) + 2, 0xFFFF); },
         QgcFault::Link, true},
        {"link inside a link", [](Bytes& d) { put16(d, code_at(d, 0, 1, 3) + 2, 2); }, QgcFault::Link, true},
        {"link to a missing topic", [](Bytes& d) { put16(d, code_at(d, 0, 1, 2) + 2, 77); },
         QgcFault::LinkTarget, true},
        {"link to a missing heading", [](Bytes& d) { d[code_at(d, 0, 1, 2) + 1] = 5; }, QgcFault::Anchor, true},
        {"image code without a record", [](Bytes& d) { put16(d, code_at(d, 0, 1, 4) + 2, 99); },
         QgcFault::Image, true},
        {"variable index past the table", [](Bytes& d) { put16(d, code_at(d, 0, 1, 5) + 2, 2); },
         QgcFault::Variable, true},
        {"two variables with one name", [](Bytes& d) { d[variables_at(d) + 13 + 2 + 1] = 'a'; },
         QgcFault::Variable, true},
        {"cell code off its space", [](Bytes& d) { put32(d, code_at(d, 1, 3, 1) + 4, 3); },
         QgcFault::CodePlace, true},
        {"cell code at the text's end", [](Bytes& d) { put32(d, code_at(d, 1, 3, 1) + 4, 6); },
         QgcFault::CodePlace, true},
        {"cell code outside a table row", [](Bytes& d) { d[paragraph_at(d, 1, 3) + 2] = QPAR_TEXT; },
         QgcFault::CodePlace, true},
        {"no-break code off a space", [](Bytes& d) { put32(d, code_at(d, 1, 3, 0) + 4, 3); },
         QgcFault::CodePlace, true},
        {"no-break code at the text's end",
         [](Bytes& d) {
             // Moving the no-break code to 6 alone would put it after the cell code at 4. Turning
             // that cell code into a style code at 6 keeps the positions ascending, so CodePlace
             // is the only fault left.
             put32(d, code_at(d, 1, 3, 0) + 4, 6);
             d[code_at(d, 1, 3, 1)] = QFMT_STYLE;   // keeps the codes in order
             put32(d, code_at(d, 1, 3, 1) + 4, 6);
         },
         QgcFault::CodePlace, true},
        {"code inside a character", [](Bytes& d) { put32(d, code_at(d, 1, 3, 0) + 4, 1); },
         QgcFault::CodeCharacter, true},
        {"variable record below its fixed part", [](Bytes& d) { put16(d, variables_at(d), 1); },
         QgcFault::RecordSize, true},
        {"image table outside", [](Bytes& d) { put32(d, 16, uint32_t(d.size() + 1)); }, QgcFault::Offset, false},
        {"image record below its fixed part", [](Bytes& d) { put32(d, images_at(d), 4); },
         QgcFault::RecordSize, true},
        {"image record too small for its name", [](Bytes& d) { put32(d, images_at(d), 8 + 2); },
         QgcFault::String, true},
        {"image record past the end", [](Bytes& d) { put32(d, images_at(d), 0x7FFFFFFF); },
         QgcFault::RecordBounds, false},
        {"image data not QOI", [](Bytes& d) { d[qoi_at(d)] = 'x'; }, QgcFault::ImageData, true},
        {"image above the pixel limit",
         [](Bytes& d) {
             // QOI stores the width and then the height big-endian after a 4-byte magic. Setting
             // the second byte of each adds 65536 to the original 2.
             d[qoi_at(d) + 5] = 1;   // 65538 x 65538
             d[qoi_at(d) + 9] = 1;
         },
         QgcFault::ImageData, true},
        {"image data cut short",
         [](Bytes& d) {
             // Shrinks the image record by the same 6 bytes as the document. The record still ends
             // exactly at the new end, so only the truncated QOI data is at fault.
             put32(d, images_at(d), uint32_t(d.size() - images_at(d) - 6));
             d.resize(d.size() - 6);
         },
         QgcFault::ImageData, true},
    };
    return cases;
}

// Everything a view does with a document, guarded the way the renderer is:
// codes are walked only in paragraphs whose codes are valid.
void exercise_engine(const void* doc)
{
    // Zero-initialized, as a view starts them. The clear calls at the end release whatever the
    // calls below put in them.
    QG_VARENTRY vars{};
    QG_IMAGEENTRY cache{};
    QG_SEARCHHIT hits{};
    qgdoc_load_variables(doc, &vars);
    for (int i = 0; i < qgdoc_topic_count(doc); ++i) {
        const QG_TOPICHDR* topic = qgdoc_topic_at(doc, i);
        qgdoc_topic_heading(doc, topic->id);
        const QG_PARAGRAPH* p = qgdoc_first_paragraph(doc, topic);
        for (int k = 0; k < topic->nparagraphs; ++k, p = qgdoc_next_paragraph(p)) {
            // Conditions are evaluated with no flags set and with all 32 set, so both the any and
            // none paths are taken.
            qgdoc_paragraph_visible(p, 0);
            qgdoc_paragraph_visible(p, 0xFFFFFFFF);
            const char* text = qgdoc_paragraph_text(p);
            // One literal and one wildcard pattern, with opposite flag settings, so both search
            // paths run over every paragraph text, even one with invalid codes.
            qgdoc_search_paragraph(&hits, topic->id, k, "o", text, true, true);
            qgdoc_search_paragraph(&hits, topic->id, k, "h*o", text, false, false);
            if (!qgdoc_paragraph_codes_valid(p))
                continue;
            const QG_FMTCODE* codes = qgdoc_paragraph_codes(p);
            int start = 0;
            // Each code is handed the text slice from the previous code's position up to its own.
            // This relies on the positions validated just above.
            for (int c = 0; c < p->fmtcodes; ++c) {
                qgdoc_text_slice(text, start, int(codes[c].pos), &codes[c]);
                start = int(codes[c].pos);
                if (codes[c].type == QFMT_IMAGE)
                    qgdoc_image(doc, &cache, codes[c].param, 96, nullptr, nullptr, nullptr, QGI_PREMULTIPLY);
                if (codes[c].type == QFMT_VARIABLE)
                    qgdoc_variable_at(&vars, codes[c].param);
                // A link end code carries QFMT_LINK_END instead of a topic id, so only start codes
                // are looked up.
                if (codes[c].type == QFMT_LINK && codes[c].param != QFMT_LINK_END)
                    qgdoc_find_topic(doc, codes[c].param);
            }
        }
    }
    // Ids 0 to 4 cover image 3, which exists, and ids with no records.
    for (uint16_t id = 0; id < 5; ++id) {
        qgdoc_image_name(doc, id);
        qgdoc_image(doc, &cache, id, 144, nullptr, nullptr, nullptr, QGI_FLIP | QGI_SWAP_RB);
    }
    // A null text with negative bounds must be tolerated, not dereferenced.
    qgdoc_text_slice(nullptr, -1, -1, nullptr);
    qgdoc_search_clear(&hits);
    qgdoc_image_cache_clear(&cache);
    qgdoc_variables_clear(&vars);
}

TEST(Checker, AcceptsTheValidDocument)
{
    Bytes doc = valid_document();
    QgcCheck check = qgc_check(doc.data(), doc.size());
    EXPECT_TRUE(check.ok()) << check.message;
    EXPECT_TRUE(check.message.empty());
}

// Every case starts from a fresh valid document. The faults are compared as ints so that a
// mismatch prints both numbers.
TEST(Checker, RejectsEachBrokenDocumentForItsFault)
{
    for (const Broken& b : broken_documents()) {
        Bytes doc = valid_document();
        b.mutate(doc);
        QgcCheck check = qgc_check(doc.data(), doc.size());
        EXPECT_EQ(int(check.fault), int(b.fault)) << b.name << ": " << check.message;
        EXPECT_FALSE(check.message.empty()) << b.name;
    }
}

TEST(Checker, RejectsEveryTruncation)
{
    Bytes doc = valid_document();
    // Every proper prefix, from empty to one byte short, must be rejected: the full header, tables
    // and records are all needed.
    for (size_t length = 0; length < doc.size(); ++length) {
        // An exact-size copy, so that a read past its end is caught.
        Bytes cut(doc.begin(), doc.begin() + long(length));
        EXPECT_FALSE(qgc_check(cut.data(), cut.size()).ok()) << length;
    }
}

TEST(Engine, SurvivesTheDocumentsItGuardsAgainst)
{
    Bytes valid = valid_document();
    exercise_engine(valid.data());
    QG_IMAGEENTRY cache{};
    // The valid image must decode; otherwise the refusals checked below would prove nothing.
    EXPECT_NE(qgdoc_image(valid.data(), &cache, 3, 96, nullptr, nullptr, nullptr, 0), nullptr);
    qgdoc_image_cache_clear(&cache);

    // Only cases marked engine_safe are run, since the others would make the engine read past the
    // buffer.
    for (const Broken& b : broken_documents()) {
        if (!b.engine_safe)
            continue;
        Bytes doc = valid_document();
        b.mutate(doc);
        SCOPED_TRACE(b.name);
        exercise_engine(doc.data());
    }
}

TEST(Engine, RefusesDamagedImages)
{
    const char* damaged[] = {"image data not QOI", "image above the pixel limit", "image record too small for its name",
                             "image record below its fixed part", "image data cut short"};
    // Cases are found by name. A name that matches no case silently checks nothing.
    for (const char* name : damaged) {
        for (const Broken& b : broken_documents()) {
            if (std::string(b.name) != name)
                continue;
            Bytes doc = valid_document();
            b.mutate(doc);
            QG_IMAGEENTRY cache{};
            const unsigned char* px = qgdoc_image(doc.data(), &cache, 3, 96, nullptr, nullptr, nullptr, 0);
            // Cut data still decode (the decoder repeats the last pixel); all
            // others are refused and nothing is cached.
            if (std::string(name) != "image data cut short") {
                EXPECT_EQ(px, nullptr) << name;
                // An empty cache chain after a refused image shows that a failed decode leaves no
                // entry behind.
                EXPECT_EQ(cache.next, nullptr) << name;
            }
            qgdoc_image_cache_clear(&cache);
        }
    }
}

TEST(Engine, ParagraphCodesValidity)
{
    Bytes valid = valid_document();
    const QG_PARAGRAPH* p =
        reinterpret_cast<const QG_PARAGRAPH*>(valid.data() + paragraph_at(valid, 0, 1));
    EXPECT_TRUE(qgdoc_paragraph_codes_valid(p));
    for (const char* name : {"code past the text", "codes out of order", "end code before the last",
                             "end code before the text's end"}) {
        for (const Broken& b : broken_documents()) {
            if (std::string(b.name) != name)
                continue;
            Bytes doc = valid_document();
            b.mutate(doc);
            const QG_PARAGRAPH* q = reinterpret_cast<const QG_PARAGRAPH*>(doc.data() + paragraph_at(doc, 0, 1));
            EXPECT_FALSE(qgdoc_paragraph_codes_valid(q)) << name;
        }
    }
    // Layout steps over the character under a cell or no-break code.
    const QG_PARAGRAPH* row = reinterpret_cast<const QG_PARAGRAPH*>(valid.data() + paragraph_at(valid, 1, 3));
    EXPECT_TRUE(qgdoc_paragraph_codes_valid(row));
    for (const char* name : {"cell code off its space", "cell code at the text's end", "no-break code off a space",
                             "no-break code at the text's end"}) {
        for (const Broken& b : broken_documents()) {
            if (std::string(b.name) != name)
                continue;
            Bytes doc = valid_document();
            b.mutate(doc);
            const QG_PARAGRAPH* q = reinterpret_cast<const QG_PARAGRAPH*>(doc.data() + paragraph_at(doc, 1, 3));
            EXPECT_FALSE(qgdoc_paragraph_codes_valid(q)) << name;
        }
    }
}

TEST(Checker, RowsHoldAtMost15Cells)
{
    // The loop writes cells - 1 separators, giving exactly `cells` cells, the last one empty. For
    // 15 cells the text is 14 repetitions of "x ", 28 bytes, and holds 14 cell codes at 1, 3, …,
    // 27, with END at 28.
    for (int cells : {15, 16}) {
        QgcDocument source;
        QgcParagraph row;
        row.type = QPAR_TABLE;
        for (int k = 1; k < cells; ++k) {
            row.text += "x";
            row.codes.push_back({QFMT_CELL, 0, 0, uint32_t(row.text.size())});
            row.text += " ";
        }
        row.codes.push_back({QFMT_END, 0, 0, uint32_t(row.text.size())});
        source.topics.push_back({1, "T", {row}});
        Bytes doc;
        std::string error;
        // The writer accepts the 16-cell row, so the 15-cell limit is enforced only by the checker
        // (and by the parser for source text).
        ASSERT_TRUE(qgc_write(source, &doc, &error)) << error;
        EXPECT_EQ(int(qgc_check(doc.data(), doc.size()).fault), int(cells > 15 ? QgcFault::CodePlace : QgcFault::None))
            << cells;
    }
}

} // namespace
