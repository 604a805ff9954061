// Byte sequences for the tests of text decoding: malformed UTF-8 in each of
// its forms, well-formed 2-, 3- and 4-byte characters, and Latin-1 text.
#pragma once

#include <wx/string.h>

#include <string>

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool wellFormed; // else the whole text reads as Latin-1
};

inline const Utf8Case utf8_cases[] = {
    { "overlong '/'", "\xE0\x80\xAF", false },
    { "overlong NUL", "\xF0\x80\x80\x80", false },
    { "two-byte overlong NUL", "\xC0\x80", false },
    { "encoded surrogate", "\xED\xA0\x80", false },
    { "above U+10FFFF", "\xF4\x90\x80\x80", false },
    { "lone continuation byte", "\x80", false },
    { "character cut short", "\xE2\x82", false },
    { "Latin-1 text", "caf\xE9", false },
    { "two-byte character", "\xC3\xA9", true },
    { "three-byte character", "\xE2\x82\xAC", true },
    { "four-byte character", "\xF0\x9F\x98\x80", true },
    { "last character U+10FFFF", "\xF4\x8F\xBF\xBF", true },
};

// What a file holding `prefix`, the case's bytes and `suffix` reads as.
inline wxString ExpectedText(const Utf8Case& c, const std::string& prefix, const std::string& suffix)
{
    const std::string all = prefix + c.bytes + suffix;
    if (c.wellFormed)
        return wxString::FromUTF8(all.data(), all.size());
    wxString latin1;
    for (unsigned char b : all)
        latin1 += wxUniChar(unsigned(b)); // the code, not a char in the locale
    return latin1;
}

// A text that UTF-8 cannot hold: a lone surrogate.
inline wxString UnencodableText()
{
    wxString text = "bad ";
    text += wxUniChar(0xD800);
    return text;
}
