// The shipped target description of the M2255 dongle: it loads, its tools
// are consistent, and every template expands into valid-looking Vesk.
#include "CodeGen.h"
#include "Names.h"
#include "ParamTypes.h"
#include "Script.h"
#include "TargetFile.h"
#include "codegen_fixture.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/regex.h>

#include <cstdlib>
#include <set>

namespace {

wxString ShippedTargetPath()
{
    // The source tree's copy; the build tree's copy when only that exists.
    const wxString source = SourcePath("target/M2255.vtd");
    if (wxFileExists(source))
        return source;
    const char* build = std::getenv("M2200_BUILD_DIR");
    return wxString::FromUTF8(build ? build : ".") + "/target/M2255.vtd";
}

class ShippedTargetTest : public ::testing::Test {
protected:
    ShippedTargetTest() : target(ShippedTargetPath()) {}
    void TearDown() override
    {
        varnames.clear();
        varflags.clear();
    }

    // A block of the tool holding its defaults as a new block gets them;
    // variable parameters get a name when their default is empty.
    Block* DefaultBlock(Block* parent, const ToolInfo* tool)
    {
        Block* block = sheet.Add(parent, tool);
        for (size_t i = 0; i < tool->pdefault.size(); ++i) {
            wxString value = tool->pdefault[i] == "_" ? wxString() : tool->pdefault[i];
            if (value.empty() && StripKeyPrefix(tool->pkey[i]).Lower().StartsWith("var"))
                value = "field" + tool->key;
            if (value.empty() && tool->ParameterType(int(i)) == PTYPE_FILE)
                value = "/music/tune.mp3";
            block->SetParam(i, value);
        }
        return block;
    }

    LoadedTarget target;
    Sheet sheet;
};

TEST_F(ShippedTargetTest, SettingsAreThoseOfTheDongle)
{
    ASSERT_TRUE(target.loaded);
    const std::string bytes = ReadBytes(ShippedTargetPath());
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
    EXPECT_EQ(wxString::FromUTF8(bytes.data(), bytes.size()).empty(), bytes.empty()) << "valid UTF-8";

    const TargetSettings settings = ReadTargetSettings(IniFile(ShippedTargetPath()));
    EXPECT_FALSE(settings.label.empty());
    EXPECT_EQ(settings.transfer, "m2200cmd");
    EXPECT_GE(settings.default_string_size, 16);
    EXPECT_TRUE(IsSysFunc("strequal"));
    // The shared volume is remembered per channel.
    ASSERT_NE(target.shared.next, nullptr);
    EXPECT_EQ(target.shared.next->name, "Volume");
    EXPECT_EQ(target.shared.next->qualifier, "Channel");
}

TEST_F(ShippedTargetTest, ToolsAreConsistent)
{
    ASSERT_TRUE(target.loaded);
    std::set<int> ids;
    std::set<wxString> categories;
    std::set<int> types;
    int bootTools = 0;
    for (const ToolInfo* t = target.tools.next; t; t = t->next) {
        SCOPED_TRACE((t->category + ":" + t->key).utf8_string());
        EXPECT_TRUE(ids.insert(t->id).second) << "tool id used twice";
        categories.insert(t->category);
        EXPECT_FALSE(t->description.empty());
        if (t->category == "event") {
            EXPECT_FALSE(t->templates[TEMPLATE_EVENT].empty());
        }
        if (t->flags & TFLAG_BOOT)
            ++bootTools;
        // The parameter grid finds parameters by their keys, and shared
        // parameters need the label to equal the key.
        std::set<wxString> keys;
        for (size_t i = 0; i < t->pkey.size(); ++i) {
            const wxString key = StripKeyPrefix(t->pkey[i]).Lower();
            EXPECT_FALSE(key.empty()) << t->plabel[i];
            EXPECT_TRUE(keys.insert(key).second) << t->plabel[i];
            EXPECT_FALSE(t->ptooltip[i].empty()) << t->plabel[i];
            EXPECT_NE(t->pdefault[i], "_") << t->plabel[i] << ": give a default after '@'";
            types.insert(t->ParameterType(int(i)));
            if (StripKeyPrefix(t->pkey[i]) == "Volume" || StripKeyPrefix(t->pkey[i]) == "Channel") {
                EXPECT_EQ(t->plabel[i], StripKeyPrefix(t->pkey[i]));
            }
        }
        if (t->category == "flow" && !t->IsElse()) {
            for (const char* key : { "var", "oper", "value" }) {
                EXPECT_GE(t->FindKey(key), 0) << key;
            }
        }
    }
    EXPECT_EQ(bootTools, 1);
    EXPECT_EQ(categories, (std::set<wxString>{ "event", "action", "flow", "compute" }));
    EXPECT_EQ(types.size(), 7u) << "every parameter type is used";
    // A tooltip holding ';' survives because its value is quoted.
    const ToolInfo* key = target.Tool("action", "key");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->ptooltip[key->FindKey("code")].Contains("; 4 is A"));
}

