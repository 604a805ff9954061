// m2200cmd run as a process against the simulated dongle: every message,
// the status printout and the exit codes.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "m2200device.h"
#include "simfixture.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "\n"
    "Usage: m2200cmd [options] [filename]\n"
    "\n"
    "Options:\n"
    "  -clear        Deletes the user script.\n"
    "  -clearall     Delete all button assignments, as well as the use script.\n"
    "  -switches=... Up to 6 pairs of serial numbers and pin codes must follow.\n"
    "                e.g. serial1:pin1;serial2;pin2;serial3;pin3;serial4;pin4\n";

const char kFreshStatus[] = "Device M2255, serial 1, firmware 100\n\tUser script: not present\n";

struct RunResult {
    int exit_code;
    std::string out, err;
};

std::string slurp(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string pin_pair(const char *text, int serial) {
    return std::string(text) + ":" + std::to_string(calc_pin(serial));
}

class M2200cmdTest : public SimDongleTest {
protected:
    // Runs the program in the test folder with these arguments.
    RunResult Run(const std::vector<std::string> &args) {
        const char *build = getenv("M2200_BUILD_DIR");
        EXPECT_NE(build, nullptr);
        std::string program = std::string(build ? build : ".") + "/bin/m2200cmd";
        std::vector<char *> argv{program.data()};
        std::vector<std::string> copies(args);
        for (std::string &a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";

        pid_t pid = fork();
        if (pid == 0) {
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (o < 0 || e < 0 || chdir(dir_.c_str()) != 0) _exit(126);
            dup2(o, 1);
            dup2(e, 2);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
        return result;
    }

    bool DongleTouched() const { return fs::exists(trace_path_); }
};

TEST_F(M2200cmdTest, UsageTextOnQuestionMark) {
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"-?"}, {"/?"}, {"-clear", "-?", "-switches=bad", "x", "y"}}) {
        RunResult r = Run(args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, kUsage);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_FALSE(DongleTouched());
}

TEST_F(M2200cmdTest, ArgumentErrorsShowTheirMessageAndTheUsage) {
    WriteFile("good.zkv", ZkvImage(24, 24));
    WriteFile("foreign.zkv", std::vector<uint8_t>(24, 0x41));
    const struct {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"-switches=P12"}, "Syntax error in '-switches' option."},
        {{"-switches=A12:0"}, "Syntax error in '-switches' option."},
        {{"-switches=P32768:0"}, "Syntax error in '-switches' option."},
        {{"-switches=P0:0;P0:0;P0:0;P0:0;P0:0;P0:0;P0:0"}, "Syntax error in '-switches' option."},
        {{"-switches=P12:1"}, "Incorrect pin code passed."},
        {{"good.zkv", "good.zkv"}, "Multiple 'filename' parameters on the command line."},
        {{"missing.zkv"}, "File not found."},
        {{"foreign.zkv"}, "Invalid or unsupported file format."},
        {{"-switches=P12:1", "-?"}, "Incorrect pin code passed."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[0]);
        RunResult r = Run(c.args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, std::string(c.message) + "\n");
        EXPECT_EQ(r.out, kUsage);
    }
    EXPECT_FALSE(DongleTouched()) << "errors stop the run before any device is touched";
}

