// Entry point of the designer's window tests: the designer's application
// object without its main window, in a private home folder.
#include "WindowTestMain.h"
#include "ZDApp.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

// The tests make the windows they need.
class TestApp : public ZDApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    // Nothing the tests do may touch the user's real files: the per-user
    // folders follow HOME.
    wxString home = wxFileName::CreateTempFileName("designer-home");
    wxRemoveFile(home);
    wxMkdir(home);
    wxSetEnv("HOME", home);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        wxUnsetEnv(name);

    const int result = RunWindowTests(argc, argv, new TestApp);
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
    return result;
}
