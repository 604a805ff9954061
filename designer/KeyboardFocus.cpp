#include "KeyboardFocus.h"

#include <wx/textentry.h>
#include <wx/window.h>

bool IsTextEntryWindow(const wxWindow* window)
{
    // A read-only combo is a text entry too, but has no text to undo or
    // delete in.
    const auto* entry = dynamic_cast<const wxTextEntry*>(window);
    return entry && entry->IsEditable();
}

wxWindow* KeyboardTarget(wxWindow* focus, const wxWindow* frame, wxWindow* fallback)
{
    if (focus && frame && wxGetTopLevelParent(focus) == frame)
        return focus;
    return fallback;
}

KeyboardReturn::KeyboardReturn(wxTopLevelWindow* frame, wxWindow* fallback)
    : m_frame(frame), m_target(KeyboardTarget(wxWindow::FindFocus(), frame, fallback)),
      m_fallback(fallback)
{
}

KeyboardReturn::~KeyboardReturn()
{
    wxTopLevelWindow* const frame = m_frame;
    if (!frame || frame->IsBeingDeleted() || !frame->IsShown() || !frame->IsEnabled())
        return;
    wxWindow* target = m_target;
    if (!target || !target->IsShownOnScreen() || !target->IsEnabled())
        target = m_fallback;
    // Raising asks for the keyboard for the window itself (without a window
    // manager the program takes it); the control then gets it inside.
    frame->Raise();
    if (target && target->IsShownOnScreen() && target->IsEnabled())
        target->SetFocus();
}