TEST_F(ShippedTargetTest, EveryTemplateExpandsAndCallsOnlySystemFunctions)
{
    ASSERT_TRUE(target.loaded);
    wxRegEx call("([A-Za-z_][A-Za-z0-9_]*)\\(", wxRE_EXTENDED);
    for (const ToolInfo* t = target.tools.next; t; t = t->next) {
        SCOPED_TRACE((t->category + ":" + t->key).utf8_string());
        Block* block = DefaultBlock(nullptr, t);
        ResetVariables(sheet.root);
        for (int variant : { TEMPLATE_SYNTAX, TEMPLATE_CONFIG }) {
            if (t->templates[variant].empty())
                continue;
            wxArrayString lines;
            ASSERT_TRUE(genFromTemplate(lines, block, 1, variant));
            const wxString line = lines[0];
            EXPECT_FALSE(line.Contains("$")) << line;
            EXPECT_FALSE(line.Contains("%var%")) << line;
            EXPECT_FALSE(line.Contains("media/\"")) << line;
            for (wxString rest = line; call.Matches(rest);) {
                size_t start = 0, length = 0;
                call.GetMatch(&start, &length, 1);
                const wxString name = call.GetMatch(rest, 1);
                if (name != "if" && name != "while" && name != "for") {
                    EXPECT_TRUE(IsSysFunc(name)) << name << " is not in SysFunc";
                }
                rest = rest.Mid(start + length);
            }
        }
    }
}

// One script using every tool: events at the top, every other tool nested,
// with if and else side by side. It must generate without leftovers.
TEST_F(ShippedTargetTest, ScriptWithEveryToolGenerates)
{
    ASSERT_TRUE(target.loaded);
    const ToolInfo* ifTool = target.Tool("flow", "if");
    const ToolInfo* elseTool = target.Tool("flow", "else");
    ASSERT_TRUE(ifTool && elseTool);
    for (const ToolInfo* event = target.tools.next; event; event = event->next) {
        if (event->category != "event")
            continue;
        Block* top = DefaultBlock(nullptr, event);
        Block* ifBlock = DefaultBlock(top, ifTool);
        DefaultBlock(top, elseTool);
        for (const ToolInfo* t = target.tools.next; t; t = t->next)
            if (t->category != "event" && t != ifTool && t != elseTool)
                DefaultBlock(ifBlock, t);
    }
    TempDir dir;
    const wxString path = dir.File("every.vsk");
    ASSERT_TRUE(WriteScript(path, "M2255", sheet.root, target.tools, wxString(), "All tools"));
    const wxString text = wxString::FromUTF8(ReadBytes(path).c_str());
    EXPECT_FALSE(text.Contains("$"));
    EXPECT_FALSE(text.Contains("%var%"));
    EXPECT_TRUE(text.Contains("event boot() {\r\n"));
    EXPECT_TRUE(text.Contains("event press(button) {\r\n    if true {\r\n"));
    EXPECT_TRUE(text.Contains("var a_fieldsettext{"));
    EXPECT_TRUE(text.Contains("var n_fieldset\r\n"));
    for (Block* b = sheet.root.m_next; b; b = b->m_next)
        EXPECT_GT(b->m_lastline, 0) << b->GetToolKey();
}

} // namespace
