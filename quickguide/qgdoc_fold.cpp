// Case and accent folding: the fold table, its per-character form, and the
// folding of whole texts.
#include "qgdoc.h"
#include "qgdoc_fold.h"
#include "utf8.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Upper case, lower case, upper case without accent, lower case without accent.
const char* const fold_table[][4] = {
    {"A", "a", "A", "a"}, {"\xC3\x80", "\xC3\xA0", "A", "a"}, {"\xC3\x81", "\xC3\xA1", "A", "a"},
    {"\xC3\x82", "\xC3\xA2", "A", "a"}, {"\xC3\x83", "\xC3\xA3", "A", "a"},
    {"\xC3\x84", "\xC3\xA4", "A", "a"}, {"\xC3\x85", "\xC3\xA5", "A", "a"}, {"B", "b", "B", "b"},
    {"C", "c", "C", "c"}, {"\xC3\x87", "\xC3\xA7", "C", "c"}, {"D", "d", "D", "d"},
    {"\xC3\x90", "\xC3\xB0", "D", "d"}, {"\xC4\x90", "\xC4\x91", "D", "d"}, {"E", "e", "E", "e"},
    {"\xC3\x88", "\xC3\xA8", "E", "e"}, {"\xC3\x89", "\xC3\xA9", "E", "e"},
    {"\xC3\x8A", "\xC3\xAA", "E", "e"}, {"\xC3\x8B", "\xC3\xAB", "E", "e"}, {"F", "f", "F", "f"},
    {"G", "g", "G", "g"}, {"H", "h", "H", "h"}, {"I", "i", "I", "i"},
    {"\xC3\x8C", "\xC3\xAC", "I", "i"}, {"\xC3\x8D", "\xC3\xAD", "I", "i"},
    {"\xC3\x8E", "\xC3\xAE", "I", "i"}, {"\xC3\x8F", "\xC3\xAF", "I", "i"}, {"J", "j", "J", "j"},
    {"K", "k", "K", "k"}, {"L", "l", "L", "l"}, {"M", "m", "M", "m"}, {"N", "n", "N", "n"},
    {"\xC3\x91", "\xC3\xB1", "N", "n"}, {"O", "o", "O", "o"}, {"\xC3\x92", "\xC3\xB2", "O", "o"},
    {"\xC3\x93", "\xC3\xB3", "O", "o"}, {"\xC3\x94", "\xC3\xB4", "O", "o"},
    {"\xC3\x95", "\xC3\xB5", "O", "o"}, {"\xC3\x96", "\xC3\xB6", "O", "o"}, {"P", "p", "P", "p"},
    {"Q", "q", "Q", "q"}, {"R", "r", "R", "r"}, {"S", "s", "S", "s"},
    {"", "\xC3\x9F", "", "sz"}, {"T", "t", "T", "t"}, {"U", "u", "U", "u"},
    {"\xC3\x99", "\xC3\xB9", "U", "u"}, {"\xC3\x9A", "\xC3\xBA", "U", "u"},
    {"\xC3\x9B", "\xC3\xBB", "U", "u"}, {"\xC3\x9C", "\xC3\xBC", "U", "u"}, {"V", "v", "V", "v"},
    {"W", "w", "W", "w"}, {"X", "x", "X", "x"}, {"Y", "y", "Y", "y"},
    {"\xC3\x9D", "\xC3\xBD", "Y", "y"}, {"Z", "z", "Z", "z"},
};
static_assert(sizeof fold_table / sizeof fold_table[0] == 55, "the fold table has 55 rows");

// Every letter of the table is ASCII or a code point below this one.
const uint32_t kTableEnd = 0x180;

// Maps a short string of whole characters from fold-table column `from` to
// column `to`: where a row's string in `from` begins the text, that row's
// string in `to` replaces it, else the character stays. Rows are tried in
// order. Returns the length written to `out`.
int map_columns(const char* text, int from, int to, char* out)
{
    int n = 0;
    for (const char* s = text; *s;) {
        int length;
        qgdoc_utf8_decode(s, &length, nullptr);
        const char* emit = s;
        int emitted = length;
        for (const auto& row : fold_table) {
            size_t k = strlen(row[from]);
            if (k && strncmp(s, row[from], k) == 0) {
                emit = row[to];
                emitted = int(strlen(emit));
                break;
            }
        }
        memcpy(out + n, emit, size_t(emitted));
        n += emitted;
        s += length;
    }
    out[n] = 0;
    return n;
}

struct CharFold {
    uint8_t length;
    char bytes[3];
};

// The fold of every non-ASCII code point below kTableEnd in well-formed text,
// per way of folding (case, accents, both), worked out once from the table:
// case folding maps upper case to lower case, accent folding maps accented
// upper case to plain upper case and then accented lower case to plain lower
// case (sharp s to "sz").
struct FoldTables {
    CharFold chars[3][kTableEnd - 0x80];

