// Text search of the help engine: UTF-8 decoding, folding, wildcard matching,
// finding text in paragraphs, and text slices.
#include <qgdoc.h>
#include <qgdoc_internal.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

struct Decoded {
    const char* text;
    uint32_t code;
    int length;
    bool valid;
};

// A malformed sequence decodes as its lead byte with length 1 and valid false; the empty string
// gives code 0 and length 0.
TEST(Utf8Decode, FollowsTheWellFormedSequenceTable)
{
    const Decoded cases[] = {
        {"", 0, 0, false},
        {"A", 0x41, 1, true},
        {"\x7F", 0x7F, 1, true},
        {"\xC3\xA9x", 0xE9, 2, true},
        {"\xE2\x82\xAC", 0x20AC, 3, true},
        {"\xED\x9F\xBF", 0xD7FF, 3, true},         // last code point before the surrogates
        {"\xEE\x80\x80", 0xE000, 3, true},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        {"\xC0\xAF", 0xC0, 1, false},               // overlong forms
        {"\xC1\xBF", 0xC1, 1, false},
        {"\xE0\x80\xAF", 0xE0, 1, false},
        {"\xE0\x9F\xBF", 0xE0, 1, false},
        {"\xF0\x80\x80\xAF", 0xF0, 1, false},
        {"\xF0\x8F\xBF\xBF", 0xF0, 1, false},
        {"\xED\xA0\x80", 0xED, 1, false},           // surrogates
        {"\xED\xBF\xBF", 0xED, 1, false},
        {"\xF4\x90\x80\x80", 0xF4, 1, false},       // above U+10FFFF
        {"\xF5\x80\x80\x80", 0xF5, 1, false},
        {"\xFF", 0xFF, 1, false},
        {"\x80", 0x80, 1, false},                   // lone continuation byte
        {"\xC3", 0xC3, 1, false},                   // truncated sequences
        {"\xE2\x82", 0xE2, 1, false},
        {"\xF0\x9F\x98", 0xF0, 1, false},
        {"\xE2\x82x", 0xE2, 1, false},
    };
    for (const Decoded& c : cases) {
        // Outputs start at values the decoder must overwrite: -1, and the opposite of the expected
        // flag.
        int length = -1;
        bool valid = !c.valid;
        uint32_t code = qgdoc_utf8_decode(c.text, &length, &valid);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
        EXPECT_EQ(valid, c.valid) << c.text;
    }
}

struct Fold {
    const char* text;
    const char* expected;   // null: the fold fails
};

std::string take(char* s)
{
    std::string r = s ? s : "<null>";
    free(s);
    return r;
}

TEST(Folding, CaseFoldUsesTheTableForNonAsciiTexts)
{
    // Valid non-ASCII texts fold through the table; a lower-case character is left as it is.
    const Fold cases[] = {
        {"Hello WORLD 42", "hello world 42"},
        {"\xC3\x80\xC3\x89\xC3\x8E\xC3\x95\xC3\x9C", "\xC3\xA0\xC3\xA9\xC3\xAE\xC3\xB5\xC3\xBC"},
        {"Stra\xC3\x9F" "e", "stra\xC3\x9F" "e"},
        {"\xC4\x90\xC3\x90\xC3\x87\xC3\x91\xC3\x9D", "\xC4\x91\xC3\xB0\xC3\xA7\xC3\xB1\xC3\xBD"},
        {"\xC5\x81\xC3\x84", "\xC5\x81\xC3\xA4"},            // a letter outside the table keeps its case
        {"AB\xFF" "C\xC3\x89", "ab\xFF" "c\xC3\x89"},       // invalid text: ASCII letters only
        {"", ""},
    };
    for (const Fold& c : cases)
        EXPECT_EQ(take(qgdoc_casefold(c.text)), c.expected) << c.text;
}

TEST(Folding, AccentFoldKeepsCaseAndSpellsSharpS)
{
    // Case is kept and only accents go. A malformed text fails, which take turns into "<null>".
    const Fold cases[] = {
        {"\xC3\x89" "clair", "Eclair"},
        {"\xC3\xA9" "clair", "eclair"},
        {"Stra\xC3\x9F" "e", "Strasze"},
        {"\xC3\x85\xC3\xA5\xC3\x90\xC3\xB0\xC4\x90\xC4\x91\xC3\x9D\xC3\xBD", "AaDdDdYy"},
        {"\xC3\xBF\xC5\x81", "\xC3\xBF\xC5\x81"},            // not in the table
        {"plain", "plain"},
        {"bad \xC3", nullptr},
    };
    for (const Fold& c : cases)
        EXPECT_EQ(take(qgdoc_accentfold(c.text)), c.expected ? c.expected : "<null>") << c.text;
}

