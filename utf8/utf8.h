// UTF-8, the text of help documents, INI files, script files and the
// compiler's input: decoding, checking and encoding by the well-formed byte
// sequences of the Unicode standard (no overlong forms, no encoded
// surrogates, nothing above U+10FFFF). Only the C runtime, so that every
// library can build on it.
#ifndef M2200_UTF8_H
#define M2200_UTF8_H

#include <stddef.h>
#include <stdint.h>

// The character at the start of `size` bytes: its code, with its length in
// bytes and whether it is well formed (either out pointer may be null). A
// byte that starts no well-formed character within the `size` bytes is one
// invalid byte: length 1, not valid, the code is that byte. No bytes give
// code 0, length 0, not valid; a zero byte is the character U+0000.
uint32_t utf8_decode(const char* data, size_t size, int* length, bool* valid);

// The same for zero-terminated text, which ends every character it cuts
// short; an empty text (or none) gives code 0, length 0, not valid.
uint32_t utf8_decode_text(const char* text, int* length, bool* valid);

// True when the `size` bytes are well-formed UTF-8 throughout (zero bytes
// count as U+0000).
bool utf8_valid(const char* data, size_t size);

// Writes the bytes of the character `code` to `bytes` (room for 4) and
// returns how many; 0, writing nothing, for a code that UTF-8 cannot hold
// (a surrogate, or beyond U+10FFFF).
int utf8_encode(uint32_t code, char* bytes);

#endif
