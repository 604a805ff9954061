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
    : wxPopupWindow(parent, wxBORDER_NONE), m_holder(holder), m_bounds(bounds)
{
    // The text is drawn by a child window, which GTK paints reliably; the
    // popup's own surface is not always shown once it is mapped.
    m_view = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
    // Opaque: the theme's tip colour may be translucent, which only a
    // compositing desktop blends with what lies below.
    const wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    m_view->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_view->SetBackgroundColour(wxColour(back.Red(), back.Green(), back.Blue()));
    m_view->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    LineCollector(m_lines).Wrap(m_view, text, width);

    int textWidth = 0;
    for (const wxString& line : m_lines)
        textWidth = std::max(textWidth, m_view->GetTextExtent(line).x);
    m_view->SetClientSize(textWidth + 2 * Margin,
                          int(m_lines.size()) * m_view->GetCharHeight() + 2 * Margin);
    SetClientSize(m_view->GetSize());

    m_view->Bind(wxEVT_PAINT, &HoverTip::OnPaint, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
        m_view->Bind(type, &HoverTip::OnClick, this);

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
    wxPaintDC dc(m_view);
    dc.SetBackground(wxBrush(m_view->GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(m_view->GetFont());
    dc.SetTextForeground(m_view->GetForegroundColour());
    dc.SetBackgroundMode(wxTRANSPARENT);
    const int lineHeight = m_view->GetCharHeight();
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
