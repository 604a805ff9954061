// Page layout of the help view, measured with the recording callbacks: every
// character 6 pixels wide, lines 12 pixels high at the base size 10, so the
// indent unit is 24, the margins 8 (sides) and 4 (top).
#include "qgdraw_recording.h"
#include "qgtest_documents.h"

#include <qgview.h>

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using qgrec::Call;
using qgrec::Recorder;

// Every expected coordinate below is built from these values. LH is one line at base size 10, and
// U is two lines.
const int MX = 8, MY = 4, LH = 12, U = 24;

// A hidden frame holding a view of the document; hidden windows get no
// paint events, so the tests alone decide when a page is laid out.
class Layout : public ::testing::Test {
protected:
    // Tests that open several documents delete and clear the frame themselves, so only the last
    // frame is deleted here. Deleting the frame also destroys the view inside it.
    void TearDown() override { delete frame; }

    // If the source fails, ASSERT returns from Open alone, so OpenBytes never builds a view over
    // an empty vector.
    void Open(const std::string& source, int pageWidth = 400, int clientHeight = 300,
              const std::vector<TestPicture>& pictures = {})
    {
        doc = CompileDocument(source, pictures);
        ASSERT_FALSE(doc.empty());
        OpenBytes(pageWidth, clientHeight);
    }

    void OpenBytes(int pageWidth = 400, int clientHeight = 300)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "help");
        view = new wxQuickGuide(frame, doc.data());
        // The side margins are added, so the text area is exactly pageWidth. For example, 400
        // becomes a 416-wide view.
        view->SetSize(0, 0, pageWidth + 2 * MX, clientHeight);
    }

    std::unique_ptr<Recorder> Render()
    {
        auto recorder = std::make_unique<Recorder>();
        // renderpage returns false for bytes that are not a valid document, and the test then
        // fails here.
        EXPECT_TRUE(view->renderpage(recorder->graphics()));
        return recorder;
    }

    // A press and a release are sent to the same point directly to the view's handlers, with no
    // real mouse involved.
    void Click(int x, int y)
    {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(wxPoint(x, y));
        view->ProcessWindowEvent(down);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(wxPoint(x, y));
        view->ProcessWindowEvent(up);
    }

    std::vector<unsigned char> doc;
    wxFrame* frame = nullptr;
    wxQuickGuide* view = nullptr;
};

using Line = std::tuple<std::string, int, int>;   // text, x, y

// Keeps each drawn text run's string and starting point, in drawing order.
std::vector<Line> Lines(const Recorder& r)
{
    std::vector<Line> lines;
    for (const Call& c : r.texts())
        lines.emplace_back(c.text, c.x1, c.y1);
    return lines;
}

std::vector<Call> RectsOf(const Recorder& r, uint32_t colour)
{
    std::vector<Call> rects;
    for (const Call& c : r.of(qgrec::RECT)) {
        if (c.colour == colour)
            rects.push_back(c);
    }
    return rects;
}

// ---------------------------------------------------------------------------
// Line breaking

struct BreakCase {
    const char* name;
    const char* text;       // one text paragraph
    int pageWidth;
    std::vector<Line> lines;
};

