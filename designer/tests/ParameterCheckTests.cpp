// The block checks: parameter warnings of nested blocks and the conflict
// check of top-level blocks.
#include "BlockChecks.h"

#include "TestTools.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

namespace {

class BlockChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        existing = wxFileName::CreateTempFileName("check-test");
        press = tools.Add(MakeTool("event", "press", {{"button", "1~6"}}));
        play = tools.Add(MakeTool("action", "play",
                                  {{"*track", "*.mp3"},
                                   {"!size", "_>0,Big_one>5"},
                                   {"text", ""},
                                   {"level", "0~100"},
                                   {"side", "Off>0,On>1"}}));
        set = tools.Add(MakeTool("compute", "set", {{"var", ""}, {"other", "_>x,Y>1"}}));
        ifTool = tools.Add(MakeTool("flow", "if", {{"!var", ""}, {"!oper", "is>0,is_not>1"}, {"!value", "_>0"}}));
        loop = tools.Add(MakeTool("flow", "loop", {{"!var", "_>name"}, {"!oper", "while>0,count>6"}, {"!value", "_>10"}}));
        for (const char* name : {"random", "wait", "playing", "ticks"})
            sysfuncs.Add(name);
    }
    void TearDown() override
    {
        sysfuncs.Clear();
        wxRemoveFile(existing);
    }

    // A top-level press block holding one nested block.
    Block* Nest(Block* child, const char* button = "1")
    {
        Block* event = MakeBlock(press, {button});
        sheet.root.AppendToChain(event);
        event->AppendChild(child);
        return event;
    }

    ToolList tools;
    ToolInfo *press, *play, *set, *ifTool, *loop;
    Sheet sheet;
    wxString existing;
};

} // namespace

TEST_F(BlockChecks, ParameterWarningsOfNestedBlocks)
{
    struct Case {
        const char* name;
        std::vector<wxString> values; // track, size, text, level, side
        wxString warning;
    } cases[] = {
        {"all good", {"", "5", "", "3", "1"}, ""},
        {"file missing", {"/no/such/file.mp3", "5", "", "3", "1"}, WarnFileMissing},
        {"file names no store field", {"song", "5", "", "3", "1"}, WarnFileFieldNeverSet},
        {"file names a store field", {"path_field", "5", "", "3", "1"}, ""},
        {"store field lookup is case-sensitive", {"Path_field", "5", "", "3", "1"}, WarnFileFieldNeverSet},
        {"number combo with a name", {"path_field", "count", "", "3", "1"}, ""},
        {"number combo with neither", {"path_field", "a-b", "", "3", "1"}, WarnNotNumberNorName},
        {"empty level", {"path_field", "5", "", "", "1"}, WarnEmptyParameter},
        {"empty side", {"path_field", "5", "", "3", ""}, WarnEmptyParameter},
        {"empty text is fine", {"path_field", "5", "", "3", "0"}, ""},
        // Entered values are checked by the grid and the editors, not here.
        {"level out of range", {"path_field", "5", "", "999", "7"}, ""},
    };
    Block* field = MakeBlock(set, {"path_field", "Y"});
    Nest(field);
    for (const Case& c : cases) {
        Block* block = MakeBlock(play);
        for (const wxString& v : c.values)
            block->m_params.Add(v);
        if (c.values[0] == "")
            block->m_params[0] = existing;
        Nest(block);
        CheckWorksheet(sheet.root);
        EXPECT_EQ(block->m_warning, c.warning) << c.name;
        block->Unlink(block->m_parent->m_children);
        delete block;
    }
    EXPECT_EQ(field->m_warning, "");
}

TEST_F(BlockChecks, StoreFieldNamesAndCounts)
{
    Block* good = MakeBlock(set, {"my_counter", "Y"});
    Block* bad = MakeBlock(set, {"my counter", ""});
    Block* event = Nest(good);
    event->AppendChild(bad);
    // The bad block has two findings: the later one stays, both count.
    EXPECT_EQ(CheckWorksheet(sheet.root), 2);
    EXPECT_EQ(good->m_warning, "");
    EXPECT_EQ(bad->m_warning, WarnEmptyParameter);
    bad->m_params[1] = "Y";
    bad->m_warning.clear();
    EXPECT_EQ(CheckWorksheet(sheet.root), 1);
    EXPECT_EQ(bad->m_warning,
              "Invalid name for a store field (or \"variable\"\nonly letters, digits and \"_\" can be used)");
}

