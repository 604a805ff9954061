// Text search: UTF-8 decoding, wildcard matching, finding a pattern in a
// paragraph text, and the list of search hits.
//
// A search folds each paragraph once and finds every match in that one
// folded copy, so its cost grows with the length of the text and the number
// of hits, never with their product. The hits are those of searching the
// rest of the text afresh after every match.
#include "qgdoc.h"
#include "qgdoc_fold.h"
#include "qgdoc_list.h"
#include "utf8.h"

#include <stdlib.h>
#include <string.h>

namespace {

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

// Wildcard matcher. The result of matching the pattern after a run of stars
// from a text position depends on nothing else, so it is remembered: with
// several stars the work stays proportional to pattern times text length.
class Matcher {
public:
    Matcher() = default;
    Matcher(const char* pattern, const char* text) { attach(pattern, text); }
    ~Matcher() { release(); }
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    // Matches the pattern in this text from now on, forgetting what was
    // remembered of another text.
    void attach(const char* pattern, const char* text)
    {
        release();
        pattern_ = pattern;
        text_ = text;
        plen_ = strlen(pattern);
        tlen_ = strlen(text);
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
                release();
            }
        }
    }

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

    void release()
    {
        free(slot_);
        free(memo_);
        slot_ = nullptr;
        memo_ = nullptr;
    }

    const char* pattern_ = "";
    const char* text_ = "";
    size_t plen_ = 0;
    size_t tlen_ = 0;
    int* slot_ = nullptr;
    int* memo_ = nullptr;
};


// A pattern as the search uses it: leading stars and blanks dropped, folded
// as the text will be, and whether it holds wildcards.
class SearchPattern {
public:
    SearchPattern(const char* pattern, bool casefold, bool accentfold)
        : casefold_(casefold), accentfold_(accentfold)
    {
        if (!pattern)
            return;
        while (*pattern == '*' || is_space((unsigned char)*pattern))
            ++pattern;
        if (!*pattern)
            return;
        wildcard_ = strpbrk(pattern, "?*/") != nullptr;
        size_t n = strlen(pattern);
        // Searched for in every paragraph: a short pattern needs no memory.
        folded_ = n < sizeof short_ ? short_ : static_cast<char*>(malloc(n + 1));
        if (!folded_)
            return;
        // The pattern folds by its own form, whatever the text's.
        bool folds = casefold || accentfold;
        QgFold fold{casefold, accentfold, !folds || qgdoc_last_invalid_end(pattern, n) == 0};
        length_ = qgdoc_fold_text(pattern, n, fold, folded_);
        folded_[length_] = 0;
    }
    ~SearchPattern()
    {
        if (folded_ != short_)
            free(folded_);
    }
    SearchPattern(const SearchPattern&) = delete;
    SearchPattern& operator=(const SearchPattern&) = delete;

    bool usable() const { return folded_ && length_ > 0; }
    const char* folded() const { return folded_; }
    size_t length() const { return length_; }
    bool wildcard() const { return wildcard_; }
    bool casefold() const { return casefold_; }
    bool accentfold() const { return accentfold_; }

private:
    bool casefold_, accentfold_;
    bool wildcard_ = false;
    char* folded_ = nullptr;
    size_t length_ = 0;
    char short_[64];
};

// The matches of a pattern in one text, one after the other, each search
// starting where the previous match ended.
//
// The rest of the text is folded once and searched as a whole. Every
// character folds on its own, so searching that fold from the folded
// position of a character is searching the fold of the text from that
// character. Only the form of the rest decides how it folds (a malformed
// sequence in it keeps the fold table out), which changes at most once,
// when the search passes the last malformed sequence; the rest is folded
// again then.
class TextSearch {
public:
    TextSearch(const SearchPattern& pattern, const char* text) : pattern_(pattern), text_(text)
    {
        bool folds = pattern.casefold() || pattern.accentfold();
        if (!folds && !pattern.wildcard()) {
            // A plain search runs on the text itself, as strstr would.
            plain_ = true;
            hay_ = text;
            done_ = !*text || !pattern.usable();
            return;
        }
        length_ = strlen(text);
        invalid_end_ = folds ? qgdoc_last_invalid_end(text, length_) : 0;
        done_ = length_ == 0 || !pattern.usable() || !fold_from(0);
    }
    ~TextSearch() { free(buffer_); }
    TextSearch(const TextSearch&) = delete;
    TextSearch& operator=(const TextSearch&) = delete;

