#include "M2200Config.h"

#include "M2200ConfigAppFrame.h"

#include <quickguide.h>
#include <splitbutton_module.h>

#include <wx/image.h>

// The configurator's help document (help/M2200Config.qgs), compiled in by
// the build. The help window reads it in place for as long as it is open.
extern const unsigned char m2200config_help[];

M2200Config* theApp = nullptr;

bool M2200Config::OnInit()
{
    theApp = this;
    // The help window's images are PNG.
    wxImage::AddHandler(new wxPNGHandler);
    OpenMainWindow();
    return true;
}

bool M2200Config::ShowHelp(wxWindow* parent, std::int32_t topic)
{
    if (!qg_Open(parent, wxID_ANY, "M2200 Configurator", wxDefaultPosition, wxSize(560, 400),
                 wxDEFAULT_FRAME_STYLE, m2200config_help))
        return false;
    if (topic != -1)
        qg_SetTopic(topic);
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
    LoadSplitButtonXmlHandlerAfterPaint(frame);
    return frame;
}
