/*
 * Makes the page's scrolled palette lazily. The constructor gives the page an empty vertical sizer
 * and a show handler. Palette builds the scrolled window and fills it with a control for each
 * recorded tool, through the control maker. AddTool always records the tool, but makes its control
 * only once the palette exists. RemoveTools forgets the tools and destroys their controls, while
 * the palette itself stays.
 */
#include "PalettePage.h"

#include <wx/sizer.h>

PalettePage::PalettePage(wxWindow* notebook, const wxString& tooltip)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxT("panel")),
      m_tooltip(tooltip)
{
    SetSizer(new wxBoxSizer(wxVERTICAL));
    // The notebook shows a page when it is selected, by mouse, key or call.
    Bind(wxEVT_SHOW, &PalettePage::OnShow, this);
}

wxScrolledWindow* PalettePage::Palette()
{
    if (m_palette)
        return m_palette;
    // Sized to the page's client area, so the palette fills the page before the sizer lays it out.
    m_palette = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, GetClientSize(),
                                     wxHSCROLL | wxVSCROLL, wxT("panel"));
    m_palette->SetScrollRate(5, 5);
    m_palette->SetBackgroundColour(*wxWHITE);
    m_palette->SetToolTip(m_tooltip);
    m_palette->SetSizer(new wxBoxSizer(wxVERTICAL));
    GetSizer()->Add(m_palette, 1, wxEXPAND);
    Layout();
    if (m_makeControl) {
        for (const ToolInfo* tool : m_tools)
            m_makeControl(m_palette, *tool);
    }
    LayoutTools();
    return m_palette;
}

void PalettePage::AddTool(const ToolInfo& tool)
{
    m_tools.push_back(&tool);
    m_ids.push_back(tool.id);
    if (m_palette && m_makeControl)
        m_makeControl(m_palette, tool);
}

void PalettePage::LayoutTools()
{
    if (!m_palette)
        return;
    m_palette->Layout();
    m_palette->FitInside();
}

void PalettePage::RemoveTools()
{
    m_tools.clear();
    m_ids.clear();
    if (!m_palette)
        return;
    // Clear(false) only detaches the sizer items, and DestroyChildren then destroys the controls,
    // so no sizer item is left pointing at a destroyed window.
    m_palette->GetSizer()->Clear(false);
    m_palette->DestroyChildren();
}

void PalettePage::OnShow(wxShowEvent& event)
{
    if (event.IsShown())
        Palette();
    // Skipped so that other handlers of the show event still see it.
    event.Skip();
}
