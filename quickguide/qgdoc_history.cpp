// Navigation history: entry 0 is the most recent topic, `current` the one
// being shown; going back moves `current` towards the older entries.
#include "qgdoc.h"

#include <stdlib.h>
#include <string.h>

namespace {

// True only for an allocated array and an index in [0, count), so every accessor reports nothing
// on a history that was never initialised or has been freed.
bool has_entry(const QG_HISTORY* h, int index)
{
    return h->entries && index >= 0 && index < h->count;
}

void give(const QG_HISTORYENTRY& e, int32_t* topic, int32_t* scroll)
{
    if (topic)
        *topic = e.topic;
    if (scroll)
        *scroll = e.scroll;
}

} // namespace

int qgdoc_history_init(QG_HISTORY* history, int capacity)
{
    // Asking again for the same capacity keeps the existing entries and position rather than
    // clearing them.
    if (history->entries && history->capacity == capacity)
        return 1;
    if (capacity <= 0)
        return 0;
    QG_HISTORYENTRY* entries = static_cast<QG_HISTORYENTRY*>(calloc(size_t(capacity), sizeof *entries));
    // The old array is freed only after the new one is allocated, so a failed allocation leaves
    // the previous history intact.
    if (!entries)
        return 0;
    free(history->entries);
    history->entries = entries;
    history->capacity = capacity;
    history->count = 0;
    history->current = 0;
    return 1;
}

void qgdoc_history_free(QG_HISTORY* history)
{
    free(history->entries);
    memset(history, 0, sizeof *history);
}

int qgdoc_history_push(QG_HISTORY* history, int32_t topic)
{
    QG_HISTORYENTRY* e = history->entries;
    if (topic == -1 || !e || history->capacity <= 0)
        return 0;
    // Pushing the topic already being shown changes nothing and keeps its scroll position.
    if (has_entry(history, history->current) && e[history->current].topic == topic)
        return 1;
    // After going back, entries 0..current-1 are newer than the one shown. Dropping them makes the
    // current entry entry 0. Example: count 5, current 2: entries 2..4 move to 0..2 and count
    // becomes 3.
    if (history->current > 0) {
        // Entries newer than the current one are dropped.
        int drop = history->current < history->count ? history->current : history->count;
        memmove(e, e + drop, size_t(history->count - drop) * sizeof *e);
        history->count -= drop;
        history->current = 0;
    }
    // Looks for the topic further down. If it is found at `slot`, the shift below overwrites it,
    // so each topic appears once and moves to the front.
    int slot = 0;
    while (slot < history->count && e[slot].topic != topic)
        ++slot;
    if (slot == history->count) {
        if (history->count < history->capacity)
            ++history->count;
        else
            slot = history->count - 1;
    }
    memmove(e + 1, e, size_t(slot) * sizeof *e);
    e[0].topic = topic;
    // The pushed entry starts at scroll 0 even if the topic had a saved scroll further down.
    e[0].scroll = 0;
    history->current = 0;
    return 1;
}

int qgdoc_history_set_scroll(QG_HISTORY* history, int32_t topic, int32_t scroll)
{
    // Stores the scroll only when `topic` is the entry being shown, so a call made for another
    // topic is refused.
    if (!has_entry(history, history->current) || history->entries[history->current].topic != topic)
        return 0;
    history->entries[history->current].scroll = scroll;
    return 1;
}

int qgdoc_history_back(QG_HISTORY* history, int32_t* topic, int32_t* scroll)
{
    int older = history->current + 1;
    if (!has_entry(history, older))
        return 0;
    // A null `topic` only asks whether going back is possible; `current` does not move.
    if (!topic)
        return 1;
    history->current = older;
    give(history->entries[older], topic, scroll);
    return 1;
}

int qgdoc_history_forward(QG_HISTORY* history, int32_t* topic, int32_t* scroll)
{
    int newer = history->current - 1;
    if (!has_entry(history, newer))
        return 0;
    // As with going back, a null `topic` only tests whether an entry exists.
    if (!topic)
        return 1;
    history->current = newer;
    give(history->entries[newer], topic, scroll);
    return 1;
}

int qgdoc_history_get(QG_HISTORY* history, int index, bool remove, int32_t* topic, int32_t* scroll)
{
    if (!has_entry(history, index))
        return 0;
    QG_HISTORYENTRY* e = history->entries;
    give(e[index], topic, scroll);
    if (remove) {
        memmove(e + index, e + index + 1, size_t(history->count - index - 1) * sizeof *e);
        --history->count;
        // Any removal resets the position to the newest entry.
        history->current = 0;
    }
    return 1;
}

int qgdoc_history_count(const QG_HISTORY* history)
{
    return history->count;
}
