// m2200cmd run as a process against the simulated dongle: every message,
// the status printout and the exit codes.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "m2200device.h"
#include "simstate.h"
#include "simfixture.h"

namespace fs = std::filesystem;

namespace {

// The exact usage text the program prints on standard output; every test that expects the usage
// compares against it byte for byte, so any change to the program's wording must be made here as
// well.
const char kUsage[] =
    "\n"
    "Usage: m2200cmd [options] [filename]\n"
    "\n"
    "Options:\n"
    "  -clear        Deletes the user script.\n"
    "  -clearall     Delete all button assignments, as well as the use script.\n"
    "  -switches=... Up to 6 pairs of serial numbers and pin codes must follow.\n"
    "                e.g. serial1:pin1;serial2;pin2;serial3;pin3;serial4;pin4\n";

// Status printout of the dongle a test starts with when it writes no state; tests append the
// button lines they expect to it.
const char kFreshStatus[] = "Device M2255, serial 1, firmware 100\n\tUser script: not present\n";

// exit_code is -1 when the child did not exit normally, whether a signal ended it or FinishWithin
// killed it at its deadline.
struct RunResult {
    int exit_code;
    std::string out, err;
};

// Reads a whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string slurp(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds one '-switches' pair: the given text, a colon, then calc_pin of `serial`, so
// pin_pair("P12", 12) gives "P12:" followed by that pin; the text and the serial are chosen
// separately.
std::string pin_pair(const char *text, int serial) {
    return std::string(text) + ":" + std::to_string(calc_pin(serial));
}

// How a run is started beyond its arguments.
struct RunLimits {
    long max_file_size = -1;  // bytes the program may write to one file, -1 = no limit
    bool trace = true;        // the dongle's exchanges go to the trace file
};

// Runs the built m2200cmd as a child process in the fixture's folder dir_. execv hands the test's
// environment on, so a setenv before a run, as with M2200_SIM, reaches the program.
class M2200cmdTest : public SimDongleTest {
protected:
    // Runs the program in the test folder with these arguments.
    RunResult Run(const std::vector<std::string> &args, const RunLimits &limits = RunLimits()) {
        // The empty name sends output to stdout.txt and stderr.txt in dir_, which each run
        // overwrites.
        return Finish(Start(args, "", limits));
    }

    // pid is the fork result; out and err are the files that the child's standard output and
    // standard error are redirected to.
    struct Started {
        pid_t pid;
        fs::path out, err;
    };

