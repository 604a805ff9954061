// Which topic the help window's search shows: the topics that hold hits of
// the last search, found in one pass over its hit list, and the walk from
// the topic shown to the next of them.
#ifndef QGSEARCHWALK_H
#define QGSEARCHWALK_H

#include "qgdoc.h"

#include <vector>

// For each topic of the document, by index, whether the hit list (its head
// `hits`, as the view keeps it) holds a hit in it.
std::vector<bool> qgTopicsWithHits(const void* document, const QG_SEARCHHIT* hits);

// The index of the topic that a search shows, from the topic shown
// (`current`, an index of `withHits`). A new search stays on the topic
// shown when it holds hits, else starts from the first topic; a repeated
// search goes on after the topic shown. Either way it takes the first topic
// with hits from there, round the end of the document, and comes back to
// `current` when no other topic has any.
int qgPickSearchTopic(const std::vector<bool>& withHits, int current, bool repeated);

#endif
