// Starting the outside programs (compiler, transfer and properties
// programs) and the private folder the compiled script is written to.
//
// Programs are run from the designer's executable folder with an argument
// vector, never through a shell, so a blank or a shell character in a path
// stays part of that one argument.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

// The path of a program in the executable folder; empty when the name is
// empty or is not a bare program name (it holds a path separator), so that
// a target description can only name programs installed beside the
// designer, and empty when the folder is not an absolute path.
wxString OutsideProgramPath(const wxString& exeFolder, const wxString& name);

// True when a run's result says the program could not be started: a
// negative result (not started at all) or one above 254 (the exit code of a
// child whose program could not be executed).
bool IsStartFailure(long result);

struct ProgramRun {
    long result = -1;     // the exit code, -1 when the program did not start
    wxArrayString output; // standard output, line by line
    wxArrayString errors; // error output, line by line
};

// Runs argv[0] with the other arguments and waits for it, collecting both
// outputs; the program gets no input. Once it has run for a moment the
// designer's events are handled (windows repaint, timers run), first
// calling `beforeEvents`, where the caller disables the windows and shows
// whatever busy notice it wants; a program that ends sooner never calls it.
ProgramRun RunProgramCollecting(const wxArrayString& argv,
                                const std::function<void()>& beforeEvents = nullptr);

// Runs argv[0] and waits for it as RunProgramCollecting does, without
// collecting its output. The exit code, or -1 when the program did not
// start.
long RunProgram(const wxArrayString& argv);

// The per-user folder for the compiled script: <runtime folder>/VeskBlocks
// when the user has a runtime folder, else <temporary folder>/VeskBlocks-<uid>.
wxString PrivateBuildFolderPath();

// Makes sure the folder is a real directory of this user that nobody else
// may enter (mode 0700): created when missing, its mode tightened when it
// is ours. False for anything else (a link, a file, another user's folder).
bool PreparePrivateFolder(const wxString& folder);
