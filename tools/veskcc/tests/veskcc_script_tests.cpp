// The runner of the test scripts: every case of scripts/*.vsk, one file per
// feature of the language (script_cases.h tells their form), and the few
// cases that a text file cannot hold, each compiled by veskcc as a process
// and held to what its header expects: the diagnostics as the designer reads
// them, a clean compile, or the calls its event function makes when run.
#include "CompilerOptions.h"
#include "m2200device.h"
#include "script_cases.h"
#include "veskcc_process.h"
#include "zkv_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

std::string ScriptsFolder()
{
    const char* source = std::getenv("M2200_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tools/veskcc/tests/scripts";
}

// Every case of every script file, in the order of the files' names.
std::vector<ScriptCase> FileCases()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ScriptsFolder()))
        if (entry.path().extension() == ".vsk")
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty()) << "no script files in " << ScriptsFolder();
    std::vector<ScriptCase> cases;
    for (const std::string& file : files) {
        std::vector<std::string> problems;
        const std::vector<ScriptCase> read =
            ReadScriptCases(ReadFileBytes(ScriptsFolder() + "/" + file), file, problems);
        for (const std::string& problem : problems)
            ADD_FAILURE() << problem;
        EXPECT_FALSE(read.empty()) << file << " holds no case";
        cases.insert(cases.end(), read.begin(), read.end());
    }
    return cases;
}

// A case written in code: the diagnostics it gives, or none for a clean
// compile.
ScriptCase CodeCase(const char* name, const std::string& script, std::vector<std::pair<int, int>> diagnostics)
{
    ScriptCase c;
    c.file = "in code";
    c.name = name;
    c.script = script;
    c.kind = diagnostics.empty() ? ScriptCase::Clean : ScriptCase::Faults;
    c.diagnostics = std::move(diagnostics);
    return c;
}

// Cases that a text file cannot hold: bytes that are no UTF-8, a zero byte
// and a lone carriage return, which an editor does not keep as they are, and
// nesting deeper than anyone writes out by hand. A Latin-1 byte in a comment
// is one of them, in a script that compiles clean.
std::vector<ScriptCase> CodeCases()
{
    const std::string deep(250, '(');
    const std::string deepClose(250, ')');
    std::string nested;
    for (int i = 0; i < 201; ++i)
        nested += "if true {\n";
    for (int i = 0; i < 201; ++i)
        nested += "}\n";
    return {
        CodeCase("zero byte in a literal", InPress(std::string("sendtext(\"a\0b\", 0)", 18)), { { 4, 29 } }),
        CodeCase("bytes that are no UTF-8 in a literal", InPress("sendtext(\"caf\xE9\", 0)"), { { 4, 29 } }),
        CodeCase("overlong UTF-8 in a literal", InPress("sendtext(\"\xC0\xAF\", 0)"), { { 4, 29 } }),
        CodeCase("carriage return inside a line", InPress("n_x = 1\r + 2"), { { 4, 102 } }),
        CodeCase("expression nested too deeply", InPress("n_x = " + deep + "1" + deepClose), { { 4, 114 } }),
        CodeCase("blocks nested too deeply", InPress(nested), { { 203, 114 } }),
        CodeCase("comments and text that looks like code",
                 "var a_t{8} // the field\nevent boot() { // starts\n    a_t = \"// not a comment\" // but this\n}\n"
                 "// \xE9 Latin-1 in a comment is ignored\n",
                 {}),
    };
}

// The designer's command line, except for a program that is run: that one
// must compile without even a warning of a field it does not use.
std::vector<std::string> ArgsOf(const ScriptCase& c)
{
    if (c.kind == ScriptCase::Run)
        return { std::string(VeskccTargetOption) + "M2255", std::string(VeskccOutputOption) + "out.zkv", "s.vsk" };
    return DesignerArgs("s.vsk");
}

void ExpectFaults(const ScriptCase& c, const VeskccRun& run, const std::string& output)
{
    EXPECT_EQ(ReadDiagnostics(run.err), c.diagnostics) << run.err << ShowScript(c.script);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(ReadFileBytes(output).empty()) << "no compiled file after an error";
}

void ExpectClean(const ScriptCase& c, const VeskccRun& run, const std::string& output)
{
    EXPECT_EQ(run.err, "") << ShowScript(c.script);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(zkv_filesize(output.c_str()), ReadFileBytes(output).size())
        << "the device library accepts the header and its size";
}

void ExpectCalls(const ScriptCase& c, const VeskccRun& run, const std::string& output)
{
    EXPECT_EQ(run.err, "") << ShowScript(c.script);
    EXPECT_EQ(run.exitCode, 0);
    const std::string bytes = ReadFileBytes(output);
    CompiledProgram program;
    std::string error;
    EXPECT_TRUE(DecodeZkv(std::vector<uint8_t>(bytes.begin(), bytes.end()), program, error)) << error;
    ZkvMachine machine(program);
    machine.results["ticks"] = 10;
    machine.results["linked"] = 5;
    EXPECT_TRUE(machine.Run(c.event, c.parameter, error)) << error;
    EXPECT_EQ(machine.calls, c.calls);
}

