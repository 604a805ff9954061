// veskcc run as a process, the way the designer runs it: diagnostics on
// the error output with the right line and number for every kind of fault,
// fatal errors, the compiled file and its header, and the same bytes for
// the same program.
#include "CompilerOptions.h"
#include "Utf8Cases.h"
#include "m2200device.h"
#include "veskcc_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using Expected = std::vector<std::pair<int, int>>; // (line, number) in order

// The designer's command line for a script in the folder.
std::vector<std::string> DesignerArgs(const std::string& script, const std::string& output = "out.zkv")
{
    return { std::string(VeskccTargetOption) + "M2255", VeskccNoWarningOption,
             std::string(VeskccOutputOption) + output, script };
}

// Every error-output line as the designer reads it; fails the test for a
// line the designer would not recognise.
Expected ReadDiagnostics(const std::string& err)
{
    Expected found;
    for (const std::string& line : SplitLines(err)) {
        int lineNumber = 0, errorNumber = 0;
        EXPECT_TRUE(DesignerReadsDiagnostic(line, lineNumber, errorNumber)) << line;
        found.emplace_back(lineNumber, errorNumber);
    }
    return found;
}

std::string ShowScript(const std::string& script)
{
    std::string shown;
    int n = 0;
    for (const std::string& line : SplitLines(script))
        shown += std::to_string(++n) + "  " + line + "\n";
    return shown;
}

// A script whose statement lines start at line 4, inside the press function.
std::string InPress(const std::string& statements)
{
    return "var n_x\nvar a_s{8}\nevent press(button) {\n" + statements + "\n}\n";
}

class VeskccRunTest : public ::testing::Test {
protected:
    VeskccRun Compile(const std::string& script, std::vector<std::string> args = {})
    {
        WriteFileBytes(folder.File("s.vsk"), script);
        if (args.empty())
            args = DesignerArgs("s.vsk");
        return RunVeskcc(args, folder.path);
    }
    bool OutputExists() const { return !ReadFileBytes(folder.File("out.zkv")).empty(); }

    // Compiles the script of each case as the designer does, each in a
    // folder of its own, side by side; the runs in the cases' order.
    template <class Cases> std::vector<VeskccRun> CompileEach(const Cases& cases)
    {
        std::vector<VeskccJob> jobs;
        for (const auto& c : cases) {
            const std::string caseFolder = CaseFolder(jobs.size());
            mkdir(caseFolder.c_str(), 0700);
            WriteFileBytes(caseFolder + "/s.vsk", c.script);
            jobs.push_back({ DesignerArgs("s.vsk"), caseFolder });
        }
        return RunVeskccJobs(jobs);
    }
    // The compiled file of case `index` of CompileEach.
    std::string CaseOutput(size_t index) const { return CaseFolder(index) + "/out.zkv"; }

    ScratchFolder folder;

private:
    std::string CaseFolder(size_t index) const { return folder.File(std::to_string(index)); }
};

