// The script generator: variable collection, flow statements, event and
// boot functions.
#include "CodeGen.h"
#include "Names.h"
#include "Script.h"
#include "codegen_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh sheet and the target loaded from the golden fixture file. T looks tools
// up in that target, and Generate turns the sheet into code.
class GeneratorTest : public ::testing::Test {
protected:
    GeneratorTest() : target(SourcePath("blocks/tests/golden/Fixture.vtd")) {}
    // The variable tables are global and filled during generation, so they are cleared after each
    // test to keep one test's names out of the next.
    void TearDown() override
    {
        varnames.clear();
        varflags.clear();
    }

    // Returns the target's tool for that category and key. Sheet.Add takes it as the new block's
    // tool.
    const ToolInfo* T(const char* category, const char* key) { return target.Tool(category, key); }

    // ResetVariables runs first so the variable tables describe this sheet alone before
    // GenerateCode appends the code lines.
    wxArrayString Generate()
    {
        ResetVariables(sheet.root);
        wxArrayString lines;
        GenerateCode(lines, &sheet.root, target.tools);
        return lines;
    }

    // Every line gets its own newline, so a non-empty result always ends in "\n" and an empty list
    // gives an empty string.
    static wxString Joined(const wxArrayString& lines)
    {
        wxString text;
        for (const wxString& line : lines)
            text << line << "\n";
        return text;
    }

    LoadedTarget target;
    Sheet sheet;
};

// CollectVariables appends to the names already in the list and walks blocks in sheet order,
// nested ones included. That is why the loop's "7" comes before its child's "inner", and the idle
// event's "last" comes last. "COUNT" is dropped as a repeat of "Count", ignoring case.
TEST_F(GeneratorTest, CollectVariablesSkipsNonNamesAndRepeats)
{
    Block* press = sheet.Add(nullptr, T("event", "press"), { "1" });
    sheet.Add(press, T("compute", "set"), { "Count", "1" });
    Block* loop = sheet.Add(press, T("flow", "loop"), { "7", "6", "3" });
    sheet.Add(loop, T("compute", "set"), { "inner", "0" });
    sheet.Add(press, T("compute", "set"), { "COUNT", "2" });
    // None of these reach the list. This includes "0" and "-1", although the loop's "7" is kept.
    for (const char* skipped : { "0", "-1", "", " -2", "true", "Ticks" })
        sheet.Add(press, T("compute", "set"), { skipped, "0" });
    Block* idle = sheet.Add(nullptr, T("event", "idle"));
    sheet.Add(idle, T("compute", "text"), { "last", "x" });

    wxArrayString names;
    names.Add("given");
    CollectVariables(&sheet.root, names);
    const wxString expected[] = { "given", "Count", "7", "inner", "last" };
    ASSERT_EQ(names.size(), std::size(expected));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], expected[i]);
}

TEST_F(GeneratorTest, FlowBlocksBecomeStatements)
{
    Block* idle = sheet.Add(nullptr, T("event", "idle"));
    Block* ifBlock = sheet.Add(idle, T("flow", "if"), { "x", "0", "1" });
    sheet.Add(ifBlock, T("action", "beep"), { "2", "50" });
    Block* elseBlock = sheet.Add(idle, T("flow", "else"));
    Block* emptyLoop = sheet.Add(idle, T("flow", "loop"), { "x", "2", "5" });
    Block* counting = sheet.Add(idle, T("flow", "loop"), { "i", "7", "3" });
    Block* nothing = sheet.Add(counting, T("action", "empty"));

    const wxArrayString lines = Generate();
    EXPECT_EQ(Joined(lines),
              "event idle() {\n"
              "    if (n_x == 1) {\n"
              "        beep(2, 50)\n"
              "    }\n"
              "    else {\n"
              "    }\n"
              "    while (n_x < 5) {\n"
              "    }\n"
              "    for (n_i = 1; n_i <= 3; n_i += 1) {\n"
              "    }\n"
              "}\n"
              "\n");
    EXPECT_EQ(idle->m_firstline, 2);
    EXPECT_EQ(idle->m_lastline, 10);
    EXPECT_EQ(ifBlock->m_firstline, 2);
    EXPECT_EQ(ifBlock->m_lastline, 4);
    EXPECT_EQ(elseBlock->m_firstline, 5);
    EXPECT_EQ(elseBlock->m_lastline, 6);
    EXPECT_EQ(emptyLoop->m_firstline, 7);
    EXPECT_EQ(emptyLoop->m_lastline, 8);
    EXPECT_EQ(counting->m_firstline, 9);
    EXPECT_EQ(counting->m_lastline, 10);
    EXPECT_EQ(nothing->m_firstline, 0); // an empty template writes nothing
}

