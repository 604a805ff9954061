// The shipped target's templates, as the designer expands them: designs that
// use every tool with the values a user typically gives it are written by
// the blocks library's script writer and must compile without a word.
#include "CodeGen.h"
#include "Names.h"
#include "ParamTypes.h"
#include "Script.h"
#include "TextLines.h"
#include "codegen_fixture.h"
#include "m2200device.h"
#include "veskcc_process.h"
#include "zkv_machine.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Store fields the designs below use: a number field, a text field and a
// loop counter, each set in the boot block so that they are declared.
const char kNumberField[] = "count";
const char kTextField[] = "greeting";
const char kCounter[] = "i";

// Values a user gives the parameter: the default, the named entries, the
// ends of a range, store fields and texts, as its type allows. Values the
// designer's own check refuses are left out.
std::vector<wxString> TypicalValues(const ToolInfo& tool, int index)
{
    const int type = tool.ParameterType(index);
    const wxString mask = tool.pmask[size_t(index)];
    std::vector<wxString> values;
    if (tool.pdefault[size_t(index)] != "_")
        values.push_back(tool.pdefault[size_t(index)]);
    for (const wxString& field : SplitMask(mask)) {
        if (is_range_field(field)) {
            values.push_back(field.BeforeFirst('~'));
            values.push_back(field.AfterFirst('~'));
        } else if (field.Contains(">")) {
            values.push_back(field.AfterFirst('>'));
        }
    }
    switch (type) {
    case PTYPE_STRING:
        for (const char* text : { "Hello, world!", "42", "say \"hi\" \\ now", "ticks", kNumberField, kTextField })
            values.push_back(wxString::FromUTF8(text));
        break;
    case PTYPE_STRING_COMBO:
        values.clear(); // a store field must be named
        values.push_back(kNumberField);
        values.push_back(kTextField);
        break;
    case PTYPE_NUMBER_COMBO:
        values.push_back("-25");
        values.push_back(kNumberField);
        break;
    case PTYPE_FILE:
        values.push_back("/home/user/music/Intro Song.mp3");
        values.push_back(kTextField);
        break;
    default:
        break;
    }
    std::vector<wxString> valid;
    std::set<wxString> seen;
    for (const wxString& value : values)
        if (IsValidValue(value, type, mask) && seen.insert(value).second)
            valid.push_back(value);
    return valid;
}

class ShippedTemplatesTest : public ::testing::Test {
protected:
    ShippedTemplatesTest() : target(SourcePath("target/M2255.vtd")) {}
    void TearDown() override
    {
        varnames.clear();
        varflags.clear();
    }

    const ToolInfo* Tool(const char* category, const char* key) const { return target.Tool(category, key); }

    // A block of the tool holding its defaults, with `changes` applied.
    Block* Add(Block* parent, const ToolInfo* tool, const std::vector<std::pair<wxString, wxString>>& changes = {})
    {
        Block* block = sheet.Add(parent, tool);
        for (size_t i = 0; i < tool->pdefault.size(); ++i) {
            wxString value = tool->pdefault[i] == "_" ? wxString() : tool->pdefault[i];
            if (value.empty() && StripKeyPrefix(tool->pkey[i]).Lower().StartsWith("var"))
                value = kNumberField;
            block->SetParam(i, value);
        }
        for (const auto& change : changes)
            block->SetParam(size_t(tool->FindKey(change.first)), change.second);
        return block;
    }

    // The boot block that declares the fields the other blocks refer to.
    void AddFieldSetup()
    {
        Block* boot = Add(nullptr, Tool("event", "boot"));
        Add(boot, Tool("compute", "set"), { { "var", kNumberField }, { "value", "0" } });
        Add(boot, Tool("compute", "set"), { { "var", kCounter }, { "value", "0" } });
        Add(boot, Tool("compute", "settext"), { { "var", kTextField }, { "text", "Hello" } });
    }

    // One block per typical value of each parameter (the others at their
    // defaults), all under `parent`, or at the top level for event tools.
    void AddVariants(Block* parent, const ToolInfo* tool)
    {
        Add(parent, tool);
        for (size_t i = 0; i < tool->pkey.size(); ++i)
            for (const wxString& value : TypicalValues(*tool, int(i))) {
                Block* block = Add(parent, tool, { { StripKeyPrefix(tool->pkey[i]), value } });
                if (tool->category == "event")
                    Add(block, Tool("action", "wait"));
            }
    }

    // Writes the design as the designer does before a build and compiles it
    // with the designer's options; the test fails on any diagnostic.
    void ExpectCompilesClean(const std::string& name)
    {
        const wxString script = wxString::FromUTF8(folder.File(name + ".vsk"));
        ASSERT_TRUE(WriteScript(script, "M2255", sheet.root, target.tools, wxString(), "Typical values"));
        ExpectScriptCompilesClean(name);
    }