TEST_F(VeskccRunTest, EachFaultIsReportedOnItsLineWithItsNumber)
{
    const std::string deep(250, '(');
    const std::string deepClose(250, ')');
    std::string nested;
    for (int i = 0; i < 201; ++i)
        nested += "if true {\n";
    for (int i = 0; i < 201; ++i)
        nested += "}\n";

    const struct {
        const char* name;
        std::string script;
        Expected expected;
    } cases[] = {
        // 17: field names
        { "undeclared field stored", InPress("n_y = 1"), { { 4, 17 } } },
        { "undeclared field read", InPress("n_x = n_y + 1"), { { 4, 17 } } },
        { "event parameter stored", InPress("button = 1"), { { 4, 17 } } },
        { "system function stored", InPress("ticks = 1"), { { 4, 17 } } },
        { "reserved word stored", InPress("true = 1"), { { 4, 17 } } },
        { "undeclared text field for strcat", InPress("strcat(a_t, \"x\")"), { { 4, 17 } } },
        { "empty field name from the designer", InPress("if (n_ == 0) {\n}"), { { 4, 17 } } },
        { "designer's marker of a missing field name", InPress("%var% = 0"), { { 4, 17 } } },
        { "query as counter", InPress("for (ticks() = 1; ticks() <= 3; ticks() += 1) {\n}"),
          { { 4, 17 } } },
        { "declaration without name", "var\n", { { 1, 17 } } },
        { "declaration of a reserved word", "var if\n", { { 1, 17 } } },
        { "declaration of a system function", "var Ticks\n", { { 1, 17 } } },
        { "declared twice ignoring case", "var n_x\nvar N_X\n", { { 2, 17 } } },
        { "parameter named like a field", "var button\nevent press(button) {\n}\n", { { 2, 17 } } },
        // 29: malformed values
        { "number too large", InPress("n_x = 2147483648"), { { 4, 29 } } },
        { "number too small", InPress("n_x = -2147483649"), { { 4, 29 } } },
        { "minus apart from the number", InPress("n_x = - 2147483648"), { { 4, 29 } } },
        { "digits run into letters", InPress("n_x = 12ab"), { { 4, 29 } } },
        { "text literal not closed", InPress("sendtext(\"abc, 0)"), { { 4, 29 } } },
        { "escaped quote leaves it open", InPress("sendtext(\"a\\\", 0)"), { { 4, 29 } } },
        { "missing value", InPress("n_x ="), { { 4, 29 } } },
        { "missing operand", InPress("n_x = 1 +"), { { 4, 29 } } },
        { "empty condition from the designer", InPress("if (n_x == ) {\n}"), { { 4, 29 } } },
        { "missing argument", InPress("sendkey(1, )"), { { 4, 29 } } },
        { "text field size 0", "var a_t{0}\n", { { 1, 29 } } },
        { "text field size too large", "var a_t{65536}\n", { { 1, 29 } } },
        { "text field size not a number", "var a_t{x}\n", { { 1, 29 } } },
        { "name starting with a digit", "var 5x\n", { { 1, 29 } } },
        { "zero byte in a literal", InPress(std::string("sendtext(\"a\0b\", 0)", 18)), { { 4, 29 } } },
        { "bytes that are no UTF-8 in a literal", InPress("sendtext(\"caf\xE9\", 0)"), { { 4, 29 } } },
        { "overlong UTF-8 in a literal", InPress("sendtext(\"\xC0\xAF\", 0)"), { { 4, 29 } } },
        // 35: text and numbers mixed
        { "text into a number field", InPress("n_x = \"5\""), { { 4, 35 } } },
        { "text field into a number field", InPress("n_x = a_s"), { { 4, 35 } } },
        { "adding to a text field", InPress("a_s += 1"), { { 4, 35 } } },
        { "adding a text", InPress("n_x += \"1\""), { { 4, 35 } } },
        { "calculating with a text", InPress("n_x = a_s + 1"), { { 4, 35 } } },
        { "comparing texts with ==", InPress("if a_s == \"x\" {\n}"), { { 4, 35 } } },
        { "negating a text", InPress("n_x = -a_s"), { { 4, 35 } } },
        { "text as condition", InPress("while a_s {\n}"), { { 4, 35 } } },
        { "counting with a text field", InPress("for (a_s = 1; n_x <= 3; a_s += 1) {\n}"),
          { { 4, 35 } } },
        // 213: argument kinds
        { "text for a number argument", InPress("wait(\"500\")"), { { 4, 213 } } },
        { "text field for a number argument", InPress("sendkey(1, a_s)"), { { 4, 213 } } },
        { "text for a number argument in a condition", InPress("if random(\"1\", 6) > 3 {\n}"),
          { { 4, 213 } } },
        { "number field for strcat", InPress("strcat(n_x, \"a\")"), { { 4, 213 } } },
        { "literal for strcat", InPress("strcat(\"lit\", \"a\")"), { { 4, 213 } } },
        { "parameter for strcat", InPress("strcat(button, \"a\")"), { { 4, 213 } } },
        { "each wrong argument", InPress("play(\"media/a.mp3\", \"1\", \"70\")"),
          { { 4, 213 }, { 4, 213 } } },
        // faults with numbers of their own
        { "unknown function", InPress("flash(1)"), { { 4, 103 } } },
        { "field called", InPress("n_x(1)"), { { 4, 103 } } },
        { "too many arguments", InPress("wait(1, 2)"), { { 4, 104 } } },
        { "too few arguments", InPress("sendkey(1)"), { { 4, 104 } } },
        { "bare name of a function with arguments", InPress("sendtext(wait, 0)"), { { 4, 104 } } },
        { "two values", InPress("n_x = 1 2"), { { 4, 101 } } },
        { "comparison as a statement", InPress("n_x == 1"), { { 4, 101 } } },
        { "text after a call", InPress("wait(1) wait(2)"), { { 4, 101 } } },
        { "missing brace", InPress("if n_x > 1\n}"), { { 4, 101 }, { 6, 110 } } },
        { "else if", InPress("if n_x > 1 {\n}\nelse if n_x > 2 {\n}"), { { 6, 101 } } },
        { "brace and else on one line", InPress("if n_x > 1 {\n} else {\n}"), { { 5, 101 } } },
        { "brace not alone", InPress("if n_x > 1 {\n} wait(1)"), { { 5, 101 } } },
        { "calculation as a statement", InPress("wait(1) + 2"), { { 4, 101 } } },
        { "single ampersand", InPress("n_x = 1 & 2"), { { 4, 102 } } },
        { "multiplication", InPress("n_x = 5 * 2"), { { 4, 102 } } },
        { "letter outside ASCII", InPress("n_x = \xC3\xA9"), { { 4, 102 } } },
        { "carriage return inside a line", InPress("n_x = 1\r + 2"), { { 4, 102 } } },
        { "unknown event", "event shake() {\n}\n", { { 1, 105 } } },
        { "event function twice", "event press() {\n}\nevent PRESS(button) {\n}\n", { { 3, 106 } } },
        { "wrong parameter name", "event press(btn) {\n}\n", { { 1, 107 } } },
        { "parameter for an event without", "event boot(x) {\n}\n", { { 1, 107 } } },
        { "parameter not given", "event press() {\n    wait(button)\n}\n", { { 2, 17 } } },
        { "declaration inside a function", InPress("var n_y"), { { 4, 108 } } },
        { "declaration after a function", "event boot() {\n}\nvar n_y\n", { { 3, 108 } } },
        { "statement outside every function", "var n_x\nn_x = 1\n", { { 2, 109 } } },
        { "block outside every function", "if true {\nwait(1)\n}\n", { { 1, 109 } } },
        { "brace closing nothing", "event boot() {\n}\n}\n", { { 3, 110 } } },
        { "function not closed", "event boot() {\nwait(1)\n", { { 1, 111 } } },
        { "if not closed before the next function",
          "event boot() {\nif true {\nevent press() {\n}\n", { { 1, 111 }, { 2, 111 } } },
        { "else without if", InPress("while true {\n}\nelse {\n}"), { { 6, 112 } } },
        { "else not right after the if", InPress("if true {\n}\nwait(1)\nelse {\n}"),
          { { 7, 112 } } },
        { "for adding to another field", "var n_x\nvar n_y\nevent boot() {\n"
                                         "for (n_x = 1; n_x <= 3; n_y += 1) {\n}\n}\n",
          { { 4, 113 } } },
        { "expression nested too deeply", InPress("n_x = " + deep + "1" + deepClose), { { 4, 114 } } },
        { "blocks nested too deeply", InPress(nested), { { 203, 114 } } },
        // one fault never hides another on a later line
        { "every faulty line",
          "var n_x\nevent boot() {\n    n_x = \"a\"\n    wait(\"b\")\n    n_y = 1\n}\n",
          { { 3, 35 }, { 4, 213 }, { 5, 17 } } },
        { "a faulty if keeps its block and its else",
          InPress("if n_x == {\n    wait(1)\n}\nelse {\n    wait(2)\n}\nwait(n_z)"),
          { { 4, 29 }, { 10, 17 } } },
        // An if line whose characters cannot be read is still an if: the
        // else after it is not refused as well.
        { "an unreadable if keeps its else",
          InPress("if (n_z\xC3\xA4hler == 1) {\n    wait(1)\n}\nelse {\n    wait(2)\n}"), { { 4, 102 } } },
        { "an if with a number running into letters keeps its else",
          InPress("  IF n_x == 5abc {\n}\nelse {\n}"), { { 4, 29 } } },
        { "an if with an open literal keeps its else",
          InPress("if strequal(\"abc, \"x\") {\n}\nelse {\n}"), { { 4, 29 } } },
        { "an unreadable line that only begins like if is no if",
          InPress("iffy = \xC3\xA4 {\n}\nelse {\n}"), { { 4, 102 }, { 6, 112 } } },
    };
    const std::vector<VeskccRun> runs = CompileEach(cases);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const VeskccRun& run = runs[i];
        EXPECT_EQ(ReadDiagnostics(run.err), cases[i].expected) << run.err << ShowScript(cases[i].script);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(ReadFileBytes(CaseOutput(i)).empty()) << "no compiled file after an error";
    }
}

