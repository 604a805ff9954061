/*
 * Tests the tab-separated text form of a block design, where each block is one line holding its
 * tool id, position, child count and values, and its children's lines follow it. The fixture
 * builds a three-tool list and an empty sheet. Load and Save run the whole-text reader and writer
 * with audio off, and Line puts a tool's id and a TAB in front of the rest of a line. The tests
 * cover how values are quoted, how nesting is read, damaged input, limits on positions and depth,
 * the nesting measure, the compact undo text, audio and model lines, and a KeepingReader that
 * reuses the blocks of unchanged lines.
 */
#include "TestTools.h"
#include "Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

class DesignTextTest : public ::testing::Test {
protected:
    // Names pushed into sysfuncs change how values are quoted, so they are cleared around every
    // test to keep tests from affecting each other.
    void SetUp() override { sysfuncs.clear(); }
    void TearDown() override { sysfuncs.clear(); }

    // Reads a whole text into the sheet, without audio.
    void Load(const wxString& text)
    {
        // The track list and playlist flag are out-parameters of the reader; with audio off they
        // are discarded.
        wxArrayString tracks;
        bool playlist = false;
        UnSerializeAll(text, sheet.root, tools.head, false, tracks, playlist);
    }
    wxString Save() const { return SerializeAll(sheet.root, false, wxArrayString(), false); }
    // For a tool with id 3 and a rest of "0 0\t0\n" this gives "3\t0 0\t0\n".
    wxString Line(const ToolInfo* tool, const wxString& rest) const
    {
        return wxString::Format("%d\t", tool->id) + rest;
    }

    // Members are initialised in declaration order, so tools must stay declared before the three
    // Add calls that use it.
    ToolList tools;
    // sound takes three values, flowIf takes one and event takes none; the tests rely on these
    // counts.
    ToolInfo* sound = tools.Add(MakeTool("action", "sound", {{"a", ""}, {"b", ""}, {"c", ""}}));
    ToolInfo* flowIf = tools.Add(MakeTool("flow", "if", {{"var", ""}}));
    ToolInfo* event = tools.Add(MakeTool("event", "button"));
    Sheet sheet;
};

// Bare values are plain integers with an optional sign or leading zeros, empty text, true/false in
// any case, and names in sysfuncs matched without case ("gettime" against "GetTime"). Anything
// else, even "1.5", is quoted, and an inner quote is doubled. A TAB becomes one space and CR LF
// becomes two spaces, so those values read back changed.
TEST_F(DesignTextTest, ValuesAreQuotedUnlessNumericOrReserved)
{
    sysfuncs.push_back("GetTime");
    // value is what is set, written is how it appears in the line, and readBack is the value after
    // reading the line again.
    const struct {
        const char* value;
        const char* written;
        const char* readBack;
    } cases[] = {
        {"5", "5", "5"},
        {"hello", "\"hello\"", "hello"},
        {"", "", ""},
        {"true", "true", "true"},
        {"FALSE", "FALSE", "FALSE"},
        {"gettime", "gettime", "gettime"},
        {"-12", "-12", "-12"},
        {"+3", "+3", "+3"},
        {"007", "007", "007"},
        {"1.5", "\"1.5\"", "1.5"},
        {"\"", "\"\"\"", "\""},
        {"\"q\"", "\"\"q\"\"", "\"q\""},
        {"a\tb", "\"a b\"", "a b"},
        {"two\r\nlines", "\"two  lines\"", "two  lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Block block;
        block.m_tool = sound;
        block.m_x = 10;
        block.m_y = -4;
        block.SetParam(0, wxString::FromUTF8(c.value));
        const wxString text = Serialize(&block);
        // Line layout: "x y", TAB, child count, TAB, then the three values separated by TABs. The
        // two unset values leave two empty fields before the LF.
        EXPECT_EQ(text, Line(sound, "10 -4\t0\t") + c.written + "\t\t\n");
        size_t consumed = 0;
        // The reader returns an owned block or null, and reports in consumed how many characters
        // it read.
        std::unique_ptr<Block> back(UnSerialize(text, consumed, &tools.head));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(consumed, text.length());
        EXPECT_EQ(back->m_x, 10);
        EXPECT_EQ(back->m_y, -4);
        EXPECT_EQ(back->GetParam(0), wxString::FromUTF8(c.readBack));
        // The value list always has the tool's three entries, even though only the first was set.
        EXPECT_EQ(back->m_params.size(), 3u);
        EXPECT_TRUE(back->m_checked);
    }
}

TEST_F(DesignTextTest, ThreeValuesRoundTrip)
{
    Block block;
    block.m_tool = sound;
    block.SetParam(0, "5");
    block.SetParam(1, "hello");
    block.SetParam(2, "");
    const wxString text = Serialize(&block);
    EXPECT_EQ(text, Line(sound, "0 0\t0\t5\t\"hello\"\t\n"));
    size_t consumed = 0;
    std::unique_ptr<Block> back(UnSerialize(text, consumed, &tools.head));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetParam(0), "5");
    EXPECT_EQ(back->GetParam(1), "hello");
    EXPECT_EQ(back->GetParam(2), "");
}