    // Starts the program in the test folder, its outputs going to files
    // named after `name`, without waiting for it.
    Started Start(const std::vector<std::string> &args, const std::string &name = "",
                  const RunLimits &limits = RunLimits()) {
        // M2200_BUILD_DIR names the build tree; without it the test records a failure but still
        // tries ./bin/m2200cmd.
        const char *build = getenv("M2200_BUILD_DIR");
        EXPECT_NE(build, nullptr);
        std::string program = std::string(build ? build : ".") + "/bin/m2200cmd";
        // argv[0] is the program path. The argument strings are copied so that non-const data()
        // pointers can go to execv without touching the caller's vector, and the array ends with
        // the null execv needs.
        std::vector<char *> argv{program.data()};
        std::vector<std::string> copies(args);
        for (std::string &a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        // A name gives each run its own output files: name "3" writes stdout3.txt and stderr3.txt,
        // which lets runs overlap.
        Started started{-1, dir_ / ("stdout" + name + ".txt"), dir_ / ("stderr" + name + ".txt")};

        pid_t pid = fork();
        // In the child: redirect both outputs, change into dir_ so relative file names resolve
        // there, adjust the environment and limits, then exec.
        if (pid == 0) {
            int o = open(started.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int e = open(started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Exit code 126 marks a failed setup in the child and 127 a failed execv, both apart
            // from the 0 and 1 the tests expect.
            if (o < 0 || e < 0 || chdir(dir_.c_str()) != 0) _exit(126);
            dup2(o, 1);
            dup2(e, 2);
            // The unset affects only this child. DongleTouched and Trace rely on the trace file,
            // so a run started with trace off cannot be checked through them.
            if (!limits.trace) unsetenv("M2200_SIM_TRACE");
            if (limits.max_file_size >= 0) {
                // A write past the limit fails as on a full disk.
                signal(SIGXFSZ, SIG_IGN);
                // With the hard limit equal to the soft one, an unprivileged program cannot raise
                // the cap again.
                struct rlimit limit = {rlim_t(limits.max_file_size), rlim_t(limits.max_file_size)};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        started.pid = pid;
        return started;
    }

    // Blocks until the child ends, then reads both output files.
    RunResult Finish(const Started &started) {
        int status = 0;
        waitpid(started.pid, &status, 0);
        return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(started.out),
                         slurp(started.err)};
    }

    // Finish, but a run still going after `seconds` is ended and reported
    // as not finished (exit code -1), so that a run that hangs fails the
    // test instead of stopping the suite.
    RunResult FinishWithin(const Started &started, int seconds) {
        // Polls every 10 ms with WNOHANG rather than blocking, so the deadline is checked between
        // polls.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (waitpid(started.pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                // SIGKILL cannot be caught; the blocking waitpid after it reaps the child before
                // its partial outputs are read.
                kill(started.pid, SIGKILL);
                waitpid(started.pid, &status, 0);
                return RunResult{-1, slurp(started.out), slurp(started.err)};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(started.out),
                         slurp(started.err)};
    }

    // True once the run left a trace file; the argument error tests take its absence to mean no
    // device was touched. It only tells anything for runs that keep the trace on.
    bool DongleTouched() const { return fs::exists(trace_path_); }

    // The names in the test folder, sorted.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        // The list includes the output files of every run in the folder; sorting makes the
        // comparison independent of directory order.
        for (const auto &entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The third case puts -? between -clear and a malformed -switches with two filenames after it: the
// usage still wins, so none of those errors is reported.
TEST_F(M2200cmdTest, UsageTextOnQuestionMarkAndHelp) {
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"-?"}, {"/?"}, {"-clear", "-?", "-switches=bad", "x", "y"},
          {"-h"}, {"--help"}}) {
        RunResult r = Run(args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, kUsage);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_FALSE(DongleTouched());
}

TEST_F(M2200cmdTest, ArgumentErrorsShowTheirMessageAndTheUsage) {
    // good.zkv is a valid image; foreign.zkv is 24 bytes that are not one.
    WriteFile("good.zkv", ZkvImage(24, 24));
    WriteFile("foreign.zkv", std::vector<uint8_t>(24, 0x41));
    // Each case expects exit code 1, its message on stderr and the usage on stdout. A wrong pin is
    // reported even before a -?, unlike the errors in the help test.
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
        {{"--switches=P12:3671"}, "Unknown option '--switches=P12:3671'."},
        {{"-verbose", "-clear"}, "Unknown option '-verbose'."},
        {{"-clear", "-CLEARALL"}, "Unknown option '-CLEARALL'."},
    };
    for (const auto &c : cases) {
        // The first argument names the case in failure output; two cases begin with the same
        // -switches=P12:1.
        SCOPED_TRACE(c.args[0]);
        RunResult r = Run(c.args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, std::string(c.message) + "\n");
        EXPECT_EQ(r.out, kUsage);
    }
    EXPECT_FALSE(DongleTouched()) << "errors stop the run before any device is touched";
}

TEST_F(M2200cmdTest, NoDongleAttached) {
    // With this state the program finds no M2255, prints only the message on stderr and nothing on
    // stdout.
    WriteState({"type=1"});
    RunResult r = Run({});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "No M2255 dongle is detected on this system.\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(M2200cmdTest, StatusPrintout) {
    // A button is listed only when its link is non-zero, so 12,0,0,0,0,1234 shows buttons 1 and 6.
    // Firmware 0 drops the firmware part of the first line and reports the script as not
    // supported.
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
        // Runs the fixture's teardown and setup again so each case begins as the test itself did.
        TearDown();
        SetUp();
        // An empty state list writes nothing, leaving the dongle whose status is kFreshStatus.
        if (!c.state.empty()) WriteState(c.state);
        RunResult r = Run({});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(M2200cmdTest, LinkedButtonStaysForTheNextRun) {
    // The pin must match calc_pin of the serial named. The second run, without arguments, shows
    // the link was stored and not only printed.
    RunResult r = Run({"-switches=P12:" + std::to_string(calc_pin(12))});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string(kFreshStatus) + "\tButton 1: 12\n");
    r = Run({});
    EXPECT_EQ(r.out, std::string(kFreshStatus) + "\tButton 1: 12\n");
}

TEST_F(M2200cmdTest, LinkAndScriptOptions) {
    // Every case starts from an active script with links on buttons 1 and 4.
    const std::vector<std::string> kScriptAndLinks = {"links=12,0,0,7,0,0",
                                                      "script=0011223344556677", "active=1"};
    const char *kActive = "Device M2255, serial 1, firmware 100\n\tUser script: active\n";
    // In the first case the empty item between the two semicolons takes no slot, while P0:0 takes
    // slot 2 with link 0, which the status hides, so Q5's serial 1005 lands on button 3. Any new
    // list drops the old links, here button 4.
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

    // Trace() gives the dongle's exchanges as lines; at() returns a line's index, or trace.size()
    // when the line is absent.
    std::vector<std::string> trace = Trace();
    auto at = [&](const std::string &line) {
        return std::find(trace.begin(), trace.end(), line) - trace.begin();
    };
    // These write lines mark the clear, upload and link requests in the trace; their indices prove
    // the order whatever order the arguments came in.
    auto clear = at("W 00 00 00 00 00 00 00 85 00"), upload = at("W 00 00 00 00 00 03 00 85 00");
    auto link = at("W 00 00 00 00 00 00 00 82 00");
    EXPECT_LT(clear, upload);
    EXPECT_LT(upload, link);
    // An absent line's index equals trace.size(), so this also shows the link line, and with the
    // two checks above all three lines, were found.
    EXPECT_LT(link, std::ptrdiff_t(trace.size()));
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "S 500"), 2) << "a pause after each upload";
}

TEST_F(M2200cmdTest, AFailedTransferIsReportedAndTheRunGoesOn) {
    // Firmware 0 makes the transfer fail, as in the not supported case of StatusPrintout.
    WriteState({"firmware=0"});
    // Far longer than any fixed buffer: the message shows the name whole.
    fs::path deep = dir_;
    std::string typed;
    // Six folders of 50 repeated letters plus the file name give a relative name of 6 * 51 + 10 =
    // 316 bytes.
    for (int i = 0; i < 6; ++i) {
        std::string part(50, char('a' + i));
        deep /= part;
        typed += part + "/";
    }
    fs::create_directories(deep);
    typed += "script.zkv";
    WriteFile(typed, ZkvImage(24, 24));
    RunResult r = Run({typed, "-switches=" + pin_pair("P12", 12)});
    // The failed transfer makes the exit code 1, yet the links named after it are still written
    // and the status still printed.
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "Transfer of '" + typed + "' failed.\n");
    EXPECT_EQ(r.out, "Device M2255, serial 1\n\tUser script: not supported\n\tButton 1: 12\n");
}