    // The next match as its offset and length in bytes of the text; false
    // when there is none.
    bool next(size_t* offset, size_t* length)
    {
        size_t first, end;
        if (done_ || !find(&first, &end)) {
            done_ = true;
            return false;
        }
        // A match covers whole characters of the text, at least one, even
        // when it starts or ends inside the fold of one character.
        size_t start = character_at(first);
        size_t last = character_at(end > first ? end - 1 : first);
        int n, folded;
        qgdoc_fold_char(text_ + base_ + last, fold_, &n, &folded);
        *offset = base_ + start;
        *length = last + size_t(n) - start;

        size_t after = base_ + last + size_t(n);
        if (plain_ ? !text_[after] : after >= length_)
            done_ = true;
        else if (!fold_.valid && after >= invalid_end_)
            done_ = !fold_from(after);
        else
            search_from_ = folded_at_ + size_t(folded);
        return true;
    }

private:
    // Prepares the search of the text from `from`, a character boundary.
    bool fold_from(size_t from)
    {
        base_ = from;
        fold_ = QgFold{pattern_.casefold(), pattern_.accentfold(), from >= invalid_end_};
        if (fold_.identity()) {
            hay_ = text_ + from;
            hay_length_ = length_ - from;
        } else {
            if (!buffer_)
                buffer_ = static_cast<char*>(malloc(length_ - from + 1));
            if (!buffer_)
                return false;
            hay_length_ = qgdoc_fold_text(text_ + from, length_ - from, fold_, buffer_);
            buffer_[hay_length_] = 0;
            hay_ = buffer_;
        }
        if (pattern_.wildcard())
            matcher_.attach(pattern_.folded(), hay_);
        at_ = folded_at_ = search_from_ = 0;
        return true;
    }

    // The first match in the folded rest at or after search_from_, as the
    // folded bytes [first, end).
    bool find(size_t* first, size_t* end) const
    {
        if (pattern_.wildcard()) {
            for (size_t t = search_from_; t < hay_length_; ++t) {
                if (int e = matcher_.match(0, t)) {
                    *first = t;
                    *end = size_t(e);
                    return true;
                }
            }
            return false;
        }
        if (plain_) {
            const char* at = strstr(hay_ + search_from_, pattern_.folded());
            if (!at)
                return false;
            *first = size_t(at - hay_);
            *end = *first + pattern_.length();
            return true;
        }
        if (search_from_ >= hay_length_)
            return false;
        const void* at = memmem(hay_ + search_from_, hay_length_ - search_from_,
                                pattern_.folded(), pattern_.length());
        if (!at)
            return false;
        *first = size_t(static_cast<const char*>(at) - hay_);
        *end = *first + pattern_.length();
        return true;
    }

    // The character of the rest (its offset from base_) whose fold holds
    // folded byte `target`. Matches come in order, so the walk goes on from
    // where the previous one stopped and covers the text once in all.
    size_t character_at(size_t target)
    {
        const char* rest = text_ + base_;
        if (fold_.identity() && target > at_) {
            // Unfolded, an ASCII byte is a character of its own and the byte
            // after it starts one: the walk starts at the last such boundary.
            size_t p = target;
            while (p > at_ && (unsigned char)rest[p] >= 0x80 && (unsigned char)rest[p - 1] >= 0x80)
                --p;
            at_ = folded_at_ = p;
        }
        for (;;) {
            if ((unsigned char)rest[at_] < 0x80) {
                // A run of ASCII folds byte for byte.
                if (folded_at_ == target)
                    return at_;
                size_t k = 1, room = target - folded_at_;
                while (k < room && (unsigned char)rest[at_ + k] < 0x80)
                    ++k;
                at_ += k;
                folded_at_ += k;
                continue;
            }
            int n, folded;
            qgdoc_fold_char(rest + at_, fold_, &n, &folded);
            if (folded_at_ + size_t(folded) > target)
                return at_;
            at_ += size_t(n);
            folded_at_ += size_t(folded);
        }
    }