// Text literals are checked by the project's one UTF-8 check: every
// malformed form is error 29 on its line, well-formed characters of every
// length pass. Outside a literal any of them is a character out of place,
// and a well-formed one is named as it is written.
TEST_F(VeskccRunTest, TextLiteralsHoldOnlyWellFormedUtf8)
{
    std::string script = "event boot() {\n";
    Expected expected;
    int line = 1;
    for (const Utf8Case& c : utf8_cases) {
        script += "    sendtext(\"<" + c.bytes + ">\", 0)\n";
        if (!c.wellFormed)
            expected.emplace_back(line + 1, 29);
        ++line;
    }
    for (const Utf8Case& c : utf8_cases) {
        script += "    wait(" + c.bytes + ")\n";
        expected.emplace_back(++line, 102);
    }
    script += "}\n";
    const VeskccRun run = Compile(script);
    EXPECT_EQ(ReadDiagnostics(run.err), expected) << run.err << ShowScript(script);
    EXPECT_NE(run.err.find("'\xE2\x82\xAC' may only stand inside a text literal"), std::string::npos) << run.err;
}

TEST_F(VeskccRunTest, DiagnosticLinesHaveTheDocumentedForm)
{
    const VeskccRun run = Compile("var n_x\nevent boot() {\n    n_x = \"a\"\n}\n");
    EXPECT_EQ(run.err, "s.vsk(3) : error 35: a text cannot be stored in the number field 'n_x'\n");
    // Line numbers count the lines of the file, whatever their line ends.
    const VeskccRun crlf = Compile("\xEF\xBB\xBFvar n_x\r\n\r\n// x\r\nevent boot() {\r\n    n_y = 1\r\n}\r\n");
    EXPECT_EQ(crlf.err, "s.vsk(5) : error 17: the field 'n_y' is not declared\n");
}