// Each character is 6 wide. At width 60 a line holds 10 characters, so "aaaa bbbb" (54) fits and "
// cccc" would reach 84. At 48 a line holds 8, so "well-known" breaks after its hyphen. A style
// code splits a word into separate runs: "ld" starts at MX + 12, right after the 12-wide "bo".
// "plain " is 36 wide and "bold" 24, which puts " end" at MX + 60.
TEST_F(Layout, LineBreaking)
{
    const int y1 = MY, y2 = MY + LH, y3 = MY + 2 * LH;
    const BreakCase cases[] = {
        {"wraps after a space", "aaaa bbbb cccc", 60, {{"aaaa bbbb", MX, y1}, {"cccc", MX, y2}}},
        {"keeps the hyphen on the line", "well-known words", 48,
         {{"well-", MX, y1}, {"known", MX, y2}, {"words", MX, y3}}},
        {"ends a line broken at a soft hyphen with -", "soft{-}hyphenation", 48,
         {{"soft-", MX, y1}, {"hyphenation", MX, y2}}},
        {"draws a word longer than the page on its own line", "xx supercalifragilistic", 48,
         {{"xx", MX, y1}, {"supercalifragilistic", MX, y2}}},
        {"keeps words joined by a no-break space together", "aa bb{nb} cc", 42,
         {{"aa", MX, y1}, {"bb cc", MX, y2}}},
        {"keeps the no-break space on a later line", "aaa bbb ccc{nb} ddd", 36,
         {{"aaa", MX, y1}, {"bbb", MX, y2}, {"ccc ddd", MX, y3}}},
        {"keeps a no-break hyphen", "aa bb{nb}-cc", 42, {{"aa", MX, y1}, {"bb-cc", MX, y2}}},
        {"breaks at a line-break code", "one{br}two", 400, {{"one", MX, y1}, {"two", MX, y2}}},
        {"keeps a line break after wrapped text", "aaa bbb{br}ccc", 36,
         {{"aaa", MX, y1}, {"bbb", MX, y2}, {"ccc", MX, y3}}},
        {"moves a word with a style code inside to the next line", "aaaa bo{b}ld", 48,
         {{"aaaa", MX, y1}, {"bo", MX, y2}, {"ld", MX + 12, y2}}},
        {"continues after a style code on the same line", "plain {b}bold{r} end", 400,
         {{"plain ", MX, y1}, {"bold", MX + 36, y1}, {" end", MX + 60, y1}}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(std::string("topic 1\ntext ") + c.text + "\n", c.pageWidth);
        EXPECT_EQ(Lines(*Render()), c.lines);
        // Open overwrites the frame pointer, so each case deletes its frame first.
        delete frame;
        frame = nullptr;
    }
}

// A page width of -16 plus two 8-pixel margins makes the view 0 wide. Every kind of paragraph must
// still be laid out, one run per line, without stopping.
TEST_F(Layout, AWindowNarrowerThanItsMarginsStillLaysEverythingOut)
{
    const std::vector<TestPicture> pictures = {{1, 0, 30, 20, 4, {10, 20, 30, 128}}};
    Open("variable v value\nimage 1 0 a.png\ntopic 1\nhead A heading\n"
         "text soft{-}hyphen, no{nb} break, {b}bo{r}ld {link 2}link text{/link} {var v}{br}x\n"
         "text[hl=4 indent=3] {img 1 right} tail\nitem[num=3] item\ncode  code\n"
         "row[header] a | b\nrow  | {img 1}\nrule\ntopic 2\nhead Two\n",
         -16, 300, pictures);
    auto r = Render();
    // The soft hyphen still splits the word over two lines that follow each other.
    EXPECT_EQ(r->text("soft-").y1 + LH, r->text("hyphen,").y1);
    EXPECT_GT(view->GetScrollRange(), 0);
}

TEST_F(Layout, ProportionalFontsAndStylesAreChosenByCodes)
{
    // Each style code replaces the one before it rather than adding to it: c is italic and not
    // bold, and {style 4} draws bold. {r} goes back to plain, and a code paragraph draws in the
    // monospace face.
    Open("topic 1\ntext a{b}b{i}c{m}d{style 4}e{r}f\ncode mono\n");
    auto r = Render();
    const std::vector<std::pair<std::string, std::tuple<bool, bool, bool>>> expected = {
        {"a", {false, false, false}}, {"b", {true, false, false}}, {"c", {false, true, false}},
        {"d", {false, false, true}},  {"e", {true, false, false}}, {"f", {false, false, false}},
        {"mono", {false, false, true}}};
    for (const auto& [text, style] : expected) {
        const qgrec::Font f = r->text(text).font;
        EXPECT_EQ(std::make_tuple(f.bold, f.italic, f.mono), style) << text;
        EXPECT_EQ(f.points, 10) << text;
    }
}

// ---------------------------------------------------------------------------
// Links

TEST_F(Layout, LinkWrappingOverTwoLinesHasTwoHotSpots)
{
    // The page is 72 wide, 12 characters. "See the" is 7 characters, and adding " linked" would
    // make 14. "linked words" is exactly 12, so it fills the second line.
    Open("topic 1\ntext See {link 2}the linked words{/link} here.\n"
         "topic 2\nhead Target\n",
         72);
    auto r = Render();
    EXPECT_EQ(Lines(*r), (std::vector<Line>{{"See ", MX, MY},
                                            {"the", MX + 24, MY},
                                            {"linked words", MX, MY + LH},
                                            {"here.", MX, MY + 2 * LH}}));
    EXPECT_TRUE(r->text("the").font.bold);
    EXPECT_EQ(r->text("the").colour, qgRGB(0, 80, 160));
    EXPECT_FALSE(r->text("here.").font.bold);
    EXPECT_EQ(r->text("here.").colour, qgRGB(0, 0, 0));

    // First part: x 32 to 50 on the first line; second part from the line
    // start: x 8 to 80 on the second.
    struct Probe {
        int x, y;
        bool follows;
    };
    const Probe probes[] = {{40, MY + 5, true},  {60, MY + 5, false}, {10, MY + LH + 5, true},
                            {79, MY + LH + 5, true}, {90, MY + LH + 5, false},
                            {20, MY + 5, false}};
    // Following a link changes the topic, so before each click the test goes back to topic 1 and
    // lays the page out again to rebuild its hot spots.
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "click at " << p.x << "," << p.y);
        ASSERT_TRUE(view->SetTopic(1));
        Render();
        Click(p.x, p.y);
        EXPECT_EQ(view->GetTopic(), p.follows ? 2 : 1);
    }
}

TEST_F(Layout, ContentsLinksAreBoldOnlyWithoutIndent)
{
    // Links in an ordinary topic are bold at any indent. In the contents topic -1, only the
    // unindented entry is bold, and the indented one keeps the link colour.
    Open("topic 1\ntext {link 2}plain{/link}\ntext[indent=1] {link 2}indented{/link}\n"
         "topic 2\nhead Two\n"
         "topic -1\ntext {link 1}entry{/link}\npara[type=95 indent=1] {link 2}sub entry{/link}\n");
    auto r = Render();
    EXPECT_TRUE(r->text("plain").font.bold);
    EXPECT_TRUE(r->text("indented").font.bold);
    ASSERT_TRUE(view->SetTopic(-1));
    r = Render();
    EXPECT_TRUE(r->text("entry").font.bold);
    EXPECT_FALSE(r->text("sub entry").font.bold);
    EXPECT_EQ(r->text("sub entry").colour, qgRGB(0, 80, 160));
}

TEST_F(Layout, FollowingALinkScrollsToItsAnchorHeading)
{
    const std::string lines = "text l1{br}l2{br}l3{br}l4{br}l5\n";
    Open("topic 1\ntext {link 2#2}go{/link}\n"
         "topic 2\nhead H0\n" + lines + "head[level=1] H1\n" + lines + "head[level=1] H2\n" +
             lines,
         400, 100);
    // The page is laid out before the click so that the link's hot spot exists. The click at MX +
    // 3, MY + 3 lands on "go".
    Render();
    Click(MX + 3, MY + 3);
    ASSERT_EQ(view->GetTopic(), 2);
    Render();
    // H0 is 21 high plus 3 after it; each text is 5 lines; H1 starts at 88,
    // gets 18 before and 16 + 3 after itself; H2 starts at 125 + 60 = 185.
    EXPECT_EQ(view->GetScrollRange(), 185 + 18 + 16 + 3 + 60 + LH);
    EXPECT_EQ(view->GetScrollPosition(), 185);
}

TEST_F(Layout, ALinkToAMissingTopicChangesNothing)
{
    // The document is built by hand. Its only topic is 1, so the link in the paragraph at index 30
    // leads to no topic.
    QgcDocument source;
    QgcTopic topic;
    topic.id = 1;
    QgcParagraph p;
    p.text = "broken link";
    p.codes = {{QFMT_LINK, 0, 7, 0}, {QFMT_LINK, 0, QFMT_LINK_END, 11}, {QFMT_END, 0, 0, 11}};
    for (int i = 0; i < 40; ++i) {
        QgcParagraph line;
        line.text = "line";
        line.codes = {{QFMT_END, 0, 0, 4}};
        topic.paragraphs.push_back(line);
    }
    topic.paragraphs.insert(topic.paragraphs.begin() + 30, p);
    source.topics.push_back(topic);
    doc = WriteDocument(source);
    OpenBytes(400, 100);
    Render();
    // The scroll position is read back, not assumed, because ScrollTo may hold it inside the page.
    view->ScrollTo(30 * LH, true);
    Render();
    const int position = view->GetScrollPosition();
    ASSERT_GT(position, 0);
    // The link's page y is MY + 30 * LH. Subtracting the scroll position gives its place in the
    // window.
    Click(MX + 5, MY + 30 * LH - position + 5);
    EXPECT_EQ(view->GetTopic(), 1);
    EXPECT_EQ(view->GetScrollPosition(), position);
    Render();
    EXPECT_EQ(view->GetScrollPosition(), position);
}

