/*
 * Turns a dongle's scan result into the five text rows of the information grid, in the grid's row
 * order, and supplies the placeholder rows shown when no dongle was found.
 */
#include "DeviceInfo.h"

#include "SerialText.h"

wxString ModelName(unsigned type)
{
    static const char* const ModelNames[] = {
        "Dome Button",
        "Illuminated Pushbutton",
        "Wireless Button interface",
        "Battery-free Button interface",
        "(unknown)",
        "Illuminated Dome Button",
        "(unknown)",
        "Pendant Switch",
    };
    // The bound comes from the array's size: type 8 or more gives "(unknown)", as do the listed
    // gaps at 4 and 6.
    if (type >= sizeof ModelNames / sizeof ModelNames[0])
        return "(unknown)";
    return ModelNames[type];
}

InfoRows DongleRows(const DongleInfo& dongle)
{
    wxString linked;
    for (std::uint16_t link : dongle.links) {
        // Value 0 marks an empty slot and is skipped; when all slots are 0 the row reads "none".
        if (link == 0)
            continue;
        if (!linked.empty())
            linked += ", ";
        linked += FormatButtonSerial(link);
    }
    if (linked.empty())
        linked = "none";

    return {
        ModelName(dongle.type),
        FormatDongleSerial(dongle.serial),
        wxString::Format("%u", static_cast<unsigned>(dongle.firmware)),
        dongle.userscript ? "active" : "not present",
        linked,
    };
}

InfoRows NotDetectedRows()
{
    return {"Not detected", "-", "-", "-", "-"};
}