TEST_F(VeskccRunTest, UnusedFieldWarningUnlessTurnedOff)
{
    const std::string script = "var n_used\nvar a_unused{8}\nevent boot() {\n    n_used = 1\n}\n";
    const VeskccRun warned = Compile(script, { "-tM2255", "-oout.zkv", "s.vsk" });
    EXPECT_EQ(warned.err, "s.vsk(2) : warning 60: the field 'a_unused' is declared but never used\n");
    EXPECT_EQ(warned.exitCode, 0) << "a warning is no error";
    EXPECT_TRUE(OutputExists());

    std::remove(folder.File("out.zkv").c_str());
    const VeskccRun quiet = Compile(script);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_TRUE(OutputExists());
}

// Scripts in every form the language allows compile without a word.
TEST_F(VeskccRunTest, ValidScriptsCompileClean)
{
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        { "the language description's example",
          "var n_count\nvar a_name{64}\n\nevent boot() {\n    n_count = 0\n}\n\n"
          "event press(button) {\n    if (button == 3) {\n        sendtext(a_name, 0)\n    }\n}\n" },
        { "empty script", "" },
        { "only comments", "// nothing\n\n   // at all\n" },
        { "every statement",
          "var n_i\nvar a_t{16}\nevent timer(timer) {\n"
          "    n_i = 1\n    n_i += -1\n    a_t = \"x\"\n    a_t = n_i + 1\n    strcat(a_t, 5)\n"
          "    if n_i < 3 {\n        wait(1)\n    }\n    else {\n        wait(2)\n    }\n"
          "    while (n_i < 10) {\n        n_i += 1\n    }\n"
          "    for (n_i = 1; n_i <= timer; n_i += 1) {\n        beep(880, 100)\n    }\n}\n" },
        { "every operator",
          "var n_x\nevent boot() {\n"
          "    n_x = 1 || 0 && 2 == 3 != 4 < 5 <= 6 > 7 >= 8 + 9 - 10\n"
          "    n_x = !n_x + -n_x + +5 - (2 - 1)\n    wait(+5)\n}\n" },
        { "case does not matter",
          "VAR N_Count\nEvent PRESS(Button) {\n    IF TRUE {\n        n_count = TICKS() + Ticks\n"
          "    }\n    ELSE {\n        N_COUNT += BUTTON\n    }\n}\n" },
        { "smallest and largest numbers, leading zeros",
          "var n_x\nevent boot() {\n    n_x = -2147483648\n    n_x = 2147483647\n    n_x = 007\n}\n" },
        { "queries by their bare names and with parentheses",
          "var n_x\nevent audioend() {\n    if n_x < ticks && playing() == 0 || linked > 2 {\n"
          "        n_x = random(1, 6)\n    }\n}\n" },
        { "texts where texts go",
          "var a_t{64}\nvar n_x\nevent boot() {\n    sendtext(\"Hello \\\"you\\\" \\\\ \\n\", 1)\n"
          "    sendtext(a_t, 2)\n    sendtext(n_x, 0)\n    sendtext(42, 0)\n"
          "    play(\"media/Tune 1.mp3\", 1, 70)\n    play(a_t, 2, n_x)\n"
          "    if strequal(a_t, \"yes\") {\n        n_x = 1\n    }\n"
          "    if !strequal(n_x, a_t) {\n        n_x = 2\n    }\n}\n" },
        { "comments and text that looks like code",
          "var a_t{8} // the field\nevent boot() { // starts\n    a_t = \"// not a comment\" // but this\n}\n"
          "// \xE9 Latin-1 in a comment is ignored\n" },
        { "generated conditions",
          "var n_x\nevent hold(button) {\n    if true {\n        holdtime(0, 1000)\n    }\n"
          "    if (button == 3) {\n        settimer(1, 1000)\n    }\n"
          "    if (0 == 0 || button == 0) {\n        output(1, 2)\n    }\n}\n" },
        { "UTF-8 in a literal", "event boot() {\n    sendtext(\"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80\", 0)\n}\n" },
        { "every event of the dongle",
          "event boot() {\n}\nevent press(button) {\n}\nevent release() {\n}\nevent hold(button) {\n}\n"
          "event timer(timer) {\n}\nevent audioend() {\n}\n" },
    };
    const std::vector<VeskccRun> runs = CompileEach(cases);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(runs[i].err, "") << ShowScript(cases[i].script);
        EXPECT_EQ(runs[i].exitCode, 0);
        EXPECT_EQ(runs[i].out, "");
        const std::string output = CaseOutput(i);
        EXPECT_EQ(zkv_filesize(output.c_str()), ReadFileBytes(output).size())
            << "the device library accepts the header and its size";
    }
}

