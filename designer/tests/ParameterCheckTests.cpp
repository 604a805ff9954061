// The block checks: parameter warnings of nested blocks and the conflict
// check of top-level blocks.
#include "BlockChecks.h"

#include "DesignText.h"
#include "TestTools.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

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
        {"empty level", {"path_field", "5", "", "", "1"}, "The parameter must not be empty: level"},
        {"empty side", {"path_field", "5", "", "3", ""}, "The parameter must not be empty: side"},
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
        CheckWorksheet(sheet.root, tools.head);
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
    EXPECT_EQ(CheckWorksheet(sheet.root, tools.head), 2);
    EXPECT_EQ(good->m_warning, "");
    EXPECT_EQ(bad->m_warning, EmptyParameterWarning("other"));
    bad->m_params[1] = "Y";
    bad->m_warning.clear();
    EXPECT_EQ(CheckWorksheet(sheet.root, tools.head), 1);
    EXPECT_EQ(bad->m_warning,
              "Invalid name for a store field (or \"variable\"\nonly letters, digits and \"_\" can be used)");
}

// A reserved name of the target (a system function, true, false) is no
// store-field name: the script would take it for the function and never
// declare the field. Only a condition may call a system function there, as
// a query; a counting loop stores into its field, so it needs a real one.
// The warning says that the name is reserved, not that its letters are
// wrong.
TEST_F(BlockChecks, ReservedNamesAreNoStoreFieldNames)
{
    const struct {
        ToolInfo* tool;
        std::vector<wxString> values;
        wxString warning;
    } cases[] = {
        {set, {"random", "1"}, "The name \"random\" is reserved (a system function of the target, true or false) and cannot name a store field"},
        {set, {"wait", "1"}, ReservedStoreNameWarning("wait")},
        {set, {"WAIT", "1"}, ReservedStoreNameWarning("WAIT")},
        {set, {"true", "1"}, ReservedStoreNameWarning("true")},
        {set, {"0", "1"}, WarnInvalidStoreName},
        {set, {"random2", "1"}, ""},
        {ifTool, {"playing", "0", "1"}, ""},
        {ifTool, {"Ticks", "1", "count"}, ""},
        {ifTool, {"false", "0", "1"}, ReservedStoreNameWarning("false")},
        {loop, {"playing", "0", "1"}, ""},
        {loop, {"playing", "6", "10"}, ReservedStoreNameWarning("playing")},
        {loop, {"counter", "6", "10"}, ""},
        // A number combo names a store field when it holds no number.
        {play, {"", "random", "", "3", "1"}, ReservedStoreNameWarning("random")},
        {play, {"", "count", "", "3", "1"}, ""},
    };
    for (const auto& c : cases) {
        Block* block = MakeBlock(c.tool);
        for (const wxString& v : c.values)
            block->m_params.Add(v);
        if (c.tool == play)
            block->m_params[0] = existing;
        Nest(block);
        CheckWorksheet(sheet.root, tools.head);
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
    EXPECT_EQ(CheckWorksheet(sheet.root, tools.head), 1);
    EXPECT_EQ(top->m_warning, "");
    EXPECT_EQ(nested->m_warning, EmptyParameterWarning("other"));
}

TEST_F(BlockChecks, DeeperLevelsAreChecked)
{
    Block* inner = MakeBlock(set, {"x", ""});
    Block* middle = MakeBlock(set, {"y", "1"});
    Nest(middle);
    middle->AppendChild(inner);
    EXPECT_EQ(CheckChainParameters(middle->m_parent->m_children, wxArrayString()), 1);
    EXPECT_EQ(inner->m_warning, EmptyParameterWarning("other"));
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
        EXPECT_EQ(CheckWorksheet(sheet.root, tools.head), c.count);
        for (size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(blocks[i]->m_warning == WarnConflictingEvent, c.warned[i]) << i;
    }
    // Another tool with the same values does not conflict.
    sheet.root.DeleteChain();
    sheet.root.AppendToChain(MakeBlock(press, {"1"}));
    sheet.root.AppendToChain(MakeBlock(set, {"1"}));
    EXPECT_EQ(CheckWorksheet(sheet.root, tools.head), 0);
}

// Two top-level blocks conflict when their tool id's digits and their
// values, a TAB before each, make the same text: checked on random sheets
// against that text, with values that hold TABs and lists of values of
// other lengths than the tool's.
TEST_F(BlockChecks, ConflictsAreThoseOfTheJoinedSignatureText)
{
    const wxString values[] = {"", "1", "2", "\t", "1\t2", "\t2", "a"};
    std::mt19937 random(7);
    for (int sheetNumber = 0; sheetNumber < 300; ++sheetNumber) {
        sheet.root.DeleteChain();
        std::vector<Block*> blocks;
        // Every tenth sheet is large, with many signatures to file.
        const int count = 1 + int(random() % (sheetNumber % 10 == 0 ? 300 : 12));
        for (int i = 0; i < count; ++i) {
            blocks.push_back(MakeBlock(random() % 3 ? press : set));
            for (size_t n = random() % 4; n > 0; --n)
                blocks.back()->m_params.push_back(values[random() % std::size(values)]);
            sheet.root.AppendToChain(blocks.back());
        }
        std::vector<wxString> seen;
        std::vector<bool> expected;
        for (Block* b : blocks) {
            wxString text = wxString::Format("%d", b->GetId());
            for (const wxString& v : b->m_params)
                text << "\t" << v;
            expected.push_back(std::find(seen.begin(), seen.end(), text) != seen.end());
            seen.push_back(text);
        }
        EXPECT_EQ(CheckWorksheet(sheet.root, tools.head), int(std::count(expected.begin(), expected.end(), true)))
            << "sheet " << sheetNumber;
        for (size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(blocks[i]->m_warning == WarnConflictingEvent, expected[i]) << "sheet " << sheetNumber << ", block " << i;
    }
}

// A block just dropped from a palette keeps no warning until the focus has
// left it once (its checked flag is set then).
TEST_F(BlockChecks, JustDroppedBlockGetsNoWarning)
{
    Block* dropped = MakeBlock(set, {"x", ""});
    dropped->m_checked = false;
    Nest(dropped);
    EXPECT_EQ(CheckWorksheet(sheet.root, tools.head), 1);
    EXPECT_EQ(dropped->m_warning, "");
    dropped->m_checked = true;
    CheckWorksheet(sheet.root, tools.head);
    EXPECT_EQ(dropped->m_warning, EmptyParameterWarning("other"));
}

namespace {

// Tools with the templates of the shipped target, so that the checks see
// what the script generator makes of a design.
class ConditionChecks : public ::testing::Test {
protected:
    void SetUp() override
    {
        press = tools.Add(MakeTool("event", "press", {{"!n", "Any>0,One>1"}}));
        press->templates[TEMPLATE_EVENT] = "event press(button)";
        press->templates[TEMPLATE_SYNTAX] = "if ($n == 0 || button == $n) {/}";
        set = tools.Add(MakeTool("compute", "set", {{"var", ""}, {"!value", "_>0,Zero>0"}}));
        set->templates[TEMPLATE_SYNTAX] = "[9]$var = $value";
        settext = tools.Add(MakeTool("compute", "settext", {{"var", ""}, {"!text", ""}}));
        settext->templates[TEMPLATE_SYNTAX] = "[z]$var = \"$text\"";
        ifTool = tools.Add(MakeTool(
            "flow", "if", {{"!var", ""}, {"!oper", "is>0,is_not>1,is_below>2,is_at_most>3,is_above>4,is_at_least>5"}, {"!value", "_>0"}}));
        elseTool = tools.Add(MakeTool("flow", "else"));
        loop = tools.Add(MakeTool("flow", "loop", {{"!var", "_>name"}, {"!oper", "while_equal>0,while_below>2,count>6"}, {"!value", "_>10"}}));
        sysfuncs.Add("ticks");
        event = MakeBlock(press, {"0"});
        sheet.root.AppendToChain(event);
    }
    void TearDown() override { sysfuncs.Clear(); }

    Block* Add(const ToolInfo* tool, std::initializer_list<const char*> values)
    {
        Block* block = MakeBlock(tool, values);
        event->AppendChild(block);
        return block;
    }

    ToolList tools;
    ToolInfo *press, *set, *settext, *ifTool, *elseTool, *loop;
    Sheet sheet;
    Block* event = nullptr;
};

} // namespace

// A condition compares a text by strequal, which only tells equal from not
// equal: every other operator would be dropped without a word.
TEST_F(ConditionChecks, TextComparedWithAnOperatorOtherThanIsOrIsNot)
{
    struct Case {
        bool isLoop;
        const char* oper;
        const char* value;
        bool warned;
    } cases[] = {
        {false, "0", "hello", false},
        {false, "1", "hello", false},
        {false, "2", "hello", true},
        {false, "3", "hello", true},
        {false, "4", "hello", true},
        {false, "5", "hello", true},
        // Numbers, true and false are compared as numbers.
        {false, "2", "5", false},
        {false, "4", "true", false},
        {false, "2", "", false},
        // A text field on the right is compared as a text too.
        {false, "2", "name", true},
        {false, "1", "name", false},
        {true, "2", "hello", true},
        {true, "0", "hello", false},
        // A counting loop runs up to a number; the compiler refuses a text.
        {true, "6", "hello", false},
    };
    Add(settext, {"name", "Bob"});
    for (const Case& c : cases) {
        const ToolInfo* tool = c.isLoop ? loop : ifTool;
        Block* condition = Add(tool, {"word", c.oper, c.value});
        EXPECT_EQ(CheckWorksheet(sheet.root, tools.head) > 0, c.warned) << c.oper << " " << c.value;
        EXPECT_EQ(condition->m_warning, c.warned ? WarnTextComparedInOrder : wxString())
            << tool->key << " " << c.oper << " " << c.value;
        condition->Unlink(event->m_children);
        delete condition;
    }
}

// A field that one block uses as a number and another as a text is
// declared twice (n_count and a_count): what one stores the other never
// reads. Every block that types it either way is warned.
TEST_F(ConditionChecks, FieldUsedAsNumberAndAsText)
{
    Block* counter = Add(set, {"count", "0"});
    Block* test = Add(ifTool, {"count", "2", "hello"});
    Block* other = Add(set, {"other", "1"});
    EXPECT_EQ(CheckWorksheet(sheet.root, tools.head), 3);
    EXPECT_EQ(counter->m_warning, MixedFieldWarning("count"));
    EXPECT_EQ(counter->m_warning,
              "The store field \"count\" is used as a number in one block and as a text in another, "
              "which makes two different fields");
    // The condition's own fault is the later, more telling warning.
    EXPECT_EQ(test->m_warning, WarnTextComparedInOrder);
    EXPECT_EQ(other->m_warning, "");
}

// A text stored into a field that a loop counts with and a condition
// compares with a number.
TEST_F(ConditionChecks, FieldStoredAsTextAndCounted)
{
    Block* text = Add(settext, {"Count", "abc"});
    Block* loopBlock = Add(loop, {"count", "6", "3"});
    Block* equal = Add(ifTool, {"count", "0", "7"});
    EXPECT_EQ(CheckWorksheet(sheet.root, tools.head), 3);
    EXPECT_EQ(text->m_warning, MixedFieldWarning("Count"));
    EXPECT_EQ(loopBlock->m_warning, MixedFieldWarning("Count"));
    EXPECT_EQ(equal->m_warning, MixedFieldWarning("Count"));
}

// Designs that the generator writes as built get none of these warnings,
// and the check leaves the blocks' generated line ranges as they were.
TEST_F(ConditionChecks, DesignsWrittenAsBuiltAreNotWarned)
{
    Block* counter = Add(set, {"count", "0"});
    Block* test = Add(ifTool, {"count", "4", "3"});
    Block* elseBlock = Add(elseTool, {});
    Add(settext, {"name", "Bob"});
    Add(ifTool, {"name", "1", "Alice"});
    Add(ifTool, {"ticks", "2", "count"});
    Add(loop, {"i", "6", "count"});
    counter->m_firstline = 40;
    counter->m_lastline = 41;
    EXPECT_EQ(CheckWorksheet(sheet.root, tools.head), 0);
    for (Block* b = event->m_children->m_next; b; b = b->m_next)
        EXPECT_EQ(b->m_warning, "") << b->m_tool->key;
    EXPECT_EQ(counter->m_firstline, 40);
    EXPECT_EQ(counter->m_lastline, 41);
    EXPECT_EQ(test->m_firstline, 0);
    EXPECT_EQ(elseBlock->m_lastline, 0);
}

namespace {

// Every block's warning after clearing them all and checking, in tree order.
std::vector<wxString> CheckedWarnings(Block& root, const ToolInfo& tools, ScriptFindingsCache* kept, int& count)
{
    const std::vector<Block*> blocks = BlocksInLineOrder(root);
    for (Block* b : blocks)
        b->m_warning.clear();
    count = CheckWorksheet(root, tools, kept);
    std::vector<wxString> warnings;
    for (Block* b : blocks)
        warnings.push_back(b->m_warning);
    return warnings;
}

} // namespace

// The main window keeps the generator's findings between checks. Whatever
// changes, a check with the kept findings warns exactly as one without.
TEST_F(ConditionChecks, KeptFindingsFollowEveryChange)
{
    ToolInfo* play = tools.Add(MakeTool("action", "play", {{"*track", "*.mp3"}}));
    play->templates[TEMPLATE_SYNTAX] = "play($track)";
    ToolInfo* wait = tools.Add(MakeTool("action", "wait", {{"!ms", ""}}));
    wait->templates[TEMPLATE_SYNTAX] = "wait($ms)";
    Block* counter = Add(set, {"count", "0"});
    Block* track = Add(play, {"song.mp3"});
    Block* pause = Add(wait, {"100"});
    Block* test = Add(ifTool, {"word", "0", "hello"});
    Block* second = MakeBlock(press, {"1"});
    sheet.root.AppendToChain(second);
    Block* spare = MakeBlock(wait, {"5"});
    second->AppendChild(spare);

    struct Step {
        const char* what;
        std::function<void()> change;
        bool found; // the generator's findings warn a block after the change
    } steps[] = {
        {"nothing changed", [] {}, false},
        {"a plain value names a number field as a file", [&] { track->m_params[0] = "count"; }, true},
        {"a plain value elsewhere", [&] { pause->m_params[0] = "200"; }, true},
        {"the field named in another case", [&] { counter->m_params[0] = "Count"; }, true},
        {"the file value names no field", [&] { track->m_params[0] = "song.mp3"; }, false},
        {"a condition compares a text in an order", [&] { test->m_params[1] = "2"; }, true},
        {"the condition moves to another event",
         [&] {
             test->Unlink(event->m_children);
             second->AppendChild(test);
         },
         true},
        {"a block of plain values goes",
         [&] {
             spare->Unlink(second->m_children);
             delete spare;
         },
         true},
        {"the condition's field becomes a number field", [&] { test->m_params[0] = "Count"; }, true},
        {"the condition compares with a number", [&] { test->m_params[2] = "5"; }, false},
        {"a wait names the field", [&] { pause->m_params[0] = "count"; }, false},
        {"the field becomes a text field", [&] { counter->m_tool = settext; }, true},
        {"a block typing the field nested in the condition with plain blocks",
         [&] {
             test->AppendChild(MakeBlock(wait, {"7"}));
             test->AppendChild(MakeBlock(set, {"count", "1"}));
             test->AppendChild(MakeBlock(wait, {"8"}));
         },
         true},
        {"a block typing the field in a block that is never generated",
         [&] {
             Block* typed = test->m_children->m_next->m_next;
             typed->Unlink(test->m_children);
             delete typed;
             Block* plain = MakeBlock(wait, {"3"});
             second->AppendChild(plain);
             plain->AppendChild(MakeBlock(set, {"count", "2"}));
         },
         true},
        {"the design is read again as new blocks",
         [&] {
             const wxString text = SerializeAll(sheet.root, false, wxArrayString(), false);
             wxArrayString tracks;
             bool playlist = false;
             UnSerializeAll(text, sheet.root, tools.head, false, tracks, playlist);
         },
         true},
    };
    ScriptFindingsCache kept;
    for (const Step& step : steps) {
        step.change();
        int keptCount = 0, freshCount = 0;
        const std::vector<wxString> withKept = CheckedWarnings(sheet.root, tools.head, &kept, keptCount);
        const std::vector<wxString> fresh = CheckedWarnings(sheet.root, tools.head, nullptr, freshCount);
        EXPECT_EQ(withKept, fresh) << step.what;
        EXPECT_EQ(keptCount, freshCount) << step.what;
        const bool found = std::any_of(fresh.begin(), fresh.end(), [](const wxString& w) {
            return w == WarnTextComparedInOrder || w.StartsWith("The store field \"");
        });
        EXPECT_EQ(found, step.found) << step.what;
    }
}
