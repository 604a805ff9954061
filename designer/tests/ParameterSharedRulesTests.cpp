// Shared parameters meeting block values: defaults of new blocks and the
// rule that decides when an edit is pushed to other blocks.
#include "SharedParamRules.h"

#include "TestTools.h"

#include <gtest/gtest.h>

namespace {

wxArrayString Values(std::initializer_list<const char*> values)
{
    wxArrayString list;
    for (const char* v : values)
        list.Add(v);
    return list;
}

class SharedRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        play = tools.Add(MakeTool("action", "play", {{"channel", "1~4"}, {"volume", "0~100"}, {"mode", "_>x,A>1"}}));
        play->pdefault[0] = "2";
        play->pdefault[1] = "80";
        play->pdefault[2] = "_";
        shared.Insert("volume[channel] mode");
    }
    ToolList tools;
    ToolInfo* play = nullptr;
    ParamBounds shared;
};

} // namespace

TEST_F(SharedRules, NewBlockDefaults)
{
    Block fresh;
    fresh.m_tool = play;
    ApplyNewBlockDefaults(fresh, shared);
    EXPECT_EQ(fresh.m_params, Values({"2", "80", ""})); // "_" means empty

    // Remembered per qualifier value: the new block's qualifier is its tool
    // default, 2.
    shared.SetDefault("volume", "1", "10");
    shared.SetDefault("volume", "2", "55");
    shared.SetDefault("mode", "", "A");
    Block second;
    second.m_tool = play;
    ApplyNewBlockDefaults(second, shared);
    EXPECT_EQ(second.m_params, Values({"2", "55", "A"}));

    // A block that already has its values (moved or copied) keeps them.
    Block moved;
    moved.m_tool = play;
    moved.m_params = Values({"1", "3", "x"});
    ApplyNewBlockDefaults(moved, shared);
    EXPECT_EQ(moved.m_params, Values({"1", "3", "x"}));
}

// A qualifier whose tool default is "_" is remembered under the empty value
// the block holds, and found there again.
TEST_F(SharedRules, FreeEntryQualifierDefaultMeansEmpty)
{
    ToolInfo* tool = tools.Add(MakeTool("action", "mix", {{"bank", "_>x,A>1"}, {"gain", "0~9"}}));
    tool->pdefault[0] = "_";
    tool->pdefault[1] = "1";
    ParamBounds list;
    list.Insert("gain[bank]");
    list.SetDefault("gain", "", "7");
    Block block;
    block.m_tool = tool;
    ApplyNewBlockDefaults(block, list);
    EXPECT_EQ(block.m_params, Values({"", "7"}));
}

TEST_F(SharedRules, PushOnlyWhatChangedSinceEditingBegan)
{
    Block block;
    block.m_tool = play;
    block.m_params = Values({"1", "80", "A"});
    const wxArrayString before = block.m_params;
    EXPECT_FALSE(SharedValueChanged(block, 1, "channel", before));
    block.m_params[1] = "60";
    EXPECT_TRUE(SharedValueChanged(block, 1, "channel", before));
    block.m_params[1] = "80";
    block.m_params[0] = "3"; // the qualifier changed
    EXPECT_TRUE(SharedValueChanged(block, 1, "channel", before));
    EXPECT_FALSE(SharedValueChanged(block, 2, "", before));
    // A value the block did not hold before counts as empty.
    EXPECT_TRUE(SharedValueChanged(block, 2, "", Values({"1", "80"})));
}

TEST_F(SharedRules, Lookups)
{
    ASSERT_NE(FindSharedParam(shared, "volume"), nullptr);
    EXPECT_EQ(FindSharedParam(shared, "volume")->qualifier, "channel");
    EXPECT_EQ(FindSharedParam(shared, "Volume"), nullptr); // exact names
    EXPECT_EQ(FindLabel(*play, "CHANNEL"), 0);
    EXPECT_EQ(FindLabel(*play, ""), -1);
    Block block;
    block.m_tool = play;
    block.m_params = Values({"4"});
    EXPECT_EQ(QualifierValue(block, "Channel"), "4");
    EXPECT_EQ(QualifierValue(block, "mode"), ""); // no value held
    EXPECT_EQ(QualifierValue(block, "none"), "");
}