// A fourth value beyond the tool's three is kept in m_params (read without its quotes), but
// Serialize writes only the tool's own three.
TEST_F(DesignTextTest, ExtraValuesAreKeptButNotWrittenAgain)
{
    const wxString text = Line(sound, "1 2\t0\t1\t2\t3\t\"four\"\n");
    size_t consumed = 0;
    std::unique_ptr<Block> back(UnSerialize(text, consumed, &tools.head));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->m_params.size(), 4u);
    EXPECT_EQ(back->m_params[3], "four");
    EXPECT_EQ(Serialize(back.get()), Line(sound, "1 2\t0\t1\t2\t3\n"));
}

TEST_F(DesignTextTest, NestingRoundTripsAndCountsConsumedCharacters)
{
    // The if block announces two children, so exactly its next two lines become its children.
    const wxString ifBlock = Line(flowIf, "8 26\t2\t\"x\"\n") + Line(sound, "8 26\t0\t1\t2\t3\n")
        + Line(sound, "8 60\t0\t4\t5\t6\n");
    const wxString top = Line(sound, "300 10\t0\t\t\t\n");
    size_t consumed = 0;
    std::unique_ptr<Block> b(UnSerialize(ifBlock + top, consumed, &tools.head));
    ASSERT_NE(b, nullptr);
    // Reading stops at the end of the subtree, so the following top-level line is not consumed.
    EXPECT_EQ(consumed, ifBlock.length());
    EXPECT_EQ(b->CountChildren(), 2);
    // m_children acts as a head node whose m_next is the first child, the same way sheet.root
    // heads the top-level chain.
    EXPECT_EQ(b->m_children->m_next->m_parent, b.get());

    Load(ifBlock + top);
    EXPECT_EQ(Save(), ifBlock + top);
    ASSERT_NE(sheet.root.m_next, nullptr);
    // Top-level blocks have no parent.
    EXPECT_EQ(sheet.root.m_next->m_next->m_parent, nullptr);
}

// Each line that gives no block is still consumed through its LF, or to the end of the text when
// there is none. For example "99\t0 0\t0\n" is all 9 characters.
TEST_F(DesignTextTest, LinesThatGiveNoBlock)
{
    const struct {
        const char* name;
        wxString text;
        size_t consumed;
    } cases[] = {
        {"no TAB", "12345\n", 6},
        {"empty line", "\n", 1},
        {"two fields", Line(sound, "0 0\n"), Line(sound, "0 0\n").length()},
        {"unknown id", "99\t0 0\t0\n", 9},
        {"last line without LF", "junk", 4},
    };
    for (const auto& c : cases) {
        size_t consumed = 0;
        EXPECT_EQ(UnSerialize(c.text, consumed, &tools.head), nullptr) << c.name;
        EXPECT_EQ(consumed, c.consumed) << c.name;
    }
    size_t consumed = 0;
    // Without a tool list no line can give a block.
    EXPECT_EQ(UnSerialize(Line(sound, "0 0\t0\n"), consumed, nullptr), nullptr);
}

TEST_F(DesignTextTest, UnknownToolSkipsItsWholeSubtree)
{
    // An unknown block with two children (one of them with a child of its
    // own) inside a known parent, followed by the parent's real child.
    const wxString text = Line(flowIf, "0 0\t2\t\n") + "99\t0 0\t2\n" + Line(sound, "0 0\t1\n")
        + Line(sound, "0 0\t0\n") + Line(sound, "0 0\t0\n") + Line(sound, "5 5\t0\t\"kept\"\n")
        + Line(event, "7 7\t0\n");
    Load(text);
    Block* parent = sheet.root.m_next;
    ASSERT_NE(parent, nullptr);
    // The parent's count of two included the unknown block. Its whole three-line subtree is
    // dropped, so only "kept" remains, and the event after it is still read as top level.
    ASSERT_EQ(parent->CountChildren(), 1);
    EXPECT_EQ(parent->m_children->m_next->GetParam(0), "kept");
    ASSERT_NE(parent->m_next, nullptr);
    EXPECT_EQ(parent->m_next->m_tool, event);
    EXPECT_EQ(parent->m_next->m_next, nullptr);
}