TEST_F(VeskccRunTest, SameProgramGivesTheSameBytes)
{
    const std::string script = InPress("if (button == 3) {\n    sendtext(a_s, 0)\n}\nn_x += 1");
    Compile(script);
    const std::string first = ReadFileBytes(folder.File("out.zkv"));
    ASSERT_FALSE(first.empty());
    Compile(script, DesignerArgs("s.vsk", "again.zkv"));
    EXPECT_EQ(ReadFileBytes(folder.File("again.zkv")), first);

    // Line ends, a byte-order mark, comments, blank lines and the file's
    // name change nothing in the compiled file.
    std::string crlf;
    for (const std::string& line : SplitLines(script))
        crlf += "   " + line + "   // note\r\n\r\n";
    WriteFileBytes(folder.File("other name.vsk"), "\xEF\xBB\xBF" + crlf);
    const VeskccRun run = RunVeskcc(DesignerArgs("other name.vsk", "third.zkv"), folder.path);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFileBytes(folder.File("third.zkv")), first);
}

TEST_F(VeskccRunTest, FatalErrorsNameTheirFileAtLineZero)
{
    WriteFileBytes(folder.File("good.vsk"), "event boot() {\n}\n");
    mkdir(folder.File("adir.vsk").c_str(), 0700);
    WriteFileBytes(folder.File("noevents.vtd"), "[Settings]\nSysFunc=wait\n");
    WriteFileBytes(folder.File("badheader.vtd"), "[Event]\nboot=[Start]x\n[event:boot]\n.event=event boot(\n");
    // The kinds of every function come from the file: wait, which the
    // shipped target describes, is no exception.
    WriteFileBytes(folder.File("unknownfunc.vtd"), "[Settings]\nSysFunc=wait flash\n[SysFunc]\nflash=number\n"
                                                   "[Event]\nboot=[Start]x\n[event:boot]\n.event=event boot()\n");
    WriteFileBytes(folder.File("badkind.vtd"), "[Settings]\nSysFunc=flash\n[SysFunc]\nflash=number,colour\n"
                                               "[Event]\nboot=[Start]x\n[event:boot]\n.event=event boot()\n");
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string file; // the file the diagnostic names
        int number;
    } cases[] = {
        { "no arguments", {}, "veskcc", 1 },
        { "unknown option", { "-x", "good.vsk" }, "veskcc", 1 },
        { "two scripts", { "-tM2255", "good.vsk", "good.vsk" }, "veskcc", 1 },
        { "target option without model", { "-t", "good.vsk" }, "veskcc", 1 },
        { "no target", { "good.vsk" }, "veskcc", 1 },
        { "output option without path", { "-tM2255", "-o", "good.vsk" }, "veskcc", 1 },
        { "unknown model", { "-tM9999", "good.vsk" }, "good.vsk", 3 },
        { "target file missing", { "-Tmissing.vtd", "good.vsk" }, "missing.vtd", 3 },
        { "target without events", { "-Tnoevents.vtd", "good.vsk" }, "noevents.vtd", 3 },
        { "target with a broken event header", { "-Tbadheader.vtd", "good.vsk" }, "badheader.vtd", 3 },
        { "function of unknown kinds", { "-Tunknownfunc.vtd", "good.vsk" }, "unknownfunc.vtd", 3 },
        { "unknown argument kind", { "-Tbadkind.vtd", "good.vsk" }, "badkind.vtd", 3 },
        { "script missing", { "-tM2255", "missing.vsk" }, "missing.vsk", 2 },
        { "script is a folder", { "-tM2255", "adir.vsk" }, "adir.vsk", 2 },
        { "output folder missing", { "-tM2255", "-onowhere/out.zkv", "good.vsk" }, "nowhere/out.zkv", 4 },
        { "output would replace the script", { "-tM2255", "-ogood.vsk", "good.vsk" }, "good.vsk", 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VeskccRun run = RunVeskcc(c.args, folder.path);
        EXPECT_EQ(run.exitCode, 2);
        const std::vector<std::string> lines = SplitLines(run.err);
        ASSERT_FALSE(lines.empty());
        const std::string prefix = c.file + "(0) : fatal error " + std::to_string(c.number) + ": ";
        EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix) << run.err;
        EXPECT_EQ(ReadDiagnostics(lines[0] + "\n"), (Expected{ { 0, c.number } }));
        for (size_t i = 1; i < lines.size(); ++i) {
            int l, n;
            EXPECT_FALSE(DesignerReadsDiagnostic(lines[i], l, n)) << "the usage text is no diagnostic";
        }
    }
    EXPECT_EQ(ReadFileBytes(folder.File("good.vsk")), "event boot() {\n}\n") << "the script is kept";

    // The fault names the function whose kinds are missing.
    const VeskccRun run = RunVeskcc({ "-Tunknownfunc.vtd", "good.vsk" }, folder.path);
    EXPECT_NE(run.err.find("'wait' has no line in the [SysFunc] section"), std::string::npos) << run.err;
}

