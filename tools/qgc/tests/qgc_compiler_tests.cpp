// The help compiler: the source format and the document layout it writes.
#include <qgc_document.h>
#include <qgc_parse.h>
#include <qgcheck.h>
#include <qgdoc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every parse error becomes a test failure, but the document is returned anyway so that the
// caller's assertions still run.
QgcDocument parse_ok(const std::string& source)
{
    QgcDocument doc;
    std::vector<std::string> errors;
    EXPECT_TRUE(qgc_parse(source, &doc, &errors));
    for (const std::string& e : errors)
        ADD_FAILURE() << e;
    return doc;
}

TEST(Source, DirectivesAndParagraphAttributes)
{
    // The source mixes CRLF and LF endings, a comment, a blank line, and continuation lines
    // indented with spaces and with a tab.
    QgcDocument doc = parse_ok(
        "# a comment\r\n"
        "variable Name The value\r\n"
        "variable Empty\n"
        "image 4 144 pics/a.png The name\n"
        "topic 7 Seven\n"
        "head[level=2 half] Title\n"
        "text[hl=5 indent=3 any=0x10,2 none=] Conditional\n"
        "item[num=12] Twelfth\n"
        "row[header] a|b\n"
        "para[type=95 param=200 indent=1] Entry\n"
        "  continued\n"
        "\tand tabbed\n"
        "\n"
        "rule\n"
        "topic -1\n"
        "head Contents\n");
    ASSERT_EQ(doc.variables.size(), 2u);
    EXPECT_EQ(doc.variables[0].name, "Name");
    EXPECT_EQ(doc.variables[0].value, "The value");
    // A variable line with a name only yields an empty value.
    EXPECT_EQ(doc.variables[1].value, "");
    ASSERT_EQ(doc.images.size(), 1u);
    EXPECT_EQ(doc.images[0].id, 4);
    EXPECT_EQ(doc.images[0].dpi, 144);
    EXPECT_EQ(doc.images[0].file, "pics/a.png");
    EXPECT_EQ(doc.images[0].name, "The name");
    ASSERT_EQ(doc.topics.size(), 2u);
    EXPECT_EQ(doc.topics[0].title, "Seven");
    EXPECT_EQ(doc.topics[1].id, -1);
    // A topic line without a title gets the title "$contents".
    EXPECT_EQ(doc.topics[1].title, "$contents");

    const std::vector<QgcParagraph>& ps = doc.topics[0].paragraphs;
    // Head, text, item, row, para and rule: the continuation lines join the para, and the blank
    // line and the topic line add no paragraph.
    ASSERT_EQ(ps.size(), 6u);
    EXPECT_EQ(ps[0].type, QPAR_HEADING);
    EXPECT_EQ(ps[0].param, 2);
    EXPECT_TRUE(ps[0].halfline);
    EXPECT_FALSE(ps[0].condition);
    EXPECT_EQ(ps[1].param, 5);
    EXPECT_EQ(ps[1].indent, 3);
    EXPECT_TRUE(ps[1].condition);
    // A mask list accepts both hex and decimal. An empty none= gives an empty list but still
    // leaves only the any list set.
    EXPECT_EQ(ps[1].any, (std::vector<uint32_t>{0x10, 2}));
    EXPECT_TRUE(ps[1].none.empty());
    EXPECT_EQ(ps[2].type, QPAR_LISTITEM);
    EXPECT_EQ(ps[2].param, 12);
    EXPECT_EQ(ps[3].type, QPAR_TABLE);
    // row[header] is stored as a table paragraph with param 1.
    EXPECT_EQ(ps[3].param, 1);
    // The cell separator becomes a single space in the stored text.
    EXPECT_EQ(ps[3].text, "a b");
    EXPECT_EQ(ps[4].type, 95);
    EXPECT_EQ(ps[4].param, 200);
    // Each continuation line is appended after a single space, whatever its indentation.
    EXPECT_EQ(ps[4].text, "Entry continued and tabbed");
    EXPECT_EQ(ps[5].type, QPAR_RULE);
    EXPECT_EQ(ps[5].text, "");
}

