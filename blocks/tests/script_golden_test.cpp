// Whole script files compared byte for byte with golden files, together
// with the line range recorded in every block.
//
// Run with M2200_UPDATE_GOLDEN=1 to rewrite the golden files after an
// intended change, then review the difference before committing it.
#include "CodeGen.h"
#include "DesignText.h"
#include "Script.h"
#include "codegen_fixture.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

class ScriptGoldenTest : public ::testing::Test {
protected:
    ScriptGoldenTest() : target(SourcePath("blocks/tests/golden/Fixture.vtd")) {}
    void TearDown() override
    {
        varnames.clear();
        varflags.clear();
    }

    const ToolInfo* T(const char* category, const char* key) { return target.Tool(category, key); }

    // The line range of every block, depth first, one line per block.
    static void ListRanges(const Block* chain, int depth, std::string& out)
    {
        for (const Block* b = chain ? chain->m_next : nullptr; b; b = b->m_next) {
            out += std::string(size_t(2 * depth), ' ') + (b->GetToolCategory() + ":" + b->GetToolKey()).utf8_string()
                + " " + std::to_string(b->m_firstline) + " " + std::to_string(b->m_lastline) + "\n";
            ListRanges(b->m_children, depth + 1, out);
        }
    }

    static void CompareWithGolden(const std::string& name, const std::string& actual)
    {
        const wxString golden = SourcePath("blocks/tests/golden/" + name);
        if (std::getenv("M2200_UPDATE_GOLDEN")) {
            WriteBytes(golden, actual);
            return;
        }
        ASSERT_TRUE(wxFileExists(golden)) << name;
        EXPECT_EQ(ReadBytes(golden), actual) << "differs from golden file " << name;
    }

    // Writes the sheet as <name>.vsk and checks file, ranges and read-back.
    // `readBack` is the description as the file gives it back.
    void Check(const std::string& name, const wxString& description, const wxString& readBack,
               const wxArrayString& tracks = wxArrayString())
    {
        ASSERT_TRUE(target.loaded);
        const wxString design = SerializeAll(sheet.root, true, tracks, true);
        TempDir dir;
        const wxString path = dir.File(name + ".vsk");
        ASSERT_TRUE(WriteScript(path, "Fixture", sheet.root, target.tools, design, description));
        CompareWithGolden(name + ".vsk", ReadBytes(path));
        std::string ranges;
        ListRanges(&sheet.root, 0, ranges);
        CompareWithGolden(name + ".lines", ranges);

        wxString readDescription;
        EXPECT_EQ(ReadScript(path, &readDescription), "[Fixture]\n" + design);
        EXPECT_EQ(readDescription, readBack);
    }

    LoadedTarget target;
    Sheet sheet;
};

TEST_F(ScriptGoldenTest, EmptySheet)
{
    Check("empty", wxString(), wxString());
}

TEST_F(ScriptGoldenTest, BootBlockWithNestedIfAndLoop)
{
    Block* tick = sheet.Add(nullptr, T("event", "tick"), { "1", "1000" });
    sheet.Add(tick, T("compute", "append"), { "log", "count" });
    Block* boot = sheet.Add(nullptr, T("event", "boot"));
    sheet.Add(boot, T("compute", "set"), { "count", "0" });
    Block* ifBlock = sheet.Add(boot, T("flow", "if"), { "count", "2", "10" });
    Block* loop = sheet.Add(ifBlock, T("flow", "loop"), { "i", "6", "3" });
    sheet.Add(loop, T("action", "beep"), { "1", "100" });
    sheet.Add(loop, T("action", "wait"), { "i" });
    Block* elseBlock = sheet.Add(boot, T("flow", "else"));
    sheet.Add(elseBlock, T("action", "play"), { "/home/user/music/Done Tune.mp3" });
    sheet.Add(boot, T("compute", "text"), { "log", "started" });
    wxArrayString tracks;
    tracks.Add("/home/user/music/intro.mp3");
    Check("boot_nested", "Boot with nested flow", "Boot with nested flow", tracks);
}

TEST_F(ScriptGoldenTest, TwoBlocksOfOneEventShareAFunction)
{
    Block* first = sheet.Add(nullptr, T("event", "press"), { "1" });
    sheet.Add(first, T("action", "beep"), { "2", "50" });
    Block* idle = sheet.Add(nullptr, T("event", "idle"));
    sheet.Add(idle, T("action", "wait"), { "500" });
    sheet.Add(nullptr, T("event", "press"), { "0" });
    Block* second = sheet.Add(nullptr, T("event", "press"), { "2" });
    sheet.Add(second, T("action", "say"), { "two \"quoted\"" });
    sheet.Add(nullptr, T("action", "beep"), { "1", "10" }); // loose: no code
    Check("shared_event", "Shared event function", "Shared event function");
}

TEST_F(ScriptGoldenTest, StringVariableAndUntypedNames)
{
    Block* idle = sheet.Add(nullptr, T("event", "idle"));
    sheet.Add(idle, T("compute", "text"), { "s", "hello" });
    Block* test = sheet.Add(idle, T("flow", "if"), { "name", "1", "bob" });
    sheet.Add(test, T("action", "say"), { "name" });
    sheet.Add(idle, T("flow", "if"), { "a", "0", "u" });
    sheet.Add(idle, T("flow", "if"), { "u", "0", "a" });
    Check("string_var", wxString(), wxString());
}

// A chain of store fields, each typed by the comparison after it: v1 is set
// to a number, and each if compares vK with vK+1 (K from N-1 down to 1, or
// up), so that the type travels from v1 along the chain. Going down, one
// more field of the chain gets its type per generation pass.
void BuildChain(Sheet& sheet, LoadedTarget& target, int n, bool down, const char* seed)
{
    Block* boot = sheet.Add(nullptr, target.Tool("event", "boot"));
    const bool text = std::string(seed) == "text";
    sheet.Add(boot, target.Tool("compute", seed), { "v1", text ? "word" : "5" });
    const std::string last = "v" + std::to_string(n);
    sheet.Add(boot, target.Tool("flow", "if"), { last.c_str(), "0", last.c_str() });
    for (int i = 1; i < n; ++i) {
        const int k = down ? n - i : i;
        const std::string a = "v" + std::to_string(k), b = "v" + std::to_string(k + 1);
        sheet.Add(boot, target.Tool("flow", "if"), { a.c_str(), "0", b.c_str() });
    }
}

TEST_F(ScriptGoldenTest, FieldTypesTravelAlongAChainDown)
{
    BuildChain(sheet, target, 12, true, "set");
    Check("chain_down", wxString(), wxString());
}

TEST_F(ScriptGoldenTest, FieldTypesTravelAlongAChainUp)
{
    BuildChain(sheet, target, 12, false, "set");
    Check("chain_up", wxString(), wxString());
}

TEST_F(ScriptGoldenTest, TextTypeTravelsAlongAChainDown)
{
    BuildChain(sheet, target, 7, true, "text");
    Check("chain_text_down", wxString(), wxString());
}

TEST_F(ScriptGoldenTest, DescriptionWithCrLf)
{
    Block* idle = sheet.Add(nullptr, T("event", "idle"));
    sheet.Add(idle, T("action", "beep"), { "1", "10" });
    // CR and LF each end a line, so every CR LF gives an empty line too.
    Check("description", "First line\r\nSecond line\r\n\r\n  Indented line  ",
          "First line\n\nSecond line\n\n\n\nIndented line");
}

} // namespace
