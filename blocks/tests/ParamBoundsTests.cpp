/*
 * Tests for ParamBounds, a singly linked list whose head node holds no entry; items start at
 * `next`. The tests cover how `Insert` splits text into names with optional bracketed qualifiers,
 * and how defaults are stored per qualifier value. They also cover how `PropagateGlobal` pushes a
 * value through a sheet's block tree, optionally only into blocks whose qualifier parameter
 * matches.
 */
#include "TestTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Item {
    const char* name;
    const char* qualifier;
};

// Walks from `list.next` because the head holds no item. `ASSERT_NE` stops this helper on a short
// list, and the final check fails on a list longer than `items`.
void ExpectItems(const ParamBounds& list, std::initializer_list<Item> items)
{
    const ParamBounds* p = list.next;
    for (const Item& item : items) {
        ASSERT_NE(p, nullptr) << "missing " << item.name;
        EXPECT_EQ(p->name, item.name);
        EXPECT_EQ(p->qualifier, item.qualifier);
        p = p->next;
    }
    EXPECT_EQ(p, nullptr);
}

} // namespace

TEST(ParamBoundsTest, InsertSplitsTokensAndQualifiers)
{
    const struct {
        const char* text;
        std::initializer_list<Item> items;
    } cases[] = {
        {"volume[channel], speed", {{"speed", ""}, {"volume", "channel"}}},
        {"a,,b\tc", {{"c", ""}, {"b", ""}, {"a", ""}}},
        {"x[y", {{"x", "y"}}},
        {"[y]x", {{"[y]x", ""}}},
        {"  ", {}},
    };
    // Commas, spaces and tabs all separate tokens, and empty tokens are skipped. Each token is put
    // at the front, so the last name in the text heads the list. An unclosed bracket still yields
    // a qualifier ("x[y" gives x/y), a bracket at the start leaves the whole token as the name,
    // and blank text gives an empty list while `Insert` still returns true.
    for (const auto& c : cases) {
        ParamBounds list;
        EXPECT_TRUE(list.Insert(c.text));
        SCOPED_TRACE(c.text);
        ExpectItems(list, c.items);
    }
}

TEST(ParamBoundsTest, DefaultsPerQualifierValue)
{
    ParamBounds list;
    list.Insert("volume[channel] speed");
    // A listed name with no stored default gives the fallback, just as an unknown name does.
    EXPECT_EQ(list.GetDefault("volume", "1", "fb"), "fb");
    EXPECT_EQ(list.GetDefault("other", "1", "fb"), "fb");
    EXPECT_FALSE(list.SetDefault("other", "1", "x"));
    EXPECT_FALSE(list.SetDefault("Volume", "1", "x")); // names are case-sensitive

    // Qualifier values compare without case: "Left" and "LEFT" share one entry, so 20 overwrites
    // 10 and only two value/default pairs exist.
    EXPECT_TRUE(list.SetDefault("volume", "Left", "10"));
    EXPECT_TRUE(list.SetDefault("volume", "LEFT", "20"));
    EXPECT_TRUE(list.SetDefault("volume", "right", "30"));
    EXPECT_EQ(list.GetDefault("volume", "left", "fb"), "20");
    EXPECT_EQ(list.GetDefault("volume", "Right", "fb"), "30");
    // `volume` is the second node because "speed", inserted last, was put in front of it.
    const ParamBounds* volume = list.next->next;
    EXPECT_EQ(volume->m_selvalue.size(), 2u);
    EXPECT_EQ(volume->m_defvalue.size(), 2u);

    list.Clear();
    EXPECT_EQ(list.next, nullptr);
}

// The sound tool's `volume` is parameter 2, behind `channel` and `x`. Parameter keys compare
// without case, so beep's "Volume" also receives the value. Blocks nested under the loop are
// reached as well, and s3's one-value list grows to three parameters.
TEST(ParamBoundsTest, PropagateReachesNestedBlocksAndHonoursTheQualifier)
{
    ToolList tools;
    const ToolInfo* sound = tools.Add(MakeTool("action", "sound", {{"channel", ""}, {"x", ""}, {"volume", ""}}));
    const ToolInfo* beep = tools.Add(MakeTool("action", "beep", {{"Volume", ""}}));
    const ToolInfo* loop = tools.Add(MakeTool("flow", "loop"));
    Sheet sheet;
    Block* s1 = MakeBlock(sound, {"left", "", "1"});
    Block* s2 = MakeBlock(sound, {"right", "", "2"});
    Block* b1 = MakeBlock(beep);
    Block* l = MakeBlock(loop);
    sheet.root.AppendToChain(s1);
    sheet.root.AppendToChain(l);
    l->AppendChild(s2);
    l->AppendChild(b1);
    Block* s3 = MakeBlock(sound, {"LEFT"}); // shorter value list
    l->AppendChild(s3);

    ParamBounds list;
    list.PropagateGlobal(&sheet.root, "volume", "9", "", "");
    EXPECT_EQ(s1->GetParam(2), "9");
    EXPECT_EQ(s2->GetParam(2), "9");
    EXPECT_EQ(b1->GetParam(0), "9");
    EXPECT_EQ(s3->m_params.size(), 3u);

    // Only blocks whose `channel` parameter equals "Left" ignoring case take the value, so s1 and
    // s3 do and s2 keeps 9. Beep has no channel parameter and is skipped.
    list.PropagateGlobal(&sheet.root, "volume", "5", "channel", "Left");
    EXPECT_EQ(s1->GetParam(2), "5");
    EXPECT_EQ(s2->GetParam(2), "9");
    EXPECT_EQ(s3->GetParam(2), "5");
    EXPECT_EQ(b1->GetParam(0), "9"); // beep has no channel parameter

    // The blocks whose value the push changed are told, in tree order;
    // those that held it already are not.
    s2->SetParam(2, "5");
    // With s2 already at 5, only b1 holds another value, so it alone is reported.
    std::vector<Block*> changed;
    list.PropagateGlobal(&sheet.root, "volume", "5", "", "", &changed);
    EXPECT_EQ(changed, (std::vector<Block*>{b1}));
    changed.clear();
    // s1 and s3 go from 5 to 7 and are listed in tree order: the chain first, then the loop's
    // children.
    list.PropagateGlobal(&sheet.root, "volume", "7", "channel", "left", &changed);
    EXPECT_EQ(changed, (std::vector<Block*>{s1, s3}));
}
