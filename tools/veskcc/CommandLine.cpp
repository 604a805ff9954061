/*
 * Turns veskcc's arguments into a CommandLine in one pass, then checks that the needed parts were
 * given, and also builds the usage text. Each option carries its value joined to its letters,
 * never as the next argument. "--" ends the options, and any argument that is not an option
 * becomes the script. When -o is not given, the output path is made from the script's path.
 */
#include "CommandLine.h"

#include "CompilerOptions.h"
#include "TargetFolders.h"

#include <cstring>

namespace {

const char kTargetFileOption[] = "-T";

bool HasPrefix(const std::string& text, const char* prefix)
{
    // compare gives 0 only when the first strlen(prefix) characters equal the prefix; a text
    // shorter than the prefix never matches.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The script's path with its extension (if its file name has one) replaced by ".zkv".
std::string DefaultOutput(const std::string& script)
{
    // Only a dot after the last slash counts. "a/b.vk" gives "a/b.zkv"; "d.x/s" has its dot before
    // the slash and gives "d.x/s.zkv"; ".hidden" has its dot at the name's start and gives
    // ".hidden.zkv".
    const size_t slash = script.rfind('/');
    const size_t dot = script.rfind('.');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (dot == std::string::npos || dot <= nameStart)
        return script + ".zkv";
    return script.substr(0, dot) + ".zkv";
}

} // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error)
{
    // Resetting the result first keeps values from an earlier use of the same CommandLine out of
    // this one.
    line = CommandLine();
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // An empty argument and a lone "-" are script names, and so is every argument after "--".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (!line.script.empty()) {
                error = "more than one script named ('" + line.script + "' and '" + arg + "')";
                return false;
            }
            line.script = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            line.help = true;
        } else if (arg == VeskccNoWarningOption) {
            line.warnUnused = false;
        } else if (HasPrefix(arg, VeskccTargetOption)) {
            // A repeated option overwrites the earlier value.
            line.model = arg.substr(std::strlen(VeskccTargetOption));
            if (line.model.empty()) {
                error = std::string("the option ") + VeskccTargetOption +
                        " is followed directly by the target model, as in " + VeskccTargetOption +
                        "M2255";
                return false;
            }
            // Only a model's own description in the target folder is read.
            if (!IsPlainModelName(wxString::FromUTF8(line.model))) {
                error = "the target model '" + line.model +
                        "' is no model name: it holds a path separator or '..'";
                return false;
            }
        } else if (HasPrefix(arg, kTargetFileOption)) {
            line.targetFile = arg.substr(std::strlen(kTargetFileOption));
            if (line.targetFile.empty()) {
                error = std::string("the option ") + kTargetFileOption +
                        " is followed directly by the target description file";
                return false;
            }
        } else if (HasPrefix(arg, VeskccOutputOption)) {
            line.output = arg.substr(std::strlen(VeskccOutputOption));
            if (line.output.empty()) {
                error = std::string("the option ") + VeskccOutputOption +
                        " is followed directly by the path of the compiled file";
                return false;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // With help asked for, the other checks are skipped, so "-h" on its own succeeds.
    if (line.help)
        return true;
    if (line.script.empty()) {
        error = "no script named";
        return false;
    }
    // Either a model name or a target file is enough; both may be given.
    if (line.model.empty() && line.targetFile.empty()) {
        error = std::string("no target model named (") + VeskccTargetOption + "<model>)";
        return false;
    }
    if (line.output.empty())
        line.output = DefaultOutput(line.script);
    return true;
}

std::string UsageText()
{
    return std::string("Usage: veskcc ") + VeskccTargetOption + "<model> [" + VeskccNoWarningOption +
           "] [" + VeskccOutputOption + "<compiled file>] <script>\n" +
           "Compiles a Vesk script for a device model (stand-in for the device maker's compiler).\n" +
           "  " + VeskccTargetOption + "<model>   target model; its description <model>.vtd is read\n" +
           "              from the target folder beside the program folder\n" +
           "  " + kTargetFileOption + "<file>    read this target description file instead\n" +
           "  " + VeskccNoWarningOption + "   no warning for fields that nothing uses\n" +
           "  " + VeskccOutputOption + "<file>    the compiled file (default: the script's path with .zkv)\n";
}