    // Compiles <name>.vsk of the folder as the designer does.
    VeskccRun CompileAsTheDesigner(const std::string& name)
    {
        return RunVeskcc(DesignerArgs(name + ".vsk", name + ".zkv"), folder.path);
    }

    // Compiles <name>.vsk of the folder; the test fails on any diagnostic
    // and checks the compiled file.
    void ExpectScriptCompilesClean(const std::string& name)
    {
        const VeskccRun run = CompileAsTheDesigner(name);
        std::string context;
        const std::vector<std::string> lines = SplitLines(ReadFileBytes(folder.File(name + ".vsk")));
        for (const std::string& diagnostic : SplitLines(run.err)) {
            int line = 0, number = 0;
            if (DesignerReadsDiagnostic(diagnostic, line, number) && line > 0 && size_t(line) <= lines.size())
                context += "  line " + std::to_string(line) + ": " + lines[size_t(line) - 1] + "\n";
        }
        EXPECT_EQ(run.err, "") << context;
        EXPECT_EQ(run.exitCode, 0);

        const std::string output = folder.File(name + ".zkv");
        const std::string bytes = ReadFileBytes(output);
        EXPECT_EQ(zkv_filesize(output.c_str()), bytes.size());
        CompiledProgram program;
        std::string error;
        EXPECT_TRUE(DecodeZkv(std::vector<uint8_t>(bytes.begin(), bytes.end()), program, error)) << error;
    }

    LoadedTarget target;
    Sheet sheet;
    ScratchFolder folder;
};

TEST_F(ShippedTemplatesTest, EveryActionAndComputeToolWithTypicalValues)
{
    ASSERT_TRUE(target.loaded);
    for (const ToolInfo* tool = target.tools.next; tool; tool = tool->next) {
        if (tool->category != "action" && tool->category != "compute")
            continue;
        SCOPED_TRACE((tool->category + ":" + tool->key).utf8_string());
        sheet.root.DeleteChain();
        AddFieldSetup();
        AddVariants(Add(nullptr, Tool("event", "press")), tool);
        ExpectCompilesClean(tool->key.utf8_string());
    }
}

TEST_F(ShippedTemplatesTest, EveryEventToolWithTypicalValues)
{
    ASSERT_TRUE(target.loaded);
    for (const ToolInfo* tool = target.tools.next; tool; tool = tool->next) {
        if (tool->category != "event" || (tool->flags & TFLAG_BOOT))
            continue;
        SCOPED_TRACE(tool->key.utf8_string());
        sheet.root.DeleteChain();
        AddFieldSetup();
        AddVariants(nullptr, tool);
        ExpectCompilesClean(tool->key.utf8_string());
    }
}

// If and Repeat with every test on number fields, text fields and queries,
// compared with numbers, store fields and texts; with Else after If.
TEST_F(ShippedTemplatesTest, EveryConditionOfTheFlowTools)
{
    ASSERT_TRUE(target.loaded);
    for (const char* key : { "if", "loop" }) {
        SCOPED_TRACE(key);
        const ToolInfo* flow = Tool("flow", key);
        ASSERT_NE(flow, nullptr);
        sheet.root.DeleteChain();
        AddFieldSetup();
        Block* press = Add(nullptr, Tool("event", "press"));
        const int oper = flow->FindKey("oper");
        for (const char* var : { kNumberField, kTextField, "ticks", "playing" }) {
            for (const wxString& op : TypicalValues(*flow, oper)) {
                for (const char* value : { "10", "-3", "true", kNumberField, kCounter, "yes please" }) {
                    const bool counting = op == "6";
                    // Counting needs a store field as counter and a number as limit.
                    if (counting && (IsSysFunc(var) || wxString(value) == "yes please"))
                        continue;
                    Block* block = Add(press, flow, { { "var", var }, { "oper", op }, { "value", value } });
                    Add(block, Tool("action", "beep"));
                    if (flow->IsIf())
                        Add(Add(press, Tool("flow", "else")), Tool("action", "wait"));
                }
            }
        }
        ExpectCompilesClean(key);
    }
}

// The blocks library's fixture of every tool with every value its editors
// hand back (blocks/tests/golden, kept in step with the generator by the
// blocks tests) compiles clean.
TEST_F(ShippedTemplatesTest, EveryValueTheEditorsHandBackCompilesClean)
{
    const std::string fixture = ReadFileBytes(SourcePath("blocks/tests/golden/m2255_every_value.vsk").utf8_string());
    ASSERT_FALSE(fixture.empty());
    WriteFileBytes(folder.File("every_value.vsk"), fixture);
    ExpectScriptCompilesClean("every_value");
}

