// The help engine's run-time lists: history, link hot spots, variables and
// search hits.
#include <qgdoc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int32_t> topics(const QG_HISTORY& h)
{
    std::vector<int32_t> r;
    for (int i = 0; i < h.count; ++i)
        r.push_back(h.entries[i].topic);
    return r;
}

// A history step: push a topic ('p'), go back ('b') or forward ('f'), or get
// and remove an entry ('r'); `result` is what the call returns.
struct Step {
    // Any character other than 'p', 'b' or 'f' makes the test call qgdoc_history_get with removal.
    char op;
    // The topic to push, or the entry index for get; back and forward ignore it.
    int arg;
    int result;
};

// One scenario, run on a fresh history of capacity 16: its steps, then the topics and the current
// index expected afterwards.
struct HistoryCase {
    const char* name;
    std::vector<Step> steps;
    // Topics in array order, newest first, as topics() returns them.
    std::vector<int32_t> entries;
    // Index into entries of the current entry; 0 is the newest.
    int current;
};

TEST(History, Sequences)
{
    // Seventeen distinct pushes into a capacity-16 history; each push still returns 1 even when
    // the oldest entry has to be dropped.
    std::vector<Step> seventeen;
    for (int t = 1; t <= 17; ++t)
        seventeen.push_back({'p', t, 1});
    // Survivors newest first, 17 down to 2: topic 1, the oldest, fell off the end.
    std::vector<int32_t> newest16;
    for (int t = 17; t >= 2; --t)
        newest16.push_back(t);

    // Traces: after pushes 1, 2, 3 the entries are {3, 2, 1} with current 0; back makes current 1
    // (topic 2), so pushing 4 discards 3 and puts 4 in front. Back twice reaches index 2, a third
    // back fails, and forward returns to index 1. Removing index 1 after a back leaves {3, 1}.
    // -2147483647 - 1 spells INT_MIN, because 2147483648 alone is not an int literal.
    const HistoryCase cases[] = {
        {"pushes stack up", {{'p', 1, 1}, {'p', 2, 1}, {'p', 3, 1}}, {3, 2, 1}, 0},
        {"back then push drops the newer entries",
         {{'p', 1, 1}, {'p', 2, 1}, {'p', 3, 1}, {'b', 0, 1}, {'p', 4, 1}}, {4, 2, 1}, 0},
        {"a known topic moves to the front", {{'p', 1, 1}, {'p', 2, 1}, {'p', 1, 1}}, {1, 2}, 0},
        {"the current topic again changes nothing", {{'p', 1, 1}, {'p', 1, 1}}, {1}, 0},
        {"contents topic never enters", {{'p', -1, 0}, {'p', 5, 1}, {'p', -1, 0}}, {5}, 0},
        {"the 16 newest are kept", seventeen, newest16, 0},
        {"back and forward walk the entries",
         {{'p', 1, 1}, {'p', 2, 1}, {'p', 3, 1}, {'b', 0, 1}, {'b', 0, 1}, {'b', 0, 0}, {'f', 0, 1}},
         {3, 2, 1}, 1},
        {"forward at the newest fails", {{'p', 1, 1}, {'f', 0, 0}}, {1}, 0},
        {"back on an empty history fails", {{'b', 0, 0}, {'f', 0, 0}}, {}, 0},
        {"removing an entry makes entry 0 current",
         {{'p', 1, 1}, {'p', 2, 1}, {'p', 3, 1}, {'b', 0, 1}, {'r', 1, 1}}, {3, 1}, 0},
        {"indexes out of range change nothing",
         {{'p', 1, 1}, {'p', 2, 1}, {'r', 2, 0}, {'r', -1, 0}, {'r', 1000, 0}, {'r', -2147483647 - 1, 0}},
         {2, 1}, 0},
    };
    for (const HistoryCase& c : cases) {
        // Zero-initialised, so init finds no array and must allocate one.
        QG_HISTORY h{};
        ASSERT_EQ(qgdoc_history_init(&h, 16), 1);
        for (const Step& s : c.steps) {
            // Filled by back, forward and get; only the return codes are checked here.
            int32_t topic = 0, scroll = 0;
            // Ops other than 'p', 'b' and 'f' call get with removal (the true argument).
            int result = s.op == 'p' ? qgdoc_history_push(&h, s.arg)
                       : s.op == 'b' ? qgdoc_history_back(&h, &topic, &scroll)
                       : s.op == 'f' ? qgdoc_history_forward(&h, &topic, &scroll)
                                     : qgdoc_history_get(&h, s.arg, true, &topic, &scroll);
            EXPECT_EQ(result, s.result) << c.name << ": step " << s.op << s.arg;
        }
        EXPECT_EQ(topics(h), c.entries) << c.name;
        EXPECT_EQ(h.current, c.current) << c.name;
        EXPECT_EQ(qgdoc_history_count(&h), int(c.entries.size())) << c.name;
        // Free also resets the array pointer and the count, which the two checks below confirm.
        qgdoc_history_free(&h);
        EXPECT_EQ(h.entries, nullptr);
        EXPECT_EQ(h.count, 0);
    }
}