struct Inline {
    const char* source;
    const char* text;
    // Fields run type, aux, param, pos. For example, a link start holds the heading in aux and the
    // topic in param, and pos is a byte offset into the stored text.
    std::vector<QgcCode> codes;   // without the end code
};

TEST(Source, InlineCodes)
{
    // Variables A and B get indices 0 and 1. The topic has two headings, so link anchor #1 is
    // valid and the line under test is always paragraph 2.
    const char* head = "variable A a\nvariable B b\nimage 3 0 x.png\ntopic 1 T\nhead H\nhead[level=1] I\n";
    const Inline cases[] = {
        {"text x{b}y{i}z{m}w{r}v{style 9}u", "xyzwvu",
         {{QFMT_STYLE, 0, 2, 1}, {QFMT_STYLE, 0, 1, 2}, {QFMT_STYLE, 0, 3, 3}, {QFMT_STYLE, 0, 0, 4},
          {QFMT_STYLE, 0, 9, 5}}},
        {"text {link 1#1}go{/link}", "go", {{QFMT_LINK, 1, 1, 0}, {QFMT_LINK, 0, 0xFFFF, 2}}},
        {"text a{img 3}b{img 3 right}{img 3 centre}", "ab",
         {{QFMT_IMAGE, QIMG_INLINE, 3, 1}, {QFMT_IMAGE, QIMG_RIGHT, 3, 2}, {QFMT_IMAGE, QIMG_CENTRE, 3, 2}}},
        {"text {var B}{var A}", "", {{QFMT_VARIABLE, 0, 1, 0}, {QFMT_VARIABLE, 0, 0, 0}}},
        {"text a{br}b{-}c{nb} d{nb}-e", "abc d-e",
         {{QFMT_LINEBREAK, 0, 0, 1}, {QFMT_SOFTHYPHEN, 0, 0, 2}, {QFMT_NOBREAK, 0, 0, 3},
          {QFMT_NOBREAK, 0, 0, 5}}},
        {"row  a  |  {b}b{r}  |c", " a b c",
         {{QFMT_CELL, 0, 0, 2}, {QFMT_STYLE, 0, 2, 3}, {QFMT_STYLE, 0, 0, 4}, {QFMT_CELL, 0, 0, 4}}},
        {"row {b}a {r}| b", "a  b", {{QFMT_STYLE, 0, 2, 0}, {QFMT_STYLE, 0, 0, 2}, {QFMT_CELL, 0, 0, 2}}},
        {"text a|b \\{c\\} \\\\ \\|", "a|b {c} \\ |", {}},
        {"text \xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9", {}},
    };
    // The end code is not listed in the cases; it is checked separately as the last code, at the
    // text length.
    for (const Inline& c : cases) {
        QgcDocument doc = parse_ok(std::string(head) + c.source + "\n");
        ASSERT_EQ(doc.topics.size(), 1u) << c.source;
        ASSERT_EQ(doc.topics[0].paragraphs.size(), 3u) << c.source;
        const QgcParagraph& p = doc.topics[0].paragraphs[2];
        EXPECT_EQ(p.text, c.text) << c.source;
        ASSERT_EQ(p.codes.size(), c.codes.size() + 1) << c.source;
        for (size_t i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(p.codes[i].type, c.codes[i].type) << c.source << " code " << i;
            EXPECT_EQ(p.codes[i].aux, c.codes[i].aux) << c.source << " code " << i;
            EXPECT_EQ(p.codes[i].param, c.codes[i].param) << c.source << " code " << i;
            EXPECT_EQ(p.codes[i].pos, c.codes[i].pos) << c.source << " code " << i;
        }
        EXPECT_EQ(p.codes.back().type, QFMT_END) << c.source;
        EXPECT_EQ(p.codes.back().pos, p.text.size()) << c.source;
    }
}

// Only a substring is compared, so a case can skip the line prefix where the message wording is
// the point.
struct Bad {
    const char* source;
    const char* error;   // a part of the one expected message
};