// offset and length refer to the unfolded text.
struct Find {
    const char* pattern;
    const char* text;
    bool casefold;
    bool accentfold;
    int offset;             // -1: not found
    size_t length;
};

TEST(FindText, ReportsHitsInTheUnfoldedText)
{
    const char* eclair = "\xC3\x89" "clair";
    const char* strasse = "Stra\xC3\x9F" "e";
    // "e" matches the 2-byte accented capital only with both folds on. "strasse" fails because the
    // sharp s folds to "sz". "B?r" has ? take a whole 2-byte character, giving length 4. "/x"
    // needs a space or punctuation where it starts, so in "a, x" the hit starts at the comma and
    // covers 3 bytes.
    const Find cases[] = {
        {"clair", eclair, false, true, 2, 5},
        {"e", eclair, true, true, 0, 2},
        {"e", eclair, false, true, -1, 0},
        {"strasze", strasse, true, true, 0, 7},
        {"strasse", strasse, true, true, -1, 0},
        // A hit inside the folded form of one character covers that character.
        {"z", strasse, true, true, 4, 2},
        {"stras", strasse, true, true, 0, 6},                // ends inside the folded sharp s
        {"s", "\xC3\x9F", false, true, 0, 2},
        {"sz", strasse, false, true, 4, 2},
        {"str*e", strasse, true, true, 0, 7},
        {"HELLO", "say hello", true, false, 4, 5},
        {"HELLO", "say hello", false, false, -1, 0},
        {"  *lo", "hello", false, false, 3, 2},
        {"a*", "xa", false, false, 1, 1},
        {"b?d", "abcd", false, false, 1, 3},
        {"B?r", "B\xC3\xA4r", false, false, 0, 4},
        {"/x", "x", false, false, -1, 0},
        {"/x", "a, x", false, false, 1, 3},
        {"a/b", "a  -b", false, false, 0, 5},
        {"a b", "a  -b", false, false, -1, 0},   // no wildcard: a plain substring
        {"** ", "abc", false, false, -1, 0},
        {"", "abc", false, false, -1, 0},
        {"abc", "", false, false, -1, 0},
        {"x", "\xFF" "x", true, true, 1, 1},                 // invalid text still searched
    };
    for (const Find& c : cases) {
        // Preset so that a hit must overwrite it; it is checked only on hits.
        size_t length = 99;
        const char* hit = qgdoc_find_text(c.pattern, c.text, &length, c.casefold, c.accentfold);
        std::string what = std::string(c.pattern) + " in " + c.text;
        if (c.offset < 0) {
            EXPECT_EQ(hit, nullptr) << what;
        } else {
            ASSERT_NE(hit, nullptr) << what;
            EXPECT_EQ(hit - c.text, c.offset) << what;
            EXPECT_EQ(length, c.length) << what;
        }
    }
    // A null pattern or text gives null, and a null length pointer is accepted.
    EXPECT_EQ(qgdoc_find_text(nullptr, "abc", nullptr, false, false), nullptr);
    EXPECT_EQ(qgdoc_find_text("a", nullptr, nullptr, false, false), nullptr);
}

TEST(SearchParagraph, EveryHitAdvancesTheSearch)
{
    struct Case {
        const char* pattern;
        const char* text;
        std::vector<std::pair<uint32_t, uint32_t>> hits;   // offset, length
    };
    // With both folds on, "z" hits at offsets 2 and 10, each covering a whole 2-byte character.
    // "aa" in "aaaaa" does not overlap its hits.
    const Case cases[] = {
        {"aa", "aaaaa", {{0, 2}, {2, 2}}},
        {"z", "Ma\xC3\x9F" "e Stra\xC3\x9F" "e", {{2, 2}, {10, 2}}},
        {"s", "\xC3\x9F\xC3\x9F", {{0, 2}, {2, 2}}},
        {"e", "eee", {{0, 1}, {1, 1}, {2, 1}}},
        {"q", "abc", {}},
    };
    for (const Case& c : cases) {
        QG_SEARCHHIT hits{};
        int n = qgdoc_search_paragraph(&hits, 7, 3, c.pattern, c.text, true, true);
        EXPECT_EQ(size_t(n), c.hits.size()) << c.text;
        size_t i = 0;
        // Topic 7 is the one passed to the paragraph search; each hit keeps paragraph 3.
        for (QG_SEARCHHIT* h = qgdoc_search_find(&hits, 7); h; h = qgdoc_search_next(h), ++i) {
            ASSERT_LT(i, c.hits.size()) << c.text;
            EXPECT_EQ(h->paragraph, 3);
            EXPECT_EQ(h->offset, c.hits[i].first) << c.text;
            EXPECT_EQ(h->length, c.hits[i].second) << c.text;
        }
        qgdoc_search_clear(&hits);
    }
}

