/*
 * Checks the serial-number text helpers: formatting serials as a letter plus a number, reading
 * whole decimal fields, and reading typed button serials, including the round trip from format to
 * parse.
 */
#include "SerialText.h"

#include "WxPrint.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    std::uint16_t serial;
    const wchar_t* dongle;
    const wchar_t* button;
};

TEST(SerialText, FormatsDongleAndButtonSerials)
{
    // The letter is 'P' plus serial / 1000, and the number is serial % 1000, padded to three
    // digits for a dongle only. For example, 1234 gives Q234, and 65535 gives 'P' + 65 = U+0091
    // followed by 535.
    const FormatCase cases[] = {
        {5, L"P005", L"P5"},
        {0, L"P000", L"P0"},
        {999, L"P999", L"P999"},
        {1000, L"Q000", L"Q0"},
        {1234, L"Q234", L"Q234"},
        {10999, L"Z999", L"Z999"},
        // Past 'Z' the letter goes on as a wide character.
        {11000, L"[000", L"[0"},
        {65535, L"\u0091535", L"\u0091535"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatDongleSerial(c.serial), wxString(c.dongle)) << c.serial;
        EXPECT_EQ(FormatButtonSerial(c.serial), wxString(c.button)) << c.serial;
    }
}

TEST(SerialText, FormattedTextIsValidUnicode)
{
    // U+0091 counts as one character, so "535" makes the length 4, and the text survives a round
    // trip through UTF-8.
    const wxString text = FormatButtonSerial(65535);
    EXPECT_EQ(text.length(), 4u);
    EXPECT_FALSE(text.utf8_str().length() == 0);
    EXPECT_EQ(wxString::FromUTF8(text.utf8_str()), text);
}

struct DecimalCase {
    const char* text;
    bool ok;
    std::int32_t value;
};

TEST(SerialText, ReadsWholeDecimalFieldsLikeStrtol)
{
    // Leading whitespace and a sign are accepted, but any trailing character rejects the field;
    // overflow saturates at the 32-bit limits.
    const DecimalCase cases[] = {
        {"12", true, 12},
        {"012", true, 12},
        {" 12", true, 12},
        {"\t\n12", true, 12},
        {"+7", true, 7},
        {"-7", true, -7},
        {"2147483647", true, 2147483647},
        {"2147483648", true, 2147483647},    // saturates like a 32-bit long
        {"99999999999999999999", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"-99999999999", true, INT32_MIN},
        {"", false, 0},
        {" ", false, 0},
        {"+", false, 0},
        {"- 1", false, 0},
        {"12 ", false, 0},
        {"12a", false, 0},
        {"0x1A", false, 0},
        {"1.5", false, 0},
    };
    for (const DecimalCase& c : cases) {
        // The value starts at a sentinel and is compared only when parsing succeeds.
        std::int32_t value = -12345;
        EXPECT_EQ(ParseDecimal32(c.text, value), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(SerialText, RejectsDigitsOutsideAscii)
{
    std::int32_t value = 0;
    EXPECT_FALSE(ParseDecimal32(wxString(L"1\u0663"), value));  // Arabic-Indic three
    EXPECT_FALSE(ParseDecimal32(wxString(L"\u00a012"), value));  // no-break space
}

struct SerialCase {
    const wchar_t* text;
    bool ok;
    std::uint16_t serial;
};

TEST(SerialText, ReadsTypedButtonSerials)
{
    // Only an uppercase letter from P to Z is accepted, followed by a number from 1 to 999, which
    // may have a space or a plus sign between; a leading space or a trailing character fails.
    const SerialCase cases[] = {
        {L"P12", true, 12},
        {L"P1", true, 1},
        {L"P012", true, 12},
        {L"P 12", true, 12},
        {L"P+12", true, 12},
        {L"Q5", true, 1005},
        {L"Z999", true, 10999},
        {L"p12", false, 0},
        {L"P0", false, 0},
        {L"P1000", false, 0},
        {L"P-5", false, 0},
        {L"A12", false, 0},
        {L"[12", false, 0},
        {L"P", false, 0},
        {L"", false, 0},
        {L"P12x", false, 0},
        {L" P12", false, 0},
        {L"\u0091535", false, 0},
    };
    for (const SerialCase& c : cases) {
        std::uint16_t serial = 0;
        EXPECT_EQ(ParseButtonSerial(c.text, serial), c.ok) << wxString(c.text);
        if (c.ok) {
            EXPECT_EQ(serial, c.serial) << wxString(c.text);
        }
    }
}

TEST(SerialText, ButtonSerialsReadBackAsWritten)
{
    // Letters 0 to 10 cover P through Z, so every accepted letter is tried with short and
    // full-width numbers.
    for (unsigned letter = 0; letter <= 10; ++letter) {
        for (unsigned number : {1u, 7u, 99u, 999u}) {
            const std::uint16_t serial = static_cast<std::uint16_t>(letter * 1000 + number);
            std::uint16_t read = 0;
            ASSERT_TRUE(ParseButtonSerial(FormatButtonSerial(serial), read)) << serial;
            EXPECT_EQ(read, serial);
        }
    }
}

}  // namespace
