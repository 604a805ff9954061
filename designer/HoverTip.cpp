#include "HoverTip.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/textwrapper.h>

#include <algorithm>

namespace {

const int Margin = 3;

class LineCollector : public wxTextWrapper {
public:
    explicit LineCollector(wxArrayString& lines) : m_lines(lines) {}

protected:
    void OnOutputLine(const wxString& line) override { m_lines.Add(line); }

private:
    wxArrayString& m_lines;
};

} // namespace

HoverTip::HoverTip(wxWindow* parent, const wxString& text, int width, HoverTip** holder,
                   const wxRect& bounds)
    : wxPopupWindow(parent, wxBORDER_SIMPLE), m_holder(holder), m_bounds(bounds)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    LineCollector(m_lines).Wrap(this, text, width);

    int textWidth = 0;
    for (const wxString& line : m_lines)
        textWidth = std::max(textWidth, GetTextExtent(line).x);
    const int lineHeight = GetCharHeight();
    SetClientSize(textWidth + 2 * Margin, int(m_lines.size()) * lineHeight + 2 * Margin);

    Bind(wxEVT_PAINT, &HoverTip::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &HoverTip::OnClick, this);
    Bind(wxEVT_RIGHT_DOWN, &HoverTip::OnClick, this);
    Bind(wxEVT_MIDDLE_DOWN, &HoverTip::OnClick, this);

    // Below the mouse rather than under it; the hot spot of the cursor is
    // not known, so half its height.
    const wxPoint mouse = wxGetMousePosition();
    const int cursorOffset = wxSystemSettings::GetMetric(wxSYS_CURSOR_Y, this) / 2;
    Position(wxPoint(mouse.x, mouse.y + std::max(cursorOffset, 0)), wxSize(0, 0));
    Show();
}

HoverTip::~HoverTip()
{
    if (m_holder)
        *m_holder = nullptr;
}

void HoverTip::Dismiss()
{
    if (m_holder)
        *m_holder = nullptr;
    m_holder = nullptr;
    Hide();
    // Not at once: the tip may be inside one of its own handlers.
    if (wxTheApp)
        wxTheApp->ScheduleForDestruction(this);
    else
        delete this;
}

bool HoverTip::DismissIfMouseLeft(const wxPoint& mouse)
{
    if (m_bounds.Contains(mouse))
        return false;
    Dismiss();
    return true;
}

void HoverTip::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.SetBackgroundMode(wxTRANSPARENT);
    const int lineHeight = GetCharHeight();
    int y = Margin;
    for (const wxString& line : m_lines) {
        dc.DrawText(line, Margin, y);
        y += lineHeight;
    }
}

void HoverTip::OnClick(wxMouseEvent& WXUNUSED(event))
{
    Dismiss();
}
