// What the main window's information grid shows about a dongle.
#pragma once

#include <wx/string.h>
#include <array>
#include <cstdint>

// Name of the model with the given device-type nibble.
wxString ModelName(unsigned type);

// One scan's result for the dongle that is shown.
struct DongleInfo {
    std::uint16_t type = 0;
    std::uint16_t serial = 0;
    std::uint16_t firmware = 0;
    std::uint8_t userscript = 0;
    std::array<std::uint16_t, 6> links{};
};

enum { INFO_ROWS = 5 };
using InfoRows = std::array<wxString, INFO_ROWS>;

// Rows Model, Serial number, Firmware build, User script, Linked Buttons.
InfoRows DongleRows(const DongleInfo& dongle);

// The rows shown while no dongle is attached.
InfoRows NotDetectedRows();