TEST_F(VeskccRunTest, CommandLineForms)
{
    WriteFileBytes(folder.File("my script.vsk"), "event boot() {\n    wait(1)\n}\n");
    // The model is found ignoring case; without -o the file goes beside the script.
    VeskccRun run = RunVeskcc({ "-tm2255", "my script.vsk" }, folder.path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GT(zkv_filesize(folder.File("my script.zkv").c_str()), 16u);

    // Options in any order; the target file named directly.
    const char* source = std::getenv("M2200_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    run = RunVeskcc({ "-oexplicit.zkv", std::string("-T") + source + "/target/M2255.vtd",
                      VeskccNoWarningOption, "my script.vsk" },
                    folder.path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(folder.File("explicit.zkv")), ReadFileBytes(folder.File("my script.zkv")));

    // A script whose name starts with '-' after "--".
    WriteFileBytes(folder.File("-dash.vsk"), "event boot() {\n}\n");
    run = RunVeskcc({ "-tM2255", "-odash.zkv", "--", "-dash.vsk" }, folder.path);
    EXPECT_EQ(run.exitCode, 0) << run.err;

    run = RunVeskcc({ "--help" }, folder.path);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Usage: veskcc -t<model>"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST_F(VeskccRunTest, AModelThatIsAPathIsRefused)
{
    // A description beside the script, outside the target folder.
    std::ifstream shipped(std::string(std::getenv("M2200_SOURCE_DIR")) + "/target/M2255.vtd",
                          std::ios::binary);
    std::ostringstream bytes;
    bytes << shipped.rdbuf();
    WriteFileBytes(folder.File("planted.vtd"), bytes.str());
    WriteFileBytes(folder.File("s.vsk"), "event boot() {\n}\n");
    for (const std::string& model :
         std::vector<std::string>{ folder.File("planted"), "../target/M2255", "..", "sub\\M2255" }) {
        const VeskccRun run = RunVeskcc({ "-t" + model, "-oout.zkv", "s.vsk" }, folder.path);
        EXPECT_EQ(run.exitCode, 2) << model;
        EXPECT_NE(run.err.find("is no model name: it holds a path separator or '..'"), std::string::npos)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(folder.File("out.zkv"))) << model;
    }
}

