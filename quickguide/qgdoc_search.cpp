// Text search: UTF-8 decoding, case and accent folding, wildcard matching and
// finding a pattern in a paragraph text.
#include "qgdoc.h"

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

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_punct(unsigned char c)
{
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

int char_length(const char* s)
{
    int length;
    qgdoc_utf8_decode(s, &length, nullptr);
    return length;
}

// A folded copy of a text. origin[i] is the offset, in the text the copy was
// made from, of the character that produced byte i of the copy.
struct Folded {
    char* text = nullptr;
    size_t length = 0;
    size_t* origin = nullptr;

    void release()
    {
        free(text);
        free(origin);
        text = nullptr;
        origin = nullptr;
    }
};

// Maps a text from fold-table column `from` to column `to`. With `origin` set
// the copy also records where each of its bytes came from. False when memory
// runs out.
bool map_columns(const char* text, int from, int to, Folded* out, bool origin)
{
    for (int pass = 0; pass < 2; ++pass) {
        size_t n = 0;
        for (const char* s = text; *s;) {
            int length = char_length(s);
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
            if (pass == 1) {
                memcpy(out->text + n, emit, size_t(emitted));
                if (origin) {
                    for (int i = 0; i < emitted; ++i)
                        out->origin[n + i] = size_t(s - text);
                }
            }
            n += size_t(emitted);
            s += length;
        }
        if (pass == 0) {
            out->length = n;
            out->text = static_cast<char*>(malloc(n + 1));
            out->origin = origin ? static_cast<size_t*>(malloc((n + 1) * sizeof(size_t))) : nullptr;
            if (!out->text || (origin && !out->origin)) {
                out->release();
                return false;
            }
        }
    }
    out->text[out->length] = 0;
    return true;
}

// A copy in which every byte stands for the character it belongs to; with
// `lower` set, ASCII capitals become small letters.
bool copy_bytes(const char* text, bool lower, Folded* out, bool origin)
{
    out->length = strlen(text);
    out->text = static_cast<char*>(malloc(out->length + 1));
    out->origin = origin ? static_cast<size_t*>(malloc((out->length + 1) * sizeof(size_t))) : nullptr;
    if (!out->text || (origin && !out->origin)) {
        out->release();
        return false;
    }
    for (size_t i = 0; i <= out->length; ++i) {
        char c = text[i];
        out->text[i] = lower && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    if (origin) {
        for (size_t i = 0; i < out->length;) {
            int length = char_length(text + i);
            for (int k = 0; k < length; ++k)
                out->origin[i + k] = i;
            i += size_t(length);
        }
    }
    return true;
}

bool all_valid(const char* text, bool* ascii)
{
    *ascii = true;
    for (const char* s = text; *s;) {
        int length;
        bool valid;
        qgdoc_utf8_decode(s, &length, &valid);
        if (!valid)
            return false;
        if (length > 1)
            *ascii = false;
        s += length;
    }
    return true;
}

bool fold_case(const char* text, Folded* out, bool origin)
{
    bool ascii;
    if (all_valid(text, &ascii) && !ascii)
        return map_columns(text, 0, 1, out, origin);
    return copy_bytes(text, true, out, origin);
}

bool fold_accents(const char* text, Folded* out, bool origin)
{
    bool ascii;
    if (!all_valid(text, &ascii))
        return false;
    Folded upper;
    if (!map_columns(text, 0, 2, &upper, origin))
        return false;
    Folded lower;
    if (!map_columns(upper.text, 1, 3, &lower, origin)) {
        *out = upper;
        return true;
    }
    if (origin) {
        for (size_t i = 0; i < lower.length; ++i)
            lower.origin[i] = upper.origin[lower.origin[i]];
    }
    upper.release();
    *out = lower;
    return true;
}

// Replaces a working copy by its folded form; a copy that cannot be folded
// stays as it was.
void refold(Folded* copy, bool (*fold)(const char*, Folded*, bool), bool origin)
{
    Folded folded;
    if (!fold(copy->text, &folded, origin))
        return;
    if (origin) {
        for (size_t i = 0; i < folded.length; ++i)
            folded.origin[i] = copy->origin[folded.origin[i]];
    }
    copy->release();
    *copy = folded;
}

// Wildcard matcher. The result of matching the pattern after a run of stars
// from a text position depends on nothing else, so it is remembered: with
// several stars the work stays proportional to pattern times text length.
class Matcher {
public:
    Matcher(const char* pattern, const char* text)
        : pattern_(pattern), text_(text), plen_(strlen(pattern)), tlen_(strlen(text))
    {
        size_t slots = 0;
        for (size_t p = 1; p <= plen_; ++p) {
            if (pattern[p - 1] == '*' && pattern[p] != '*')
                ++slots;
        }
        if (slots) {
            slot_ = static_cast<int*>(malloc((plen_ + 1) * sizeof(int)));
            memo_ = static_cast<int*>(calloc(slots * (tlen_ + 1), sizeof(int)));
            if (slot_ && memo_) {
                int next = 0;
                for (size_t p = 0; p <= plen_; ++p)
                    slot_[p] = p > 0 && pattern[p - 1] == '*' && pattern[p] != '*' ? next++ : -1;
            } else {
                free(slot_);
                free(memo_);
                slot_ = nullptr;
                memo_ = nullptr;
            }
        }
    }
    ~Matcher()
    {
        free(slot_);
        free(memo_);
    }
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    int match(size_t p, size_t t) const
    {
        if (p > plen_ || t > tlen_)
            return 0;
        for (;;) {
            unsigned char c = (unsigned char)pattern_[p];
            if (!c)
                return int(t);
            if (c == '*') {
                while (pattern_[p] == '*')
                    ++p;
                if (!pattern_[p])
                    return int(t);
                return after_star(p, t);
            }
            if (c == '/' || c == ' ') {
                ++p;
                while (is_space((unsigned char)pattern_[p]))
                    ++p;
                unsigned char x = (unsigned char)text_[t];
                if (x && !is_space(x) && !is_punct(x))
                    return 0;
                while (text_[t] && (is_space((unsigned char)text_[t]) || is_punct((unsigned char)text_[t])))
                    ++t;
                continue;
            }
            if (!text_[t])
                return 0;
            int pl, tl;
            uint32_t pc = qgdoc_utf8_decode(pattern_ + p, &pl, nullptr);
            uint32_t tc = qgdoc_utf8_decode(text_ + t, &tl, nullptr);
            if (c != '?' && pc != tc)
                return 0;
            p += size_t(pl);
            t += size_t(tl);
        }
    }

private:
    // The shortest match of the pattern from p (just after a star run) that
    // starts at t or at a later character; the text's end is not tried.
    int after_star(size_t p, size_t t) const
    {
        int* memo = memo_ ? memo_ + size_t(slot_[p]) * (tlen_ + 1) : nullptr;
        int result = 0;
        size_t u = t;
        for (; text_[u]; u += size_t(char_length(text_ + u))) {
            if (memo && memo[u]) {
                result = memo[u] - 1;
                break;
            }
            result = match(p, u);
            if (result)
                break;
        }
        if (memo) {
            // Every position passed on the way has the same first success.
            for (size_t v = t; v < u || (v == u && text_[u]); v += size_t(char_length(text_ + v)))
                memo[v] = result + 1;
        }
        return result;
    }

    const char* pattern_;
    const char* text_;
    size_t plen_;
    size_t tlen_;
    int* slot_ = nullptr;
    int* memo_ = nullptr;
};

} // namespace

uint32_t qgdoc_utf8_decode(const char* text, int* length, bool* valid)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    auto give = [&](uint32_t code, int n, bool ok) {
        if (length)
            *length = n;
        if (valid)
            *valid = ok;
        return code;
    };
    if (!s || !s[0])
        return give(0, 0, false);
    unsigned char b = s[0];
    if (b < 0x80)
        return give(b, 1, true);
    int n;
    unsigned char lo = 0x80, hi = 0xBF;
    uint32_t code;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        code = b & 0x0F;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        code = b & 0x07;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        return give(b, 1, false);
    }
    for (int i = 1; i < n; ++i) {
        unsigned char c = s[i];
        unsigned char min = i == 1 ? lo : 0x80, max = i == 1 ? hi : 0xBF;
        if (c < min || c > max)
            return give(b, 1, false);
        code = code << 6 | (c & 0x3F);
    }
    return give(code, n, true);
}

