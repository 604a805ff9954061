// Project properties: the target's properties program, or the dialog of
// the project's audio tracks.
#include "ZDFrame.h"

void ZDFrame::OnProperties(wxCommandEvent& event) { event.Skip(); }