TEST_F(VeskccRunTest, TargetFileGivesArgumentKinds)
{
    WriteFileBytes(folder.File("lamp.vtd"),
                   "[Settings]\nSysFunc=flash  wait\n"
                   "[SysFunc]\nflash=number, text\nwait=text\n"
                   "[Event]\nboot=[Start]x\npress=[Press]x\n"
                   "[event:boot]\n.type=boot\n.event=event boot()\n"
                   "[event:press]\n.event=event press(key)\n");
    const std::string lamp = "-T" + folder.File("lamp.vtd");
    const VeskccRun good = Compile("event press(key) {\n    flash(key, \"red\")\n    wait(\"x\")\n}\n",
                                   { lamp, "-oout.zkv", "s.vsk" });
    EXPECT_EQ(good.err, "");
    EXPECT_EQ(good.exitCode, 0);

    const VeskccRun bad = Compile("event press(key) {\n    flash(\"red\", key)\n    sendkey(1, 2)\n}\n"
                                  "event release(key) {\n}\n",
                                  { lamp, "-oout.zkv", "s.vsk" });
    EXPECT_EQ(ReadDiagnostics(bad.err), (Expected{ { 2, 213 }, { 3, 103 }, { 5, 105 } })) << bad.err;
}

// A script of nothing but faults is reported up to the 100th error; the
// next one stops the compilation with a last line that says so, read by
// the designer as a diagnostic that marks no block.
TEST_F(VeskccRunTest, TheCompilationStopsAfterAHundredErrors)
{
    const std::string kStopped = "s.vsk(0) : fatal error 5: more than 100 errors, the compilation stopped";
    const auto repeat = [](const std::string& line, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += line + "\n";
        return text;
    };
    const struct {
        const char* name;
        std::string script;
        size_t kept; // error lines before the last one
        bool stopped;
    } cases[] = {
        { "99 errors while reading", repeat("x", 99), 99, false },
        { "100 errors while reading", repeat("x", 100), 100, false },
        { "101 errors while reading", repeat("x", 101), 100, true },
        { "errors of names in an event", InPress(repeat("n_y = 1", 150)), 100, true },
        { "errors of both kinds", repeat("x", 60) + InPress(repeat("n_y = 1", 60)), 100, true },
        { "100 errors of both kinds", repeat("x", 50) + InPress(repeat("n_y = 1", 50)), 100, false },
    };
    const std::vector<VeskccRun> runs = CompileEach(cases);
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = SplitLines(runs[i].err);
        ASSERT_EQ(lines.size(), c.kept + (c.stopped ? 1 : 0)) << runs[i].err.substr(0, 400);
        const Expected read = ReadDiagnostics(runs[i].err);
        EXPECT_EQ(lines.back() == kStopped, c.stopped) << lines.back();
        if (c.stopped) {
            EXPECT_EQ(read.back(), (std::pair<int, int>(0, 5)));
        }
        EXPECT_EQ(runs[i].exitCode, 1);
        EXPECT_TRUE(ReadFileBytes(CaseOutput(i)).empty());
    }
}

