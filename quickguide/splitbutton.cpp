/*
 * Implements SplitButton as a borderless panel that paints itself. Create stores the label and
 * style, sets the minimum size and binds the paint, mouse and focus handlers; each setter that
 * changes the content recomputes the minimum size. The mouse and focus handlers only change the
 * two renderer states, mainState and arrowState, and refresh, and Draw reads those states to paint
 * both parts with the native renderer. Releasing the mouse over the main part sends an ordinary
 * button event. A press on the arrow part runs the menu callback and pops up the menu, which the
 * button owns.
 */
#include "splitbutton.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

SplitButton::SplitButton() = default;

SplitButton::SplitButton(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos,
                         const wxSize& size, long style)
{
    Create(parent, id, text, pos, size, style);
}

SplitButton::~SplitButton()
{
    // The button owns its menu, whether Create made it or LoadMenu loaded it, so the menu is
    // deleted along with the button.
    delete menu;
    menu = nullptr;
    menuCallback = nullptr;
}

bool SplitButton::Create(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos,
                         const wxSize& size, long style)
{
    // The button's own style chooses how it is drawn, not how the panel is.
    if (!wxPanel::Create(parent, id, pos, size, wxBORDER_NONE | wxTAB_TRAVERSAL, "panel"))
        return false;
    label = text;
    buttonStyle = style;
    // With an explicit size the caller's size stands; otherwise the size worked out from the label
    // and bitmap becomes the minimum.
    if (size == wxDefaultSize)
        UpdateMinSize();
    Bind(wxEVT_PAINT, &SplitButton::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &SplitButton::OnLeftButtonUp, this);
    Bind(wxEVT_LEFT_DOWN, &SplitButton::OnLeftButtonDown, this);
    Bind(wxEVT_KILL_FOCUS, &SplitButton::OnKillFocus, this);
    Bind(wxEVT_LEAVE_WINDOW, &SplitButton::OnMouseLeave, this);
    Bind(wxEVT_ENTER_WINDOW, &SplitButton::OnMouseEnter, this);
    // Each button starts with an empty menu, so a press on the arrow pops nothing up until the
    // callback or LoadMenu gives it items.
    menu = new wxMenu;
    menuCallback = nullptr;
    return true;
}

void SplitButton::SetMenuCallback(SplitButtonMenuCallback callback, void* userdata)
{
    menuCallback = callback;
    userData = userdata;
}

void SplitButton::SetLabel(const wxString& text)
{
    label = text;
    UpdateMinSize();
}

wxString SplitButton::GetLabel() const
{
    return label;
}

void SplitButton::SetBitmap(const wxBitmap& picture)
{
    bitmap = picture;
    UpdateMinSize();
}

void SplitButton::SetButtonStyle(long style)
{
    buttonStyle = style;
    UpdateMinSize();
}

bool SplitButton::Enable(bool enable)
{
    enabled = enable;
    wxPanel::Enable(enable);
    // Disabling puts both parts into wxCONTROL_DISABLED, while enabling clears every flag,
    // including a hover or press. The return value is the requested state, not whether anything
    // changed.
    SetStates(enable ? 0 : int(wxCONTROL_DISABLED));
    Refresh();
    return enable;
}

// The width is the larger of the default button width and bitmap plus text, plus the arrow part;
// the height is the tallest of the three. E.g. a framed 16 x 16 bitmap counts as 16 x 24, and with
// text 40 x 15 and a default button of 80 x 30 the result is max(80, 56) + 20 = 100 by 30.
void SplitButton::UpdateMinSize()
{
    wxSize text(0, 0);
    if (!label.empty())
        text = GetTextExtent(label);
    wxSize picture(0, 0);
    if (bitmap.IsOk() && bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0) {
        picture = bitmap.GetSize();
        // A framed button gets 8 more pixels of height around its bitmap.
        if (!(buttonStyle & wxBORDER_NONE))
            picture.y += 8;
    }
    wxSize button(0, 0);
    // The default button size counts only when there is text, so a bitmap-only button can be
    // smaller than a standard button.
    if (text.x > 0)
        button = wxButton::GetDefaultSize(GetParent());
    const int width = std::max(button.x, picture.x + text.x) + arrowWidth;
    const int height = std::max({button.y, picture.y, text.y});
    SetMinSize(wxSize(width, height));
    InvalidateBestSize();
}

