// What compiled scripts do: each script is compiled for the M2255 and its
// event functions are run on a small machine that follows the format
// description, so the code is checked against the meaning of the script.
// The statements' effects are told by the script files
// (veskcc_script_tests.cpp); here are the fields between events, the tables
// and the bytes of the compiled file.
#include "Compiler.h"
#include "TargetModel.h"
#include "zkv_machine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TargetModel ShippedTarget()
{
    const char* source = std::getenv("M2200_SOURCE_DIR");
    TargetModel target;
    std::string error;
    EXPECT_TRUE(ReadTargetModel(std::string(source ? source : ".") + "/target/M2255.vtd", target, error))
        << error;
    return target;
}

class ProgramTest : public ::testing::Test {
protected:
    // Compiles the script, failing the test on any diagnostic.
    CompiledProgram Compile(const std::string& script)
    {
        Diagnostics diagnostics;
        CompileOptions options;
        const std::vector<uint8_t> bytes = CompileScript(script, target, options, diagnostics);
        for (const Diagnostic& d : diagnostics.Sorted())
            ADD_FAILURE() << FormatDiagnostic("script", d);
        CompiledProgram program;
        std::string error;
        EXPECT_TRUE(DecodeZkv(bytes, program, error)) << error;
        return program;
    }

    TargetModel target = ShippedTarget();
};

TEST_F(ProgramTest, FieldsKeepTheirValuesBetweenEvents)
{
    const CompiledProgram program = Compile(
        "var n_count\nvar a_log{32}\nevent boot() {\n    n_count = 10\n}\n"
        "event press(button) {\n    n_count += button\n    strcat(a_log, button)\n}\n");
    ZkvMachine machine(program);
    std::string error;
    ASSERT_TRUE(machine.Run("boot", 0, error)) << error;
    ASSERT_TRUE(machine.Run("press", 2, error)) << error;
    ASSERT_TRUE(machine.Run("press", 5, error)) << error;
    EXPECT_EQ(machine.numbers[0], 17);
    EXPECT_EQ(machine.texts[1], "25");
}

TEST_F(ProgramTest, TablesFollowTheScript)
{
    const CompiledProgram program =
        Compile("var n_b\nvar A_text{64}\nvar n_a\n"
                "event press(button) {\n    sendtext(A_TEXT, n_b)\n    wait(n_a)\n    sendtext(\"x\", 0)\n}\n"
                "event Boot() {\n    strcat(a_text, \"y\")\n}\n");
    EXPECT_EQ(program.fields, (std::vector<uint16_t>{ 0, 64, 0 })) << "declaration order";
    ASSERT_EQ(program.functions.size(), 3u) << "each function once, in order of first call";
    EXPECT_EQ(program.functions[0].name, "sendtext");
    EXPECT_EQ(program.functions[0].arguments, 2);
    EXPECT_EQ(program.functions[1].name, "wait");
    EXPECT_EQ(program.functions[2].name, "strcat");
    ASSERT_EQ(program.events.size(), 2u);
    EXPECT_EQ(program.events[0].name, "press");
    EXPECT_EQ(program.events[0].flags, 0);
    EXPECT_EQ(program.events[1].name, "boot") << "names in lower case";
    EXPECT_EQ(program.events[1].flags, ZKV_EVENT_BOOT);
}

TEST_F(ProgramTest, EmptyScriptIsTheHeaderAlone)
{
    Diagnostics diagnostics;
    const std::vector<uint8_t> bytes = CompileScript("", target, CompileOptions(), diagnostics);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{ 16, 0, 0, 0, 0x5A, 0x4B, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0 }));
}

// A small program written out byte by byte, as README.md describes it.
TEST_F(ProgramTest, BytesOfASmallProgram)
{
    Diagnostics diagnostics;
    const std::vector<uint8_t> bytes = CompileScript(
        "var n_x\nevent press(button) {\n    if button {\n        n_x = -1\n    }\n}\n", target,
        CompileOptions(), diagnostics);
    const std::vector<uint8_t> expected = {
        // header: size 44, "ZK", versions 2 and 1, 1 field, 0 functions, 1 event
        44, 0, 0, 0, 0x5A, 0x4B, 2, 1, 1, 0, 0, 0, 1, 0, 0, 0,
        0, 0,                       // field 0: a number field
        5, 'p', 'r', 'e', 's', 's', // event "press"
        0,                          // flags
        15, 0, 0, 0,                // code length
        OP_PARAM,                   // 0
        OP_JUMPZ, 14, 0, 0, 0,      // 1: to the end
        OP_NUMBER, 0xFF, 0xFF, 0xFF, 0xFF, // 6
        OP_SETN, 0, 0,              // 11
        OP_END,                     // 14
    };
    EXPECT_EQ(bytes, expected);
}

} // namespace
