// The parameter grid of the focused block, default values for new blocks,
// the block checks and the Info text.
#include "ZDFrame.h"

void ZDFrame::RefreshParameters() {}
void ZDFrame::SaveParameters(bool) {}
void ZDFrame::SetDefaultParameters(Block*) {}
int ZDFrame::CheckEventConflicts() { return 0; }
int ZDFrame::CheckBlockParameters(Block*) { return 0; }
void ZDFrame::OnPropertyChanged(wxPropertyGridEvent& event) { event.Skip(); }
void ZDFrame::OnInfoText(wxCommandEvent& event) { event.Skip(); }
