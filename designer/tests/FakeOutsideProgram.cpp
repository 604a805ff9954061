// A stand-in for the outside programs the designer starts (the compiler,
// a properties program), driven by the tests through the environment:
//
//   FAKE_PROGRAM_ARGS=<file>    appends its arguments there, one per line,
//                               then an empty line
//   FAKE_PROGRAM_ERRORS=<file>  copies the file's lines to the error output;
//                               "{script}" becomes the last argument and
//                               "{line:TEXT}" the number of the first line of
//                               that file holding TEXT (0 when none)
//   FAKE_PROGRAM_NO_OUTPUT=1    writes no compiled file
//   FAKE_PROGRAM_EXIT=<n>       the exit code (0 by default)
//   FAKE_PROGRAM_SLEEP_MS=<n>   takes that long before it ends
//   FAKE_PROGRAM_SIGNAL=<n>     ends by that signal instead of an exit code
//   FAKE_PROGRAM_FDS=<file>     writes there what its open descriptors are,
//                               "<number> <what it names>" a line
//
// Given the compiler's output option, it writes a compiled file with a
// valid header whose body is the script's bytes.
#include "CompilerOptions.h"
#include "m2200constants.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <unistd.h>

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Substitute(std::string text, const std::string& script,
                       const std::vector<std::string>& scriptLines)
{
    for (size_t at; (at = text.find("{script}")) != std::string::npos;)
        text.replace(at, 8, script);
    for (size_t at; (at = text.find("{line:")) != std::string::npos;) {
        const size_t end = text.find('}', at);
        if (end == std::string::npos)
            break;
        const std::string wanted = text.substr(at + 6, end - at - 6);
        size_t number = 0;
        for (size_t i = 0; i < scriptLines.size() && !number; ++i)
            if (scriptLines[i].find(wanted) != std::string::npos)
                number = i + 1;
        text.replace(at, end - at + 1, std::to_string(number));
    }
    return text;
}

bool WriteCompiled(const std::string& path, const std::string& script)
{
    std::ifstream in(script, std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint32_t size = uint32_t(ZKV_HEADER_SIZE + body.size());
    std::string header(ZKV_HEADER_SIZE, '\0');
    for (int i = 0; i < 4; ++i)
        header[size_t(i)] = char(size >> (8 * i));
    header[4] = char(ZKV_MAGIC & 0xFF);
    header[5] = char(ZKV_MAGIC >> 8);
    header[6] = char(ZKV_FILE_VERSION);
    header[7] = char(ZKV_RUNTIME_VERSION);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header << body;
    return bool(out);
}

void WriteOpenDescriptors(const std::string& path)
{
    std::string text;
    if (DIR* fds = opendir("/proc/self/fd")) {
        const int own = dirfd(fds);
        while (const dirent* entry = readdir(fds)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own)
                continue;
            char target[4096] = {};
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
            text += std::string(entry->d_name) + " " + (n > 0 ? std::string(target, size_t(n)) : "") + "\n";
        }
        closedir(fds);
    }
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string script = argc > 1 ? argv[argc - 1] : "";
    if (const std::string record = Env("FAKE_PROGRAM_ARGS"); !record.empty()) {
        std::ofstream out(record, std::ios::binary | std::ios::app);
        for (int i = 0; i < argc; ++i)
            out << argv[i] << "\n";
        out << "\n";
    }
    if (const std::string fds = Env("FAKE_PROGRAM_FDS"); !fds.empty())
        WriteOpenDescriptors(fds);
    std::cout << "fake program standing in for " << argv[0] << std::endl;
    if (const std::string errors = Env("FAKE_PROGRAM_ERRORS"); !errors.empty()) {
        const std::vector<std::string> scriptLines = ReadLines(script);
        for (const std::string& line : ReadLines(errors))
            std::cerr << Substitute(line, script, scriptLines) << "\n";
    }
    if (Env("FAKE_PROGRAM_NO_OUTPUT") != "1") {
        const size_t optionLength = std::strlen(VeskccOutputOption);
        for (int i = 1; i < argc; ++i) {
            if (std::strncmp(argv[i], VeskccOutputOption, optionLength) == 0 &&
                !WriteCompiled(argv[i] + optionLength, script))
                return 2;
        }
    }
    if (const std::string sleep = Env("FAKE_PROGRAM_SLEEP_MS"); !sleep.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(sleep.c_str())));
    if (const std::string signal = Env("FAKE_PROGRAM_SIGNAL"); !signal.empty())
        std::raise(std::atoi(signal.c_str()));
    const std::string exitCode = Env("FAKE_PROGRAM_EXIT");
    return exitCode.empty() ? 0 : std::atoi(exitCode.c_str());
}