// A condition on a query compares it with a store field: the field is
// declared and written by its script name, as against any other left side.
TEST_F(GeneratorTest, FieldComparedWithAQueryIsDeclaredAndNamed)
{
    Block* idle = sheet.Add(nullptr, T("event", "idle"));
    sheet.Add(idle, T("compute", "set"), { "count", "5" });
    sheet.Add(idle, T("compute", "text"), { "name", "x" });
    // "ticks" on the left is written as the call ticks(), and the field on the right gets its n_
    // or a_ prefix.
    sheet.Add(idle, T("flow", "if"), { "ticks", "0", "count" });
    sheet.Add(idle, T("flow", "loop"), { "Playing", "1", "Count" });
    sheet.Add(idle, T("flow", "if"), { "ticks", "1", "name" });
    // Fields that nothing else types become numbers.
    sheet.Add(idle, T("flow", "if"), { "ticks", "2", "limit" });
    sheet.Add(idle, T("flow", "loop"), { "limit", "6", "3" });

    TempDir dir;
    const wxString path = dir.File("query.vsk");
    ASSERT_TRUE(WriteScript(path, "Fixture", sheet.root, target.tools, wxString(), wxString()));
    const std::string bytes = ReadBytes(path);
    const wxString script = wxString::FromUTF8(bytes.data(), bytes.size());
    // The written script ends lines with CRLF. Text fields are declared with a size in braces, and
    // comparing with a text field goes through strequal rather than ==.
    for (const char* line : { "var n_count\r\n", "var a_name{100}\r\n", "var n_limit\r\n",
                              "    if (ticks() == n_count) {\r\n", "    while (Playing() != n_Count) {\r\n",
                              "    if (!strequal(ticks(), a_name)) {\r\n", "    if (ticks() < n_limit) {\r\n" })
        EXPECT_TRUE(script.Contains(line)) << line << "\n" << script;
}

// A flow tool whose key the generator does not know writes no line. Its range is left empty, with
// the last line one below the first: here 2 and 1.
TEST_F(GeneratorTest, UnknownFlowKeyGivesAnEmptyRange)
{
    std::unique_ptr<ToolInfo> odd(MakeTool("flow", "switch", "", {}));
    Block* idle = sheet.Add(nullptr, T("event", "idle"));
    Block* block = sheet.Add(idle, odd.get());
    const wxArrayString lines = Generate();
    EXPECT_EQ(Joined(lines), "event idle() {\n}\n\n");
    EXPECT_EQ(block->m_firstline, 2);
    EXPECT_EQ(block->m_lastline, 1);
}

// A top-level block that is not an event writes nothing, not even the blank line that follows each
// function.
TEST_F(GeneratorTest, SheetWithoutEventsGivesNoCode)
{
    sheet.Add(nullptr, T("action", "beep"), { "1", "10" });
    EXPECT_TRUE(Generate().empty());
}