TEST_F(DesignTextTest, DamagedTextEndsSafely)
{
    // A huge child count with nothing after it must not loop for ages.
    size_t consumed = 0;
    // The count announces far more children than the text holds; reading ends at the end of the
    // text with no children, instead of looping once per announced child.
    std::unique_ptr<Block> huge(UnSerialize(Line(flowIf, "0 0\t2147483647\t\n"), consumed, &tools.head));
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->CountChildren(), 0);

    // Truncated: fewer child lines than announced, last line cut short.
    const wxString truncated = Line(flowIf, "0 0\t3\t\n") + Line(sound, "0 0\t0\t1\n") + Line(sound, "0 0\t0\t\"ab");
    consumed = 0;
    std::unique_ptr<Block> cut(UnSerialize(truncated, consumed, &tools.head));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(consumed, truncated.length());
    EXPECT_EQ(cut->CountChildren(), 2);

    // Negative and unreadable counts mean no children.
    consumed = 0;
    // "x" cannot be read as a position, so m_x stays 0. A count of -5 gives no children, so the
    // sound line is not taken as a child.
    std::unique_ptr<Block> negative(UnSerialize(Line(flowIf, "x\t-5\t\n") + Line(sound, "0 0\t0\n"), consumed,
                                                &tools.head));
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->CountChildren(), 0);
    EXPECT_EQ(negative->m_x, 0);

    // An unknown block announcing a huge subtree swallows the rest, quickly.
    Load("99\t0 0\t2147483647\n" + Line(sound, "0 0\t0\n"));
    // The unknown block's announced subtree takes in the sound line, so nothing reaches the sheet.
    EXPECT_EQ(sheet.root.m_next, nullptr);
}

TEST_F(DesignTextTest, DeepNestingIsCutOffWithoutDeepRecursion)
{
    // Each of the 200000 lines is an if with one child, so every line nests one level below the
    // one before.
    const int depth = 200000;
    wxString text;
    const wxString line = Line(flowIf, "8 26\t1\t\n");
    // Reserving the full length keeps the repeated appends from reallocating.
    text.reserve(line.length() * depth);
    for (int i = 0; i < depth; ++i)
        text += line;
    text += Line(event, "1 1\t0\n");
    Load(text);
    int levels = 0;
    // Follows the first-child chain down from the first top-level block, counting levels.
    for (Block* b = sheet.root.m_next; b; b = b->m_children ? b->m_children->m_next : nullptr)
        ++levels;
    // Only DESIGN_MAX_NESTING levels are built; the deeper lines are read over as one dropped
    // subtree.
    EXPECT_EQ(levels, DESIGN_MAX_NESTING);
    // The deep lines were consumed as the dropped subtree, so nothing else is read.
    EXPECT_EQ(sheet.root.m_next->m_next, nullptr);
}

// Positions are clamped to plus or minus DESIGN_MAX_POSITION. Since 1000000 is kept and 1000001 is
// clamped, the cases fix that limit at 1000000. A number that does not fit in 32 bits is not read
// at all and leaves 0 0.
TEST_F(DesignTextTest, PositionsAreHeldWithinTheWorksheetRange)
{
    const struct {
        const char* field;
        int x, y;
    } cases[] = {
        {"2147483647 -2147483648", DESIGN_MAX_POSITION, -DESIGN_MAX_POSITION},
        {"-2147483648 2147483647", -DESIGN_MAX_POSITION, DESIGN_MAX_POSITION},
        {"99999999999 -99999999999", 0, 0}, // beyond 32 bits: does not parse
        {"1000001 -1000001", DESIGN_MAX_POSITION, -DESIGN_MAX_POSITION},
        {"1000000 -1000000", 1000000, -1000000},
        {"120 -40", 120, -40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        size_t consumed = 0;
        std::unique_ptr<Block> b(
            UnSerialize(Line(flowIf, wxString(c.field) + "\t1\t\n") + Line(sound, wxString(c.field) + "\t0\n"),
                        consumed, &tools.head));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->m_x, c.x);
        EXPECT_EQ(b->m_y, c.y);
        // The child gets the same clamping as its parent.
        ASSERT_EQ(b->CountChildren(), 1);
        EXPECT_EQ(b->m_children->m_next->m_x, c.x);
        EXPECT_EQ(b->m_children->m_next->m_y, c.y);
    }
}