TEST_F(M2200cmdTest, NoDongleAttached) {
    WriteState({"type=1"});
    RunResult r = Run({});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "No M2255 dongle is detected on this system.\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(M2200cmdTest, StatusPrintout) {
    const struct {
        const char *name;
        std::vector<std::string> state;
        const char *out;
    } cases[] = {
        {"fresh dongle", {}, kFreshStatus},
        {"script and buttons",
         {"serial=5", "firmware=321", "links=12,0,0,0,0,1234", "script=0011223344556677", "active=1"},
         "Device M2255, serial 5, firmware 321\n\tUser script: active\n\tButton 1: 12\n"
         "\tButton 6: 1234\n"},
        {"firmware without scripts",
         {"firmware=0", "links=0,7,0,0,0,0", "script=0011223344556677", "active=1"},
         "Device M2255, serial 1\n\tUser script: not supported\n\tButton 2: 7\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (!c.state.empty()) WriteState(c.state);
        RunResult r = Run({});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(M2200cmdTest, LinkedButtonStaysForTheNextRun) {
    RunResult r = Run({"-switches=P12:" + std::to_string(calc_pin(12))});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string(kFreshStatus) + "\tButton 1: 12\n");
    r = Run({});
    EXPECT_EQ(r.out, std::string(kFreshStatus) + "\tButton 1: 12\n");
}

TEST_F(M2200cmdTest, LinkAndScriptOptions) {
    const std::vector<std::string> kScriptAndLinks = {"links=12,0,0,7,0,0",
                                                      "script=0011223344556677", "active=1"};
    const char *kActive = "Device M2255, serial 1, firmware 100\n\tUser script: active\n";
    const struct {
        const char *name;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {"pairs fill slots in order",
         {"-switches=" + pin_pair("p1", 1) + ";;P0:0;" + pin_pair("Q5", 1005)},
         std::string(kActive) + "\tButton 1: 1\n\tButton 3: 1005\n"},
        {"empty -switches= unlinks all", {"-switches="}, kActive},
        {"-clearall", {"-clearall"}, kFreshStatus},
        {"-clear keeps the links", {"-clear"}, std::string(kFreshStatus) + "\tButton 1: 12\n\tButton 4: 7\n"},
        {"a later list replaces an earlier one",
         {"-switches=" + pin_pair("P2", 2), "-switches=" + pin_pair("P3", 3)},
         std::string(kActive) + "\tButton 1: 3\n"},
        {"unknown options are ignored", {"-verbose", "-CLEAR"},
         std::string(kActive) + "\tButton 1: 12\n\tButton 4: 7\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        WriteState(kScriptAndLinks);
        RunResult r = Run(c.args);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(M2200cmdTest, UploadRunsAfterTheClearAndBeforeTheLinks) {
    WriteFile("s.zkv", ZkvImage(24, 24));
    RunResult r = Run({"s.zkv", "-clear", "-switches=" + pin_pair("P12", 12)});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "Device M2255, serial 1, firmware 100\n\tUser script: active\n\tButton 1: 12\n");

    std::vector<std::string> trace = Trace();
    auto at = [&](const std::string &line) {
        return std::find(trace.begin(), trace.end(), line) - trace.begin();
    };
    auto clear = at("W 00 00 00 00 00 00 00 85 00"), upload = at("W 00 00 00 00 00 03 00 85 00");
    auto link = at("W 00 00 00 00 00 00 00 82 00");
    EXPECT_LT(clear, upload);
    EXPECT_LT(upload, link);
    EXPECT_LT(link, std::ptrdiff_t(trace.size()));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "S 500"), 2) << "a pause after each upload";
}

TEST_F(M2200cmdTest, AFailedTransferIsReportedAndTheRunGoesOn) {
    WriteState({"firmware=0"});
    // Far longer than any fixed buffer: the message shows the name whole.
    fs::path deep = dir_;
    std::string typed;
    for (int i = 0; i < 6; ++i) {
        std::string part(50, char('a' + i));
        deep /= part;
        typed += part + "/";
    }
    fs::create_directories(deep);
    typed += "script.zkv";
    WriteFile(typed, ZkvImage(24, 24));
    RunResult r = Run({typed, "-switches=" + pin_pair("P12", 12)});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "Transfer of '" + typed + "' failed.\n");
    EXPECT_EQ(r.out, "Device M2255, serial 1\n\tUser script: not supported\n\tButton 1: 12\n");
}

TEST_F(M2200cmdTest, AnAbsolutePathIsTheFileToUpload) {
    std::string path = WriteFile("s.zkv", ZkvImage(24, 24));
    ASSERT_EQ(path[0], '/');
    RunResult r = Run({path});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "Device M2255, serial 1, firmware 100\n\tUser script: active\n");
}

}  // namespace
