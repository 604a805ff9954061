// The qg_ functions over the one help window of the program.
#include "quickguide.h"

#include "qgframe.h"
#include "qgplacement.h"

#include <wx/display.h>
#include <wx/weakref.h>

namespace {

// Not owning: the window belongs to the toolkit's window tree. The weak
// reference clears itself when the window is destroyed by any path (its
// close box, qg_Close, or its parent going), so it never dangles.
wxWeakRef<wxQuickGuideFrame>& helpWindow()
{
    static wxWeakRef<wxQuickGuideFrame> window;
    return window;
}

wxQuickGuideFrame* openWindow()
{
    wxQuickGuideFrame* window = helpWindow().get();
    return window && window->IsAlive() ? window : nullptr;
}

wxRect displayOf(wxWindow* parent)
{
    int index = parent ? wxDisplay::GetFromWindow(parent) : 0;
    // A parent on no display at all is placed on the first one.
    if (index == wxNOT_FOUND)
        index = 0;
    const wxDisplay display(static_cast<unsigned>(index));
    return display.GetGeometry();
}

} // namespace

bool qg_Open(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
             const wxSize& size, long style, const void* document)
{
    if (!openWindow()) {
        const wxRect parentRect = parent ? parent->GetScreenRect() : wxRect();
        const wxPoint at =
            qgPlaceHelpWindow(parent ? &parentRect : nullptr, displayOf(parent), pos, size);
        helpWindow() = new wxQuickGuideFrame(parent, id, title, at, size, style, document);
    }
    wxQuickGuideFrame* window = openWindow();
    if (!window)
        return false;
    if (window->GetContent() != document)
        window->SetContent(document);
    window->Show();
    // Showing a window that is shown already changes nothing on GTK; asking
    // for help again must still bring it to the front.
    window->Raise();
    return true;
}

bool qg_Close()
{
    wxQuickGuideFrame* window = openWindow();
    if (!window)
        return false;
    window->Close();
    helpWindow() = nullptr;
    return true;
}

bool qg_IsOpen()
{
    return openWindow() != nullptr;
}

bool qg_SetSizeHints(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    wxQuickGuideFrame* window = openWindow();
    if (!window)
        return false;
    auto limit = [](int value) { return value > 0 ? value : wxDefaultCoord; };
    window->SetSizeHints(limit(minWidth), limit(minHeight), limit(maxWidth), limit(maxHeight));
    return true;
}

bool qg_SetDPI(int dpi)
{
    wxQuickGuideFrame* window = openWindow();
    if (!window)
        return false;
    window->SetDPI(dpi);
    return true;
}

bool qg_SetTopic(int32_t topic)
{
    wxQuickGuideFrame* window = openWindow();
    return window && window->SetTopic(topic);
}

int32_t qg_GetTopic()
{
    wxQuickGuideFrame* window = openWindow();
    return window ? window->GetTopic() : -1;
}

bool qg_SetContext(int flag)
{
    wxQuickGuideFrame* window = openWindow();
    if (!window)
        return false;
    window->SetContext(flag);
    return true;
}

bool qg_ClearContext(int flag)
{
    wxQuickGuideFrame* window = openWindow();
    if (!window)
        return false;
    window->ClearContext(flag);
    return true;
}

bool qg_SetContextMask(uint32_t mask)
{
    wxQuickGuideFrame* window = openWindow();
    if (!window)
        return false;
    window->SetContextMask(mask);
    return true;
}

bool qg_SetVariable(const wxString& name, const wxString& value)
{
    wxQuickGuideFrame* window = openWindow();
    return window && window->SetVariable(name, value);
}

bool qg_SetColour(int index, int red, int green, int blue)
{
    wxQuickGuideFrame* window = openWindow();
    if (!window)
        return false;
    const uint32_t colour = uint32_t(red) + uint32_t(green) * 256 + uint32_t(blue) * 65536;
    switch (index) {
    case 0: window->SetTextColour(colour); break;
    case 1: window->SetMarkerColour(colour); break;
    case 2: window->SetLinkColour(colour); break;
    case 3: window->SetRuleColour(colour); break;
    case 4: window->SetPageColour(colour); break;
    case 5: window->SetCodeColour(colour); break;
    case 6: window->SetHitColour(colour); break;
    default: break;
    }
    return true;
}
