// veskcc run as a process, the way the designer runs it: the form of its
// diagnostics, fatal errors, the compiled file and its header, and the same
// bytes for the same program. What each form of script compiles to, fault by
// fault, is told by the script files (veskcc_script_tests.cpp).
#include "CompilerOptions.h"
#include "OddFiles.h"
#include "TextLines.h"
#include "Utf8Cases.h"
#include "m2200device.h"
#include "veskcc_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

using Expected = Diagnosed;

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
        for (const auto& c : cases)
            jobs.push_back(ScriptJob(CaseFolder(jobs.size()), c.script, DesignerArgs("s.vsk")));
        return RunVeskccJobs(jobs);
    }
    // The compiled file of case `index` of CompileEach.
    std::string CaseOutput(size_t index) const { return CaseFolder(index) + "/out.zkv"; }

    ScratchFolder folder;

private:
    std::string CaseFolder(size_t index) const { return folder.File(std::to_string(index)); }
};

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

// A script, a target description or an output path that holds a FIFO, a
// link to one or to a device, a folder or a socket: a fatal error at once,
// and the name stays as it was. A link at the output path is replaced
// instead, as any link there is (below).
TEST_F(VeskccRunTest, NamesThatHoldNoRegularFileAreNeitherWaitedOnNorReplaced)
{
    WriteFileBytes(folder.File("good.vsk"), "event boot() {\n}\n");
    const struct {
        const char* role;
        std::vector<std::string> args;
        int number;
    } uses[] = {
        { "script", { "-tM2255", "odd" }, 2 },
        { "target", { "-Todd", "good.vsk" }, 3 },
        { "output", { "-tM2255", "-oodd", "good.vsk" }, 4 },
    };
    ForEachOddFile(folder.File("odd"), [&](const OddCase& c) {
        const bool link = std::filesystem::is_symlink(folder.File("odd"));
        for (const auto& use : uses) {
            if (link && use.number == 4)
                continue;
            SCOPED_TRACE(use.role);
            const VeskccRun run = RunVeskcc(use.args, folder.path);
            EXPECT_EQ(run.exitCode, 2) << run.err;
            EXPECT_EQ(ReadDiagnostics(run.err), (Expected{ { 0, use.number } })) << run.err;
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}),
                  c.kind == OddKind::LinkToFifo ? 3 : 2)
            << "nothing is left beside the script";
    }, {}, 30);
}

// A link at the output path, which may have been planted in a shared
// temporary folder, is replaced by the compiled file; what it leads to, a
// FIFO or another file, stays untouched.
TEST_F(VeskccRunTest, ALinkAtTheOutputPathIsReplacedNotWrittenThrough)
{
    WriteFileBytes(folder.File("good.vsk"), "event boot() {\n}\n");
    WriteFileBytes(folder.File("elsewhere"), "keep");
    ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
    for (const char* behind : { "elsewhere", "fifo", "missing" }) {
        SCOPED_TRACE(behind);
        std::filesystem::remove(folder.File("out.zkv"));
        std::filesystem::create_symlink(folder.File(behind), folder.File("out.zkv"));
        VeskccRun run;
        EXPECT_TRUE(ReturnsWithin(30, [&] { run = RunVeskcc({ "-tM2255", "-oout.zkv", "good.vsk" }, folder.path); },
                                  { folder.File("fifo") }));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder.File("out.zkv"))));
        EXPECT_GT(zkv_filesize(folder.File("out.zkv").c_str()), 16u);
    }
    EXPECT_EQ(ReadFileBytes(folder.File("elsewhere")), "keep");
    EXPECT_EQ(std::filesystem::status(folder.File("fifo")).type(), std::filesystem::file_type::fifo);
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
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
    WriteFileBytes(folder.File("planted.vtd"),
                   ReadFileBytes(std::string(std::getenv("M2200_SOURCE_DIR")) + "/target/M2255.vtd"));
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
