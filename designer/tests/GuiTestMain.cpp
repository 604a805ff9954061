// Entry point of the designer's window tests: a toolkit application without
// an event loop of its own, in a private home folder.
#include "ZDApp.h"

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE() << "toolkit assertion " << cond << " " << msg << " in " << func << " at "
                  << file << ":" << line;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    // Nothing the tests do may touch the user's real files: the per-user
    // folders follow HOME.
    wxString home = wxFileName::CreateTempFileName("designer-home");
    wxRemoveFile(home);
    wxMkdir(home);
    wxSetEnv("HOME", home);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        wxUnsetEnv(name);

    wxApp::SetInstance(new ZDApp);
    if (!wxEntryStart(argc, argv))
        return 1;
    wxSetAssertHandler(ReportAssert);
    // Log messages go to the error output: the toolkit's own log window
    // would wait for a user at the end.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
    return result;
}
