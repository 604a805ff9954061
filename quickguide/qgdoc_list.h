// The engine's run-time lists: a head record whose next link is the first
// element, elements allocated with malloc.
#ifndef QGDOC_LIST_H
#define QGDOC_LIST_H

#include <stdlib.h>

// Frees every element after the head and leaves the head empty;
// free_owned releases what one element owns besides itself.
template <typename Entry, typename FreeOwned>
void qgdoc_free_list(Entry* head, FreeOwned free_owned)
{
    Entry* e = head->next;
    while (e) {
        Entry* next = e->next;
        free_owned(e);
        free(e);
        e = next;
    }
    head->next = nullptr;
}

#endif
