// The Help command and the Help tool's drop-down menu.
#include "ZDFrame.h"

void ZDFrame::OnHelp(wxCommandEvent& event) { event.Skip(); }
void ZDFrame::OnHelpDropDown(wxAuiToolBarEvent& event) { event.Skip(); }