// A script larger than the upload's 16-bit block count can name is refused
// by the dongle: the shell learns it from the exit code, after the status;
// a script of the largest size that fits goes up and the run succeeds.
TEST_F(M2200cmdTest, TheExitCodeSaysWhetherTheUploadWorked) {
    // The largest size 0xFFFF blocks of 8 bytes hold: 524280 bytes; one byte more needs a count
    // that does not fit.
    const uint32_t kLargest = 0xFFFF * 8;
    const struct {
        const char *name;
        uint32_t size;
        int exit_code;
        const char *err;
        const char *script;
    } cases[] = {
        {"oversized", kLargest + 1, 1, "Transfer of 's.zkv' failed.\n", "not present"},
        {"largest", kLargest, 0, "", "active"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        WriteFile("s.zkv", ZkvImage(c.size, c.size));
        RunLimits quiet;
        // No trace is kept for these large uploads.
        quiet.trace = false;
        RunResult r = Run({"s.zkv", "-switches=" + pin_pair("P12", 12)}, quiet);
        // The oversized case still prints the status and links button 1; the refusal changes only
        // the exit code, stderr and the script line.
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, std::string("Device M2255, serial 1, firmware 100\n\tUser script: ") + c.script +
                             "\n\tButton 1: 12\n");
    }
}

