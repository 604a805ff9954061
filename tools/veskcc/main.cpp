// veskcc: the stand-in for the device maker's Vesk compiler. Checks a
// script against its target model, reports every fault on the error
// output, and writes the compiled file only when there is no error.
//
// Exit codes: 0 compiled (warnings allowed), 1 the script has errors,
// 2 a fatal error (command line, unreadable files, target, output).
#include "CommandLine.h"
#include "Compiler.h"
#include "FileSafety.h"
#include "OutputFile.h"
#include "TargetModel.h"
#include "VeskccDiagnostics.h"

#include <filesystem>
#include <iostream>

namespace {

enum { EXIT_COMPILED = 0, EXIT_SCRIPT_ERRORS = 1, EXIT_FATAL = 2 };

int Fatal(const std::string& file, int number, const std::string& text)
{
    std::cerr << FormatDiagnostic(file, { 0, Severity::Fatal, number, text }) << std::endl;
    return EXIT_FATAL;
}

std::string ExecutableFolder(const char* argv0)
{
    std::error_code failed;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed)
        exe = std::filesystem::absolute(argv0, failed);
    return exe.parent_path().string();
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line, error)) {
        Fatal("veskcc", DIAG_COMMAND_LINE, error);
        std::cerr << UsageText();
        return EXIT_FATAL;
    }
    if (line.help) {
        std::cout << UsageText();
        return EXIT_COMPILED;
    }

    std::string targetPath = line.targetFile;
    if (targetPath.empty()) {
        const std::string folder = TargetFolderOf(ExecutableFolder(argv[0]));
        targetPath = FindTargetDescription(folder, line.model);
        if (targetPath.empty())
            return Fatal(line.script, DIAG_TARGET,
                         "there is no target description " + line.model + ".vtd in " + folder);
    }
    TargetModel target;
    if (!ReadTargetModel(targetPath, target, error))
        return Fatal(targetPath, DIAG_TARGET, error);

    // Only a regular file is read: a FIFO or a device is never waited on.
    std::string source;
    int readError = 0;
    if (!filesafety::ReadRegular(line.script, source, readError))
        return Fatal(line.script, DIAG_SCRIPT_UNREADABLE, "the script cannot be read");

    CompileOptions options;
    options.warnUnused = line.warnUnused;
    Diagnostics diagnostics;
    const std::vector<uint8_t> image = CompileScript(source, target, options, diagnostics);
    for (const Diagnostic& diagnostic : diagnostics.Sorted())
        std::cerr << FormatDiagnostic(line.script, diagnostic) << '\n';
    std::cerr.flush();
    if (diagnostics.HasErrors())
        return EXIT_SCRIPT_ERRORS;

    if (IsSameFile(line.output, line.script))
        return Fatal(line.output, DIAG_OUTPUT, "the compiled file would replace the script");
    if (!WriteFileReplacing(line.output, image, error))
        return Fatal(line.output, DIAG_OUTPUT, "the compiled file cannot be written (" + error + ")");
    return EXIT_COMPILED;
}
