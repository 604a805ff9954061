// StatusLine: the main window's status bar. A new text is painted in a
// repaint of its own once the window has handled what is pending, instead
// of at once: the toolkit's status bar repaints synchronously on every
// change, so that a command that changes the worksheet and the status text
// (Undo, Redo, a drop) waited for the status bar's repaint before the
// worksheet's could begin. A busy notice or an outside program's run lets
// the repaint happen on the way, as any repaint does.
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

private:
    bool m_repaintAsked = false; // one repaint shows every text set before it
};