// Each entry keeps its own scroll position. set_scroll only succeeds for the current entry's
// topic, and back, forward and get hand that position back.
TEST(History, ScrollPositionsTravelWithTheirEntries)
{
    QG_HISTORY h{};
    ASSERT_EQ(qgdoc_history_init(&h, 16), 1);
    qgdoc_history_push(&h, 1);
    // Topic 1 is current right after its push, so 120 is stored with it.
    EXPECT_EQ(qgdoc_history_set_scroll(&h, 1, 120), 1);
    qgdoc_history_push(&h, 2);
    EXPECT_EQ(qgdoc_history_set_scroll(&h, 1, 999), 0);   // not the current entry
    EXPECT_EQ(qgdoc_history_set_scroll(&h, 2, 40), 1);

    int32_t topic = 0, scroll = 0;
    EXPECT_EQ(qgdoc_history_back(&h, nullptr, nullptr), 1);   // only a test
    // The test call left current at 0, the newest entry; the real back below moves it to 1.
    EXPECT_EQ(h.current, 0);
    EXPECT_EQ(qgdoc_history_back(&h, &topic, &scroll), 1);
    EXPECT_EQ(topic, 1);
    EXPECT_EQ(scroll, 120);
    EXPECT_EQ(qgdoc_history_forward(&h, nullptr, nullptr), 1);
    // Still 1: the real back moved current to index 1, which holds topic 1, and this test call did
    // not move it.
    EXPECT_EQ(h.current, 1);
    EXPECT_EQ(qgdoc_history_forward(&h, &topic, &scroll), 1);
    EXPECT_EQ(topic, 2);
    EXPECT_EQ(scroll, 40);

    // Without removal, get reads index 1 (topic 1) and keeps both entries; a null scroll output is
    // accepted.
    EXPECT_EQ(qgdoc_history_get(&h, 1, false, &topic, nullptr), 1);
    EXPECT_EQ(topic, 1);
    EXPECT_EQ(h.count, 2);
    // A new push of a present topic starts it at the top again.
    qgdoc_history_push(&h, 1);
    EXPECT_EQ(h.entries[0].topic, 1);
    // The earlier 120 is not carried over to the new front entry.
    EXPECT_EQ(h.entries[0].scroll, 0);
    qgdoc_history_free(&h);
}

// A zero-initialised history has no array, so every call returns 0, and init refuses capacity 0.
TEST(History, WithoutAnArrayNothingIsStored)
{
    QG_HISTORY h{};
    EXPECT_EQ(qgdoc_history_push(&h, 1), 0);
    EXPECT_EQ(qgdoc_history_set_scroll(&h, 1, 5), 0);
    EXPECT_EQ(qgdoc_history_get(&h, 0, true, nullptr, nullptr), 0);
    EXPECT_EQ(qgdoc_history_back(&h, nullptr, nullptr), 0);
    EXPECT_EQ(qgdoc_history_init(&h, 0), 0);

    ASSERT_EQ(qgdoc_history_init(&h, 4), 1);
    qgdoc_history_push(&h, 9);
    EXPECT_EQ(qgdoc_history_init(&h, 4), 1);   // an array of that capacity is kept
    // The pushed entry survives the second init.
    EXPECT_EQ(h.count, 1);
    qgdoc_history_free(&h);
}