    const SearchPattern& pattern_;
    const char* text_;
    bool plain_ = false;           // no folds, no wildcards: the text is searched as it is
    size_t length_ = 0;
    size_t invalid_end_ = 0;
    bool done_ = false;

    size_t base_ = 0;              // where in the text the folded rest starts
    QgFold fold_{false, false, true};
    const char* hay_ = nullptr;    // the folded rest, ending with a zero byte
    size_t hay_length_ = 0;
    char* buffer_ = nullptr;       // holds the folded rest when it differs
    Matcher matcher_;
    size_t search_from_ = 0;       // in the folded rest

    // A character boundary of the rest: its offset from base_ and where its
    // fold starts in the folded rest.
    size_t at_ = 0;
    size_t folded_at_ = 0;
};

// The hit list's head has no room for its tail, and one search appends tens
// of thousands of hits: the engine remembers where the last append to a list
// ended. A list is only ever changed through these functions, and it is
// known still to end there while its first entry is the one seen then.
struct HitListTail {
    const QG_SEARCHHIT* head = nullptr;
    const QG_SEARCHHIT* first = nullptr;
    QG_SEARCHHIT* tail = nullptr;
} last_append;

QG_SEARCHHIT* new_hit(int32_t topic, int32_t paragraph, uint32_t offset, uint32_t length)
{
    QG_SEARCHHIT* e = static_cast<QG_SEARCHHIT*>(malloc(sizeof *e));
    if (e)
        *e = QG_SEARCHHIT{nullptr, topic, paragraph, offset, length, 0};
    return e;
}

QG_SEARCHHIT* tail_of(QG_SEARCHHIT* list)
{
    QG_SEARCHHIT* tail = list;
    if (last_append.head == list && list->next && list->next == last_append.first)
        tail = last_append.tail;
    while (tail->next)
        tail = tail->next;
    return tail;
}

} // namespace

uint32_t qgdoc_utf8_decode(const char* text, int* length, bool* valid)
{
    return utf8_decode_text(text, length, valid);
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
    SearchPattern search_pattern(pattern, casefold, accentfold);
    TextSearch search(search_pattern, text);
    size_t offset, n;
    if (!search.next(&offset, &n))
        return nullptr;
    if (length)
        *length = n;
    return text + offset;
}

// ---------------------------------------------------------------------------
// Search hits

bool qgdoc_search_add(QG_SEARCHHIT* list, int32_t topic, int32_t paragraph, uint32_t offset,
                      uint32_t length)
{
    QG_SEARCHHIT* e = new_hit(topic, paragraph, offset, length);
    if (!e)
        return false;
    tail_of(list)->next = e;
    last_append = HitListTail{list, list->next, e};
    return true;
}

int qgdoc_search_paragraph(QG_SEARCHHIT* list, int32_t topic, int32_t paragraph,
                           const char* pattern, const char* text, bool casefold,
                           bool accentfold)
{
    if (!pattern || !text)
        return 0;
    SearchPattern search_pattern(pattern, casefold, accentfold);
    TextSearch search(search_pattern, text);
    int hits = 0;
    QG_SEARCHHIT* tail = nullptr;
    size_t offset, length;
    while (search.next(&offset, &length)) {
        QG_SEARCHHIT* e = new_hit(topic, paragraph, uint32_t(offset), uint32_t(length));
        if (!e)
            break;
        if (!tail)
            tail = tail_of(list);
        tail->next = e;
        tail = e;
        ++hits;
    }
    if (tail)
        last_append = HitListTail{list, list->next, tail};
    return hits;
}

QG_SEARCHHIT* qgdoc_search_find(const QG_SEARCHHIT* list, int32_t topic)
{
    for (QG_SEARCHHIT* e = list->next; e; e = e->next) {
        if (topic == -1 || e->topic == topic)
            return e;
    }
    return nullptr;
}

QG_SEARCHHIT* qgdoc_search_next(const QG_SEARCHHIT* hit)
{
    return hit ? hit->next : nullptr;
}

void qgdoc_search_clear(QG_SEARCHHIT* list)
{
    if (last_append.head == list)
        last_append = HitListTail();
    qgdoc_free_list(list, [](QG_SEARCHHIT*) {});
}
