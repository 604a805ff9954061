/*
 * Classifies one link-table row from its serial and pin texts, says which verdicts let the dialog
 * close, and words the message for the others. The checks run in a fixed order, so a row gets only
 * the first problem found.
 */
#include "LinkRows.h"

#include "SerialText.h"

#include <m2200device.h>

const wxString PIN_MASK_TEXT(wxUniChar(0x2022), 4);

LinkRowCheck CheckLinkRow(const wxString& serialText, const wxString& pinText)
{
    // An empty serial decides the verdict before anything is parsed: no pin gives Empty, and any
    // pin text gives PinWithoutSerial.
    if (serialText.empty())
        return {pinText.empty() ? LinkRowVerdict::Empty : LinkRowVerdict::PinWithoutSerial, 0};
    if (pinText.empty())
        return {LinkRowVerdict::NoPin, 0};
    // The mask is tested before the serial is parsed, so a masked row passes without a pin check
    // and carries serial 0.
    if (pinText == PIN_MASK_TEXT)
        return {LinkRowVerdict::Keep, 0};

    std::uint16_t serial = 0;
    if (!ParseButtonSerial(serialText, serial))
        return {LinkRowVerdict::InvalidSerial, 0};
    std::int32_t pin = 0;
    // A pin that does not parse and one that differs from calc_pin of the serial both give
    // PinMismatch.
    if (!ParseDecimal32(pinText, pin) || pin != calc_pin(serial))
        return {LinkRowVerdict::PinMismatch, 0};
    return {LinkRowVerdict::Link, serial};
}

bool IsAcceptable(LinkRowVerdict verdict)
{
    return verdict == LinkRowVerdict::Empty || verdict == LinkRowVerdict::Keep ||
           verdict == LinkRowVerdict::Link;
}

wxString LinkRowMessage(LinkRowVerdict verdict, unsigned row)
{
    switch (verdict) {
    case LinkRowVerdict::PinWithoutSerial:
        return wxString::Format("Row %u has no serial number, but contains a pin code.\n"
                                "Please either specify a serial number or clear the pin code field.",
                                row);
    case LinkRowVerdict::NoPin:
        return wxString::Format("Row %u has no pin code.", row);
    case LinkRowVerdict::InvalidSerial:
        return wxString::Format("Invalid serial number on row %u.", row);
    case LinkRowVerdict::PinMismatch:
        return wxString::Format("Serial number and pin code do not match (row %u).", row);
    case LinkRowVerdict::Empty:
    case LinkRowVerdict::Keep:
    case LinkRowVerdict::Link:
        break;
    }
    // Acceptable verdicts get an empty message.
    return wxString();
}