char* qgdoc_casefold(const char* text)
{
    Folded out;
    return fold_case(text, &out, false) ? out.text : nullptr;
}

char* qgdoc_accentfold(const char* text)
{
    Folded out;
    return fold_accents(text, &out, false) ? out.text : nullptr;
}

int qgdoc_match(const char* pattern, const char* text, int p, int t)
{
    if (p < 0 || t < 0)
        return 0;
    Matcher matcher(pattern, text);
    return matcher.match(size_t(p), size_t(t));
}

const char* qgdoc_find_text(const char* pattern, const char* text, size_t* length, bool casefold,
                            bool accentfold)
{
    if (!pattern || !text || !*pattern || !*text)
        return nullptr;
    while (*pattern == '*' || is_space((unsigned char)*pattern))
        ++pattern;
    if (!*pattern)
        return nullptr;

    Folded pat, txt;
    if (!copy_bytes(pattern, false, &pat, false) || !copy_bytes(text, false, &txt, true)) {
        pat.release();
        return nullptr;
    }
    if (casefold) {
        refold(&pat, fold_case, false);
        refold(&txt, fold_case, true);
    }
    if (accentfold) {
        refold(&pat, fold_accents, false);
        refold(&txt, fold_accents, true);
    }

    size_t start = 0, end = 0;
    bool found = false;
    if (strpbrk(pattern, "?*/")) {
        Matcher matcher(pat.text, txt.text);
        for (; start < txt.length; ++start) {
            if (int e = matcher.match(0, start)) {
                end = size_t(e);
                found = true;
                break;
            }
        }
    } else if (const char* at = strstr(txt.text, pat.text)) {
        start = size_t(at - txt.text);
        end = start + pat.length;
        found = true;
    }

    const char* result = nullptr;
    if (found) {
        // A hit covers whole characters of the unfolded text, at least one,
        // even when it lies inside the folded form of a single character.
        size_t from = txt.origin[start];
        size_t last = txt.origin[end > start ? end - 1 : start];
        size_t to = last + size_t(char_length(text + last));
        result = text + from;
        if (length)
            *length = to - from;
    }
    pat.release();
    txt.release();
    return result;
}
