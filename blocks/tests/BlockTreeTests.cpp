/*
 * Unit tests for tool ids and the hash behind them, and for the block tree: sequence numbering,
 * extents, parameter storage, warnings, if/else pairing, tool comparison, chain deletion and
 * unlinking, key prefixes, reserved names and file collection. The BlockTreeTest fixture builds
 * four tools and a sheet whose root heads the top-level chain.
 */
#include "TestTools.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <cstdio>

TEST(ToolIdTest, MatchesKnownIdsAndStaysInRange)
{
    const struct {
        const char* category;
        const char* key;
        int id;
    } cases[] = {
        {"flow", "if", 32300},
        {"flow", "else", 30657},
        {"flow", "loop", 18837},
        {"flow", "If", 29155},
    };
    // Case matters here: "flow:If" gets an id different from "flow:if".
    for (const auto& c : cases)
        EXPECT_EQ(ToolId(c.category, c.key), c.id) << c.category << ":" << c.key;

    // "action:" is 7 bytes, so keys of 0 to 4 ASCII characters hash 7 to 11 bytes, which covers
    // tail lengths 3, 0, 1, 2 and 3; the umlaut key takes the multi-byte UTF-8 path.
    for (const char* key : {"", "a", "ab", "abc", "abcd", "play sound", "Lautstärke"}) {
        const int id = ToolId("action", wxString::FromUTF8(key));
        EXPECT_GE(id, 16384) << key;
        EXPECT_LE(id, 32767) << key;
    }
}

TEST(ToolIdTest, MurmurHashReferenceValues)
{
    // Published test vectors of MurmurHash3_x86_32.
    EXPECT_EQ(MurmurHash3_x86_32("", 0, 0), 0u);
    // With empty input, a nonzero seed alone makes the result nonzero.
    EXPECT_EQ(MurmurHash3_x86_32("", 0, 1), 0x514E28B7u);
    EXPECT_EQ(MurmurHash3_x86_32("test", 4, 0), 0xba6bd213u);
    EXPECT_EQ(MurmurHash3_x86_32("Hello, world!", 13, 0), 0xc0363e43u);
}

class BlockTreeTest : public ::testing::Test {
protected:
    ToolList tools;
    // The play tool has a file parameter with mask "*.mp3" and a volume parameter; the else tool
    // is keyed "Else" so that case-insensitive matching is tested.
    ToolInfo* action = tools.Add(MakeTool("action", "play", {{"file", "*.mp3"}, {"vol", "0~100"}}));
    ToolInfo* flowIf = tools.Add(MakeTool("flow", "if"));
    ToolInfo* flowElse = tools.Add(MakeTool("flow", "Else"));
    ToolInfo* event = tools.Add(MakeTool("event", "button"));
    Sheet sheet;
};

TEST_F(BlockTreeTest, SequenceCountsEarlierSiblingsOfTheSameCategory)
{
    Block* parent = MakeBlock(event);
    sheet.root.AppendToChain(parent);
    Block* a1 = MakeBlock(action);
    Block* f = MakeBlock(flowIf);
    Block* a2 = MakeBlock(action);
    Block* a3 = MakeBlock(action);
    for (Block* b : {a1, f, a2, a3})
        parent->AppendChild(b);

    // Only earlier siblings of the same category count; the flow block between a1 and a2 does not,
    // so a2 is 2 and a3 is 3.
    EXPECT_EQ(parent->BlockSequence(), 1);
    EXPECT_EQ(a1->BlockSequence(), 1);
    EXPECT_EQ(f->BlockSequence(), 1);
    EXPECT_EQ(a2->BlockSequence(), 2);
    EXPECT_EQ(a3->BlockSequence(), 3);
    EXPECT_EQ(parent->CountChildren(), 4);
}

