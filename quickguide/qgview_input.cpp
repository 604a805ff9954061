// The help view's events: painting, resizing, link clicks, the wheel, the
// keys, and scrolling the window contents.
#include "qgview.h"

#include <wx/dcclient.h>

#include <algorithm>

// Routes the help window's paint, size, mouse and key events to handlers that draw the page,
// follow links and scroll. Every scroll goes through ScrollTo, which clamps the position and
// either shifts the window contents or asks for a full repaint. OnPaint sets painting while
// renderpage runs, so scrolls started during a paint pass redraw the whole page. A left click
// follows a link only if the press was armed and the pointer did not leave the window. Link hit
// tests use page coordinates: the window y plus scrollPosition.
wxBEGIN_EVENT_TABLE(wxQuickGuide, wxWindow)
    EVT_PAINT(wxQuickGuide::OnPaint)
    EVT_SIZE(wxQuickGuide::OnSize)
    EVT_MOTION(wxQuickGuide::OnMouseMotion)
    EVT_LEFT_DOWN(wxQuickGuide::OnLeftDown)
    EVT_LEFT_UP(wxQuickGuide::OnLeftUp)
    EVT_RIGHT_DOWN(wxQuickGuide::OnRightDown)
    EVT_RIGHT_UP(wxQuickGuide::OnRightUp)
    EVT_MOUSEWHEEL(wxQuickGuide::OnMouseWheel)
    EVT_LEAVE_WINDOW(wxQuickGuide::OnLeaveWindow)
    EVT_SET_CURSOR(wxQuickGuide::OnSetCursor)
    EVT_KEY_DOWN(wxQuickGuide::OnKeyDown)
    EVT_KEY_UP(wxQuickGuide::OnKeyUp)
wxEND_EVENT_TABLE()

void wxQuickGuide::ScrollTo(int position, bool absolute)
{
    int target = absolute ? position : position + scrollPosition;
    // The last valid position leaves one page at the bottom: with scrollRange 1000 and pageSize
    // 300 the target stays within 0..700, and a page shorter than the window allows only 0.
    target = std::clamp(target, 0, std::max(scrollRange - pageSize, 0));
    if (target == scrollPosition)
        return;
    // Inside the paint handler the pass has just drawn the old position, so
    // the whole page is drawn again; elsewhere the contents move and only
    // the uncovered strip is painted.
    if (painting || !IsShownOnScreen())
        Repaint();
    else
        ScrollWindow(0, scrollPosition - target);
    SetScrollPosition(target);
}

void wxQuickGuide::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // renderpage may call ScrollTo for an anchor or a search hit, and this flag makes those calls
    // repaint instead of shifting.
    painting = true;
    renderpage(reinterpret_cast<QG_GRAPHICS*>(static_cast<wxDC*>(&dc)));
    painting = false;
}

void wxQuickGuide::OnSize(wxSizeEvent& event)
{
    // The layout depends on the client width, so it is dropped before the page is drawn again.
    DropLayout();
    Repaint();
    event.Skip();
}

void wxQuickGuide::OnMouseMotion(wxMouseEvent& event) { event.Skip(); }
void wxQuickGuide::OnRightDown(wxMouseEvent& event) { event.Skip(); }
void wxQuickGuide::OnRightUp(wxMouseEvent& event) { event.Skip(); }
void wxQuickGuide::OnKeyUp(wxKeyEvent& event) { event.Skip(); }

void wxQuickGuide::OnLeftDown(wxMouseEvent&)
{
    clickArmed = true;
}

void wxQuickGuide::OnLeftUp(wxMouseEvent& event)
{
    // Only a press and release without leaving the window follow a link.
    const bool armed = clickArmed;
    clickArmed = false;
    if (!armed)
        return;
    uint16_t target = 0;
    uint8_t linkAnchor = 0;
    // Hot spots are recorded with page y, so the window y is shifted by the scroll position.
    if (!qgdoc_link_hit(&links, event.GetX(), event.GetY() + scrollPosition, &target, &linkAnchor))
        return;
    // A link to a topic the document lacks changes nothing.
    if (TopicIndexOf(target) < 0)
        return;
    RememberPosition();
    SetTopic(target, -1);
    // Set after SetTopic; renderpage compares it with the heading count and scrolls to the
    // matching heading.
    anchor = linkAnchor;
}

void wxQuickGuide::OnLeaveWindow(wxMouseEvent& event)
{
    clickArmed = false;
    event.Skip();
}

void wxQuickGuide::OnSetCursor(wxSetCursorEvent& event)
{
    if (qgdoc_link_hit(&links, event.GetX(), event.GetY() + scrollPosition, nullptr, nullptr))
        event.SetCursor(wxCursor(wxCURSOR_HAND));
    else
        event.Skip();
}

void wxQuickGuide::OnMouseWheel(wxMouseEvent& event)
{
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return;
    const int delta = event.GetWheelDelta();
    // Guards the division below against a zero delta.
    if (delta <= 0)
        return;
    // Integer division: a rotation of 240 with a delta of 120 gives 2 notches, scrolling up two
    // lines, while a rotation smaller than the delta gives 0 and no scroll.
    const int notches = event.GetWheelRotation() / delta;
    ScrollTo(-notches * lineHeight, false);
}

void wxQuickGuide::OnKeyDown(wxKeyEvent& event)
{
    const int clientHeight = GetClientSize().y;
    switch (event.GetKeyCode()) {
    case WXK_END:
    case WXK_NUMPAD_END:
        ScrollTo(scrollRange - pageSize, true);
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        ScrollTo(0, true);
        break;
    case WXK_UP:
        ScrollTo(-lineHeight, false);
        break;
    case WXK_DOWN:
        ScrollTo(lineHeight, false);
        break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        // One line is kept in view across the page: a 400-pixel client with 20-pixel lines scrolls
        // 380.
        ScrollTo(lineHeight - clientHeight, false);
        break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        ScrollTo(clientHeight - lineHeight, false);
        break;
    default:
        event.Skip();
        break;
    }
}
