// Runs the window tests inside a plain toolkit application.
#include "WindowTestMain.h"

#include <wx/app.h>

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    return RunWindowTests(argc, argv, new TestApp);
}
