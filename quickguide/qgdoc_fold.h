// Folding text for the search, one character at a time. Case and accent
// folding map each character of a text to a short string of its own, so a
// paragraph is folded once and the fold of any part of it is the same as
// that part of the fold; how each character folds depends only on whether
// the text (from the point the search starts) is well-formed UTF-8.
#ifndef QGDOC_FOLD_H
#define QGDOC_FOLD_H

#include <stddef.h>

struct QgFold {
    bool casefold;
    bool accentfold;
    // The text is well-formed UTF-8: the fold table applies. In a malformed
    // text only ASCII capitals are folded, and accents are kept.
    bool valid;

    // Folds nothing at all.
    bool identity() const { return !casefold && (!accentfold || !valid); }
};

// End of the last malformed sequence in text[0, length), 0 when there is
// none: the search from any character boundary at or after it is folded as
// well-formed text. The text must end with a zero byte at `length`.
size_t qgdoc_last_invalid_end(const char* text, size_t length);

// Writes the fold of text[0, length) to `out`, which has room for `length`
// bytes (no character folds to more bytes than it has), and returns the
// folded length. No terminator is written.
size_t qgdoc_fold_text(const char* text, size_t length, QgFold fold, char* out);

// The character at `text`, its length in bytes and the length of its fold
// (`text` ends with a zero byte; at the zero both lengths are 0).
void qgdoc_fold_char(const char* text, QgFold fold, int* length, int* folded_length);

#endif
