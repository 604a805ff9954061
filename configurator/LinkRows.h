// Checks of one row of the link table: a serial cell and a pin cell.
#pragma once

#include <wx/string.h>
#include <cstdint>

// Shown in the pin cell of a row that holds an existing link; a pin is never
// shown for a link the dongle already has.
extern const wxString PIN_MASK_TEXT;

enum class LinkRowVerdict {
    Empty,          // both cells empty: the slot becomes empty
    Keep,           // serial and mask: the existing link stays
    Link,           // a valid serial with its pin
    PinWithoutSerial,
    NoPin,
    InvalidSerial,
    PinMismatch,
};

struct LinkRowCheck {
    LinkRowVerdict verdict;
    std::uint16_t serial;  // the typed serial when the verdict is Link, else 0
};

LinkRowCheck CheckLinkRow(const wxString& serialText, const wxString& pinText);

// True for the verdicts that let the dialog close.
bool IsAcceptable(LinkRowVerdict verdict);

// The message for a refused row; row counts from 1.
wxString LinkRowMessage(LinkRowVerdict verdict, unsigned row);