TEST(Source, ErrorsNameTheLine)
{
    const Bad cases[] = {
        {"text before any topic", "line 1: a paragraph needs a topic line before it"},
        {"topic x", "line 1: topic needs a numeric id"},
        {"topic 1 A\ntopic 1 B", "line 2: topic 1 is defined twice"},
        {"variable", "variable needs a name"},
        {"variable A\nvariable A", "line 2: variable A is defined twice"},
        {"image 1 96", "image needs an id, a DPI and a file"},
        {"image 70000 96 a.png", "image needs an id"},
        {"image 1 96 a.png\nimage 1 96 b.png", "line 2: image 1 at 96 DPI is defined twice"},
        {"topic 1 T\nbogus line", "line 2: unknown line kind \"bogus\""},
        {"  indented", "line 1: a continuation line must follow a paragraph line"},
        {"topic 1 T\nrule\n  text", "line 3: a rule has no text"},
        {"topic 1 T\nrule x", "line 2: a rule has no text"},
        {"topic 1 T\ntext[hl=300] x", "attribute hl needs a number from 0 to 255"},
        {"topic 1 T\ntext[level=1] x", "unknown attribute \"level=1\" for text"},
        {"topic 1 T\ntext[any=1,x] y", "attribute any needs a list of 32-bit masks"},
        {"topic 1 T\ntext[half x", "the attribute list lacks its closing ]"},
        {"topic 1 T\ntext[half]x", "a space must separate the text from the line kind"},
        {"topic 1 T\npara x", "para needs its type"},
        {"topic 1 T\ntext {b", "a { without its }"},
        {"topic 1 T\ntext b}", "a } without its {"},
        {"topic 1 T\ntext b\\", "a backslash at the end of the text escapes nothing"},
        {"topic 1 T\ntext {bold}", "unknown inline code {bold}"},
        {"topic 1 T\ntext {style x}", "{style N} needs a number"},
        {"topic 1 T\ntext {link 1}a", "a {link} is not closed by {/link}"},
        {"topic 1 T\ntext {link 1}a{link 1}", "a {link} inside a link"},
        {"topic 1 T\ntext a{/link}", "{/link} without a {link} before it"},
        {"topic 1 T\ntext {link -1}a{/link}", "needs a topic id from 0 to 65534"},
        {"topic 1 T\ntext {link 5}a{/link}", "line 2: link to topic 5, which the document lacks"},
        {"topic 1 T\nhead H\ntext {link 1#1}a{/link}", "line 3: link to heading 1 of topic 1, which has 1 headings"},
        {"topic 1 T\ntext {img 2}", "line 2: image 2 is not declared"},
        {"image 2 0 a.png\ntopic 1 T\ntext {img 2 left}", "{img ID}, {img ID right} or {img ID centre}"},
        {"topic 1 T\ntext {var X}", "{var X}: no variable of that name is declared before"},
        {"topic 1 T\ntext a{nb}b", "{nb} must stand right before a space or a hyphen"},
        {"topic 1 T\nrow a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p", "line 2: a row holds at most 15 cells"},
        {"topic 1 T\ntext \xC3", "line 2: the text is not valid UTF-8"},
        {"topic 1 T\ntext a\0b", "line 2: the text holds a zero byte"},
    };
    // Each source must fail with exactly one error, so one mistake is never reported twice.
    for (const Bad& c : cases) {
        // Sources with a zero byte need their full length.
        std::string source = c.source;
        // Building the string from a char pointer stops at the zero byte. That case is rebuilt
        // explicitly with its 18 bytes: 10 for the topic line and 8 for "text a", the zero and
        // "b".
        if (std::string(c.error).find("zero byte") != std::string::npos)
            source = std::string("topic 1 T\ntext a\0b", 18);
        QgcDocument doc;
        std::vector<std::string> errors;
        EXPECT_FALSE(qgc_parse(source, &doc, &errors)) << c.source;
        ASSERT_EQ(errors.size(), 1u) << c.source << (errors.empty() ? "" : ": " + errors[0]);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.source << ": " << errors[0];
    }
}

