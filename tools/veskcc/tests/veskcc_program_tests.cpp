// What compiled scripts do: each script is compiled for the M2255 and its
// event functions are run on a small machine that follows the format
// description, so the code is checked against the meaning of the script.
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

TEST_F(ProgramTest, StatementsDoWhatTheyMean)
{
    const struct {
        const char* name;
        std::string script;
        const char* event;
        int32_t parameter;
        std::vector<std::string> calls;
    } cases[] = {
        { "if takes its branch",
          "event press(button) {\n    if (button == 3) {\n        wait(3)\n    }\n    else {\n        wait(0)\n    }\n}\n",
          "press", 3, { "wait(3)" } },
        { "else takes the other",
          "event press(button) {\n    if (button == 3) {\n        wait(3)\n    }\n\n    // between\n    else {\n        wait(0)\n    }\n    beep(1, 1)\n}\n",
          "press", 4, { "wait(0)", "beep(1, 1)" } },
        { "for counts from the start up to the limit",
          "var n_i\nevent timer(timer) {\n    for (n_i = 1; n_i <= timer; n_i += 1) {\n        wait(n_i)\n    }\n    wait(n_i)\n}\n",
          "timer", 3, { "wait(1)", "wait(2)", "wait(3)", "wait(4)" } },
        { "for that never runs",
          "var n_i\nevent boot() {\n    for (n_i = 5; n_i <= 1; n_i += 1) {\n        wait(n_i)\n    }\n    wait(n_i)\n}\n",
          "boot", 0, { "wait(5)" } },
        { "while with nested if",
          "var n_x\nevent boot() {\n    while n_x < 4 {\n        n_x += 1\n        if n_x == 2 {\n            wait(n_x)\n        }\n    }\n    wait(n_x)\n}\n",
          "boot", 0, { "wait(2)", "wait(4)" } },
        { "operators bind as documented",
          "var n_x\nevent boot() {\n    n_x = 1 + 2 < 4 && !0 || 0\n    wait(n_x)\n    wait(10 - 3 - 2)\n"
          "    wait(-5 + +3)\n    wait(- -5)\n    wait(!7 == 0)\n    wait(2 > 1 == 1)\n    wait(1 || 0 && 0)\n}\n",
          "boot", 0, { "wait(1)", "wait(5)", "wait(-2)", "wait(5)", "wait(1)", "wait(1)", "wait(1)" } },
        { "32-bit numbers wrap",
          "var n_x\nevent boot() {\n    n_x = -2147483648\n    n_x = n_x - 1\n    wait(n_x)\n    n_x += 1\n    wait(n_x)\n    wait(007)\n}\n",
          "boot", 0, { "wait(2147483647)", "wait(-2147483648)", "wait(7)" } },
        { "numbers become text where text goes",
          "var a_s{16}\nvar n_x\nevent boot() {\n    n_x = -12\n    a_s = n_x\n    sendtext(a_s, 0)\n"
          "    sendtext(n_x + 1, 1)\n    strcat(a_s, 34)\n    sendtext(a_s, 2)\n    wait(strequal(n_x, \"-12\"))\n}\n",
          "boot", 0, { "sendtext(\"-12\", 0)", "sendtext(\"-11\", 1)", "strcat(&0, \"34\")", "sendtext(\"-1234\", 2)",
                      "strequal(\"-12\", \"-12\")", "wait(1)" } },
        { "texts are cut to the field's size",
          "var a_s{4}\nevent boot() {\n    a_s = \"abcdef\"\n    sendtext(a_s, 0)\n    a_s = \"h\xC3\xA9llo\"\n"
          "    sendtext(a_s, 0)\n    a_s = \"\xE2\x82\xAC!\"\n    sendtext(a_s, 0)\n    a_s = \"a\"\n    strcat(a_s, \"\xC3\xA9\xC3\xA9\")\n    sendtext(a_s, 0)\n}\n",
          "boot", 0, { "sendtext(\"abc\", 0)", "sendtext(\"h\xC3\xA9\", 0)", "sendtext(\"\xE2\x82\xAC\", 0)",
                      "strcat(&0, \"\xC3\xA9\xC3\xA9\")", "sendtext(\"a\xC3\xA9\", 0)" } },
        { "escapes in text literals",
          "event boot() {\n    sendtext(\"q\\\"b\\\\x\\n\", 0)\n}\n", "boot", 0, { "sendtext(\"q\"b\\x\\n\", 0)" } },
        { "queries by bare name, in any case",
          "var n_x\nevent boot() {\n    n_x = TICKS + ticks() + Linked\n    wait(n_x)\n}\n",
          "boot", 0, { "ticks()", "ticks()", "linked()", "wait(25)" } },
        { "both sides of && and || are evaluated",
          "event boot() {\n    if linked() == 4 && random(3, 4) == 0 {\n        wait(1)\n    }\n"
          "    if linked() == 5 || playing() {\n        wait(2)\n    }\n}\n",
          "boot", 0, { "linked()", "random(3, 4)", "linked()", "playing()", "wait(2)" } },
        { "a call's result can be stored or dropped",
          "var n_x\nevent boot() {\n    n_x = random(1, 6)\n    random(1, 6)\n    wait(n_x)\n}\n",
          "boot", 0, { "random(1, 6)", "random(1, 6)", "wait(0)" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CompiledProgram program = Compile(c.script);
        ZkvMachine machine(program);
        machine.results["ticks"] = 10;
        machine.results["linked"] = 5;
        std::string error;
        EXPECT_TRUE(machine.Run(c.event, c.parameter, error)) << error;
        EXPECT_EQ(machine.calls, c.calls);
    }
}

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
