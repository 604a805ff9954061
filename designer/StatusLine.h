// StatusLine: the main window's status bar. A new text is painted with the
// window's next ordinary repaint instead of at once: the toolkit's status
// bar repaints synchronously on every change, which on GTK draws the whole
// window's pending changes there and then, so that a command that changes
// the worksheet and the status text (Undo, Redo, a drop) paints the
// worksheet twice. The next repaint comes as soon as the command returns,
// with the worksheet's; a busy notice or an outside program's run lets it
// happen on the way, as any repaint does.
#pragma once

#include <wx/statusbr.h>

class StatusLine : public wxStatusBar {
public:
    StatusLine(wxWindow* parent, wxWindowID id, long style, const wxString& name)
        : wxStatusBar(parent, id, style, name)
    {
    }

protected:
    void DoUpdateStatusText(int field) override;
};
