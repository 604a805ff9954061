/*
 * Runs the built compiler as a child process with its standard output and error sent to hidden
 * files in the job's folder, which are read back and removed once the child is reaped. StartVeskcc
 * and FinishVeskcc must be called in that order for the same job, and RunVeskccJobs pairs each
 * child with its job by position. The remaining helpers write scripts, build the designer's
 * arguments, read diagnostics as the designer does, and read or write whole files.
 */
#include "veskcc_process.h"

#include "CompilerOptions.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

std::string VeskccPath()
{
    const char* build = std::getenv("M2200_BUILD_DIR");
    return std::string(build ? build : ".") + "/bin/veskcc";
}

namespace {

// Starts the program with its outputs going to files in the folder; the
// process id, or -1.
pid_t StartVeskcc(const VeskccJob& job)
{
    std::string program = VeskccPath();
    // execv takes non-const char pointers, so the const arguments are copied; argv points into
    // these locals and into `program`, which the child inherits.
    std::vector<std::string> copies(job.args);
    std::vector<char*> argv{ program.data() };
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string out = job.folder + "/.stdout", err = job.folder + "/.stderr";
    // A failed fork returns -1, which FinishVeskcc takes as "no wait", leaving exitCode at -1.
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The output files are opened before chdir so a relative folder path still resolves; exit
        // 126 means this setup failed, 127 means execv did.
        if (o < 0 || e < 0 || chdir(job.folder.c_str()) != 0)
            _exit(126);
        dup2(o, 1);
        dup2(e, 2);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

VeskccRun FinishVeskcc(const VeskccJob& job, pid_t pid)
{
    VeskccRun run;
    int status = 0;
    struct rusage usage = {};
    // A child killed by a signal keeps exitCode -1, though its outputs are still read; on Linux
    // ru_maxrss is in kilobytes.
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
        run.maxResidentKb = usage.ru_maxrss;
    }
    const std::string out = job.folder + "/.stdout", err = job.folder + "/.stderr";
    run.out = ReadFileBytes(out);
    run.err = ReadFileBytes(err);
    // Removing them leaves the folder holding only what veskcc made, which the tests count.
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

} // namespace

VeskccRun RunVeskcc(const std::vector<std::string>& args, const std::string& folder)
{
    const VeskccJob job{ args, folder };
    return FinishVeskcc(job, StartVeskcc(job));
}

std::vector<VeskccRun> RunVeskccJobs(const std::vector<VeskccJob>& jobs)
{
    // A few at a time: each run is mostly the start of a sanitized process.
    const size_t batch = 8;
    std::vector<VeskccRun> runs;
    // With 20 jobs the batches are 0–7, 8–15 and 16–19, and runs[i] always belongs to jobs[i].
    for (size_t first = 0; first < jobs.size(); first += batch) {
        std::vector<pid_t> pids;
        for (size_t i = first; i < jobs.size() && i < first + batch; ++i)
            pids.push_back(StartVeskcc(jobs[i]));
        // pids holds only this batch, so its index is offset by first.
        for (size_t i = 0; i < pids.size(); ++i)
            runs.push_back(FinishVeskcc(jobs[first + i], pids[i]));
    }
    return runs;
}

VeskccJob ScriptJob(const std::string& folder, const std::string& script, const std::vector<std::string>& args)
{
    mkdir(folder.c_str(), 0700);
    WriteFileBytes(folder + "/s.vsk", script);
    return { args, folder };
}

std::vector<std::string> DesignerArgs(const std::string& script, const std::string& output)
{
    return { std::string(VeskccTargetOption) + "M2255", VeskccNoWarningOption,
             std::string(VeskccOutputOption) + output, script };
}

bool DesignerReadsDiagnostic(const std::string& line, int& lineNumber, int& errorNumber)
{
    // The designer's expression, extended syntax, searched anywhere in the line.
    static const std::regex pattern(
        "[^\\(]*\\(([0-9]+\\) *: *(warning|error|fatal error) *([0-9]+) *:)", std::regex::extended);
    std::smatch match;
    if (!std::regex_search(line, match, pattern))
        return false;
    lineNumber = std::atoi(match[1].str().c_str());
    errorNumber = std::atoi(match[3].str().c_str());
    return true;
}

Diagnosed ReadDiagnostics(const std::string& err)
{
    Diagnosed found;
    for (const std::string& line : SplitLines(err)) {
        int lineNumber = 0, errorNumber = 0;
        // An unread line still adds (0, 0), so the result keeps one entry per line.
        EXPECT_TRUE(DesignerReadsDiagnostic(line, lineNumber, errorNumber)) << line;
        found.emplace_back(lineNumber, errorNumber);
    }
    return found;
}

std::string InPress(const std::string& statements)
{
    return "var n_x\nvar a_s{8}\nevent press(button) {\n" + statements + "\n}\n";
}

std::string ShowScript(const std::string& script)
{
    std::string shown;
    int n = 0;
    // Counting from 1 matches the line numbers in diagnostics.
    for (const std::string& line : SplitLines(script))
        shown += std::to_string(++n) + "  " + line + "\n";
    return shown;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file gives an empty string, which callers take as no output.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}
