// The qgc and qgcheck programs as the build runs them: exit codes, messages,
// the output and the dependency file.
#include <qgcheck.h>

#include "OddFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What one run of a program gave: status holds its exit code, or -1 when it did not end by exiting
// (for example, when a signal ended it).
struct Outcome {
    int status;
    std::string errors;   // what the program wrote to its error output
};

// Runs a program of the build with an argument vector, no shell involved.
Outcome run(const std::string& program, std::vector<std::string> args)
{
    // The program is looked up in the bin folder under M2200_BUILD_DIR, or under "./bin" when that
    // variable is not set.
    const char* build = std::getenv("M2200_BUILD_DIR");
    std::string path = std::string(build ? build : ".") + "/bin/" + program;
    args.insert(args.begin(), path);
    // The argv pointers point into the strings of args, so args must stay alive and unchanged
    // until execv has run.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Only the error output goes through the pipe; the child's standard output stays the test's
    // own.
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return {-1, "pipe failed"};
    pid_t pid = fork();
    // In the child, stderr becomes the pipe's write end and both original ends are closed. If
    // execv fails, _exit(127) ends the child without running the test's destructors, and the
    // parent sees status 127.
    if (pid == 0) {
        dup2(pipe_fds[1], STDERR_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent must close its copy of the write end, or read would never see end of file and the
    // loop below would block.
    close(pipe_fds[1]);
    std::string errors;
    char buffer[512];
    // The pipe is drained before waitpid, so a child that writes more than the pipe holds is not
    // left blocked on a full pipe.
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        errors.append(buffer, size_t(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
}

// The whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when the next line runs.
    std::ofstream(path, std::ios::binary) << text;
}

class Tools : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh, emptied folder under the working directory. An ASSERT in SetUp
        // stops the test when M2200_SOURCE_DIR is not set.
        dir_ = fs::current_path() / "qgc_tools_tests";
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "images");
        const char* source = std::getenv("M2200_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        fs::copy_file(fs::path(source) / "quickguide/tests/images/alpha.png", dir_ / "images/pic.png");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(Tools, CompilesADocumentThatPassesTheCheck)
{
    // The source uses CR LF line ends, so the test also shows that qgc accepts them.
    write_file(dir_ / "doc.qgs", "image 1 0 images/pic.png Pic\r\ntopic 1 One\r\nhead One\r\ntext {img 1}\r\n");
    Outcome r = run("qgc", {"-o", (dir_ / "doc.qg").string(), "-d", (dir_ / "doc.d").string(), "-t", "out.qg",
                        (dir_ / "doc.qgs").string()});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    std::string doc = read_file(dir_ / "doc.qg");
    // The output is also checked in process through the qgc_check library, besides the qgcheck run
    // below.
    QgcCheck check = qgc_check(reinterpret_cast<const unsigned char*>(doc.data()), doc.size());
    EXPECT_TRUE(check.ok()) << check.message;
    EXPECT_EQ(read_file(dir_ / "doc.d"),
              "out.qg: " + (dir_ / "doc.qgs").string() + " " + (dir_ / "images/pic.png").string() + "\n");

    r = run("qgcheck", {(dir_ / "doc.qg").string()});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
}

TEST_F(Tools, SourceErrorsFailWithoutOutput)
{
    // Each case pairs a source with a piece of the message qgc must print for it.
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"topic 1 T\ntext {x}\n", ": line 2: unknown inline code {x}"},
        {"image 1 0 images/none.png\ntopic 1 T\n", ": cannot read the image file"},
        {"image 1 0 doc.qgs\ntopic 1 T\n", "is not a readable PNG"},
    };
    for (const auto& c : cases) {
        write_file(dir_ / "doc.qgs", c.source);
        fs::remove(dir_ / "doc.qg");
        Outcome r = run("qgc", {"-o", (dir_ / "doc.qg").string(), (dir_ / "doc.qgs").string()});
        EXPECT_EQ(r.status, 1) << c.source;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_FALSE(fs::exists(dir_ / "doc.qg")) << c.source;
    }
}

TEST_F(Tools, CommandLineMistakes)
{
    // Exit status 2 is expected for a wrong command line and 1 for a failure while running, such
    // as a missing source.
    EXPECT_EQ(run("qgc", {}).status, 2);
    EXPECT_EQ(run("qgc", {"-o", "x.qg"}).status, 2);
    EXPECT_EQ(run("qgc", {"-x", "a.qgs"}).status, 2);
    Outcome r = run("qgc", {"-o", (dir_ / "x.qg").string(), (dir_ / "missing.qgs").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("cannot open"), std::string::npos) << r.errors;
    EXPECT_EQ(run("qgcheck", {}).status, 2);
}

// A help source, an image or a document that is a FIFO, a link to one or
// to a device, a folder or a socket: said at once, and left as it is.
TEST_F(Tools, NamesThatHoldNoRegularFileAreRefusedAtOnce)
{
    const std::string out = (dir_ / "out.qg").string();
    const std::string odd = (dir_ / "odd").string();
    write_file(dir_ / "doc.qgs", "image 1 0 odd\ntopic 1 T\n");
    // For each case the same name is tried as the source, as the image that doc.qgs names, and as
    // the document given to qgcheck.
    ForEachOddFile(odd, [&](const OddCase&) {
        const Outcome source = run("qgc", {"-o", out, odd});
        EXPECT_EQ(source.status, 1);
        EXPECT_NE(source.errors.find("cannot open"), std::string::npos) << source.errors;
        const Outcome image = run("qgc", {"-o", out, (dir_ / "doc.qgs").string()});
        EXPECT_EQ(image.status, 1);
        EXPECT_NE(image.errors.find("cannot read the image file"), std::string::npos) << image.errors;
        const Outcome check = run("qgcheck", {odd});
        EXPECT_EQ(check.status, 1);
        EXPECT_NE(check.errors.find("cannot open"), std::string::npos) << check.errors;
        EXPECT_FALSE(fs::exists(out));
    });
}

TEST_F(Tools, CheckerNamesEachBadDocument)
{
    // Four bytes, which the checker reports as shorter than the header.
    write_file(dir_ / "bad.qg", std::string("QG\x1A\0", 4));
    write_file(dir_ / "worse.qg", "this is no help document at all");
    // qgcheck is expected to report every named file, including the missing one, and to exit with
    // 1 when any of them fails.
    Outcome r = run("qgcheck", {(dir_ / "bad.qg").string(), (dir_ / "worse.qg").string(),
                            (dir_ / "missing.qg").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.errors.find("bad.qg: header: the document is shorter than its header"), std::string::npos)
        << r.errors;
    EXPECT_NE(r.errors.find("worse.qg: header: the magic bytes are missing"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("cannot open"), std::string::npos) << r.errors;
}

} // namespace
