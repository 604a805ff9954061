/*
 * Checks the text rows the main window shows: ModelName for every value of the type nibble,
 * DongleRows for found dongles, and the fixed NotDetectedRows.
 */
#include "DeviceInfo.h"

#include "WxPrint.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceInfo, ModelNamesPerTypeNibble)
{
    // Types 4 and 6, like all of 8 to 15, have no name and read "(unknown)".
    const char* const expected[] = {
        "Dome Button",          "Illuminated Pushbutton",  "Wireless Button interface",
        "Battery-free Button interface", "(unknown)", "Illuminated Dome Button",
        "(unknown)",            "Pendant Switch",
    };
    for (unsigned type = 0; type < 8; ++type)
        EXPECT_EQ(ModelName(type), expected[type]) << type;
    for (unsigned type = 8; type < 16; ++type)
        EXPECT_EQ(ModelName(type), "(unknown)") << type;
}

struct RowsCase {
    const char* name;
    DongleInfo dongle;
    InfoRows rows;
};

DongleInfo Dongle(std::uint16_t serial, std::uint16_t firmware, std::uint8_t script,
                  std::array<std::uint16_t, 6> links)
{
    // Type 3 is fixed, which ModelName turns into "Battery-free Button interface".
    DongleInfo d;
    d.type = 3;
    d.serial = serial;
    d.firmware = firmware;
    d.userscript = script;
    d.links = links;
    return d;
}

TEST(DeviceInfo, RowsOfAFoundDongle)
{
    // Serials are padded to three digits, for example 10999 becomes Z999; empty slots are skipped
    // in the links row, and firmware 0 does not hide the script state.
    const RowsCase cases[] = {
        {"no links",
         Dongle(5, 312, 0, {}),
         {"Battery-free Button interface", "P005", "312", "not present", "none"}},
        {"links in slot order",
         Dongle(1000, 7, 1, {5, 0, 0, 1000, 0, 0}),
         {"Battery-free Button interface", "Q000", "7", "active", "P5, Q0"}},
        {"all six slots",
         Dongle(10999, 1, 1, {1, 2, 3, 4, 5, 1234}),
         {"Battery-free Button interface", "Z999", "1", "active", "P1, P2, P3, P4, P5, Q234"}},
        {"firmware 0 still shows the script state",
         Dongle(42, 0, 1, {0, 0, 0, 0, 0, 17}),
         {"Battery-free Button interface", "P042", "0", "active", "P17"}},
        {"firmware 0, no script",
         Dongle(42, 0, 0, {}),
         {"Battery-free Button interface", "P042", "0", "not present", "none"}},
    };
    for (const RowsCase& c : cases)
        EXPECT_EQ(DongleRows(c.dongle), c.rows) << c.name;
}

TEST(DeviceInfo, RowsWithoutDongle)
{
    const InfoRows expected = {"Not detected", "-", "-", "-", "-"};
    EXPECT_EQ(NotDetectedRows(), expected);
}

}  // namespace