TEST(Source, AllErrorsAreReported)
{
    QgcDocument doc;
    std::vector<std::string> errors;
    // Parsing goes on after an error: the two unknown inline codes and the unknown line kind give
    // three errors.
    EXPECT_FALSE(qgc_parse("topic 1 A\ntext {x}\ntext {y}\nfoo\n", &doc, &errors));
    EXPECT_EQ(errors.size(), 3u);
}

TEST(Writer, LayoutReadByTheEngine)
{
    QgcDocument doc = parse_ok(
        "variable V value\n"
        "topic 3 Three\nhead Three\ntext[any=1 none=2,4] See {link 9}nine{/link} {var V}\n"
        "topic 9 Nine\n"
        "topic -1\nhead Contents\n");
    std::vector<unsigned char> bytes;
    std::string error;
    ASSERT_TRUE(qgc_write(doc, &bytes, &error)) << error;
    // The writer's output must pass the checker, tying the writer to the rules the engine relies
    // on.
    QgcCheck check = qgc_check(bytes.data(), bytes.size());
    EXPECT_TRUE(check.ok()) << check.message;

    const void* d = bytes.data();
    ASSERT_EQ(qgdoc_topic_count(d), 3);
    EXPECT_STREQ(qgdoc_topic_heading(d, 3), "Three");
    // Topic 9 has no paragraphs, so it has no heading and the lookup returns null.
    EXPECT_EQ(qgdoc_topic_heading(d, 9), nullptr);   // a topic without paragraphs
    EXPECT_STREQ(qgdoc_topic_title(qgdoc_topic_at(d, 2)), "$contents");
    const QG_PARAGRAPH* p = qgdoc_next_paragraph(qgdoc_first_paragraph(d, qgdoc_find_topic(d, 3)));
    // The link keeps its text, "nine", and the variable code adds no bytes, so the stored text
    // ends with the space before it.
    EXPECT_STREQ(qgdoc_paragraph_text(p), "See nine ");
    // 8 bytes of fixed part, 4 codes (link, link end, variable, end) of 8 bytes, and "See nine "
    // with its terminator (10 bytes). The last 2 + 4 × 3 bytes match a condition block with the
    // three 32-bit masks of any=1 none=2,4.
    EXPECT_EQ(int(p->size), 8 + 8 * 4 + 10 + 2 + 4 * 3);
    EXPECT_TRUE(qgdoc_paragraph_visible(p, 1));
    // Flags 1 | 4 set bit 4, which is in the none list, so the paragraph is hidden although any=1
    // still matches.
    EXPECT_FALSE(qgdoc_paragraph_visible(p, 1 | 4));
    QG_VARENTRY vars{};
    qgdoc_load_variables(d, &vars);
    EXPECT_STREQ(qgdoc_variable_get(&vars, "V"), "value");
    qgdoc_variables_clear(&vars);
}

TEST(Writer, FieldLimits)
{
    QgcDocument doc;
    doc.topics.push_back({1, "T", {}});
    QgcParagraph p;
    // 70000 bytes of text cannot fit in a 16-bit record size, so writing must fail. The message
    // counts paragraphs from 1.
    p.text.assign(70000, 'x');
    p.codes.push_back({QFMT_END, 0, 0, 70000});
    doc.topics[0].paragraphs.push_back(p);
    std::vector<unsigned char> bytes;
    std::string error;
    EXPECT_FALSE(qgc_write(doc, &bytes, &error));
    EXPECT_NE(error.find("the record of paragraph 1 of topic 1 is too large"), std::string::npos) << error;

    // With the paragraph gone, the oversized title is the only fault, so the topic record's own
    // size limit is checked.
    doc.topics[0].paragraphs.clear();
    doc.topics[0].title.assign(70000, 't');
    EXPECT_FALSE(qgc_write(doc, &bytes, &error));
    EXPECT_NE(error.find("the record of topic 1 is too large"), std::string::npos) << error;
}

} // namespace