struct MatchCase {
    const char* pattern;
    const char* text;
    // Start indexes into pattern and text.
    int p, t;
    // Index just past the match in the text; 0 means no match.
    int end;
};

TEST(WildcardMatch, FollowsTheMatchingRules)
{
    // An empty pattern returns its start, so 1 here. A star takes the fewest characters. "/" needs
    // spaces or punctuation, or the text's end, and eats the whole run. A run of spaces in the
    // pattern counts as one separator. Indexes past the text, or negative, give 0.
    const MatchCase cases[] = {
        {"", "abc", 0, 1, 1},
        {"a*", "a", 0, 0, 1},
        {"a*", "abc", 0, 0, 1},            // a trailing star adds nothing
        {"a*c", "abcbc", 0, 0, 3},         // shortest match
        {"*b", "abab", 0, 0, 2},
        {"a**b", "axxb", 0, 0, 4},
        {"a*b", "a", 0, 0, 0},
        {"a/b", "a, b", 0, 0, 4},
        {"a/b", "ab", 0, 0, 0},
        {"a/", "a", 0, 0, 1},
        {"a   b", "a.b", 0, 0, 3},
        {"?", "\xC3\xA9", 0, 0, 2},
        {"?b", "b", 0, 0, 0},
        {"\xC3\xA9", "\xC3\xA9", 0, 0, 2},
        {"xab", "ab", 1, 0, 2},            // pattern and text indexes
        {"ab", "ab", 0, 5, 0},             // an index past the text
        {"ab", "ab", -1, 0, 0},
        {"ab", "ab", 0, -3, 0},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(qgdoc_match(c.pattern, c.text, c.p, c.t), c.end) << c.pattern << " / " << c.text;
}

// The matching rules written down directly, exponential with several stars.
int reference_match(const std::string& pat, const std::string& txt, size_t p, size_t t)
{
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    // Only ASCII bytes count as punctuation.
    auto punct = [](char c) { return (unsigned char)c < 0x80 && ispunct((unsigned char)c); };
    if (p == pat.size())
        return int(t);
    if (pat[p] == '*') {
        while (p < pat.size() && pat[p] == '*')
            ++p;
        if (p == pat.size())
            return int(t);
        // Starts are tried from t forward by whole characters, and the first success, the shortest
        // match, is returned.
        for (size_t u = t; u < txt.size();) {
            if (int r = reference_match(pat, txt, p, u))
                return r;
            int n;
            qgdoc_utf8_decode(txt.c_str() + u, &n, nullptr);
            u += size_t(n);
        }
        return 0;
    }
    if (pat[p] == '/' || pat[p] == ' ') {
        ++p;
        while (p < pat.size() && space(pat[p]))
            ++p;
        // A separator fails only when the text has a character left and it is neither space nor
        // punctuation; otherwise the whole run is consumed.
        if (t < txt.size() && !space(txt[t]) && !punct(txt[t]))
            return 0;
        while (t < txt.size() && (space(txt[t]) || punct(txt[t])))
            ++t;
        return reference_match(pat, txt, p, t);
    }
    if (t == txt.size())
        return 0;
    int pl, tl;
    uint32_t pc = qgdoc_utf8_decode(pat.c_str() + p, &pl, nullptr);
    uint32_t tc = qgdoc_utf8_decode(txt.c_str() + t, &tl, nullptr);
    // "?" matches any character; malformed bytes decode as their lead byte, so they compare one
    // byte at a time.
    if (pat[p] != '?' && pc != tc)
        return 0;
    return reference_match(pat, txt, p + size_t(pl), t + size_t(tl));
}

TEST(WildcardMatch, GivesTheResultsOfTheDirectRules)
{
    std::mt19937 random(2200);
    // Small alphabets make stars, separators and punctuation meet often.
    const std::string pattern_alphabet = "ab*?/ ";
    const std::string text_alphabet = "ab ,";
    for (int round = 0; round < 3000; ++round) {
        std::string pattern, text;
        for (int i = int(random() % 7); i > 0; --i)
            pattern += pattern_alphabet[random() % pattern_alphabet.size()];
        for (int i = int(random() % 9); i > 0; --i)
            text += text_alphabet[random() % text_alphabet.size()];
        // One text in four gets a two-byte character at a random position.
        if (random() % 4 == 0)
            text.insert(random() % (text.size() + 1), "\xC3\xA9");
        // Every start index is checked, including the text's end.
        for (size_t t = 0; t <= text.size(); ++t)
            ASSERT_EQ(qgdoc_match(pattern.c_str(), text.c_str(), 0, int(t)),
                      reference_match(pattern, text, 0, t))
                << "pattern '" << pattern << "' text '" << text << "' at " << t;
    }
}

TEST(WildcardMatch, ManyStarsStayFast)
{
    std::string text(4000, 'a');
    // Tried at every position by a search; without remembering results each
    // try would take exponential time.
    EXPECT_EQ(qgdoc_find_text("a*a*a*a*a*a*a*a*a*a*a*a*b", text.c_str(), nullptr, false, false), nullptr);
    text += "b";
    size_t length = 0;
    // With a trailing "b", the first start already matches, and the hit spans the whole 4001-byte
    // text.
    const char* hit = qgdoc_find_text("a*a*a*a*a*a*a*a*a*a*a*a*b", text.c_str(), &length, false, false);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit, text.c_str());
    EXPECT_EQ(length, text.size());
}