// Memory follows the input, not the number of faults in it: two million
// faulty lines take no more than the file itself, a few times over.
TEST_F(VeskccRunTest, MemoryStaysBoundedByTheInputWhateverItsFaults)
{
    const VeskccRun small = Compile(std::string(200, 'x'));
    std::string faults;
    for (int i = 0; i < 2000000; ++i)
        faults += "x\n";
    const VeskccRun big = Compile(faults);
    EXPECT_EQ(big.exitCode, 1);
    EXPECT_EQ(SplitLines(big.err).size(), 101u);
    ASSERT_GT(small.maxResidentKb, 0);
    const long inputKb = long(faults.size() / 1024);
    EXPECT_LT(big.maxResidentKb - small.maxResidentKb, 8 * inputKb + 32 * 1024)
        << "input " << inputKb << " KB, small run " << small.maxResidentKb << " KB";
}

// The compiled file is replaced whole: when that fails, what lay at the
// output path stays as it was, no partial file is left beside it, and the
// fault is said.
TEST_F(VeskccRunTest, FailedOutputLeavesNothingBehind)
{
    mkdir(folder.File("out.zkv").c_str(), 0700); // a folder where the file should go
    WriteFileBytes(folder.File("out.zkv/kept"), "old");
    const VeskccRun run = Compile("event boot() {\n}\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(ReadDiagnostics(run.err), (Expected{ { 0, 4 } })) << run.err;
    EXPECT_EQ(ReadFileBytes(folder.File("out.zkv/kept")), "old");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{ "out.zkv", "s.vsk" }));
}

} // namespace
