// The document commands: New, Open, Save, Save as, Undo, Redo, the tool
// enabling, the Save drop-down and About.
#include "ZDFrame.h"

void ZDFrame::OnNew(wxCommandEvent& event) { event.Skip(); }
void ZDFrame::OnOpen(wxCommandEvent& event) { event.Skip(); }
void ZDFrame::OnSave(wxCommandEvent& event) { event.Skip(); }
void ZDFrame::OnSaveAs(wxCommandEvent& event) { event.Skip(); }
void ZDFrame::OnSaveDropDown(wxAuiToolBarEvent& event) { event.Skip(); }
void ZDFrame::OnUpdateUI(wxUpdateUIEvent& event) { event.Skip(); }
void ZDFrame::OnUndo(wxCommandEvent& event) { event.Skip(); }
void ZDFrame::OnRedo(wxCommandEvent& event) { event.Skip(); }
void ZDFrame::OnAbout(wxCommandEvent& event) { event.Skip(); }
void ZDFrame::UndoStep() {}
bool ZDFrame::IsToolButtonDropDown(wxAuiToolBarEvent&) { return false; }
Block* ZDFrame::FindBlockLine(Block*, int) { return nullptr; }
Block* ZDFrame::FindBlockWarning(Block*, const wxPoint&, const wxPoint&) { return nullptr; }
