#include "BusyNotice.h"

#include <wx/artprov.h>

#include <algorithm>

namespace {

// A file name as literal text inside a markup label: the markup's special
// characters as entities.
wxString MarkupText(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text) {
        if (c == '&')
            out += wxT("&amp;");
        else if (c == '<')
            out += wxT("&lt;");
        else if (c == '>')
            out += wxT("&gt;");
        else if (c == '"')
            out += wxT("&quot;");
        else if (c == '\'')
            out += wxT("&apos;");
        else
            out += c;
    }
    return out;
}

// The toolkit's busy window, which it does not hand out: the newest
// top-level window, one panel holding the texts. Null when that is not it.
wxWindow* BusyNoticeWindow(wxWindow* owner)
{
    const wxWindowList::compatibility_iterator newest = wxTopLevelWindows.GetLast();
    wxWindow* const notice = newest ? newest->GetData() : nullptr;
    if (!notice || notice == owner || notice->GetChildren().size() != 1)
        return nullptr;
    return notice;
}

// The toolkit's busy window keeps a fixed size on GTK, which cuts off a
// long title and hides the text below it: grow it to its contents.
void FitBusyNotice(wxWindow* notice)
{
    wxWindow* const panel = notice->GetChildren().front();
    const wxSize best = panel->GetBestSize(), now = notice->GetClientSize();
    notice->SetClientSize(wxSize(std::max(best.x, now.x), std::max(best.y, now.y)));
    panel->SetSize(notice->GetClientSize());
    panel->Layout();
    notice->CentreOnParent();
    notice->Update();
}

} // namespace

BusyNotice::BusyNotice(wxWindow* frame, const wxString& action, const wxString& name)
    : m_frame(frame), m_title(wxT("<b>") + action + wxT(" ") + MarkupText(name) + wxT("</b>"))
{
}

BusyNotice::~BusyNotice()
{
    // A notice that never went up took nothing from the frame.
    if (!m_notice)
        return;
    m_disabler.reset();
    m_notice.reset();
    m_frame->Raise();
}

void BusyNotice::Show()
{
    if (m_notice)
        return;
    m_notice = std::make_unique<wxBusyInfo>(
        wxBusyInfoFlags()
            .Parent(m_frame)
            .Icon(wxArtProvider::GetIcon(wxART_EXECUTABLE_FILE, wxART_OTHER))
            .Title(m_title)
            .Text(wxT("Please wait..."))
            .Foreground(*wxWHITE)
            .Background(*wxBLACK)
            .Transparency(204));
    wxWindow* const window = BusyNoticeWindow(m_frame);
    if (window)
        FitBusyNotice(window);
    // Disabled with the others, the notice would be drawn greyed.
    m_disabler = std::make_unique<wxWindowDisabler>(window);
}