TEST_F(BlockTreeTest, ExtentIsTheFaceWidenedByChildren)
{
    Block* parent = MakeBlock(flowIf);
    sheet.root.AppendToChain(parent);
    int w = 0, h = 0;
    parent->GetExtent(&w, &h);
    // A block with no image set is expected to have a 160 by 32 face.
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 32);

    Block* child = MakeBlock(action);
    child->m_bitmap.reset(new FakeImage(300, 40));
    parent->AppendChild(child);
    parent->GetExtent(&w, &h);
    // A wider child widens the extent to 300 but leaves the height at the parent face's 32.
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 32);

    // With zero-sized faces for both blocks, the extent drops to 0 by 0.
    parent->m_bitmap.reset(new FakeImage(0, 0));
    child->m_bitmap.reset(new FakeImage(0, 0));
    parent->GetExtent(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(BlockTreeTest, SetParamGrowsTheValueList)
{
    Block block;
    block.m_tool = action;
    block.SetParam(0, "a");
    // Writing index 3 pads indexes 1 and 2 with empty values; reading past the end, as with index
    // 9, gives empty text.
    block.SetParam(3, "d");
    ASSERT_EQ(block.m_params.size(), 4u);
    EXPECT_EQ(block.m_params[1], "");
    EXPECT_EQ(block.m_params[2], "");
    EXPECT_EQ(block.m_params[3], "d");
    EXPECT_EQ(block.GetParam(9), "");
}

TEST_F(BlockTreeTest, WarningIsOnlyKeptForCheckedBlocks)
{
    Block block;
    block.SetWarning("bad");
    EXPECT_EQ(block.m_warning, "bad");
    // Once the block is unchecked, setting a warning leaves none, and the earlier "bad" is
    // expected to be gone too.
    block.m_checked = false;
    block.SetWarning("other");
    EXPECT_EQ(block.m_warning, "");
}

TEST_F(BlockTreeTest, IfElsePairs)
{
    Block* i1 = MakeBlock(flowIf);
    Block* e1 = MakeBlock(flowElse);
    Block* i2 = MakeBlock(flowIf);
    for (Block* b : {i1, e1, i2})
        sheet.root.AppendToChain(b);
    // An if followed directly by an else pairs with it; the last if has nothing after it, and the
    // else itself counts as neither.
    EXPECT_TRUE(i1->IsIfElse());
    EXPECT_FALSE(i1->IsIfNoElse());
    EXPECT_FALSE(i2->IsIfElse());
    EXPECT_TRUE(i2->IsIfNoElse());
    EXPECT_FALSE(e1->IsIfElse());
    EXPECT_FALSE(e1->IsIfNoElse());
}

TEST_F(BlockTreeTest, CategoryAndToolTests)
{
    Block b;
    b.m_tool = flowElse;
    EXPECT_TRUE(b.IsFlow());
    EXPECT_FALSE(b.IsAction());
    ToolInfo other;
    // Category and key are compared without regard to case, so "FLOW" with "else" matches the tool
    // keyed "Else".
    other.category = "FLOW";
    other.key = "else";
    EXPECT_TRUE(b.IsSameTool(&other));
    other.key = "if";
    EXPECT_FALSE(b.IsSameTool(&other));
    EXPECT_EQ(b.GetId(), flowElse->id);
}

TEST_F(BlockTreeTest, DeleteChainFreesEveryBlockAndImage)
{
    // The live-image counter is static, so it is reset before counting.
    FakeImage::alive = 0;
    Block* top = MakeBlock(event);
    top->m_bitmap.reset(new FakeImage(1, 1));
    sheet.root.AppendToChain(top);
    Block* inner = MakeBlock(flowIf);
    inner->m_bitmap.reset(new FakeImage(1, 1));
    top->AppendChild(inner);
    Block* leaf = MakeBlock(action);
    leaf->m_bitmap.reset(new FakeImage(1, 1));
    inner->AppendChild(leaf);
    sheet.root.AppendToChain(MakeBlock(event));
    // There are three images across three nesting levels, plus a top-level block with none.
    ASSERT_EQ(FakeImage::alive, 3);

    sheet.root.DeleteChain();
    EXPECT_EQ(sheet.root.m_next, nullptr);
    EXPECT_EQ(FakeImage::alive, 0); // leak detection covers the blocks themselves
}

TEST_F(BlockTreeTest, DeleteChainHandlesLongChains)
{
    Block* last = &sheet.root;
    // 200000 links is enough that a deletion recursing once per link could run out of stack.
    for (int i = 0; i < 200000; ++i)
        last = last->m_next = MakeBlock(action);
    sheet.root.DeleteChain();
    EXPECT_EQ(sheet.root.m_next, nullptr);
}

TEST_F(BlockTreeTest, UnlinkRemovesOneBlock)
{
    Block* a = MakeBlock(action);
    Block* b = MakeBlock(action);
    Block* c = MakeBlock(action);
    for (Block* x : {a, b, c})
        sheet.root.AppendToChain(x);
    // Unlink only detaches the block, so the test deletes it itself; a block that is not in the
    // chain reports false.
    ASSERT_TRUE(b->Unlink(&sheet.root));
    delete b;
    EXPECT_EQ(a->m_next, c);
    Block stray;
    EXPECT_FALSE(stray.Unlink(&sheet.root));
}

TEST(NamesTest, StripKeyPrefix)
{
    const struct {
        const char* key;
        const char* stripped;
    } cases[] = {{"*", "*"}, {"!", "!"}, {"!name", "name"}, {"*level", "level"}, {"name", "name"},
                 {"", ""}, {"**x", "*x"}};
    // Only one leading '*' or '!' is removed, and a lone prefix character stays as it is.
    for (const auto& c : cases)
        EXPECT_EQ(StripKeyPrefix(c.key), c.stripped) << c.key;
}

TEST(NamesTest, ReservedNames)
{
    // sysfuncs is global, so it is set here and cleared again at the end.
    sysfuncs.clear();
    sysfuncs.push_back("GetTime");
    const struct {
        const char* name;
        bool sysfunc;
        bool reserved;
    } cases[] = {{"TRUE", false, true},  {"False", false, true}, {"gettime", true, true},
                 {"GETTIME", true, true}, {"time", false, false}, {"", false, false}};
    // TRUE and False are reserved in any case without being system functions, and system function
    // names match without regard to case.
    for (const auto& c : cases) {
        EXPECT_EQ(IsSysFunc(c.name), c.sysfunc) << c.name;
        EXPECT_EQ(IsReservedName(c.name), c.reserved) << c.name;
    }
    sysfuncs.clear();
}

TEST_F(BlockTreeTest, CollectFilesTakesExistingFilesOnce)
{
    // A fresh temporary file name is removed and then reused as a directory path.
    const wxString dir = wxFileName::CreateTempFileName("blocks");
    wxRemoveFile(dir);
    ASSERT_TRUE(wxFileName::Mkdir(dir));
    const wxString song = dir + "/Song.mp3";
    const wxString upper = dir + "/SONG.MP3";
    wxFFile(song, "wb").Write("x");
    wxFFile(upper, "wb").Write("x"); // another file here, but the same name ignoring case

    // Only the first block's path is expected back: SONG.MP3 repeats it ignoring case, missing.mp3
    // does not exist, the folder is not a file, and the last block names no value.
    Block* top = MakeBlock(action, {song.utf8_str(), "5"});
    sheet.root.AppendToChain(top);
    Block* parent = MakeBlock(flowIf);
    sheet.root.AppendToChain(parent);
    parent->AppendChild(MakeBlock(action, {upper.utf8_str()}));
    parent->AppendChild(MakeBlock(action, {(dir + "/missing.mp3").utf8_str()}));
    parent->AppendChild(MakeBlock(action, {dir.utf8_str()}));    // a folder is no file
    parent->AppendChild(MakeBlock(action));                     // no values

    wxArrayString files, masks;
    CollectFiles(&sheet.root, files);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], song);
    // Beside each file, the mask of the parameter that named it.
    files.clear();
    CollectFiles(&sheet.root, files, &masks);
    EXPECT_EQ(files, wxArrayString(1, song));
    EXPECT_EQ(masks, wxArrayString(1, wxString("*.mp3")));

    wxRemoveFile(song);
    wxRemoveFile(upper);
    wxFileName::Rmdir(dir);
}