// Gives both parts the same renderer flags; only a press on the arrow part sets them apart.
void SplitButton::SetStates(int state)
{
    mainState = state;
    arrowState = state;
}

void SplitButton::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    // The mouse handlers test against the same split, so on a 100-pixel-wide button any x below 80
    // belongs to the main part.
    const int split = size.x - arrowWidth;
    wxRendererNative& renderer = wxRendererNative::Get();
    // With wxBORDER_NONE neither part gets a native frame, but the label and the drop arrow are
    // still drawn.
    const bool frames = !(buttonStyle & wxBORDER_NONE);

    const wxRect main(0, 0, split + 2, size.y);
    if (frames)
        renderer.DrawPushButton(this, dc, main, mainState);
    // The enabled field set by Enable picks the text colour.
    dc.SetTextForeground(wxSystemSettings::GetColour(enabled ? wxSYS_COLOUR_BTNTEXT
                                                             : wxSYS_COLOUR_GRAYTEXT));
    dc.SetFont(GetFont());
    dc.DrawLabel(label, bitmap.IsOk() ? bitmap : wxNullBitmap, main,
                 wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);

    // The two parts overlap by 4 pixels so that their frames meet.
    const wxRect arrow(split - 2, 0, arrowWidth, size.y);
    if (frames)
        renderer.DrawPushButton(this, dc, arrow, arrowState);
    renderer.DrawDropArrow(this, dc, arrow, arrowState);
}

void SplitButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc);
}

void SplitButton::OnLeftButtonDown(wxMouseEvent& event)
{
    // A press on the main part presses both parts. A press on the arrow part presses only the
    // arrow, then fills and shows the menu.
    if (event.GetX() < GetClientSize().x - arrowWidth) {
        SetStates(wxCONTROL_PRESSED);
        Refresh();
    } else {
        mainState = 0;
        arrowState = wxCONTROL_PRESSED;
        Refresh();
        if (menu) {
            // The callback runs before the item count is checked, so it can add the items that
            // make the menu appear at all.
            if (menuCallback)
                menuCallback(menu, userData);
            if (menu->GetMenuItemCount() > 0)
                PopupMenu(menu, 0, GetClientSize().y);   // returns when the menu closes
        }
        // PopupMenu has returned by now, so the arrow can be drawn released again.
        arrowState = 0;
        Refresh();
    }
    event.Skip();
}

void SplitButton::OnLeftButtonUp(wxMouseEvent& event)
{
    // The states are reset before the position check, so the button is drawn released whether or
    // not a click is sent.
    SetStates(0);
    Refresh();
    // Only the position of the release decides whether a click is sent; where the press happened
    // is not checked.
    if (event.GetX() < GetClientSize().x - arrowWidth) {
        // Sent once this event is over, and travelling up to the parent like
        // the event of any button.
        CallAfter([this] {
            // The event carries the button's id and the button itself as its object, as a
            // wxButton's event would, so EVT_BUTTON handlers further up catch it.
            wxCommandEvent click(wxEVT_BUTTON, GetId());
            click.SetEventObject(this);
            GetEventHandler()->ProcessEvent(click);
        });
    }
    event.Skip();
}

void SplitButton::OnKillFocus(wxFocusEvent& event)
{
    // Losing focus drops any pressed or hover state, so the button is never left drawn pressed.
    SetStates(0);
    Refresh();
    event.Skip();
}

void SplitButton::OnMouseLeave(wxMouseEvent& event)
{
    // Leaving with the button held down also draws it released.
    SetStates(0);
    Refresh();
    event.Skip();
}

void SplitButton::OnMouseEnter(wxMouseEvent& event)
{
    // Entering sets both parts to hover, which replaces whatever state they had before.
    SetStates(wxCONTROL_CURRENT);
    Refresh();
    event.Skip();
}
