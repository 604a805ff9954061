// The Help command and the Help tool's drop-down menu.
#include "ZDFrame.h"

#include "ZDApp.h"

#include <quickguide.h>

// The designer's help document (help/VeskBlocks.qgs), compiled in by the
// build. The help window reads it in place for as long as it is open.
extern const unsigned char veskblocks_help[];

void ZDFrame::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    SetStatusText(wxString());
    // A new help window goes beside the main window; an open one keeps its
    // place and size and is only brought to the front.
    if (!qg_Open(this, wxID_ANY, wxT("Vesk Blocks Help"), wxDefaultPosition, wxSize(500, 600),
                 wxDEFAULT_FRAME_STYLE, veskblocks_help))
        return;
    qg_SetContextMask(theZDApp ? uint32_t(theZDApp->help_context) : 0);
    // The document has no topic 0, so the window keeps the page it shows:
    // its first topic when it was just created.
    qg_SetTopic(0);
}

void ZDFrame::OnHelpDropDown(wxAuiToolBarEvent& event)
{
    ToolDropDown(event, wxID_HELP, HelpMenu.Get(), &ZDFrame::OnHelp);
}
