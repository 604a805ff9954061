// Runs the window tests inside the configurator's application object.
#include "M2200Config.h"
#include "WindowTestMain.h"

#include <wx/image.h>

namespace {

// The configurator's application object, started without its main window;
// the tests make the windows they need.
class TestApp : public M2200Config {
public:
    bool OnInit() override
    {
        theApp = this;
        wxImage::AddHandler(new wxPNGHandler);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWindowTests(argc, argv, new TestApp);
}