TEST_F(M2200cmdTest, AnAbsolutePathIsTheFileToUpload) {
    // WriteFile returns the full path it wrote, which must be absolute for this test to mean
    // anything.
    std::string path = WriteFile("s.zkv", ZkvImage(24, 24));
    ASSERT_EQ(path[0], '/');
    RunResult r = Run({path});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "Device M2255, serial 1, firmware 100\n\tUser script: active\n");
}

// Opening a FIFO waits for a writer, and a device can wait or read without
// end: whatever is not a regular file is no compiled script, said at once.
TEST_F(M2200cmdTest, WhatIsNoRegularFileIsRefusedAtOnce) {
    // Opening the FIFO for reading blocks with no writer, so a run that opens it hangs until
    // FinishWithin's deadline and reports -1.
    ASSERT_EQ(mkfifo((dir_ / "f.zkv").c_str(), 0600), 0);
    ASSERT_EQ(symlink("f.zkv", (dir_ / "link.zkv").c_str()), 0);
    // link.zkv resolves to the FIFO and must be refused too; /dev/null and /dev/zero are character
    // devices.
    for (const char *file : {"f.zkv", "link.zkv", "/dev/null", "/dev/zero"}) {
        SCOPED_TRACE(file);
        RunResult r = FinishWithin(Start({file}), 20);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, "Invalid or unsupported file format.\n");
        EXPECT_EQ(r.out, kUsage);
    }
    EXPECT_FALSE(DongleTouched());
}

// --- state files that cannot be used --------------------------------------

TEST_F(M2200cmdTest, AFileThatIsNoDongleStateIsRefusedAndLeftAsItIs) {
    // Each content replaces the state file as raw bytes. The run must report the state error with
    // its reason, then the no-dongle message, and leave the bytes unchanged.
    const struct {
        const char *name;
        std::string content;
        const char *reason;
    } cases[] = {
        {"foreign text", "# M2200 toolkit\n\nOn a fresh Debian 12 machine:\n",
         "line 3 is not a key=value line"},
        {"binary bytes", std::string("serial=1\n\x00\x01\xFF\xFE", 13), "bytes that are not text"},
        {"unknown key", "serial=1\ncolour=red\n", "line 2: unknown key 'colour'"},
        {"serial out of range", "serial=256\n", "line 1: serial must be a number from 1 to 255"},
        {"link above 15 bits", "links=1234,0,56789,0,0,7\n", "line 1: links must be six"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A binary ofstream writes the string as it is, embedded zero byte included; the binary
        // case passes its length 13 (9 text bytes and 4 others) because a string built from the
        // literal alone would stop at the zero.
        std::ofstream(state_path_, std::ios::binary) << c.content;
        // -clearall would change the state, so the unchanged file afterwards shows an unusable
        // state file is not overwritten.
        RunResult r = Run({"-clearall"});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("M2200_SIM: '" + state_path_ + "' is not a simulated dongle's state file ("),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("No M2255 dongle is detected on this system.\n"), std::string::npos);
        EXPECT_EQ(slurp(state_path_), c.content) << "the file is never written";
    }
}