// A reserved name of the target (a system function, true, false) is no
// store-field name: the script would take it for the function and never
// declare the field. Only a condition may call a system function there, as
// a query; a counting loop stores into its field, so it needs a real one.
TEST_F(BlockChecks, ReservedNamesAreNoStoreFieldNames)
{
    const struct {
        ToolInfo* tool;
        std::vector<wxString> values;
        wxString warning;
    } cases[] = {
        {set, {"random", "1"}, WarnInvalidStoreName},
        {set, {"wait", "1"}, WarnInvalidStoreName},
        {set, {"WAIT", "1"}, WarnInvalidStoreName},
        {set, {"true", "1"}, WarnInvalidStoreName},
        {set, {"random2", "1"}, ""},
        {ifTool, {"playing", "0", "1"}, ""},
        {ifTool, {"Ticks", "1", "count"}, ""},
        {ifTool, {"false", "0", "1"}, WarnInvalidStoreName},
        {loop, {"playing", "0", "1"}, ""},
        {loop, {"playing", "6", "10"}, WarnInvalidStoreName},
        {loop, {"counter", "6", "10"}, ""},
        // A number combo names a store field when it holds no number.
        {play, {"", "random", "", "3", "1"}, WarnNotNumberNorName},
        {play, {"", "count", "", "3", "1"}, ""},
    };
    for (const auto& c : cases) {
        Block* block = MakeBlock(c.tool);
        for (const wxString& v : c.values)
            block->m_params.Add(v);
        if (c.tool == play)
            block->m_params[0] = existing;
        Nest(block);
        CheckWorksheet(sheet.root);
        EXPECT_EQ(block->m_warning, c.warning) << c.tool->key << " " << c.values[0] << " " << c.values[1];
        block->Unlink(block->m_parent->m_children);
        delete block;
    }
}

TEST_F(BlockChecks, TopLevelValuesAreNotChecked)
{
    Block* top = MakeBlock(set, {"", ""});
    sheet.root.AppendToChain(top);
    Block* nested = MakeBlock(set, {"x", ""});
    Nest(nested);
    EXPECT_EQ(CheckWorksheet(sheet.root), 1);
    EXPECT_EQ(top->m_warning, "");
    EXPECT_EQ(nested->m_warning, WarnEmptyParameter);
}

TEST_F(BlockChecks, DeeperLevelsAreChecked)
{
    Block* inner = MakeBlock(set, {"x", ""});
    Block* middle = MakeBlock(set, {"y", "1"});
    Nest(middle);
    middle->AppendChild(inner);
    EXPECT_EQ(CheckChainParameters(middle->m_parent->m_children, wxArrayString()), 1);
    EXPECT_EQ(inner->m_warning, WarnEmptyParameter);
}

TEST_F(BlockChecks, ConflictsOfTopLevelBlocks)
{
    struct Case {
        std::vector<const char*> buttons;
        int count;
        std::vector<bool> warned;
    } cases[] = {
        {{"1", "1"}, 1, {false, true}},
        {{"1", "01"}, 0, {false, false}},
        {{"1", "1", "1"}, 2, {false, true, true}},
        {{"1", "2", "1", "2"}, 2, {false, false, true, true}},
    };
    for (const Case& c : cases) {
        sheet.root.DeleteChain();
        std::vector<Block*> blocks;
        for (const char* b : c.buttons) {
            blocks.push_back(MakeBlock(press, {b}));
            sheet.root.AppendToChain(blocks.back());
        }
        EXPECT_EQ(CheckWorksheet(sheet.root), c.count);
        for (size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(blocks[i]->m_warning == WarnConflictingEvent, c.warned[i]) << i;
    }
    // Another tool with the same values does not conflict.
    sheet.root.DeleteChain();
    sheet.root.AppendToChain(MakeBlock(press, {"1"}));
    sheet.root.AppendToChain(MakeBlock(set, {"1"}));
    EXPECT_EQ(CheckWorksheet(sheet.root), 0);
}

// A block just dropped from a palette keeps no warning until the focus has
// left it once (its checked flag is set then).
TEST_F(BlockChecks, JustDroppedBlockGetsNoWarning)
{
    Block* dropped = MakeBlock(set, {"x", ""});
    dropped->m_checked = false;
    Nest(dropped);
    EXPECT_EQ(CheckWorksheet(sheet.root), 1);
    EXPECT_EQ(dropped->m_warning, "");
    dropped->m_checked = true;
    CheckWorksheet(sheet.root);
    EXPECT_EQ(dropped->m_warning, WarnEmptyParameter);
}