TEST(ScriptCasesTest, EveryCaseGivesWhatItsHeaderExpects)
{
    std::vector<ScriptCase> cases = FileCases();
    for (ScriptCase& c : CodeCases())
        cases.push_back(std::move(c));
    ScratchFolder folder;
    std::vector<VeskccJob> jobs;
    for (const ScriptCase& c : cases)
        jobs.push_back(ScriptJob(folder.File(std::to_string(jobs.size())), c.script, ArgsOf(c)));
    const std::vector<VeskccRun> runs = RunVeskccJobs(jobs);
    for (size_t i = 0; i < cases.size(); ++i) {
        const ScriptCase& c = cases[i];
        SCOPED_TRACE(c.file + ": " + c.name);
        const std::string output = jobs[i].folder + "/out.zkv";
        switch (c.kind) {
        case ScriptCase::Faults:
            ExpectFaults(c, runs[i], output);
            break;
        case ScriptCase::Clean:
            ExpectClean(c, runs[i], output);
            break;
        case ScriptCase::Run:
            ExpectCalls(c, runs[i], output);
            break;
        }
    }
}

// The header is read strictly, so that a case whose expectation is
// mistyped fails instead of being passed over or taken for script.
TEST(ScriptCasesTest, ReadingTheFiles)
{
    std::vector<std::string> problems;
    const std::vector<ScriptCase> cases = ReadScriptCases(
        "// What the file is about.\n\n"
        "// case: two faults\n// expect error 17 on line 2\n// expect error 101 on line 3\n"
        "event boot() {\n    n_y = 1\n    x\n\n}\n\n\n"
        "// case: nothing at all\n// expect no diagnostic\n\n"
        "// case: a run\n// run press(-3)\n// expect call wait(-3)\n// expect call sendtext(\"a, b\", 0)\n"
        "// a comment of the script\nevent press(button) {\n}\n",
        "f.vsk", problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0].file, "f.vsk");
    EXPECT_EQ(cases[0].name, "two faults");
    EXPECT_EQ(cases[0].kind, ScriptCase::Faults);
    EXPECT_EQ(cases[0].diagnostics, (std::vector<std::pair<int, int>>{ { 2, 17 }, { 3, 101 } }));
    EXPECT_EQ(cases[0].script, "event boot() {\n    n_y = 1\n    x\n\n}\n") << "blank lines inside are kept";
    EXPECT_EQ(cases[1].kind, ScriptCase::Clean);
    EXPECT_EQ(cases[1].script, "");
    EXPECT_EQ(cases[2].kind, ScriptCase::Run);
    EXPECT_EQ(cases[2].event, "press");
    EXPECT_EQ(cases[2].parameter, -3);
    EXPECT_EQ(cases[2].calls, (std::vector<std::string>{ "wait(-3)", "sendtext(\"a, b\", 0)" }));
    EXPECT_EQ(cases[2].script, "// a comment of the script\nevent press(button) {\n}\n");

    const struct {
        const char* name;
        const char* text;
        const char* problem;
    } faulty[] = {
        { "mistyped expectation", "// case: a\n// expect eror 17 on line 1\nx\n",
          "f.vsk:2: a header line of no known form: // expect eror 17 on line 1" },
        { "run without parentheses", "// case: a\n// run boot\nevent boot() {\n}\n",
          "f.vsk:2: a header line of no known form: // run boot" },
        { "two runs", "// case: a\n// run boot(0)\n// run boot(1)\n",
          "f.vsk:3: a header line of no known form: // run boot(1)" },
        { "no expectation", "\n// case: a\nx\n", "f.vsk:2: the case 'a' must expect errors, no diagnostic, or a run" },
        { "errors and a clean compile", "// case: a\n// expect error 17 on line 1\n// expect no diagnostic\nx\n",
          "f.vsk:1: the case 'a' must expect errors, no diagnostic, or a run" },
        { "calls without a run", "// case: a\n// expect no diagnostic\n// expect call wait(1)\n",
          "f.vsk:1: the case 'a' must expect errors, no diagnostic, or a run" },
        { "no name", "// case: \n// expect no diagnostic\n", "f.vsk:1: a case without a name" },
    };
    for (const auto& f : faulty) {
        SCOPED_TRACE(f.name);
        problems.clear();
        const std::string text = std::string(f.text) + "// case: good\n// expect no diagnostic\n";
        const std::vector<ScriptCase> read = ReadScriptCases(text, "f.vsk", problems);
        EXPECT_EQ(problems, std::vector<std::string>{ f.problem });
        ASSERT_EQ(read.size(), 1u) << "the faulty case is left out, the next one read";
        EXPECT_EQ(read[0].name, "good");
    }
}

} // namespace