TEST_F(M2200cmdTest, AChangeThatCannotBeStoredIsReported) {
    const std::vector<std::string> kScriptAndLink = {"links=12,0,0,0,0,0",
                                                     "script=0011223344556677", "active=1"};
    const std::string link = "-switches=" + pin_pair("P7", 7);
    const char *kKept = "Device M2255, serial 1, firmware 100\n\tUser script: active\n\tButton 1: 12\n";
    const char *kLinks = "Writing the button links failed.\n";
    const char *kScript = "Deleting the user script failed.\n";
    const struct {
        const char *name;
        std::vector<std::string> args;
        std::vector<const char *> messages;
    } cases[] = {
        {"new links", {link}, {kLinks}},
        {"-clear", {"-clear"}, {kScript}},
        {"-clearall", {"-clearall"}, {kScript, kLinks}},
    };
    // Two ways for storing to fail: the state file itself read-only, or its folder read-only,
    // which blocks creating any file beside it.
    enum Where { READ_ONLY_FILE, READ_ONLY_FOLDER };
    for (Where where : {READ_ONLY_FILE, READ_ONLY_FOLDER}) {
        // The superuser writes into a read-only folder anyway: nothing is lost.
        if (where == READ_ONLY_FOLDER && geteuid() == 0) continue;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (where == READ_ONLY_FILE ? " read-only file" : " read-only folder"));
            TearDown();
            SetUp();
            WriteState(kScriptAndLink);
            std::string before = slurp(state_path_);
            // The file gets 0444 or the folder 0555, taking write permission away from everyone.
            chmod((where == READ_ONLY_FILE ? state_path_ : dir_.string()).c_str(),
                  where == READ_ONLY_FILE ? 0444 : 0555);
            RunResult r = Run(c.args);
            // The folder is made writable again right after every run, so later steps can write
            // and delete in it.
            chmod(dir_.c_str(), 0755);
            EXPECT_EQ(r.exit_code, 1);
            // On a failed store the status still shows the old script and link, what the dongle
            // held before.
            EXPECT_EQ(r.out, kKept) << "the status shows what the dongle holds";
            EXPECT_NE(r.err.find("M2200_SIM: the simulated dongle's state cannot be stored in '" +
                                 state_path_ + "': "),
                      std::string::npos)
                << r.err;
            // -clearall expects both messages; find checks that each is there, not their order.
            for (const char *message : c.messages)
                EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
            // The bytes must equal those written before the run: a failed store leaves the old
            // state whole.
            EXPECT_EQ(slurp(state_path_), before);
        }
    }
}

