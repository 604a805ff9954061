// Worksheet drawing and block layout: face bitmaps, marks, sizes, the
// separation of top-level blocks and the scroll area.
#include "ZDFrame.h"

void ZDFrame::OnPaint(wxPaintEvent& event) { event.Skip(); }
void ZDFrame::DrawBlock(wxDC&, Block*, const wxPoint&) {}
void ZDFrame::CalcBlockSize(Block*, wxSize& size, bool) { size = wxSize(160, 26); }
void ZDFrame::FormatBlock(Block*, bool) {}
bool ZDFrame::ResizeBitmap(Block*, const wxSize&) { return false; }
void ZDFrame::UpdateBitmapParams(Block*) {}
int ZDFrame::BlockParamIndex(Block*, const wxPoint&, wxRect*) { return -1; }
void ZDFrame::UpdateBitmapTree(Block*) {}
void ZDFrame::UpdateFocusMark() {}
void ZDFrame::RenderBlockFace(wxDC&, const wxPoint&, Block*) {}
void ZDFrame::SeparateEventBlocks() {}
void ZDFrame::UpdateVirtualSize() {}
