// The busy notice shown while an outside program runs.
#pragma once

#include <wx/busyinfo.h>
#include <wx/string.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <memory>

// The notice over `frame` titled "<action> <name>" (bold) with the text
// "Please wait...". Show() puts it up and disables every other window of
// the program; the notice itself stays enabled, so that it is drawn in full
// colour. At the end the disabler goes, then the notice, and `frame` is
// brought back to the front; without Show() nothing happens at all.
class BusyNotice {
public:
    BusyNotice(wxWindow* frame, const wxString& action, const wxString& name);
    ~BusyNotice();
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

    void Show();

private:
    wxWindow* m_frame;
    wxString m_title;
    std::unique_ptr<wxBusyInfo> m_notice;
    std::unique_ptr<wxWindowDisabler> m_disabler;
};
