#include "qgsearchwalk.h"

#include <unordered_set>

std::vector<bool> qgTopicsWithHits(const void* document, const QG_SEARCHHIT* hits)
{
    // The topic ids the hits name, each once: hits come in runs of one
    // topic, so a run adds its id once.
    std::unordered_set<int32_t> named;
    bool first = true;
    int32_t last = 0;
    for (const QG_SEARCHHIT* hit = hits ? hits->next : nullptr; hit; hit = hit->next) {
        if (first || hit->topic != last)
            named.insert(hit->topic);
        first = false;
        last = hit->topic;
    }
    const int count = qgdoc_topic_count(document);
    std::vector<bool> withHits(size_t(count > 0 ? count : 0), false);
    // The topics in one pass over the table (looking each up by its index
    // would walk the table from its start every time).
    const QG_TOPICHDR* topic = count > 0 ? qgdoc_topic_at(document, 0) : nullptr;
    for (int i = 0; i < count && !named.empty(); ++i, topic = qgdoc_next_topic(topic)) {
        // Read by value: the document's records are packed.
        const int32_t id = topic->id;
        withHits[size_t(i)] = named.count(id) != 0;
    }
    return withHits;
}

int qgPickSearchTopic(const std::vector<bool>& withHits, int current, bool repeated)
{
    const int count = int(withHits.size());
    if (count == 0 || current < 0 || current >= count)
        return current;
    auto next = [count](int index) { return (index + 1) % count; };
    int picked = current;
    if (!repeated && !withHits[size_t(current)])
        picked = 0;
    if (repeated)
        picked = next(picked);
    while (!withHits[size_t(picked)]) {
        picked = next(picked);
        if (picked == current)
            break;
    }
    return picked;
}
