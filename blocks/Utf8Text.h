// UTF-8 text in files. Script files and INI files are read as UTF-8 only
// when their bytes are well-formed UTF-8 (no overlong forms, no encoded
// surrogates, nothing above U+10FFFF), otherwise as Latin-1. Writers refuse
// a text that UTF-8 cannot hold instead of writing something else. The
// bytes themselves are judged and made by the project's one UTF-8 library
// (utf8.h).
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

// The text of the bytes: UTF-8 when they are well-formed, else Latin-1.
wxString DecodeUtf8OrLatin1(const char* data, size_t size);

// The text as UTF-8 bytes; false, leaving `bytes` empty, when the text
// holds a character UTF-8 cannot encode (a lone surrogate, or a code
// beyond U+10FFFF).
bool EncodeUtf8(const wxString& text, std::string& bytes);
// Appends `length` characters as UTF-8 bytes; false, with `bytes` as they
// were, when one of them is a character UTF-8 cannot encode.
bool AppendUtf8(const wxChar* text, size_t length, std::string& bytes);

// Wide text as bytes and back, for holding much text compactly in memory
// (not for files): UTF-8 for every character it holds, and the same
// pattern, widened, for the codes that it refuses, so that any text comes
// back as it was.
void AppendCompactText(std::string& bytes, const wchar_t* text, size_t length);
wxString DecodeCompactText(const char* data, size_t size);
// Appends the text of compact bytes that end at a character's end.
void AppendDecodedText(wxString& text, const char* data, size_t size);