TEST_F(M2200cmdTest, AStateInAMissingFolderIsReportedAtItsFirstChange) {
    // The state path points into a folder that does not exist; setenv passes it to every later
    // run.
    std::string missing = (dir_ / "missing" / "dongle.ini").string();
    setenv("M2200_SIM", missing.c_str(), 1);
    RunResult r = Run({});
    EXPECT_EQ(r.exit_code, 0) << "reading needs no file";
    EXPECT_EQ(r.out, kFreshStatus);

    // The first change needs the file and fails with the system's error text for the missing
    // folder, followed by the links message.
    r = Run({"-switches=" + pin_pair("P12", 12)});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, kFreshStatus);
    EXPECT_EQ(r.err, "M2200_SIM: the simulated dongle's state cannot be stored in '" + missing +
                         "': cannot create a file in its folder: No such file or directory\n"
                         "Writing the button links failed.\n");

    WriteFile("s.zkv", ZkvImage(24, 24));
    // An upload fails the same way, and neither run may create the missing folder.
    r = Run({"s.zkv"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("Transfer of 's.zkv' failed.\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, kFreshStatus);
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(M2200cmdTest, AnUploadWhoseEndCannotBeStoredFailed) {
    WriteState({"links=12,0,0,0,0,0"});
    const std::string before = slurp(state_path_);
    WriteFile("big.zkv", ZkvImage(2048, 2048));
    // The state with the script does not fit: the dongle fails the end request.
    RunLimits full;
    // A 1024-byte cap leaves room for the state with one link but not for it with the 2048-byte
    // script, so the write at the end of the upload fails with EFBIG, printed as File too large.
    full.max_file_size = 1024;
    full.trace = false;
    RunResult r = Run({"big.zkv"}, full);
    EXPECT_EQ(r.exit_code, 1);
    // The status shows the dongle unchanged: no script, button 1 still linked to 12.
    EXPECT_EQ(r.out, std::string(kFreshStatus) + "\tButton 1: 12\n");
    EXPECT_EQ(r.err, "M2200_SIM: the simulated dongle's state cannot be stored in '" + state_path_ +
                         "': cannot write: File too large\n"
                         "Transfer of 'big.zkv' failed.\n");
    EXPECT_EQ(slurp(state_path_), before);
    // Only the image, the state and this run's two output files remain: the failed write leaves no
    // temporary file.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"big.zkv", "dongle.ini", "stderr.txt", "stdout.txt"}))
        << "nothing is left beside the state";
}

// Another user who may write into the state's folder plants the name the
// state used to be written through, as a link to a file of the victim's.
TEST_F(M2200cmdTest, APlantedTemporaryLinkIsNeverWrittenThrough) {
    // The victim file holds known text; the .tmp name is a symlink to it and the .new name a
    // symlink to a file that does not exist.
    const std::string victim = (dir_ / "victim.txt").string();
    std::ofstream(victim, std::ios::binary) << "the victim's own words\n";
    ASSERT_EQ(symlink(victim.c_str(), (state_path_ + ".tmp").c_str()), 0);
    ASSERT_EQ(symlink((dir_ / "missing.txt").c_str(), (state_path_ + ".new").c_str()), 0);

    RunResult r = Run({"-switches=" + pin_pair("P12", 12)});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, std::string(kFreshStatus) + "\tButton 1: 12\n");
    // The run must succeed, leave the victim's text and the dangling target untouched, store the
    // link, and leave the .tmp link itself in place.
    EXPECT_EQ(slurp(victim), "the victim's own words\n");
    EXPECT_FALSE(fs::exists(dir_ / "missing.txt"));
    EXPECT_EQ(ReadState()["links"], "12,0,0,0,0,0");
    EXPECT_TRUE(fs::is_symlink(state_path_ + ".tmp"));
}

// Programs run side by side, each changing a part of the dongle: every
// state they leave is whole, and every change is in it.
TEST_F(M2200cmdTest, RunsSideBySideKeepEveryChange) {
    const std::vector<uint8_t> kShort = ZkvImage(24, 24);
    const std::vector<uint8_t> kLong = ZkvImage(1000, 1000);
    const std::vector<uint16_t> kOneLink = {12, 0, 0, 0, 0, 0};
    const std::vector<uint16_t> kSixLinks = {1, 2, 3, 4, 5, 6};
    WriteFile("short.zkv", kShort);
    WriteFile("long.zkv", kLong);
    const std::string one = "-switches=" + pin_pair("P12", 12);
    std::string six = "-switches=";
    // Gives P1:pin;...;P6:pin; with a trailing semicolon, linking serials 1 to 6 to buttons 1 to
    // 6.
    for (int serial = 1; serial <= 6; ++serial)
        six += pin_pair(("P" + std::to_string(serial)).c_str(), serial) + ";";
    // Six overlapping runs: two uploads, two relinks and two runs that only print the status.
    const std::vector<std::vector<std::string>> runs = {
        {"short.zkv"}, {"long.zkv"}, {one}, {six}, {}, {},
    };
    // Twenty rounds give the races between the six processes many chances to show.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round starts with no state file.
        fs::remove(state_path_);
        std::vector<Started> started;
        for (size_t i = 0; i < runs.size(); ++i)
            started.push_back(Start(runs[i], std::to_string(i), RunLimits{-1, false}));
        std::vector<RunResult> results;
        for (const Started &s : started) results.push_back(Finish(s));

        SimDongleState state;
        std::string error;
        // The state must still parse after the overlapping writes: no run left a torn file.
        ASSERT_TRUE(LoadSimState(state_path_, state, error)) << error;
        // Either upload may end last, but the script must be one of the two images whole.
        EXPECT_TRUE(state.script == kShort || state.script == kLong) << state.script.size() << " bytes";
        EXPECT_TRUE(state.active);
        const std::vector<uint16_t> links(state.links, state.links + 6);
        // The links must be exactly one relink's list, never a mix of both.
        EXPECT_TRUE(links == kOneLink || links == kSixLinks) << state.Text();
        for (size_t i = 0; i < results.size(); ++i) {
            SCOPED_TRACE("run " + std::to_string(i));
            // A relink may find the other relink's buttons when it reads back.
            bool relink = i == 2 || i == 3;
            // A relink may exit non-zero with only the links failure on stderr; every other run
            // must exit 0 with nothing on stderr.
            if (!relink) {
                EXPECT_EQ(results[i].exit_code, 0);
            }
            if (!relink || results[i].err != "Writing the button links failed.\n") {
                EXPECT_EQ(results[i].err, "");
            }
            // rfind at position 0 tests a prefix: each run's output must begin with the status
            // line.
            EXPECT_EQ(results[i].out.rfind("Device M2255, serial 1, firmware 100\n", 0), 0u)
                << results[i].out;
        }
        std::vector<std::string> names = FolderNames();
        // No name containing .tmp may remain in the folder after the runs.
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string &n) { return n.find(".tmp") != std::string::npos; }),
                  0)
            << "no file is left beside the state";
    }
}

}  // namespace
