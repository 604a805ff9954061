// UTF-8 text in files. Script files and INI files are read as UTF-8 only
// when their bytes are well-formed UTF-8 (no overlong forms, no encoded
// surrogates, nothing above U+10FFFF), otherwise as Latin-1; the check is
// the help engine's UTF-8 decoder, the one validator of the project.
// Writers refuse a text that UTF-8 cannot hold instead of writing
// something else.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

// True when the bytes are well-formed UTF-8 (a zero byte counts as U+0000).
bool IsStrictUtf8(const char* data, size_t size);

// The text of the bytes: UTF-8 when they are well-formed, else Latin-1.
wxString DecodeUtf8OrLatin1(const char* data, size_t size);

// The text as UTF-8 bytes; false, leaving `bytes` empty, when the text
// holds a character UTF-8 cannot encode (a lone surrogate, or a code
// beyond U+10FFFF).
bool EncodeUtf8(const wxString& text, std::string& bytes);