// The boot function holds the boot block's body, then a blank line, then each event's
// configuration line in sheet order. That puts tick 2 before tick 1. Both tick blocks share one
// tick function, each as an if on the timer argument.
TEST_F(GeneratorTest, BootFunctionHoldsBootBodyThenConfiguration)
{
    Block* tick2 = sheet.Add(nullptr, T("event", "tick"), { "2", "500" });
    Block* boot = sheet.Add(nullptr, T("event", "boot"));
    sheet.Add(boot, T("action", "beep"), { "1", "10" });
    Block* tick1 = sheet.Add(nullptr, T("event", "tick"), { "1", "100" });

    EXPECT_EQ(Joined(Generate()),
              "event boot() {\n"
              "    beep(1, 10)\n"
              "\n"
              "    settimer(2, 500)\n"
              "    settimer(1, 100)\n"
              "}\n"
              "\n"
              "event tick(timer) {\n"
              "    if (timer == 2) {\n"
              "    }\n"
              "    if (timer == 1) {\n"
              "    }\n"
              "}\n"
              "\n");
    EXPECT_EQ(boot->m_firstline, 2);
    EXPECT_EQ(boot->m_lastline, 2);
    EXPECT_EQ(tick2->m_firstline, 10);
    EXPECT_EQ(tick2->m_lastline, 10);
    EXPECT_EQ(tick1->m_firstline, 12);
    EXPECT_EQ(tick1->m_lastline, 12);
}

// With no configuration lines, the boot body is followed straight by the closing brace.
TEST_F(GeneratorTest, BootBlockAloneHasNoEmptyLineBeforeItsBrace)
{
    Block* boot = sheet.Add(nullptr, T("event", "boot"));
    sheet.Add(boot, T("action", "say"), { "hi" });
    EXPECT_EQ(Joined(Generate()), "event boot() {\n    say(\"hi\", 0)\n}\n\n");
}

// Configuration lines need the boot function, so it is written even though the sheet holds no boot
// block.
TEST_F(GeneratorTest, ConfigurationAloneOpensTheBootFunction)
{
    sheet.Add(nullptr, T("event", "tick"), { "1", "100" });
    EXPECT_EQ(Joined(Generate()),
              "event boot() {\n"
              "    settimer(1, 100)\n"
              "}\n"
              "\n"
              "event tick(timer) {\n"
              "    if (timer == 1) {\n"
              "    }\n"
              "}\n"
              "\n");
}

// With two boot tools, the placed boot block may not be the one whose
// header opens the boot function: the function is then written without a
// body, and the block gets its own function.
TEST_F(GeneratorTest, BootBlockOfAnotherBootToolDoesNotBreakGeneration)
{
    // The extra boot tool is linked at the front of the target's tool list, so it comes before the
    // fixture's own boot tool.
    std::unique_ptr<ToolInfo> second(MakeTool("event", "reset", "", {}, "", "event reset()"));
    second->flags = TFLAG_BOOT | TFLAG_SINGLE;
    second->next = target.tools.next;
    target.tools.next = second.get();

    Block* boot = sheet.Add(nullptr, T("event", "boot"));
    sheet.Add(boot, T("action", "beep"), { "1", "10" });
    sheet.Add(nullptr, T("event", "tick"), { "1", "100" });
    const wxString code = Joined(Generate());
    // The list is restored right after generation. Otherwise, once `second` is freed at the end of
    // the test, the target would keep a pointer to it.
    target.tools.next = second->next;

    EXPECT_EQ(code,
              "event reset() {\n"
              "    settimer(1, 100)\n"
              "}\n"
              "\n"
              "event boot() {\n"
              "    beep(1, 10)\n"
              "}\n"
              "\n"
              "event tick(timer) {\n"
              "    if (timer == 1) {\n"
              "    }\n"
              "}\n"
              "\n");
}

// The idle tool's template has no child marker, yet its children are still written one level in.
// The second idle block has no children and writes no function.
TEST_F(GeneratorTest, EventWithoutChildMarkerKeepsChildrenAtLevelOne)
{
    Block* idle = sheet.Add(nullptr, T("event", "idle"));
    sheet.Add(idle, T("action", "wait"), { "Long" });
    Block* empty = sheet.Add(nullptr, T("event", "idle"));
    EXPECT_EQ(Joined(Generate()), "event idle() {\n    wait(n_Long)\n}\n\n");
    EXPECT_EQ(idle->m_firstline, 2);
    EXPECT_EQ(idle->m_lastline, 2);
    // Its empty range starts one line past the previous function's last line of code.
    EXPECT_EQ(empty->m_firstline, 3); // no children, no marker: empty range
    EXPECT_EQ(empty->m_lastline, 2);
}

} // namespace
