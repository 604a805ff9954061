/*
 * Runs the binary's GoogleTest tests inside a started toolkit. GoogleTest removes its own flags
 * first, then the app becomes the toolkit instance and is initialised, and the app's exit and the
 * toolkit cleanup follow the run.
 */
#include "WindowTestMain.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE() << "wx assertion at " << file << ":" << line << " in " << func << ": " << cond
                  << " " << msg;
}

} // namespace

int RunWindowTests(int argc, char** argv, wxApp* app)
{
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(app);
    // If either start step fails, the binary ends with exit code 1 before any test runs.
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