// ---------------------------------------------------------------------------
// List markers, headings, rules, code, highlights

TEST_F(Layout, ListMarkersHangInTheIndent)
{
    // The bullet radius is 12 / 6 = 2. Its left edge is 8 + 24 - 6 - 2 = 24 and its top 4 + 9 - 2
    // - 1 = 10. The 18-wide "12." ends at U - U / 4 = 18 inside the indent, so it starts at x 8.
    Open("topic 1\nitem[indent=1] bullet\nitem[indent=1 num=12] numbered\n");
    auto r = Render();
    const std::vector<Call> circles = r->of(qgrec::CIRCLE);
    ASSERT_EQ(circles.size(), 1u);
    const int radius = LH / 6;
    EXPECT_EQ(circles[0].radius, radius);
    EXPECT_EQ(circles[0].x1, MX + U - U / 4 - radius);
    EXPECT_EQ(circles[0].y1, MY + 3 * LH / 4 - radius - 1);
    EXPECT_EQ(circles[0].colour, qgRGB(72, 80, 88));
    EXPECT_EQ(Lines(*r), (std::vector<Line>{{"bullet", MX + U, MY},
                                            {"12.", MX + U - U / 4 - 18, MY + LH},
                                            {"numbered", MX + U, MY + LH}}));
    EXPECT_EQ(r->text("12.").colour, qgRGB(72, 80, 88));
}

// The headings are 21, 16 and 12 high, each with LH / 4 = 3 below it. Later headings get 3 * LH /
// 2 = 18 above them, and [half] gives 6. So Second is at 4 + 21 + 3 + 18 = 46, Third at 46 + 16 +
// 3 + 18 = 83, and "after" at 83 + 12 + 3 + 6 = 104.
TEST_F(Layout, HeadingsTheirFontsAndSpacing)
{
    Open("topic 1\nhead Top\nhead[level=1] Second\nhead[level=2] Third\ntext[half] after\n");
    auto r = Render();
    const qgrec::Font top = r->text("Top").font, second = r->text("Second").font,
                      third = r->text("Third").font;
    EXPECT_EQ(std::make_tuple(top.points, top.bold, top.italic), std::make_tuple(19, true, false));
    EXPECT_EQ(std::make_tuple(second.points, second.bold, second.italic),
              std::make_tuple(14, true, false));
    EXPECT_EQ(std::make_tuple(third.points, third.bold, third.italic),
              std::make_tuple(10, true, true));
    // The heading at the top gets no space before it; the others get 18.
    const int afterTop = MY + 21 + LH / 4;
    const int secondY = afterTop + 3 * LH / 2;
    const int thirdY = secondY + 16 + LH / 4 + 3 * LH / 2;
    const int afterY = thirdY + 12 + LH / 4 + LH / 2;
    EXPECT_EQ(Lines(*r), (std::vector<Line>{{"Top", MX, MY},
                                            {"Second", MX, secondY},
                                            {"Third", MX, thirdY},
                                            {"after", MX, afterY}}));
}

TEST_F(Layout, AHeadingAtTheTopGetsOnlyTheHalfLineItAsksFor)
{
    // [half] puts LH / 2 = 6 above even the top heading, so it is drawn at y 10.
    Open("topic 1\nhead[half] Top\n");
    EXPECT_EQ(Lines(*Render()), (std::vector<Line>{{"Top", MX, MY + LH / 2}}));
}

TEST_F(Layout, RulesAndCodeBlocks)
{
    // The rule is drawn at y 4 + 3 = 7, 2 thick and across the full page width. The code block's
    // line is at 7 + 3 = 10 and starts at indent 1 (x 32). Its text and box start at y 12, and the
    // box is 12 high.
    Open("topic 1\nrule\ncode[indent=1] x = 1\n");
    auto r = Render();
    const std::vector<Call> lines = r->of(qgrec::LINE);
    ASSERT_EQ(lines.size(), 2u);
    const int ruleY = MY + LH / 4;
    EXPECT_EQ(std::make_tuple(lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2, lines[0].thickness),
              std::make_tuple(MX, ruleY, MX + 400, ruleY, 2));
    const int codeY = ruleY + LH / 4;
    EXPECT_EQ(std::make_tuple(lines[1].x1, lines[1].y1, lines[1].x2, lines[1].colour),
              std::make_tuple(MX + U, codeY, MX + 400, qgRGB(124, 177, 212)));
    EXPECT_EQ(r->text("x = 1").y1, codeY + 2);
    EXPECT_TRUE(r->text("x = 1").font.mono);
    // The code box reaches one indent unit further left, with the code
    // colour; code blocks carry no bar.
    const std::vector<Call> boxes = RectsOf(*r, qgRGB(215, 234, 248));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(std::make_tuple(boxes[0].x1, boxes[0].y1, boxes[0].x2, boxes[0].y2),
              std::make_tuple(MX + U, codeY + 2, MX + 400, codeY + 2 + LH));
}

