#include "OutsidePrograms.h"

#include <wx/filename.h>
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// The lines of a finished program's output stream.
void ReadLines(wxInputStream* stream, wxArrayString& lines)
{
    if (!stream)
        return;
    stream->Reset();
    wxTextInputStream text(*stream);
    for (;;) {
        const wxString line = text.ReadLine();
        if (stream->Eof()) {
            if (!line.empty())
                lines.Add(line);
            break;
        }
        if (!*stream)
            break;
        lines.Add(line);
    }
}

// A null-terminated argument vector over the texts, which must outlive it.
std::vector<const wchar_t*> ArgumentVector(const wxArrayString& argv)
{
    std::vector<const wchar_t*> v;
    for (const wxString& arg : argv)
        v.push_back(arg.wc_str());
    v.push_back(nullptr);
    return v;
}

// The program's exit code from the toolkit's result. The toolkit hands exit
// codes 128 to 255 back as the negative numbers of a signed byte, so 255
// (a child whose program could not be executed) looks like its own -1 for
// "not started", and both stay -1.
long ExitCodeOf(long result)
{
    return result < -1 && result >= -128 ? result + 256 : result;
}

} // namespace

wxString OutsideProgramPath(const wxString& exeFolder, const wxString& name)
{
    // Without an absolute folder the name would be looked up on the PATH.
    if (name.empty() || name.find_first_of(wxT("/\\")) != wxString::npos ||
        !wxFileName(exeFolder, wxString()).IsAbsolute())
        return wxString();
    wxFileName path(exeFolder, name);
    return path.GetFullPath();
}

bool IsStartFailure(long result)
{
    return result < 0 || result > 254;
}

ProgramRun RunProgramCollecting(const wxArrayString& argv)
{
    ProgramRun run;
    if (argv.empty())
        return run;
    const std::vector<const wchar_t*> args = ArgumentVector(argv);
    // The toolkit buffers both outputs while the program runs, so a chatty
    // program cannot block on a full pipe; the buffers are read afterwards.
    wxProcess process;
    process.Redirect();
    run.result = ExitCodeOf(wxExecute(args.data(), wxEXEC_SYNC | wxEXEC_NODISABLE, &process));
    if (run.result != -1) {
        ReadLines(process.GetInputStream(), run.output);
        ReadLines(process.GetErrorStream(), run.errors);
    }
    return run;
}

long RunProgram(const wxArrayString& argv)
{
    if (argv.empty())
        return -1;
    const std::vector<const wchar_t*> args = ArgumentVector(argv);
    return ExitCodeOf(wxExecute(args.data(), wxEXEC_SYNC));
}

wxString PrivateBuildFolderPath()
{
    wxString runtime;
    if (wxGetEnv(wxT("XDG_RUNTIME_DIR"), &runtime) && !runtime.empty() &&
        wxFileName::DirExists(runtime))
        return wxFileName(runtime, wxT("VeskBlocks")).GetFullPath();
    return wxFileName(wxFileName::GetTempDir(),
                      wxString::Format(wxT("VeskBlocks-%lu"), (unsigned long)geteuid()))
        .GetFullPath();
}

bool PreparePrivateFolder(const wxString& folder)
{
    const wxCharBuffer path = folder.fn_str();
    if (folder.empty() || !path.data())
        return false;
    struct stat st;
    if (lstat(path.data(), &st) != 0) {
        if (errno != ENOENT || mkdir(path.data(), 0700) != 0)
            return false;
        if (lstat(path.data(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 07777) != 0700 && chmod(path.data(), 0700) != 0)
        return false;
    return true;
}
