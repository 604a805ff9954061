// Who has the keyboard in the main window: the Delete key's owner, and
// giving the keyboard back after a modal step or an outside program.
#pragma once

#include <wx/toplevel.h>
#include <wx/weakref.h>

// True when the window edits text with the keyboard (text fields, combo
// boxes, the parameter grid's cell editors): keys such as Delete belong to
// it, not to the main window's shortcuts. A field whose text cannot be
// edited (a read-only combo or text) leaves them to the main window.
bool IsTextEntryWindow(const wxWindow* window);

// The window that gets the keyboard back: `focus` when it belongs to the
// top-level window `frame`, else `fallback`.
wxWindow* KeyboardTarget(wxWindow* focus, const wxWindow* frame, wxWindow* fallback);

// Gives the keyboard back to the main window when it goes out of scope.
// After a dialog, a message box, a busy notice or an outside program closes,
// GTK leaves the keyboard with no window of the program (without a window
// manager, always), so that the main window's shortcuts do nothing until
// the user clicks into it. The control that had the keyboard when the step
// began gets it back, else the fallback.
class KeyboardReturn {
public:
    KeyboardReturn(wxTopLevelWindow* frame, wxWindow* fallback);
    ~KeyboardReturn();
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
    wxWeakRef<wxTopLevelWindow> m_frame;
    wxWeakRef<wxWindow> m_target;
    wxWeakRef<wxWindow> m_fallback;
};
