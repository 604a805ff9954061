#include "M2200Config.h"

#include "M2200ConfigAppFrame.h"

#include <wx/image.h>

M2200Config* theApp = nullptr;

bool M2200Config::OnInit()
{
    theApp = this;
    // The help window's images are PNG.
    wxImage::AddHandler(new wxPNGHandler);
    OpenMainWindow();
    return true;
}

M2200ConfigAppFrame* OpenMainWindow()
{
    M2200ConfigAppFrame* frame = new M2200ConfigAppFrame(nullptr);
    // The frame has centred itself; keep it centred across, but lift its
    // top to half the centred height.
    const wxPoint centred = frame->GetPosition();
    frame->Move(centred.x, centred.y / 2);
    frame->Show(true);
    return frame;
}