TEST(LinkSpots, HitsFollowListOrderAndDuplicatesAreRefused)
{
    // The head node holds no spot itself; spots hang off its next pointer, which clear resets to
    // null.
    QG_LINKSPOT list{};
    // Arguments are left, top, right and bottom of a rectangle, then target and anchor, as the hit
    // cases below bear out.
    EXPECT_TRUE(qgdoc_link_add(&list, 10, 10, 50, 20, 3, 1));
    EXPECT_FALSE(qgdoc_link_add(&list, 10, 10, 50, 20, 3, 2));   // the anchor is not compared
    // The same rectangle with another target is a new spot, yet hits there still report target 3,
    // because the earliest spot in the list wins.
    EXPECT_TRUE(qgdoc_link_add(&list, 10, 10, 50, 20, 4, 0));
    EXPECT_TRUE(qgdoc_link_add(&list, 0, 30, 5, 40, 7, 2));

    // Edges count as inside: (10,10) and (50,20) hit, (51,20) misses. A miss writes target 0xFFFF
    // and anchor 0 over the starting values 1 and 9.
    const struct {
        int x, y;
        bool hit;
        uint16_t target;
        uint8_t anchor;
    } cases[] = {
        {10, 10, true, 3, 1}, {50, 20, true, 3, 1}, {30, 15, true, 3, 1},
        {0, 35, true, 7, 2},  {51, 20, false, 0xFFFF, 0}, {6, 35, false, 0xFFFF, 0},
    };
    for (const auto& c : cases) {
        uint16_t target = 1;
        uint8_t anchor = 9;
        EXPECT_EQ(qgdoc_link_hit(&list, c.x, c.y, &target, &anchor), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(target, c.target);
        EXPECT_EQ(anchor, c.anchor);
    }
    // Null outputs are accepted; (1,31) lies in the spot spanning x 0..5 and y 30..40.
    EXPECT_TRUE(qgdoc_link_hit(&list, 1, 31, nullptr, nullptr));
    qgdoc_link_clear(&list);
    EXPECT_EQ(list.next, nullptr);
    EXPECT_FALSE(qgdoc_link_hit(&list, 10, 10, nullptr, nullptr));
}

TEST(Variables, SetReplacesOrAppends)
{
    // set replaces the value of a name already present in place and appends new names, so index
    // order is the order of first set.
    QG_VARENTRY list{};
    EXPECT_EQ(qgdoc_variable_set(&list, "Product", "M2200"), 1);
    EXPECT_EQ(qgdoc_variable_set(&list, "Version", "1.0"), 1);
    EXPECT_EQ(qgdoc_variable_set(&list, "Product", "M2255"), 1);
    EXPECT_EQ(qgdoc_variable_set(&list, "product", ""), 1);   // names compare byte for byte

    const struct {
        int index;
        const char* value;
    } at[] = {{0, "M2255"}, {1, "1.0"}, {2, ""}, {3, nullptr}, {-1, nullptr}, {1 << 30, nullptr}};
    for (const auto& c : at) {
        const char* v = qgdoc_variable_at(&list, c.index);
        if (c.value)
            EXPECT_STREQ(v, c.value) << c.index;
        else
            EXPECT_EQ(v, nullptr) << c.index;
    }
    EXPECT_STREQ(qgdoc_variable_get(&list, "Version"), "1.0");
    EXPECT_EQ(qgdoc_variable_get(&list, "Missing"), nullptr);
    qgdoc_variables_clear(&list);
    EXPECT_EQ(list.next, nullptr);
    EXPECT_EQ(qgdoc_variable_at(&list, 0), nullptr);
}

TEST(SearchHits, FindByTopicInInsertionOrder)
{
    // search_add takes topic, paragraph, offset and length, as the field checks below show.
    QG_SEARCHHIT hits{};
    EXPECT_EQ(qgdoc_search_find(&hits, -1), nullptr);
    EXPECT_TRUE(qgdoc_search_add(&hits, 2, 0, 5, 3));
    EXPECT_TRUE(qgdoc_search_add(&hits, 1, 4, 0, 2));
    EXPECT_TRUE(qgdoc_search_add(&hits, 1, 6, 7, 1));

    // Topic -1 matches any topic, so this returns the first hit added.
    QG_SEARCHHIT* first = qgdoc_search_find(&hits, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->topic, 2);
    EXPECT_EQ(first->y, 0);
    // The first hit with topic 1 is the second one added, with paragraph 4.
    QG_SEARCHHIT* one = qgdoc_search_find(&hits, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->paragraph, 4);
    QG_SEARCHHIT* next = qgdoc_search_next(one);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->offset, 7u);
    EXPECT_EQ(qgdoc_search_next(next), nullptr);
    // next accepts null and returns null.
    EXPECT_EQ(qgdoc_search_next(nullptr), nullptr);
    EXPECT_EQ(qgdoc_search_find(&hits, 3), nullptr);
    qgdoc_search_clear(&hits);
    EXPECT_EQ(hits.next, nullptr);
}

// Appends are quick because the engine remembers where the last one ended;
// appends to two lists in turn, and a list cleared and filled again, must
// still land at each list's own end.
TEST(SearchHits, AppendsLandAtTheEndOfTheirOwnList)
{
    // Two separate lists; each append must land at the end of the list passed in, not at an end
    // remembered from the other.
    QG_SEARCHHIT a{}, b{};
    auto offsets = [](const QG_SEARCHHIT& list) {
        std::vector<uint32_t> found;
        for (QG_SEARCHHIT* h = qgdoc_search_find(&list, -1); h; h = qgdoc_search_next(h))
            found.push_back(h->offset);
        return found;
    };
    // Interleaved appends a, b, a, b, ...; each list still ends up holding only its own offsets,
    // in order.
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(qgdoc_search_add(&a, 1, 0, i, 1));
        EXPECT_TRUE(qgdoc_search_add(&b, 1, 0, 10 + i, 1));
    }
    EXPECT_EQ(offsets(a), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(offsets(b), (std::vector<uint32_t>{10, 11, 12}));

    // After a clear, the next append to a starts a fresh list instead of continuing from a's old
    // end.
    qgdoc_search_clear(&a);
    EXPECT_TRUE(qgdoc_search_add(&a, 1, 0, 5, 1));
    EXPECT_TRUE(qgdoc_search_add(&b, 1, 0, 13, 1));
    EXPECT_TRUE(qgdoc_search_add(&a, 1, 0, 6, 1));
    EXPECT_EQ(offsets(a), (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(offsets(b), (std::vector<uint32_t>{10, 11, 12, 13}));

    // A paragraph search goes on at the end of what is there.
    EXPECT_EQ(qgdoc_search_paragraph(&b, 1, 0, "x", "x-x", false, false), 2);
    EXPECT_EQ(offsets(b), (std::vector<uint32_t>{10, 11, 12, 13, 0, 2}));
    qgdoc_search_clear(&a);
    qgdoc_search_clear(&b);
}

} // namespace
