/*
 * Checks CheckLinkRow's verdict and serial for each kind of row that can be typed in the Assign
 * Buttons dialog, the messages LinkRowMessage builds from a verdict and a row number, and the text
 * of the pin mask.
 */
#include "LinkRows.h"

#include "WxPrint.h"

#include <m2200device.h>

#include <gtest/gtest.h>

namespace {

wxString PinOf(int serial)
{
    return wxString::Format("%d", calc_pin(serial));
}

wxString WrongPinOf(int serial)
{
    // calc_pin % 9999 + 1 never equals the pin and stays within 1 to 9999; for example, pin 1234
    // gives 1235 and pin 9999 gives 1.
    return wxString::Format("%d", calc_pin(serial) % 9999 + 1);
}

struct RowCase {
    wxString serial;
    wxString pin;
    LinkRowVerdict verdict;
    std::uint16_t linked;
};

TEST(LinkRows, VerdictPerRow)
{
    // The mask with a serial means keep the existing link and yields serial 0; Q5 with the pin of
    // 5 mismatches because Q5 is serial 1005; lowercase letters, P0 and P1000 are invalid.
    const RowCase cases[] = {
        {"", "", LinkRowVerdict::Empty, 0},
        {"", "1234", LinkRowVerdict::PinWithoutSerial, 0},
        {"", PIN_MASK_TEXT, LinkRowVerdict::PinWithoutSerial, 0},
        {"P12", "", LinkRowVerdict::NoPin, 0},
        {"P12", PIN_MASK_TEXT, LinkRowVerdict::Keep, 0},
        {"P12", PinOf(12), LinkRowVerdict::Link, 12},
        {"P012", PinOf(12), LinkRowVerdict::Link, 12},
        {"P 12", PinOf(12), LinkRowVerdict::Link, 12},
        {"Q5", PinOf(1005), LinkRowVerdict::Link, 1005},
        {"Z999", PinOf(10999), LinkRowVerdict::Link, 10999},
        {"P12", "0" + PinOf(12), LinkRowVerdict::Link, 12},
        {"P12", WrongPinOf(12), LinkRowVerdict::PinMismatch, 0},
        {"P12", "x", LinkRowVerdict::PinMismatch, 0},
        {"Q5", PinOf(5), LinkRowVerdict::PinMismatch, 0},
        {"p12", PinOf(12), LinkRowVerdict::InvalidSerial, 0},
        {"P0", "1", LinkRowVerdict::InvalidSerial, 0},
        {"P1000", PinOf(1000), LinkRowVerdict::InvalidSerial, 0},
        {"A12", "1", LinkRowVerdict::InvalidSerial, 0},
        {"P", "1", LinkRowVerdict::InvalidSerial, 0},
    };
    for (const RowCase& c : cases) {
        const LinkRowCheck check = CheckLinkRow(c.serial, c.pin);
        EXPECT_EQ(check.verdict, c.verdict) << c.serial << " / " << c.pin;
        EXPECT_EQ(check.serial, c.linked) << c.serial << " / " << c.pin;
        // A verdict is acceptable exactly when it has no message.
        EXPECT_EQ(IsAcceptable(check.verdict), LinkRowMessage(check.verdict, 1).empty())
            << c.serial << " / " << c.pin;
    }
}

TEST(LinkRows, MessagesNameTheRow)
{
    struct {
        LinkRowVerdict verdict;
        unsigned row;
        const char* text;
    } const cases[] = {
        {LinkRowVerdict::PinWithoutSerial, 2,
         "Row 2 has no serial number, but contains a pin code.\n"
         "Please either specify a serial number or clear the pin code field."},
        {LinkRowVerdict::NoPin, 6, "Row 6 has no pin code."},
        {LinkRowVerdict::InvalidSerial, 1, "Invalid serial number on row 1."},
        {LinkRowVerdict::PinMismatch, 5, "Serial number and pin code do not match (row 5)."},
        {LinkRowVerdict::Empty, 3, ""},
        {LinkRowVerdict::Keep, 3, ""},
        {LinkRowVerdict::Link, 3, ""},
    };
    // Empty, Keep and Link give an empty message whatever the row.
    for (const auto& c : cases)
        EXPECT_EQ(LinkRowMessage(c.verdict, c.row), c.text) << c.text;
}

TEST(LinkRows, MaskIsFourBullets)
{
    // The expected text is written as UTF-8 bytes and read with FromUTF8.
    EXPECT_EQ(PIN_MASK_TEXT, wxString::FromUTF8("\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"));
}

}  // namespace
