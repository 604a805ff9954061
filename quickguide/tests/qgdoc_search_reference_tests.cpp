// The search as it was before it was made linear, kept word for word as the
// reference: the fast search must give exactly its hits, offsets and lengths
// (and its folds) on every text, malformed ones included.
#include <qgdoc.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

namespace reference {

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
// map_columns tries the rows in order and takes the first whose source column is a prefix of the
// text; an empty entry never matches. Columns: 0 upper, 1 lower, 2 upper without accent, 3 lower
// without accent. So the row with empty upper-case entries is only used when mapping from column
// 1, e.g. lower to unaccented lower, where its one character becomes two bytes.
static_assert(sizeof fold_table / sizeof fold_table[0] == 55, "the fold table has 55 rows");


// ASCII space plus bytes 9 to 13 (tab through carriage return).
bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Byte length of the character at s as the engine's decoder reports it; the decode tests give 1
// for a malformed lead byte, so loops that add it always move forward.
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
    // origin has length + 1 slots when requested, and stays null otherwise.
    size_t* origin = nullptr;

    // Frees both buffers and nulls the pointers, so a second release does nothing; length is left
    // as it was.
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
    // Pass 0 only counts the output bytes and allocates; pass 1 runs the same matching and writes.
    // The buffers therefore fit exactly. Example: "Strasse" spelled with a sharp s is 7 bytes;
    // mapping column 1 to 3 writes the sharp s as "sz", also giving 7 bytes.
    for (int pass = 0; pass < 2; ++pass) {
        size_t n = 0;
        for (const char* s = text; *s;) {
            int length = char_length(s);
            const char* emit = s;
            int emitted = length;
            // Characters that no row matches are copied unchanged; for malformed bytes char_length
            // gives 1.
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
                    // Every byte written for one character records that character's start, e.g.
                    // both bytes of "sz" record offset 4.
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
            // On failure both buffers are freed and out is left empty.
            if (!out->text || (origin && !out->origin)) {
                out->release();
                return false;
            }
        }
    }
    // Written after pass 1, into the extra byte allocated in pass 0.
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
    // Copies length + 1 bytes, terminator included.
    for (size_t i = 0; i <= out->length; ++i) {
        char c = text[i];
        // Only ASCII letters are lowered; other bytes are copied as they are.
        out->text[i] = lower && c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    if (origin) {
        // Each byte of a multi-byte character maps to the character's first byte; a malformed byte
        // is a character of length 1.
        for (size_t i = 0; i < out->length;) {
            int length = char_length(text + i);
            for (int k = 0; k < length; ++k)
                out->origin[i + k] = i;
            i += size_t(length);
        }
    }
    return true;
}

// Stops with false at the first malformed sequence, and sets *ascii false if any character is
// longer than one byte. *ascii covers the whole text only when the result is true.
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

// Valid non-ASCII text is mapped upper to lower through the table. ASCII-only or malformed text
// only has its ASCII capitals lowered, so malformed text keeps any non-ASCII capitals.
bool fold_case(const char* text, Folded* out, bool origin)
{
    bool ascii;
    if (all_valid(text, &ascii) && !ascii)
        return map_columns(text, 0, 1, out, origin);
    return copy_bytes(text, true, out, origin);
}

// Malformed text fails. Otherwise case is kept in two table passes: upper to unaccented upper,
// then, over that result, lower to unaccented lower.
bool fold_accents(const char* text, Folded* out, bool origin)
{
    bool ascii;
    if (!all_valid(text, &ascii))
        return false;
    Folded upper;
    if (!map_columns(text, 0, 2, &upper, origin))
        return false;
    Folded lower;
    // If the second pass runs out of memory, the first pass's copy is returned.
    if (!map_columns(upper.text, 1, 3, &lower, origin)) {
        *out = upper;
        return true;
    }
    // lower.origin holds offsets into upper.text; sending them through upper.origin turns them
    // into offsets into the original text.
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


// Returns a malloc'd string for the caller to free, or null when folding fails.
char* casefold(const char* text)
{
    Folded out;
    return fold_case(text, &out, false) ? out.text : nullptr;
}

char* accentfold(const char* text)
{
    Folded out;
    return fold_accents(text, &out, false) ? out.text : nullptr;
}

// Returns a pointer into text, not into a copy. The pattern and text are copied, and only the text
// copy keeps origins. Both are folded as asked, then searched with qgdoc_match or strstr. The hit
// is mapped back through the origins to whole characters of the unfolded text.
const char* find_text(const char* pattern, const char* text, size_t* length, bool casefold,
                            bool accentfold)
{
    if (!pattern || !text || !*pattern || !*text)
        return nullptr;
    // Leading stars and spaces are dropped, so "  *lo" searches for "lo"; a pattern made only of
    // these gives no hit.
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
    // The original pattern decides between wildcard matching and a plain substring search, so a
    // space with no ?, * or / is matched literally.
    if (strpbrk(pattern, "?*/")) {
        // Every byte of the folded text is tried as a start, in order; the first nonzero end that
        // qgdoc_match returns is taken.
        for (; start < txt.length; ++start) {
            if (int e = qgdoc_match(pat.text, txt.text, 0, int(start))) {
                end = size_t(e);
                found = true;
                break;
            }
        }
    } else if (const char* at = strstr(txt.text, pat.text)) {
        start = size_t(at - txt.text);
        // end is one past the last matched byte.
        end = start + pat.length;
        found = true;
    }

    const char* result = nullptr;
    if (found) {
        // A hit covers whole characters of the unfolded text, at least one,
        // even when it lies inside the folded form of a single character.
        size_t from = txt.origin[start];
        // For an empty match (end == start) the character at start is used, so at least one
        // character is covered.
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

// The paragraph search: every match, each search starting after the last.
std::vector<std::pair<uint32_t, uint32_t>> search_paragraph(const char* pattern, const char* text,
                                                             bool casefold, bool accentfold)
{
    std::vector<std::pair<uint32_t, uint32_t>> hits;
    const char* from = text;
    size_t length = 0;
    while (const char* match = find_text(pattern, from, &length, casefold, accentfold)) {
        hits.push_back({uint32_t(match - text), uint32_t(length)});
        from = match + (length ? length : 1);
        if (!*from)
            break;
    }
    return hits;
}

} // namespace reference

// The last five pieces are malformed, and the long-paragraph test drops them by removing end() -
// 5.
const std::vector<std::string> kTextPieces = {
    "a", "A", "e", "E", "s", "S", "z", "Z", "x", " ", ",", "-", "?",
    "\xC3\x9F", "\xC3\xA9", "\xC3\x89", "\xC3\xA0", "\xC3\x80", "\xC5\x81", "\xC3\xBF",
    "\xC4\x91", "\xC4\x90", "\xE2\x82\xAC",
    "\xFF", "\xC3", "\xE2\x82", "\xA9", "\xED\xA0\x80",   // malformed
};
// Wildcards and malformed bytes are included, so both search branches run and patterns can fail to
// decode.
const std::vector<std::string> kPatternPieces = {
    "a", "A", "e", "E", "s", "S", "z", "sz", "x", " ", "*", "?", "/",
    "\xC3\x9F", "\xC3\xA9", "\xC3\x89", "\xC3\x80", "\xA9", "\xFF", "\xC3",
};

// Joins count pieces picked by random() modulo the piece count; count 0 gives an empty text.
std::string random_text(std::mt19937& random, const std::vector<std::string>& pieces, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += pieces[random() % pieces.size()];
    return text;
}

// Runs the engine's paragraph search into a fresh list for topic 1, paragraph 2. It collects
// offset and length pairs in list order and checks the returned count against the list.
std::vector<std::pair<uint32_t, uint32_t>> search_paragraph(const std::string& pattern,
                                                             const std::string& text, bool casefold,
                                                             bool accentfold)
{
    QG_SEARCHHIT hits{};
    int n = qgdoc_search_paragraph(&hits, 1, 2, pattern.c_str(), text.c_str(), casefold, accentfold);
    std::vector<std::pair<uint32_t, uint32_t>> found;
    for (QG_SEARCHHIT* h = qgdoc_search_find(&hits, -1); h; h = qgdoc_search_next(h))
        found.push_back({h->offset, h->length});
    qgdoc_search_clear(&hits);
    EXPECT_EQ(size_t(n), found.size());
    return found;
}

// Takes ownership of a malloc'd result; null becomes "<null>", so two failed folds compare equal.
std::string take(char* s)
{
    std::string r = s ? s : "<null>";
    free(s);
    return r;
}

// Printable form of a text for failure messages.
std::string shown(const std::string& text)
{
    std::string out;
    char hex[8];
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

TEST(SearchReference, FoldsAsBefore)
{
    // Fixed seeds make each run draw the same texts, so a failure can be repeated.
    std::mt19937 random(2101);
    for (int round = 0; round < 3000; ++round) {
        // Texts of 0 to 11 pieces; the engine and the reference must give the same string, or must
        // both fail.
        std::string text = random_text(random, kTextPieces, random() % 12);
        ASSERT_EQ(take(qgdoc_casefold(text.c_str())), take(reference::casefold(text.c_str())))
            << shown(text);
        ASSERT_EQ(take(qgdoc_accentfold(text.c_str())), take(reference::accentfold(text.c_str())))
            << shown(text);
    }
}

TEST(SearchReference, FindsTheSameHitsAsBefore)
{
    std::mt19937 random(2102);
    for (int round = 0; round < 4000; ++round) {
        // Patterns of 1 to 3 pieces against texts of 0 to 23 pieces, with each fold flag drawn at
        // random.
        std::string pattern = random_text(random, kPatternPieces, 1 + random() % 3);
        std::string text = random_text(random, kTextPieces, random() % 24);
        bool casefold = random() % 2, accentfold = random() % 2;
        std::string what = "'" + shown(pattern) + "' in '" + shown(text) + "' case " +
                           std::to_string(casefold) + " accents " + std::to_string(accentfold);

        size_t length = 0, expected_length = 0;
        const char* hit = qgdoc_find_text(pattern.c_str(), text.c_str(), &length, casefold, accentfold);
        const char* expected =
            reference::find_text(pattern.c_str(), text.c_str(), &expected_length, casefold, accentfold);
        // Both pointers point into the same text buffer, so equal pointers mean equal offsets.
        ASSERT_EQ(hit, expected) << what;
        if (hit) {
            ASSERT_EQ(length, expected_length) << what;
        }

        ASSERT_EQ(search_paragraph(pattern, text, casefold, accentfold),
                  reference::search_paragraph(pattern.c_str(), text.c_str(), casefold, accentfold))
            << what;
    }
}

// Long paragraphs with many hits, malformed only in their first part: the
// search folds the rest again once it has passed the last malformed byte.
TEST(SearchReference, LongParagraphsGiveTheSameHitsAsBefore)
{
    std::mt19937 random(2103);
    // Every piece except the last five, which are the malformed ones.
    const std::vector<std::string> valid(kTextPieces.begin(), kTextPieces.end() - 5);
    for (int round = 0; round < 16; ++round) {
        // 200 pieces that may be malformed, then 800 that are all well formed.
        std::string text = random_text(random, kTextPieces, 200) + random_text(random, valid, 800);
        std::string pattern = random_text(random, kPatternPieces, 1 + random() % 2);
        // An 80-byte piece of the text itself.
        if (round % 4 == 3)
            pattern = text.substr(text.size() / 2, 80);   // longer than any short buffer
        // Over 16 rounds, each of the four flag combinations is used four times.
        bool casefold = round % 2, accentfold = round / 2 % 2;
        ASSERT_EQ(search_paragraph(pattern, text, casefold, accentfold),
                  reference::search_paragraph(pattern.c_str(), text.c_str(), casefold, accentfold))
            << "'" << shown(pattern) << "' case " << casefold << " accents " << accentfold;
    }
}

} // namespace
