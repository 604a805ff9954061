// Build & Export: the script is written, compiled by the outside compiler,
// and sent to the target's transfer program or a memory-card folder.
#include "ZDFrame.h"

void ZDFrame::OnExport(wxCommandEvent& event) { event.Skip(); }
