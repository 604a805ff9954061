// The link dialog "Assign Buttons": one row per link slot of the dongle,
// a serial and a pin per row. It only validates the rows and keeps the
// resulting serials; the caller writes them to the dongle.
#pragma once

#include "Switches.h"

#include <array>
#include <cstdint>

class M2200ConfigSwitches : public Switches {
public:
    explicit M2200ConfigSwitches(wxWindow* parent);

    // Shows an existing link: its serial and the pin mask. False for a slot
    // past the last one.
    bool SetLink(unsigned slot, std::uint16_t serial);
    // The serial kept for a slot; 0 for an empty slot or one past the last.
    std::uint16_t GetLink(unsigned slot) const;

    // Checks the rows in order and takes their serials; the first refused
    // row is reported in a message box. True when every row passed.
    bool AcceptRows();

protected:
    void OnCellChanged(wxGridEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;

private:
    std::array<std::uint16_t, 6> m_serials{};
};