// The first rectangle is the page fill, so it is skipped. Without an indent the box gets no bar.
// An indent adds an LH-wide bar, and the box starts one indent unit left of the text. A line break
// gives each line its own fill.
TEST_F(Layout, HighlightBoxesWithAndWithoutBar)
{
    struct Case {
        const char* source;
        std::vector<std::tuple<int, int, int, int, uint32_t>> rects;   // after the page fill
    };
    const uint32_t fill4 = qgRGB(253, 231, 233), bar4 = qgRGB(245, 163, 174);
    const uint32_t fill1 = qgRGB(215, 234, 248), bar1 = qgRGB(124, 177, 212);
    const Case cases[] = {
        {"text[hl=4] note", {{MX, MY, MX + 400, MY + LH, fill4}}},
        {"text[hl=4 indent=1] note",
         {{MX, MY, MX + 400, MY + LH, fill4}, {MX, MY, MX + LH, MY + LH, bar4}}},
        {"text[hl=1 indent=2] note",
         {{MX + U, MY, MX + 400, MY + LH, fill1}, {MX + U, MY, MX + U + LH, MY + LH, bar1}}},
        {"text[hl=4] one{br}two",
         {{MX, MY, MX + 400, MY + LH, fill4}, {MX, MY + LH, MX + 400, MY + 2 * LH, fill4}}},
        {"text[hl=5] {var v} value", {{MX, MY, MX + 400, MY + LH, qgRGB(255, 244, 206)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Open(std::string("variable v x\ntopic 1\n") + c.source + "\n");
        auto r = Render();
        std::vector<std::tuple<int, int, int, int, uint32_t>> rects;
        const std::vector<Call> all = r->of(qgrec::RECT);
        for (size_t i = 1; i < all.size(); ++i)
            rects.emplace_back(all[i].x1, all[i].y1, all[i].x2, all[i].y2, all[i].colour);
        EXPECT_EQ(rects, c.rects);
        delete frame;
        frame = nullptr;
    }
}

TEST_F(Layout, HighlightedTextKeepsAMarginInsideItsBox)
{
    // The right limit is the page width less two margins: 384 = 64 characters.
    Open("topic 1\ntext[hl=2] " + std::string(63, 'a') + " bb\n");
    auto r = Render();
    EXPECT_EQ(r->texts().size(), 2u);
    EXPECT_EQ(r->text("bb").y1, MY + LH);
}

// Kinds 0, 6 and 20 give the page colour. Kinds 1 and 3 share the blue pair. Kind 19 takes the
// colour given to SetCodeColour. Kinds 16 to 19 have no bar colour of their own, so the bar is the
// page colour.
TEST_F(Layout, HighlightColoursOfEveryKind)
{
    Open("topic 1\ntext x\n");
    view->SetCodeColour(qgRGB(1, 2, 3));
    const uint32_t page = qgRGB(255, 255, 250);
    const struct {
        int kind;
        uint32_t fill, bar;
    } kinds[] = {{0, page, page},
                 {1, qgRGB(215, 234, 248), qgRGB(124, 177, 212)},
                 {3, qgRGB(215, 234, 248), qgRGB(124, 177, 212)},
                 {4, qgRGB(253, 231, 233), qgRGB(245, 163, 174)},
                 {5, qgRGB(255, 244, 206), qgRGB(223, 210, 51)},
                 {6, page, page},
                 {16, qgRGB(124, 177, 212), page},
                 {17, qgRGB(215, 234, 248), page},
                 {18, qgRGB(232, 248, 255), page},
                 {19, qgRGB(1, 2, 3), page},
                 {20, page, page}};
    for (const auto& k : kinds) {
        EXPECT_EQ(view->highlightcolour(k.kind, false), k.fill) << k.kind;
        EXPECT_EQ(view->highlightcolour(k.kind, true), k.bar) << k.kind;
    }
}

// ---------------------------------------------------------------------------
// Tables

TEST_F(Layout, TableColumnsAreCentredAndRowsAlternate)
{
    // One header row and 25 data rows, enough to show the odd and even fills alternating.
    std::string source = "topic 1\nrow[header] Name | Value\n";
    for (int i = 0; i < 25; ++i)
        source += "row a | b\n";
    Open(source);
    auto r = Render();
    // Widths 24 and 30 round up to 36 each; the columns start at 12 and 72,
    // the right border is 132, and the table is moved right by 140.
    EXPECT_EQ(r->text("Name").x1, MX + 152);
    EXPECT_EQ(r->text("Value").x1, MX + 212);
    EXPECT_TRUE(r->text("Name").font.bold);
    EXPECT_FALSE(r->text("a").font.bold);

    const uint32_t head = qgRGB(124, 177, 212), odd = qgRGB(215, 234, 248),
                   even = qgRGB(232, 248, 255);
    std::vector<uint32_t> kinds;
    for (const Call& c : r->of(qgrec::RECT)) {
        if (c.colour == head || c.colour == odd || c.colour == even) {
            kinds.push_back(c.colour);
            EXPECT_EQ(std::make_tuple(c.x1, c.x2, c.y2 - c.y1), std::make_tuple(MX + 140, MX + 248, LH));
        }
    }
    // One fill for the header and 25 for the rows. The first data row, i = 1, takes the odd
    // colour.
    ASSERT_EQ(kinds.size(), 26u);
    EXPECT_EQ(kinds[0], head);
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(kinds[i], i % 2 ? odd : even) << "row " << i;
}

TEST_F(Layout, TableColumnPositions)
{
    struct Case {
        std::vector<int> widths;   // measured, from entry 1
        int pageWidth;
        std::vector<int> expected;   // entries 0 on
    };
    const Case cases[] = {
        {{24, 30}, 400, {152, 212, 272, 0}},
        {{1}, 0, {12, 48, 0}},               // wider than the page: not centred
        {{12}, 60, {12 + 6, 60 + 6, 0}},     // an exact multiple still grows
        {{}, 100, {12 + 50, 0}},
    };
    for (const Case& c : cases) {
        // Entry 0 is left at zero and the measured widths go in from entry 1. The call turns the
        // array into column positions in place, and a 0 marks the end.
        int columns[QG_TABLE_ENTRIES] = {};
        for (size_t k = 0; k < c.widths.size(); ++k)
            columns[k + 1] = c.widths[k];
        qgTableColumnPositions(columns, QG_TABLE_ENTRIES, LH, c.pageWidth);
        EXPECT_EQ(std::vector<int>(columns, columns + c.expected.size()), c.expected);
    }
    // All 15 columns filled: the walk stays inside the 16 entries.
    int full[QG_TABLE_ENTRIES];
    // No entry is zero, so the walk finds no end marker and must stop at the array's last entry.
    for (int& e : full)
        e = 5;
    qgTableColumnPositions(full, QG_TABLE_ENTRIES, LH, 100000);
    EXPECT_LT(full[14], full[15]);
}

TEST_F(Layout, AnEmptyCellKeepsTheRowOnOneLine)
{
    // The empty middle cell still counts as a column, so "z" lines up with "zz" in the third
    // column.
    Open("topic 1\nrow x | | z\nrow xx | yy | zz\n");
    auto r = Render();
    EXPECT_EQ(r->text("x").y1, MY);
    EXPECT_EQ(r->text("z").y1, MY);
    EXPECT_EQ(r->text("z").x1, r->text("zz").x1);
    EXPECT_EQ(r->text("xx").y1, MY + LH);
}

TEST_F(Layout, RowsEndingInAnEmptyCellTakeTheirHeight)
{
    // The image is 20 pixels high, the value and the text one line.
    const std::vector<TestPicture> pictures = {{1, 0, 30, 20, 4, {10, 20, 30, 128}}};
    struct Case {
        const char* row;
        int height;
    };
    const Case cases[] = {
        {"row x |", LH},
        {"row | |", LH},
        {"row |", LH},
        {"row {img 1} |", 20},
        {"row x | {img 1} |", 20},
        {"row {var v} |", LH},
        {"row x | {var v} | |", LH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string head = "variable v value\nimage 1 0 a.png\ntopic 1\n";
        // What follows the row starts below it, a row or a paragraph...
        for (const char* next : {"row next | n", "text next"}) {
            Open(head + c.row + "\n" + next + "\n", 400, 300, pictures);
            EXPECT_EQ(Render()->text("next").y1, MY + c.height) << next;
            delete frame;
            frame = nullptr;
        }
        // ...and a page that ends with the row reaches one line below it.
        Open(head + c.row + "\n", 400, 10, pictures);
        Render();
        // The page ends one line below the row, so the range is MY + height + LH.
        EXPECT_EQ(view->GetScrollRange(), MY + c.height + LH);
        delete frame;
        frame = nullptr;
    }
}

TEST_F(Layout, ARepaintLaysOutOnlyTheTableRowsInTheWindow)
{
    std::string source = "topic 1\ntext before\nrow[header] Name | Value\n";
    for (int i = 0; i < 200; ++i)
        source += "row r" + std::to_string(i) + " | v" + std::to_string(i) + "\n";
    // With 200 rows, and "before" plus the header above them, row r100 starts at MY + 102 * LH.
    // Scrolling by 102 * LH puts it at the window's top, y 4.
    Open(source + "text after\n", 400, 120);
    const Call first = Render()->text("r0");
    view->ScrollTo(102 * LH, true);
    auto r = Render();
    // Ten lines fit the window; the rows around them are passed over.
    EXPECT_LE(r->texts().size(), 2 * 12u);
    const Call shown = r->text("r100");
    EXPECT_EQ(shown.y1, MY);
    EXPECT_EQ(shown.x1, first.x1);   // the table's columns, measured over all rows
    // Row r100 is the 101st data row: an odd one.
    bool boxed = false;
    for (const Call& c : RectsOf(*r, qgRGB(215, 234, 248)))
        boxed = boxed || c.y1 == MY;
    EXPECT_TRUE(boxed);
}

TEST_F(Layout, ARowWithMoreCellsThanColumnsStaysInBounds)
{
    QgcDocument source;
    QgcTopic topic;
    topic.id = 1;
    QgcParagraph row;
    // A table row with 20 cells, more than the QG_TABLE_ENTRIES column entries can hold. Both rows
    // are the same, so every cell is measured twice.
    row.type = QPAR_TABLE;
    for (int i = 0; i < 20; ++i) {
        if (i > 0) {
            row.codes.push_back({QFMT_CELL, 0, 0, uint32_t(row.text.size())});
            row.text += ' ';
        }
        row.text += char('a' + i);
    }
    row.codes.push_back({QFMT_END, 0, 0, uint32_t(row.text.size())});
    topic.paragraphs = {row, row};
    source.topics.push_back(topic);
    doc = WriteDocument(source);
    OpenBytes(2000);
    auto r = Render();
    // Cells 0 to 14 have their columns; the rest follow the last one.
    EXPECT_LT(r->text("n").x1, r->text("o").x1);
    EXPECT_EQ(r->text("a").y1, MY);
}

TEST_F(Layout, ImagesInTablesAndText)
{
    // Picture 1 is 30 by 20 with alpha. Picture 2 is 50 by 10 with three channels.
    const std::vector<TestPicture> pictures = {{1, 0, 30, 20, 4, {10, 20, 30, 128}},
                                               {2, 0, 50, 10, 3, {1, 2, 3, 0}}};
    Open("image 1 0 a.png\nimage 2 0 b.png\n"
         "topic 1\nrow cell | {img 1}\ntext {img 2 right}\ntext[hl=4] {img 2 centre}\n",
         400, 300, pictures);
    auto r = Render();
    const std::vector<Call> images = r->of(qgrec::IMAGE);
    ASSERT_EQ(images.size(), 3u);
    // Columns: "cell" 24 -> 36, the image 30 -> 36; the row is 20 high.
    EXPECT_EQ(std::make_tuple(images[0].x1, images[0].y1, images[0].channels),
              std::make_tuple(MX + 140 + 72, MY, 4));
    EXPECT_EQ(images[0].background, qgRGB(215, 234, 248));
    // The right-aligned picture ends at the page's right: 400 - 50 = 350. It starts below the
    // 20-high row.
    EXPECT_EQ(std::make_tuple(images[1].x1, images[1].y1), std::make_tuple(MX + 350, MY + 20));
    EXPECT_EQ(images[1].background, qgRGB(255, 255, 250));
    // The centred picture starts at (400 - 50) / 2 = 175, at y 20 + 10 after the line above it. It
    // is drawn over the highlight's fill colour.
    EXPECT_EQ(std::make_tuple(images[2].x1, images[2].y1), std::make_tuple(MX + 175, MY + 30));
    EXPECT_EQ(images[2].background, qgRGB(253, 231, 233));
}

// ---------------------------------------------------------------------------
// Page height, scrolling and the row cache

TEST_F(Layout, PageHeightOfATopicWithoutVisibleParagraphs)
{
    // Topic 1's only paragraph needs context 4, which is not set, and topic 2 is empty. Both pages
    // therefore have no height at all.
    Open("topic 1\ntext[any=4] hidden\ntopic 2\n", 400, 300);
    for (int id : {1, 2}) {
        ASSERT_TRUE(view->SetTopic(id));
        Render();
        EXPECT_EQ(view->GetScrollRange(), 0) << id;
        EXPECT_EQ(view->GetPageSize(), 0) << id;
    }
    // A window lower than the margin and one line scrolls over that height.
    view->SetSize(0, 0, 416, 10);
    Render();
    EXPECT_EQ(view->GetScrollRange(), MY + LH);
    EXPECT_EQ(view->GetPageSize(), 10);
}

// Line i is at page y MY + i * LH. The variable v gives the callers something to change.
std::string ManyLines(int count, const std::string& extra = "")
{
    std::string source = "variable v x\ntopic 1\n";
    for (int i = 0; i < count; ++i)
        source += "text line " + std::to_string(i) + "\n";
    return source + extra;
}

TEST_F(Layout, ScrolledPagesSkipParagraphsAboveAndBelowTheWindow)
{
    Open(ManyLines(100), 400, 120);
    Render();
    EXPECT_EQ(view->GetScrollRange(), MY + 100 * LH + LH);
    view->ScrollTo(50 * LH, true);
    auto r = Render();
    // Only the lines that meet the window are drawn, at their page positions.
    const std::vector<Call> texts = r->texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_LE(texts.size(), 12u);
    EXPECT_EQ(r->text("line 50").y1, MY);
    EXPECT_EQ(view->GetScrollRange(), MY + 100 * LH + LH);
}

TEST_F(Layout, AResizeBringsThePositionBackIntoThePage)
{
    Open(ManyLines(100), 400, 120);
    Render();
    view->ScrollTo(view->GetScrollRange(), true);
    Render();
    // With 1216 high and a 120-high window, the last position is 1096.
    const int page = MY + 100 * LH + LH;
    ASSERT_EQ(view->GetScrollPosition(), page - 120);

    struct Case {
        int clientHeight;
        int position;       // afterwards
        const char* line;   // drawn at y in the window
        int y;
    };
    const Case cases[] = {
        // Taller: the page's end stays at the window's bottom.
        {300, page - 300, "line 99", 300 - 2 * LH},
        // Lower again: the position stays.
        {200, page - 300, "line 90", MY + 90 * LH - (page - 300)},
        // The whole page fits.
        {2000, 0, "line 99", MY + 99 * LH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientHeight);
        view->SetSize(0, 0, 400 + 2 * MX, c.clientHeight);
        // The first render applies the new size. The second one provides the drawn positions.
        Render();
        EXPECT_EQ(view->GetScrollPosition(), c.position);
        EXPECT_EQ(Render()->text(c.line).y1, c.y);
    }
}

TEST_F(Layout, SettersThatChangeHeightsLayTheWholePageOutAgain)
{
    struct Case {
        const char* name;
        std::function<void(wxQuickGuide*)> change;
        int delta;   // of the page height
    };
    const Case cases[] = {
        {"context mask", [](wxQuickGuide* v) { v->SetContext(0); }, 5 * LH},
        {"single flag", [](wxQuickGuide* v) { v->SetContextMask(1); }, 5 * LH},
        {"top margin", [](wxQuickGuide* v) { v->SetMargins(MX, MY + 10); }, 10},
        {"font size", [](wxQuickGuide* v) { v->SetFontSize(20); }, 63 * 10},
        {"variable", [](wxQuickGuide* v) { v->SetVariable("v", std::string(100, 'v')); }, LH},
        {"proportional face", [](wxQuickGuide* v) { v->SetFontFace("Wide", false); }, LH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The conditional paragraph, the variable and the long line lie far
        // below the window.
        std::string words = "text";
        for (int i = 0; i < 10; ++i)
            words += " abcd";
        // 62 lines are visible, so the range is 4 + 744 + 12 = 760. Setting bit 0 shows the five
        // hidden lines. The 100-character value makes "a ..." 612 wide, so it wraps onto one more
        // line. The 49-character last line wraps under the wider face.
        Open(ManyLines(60, "text[any=1] a{br}b{br}c{br}d{br}e\ntext a {var v}\n" + words + "\n"),
             400, 120);
        Render();
        const int before = view->GetScrollRange();
        ASSERT_EQ(before, MY + 62 * LH + LH);
        c.change(view);
        Render();
        EXPECT_EQ(view->GetScrollRange(), before + c.delta);
        delete frame;
        frame = nullptr;
    }
}

TEST_F(Layout, FlagNumbersAreTakenModulo32)
{
    Open("topic 1\ntext x\n");
    // 35 mod 32 = 3 and -1 gives 31. ClearContext(-29) clears bit 3, since -29 + 32 = 3.
    view->SetContext(35);
    EXPECT_EQ(view->GetContextMask(), 1u << 3);
    view->SetContext(-1);
    EXPECT_EQ(view->GetContextMask(), (1u << 3) | (1u << 31));
    view->ClearContext(-29);
    EXPECT_EQ(view->GetContextMask(), 1u << 31);
    view->ClearContext(31);
    EXPECT_EQ(view->GetContextMask(), 0u);
}

TEST_F(Layout, DpiChangesRemakeFontsAndPickImages)
{
    const std::vector<TestPicture> pictures = {{1, 96, 4, 3, 3, {1, 1, 1, 0}},
                                               {1, 144, 6, 5, 3, {2, 2, 2, 0}}};
    Open("image 1 96 a.png\nimage 1 144 b.png\ntopic 1\ntext {img 1}\n", 400, 300, pictures);
    EXPECT_EQ(Render()->of(qgrec::IMAGE)[0].x2, 4);
    qgrec::fontsMade.clear();
    // Setting the DPI already in use makes no fonts. A new DPI makes two fonts at that value and
    // chooses the picture made for it, which is 6 wide instead of 4.
    view->SetDPI(96);
    EXPECT_TRUE(qgrec::fontsMade.empty());
    view->SetDPI(144);
    ASSERT_EQ(qgrec::fontsMade.size(), 2u);
    EXPECT_EQ(qgrec::fontsMade[0].dpi, 144);
    EXPECT_EQ(Render()->of(qgrec::IMAGE)[0].x2, 6);
}

// ---------------------------------------------------------------------------
// Search hits

TEST_F(Layout, SearchHitsArePaintedBehindTheirText)
{
    Open("topic 1\ntext abc xabc\ntext none\ntopic -1\ntext abc in the contents\n");
    // The search covers every topic: "abc" and "xabc" in topic 1 plus the contents topic's "abc"
    // make 3 hits. Only the shown topic's two hits are filled: 0 to 18, and characters 5 to 8 of
    // "abc xabc" at 30 to 48.
    EXPECT_EQ(view->Search("abc", true, false), 3);
    auto r = Render();
    const std::vector<Call> fills = RectsOf(*r, qgRGB(240, 240, 176));
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(std::make_tuple(fills[0].x1, fills[0].y1, fills[0].x2, fills[0].y2),
              std::make_tuple(MX, MY, MX + 18, MY + LH));
    EXPECT_EQ(std::make_tuple(fills[1].x1, fills[1].x2), std::make_tuple(MX + 30, MX + 48));
    // The text lies on top of the fills.
    size_t lastFill = 0, text = 0;
    // The fills must be drawn before the text, so the last fill call comes earlier than the text
    // call.
    for (size_t i = 0; i < r->calls.size(); ++i) {
        if (r->calls[i].kind == qgrec::RECT && r->calls[i].colour == qgRGB(240, 240, 176))
            lastFill = i;
        if (r->calls[i].kind == qgrec::TEXT && r->calls[i].text == "abc xabc")
            text = i;
    }
    EXPECT_LT(lastFill, text);
}

TEST_F(Layout, TheContentsTopicShowsOnlyItsOwnHits)
{
    Open("topic 1\ntext target word\ntopic -1\ntext nothing here\ntext target\n");
    // One hit in topic 1 and one in the contents topic. Only the contents topic's second paragraph
    // is filled, at MY + LH.
    ASSERT_EQ(view->Search("target", true, false), 2);
    ASSERT_TRUE(view->SetTopic(-1));
    auto r = Render();
    const std::vector<Call> fills = RectsOf(*r, qgRGB(240, 240, 176));
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].y1, MY + LH);
    EXPECT_TRUE(view->HasSearchHitsAt(view->TopicIndexOf(-1)));
    view->Search("word", true, false);
    EXPECT_FALSE(view->HasSearchHitsAt(view->TopicIndexOf(-1)));
    // With -1 this asks about any topic, not only the contents topic, so topic 1's "word" hit is
    // enough to make it true.
    EXPECT_TRUE(view->HasSearchHits(-1));   // any topic
    EXPECT_TRUE(RectsOf(*Render(), qgRGB(240, 240, 176)).empty());
}

// The topics with hits, found in one pass over the hit list, are those
// that each topic's own look-up answers for.
TEST_F(Layout, TheTopicsWithHitsAreThoseEachTopicHolds)
{
    Open("topic 1\ntext alpha beta\ntopic 2\ntext gamma\ntopic -1\ntext alpha\n"
         "topic 7\ntext beta gamma beta\ntopic 3\ntext nothing\n");
    for (const char* pattern : {"alpha", "beta", "gamma", "a", "zzz", ""}) {
        view->Search(pattern, true, false);
        const std::vector<bool> withHits = view->TopicsWithSearchHits();
        ASSERT_EQ(int(withHits.size()), view->GetTopicCount()) << pattern;
        for (int i = 0; i < view->GetTopicCount(); ++i)
            EXPECT_EQ(withHits[size_t(i)], view->HasSearchHitsAt(i)) << pattern << ", topic " << i;
    }
    view->Search("beta", true, false);
    // "beta" occurs only in topic 1 (index 0) and topic 7 (index 3).
    EXPECT_EQ(view->TopicsWithSearchHits(), std::vector<bool>({true, false, false, true, false}));
}

TEST_F(Layout, AHitSpanningALineBreakIsPaintedOnBothLines)
{
    // At width 60 the text breaks after "bbbb". The hit is filled from 30 to 54 on the first line
    // and from 8 to 32 on the second.
    Open("topic 1\ntext aaaa bbbb cccc\n", 60);
    ASSERT_EQ(view->Search("bbbb cccc", true, false), 1);
    const std::vector<Call> fills = RectsOf(*Render(), qgRGB(240, 240, 176));
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(std::make_tuple(fills[0].x1, fills[0].x2, fills[0].y1),
              std::make_tuple(MX + 30, MX + 54, MY));
    EXPECT_EQ(std::make_tuple(fills[1].x1, fills[1].x2, fills[1].y1),
              std::make_tuple(MX, MX + 24, MY + LH));
}

TEST_F(Layout, ScrollingToTheFirstHitFindsItOffScreen)
{
    Open(ManyLines(100), 400, 120);
    Render();
    ASSERT_EQ(view->Search("line 70", true, false), 1);
    view->SetScrollToHit(true);
    Render();
    EXPECT_EQ(view->GetScrollPosition(), MY + 70 * LH);
}

// ---------------------------------------------------------------------------
// Documents, topics, variables

TEST_F(Layout, VariablesAreDrawnAndCanBeChanged)
{
    Open("variable Product M2200\ntopic 1\ntext The {var Product} dongle\n");
    EXPECT_EQ(Lines(*Render()),
              (std::vector<Line>{{"The ", MX, MY}, {"M2200", MX + 24, MY}, {" dongle", MX + 54, MY}}));
    EXPECT_EQ(view->GetVariable("Product"), "M2200");
    EXPECT_TRUE(view->SetVariable("Product", wxString::FromUTF8("Größe")));
    EXPECT_EQ(view->GetVariable("Product"), wxString::FromUTF8("Größe"));
    EXPECT_EQ(view->GetVariableAt(0), wxString::FromUTF8("Größe"));
    EXPECT_EQ(Render()->text(" dongle").x1, MX + 24 + 30);
    // An unknown name adds a new variable after the existing ones. Unknown names and indices give
    // an empty string.
    EXPECT_TRUE(view->SetVariable("New", "n"));
    EXPECT_EQ(view->GetVariableAt(1), "n");
    EXPECT_EQ(view->GetVariable("Missing"), "");
    EXPECT_EQ(view->GetVariableAt(5), "");
}

TEST_F(Layout, ANewViewShowsTheFirstTopicAtItsTop)
{
    Open("topic 5\nhead Five\ntopic 1\nhead One\ntopic -1\nhead Contents\n");
    // The view starts at the first topic in document order, 5, not the lowest id.
    EXPECT_EQ(view->GetTopic(), 5);
    EXPECT_EQ(view->GetTopicIndex(), 0);
    EXPECT_EQ(view->GetContextMask(), 0u);
    EXPECT_EQ(view->GetFirstTopic(), 5);
    EXPECT_EQ(view->NextTopic(5), 1);
    // -1 here is ambiguous: it is both the "no next topic" answer and the contents topic's id.
    // TopicIndexOf shows that a real topic, at index 2, follows topic 1.
    EXPECT_EQ(view->NextTopic(1), -1);   // the contents topic's id
    EXPECT_EQ(view->TopicIndexOf(view->NextTopic(1)), 2);
    EXPECT_EQ(view->NextTopic(-1), -1);
    EXPECT_EQ(view->NextTopic(42), -1);
    EXPECT_EQ(view->GetTopicCount(), 3);
    EXPECT_EQ(Render()->text("Five").y1, MY);
    EXPECT_EQ(view->GetScrollPosition(), 0);
}

TEST_F(Layout, SetTopicNamesTheParentAfterTheHeading)
{
    Open("topic 1\nhead Erste Seite\ntopic 2\ntopic 3\nhead Third\n");
    // The frame is labelled with the topic's heading. A topic without a heading empties the label,
    // and a failed SetTopic leaves both the label and the topic as they were.
    EXPECT_TRUE(view->SetTopic(3));
    EXPECT_EQ(frame->GetLabel(), "Third");
    EXPECT_TRUE(view->SetTopic(2));
    EXPECT_EQ(frame->GetLabel(), "");
    EXPECT_FALSE(view->SetTopic(9));
    EXPECT_EQ(frame->GetLabel(), "");
    EXPECT_EQ(view->GetTopic(), 2);
}

TEST_F(Layout, ABadDocumentShowsNothing)
{
    // Bytes the view does not accept as a document. The view draws nothing, reports no topic and
    // finds nothing.
    doc = {'X', 'Y', 'Z', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    OpenBytes();
    Recorder r;
    EXPECT_FALSE(view->renderpage(r.graphics()));
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(view->GetTopic(), -1);
    EXPECT_EQ(view->GetFirstTopic(), -1);
    EXPECT_EQ(view->GetTopicIndex(), -1);
    EXPECT_EQ(view->Search("x", true, true), 0);
}

TEST_F(Layout, ADifferentDocumentResetsEverythingOfTheOldOne)
{
    Open("variable v old\ntopic 1\nhead One\ntext {link 2}two{/link} {var v}\n"
         "topic 2\nhead Two\n" +
         ManyLines(40).substr(ManyLines(0).size()));
    Render();
    // The heading is 21 high with 3 below it, so the link line starts at page y 28 and the click
    // at y 30 hits "two".
    Click(MX + 2, MY + 21 + 3 + 2);
    ASSERT_EQ(view->GetTopic(), 2);
    Render();
    view->ScrollTo(100, true);
    ASSERT_EQ(view->Search("One", true, false), 1);
    ASSERT_TRUE(view->HistoryEntry(1, nullptr, nullptr, nullptr));

    const std::vector<unsigned char> other =
        CompileDocument("variable w new\ntopic 7\nhead Seven\ntext {link 8}eight{/link}\n"
                        "topic 8\nhead Eight\n");
    // Topic, scroll position, search, history, variables and the frame's label must all come from
    // the new document. The old variable v is gone and w is at index 0.
    view->SetContent(other.data());
    EXPECT_EQ(view->GetContent(), other.data());
    EXPECT_EQ(view->GetTopic(), 7);
    EXPECT_EQ(view->GetScrollPosition(), 0);
    EXPECT_EQ(view->GetSearchText(), "");
    EXPECT_FALSE(view->HasSearchHits(-1));
    EXPECT_FALSE(view->HistoryEntry(0, nullptr, nullptr, nullptr));
    EXPECT_EQ(view->GetVariable("v"), "");
    EXPECT_EQ(view->GetVariableAt(0), "new");
    EXPECT_EQ(frame->GetLabel(), "Seven");
    // The old document's hot spot at this place is gone: the click reaches
    // the new page's link.
    Render();
    Click(MX + 2, MY + 21 + 3 + 2);
    EXPECT_EQ(view->GetTopic(), 8);
    // The same document again changes nothing.
    view->SetContent(other.data());
    EXPECT_EQ(view->GetTopic(), 8);
}

// ---------------------------------------------------------------------------
// History

TEST_F(Layout, PaintingRecordsTopicsAndScrollPositionsInTheHistory)
{
    // A window 100 high over 50 lines leaves room to scroll to 60.
    Open(ManyLines(50) + "topic 2\nhead Two\ntopic -1\nhead Contents\n", 400, 100);
    Render();
    view->ScrollTo(60, true);
    Render();
    ASSERT_TRUE(view->SetTopic(2));
    Render();
    ASSERT_TRUE(view->SetTopic(-1));
    Render();
    int32_t topic = 0, scroll = 0;
    const char* heading = nullptr;
    // Entry 0 is the most recent topic, 2, and entry 1 is topic 1 at scroll 60. Topic 1 has no
    // heading, so its first line stands for one. The contents topic is never recorded, so there is
    // no third entry.
    ASSERT_TRUE(view->HistoryEntry(0, &topic, &scroll, &heading));
    EXPECT_EQ(topic, 2);
    EXPECT_STREQ(heading, "Two");
    ASSERT_TRUE(view->HistoryEntry(1, &topic, &scroll, &heading));
    EXPECT_EQ(std::make_pair(topic, scroll), std::make_pair(1, 60));
    EXPECT_STREQ(heading, "line 0");
    EXPECT_FALSE(view->HistoryEntry(2, &topic, &scroll, &heading));
    // The contents topic has no entry to remember its position in.
    EXPECT_FALSE(view->RememberPosition());
}

TEST_F(Layout, HistoryGoToTakesTheEntryOutUnlessItIsShown)
{
    Open("topic 1\nhead One\ntopic 2\nhead Two\ntopic 3\nhead Three\n");
    for (int id : {1, 2, 3}) {
        ASSERT_TRUE(view->SetTopic(id));
        Render();
    }
    int32_t topic = 0, scroll = 0;
    // After visiting 1, 2 and 3 the history reads 3, 2, 1. Going to entry 0, the topic shown,
    // keeps it. Going to entry 2 returns topic 1 and removes it, so index 2 is out of range
    // afterwards.
    EXPECT_TRUE(view->HistoryGoTo(0, &topic, &scroll));
    EXPECT_EQ(topic, 3);
    EXPECT_TRUE(view->HistoryEntry(2, nullptr, nullptr, nullptr));
    EXPECT_TRUE(view->HistoryGoTo(2, &topic, &scroll));
    EXPECT_EQ(topic, 1);
    EXPECT_FALSE(view->HistoryEntry(2, nullptr, nullptr, nullptr));
    for (int bad : {-1, 2, 16, 0x7FFE})
        EXPECT_FALSE(view->HistoryGoTo(bad, &topic, &scroll)) << bad;
}

} // namespace