struct SliceCase {
    const char* text;
    int start, stop;
    // The last field is the offset compared with stop: a soft-hyphen code at 4 adds "-" to a slice
    // that ends at 4, and one at 5 does not.
    QG_FMTCODE code;
    const char* expected;
};

TEST(TextSlice, CopiesPiecesWithSoftHyphens)
{
    // Start and stop are clamped to the text; start after stop gives an empty slice.
    const SliceCase cases[] = {
        {"softhyphen", 0, 4, {QFMT_SOFTHYPHEN, 0, 0, 4}, "soft-"},
        {"softhyphen", 4, 10, {QFMT_SOFTHYPHEN, 0, 0, 4}, "hyphen"},
        {"softhyphen", 0, 4, {QFMT_NOBREAK, 0, 0, 4}, "soft"},
        {"softhyphen", 0, 4, {QFMT_SOFTHYPHEN, 0, 0, 5}, "soft"},
        {"abc", 2, 1, {QFMT_END, 0, 0, 3}, ""},
        {"abc", 1, 50, {QFMT_END, 0, 0, 3}, "bc"},          // stops at the text's end
        {"abc", -4, 2, {QFMT_END, 0, 0, 3}, "ab"},
        {"abc", 9, 12, {QFMT_END, 0, 0, 3}, ""},
    };
    for (const SliceCase& c : cases)
        EXPECT_STREQ(qgdoc_text_slice(c.text, c.start, c.stop, &c.code), c.expected);
    // A null code gives a plain slice.
    EXPECT_STREQ(qgdoc_text_slice("abc", 0, 2, nullptr), "ab");
    EXPECT_EQ(qgdoc_text_slice(nullptr, -1, -1, nullptr), nullptr);
    // The null-text call released the shared buffer, so the capacity reads 0.
    EXPECT_EQ(qgdoc_text_slice_capacity(), 0u);
}

// Slices share one buffer. It starts at 64 bytes and doubles until it holds length + 2 bytes. So
// 62 fits in 64, 63 needs 128, 127 needs 256, and 300 needs 512.
TEST(TextSlice, BufferDoublesFrom64Bytes)
{
    const std::string text(300, 'x');
    const struct {
        int length;
        size_t capacity;
    } cases[] = {{0, 64}, {62, 64}, {63, 128}, {126, 128}, {127, 256}, {300, 512}};
    for (const auto& c : cases) {
        const char* slice = qgdoc_text_slice(text.c_str(), 0, c.length, nullptr);
        ASSERT_NE(slice, nullptr);
        EXPECT_EQ(strlen(slice), size_t(c.length));
        EXPECT_EQ(qgdoc_text_slice_capacity(), c.capacity) << c.length;
    }
    // Releases the buffer, so later tests again start from capacity 0.
    qgdoc_text_slice(nullptr, -1, -1, nullptr);
}

} // namespace
