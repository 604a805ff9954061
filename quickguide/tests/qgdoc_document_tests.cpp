// Reading QG documents: the test document that the build compiles, topic and
// paragraph access, condition blocks, variables and images.
#include <qgc_document.h>
#include <qgcheck.h>
#include <qgdoc.h>
#include <qoi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The compiled test document and its length in bytes, defined outside this file.
extern const unsigned char qg_testdoc[];
extern const unsigned long qg_testdoc_size;

namespace {

const void* testdoc() { return qg_testdoc; }

// Walks from the first paragraph with qgdoc_next_paragraph for the topic's nparagraphs count. An
// unknown id gives an empty list, because the loop tests topic before the count.
std::vector<const QG_PARAGRAPH*> paragraphs(const void* doc, int32_t id)
{
    std::vector<const QG_PARAGRAPH*> r;
    const QG_TOPICHDR* topic = qgdoc_find_topic(doc, id);
    const QG_PARAGRAPH* p = qgdoc_first_paragraph(doc, topic);
    for (int i = 0; topic && i < topic->nparagraphs; ++i, p = qgdoc_next_paragraph(p))
        r.push_back(p);
    return r;
}

TEST(TestDocument, PassesTheChecker)
{
    // The checker validates the whole document against its length, and its message says what
    // failed.
    QgcCheck check = qgc_check(qg_testdoc, qg_testdoc_size);
    EXPECT_TRUE(check.ok()) << check.message;
}

TEST(TestDocument, TopicsInTableOrder)
{
    const void* doc = testdoc();
    // The test document holds topics 1, 2 and -1 in that table order, and lookup by index and by
    // id must return the same header pointer.
    ASSERT_EQ(qgdoc_topic_count(doc), 3);
    const int32_t ids[] = {1, 2, -1};
    for (int i = 0; i < 3; ++i) {
        const QG_TOPICHDR* t = qgdoc_topic_at(doc, i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(int32_t(t->id), ids[i]);
        EXPECT_EQ(qgdoc_find_topic(doc, ids[i]), t);
    }
    // Indices outside 0..2 and id 0, which no topic has, give null.
    EXPECT_EQ(qgdoc_topic_at(doc, 3), nullptr);
    EXPECT_EQ(qgdoc_topic_at(doc, -1), nullptr);
    EXPECT_EQ(qgdoc_find_topic(doc, 0), nullptr);
    EXPECT_STREQ(qgdoc_topic_title(qgdoc_find_topic(doc, 2)), "Second topic");
    // Topic -1 keeps the raw title "$contents" while its heading is "Contents"; for topic 2 the
    // title and heading agree, and an unknown id has no heading.
    EXPECT_STREQ(qgdoc_topic_title(qgdoc_find_topic(doc, -1)), "$contents");
    EXPECT_STREQ(qgdoc_topic_heading(doc, -1), "Contents");
    EXPECT_STREQ(qgdoc_topic_heading(doc, 2), "Second topic");
    EXPECT_EQ(qgdoc_topic_heading(doc, 42), nullptr);
}

TEST(TestDocument, EveryParagraphTypeAndCode)
{
    struct Expected {
        uint8_t type, indent, param, flags;
        const char* text;
        std::vector<std::pair<uint8_t, uint32_t>> codes;   // type, position
    };
    // Every paragraph of topic 1 in order, and each code list ends with QFMT_END at the text
    // length. E.g. in paragraph 1 a QFMT_STYLE code at 16 opens "bold" and the one at 20 closes
    // it. In paragraph 2 the variable codes sit at 13 and 22, and their text is not part of the
    // paragraph text.
    const Expected first_topic[] = {
        {QPAR_HEADING, 0, 0, 0, "First topic", {{QFMT_END, 11}}},
        {QPAR_TEXT, 0, 0, 0, "Plain text with bold, italic, mono and strong words.",
         {{QFMT_STYLE, 16}, {QFMT_STYLE, 20}, {QFMT_STYLE, 22}, {QFMT_STYLE, 28}, {QFMT_STYLE, 30},
          {QFMT_STYLE, 34}, {QFMT_STYLE, 39}, {QFMT_STYLE, 45}, {QFMT_END, 52}}},
        {QPAR_TEXT, 1, 4, QPF_HALFLINE, "A note about  version .",
         {{QFMT_VARIABLE, 13}, {QFMT_VARIABLE, 22}, {QFMT_END, 23}}},
        {QPAR_LISTITEM, 1, 0, 0, "A bullet item", {{QFMT_END, 13}}},
        {QPAR_LISTITEM, 1, 2, 0, "Numbered item two", {{QFMT_END, 17}}},
        {QPAR_CODE, 0, 0, 0, "   indented code", {{QFMT_END, 16}}},
        {QPAR_TABLE, 0, 1, 0, "Name Value", {{QFMT_CELL, 4}, {QFMT_END, 10}}},
        {QPAR_TABLE, 0, 0, 0, "Alpha ", {{QFMT_CELL, 5}, {QFMT_IMAGE, 6}, {QFMT_END, 6}}},
        {QPAR_TABLE, 0, 0, 0, "Beta Gamma | Delta", {{QFMT_CELL, 4}, {QFMT_END, 18}}},
        {QPAR_RULE, 0, 0, 0, "", {{QFMT_END, 0}}},
        {QPAR_HEADING, 0, 1, 0, "Second heading", {{QFMT_END, 14}}},
        {QPAR_TEXT, 0, 0, 0, "Breakhere, no break, hyphen-free and softhyphen.",
         {{QFMT_LINEBREAK, 5}, {QFMT_NOBREAK, 13}, {QFMT_NOBREAK, 27}, {QFMT_SOFTHYPHEN, 41},
          {QFMT_END, 48}}},
        {QPAR_TEXT, 0, 0, 0, "See the details and this topic.",
         {{QFMT_LINK, 4}, {QFMT_LINK, 15}, {QFMT_LINK, 20}, {QFMT_LINK, 30}, {QFMT_END, 31}}},
        {QPAR_TEXT, 0, 0, 0, "", {{QFMT_IMAGE, 0}, {QFMT_IMAGE, 0}, {QFMT_IMAGE, 0}, {QFMT_END, 0}}},
        {QPAR_TEXT, 0, 0, QPF_CONDITION, "Only for the M2200 family.", {{QFMT_END, 26}}},
        {QPAR_TEXT, 0, 0, QPF_CONDITION, "For the M1630 or the M2258.", {{QFMT_END, 27}}},
        {QPAR_TEXT, 0, 0, QPF_CONDITION, "Never shown.", {{QFMT_END, 12}}},
        {95, 0, 3, 0, "An entry of type 95 that goes on in a continuation line.", {{QFMT_END, 56}}},
    };
    std::vector<const QG_PARAGRAPH*> ps = paragraphs(testdoc(), 1);
    // The counts must match first, because the loop indexes both lists by i.
    ASSERT_EQ(ps.size(), std::size(first_topic));
    for (size_t i = 0; i < ps.size(); ++i) {
        const QG_PARAGRAPH* p = ps[i];
        const Expected& e = first_topic[i];
        EXPECT_EQ(p->type, e.type) << i;
        EXPECT_EQ(p->indent, e.indent) << i;
        EXPECT_EQ(p->param, e.param) << i;
        EXPECT_EQ(p->flags, e.flags) << i;
        EXPECT_STREQ(qgdoc_paragraph_text(p), e.text) << i;
        // Every paragraph must pass qgdoc_paragraph_codes_valid before its codes are read, and the
        // ASSERT on the count keeps the inner loop within the list.
        EXPECT_TRUE(qgdoc_paragraph_codes_valid(p)) << i;
        ASSERT_EQ(size_t(p->fmtcodes), e.codes.size()) << i;
        for (size_t k = 0; k < e.codes.size(); ++k) {
            EXPECT_EQ(qgdoc_paragraph_codes(p)[k].type, e.codes[k].first) << i << ":" << k;
            EXPECT_EQ(uint32_t(qgdoc_paragraph_codes(p)[k].pos), e.codes[k].second) << i << ":" << k;
        }
    }
    // The parameters of styles, links, images and variables.
    auto params = [&](size_t i) {
        std::vector<std::pair<int, int>> r;
        // The final QFMT_END code is left out, so only codes that carry parameters are compared.
        for (int k = 0; k < ps[i]->fmtcodes - 1; ++k)
            r.push_back({int(qgdoc_paragraph_codes(ps[i])[k].param), int(qgdoc_paragraph_codes(ps[i])[k].aux)});
        return r;
    };
    using P = std::vector<std::pair<int, int>>;
    // Style starts carry 2, 1, 3 and 4 for bold, italic, mono and strong, and each style end
    // carries 0.
    EXPECT_EQ(params(1), (P{{2, 0}, {0, 0}, {1, 0}, {0, 0}, {3, 0}, {0, 0}, {4, 0}, {0, 0}}));
    EXPECT_EQ(params(2), (P{{0, 0}, {1, 0}}));
    // Link codes alternate between a start carrying a value and an end carrying 0xFFFF. The three
    // image codes carry 1, 2 and 1 with their placement flags in aux.
    EXPECT_EQ(params(12), (P{{2, 1}, {0xFFFF, 0}, {1, 0}, {0xFFFF, 0}}));
    EXPECT_EQ(params(13), (P{{1, QIMG_RIGHT}, {2, QIMG_CENTRE}, {1, QIMG_INLINE}}));
    // Braces and a backslash reach the paragraph text as literal characters.
    EXPECT_STREQ(qgdoc_paragraph_text(paragraphs(testdoc(), 2)[3]), "More about {braces} and \\ backslashes.");
}

TEST(Visibility, ConditionBlocksAgainstTheContextMask)
{
    std::vector<const QG_PARAGRAPH*> ps = paragraphs(testdoc(), 1);
    const QG_PARAGRAPH* m2200 = ps[14];   // any 2, none 1
    const QG_PARAGRAPH* either = ps[15];  // any 1 or 4
    const QG_PARAGRAPH* never = ps[16];   // no any-mask, none-mask 0
    // A paragraph without QPF_CONDITION, here ps[0], shows under every context. For context 3 the
    // M2200 paragraph has its bit 2 but also bit 1, so it is hidden, while context 6 has 2 and not
    // 1, so it shows.
    const struct {
        uint32_t context;
        bool m2200, either, never, plain;
    } cases[] = {
        {0, false, false, false, true},
        {1, false, true, false, true},
        {2, true, false, false, true},
        {3, false, true, false, true},
        {4, false, true, false, true},
        {6, true, true, false, true},
        {0xFFFFFFFF, false, true, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qgdoc_paragraph_visible(m2200, c.context), c.m2200) << c.context;
        EXPECT_EQ(qgdoc_paragraph_visible(either, c.context), c.either) << c.context;
        EXPECT_EQ(qgdoc_paragraph_visible(never, c.context), c.never) << c.context;
        EXPECT_EQ(qgdoc_paragraph_visible(ps[0], c.context), c.plain) << c.context;
    }
}

TEST(Visibility, AnAnyMaskOfZeroAlwaysHolds)
{
    // Paragraph: no codes but the end, text "x", any-mask 0, none-mask 8.
    const unsigned char p[] = {8 + 8 + 2 + 2 + 8, 0, 0, 0, 0, QPF_CONDITION, 1, 0,
                               QFMT_END, 0, 0, 0, 1, 0, 0, 0, 'x', 0, 1, 1,
                               0, 0, 0, 0, 8, 0, 0, 0};
    const QG_PARAGRAPH* par = reinterpret_cast<const QG_PARAGRAPH*>(p);
    // With an any-mask of 0 only the none-mask decides: contexts 0 and 7 lack bit 8 and show,
    // while context 8 has it and hides.
    EXPECT_TRUE(qgdoc_paragraph_visible(par, 0));
    EXPECT_TRUE(qgdoc_paragraph_visible(par, 7));
    EXPECT_FALSE(qgdoc_paragraph_visible(par, 8));
}

TEST(Variables, LoadedInTableOrder)
{
    // The list head starts zeroed and loading returns 1 here. Entries are reached by table index
    // or by name, an index past the end gives null, and qgdoc_variables_clear empties the list
    // again.
    QG_VARENTRY list{};
    EXPECT_EQ(qgdoc_load_variables(testdoc(), &list), 1);
    EXPECT_STREQ(qgdoc_variable_at(&list, 0), "M2200 Toolkit");
    EXPECT_STREQ(qgdoc_variable_at(&list, 1), "1.0");
    EXPECT_EQ(qgdoc_variable_at(&list, 2), nullptr);
    EXPECT_STREQ(qgdoc_variable_get(&list, "Version"), "1.0");
    qgdoc_variables_clear(&list);
}

TEST(BadMagic, BehavesAsAnEmptyDocument)
{
    std::vector<unsigned char> doc(qg_testdoc, qg_testdoc + qg_testdoc_size);
    // Overwriting a byte of the magic makes qgdoc_verify reject the document. Every accessor then
    // answers as it would for a document with no topics, variables or images, and the variable
    // list and image cache stay empty.
    doc[2] = 0x1B;
    const void* d = doc.data();
    QG_VARENTRY vars{};
    QG_IMAGEENTRY cache{};
    EXPECT_EQ(qgdoc_verify(d), nullptr);
    EXPECT_EQ(qgdoc_topic_count(d), 0);
    EXPECT_EQ(qgdoc_topic_at(d, 0), nullptr);
    EXPECT_EQ(qgdoc_find_topic(d, 1), nullptr);
    EXPECT_EQ(qgdoc_topic_heading(d, 1), nullptr);
    EXPECT_EQ(qgdoc_load_variables(d, &vars), 0);
    EXPECT_EQ(vars.next, nullptr);
    EXPECT_EQ(qgdoc_image(d, &cache, 1, 96, nullptr, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(qgdoc_image_name(d, 1), nullptr);
    // qgdoc_verify also accepts null and returns null for it.
    EXPECT_EQ(qgdoc_verify(nullptr), nullptr);
}

// Pixel (x, y) of the test document's grid images.
void expect_grid(const unsigned char* px, int width, int height, int channels)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are packed without padding, so pixel (x, y) starts at (y * width + x) *
            // channels.
            const unsigned char* p = px + (size_t(y) * width + x) * channels;
            // Each grid pixel is red 10x, green 20y, blue 7, so a wrong size, stride or row order
            // shows up as a mismatch. E.g. pixel (3, 2) is (30, 40, 7).
            EXPECT_EQ(p[0], 10 * x);
            EXPECT_EQ(p[1], 20 * y);
            EXPECT_EQ(p[2], 7);
        }
    }
}

TEST(Images, ChoiceByResolution)
{
    // Image 1 has a 4 x 3 record at 96 DPI, then a 6 x 5 record at 144 DPI.
    const struct {
        int dpi;
        int width, height;
    } cases[] = {{96, 4, 3}, {0, 4, 3}, {144, 6, 5}, {120, 4, 3}, {200, 6, 5}, {72, 4, 3}};
    for (const auto& c : cases) {
        QG_IMAGEENTRY cache{};
        int w = 0, h = 0, ch = 0;
        const unsigned char* px = qgdoc_image(testdoc(), &cache, 1, c.dpi, &w, &h, &ch, 0);
        ASSERT_NE(px, nullptr) << c.dpi;
        EXPECT_EQ(w, c.width) << c.dpi;
        EXPECT_EQ(h, c.height) << c.dpi;
        EXPECT_EQ(ch, 3);
        expect_grid(px, w, h, ch);
        qgdoc_image_cache_clear(&cache);
        // Clearing leaves the cache head without entries, so each case decodes afresh.
        EXPECT_EQ(cache.next, nullptr);
    }
    QG_IMAGEENTRY cache{};
    // An id with no record gives null and adds nothing to the cache.
    EXPECT_EQ(qgdoc_image(testdoc(), &cache, 9, 96, nullptr, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(cache.next, nullptr);
}

// Builds a QOI image whose three-channel pixels are all 100, for documents that the tests write.
// The encoder's buffer is copied into the vector and then released with free.
std::vector<unsigned char> solid_qoi(int width, int height)
{
    std::vector<unsigned char> pixels(size_t(width) * height * 3, 100);
    qoi_desc desc{unsigned(width), unsigned(height), 3, QOI_SRGB};
    int length = 0;
    unsigned char* data = static_cast<unsigned char*>(qoi_encode(pixels.data(), &desc, &length));
    std::vector<unsigned char> r(data, data + length);
    free(data);
    return r;
}

TEST(Images, FirstRecordAboveTheRequestIsKept)
{
    QgcDocument source;
    // Here the records are stored the other way round, 144 then 96. Requests of 120 and 72 now get
    // the 144-DPI image, while 0 and 96 still get the 96-DPI one.
    source.images.push_back({5, 144, "", "", solid_qoi(3, 3)});
    source.images.push_back({5, 96, "", "", solid_qoi(2, 2)});
    std::vector<unsigned char> doc;
    std::string error;
    // qgc_write builds a document from the source description, and its error string explains any
    // failure.
    ASSERT_TRUE(qgc_write(source, &doc, &error)) << error;
    const struct {
        int dpi, width;
    } cases[] = {{120, 3}, {0, 2}, {96, 2}, {144, 3}, {72, 3}};
    for (const auto& c : cases) {
        QG_IMAGEENTRY cache{};
        int w = 0;
        ASSERT_NE(qgdoc_image(doc.data(), &cache, 5, c.dpi, &w, nullptr, nullptr, 0), nullptr);
        EXPECT_EQ(w, c.width) << c.dpi;
        qgdoc_image_cache_clear(&cache);
    }
}

TEST(Images, NamesAreTheFirstNonEmptyOne)
{
    QgcDocument source;
    source.images.push_back({1, 96, "", "", solid_qoi(1, 1)});
    source.images.push_back({1, 144, "Wide", "", solid_qoi(1, 1)});
    source.images.push_back({1, 192, "Later", "", solid_qoi(1, 1)});
    source.images.push_back({2, 0, "", "", solid_qoi(1, 1)});
    std::vector<unsigned char> doc;
    std::string error;
    ASSERT_TRUE(qgc_write(source, &doc, &error)) << error;
    // The name is the first non-empty one among the records of the id in order, so "Later" is
    // never returned. An id whose records have no name gives an empty string, and an unknown id
    // gives null.
    EXPECT_STREQ(qgdoc_image_name(doc.data(), 1), "Wide");
    EXPECT_STREQ(qgdoc_image_name(doc.data(), 2), "");
    EXPECT_EQ(qgdoc_image_name(doc.data(), 3), nullptr);
    EXPECT_STREQ(qgdoc_image_name(testdoc(), 1), "Grid");
    EXPECT_STREQ(qgdoc_image_name(testdoc(), 2), "Alpha");
}

TEST(Images, DecodeFlags)
{
    // The alpha image: row 0 is (200, 100, 50) at alphas 0, 64, 128, 255,
    // row 1 the same colour opaque.
    using Px = std::vector<int>;
    const Px opaque = {200, 100, 50, 255};
    // QGI_FLIP puts row 1 first in memory, QGI_SWAP_RB exchanges red and blue, and QGI_PREMULTIPLY
    // scales colour by alpha / 255; the three combine freely. E.g. 200 * 64 / 255 ≈ 50.2 gives 50,
    // and 50 * 64 / 255 ≈ 12.5 gives 12.
    const struct {
        int flags;
        std::vector<Px> pixels;   // the 8 pixels in memory order
    } cases[] = {
        {0, {{200, 100, 50, 0}, {200, 100, 50, 64}, {200, 100, 50, 128}, opaque,
             opaque, opaque, opaque, opaque}},
        {QGI_FLIP, {opaque, opaque, opaque, opaque,
                    {200, 100, 50, 0}, {200, 100, 50, 64}, {200, 100, 50, 128}, opaque}},
        {QGI_SWAP_RB, {{50, 100, 200, 0}, {50, 100, 200, 64}, {50, 100, 200, 128}, {50, 100, 200, 255},
                       {50, 100, 200, 255}, {50, 100, 200, 255}, {50, 100, 200, 255}, {50, 100, 200, 255}}},
        {QGI_PREMULTIPLY, {{0, 0, 0, 0}, {50, 25, 12, 64}, {100, 50, 25, 128}, opaque,
                           opaque, opaque, opaque, opaque}},
        {QGI_FLIP | QGI_SWAP_RB | QGI_PREMULTIPLY,
         {{50, 100, 200, 255}, {50, 100, 200, 255}, {50, 100, 200, 255}, {50, 100, 200, 255},
          {0, 0, 0, 0}, {12, 25, 50, 64}, {25, 50, 100, 128}, {50, 100, 200, 255}}},
    };
    for (const auto& c : cases) {
        QG_IMAGEENTRY cache{};
        int w = 0, h = 0, ch = 0;
        const unsigned char* px = qgdoc_image(testdoc(), &cache, 2, 96, &w, &h, &ch, c.flags);
        ASSERT_NE(px, nullptr);
        ASSERT_EQ(w * h, 8);
        // The alpha image decodes with four channels, as 2 rows of 4 pixels.
        ASSERT_EQ(ch, 4);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ((Px{px[i * 4], px[i * 4 + 1], px[i * 4 + 2], px[i * 4 + 3]}), c.pixels[i])
                << "flags " << c.flags << " pixel " << i;
        qgdoc_image_cache_clear(&cache);
    }
}

TEST(Images, CachedByIdAlone)
{
    QG_IMAGEENTRY cache{};
    // The first decode of an id fixes its pixels and size for this cache.
    const unsigned char* first = qgdoc_image(testdoc(), &cache, 1, 96, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(first, nullptr);
    int w = 0, h = 0, ch = 0;
    // Another resolution and other flags still give the pixels as first decoded.
    const unsigned char* again = qgdoc_image(testdoc(), &cache, 1, 144, &w, &h, &ch, QGI_SWAP_RB | QGI_FLIP);
    // The same pointer comes back, and the out-parameters still report the first record's 4 x 3
    // size.
    EXPECT_EQ(again, first);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(ch, 3);
    expect_grid(again, w, h, ch);
    // Premultiplying leaves three-channel images alone.
    ASSERT_NE(qgdoc_image(testdoc(), &cache, 1, 0, nullptr, nullptr, nullptr, 0), nullptr);
    // A fresh cache shows that QGI_PREMULTIPLY leaves this three-channel image unchanged even on
    // its first decode.
    QG_IMAGEENTRY other{};
    const unsigned char* rgb = qgdoc_image(testdoc(), &other, 1, 96, nullptr, nullptr, nullptr, QGI_PREMULTIPLY);
    expect_grid(rgb, 4, 3, 3);
    qgdoc_image_cache_clear(&other);
    qgdoc_image_cache_clear(&cache);
}

} // namespace