    FoldTables()
    {
        for (int way = 0; way < 3; ++way) {
            bool casefold = way != 1, accentfold = way != 0;
            for (uint32_t code = 0x80; code < kTableEnd; ++code) {
                char text[8] = {0};
                utf8_encode(code, text);
                char step[8];
                if (casefold) {
                    map_columns(text, 0, 1, step);
                    strcpy(text, step);
                }
                if (accentfold) {
                    map_columns(text, 0, 2, step);
                    map_columns(step, 1, 3, text);
                }
                CharFold& entry = chars[way][code - 0x80];
                entry.length = uint8_t(strlen(text));
                memcpy(entry.bytes, text, entry.length);
            }
        }
    }
};

const CharFold* table_for(QgFold fold)
{
    static const FoldTables tables;
    if (fold.identity() || !fold.valid)
        return nullptr;
    return tables.chars[fold.casefold && fold.accentfold ? 2 : fold.accentfold ? 1 : 0];
}

const uint64_t kHighBits = 0x8080808080808080u;

bool all_ascii(const char* eight)
{
    uint64_t word;
    memcpy(&word, eight, 8);
    return !(word & kHighBits);
}

// Eight ASCII bytes with their capitals made small: a byte gets 0x20 added
// when it lies in 'A'..'Z'. No sum carries into the next byte, as every byte
// and every added constant stays below 0x80.
uint64_t lower_eight(uint64_t word)
{
    const uint64_t ones = 0x0101010101010101u;
    uint64_t from_a = word + ones * (0x80 - 'A');
    uint64_t past_z = word + ones * (0x80 - 'Z' - 1);
    return word | ((from_a & ~past_z & kHighBits) >> 2);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

} // namespace

size_t qgdoc_last_invalid_end(const char* text, size_t length)
{
    size_t last = 0;
    for (size_t i = 0; i < length;) {
        if (i + 8 <= length && all_ascii(text + i)) {
            i += 8;
            continue;
        }
        if ((unsigned char)text[i] < 0x80) {
            ++i;
            continue;
        }
        int n;
        bool valid;
        qgdoc_utf8_decode(text + i, &n, &valid);
        i += size_t(n);
        if (!valid)
            last = i;
    }
    return last;
}

void qgdoc_fold_char(const char* text, QgFold fold, int* length, int* folded_length)
{
    if ((unsigned char)*text < 0x80) {
        *length = *folded_length = *text ? 1 : 0;
        return;
    }
    bool valid;
    uint32_t code = qgdoc_utf8_decode(text, length, &valid);
    const CharFold* table = table_for(fold);
    *folded_length = table && valid && code < kTableEnd ? table[code - 0x80].length : *length;
}

size_t qgdoc_fold_text(const char* text, size_t length, QgFold fold, char* out)
{
    if (fold.identity()) {
        memcpy(out, text, length);
        return length;
    }
    const CharFold* table = table_for(fold);
    size_t n = 0;
    for (size_t i = 0; i < length;) {
        if (i + 8 <= length && all_ascii(text + i)) {
            uint64_t word;
            memcpy(&word, text + i, 8);
            if (fold.casefold)
                word = lower_eight(word);
            memcpy(out + n, &word, 8);
            i += 8;
            n += 8;
            continue;
        }
        if ((unsigned char)text[i] < 0x80) {
            out[n++] = fold.casefold ? lower(text[i]) : text[i];
            ++i;
            continue;
        }
        int k;
        bool valid;
        uint32_t code = qgdoc_utf8_decode(text + i, &k, &valid);
        if (table && valid && code < kTableEnd) {
            const CharFold& f = table[code - 0x80];
            memcpy(out + n, f.bytes, f.length);
            n += f.length;
        } else {
            memcpy(out + n, text + i, size_t(k));
            n += size_t(k);
        }
        i += size_t(k);
    }
    return n;
}

char* qgdoc_casefold(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = strlen(text);
    char* out = static_cast<char*>(malloc(length + 1));
    if (!out)
        return nullptr;
    // A malformed text keeps all but its ASCII capitals.
    QgFold fold{true, false, qgdoc_last_invalid_end(text, length) == 0};
    out[qgdoc_fold_text(text, length, fold, out)] = 0;
    return out;
}

char* qgdoc_accentfold(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = strlen(text);
    if (qgdoc_last_invalid_end(text, length) != 0)
        return nullptr;
    char* out = static_cast<char*>(malloc(length + 1));
    if (!out)
        return nullptr;
    out[qgdoc_fold_text(text, length, QgFold{false, true, true}, out)] = 0;
    return out;
}
