// Field types settle as repeated generation passes settle them: the script
// writer's settling gives the registry exactly the flag words that running
// whole passes until nothing changes gives, on designs made at random.
#include "CodeGen.h"
#include "DesignText.h"
#include "Script.h"
#include "VariableTyping.h"
#include "codegen_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

const uint32_t TYPE_BITS = (1u << VTYPE_NUMBER) | (1u << VTYPE_STRING);

// The flag words the writer once reached by whole passes: generate, and
// when no pass adds a type bit any more, make the untyped fields numbers
// and go on until that adds nothing either.
std::vector<uint32_t> FlagsByWholePasses(Block& root, const ToolInfo& tools)
{
    ResetVariables(root);
    for (;;) {
        const std::vector<uint32_t> before = varflags;
        wxArrayString lines;
        GenerateCode(lines, &root, tools);
        bool changed = false;
        for (size_t i = 0; i < varflags.size(); ++i)
            changed = changed || (varflags[i] & TYPE_BITS) != (before[i] & TYPE_BITS);
        if (changed)
            continue;
        bool untyped = false;
        for (uint32_t& flags : varflags) {
            if (!(flags & TYPE_BITS)) {
                flags |= 1u << VTYPE_NUMBER;
                untyped = true;
            }
        }
        if (!untyped)
            return varflags;
    }
}

class TypingTest : public ::testing::Test {
protected:
    TypingTest() : target(SourcePath("blocks/tests/golden/Fixture.vtd")) {}
    void TearDown() override
    {
        varnames.clear();
        varflags.clear();
    }

    // A random design: a few events holding random statements and flow
    // blocks over a few field names (in varying case), numbers and texts.
    void BuildRandom(std::mt19937& random)
    {
        static const char* const names[] = { "a", "B", "c", "d", "A", "b", "e" };
        static const char* const others[] = { "5", "0", "", "hi", "ticks", "true", "x y", "-2" };
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        auto operand = [&]() -> const char* {
            return pick(3) ? names[pick(7)] : others[pick(8)];
        };
        const char* const events[] = { "boot", "press", "idle", "tick" };
        std::vector<Block*> parents;
        for (int e = 0; e < 1 + pick(3); ++e) {
            const char* event = events[pick(4)];
            parents.push_back(sheet.Add(nullptr, target.Tool("event", event), { "1", "100" }));
        }
        const int statements = 5 + pick(25);
        for (int s = 0; s < statements; ++s) {
            Block* parent = parents[size_t(pick(int(parents.size())))];
            switch (pick(8)) {
            case 0:
                sheet.Add(parent, target.Tool("compute", "set"), { names[pick(7)], operand() });
                break;
            case 1:
                sheet.Add(parent, target.Tool("compute", "text"), { names[pick(7)], operand() });
                break;
            case 2:
                sheet.Add(parent, target.Tool("compute", "append"), { names[pick(7)], operand() });
                break;
            case 3:
                sheet.Add(parent, target.Tool("action", "say"), { operand() });
                break;
            case 4:
                sheet.Add(parent, target.Tool("action", "wait"), { operand() });
                break;
            case 5:
                sheet.Add(parent, target.Tool("action", "play"), { operand() });
                break;
            case 6:
                parents.push_back(sheet.Add(parent, target.Tool("flow", "if"),
                                            { names[pick(7)], pick(2) ? "0" : "1", operand() }));
                break;
            default:
                parents.push_back(sheet.Add(parent, target.Tool("flow", "loop"),
                                            { names[pick(7)], pick(2) ? "6" : "2", operand() }));
                break;
            }
        }
    }

    LoadedTarget target;
    Sheet sheet;
};

// A field typed in a pass reaches the comparisons after it in that same
// pass, before a later one types it again: v takes the text type from w in
// the second pass, then the number type in the third, and keeps both.
TEST_F(TypingTest, TypesReachLaterComparisonsInTheSamePass)
{
    ASSERT_TRUE(target.loaded);
    Block* idle = sheet.Add(nullptr, target.Tool("event", "idle"));
    sheet.Add(idle, target.Tool("flow", "if"), { "w", "0", "t" });
    sheet.Add(idle, target.Tool("flow", "if"), { "v", "0", "w" });
    sheet.Add(idle, target.Tool("flow", "if"), { "w", "0", "q" });
    sheet.Add(idle, target.Tool("compute", "text"), { "t", "hi" });
    sheet.Add(idle, target.Tool("compute", "set"), { "q", "5" });
    const std::vector<uint32_t> expected = FlagsByWholePasses(sheet.root, target.tools);
    ResetVariables(sheet.root);
    SettleVariableTypes(sheet.root, target.tools);
    EndVariableLookups();
    EXPECT_EQ(varflags, expected);
    EXPECT_EQ(varflags[size_t(FindVariable("v"))] & TYPE_BITS, TYPE_BITS);
}

TEST_F(TypingTest, SettledTypesAreThoseOfWholePasses)
{
    ASSERT_TRUE(target.loaded);
    TempDir dir;
    std::mt19937 random(20240517);
    for (int design = 0; design < 300; ++design) {
        sheet.root.DeleteChain();
        BuildRandom(random);
        const std::vector<uint32_t> expected = FlagsByWholePasses(sheet.root, target.tools);
        // Settled before the writer's own pass, which then is the final one.
        ResetVariables(sheet.root);
        SettleVariableTypes(sheet.root, target.tools);
        EndVariableLookups();
        EXPECT_EQ(varflags, expected) << "design " << design << ":\n" << SerializeAll(sheet.root, false, {}, false);
        ASSERT_TRUE(WriteScript(dir.File("random.vsk"), "Fixture", sheet.root, target.tools, wxString(), wxString()));
        EXPECT_EQ(varflags, expected);
    }
}

} // namespace