// What a user can give a condition and the compiler refuses is reported on
// the line of the block that holds it, so the designer marks that block.
TEST_F(ShippedTemplatesTest, RefusedConditionsAreReportedOnTheirBlock)
{
    ASSERT_TRUE(target.loaded);
    const struct {
        const char* key;
        const char* var;
        const char* oper;
        const char* value;
        int number;
    } cases[] = {
        { "if", "wait", "0", "0", 104 },          // a function with arguments is no query
        { "if", kNumberField, "1", "random", 104 },
        { "loop", "random", "0", "1", 104 },
        { "if", kNumberField, "0", "12345678901", 29 },
        { "loop", kCounter, "6", "12345678901", 29 },
        { "loop", kCounter, "6", "two words", 35 },  // a counting limit that is a text
        { "loop", kCounter, "6", "(true)", 35 },
        { "loop", kCounter, "6", "nowhere", 17 },     // ... or a field that no block sets
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.var + " " + c.oper + " " + c.value);
        sheet.root.DeleteChain();
        AddFieldSetup();
        Block* press = Add(nullptr, Tool("event", "press"));
        Add(press, Tool("action", "wait"));
        Block* block = Add(press, Tool("flow", c.key), { { "var", c.var }, { "oper", c.oper }, { "value", c.value } });
        Add(block, Tool("action", "beep"));
        Add(press, Tool("action", "wait"));
        ASSERT_TRUE(WriteScript(wxString::FromUTF8(folder.File("refused.vsk")), "M2255", sheet.root, target.tools,
                                wxString(), "Refused"));
        const VeskccRun run = CompileAsTheDesigner("refused");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        const std::vector<std::string> diagnostics = SplitLines(run.err);
        ASSERT_EQ(diagnostics.size(), 1u) << run.err;
        int line = 0, number = 0;
        ASSERT_TRUE(DesignerReadsDiagnostic(diagnostics[0], line, number)) << diagnostics[0];
        EXPECT_EQ(number, c.number) << diagnostics[0];
        EXPECT_EQ(line, block->m_firstline) << diagnostics[0];
    }
}

// An If whose own line the compiler cannot read (a field name with a
// letter outside ASCII) is the one block marked: the Else after it is no
// else without an if.
TEST_F(ShippedTemplatesTest, RefusedIfLineMarksTheIfOnly)
{
    ASSERT_TRUE(target.loaded);
    Block* press = Add(nullptr, Tool("event", "press"));
    Block* block = Add(press, Tool("flow", "if"), { { "var", wxString::FromUTF8("z\xC3\xA4hler") }, { "oper", "0" }, { "value", "1" } });
    Add(block, Tool("action", "beep"));
    Block* otherwise = Add(press, Tool("flow", "else"));
    Add(otherwise, Tool("action", "wait"));
    ASSERT_TRUE(WriteScript(wxString::FromUTF8(folder.File("unreadable.vsk")), "M2255", sheet.root, target.tools,
                            wxString(), "Unreadable"));
    const VeskccRun run = CompileAsTheDesigner("unreadable");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The field's declaration (above every block) and the If's line.
    std::vector<int> lines;
    for (const std::string& diagnostic : SplitLines(run.err)) {
        int line = 0, number = 0;
        ASSERT_TRUE(DesignerReadsDiagnostic(diagnostic, line, number)) << diagnostic;
        EXPECT_EQ(number, 102) << diagnostic;
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u) << run.err;
    EXPECT_LT(lines[0], block->m_firstline) << run.err;
    EXPECT_EQ(lines[1], block->m_firstline) << run.err;
}

// Every tool at once, nested as a user would: flow inside flow, every
// action and compute block inside, under every event; the boot function
// runs on the machine without a fault.
TEST_F(ShippedTemplatesTest, DesignWithEveryToolCompilesAndRuns)
{
    ASSERT_TRUE(target.loaded);
    AddFieldSetup();
    for (const ToolInfo* event = target.tools.next; event; event = event->next) {
        if (event->category != "event" || (event->flags & TFLAG_BOOT))
            continue;
        Block* top = Add(nullptr, event);
        Block* loop = Add(top, Tool("flow", "loop"), { { "var", kCounter }, { "oper", "6" }, { "value", "3" } });
        Block* ifBlock = Add(loop, Tool("flow", "if"), { { "var", kNumberField }, { "oper", "2" }, { "value", kCounter } });
        Block* elseBlock = Add(loop, Tool("flow", "else"));
        for (const ToolInfo* t = target.tools.next; t; t = t->next)
            if (t->category == "action" || t->category == "compute") {
                Add(ifBlock, t);
                Add(elseBlock, t);
            }
    }
    ExpectCompilesClean("every");

    const std::string bytes = ReadFileBytes(folder.File("every.zkv"));
    CompiledProgram program;
    std::string error;
    ASSERT_TRUE(DecodeZkv(std::vector<uint8_t>(bytes.begin(), bytes.end()), program, error)) << error;
    ZkvMachine machine(program);
    for (const CompiledEvent& event : program.events)
        EXPECT_TRUE(machine.Run(event.name, 1, error)) << event.name << ": " << error;
}

} // namespace
