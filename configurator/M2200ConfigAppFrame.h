// The configurator's main window: shows the first attached dongle and runs
// the commands that clear it and edit its linked buttons.
#pragma once

#include "AppFrame.h"
#include "DeviceInfo.h"

#include <array>
#include <cstdint>

class M2200ConfigAppFrame : public AppFrame {
public:
    explicit M2200ConfigAppFrame(wxWindow* parent);

    // Scans for the dongle and shows what was found.
    void RefreshDevice();

protected:
    void OnHelp(wxCommandEvent& event) override;
    void OnRefresh(wxCommandEvent& event) override;
    void OnClearAll(wxCommandEvent& event) override;
    void OnEditLinks(wxCommandEvent& event) override;
    void OnExit(wxCommandEvent& event) override;
    void OnTimer(wxTimerEvent& event) override;

private:
    void ShowRows(const InfoRows& rows);
    void WidenToFitRows();

    std::uint16_t m_type = 0;
    std::uint16_t m_serial = 0;  // 0: no dongle known
    std::uint16_t m_firmware = 0;
    std::uint8_t m_userscript = 0;
    std::array<std::uint16_t, 6> m_links{};
};