TEST_F(DesignTextTest, NestingIsMeasuredAsTheReaderWalksTheLines)
{
    // A chain of `levels` if blocks, each the only child of the one before.
    const auto chain = [this](int levels) {
        // The last link gets a count of 0, so the chain closes and any line after it is top level.
        wxString text;
        for (int i = 0; i < levels; ++i)
            text += Line(flowIf, i + 1 < levels ? "8 26\t1\t\n" : "8 26\t0\t\n");
        return text;
    };
    // Two levels deeper than the reader keeps.
    const wxString deepIf = chain(DESIGN_MAX_NESTING + 2);
    // deepest is the greatest level any block line reaches; tooDeep is how many lines lie past
    // DESIGN_MAX_NESTING.
    const struct {
        const char* name;
        wxString text;
        int64_t deepest;
        size_t tooDeep;
    } cases[] = {
        {"empty", "", 0, 0},
        {"model, audio and empty lines only", "[M2255]\n-1\t1\n\n-2\t/a.mp3\n", 0, 0},
        {"two top-level blocks", Line(sound, "0 0\t0\n") + Line(event, "0 0\t0\n"), 1, 0},
        {"if with two children, then a top-level block",
         Line(flowIf, "0 0\t2\t\n") + Line(sound, "0 0\t0\n") + Line(sound, "0 0\t0\n") +
             Line(event, "0 0\t0\n"),
         2, 0},
        {"a line without TAB counts as a child", Line(flowIf, "0 0\t2\t\n") + "junk\n" +
                                                     Line(sound, "0 0\t0\n") + Line(event, "0 0\t0\n"),
         2, 0},
        {"exactly the limit", chain(DESIGN_MAX_NESTING), DESIGN_MAX_NESTING, 0},
        {"two levels past the limit, then a top-level block", deepIf + Line(event, "0 0\t0\n"),
         DESIGN_MAX_NESTING + 2, 2},
        {"past the limit below an unknown tool", "99\t0 0\t1\n" + chain(DESIGN_MAX_NESTING),
         DESIGN_MAX_NESTING + 1, 1},
        {"announced children missing", Line(flowIf, "0 0\t2147483647\t\n"), 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Model, audio and empty lines add no level. A line without a TAB still fills a child
        // slot. An unknown tool counts as a level, so the chain below it has one line too deep.
        const DesignNesting nesting = MeasureNesting(c.text);
        EXPECT_EQ(nesting.deepest, c.deepest);
        EXPECT_EQ(nesting.tooDeep, c.tooDeep);
    }

    // What the reader leaves out is what the measure counts.
    Load(deepIf + Line(event, "0 0\t0\n"));
    int levels = 0;
    for (Block* b = sheet.root.m_next; b; b = b->m_children ? b->m_children->m_next : nullptr)
        ++levels;
    // Only the two lines counted by tooDeep are left out. Because the chain closes, the event
    // after it is still read as top level, unlike the chain with an open last count.
    EXPECT_EQ(levels, DESIGN_MAX_NESTING);
    ASSERT_NE(sheet.root.m_next->m_next, nullptr);
    EXPECT_EQ(sheet.root.m_next->m_next->m_tool, event);
}

// The undo list's form of the block lines is the same text as compact
// bytes, whatever the values hold: quotes, line breaks, characters beyond
// ASCII and those that UTF-8 cannot hold, negative positions, values and
// designs longer than the writer's buffer.
TEST_F(DesignTextTest, CompactBlockLinesAreTheSameText)
{
    // The top block's position mixes a negative x with the largest int y.
    Block* top = MakeBlock(flowIf, {"x"});
    top->m_x = -7;
    top->m_y = 2147483647;
    Block* child = MakeBlock(sound);
    child->m_params.push_back(wxString::FromUTF8("caf\xc3\xa9 \xe2\x82\xac"));
    child->m_params.push_back("a\tb\nc");
    // A lone surrogate and a code beyond U+10FFFF cannot be held in UTF-8, and the quote forces
    // quoting.
    child->m_params.push_back(wxString(std::wstring{wchar_t(0xD800), wchar_t(0x110000), L'"'}));
    // Both long values are longer than the writer's buffer; the second places a two-byte character
    // after 700 others.
    child->m_params.push_back(wxString(1500, 'x'));
    child->m_params.push_back(wxString(700, 'y') + wxString::FromUTF8("\xc3\xa9") + wxString(300, 'z'));
    top->AppendChild(child);
    sheet.root.AppendToChain(top);
    // Sixty more top-level blocks make the whole design longer.
    for (int i = 0; i < 60; ++i)
        sheet.root.AppendToChain(MakeBlock(event));
    wxString wide;
    WriteBlockLines(sheet.root, wide);
    // The wide form matches what Save gives.
    EXPECT_EQ(wide, Save());
    std::string compact = "left from before";
    // The prefilled text shows that WriteBlockLines replaces what the string held rather than
    // appending to it.
    WriteBlockLines(sheet.root, compact);
    std::string expected;
    // The expected bytes are the wide text run through AppendCompactText, and decoding them must
    // give back the wide text exactly.
    AppendCompactText(expected, wide.wc_str(), wide.length());
    EXPECT_EQ(compact, expected);
    EXPECT_TRUE(DecodeCompactText(compact.data(), compact.size()) == wide);
}

TEST_F(DesignTextTest, AudioLinesAndModelLine)
{
    Block* b = MakeBlock(event);
    sheet.root.AppendToChain(b);
    wxArrayString tracks;
    tracks.push_back("/music/one.mp3");
    tracks.push_back("/music/two.mp3");
    const wxString blocks = Line(event, "0 0\t0\n");
    // With audio on, a "-1\t" line carries the playlist flag (0 here), then one "-2\t" line per
    // track.
    EXPECT_EQ(SerializeAll(sheet.root, true, tracks, false),
              blocks + "-1\t0\n-2\t/music/one.mp3\n-2\t/music/two.mp3\n");
    // Neither call writes any audio line.
    EXPECT_EQ(SerializeAll(sheet.root, true, wxArrayString(), true), blocks);
    EXPECT_EQ(SerializeAll(sheet.root, false, tracks, true), blocks);

    // Reading this text takes the model from the bracket line, sets the playlist from "-1\t2", and
    // replaces the track list ("old" goes) with the two "-2" tracks in order.
    const wxString text = "[M2255]\n" + blocks + "-1\t2\n-2\tb.mp3\n-2\ta.mp3\n-1\n";
    wxArrayString readTracks;
    readTracks.push_back("old");
    bool playlist = false;
    wxString model;
    // The extra argument receives the model name.
    UnSerializeAll(text, sheet.root, tools.head, true, readTracks, playlist, &model);
    EXPECT_EQ(model, "M2255");
    EXPECT_TRUE(playlist); // "-1" without TAB leaves it as the line before set it
    ASSERT_EQ(readTracks.size(), 2u);
    EXPECT_EQ(readTracks[0], "b.mp3");
    EXPECT_EQ(readTracks[1], "a.mp3");
    ASSERT_NE(sheet.root.m_next, nullptr);
    EXPECT_EQ(sheet.root.m_next->m_next, nullptr);

    // Without audio the lines are skipped and the list stays as it was.
    UnSerializeAll(text, sheet.root, tools.head, false, readTracks, playlist);
    // With audio off the audio lines are skipped and the track list keeps the two tracks read
    // before.
    EXPECT_EQ(readTracks.size(), 2u);
    ASSERT_NE(sheet.root.m_next, nullptr);
}

// The model is taken only when the text begins with '[' and the first line ends in ']' right
// before its LF. Otherwise the whole text is returned and the model is left as it was. "[]\n"
// gives an empty model.
TEST_F(DesignTextTest, ModelLineRules)
{
    const struct {
        const char* text;
        const char* rest;
        const char* model;
    } cases[] = {
        {"[M2255]\nrest", "rest", "M2255"},
        {"[M2255]\n", "", "M2255"},
        {"[]\nx", "x", ""},
        {"[M2255]", "[M2255]", "(unset)"},
        {"[M2255] \nx", "[M2255] \nx", "(unset)"},
        {"x[M]\n", "x[M]\n", "(unset)"},
        {"", "", "(unset)"},
    };
    for (const auto& c : cases) {
        wxString model = "(unset)";
        EXPECT_EQ(SplitTargetLine(c.text, &model), c.rest) << c.text;
        EXPECT_EQ(model, c.model) << c.text;
    }

    wxString model = "(unset)";
    wxArrayString tracks;
    bool playlist = false;
    UnSerializeAll("[M2255]\n", sheet.root, tools.head, true, tracks, playlist, &model);
    EXPECT_EQ(model, "M2255");
    EXPECT_EQ(sheet.root.m_next, nullptr);
    // A lone line beginning with '[' is read as a block line and gives nothing.
    UnSerializeAll("[M2255]", sheet.root, tools.head, true, tracks, playlist, &model);
    // Without its LF the line is not a model line and is read as a block line that gives no block.
    EXPECT_EQ(sheet.root.m_next, nullptr);
}

namespace {

// What reading a text gives, less the positions of nested blocks (which
// the layout sets): per line its level, tool, top-level position and
// values.
wxString Shape(Block& root)
{
    // Each line of the shape is "level:id", then "@x,y" for top-level blocks, then "|value" for
    // each value, then the left-over mark.
    wxString shape;
    // A std::function is used so the lambda can call itself for each child list.
    std::function<void(const Block*, int)> walk = [&](const Block* first, int level) {
        for (const Block* b = first; b; b = b->m_next) {
            shape << level << ':' << b->m_tool->id;
            if (level == 1)
                shape << '@' << b->m_x << ',' << b->m_y;
            for (const wxString& v : b->m_params)
                shape << '|' << v;
            // A block with a warning, unchecked, or with a nonzero m_firstline is marked. The step
            // test sets these on the old blocks, so any kept block that reading did not reset
            // shows up as different.
            shape << (b->m_warning.empty() && b->m_checked && b->m_firstline == 0 ? "" : " (left over)") << '\n';
            if (b->m_children)
                walk(b->m_children->m_next, level + 1);
        }
    };
    walk(root.m_next, 1);
    return shape;
}

} // namespace

// An undo step read into the worksheet keeps the blocks whose lines it
// shares with the worksheet before and after the lines that differ, and
// gives what reading the whole text gives.
TEST_F(DesignTextTest, ReadingAStepKeepsTheBlocksOfUnchangedLines)
{
    // top builds an event line with a child count; child builds a sound line at a given position
    // with three values.
    auto top = [&](const char* at, int children) { return Line(event, wxString::Format("%s\t%d\n", at, children)); };
    auto child = [&](const char* at, const char* values) { return Line(sound, wxString::Format("%s\t0\t%s\n", at, values)); };
    const wxString a = child("8 26", "1\t2\t3"), b = child("8 52", "4\t5\t6"), c = child("8 78", "\"x\"\t\t7"),
                   d = child("8 104", "8\t9\t10");
    const struct {
        const char* name;
        wxString before, after;
        size_t kept;
    } cases[] = {
        {"nothing changed", top("40 40", 4) + a + b + c + d, top("40 40", 4) + a + b + c + d, 5},
        {"a value in the middle", top("40 40", 4) + a + b + c + d,
         top("40 40", 4) + a + child("8 52", "4\t55\t6") + c + d, 4},
        {"a block added (the event's count and the positions after it change)", top("40 40", 3) + a + b + d,
         top("40 40", 4) + a + child("8 52", "0\t0\t0") + child("8 78", "4\t5\t6") + child("8 104", "8\t9\t10"), 2},
        {"a block taken away", top("40 40", 4) + a + b + c + d, top("40 40", 3) + a + c + child("8 78", "8\t9\t10"),
         2},
        {"nested positions differ", top("40 40", 2) + a + b, top("40 40", 2) + child("9 9", "1\t2\t3") + child("0 0", "4\t5\t6"),
         3},
        {"the event moved", top("40 40", 2) + a + b, top("60 40", 2) + a + b, 2},
        {"a line one level deeper", top("40 40", 2) + Line(flowIf, "8 26\t0\t\"v\"\n") + b,
         top("40 40", 1) + Line(flowIf, "8 26\t1\t\"v\"\n") + b, 0},
        {"two events, the second changed", top("40 40", 1) + a + top("300 40", 1) + b,
         top("40 40", 1) + a + top("300 40", 1) + c, 3},
        {"all blocks go", top("40 40", 1) + a, "", 0},
        {"from an empty sheet", "", top("40 40", 1) + a, 0},
    };
    // kept counts old blocks still in the sheet after the step is read. Only lines matching before
    // and after the changed ones keep their blocks; the positions of nested blocks do not count,
    // but the event's own position and count do, and a change of level keeps none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.before);
        std::vector<Block*> old = BlocksInLineOrder(sheet.root);
        // Marks every old block so that the shape comparison proves kept blocks are reset as a
        // fresh read would leave them.
        for (Block* block : old) {
            block->m_warning = "left over";
            block->m_firstline = 3;
        }
        KeepingReader reader;
        std::vector<Block*> dropped;
        // Read returns true only for a text it can take by itself, and hands back the old blocks
        // it no longer uses in dropped.
        ASSERT_TRUE(reader.Read(c.after, sheet.root, tools.head, dropped));
        const std::vector<Block*> now = BlocksInLineOrder(sheet.root);
        const wxString shape = Shape(sheet.root);
        size_t kept = 0;
        for (Block* block : now)
            kept += std::count(old.begin(), old.end(), block);
        EXPECT_EQ(kept, c.kept);
        // Every old block is either still in the sheet or in dropped, never both.
        EXPECT_EQ(dropped.size(), old.size() - kept);
        for (Block* block : dropped) {
            EXPECT_EQ(std::count(now.begin(), now.end(), block), 0);
            // Dropped blocks come back with no children in their lists, and the caller owns and
            // deletes them.
            EXPECT_TRUE(!block->m_children || !block->m_children->m_next);
            delete block;
        }
        Load(c.after);
        // Reading the step must give the same shape as reading the after text whole.
        EXPECT_EQ(shape, Shape(sheet.root));
    }
}

