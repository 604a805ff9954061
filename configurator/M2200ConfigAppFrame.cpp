#include "M2200ConfigAppFrame.h"

#include "AppIcon.h"
#include "M2200Config.h"
#include "M2200ConfigSwitches.h"

#include <hidfunctions.h>
#include <m2200constants.h>
#include <m2200device.h>

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

enum { MAX_LISTED_DEVICES = 6, FIRST_SCAN_DELAY_MS = 100, CLEAR_SETTLE_MS = 500 };

}  // namespace

M2200ConfigAppFrame::M2200ConfigAppFrame(wxWindow* parent) : AppFrame(parent)
{
    SetIcon(AppIcon());
    // Serial 0 would address any device, so nothing may be cleared or
    // relinked before a scan has found the dongle.
    m_clearAllButton->Disable();
    m_editLinksButton->Disable();
    m_timer.StartOnce(FIRST_SCAN_DELAY_MS);
}

void M2200ConfigAppFrame::RefreshDevice()
{
    wxBusyCursor busy;
    m_serial = 0;
    m_firmware = 0;
    m_userscript = 0;
    m_links.fill(0);

    std::int32_t serials[MAX_LISTED_DEVICES];
    std::uint8_t types[MAX_LISTED_DEVICES];
    const int count = hid_CollectDevices(M2200_VID, M2200_PID, serials, types, MAX_LISTED_DEVICES);
    const int listed = std::min(count, static_cast<int>(MAX_LISTED_DEVICES));

    bool found = false;
    for (int i = 0; i < listed && !found; ++i) {
        if (types[i] != M2200_TYPE_DONGLE)
            continue;
        found = true;
        m_type = types[i];
        m_serial = static_cast<std::uint16_t>(serials[i]);
        updateconfig(m_serial, m_links.data(), &m_firmware, &m_userscript, 0);
    }

    if (found) {
        DongleInfo dongle;
        dongle.type = m_type;
        dongle.serial = m_serial;
        dongle.firmware = m_firmware;
        dongle.userscript = m_userscript;
        dongle.links = m_links;
        ShowRows(DongleRows(dongle));
    } else {
        ShowRows(NotDetectedRows());
    }
    m_clearAllButton->Enable(m_serial != 0);
    m_editLinksButton->Enable(m_serial != 0);
}

void M2200ConfigAppFrame::ShowRows(const InfoRows& rows)
{
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        m_infoGrid->SetCellValue(row, 0, rows[row]);
    WidenToFitRows();
}

void M2200ConfigAppFrame::WidenToFitRows()
{
    // The column's laid-out width suits the model name in the system font of
    // the desktop it was drawn for; other fonts, and a full list of linked
    // buttons, need more. The column never shrinks here, so a wider width the
    // user dragged it to stays.
    const int width = m_infoGrid->GetColSize(0);
    m_infoGrid->AutoSizeColumn(0, false);
    if (m_infoGrid->GetColSize(0) <= width) {
        m_infoGrid->SetColSize(0, width);
        return;
    }
    // The window grows as far as the grid needs; a size the user gave it
    // that is already large enough stays.
    m_infoGrid->InvalidateBestSize();
    const wxSize needed = GetSizer()->ComputeFittingWindowSize(this);
    const wxSize size = GetSize();
    SetSize(std::max(size.x, needed.x), std::max(size.y, needed.y));
    Layout();
}

void M2200ConfigAppFrame::OnHelp(wxCommandEvent&)
{
    // A window that cannot open leaves nothing to tell the user.
    if (theApp)
        theApp->ShowHelp(this, -1);
}

void M2200ConfigAppFrame::OnRefresh(wxCommandEvent&)
{
    RefreshDevice();
}

void M2200ConfigAppFrame::OnTimer(wxTimerEvent&)
{
    RefreshDevice();
}

void M2200ConfigAppFrame::OnExit(wxCommandEvent&)
{
    Close();
}

void M2200ConfigAppFrame::OnClearAll(wxCommandEvent&)
{
    if (m_serial == 0)
        return;
    if (wxMessageBox("This clears all linked buttons and any user script.\nContinue?",
                     "M2200 Configuration", wxYES_NO | wxICON_EXCLAMATION, nullptr) != wxYES)
        return;

    wxBusyCursor busy;
    uploadscript(m_serial, nullptr);
    hid_Sleep(CLEAR_SETTLE_MS);
    m_links.fill(0);
    updateconfig(m_serial, m_links.data(), nullptr, nullptr, 1);
    RefreshDevice();
}

void M2200ConfigAppFrame::OnEditLinks(wxCommandEvent&)
{
    if (m_serial == 0)
        return;

    M2200ConfigSwitches dialog(this);
    for (unsigned slot = 0; slot < m_links.size(); ++slot) {
        if (m_links[slot] != 0)
            dialog.SetLink(slot, m_links[slot]);
    }
    if (dialog.ShowModal() != wxOK)
        return;

    bool changed = false;
    for (unsigned slot = 0; slot < m_links.size(); ++slot) {
        const std::uint16_t serial = dialog.GetLink(slot);
        if (serial != m_links[slot]) {
            m_links[slot] = serial;
            changed = true;
        }
    }
    if (!changed)
        return;

    {
        wxBusyCursor busy;
        updateconfig(m_serial, m_links.data(), nullptr, nullptr, 1);
    }
    RefreshDevice();
}
