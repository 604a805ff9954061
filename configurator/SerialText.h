// Text form of 16-bit serial numbers: a letter for each thousand, counted
// from 'P', then the rest below a thousand ("P5", "Q234", dongles "P005").
#pragma once

#include <wx/string.h>
#include <cstdint>

// The dongle's own serial, three digits at least: 5 -> "P005".
wxString FormatDongleSerial(std::uint16_t serial);

// A linked button's serial, no leading zeros: 5 -> "P5", 1234 -> "Q234".
wxString FormatButtonSerial(std::uint16_t serial);

// Reads text the way the C library's strtol reads a whole field in base 10
// with a 32-bit long: optional leading blanks, an optional sign, at least one
// digit and nothing after; out-of-range values saturate. False when the text
// is not such a number.
bool ParseDecimal32(const wxString& text, std::int32_t& value);

// Reads a button serial typed into the link table: an upper-case letter 'P'
// to 'Z' followed by a decimal number 1 to 999. False when the text is not
// such a serial.
bool ParseButtonSerial(const wxString& text, std::uint16_t& serial);
