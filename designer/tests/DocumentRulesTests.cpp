// Rules of the document commands without a window: the title, the Info
// text of an opened script, the extension of a saved file, the drop-down
// split of a tool, and the two searches over the block tree.
#include "DocumentRules.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentRules, Title)
{
    struct Case {
        const char* path;
        const char* title;
    } cases[] = {
        {"", "Vesk Blocks [M2255] - (new script)"},
        {"/home/u/scripts/demo.vsk", "Vesk Blocks [M2255] - demo"},
        // Two dots: the name up to the last one.
        {"/home/u/my.demo.vsk", "Vesk Blocks [M2255] - my.demo"},
        // No dot in the file name: no name, even when a folder has one.
        {"/home/u/noext", "Vesk Blocks [M2255] - "},
        {"/home/u.x/noext", "Vesk Blocks [M2255] - "},
        // Paths written on Windows name their file after the last '\'.
        {"C:\\Scripts\\lamp.vsk", "Vesk Blocks [M2255] - lamp"},
        {"C:\\a/b\\mixed.vsk", "Vesk Blocks [M2255] - mixed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentTitle("M2255", c.path), c.title) << c.path;
}

TEST(DocumentRules, InfoTextOfAnOpenedScript)
{
    struct Case {
        const char* description;
        const char* info;
        bool ownText; // the Info page is shown
    } cases[] = {
        {"", "Created with Vesk Blocks Designer [7606M]", false},
        {"Lights the lamp\nwhen button 1 is held", "Lights the lamp\nwhen button 1 is held", true},
        {"Created with Vesk Blocks Designer [7606M]", "Created with Vesk Blocks Designer [7606M]",
         false},
        {"CREATED WITH VESK BLOCKS DESIGNER, then edited",
         "CREATED WITH VESK BLOCKS DESIGNER, then edited", false},
        {"Created with Vesk Blocks", "Created with Vesk Blocks", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InfoTextOf(c.description), c.info) << c.description;
        EXPECT_EQ(IsOwnDescription(c.description), c.ownText) << c.description;
    }
}

TEST(DocumentRules, ScriptExtension)
{
    struct Case {
        const char* chosen;
        const char* path;
        bool added;
    } cases[] = {
        {"/s/demo", "/s/demo.vsk", true},
        {"/s/demo.", "/s/demo.vsk", true},
        {"/s/demo.vsk", "/s/demo.vsk", false},
        {"/s/demo.txt", "/s/demo.txt", false},
        {"/s.d/demo", "/s.d/demo.vsk", true},
    };
    for (const Case& c : cases) {
        bool added = !c.added;
        EXPECT_EQ(WithScriptExtension(c.chosen, &added), c.path) << c.chosen;
        EXPECT_EQ(added, c.added) << c.chosen;
    }
}

TEST(DocumentRules, DropDownSplitsAtTheToolsHeight)
{
    // A tool 60 pixels wide and 24 high at x = 100.
    EXPECT_FALSE(IsDropDownArrowClick(100, 24, 100));
    EXPECT_FALSE(IsDropDownArrowClick(100, 24, 124));
    EXPECT_TRUE(IsDropDownArrowClick(100, 24, 125));
    EXPECT_TRUE(IsDropDownArrowClick(100, 24, 159));
}

// Blocks without tools are enough for the searches.
Block* AddBlock(Block* head, int x, int y, int first, int last)
{
    auto* block = new Block;
    block->m_x = x;
    block->m_y = y;
    block->m_firstline = first;
    block->m_lastline = last;
    head->AppendToChain(block);
    return block;
}

Block* AddChild(Block* parent, int x, int y, int first, int last)
{
    Block* child = AddBlock(parent->GetChildRoot(), x, y, first, last);
    child->m_parent = parent;
    return child;
}

class BlockSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        event = AddBlock(&root, 100, 50, 1, 10);
        flow = AddChild(event, 8, 26, 3, 6);
        action = AddChild(flow, 8, 26, 4, 4);
        second = AddBlock(&root, 400, 50, 12, 15);
        // Overlapping ranges at the top level: the first block wins.
        third = AddBlock(&root, 400, 300, 14, 20);
    }
    void TearDown() override { root.DeleteChain(); }

    Block root;
    Block *event = nullptr, *flow = nullptr, *action = nullptr, *second = nullptr,
          *third = nullptr;
};

TEST_F(BlockSearch, BlockOfAScriptLine)
{
    struct Case {
        int line;
        Block* expected;
    } cases[] = {
        {1, event},  {3, flow},    {4, action},
        {6, flow},   {7, event},   {12, second},
        {14, second}, {16, third},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindBlockOfLine(&root, c.line), c.expected) << c.line;
    for (int line : {0, 11, 21})
        EXPECT_EQ(FindBlockOfLine(&root, line), nullptr) << line;
}

TEST_F(BlockSearch, BlockUnderAWarningMark)
{
    // Marks are 25 x 23 at each block's top-left corner on the sheet: the
    // event at (100, 50), the flow at (108, 76), the action at (116, 102).
    struct Case {
        int x, y;
        Block* expected;
    } cases[] = {
        {100, 50, event},  {124, 72, event},
        {108, 76, flow},   {116, 102, action},
        {140, 124, action}, {400, 50, second},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindBlockAtMark(&root, c.x, c.y, 0, 0, 25, 23), c.expected)
            << c.x << "," << c.y;
    // Right and bottom edges are outside; so is the rest of a block.
    const int outside[][2] = {{125, 50}, {100, 73}, {99, 50}, {200, 60}};
    for (const auto& p : outside)
        EXPECT_EQ(FindBlockAtMark(&root, p[0], p[1], 0, 0, 25, 23), nullptr) << p[0] << "," << p[1];
    // The chain's offset moves every mark.
    EXPECT_EQ(FindBlockAtMark(&root, 110, 60, 10, 10, 25, 23), event);
}

} // namespace