// A kept block holds what reading its line gives: values the text cannot
// hold are written as read back, and missing ones are empty.
TEST_F(DesignTextTest, KeptBlocksHoldWhatTheirLinesRead)
{
    auto* block = new Block;
    block->m_tool = sound;
    block->m_x = 40;
    block->m_y = 40;
    // A TAB in a value is written as a space, so the line read back differs from what the block
    // held.
    block->SetParam(0, "a\tb");
    sheet.root.AppendToChain(block);
    const wxString text = Save();
    KeepingReader reader;
    std::vector<Block*> dropped;
    ASSERT_TRUE(reader.Read(text, sheet.root, tools.head, dropped));
    // The same block object is kept, but its values are replaced with what its line reads.
    EXPECT_EQ(sheet.root.m_next, block);
    EXPECT_TRUE(dropped.empty());
    const wxString kept = Shape(sheet.root);
    Load(text);
    EXPECT_EQ(kept, Shape(sheet.root));
    // The two values the block never had are filled in empty, as the tool takes three.
    EXPECT_EQ(sheet.root.m_next->m_params.size(), 3u);
}

// Texts with other lines than block lines of known tools, or cut short,
// are left to the full reading: nothing changes.
TEST_F(DesignTextTest, ReadingAStepLeavesOtherTextsToTheFullReading)
{
    // Each text holds something the step reader does not take: an audio line, a model line, an
    // unknown tool, a subtree with missing children, an empty line, or a count written with a
    // sign.
    const wxString design = Line(event, "40 40\t1\n") + Line(sound, "8 26\t0\t1\t2\t3\n");
    const struct {
        const char* name;
        wxString text;
    } cases[] = {
        {"an audio line", design + "-2\t/music/a.mp3\n"},
        {"a model line", "[M2255]\n" + design},
        {"an unknown tool", design + "99\t0 0\t0\n"},
        {"a subtree cut short", Line(event, "40 40\t3\n") + Line(sound, "8 26\t0\t1\t2\t3\n")},
        {"an empty line", design + "\n" + design},
        {"a count not written plainly", Line(event, "40 40\t+1\n") + Line(sound, "8 26\t0\t1\t2\t3\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(design);
        const std::vector<Block*> old = BlocksInLineOrder(sheet.root);
        KeepingReader reader;
        std::vector<Block*> dropped;
        // Read returns false, gives back no blocks and leaves the sheet exactly as it was, so the
        // full reader must be used instead.
        EXPECT_FALSE(reader.Read(c.text, sheet.root, tools.head, dropped));
        EXPECT_EQ(BlocksInLineOrder(sheet.root), old);
        EXPECT_EQ(Save(), design);
        EXPECT_TRUE(dropped.empty());
    }
}
