// Reads the help source format (see README.md) into a document.
#ifndef QGC_PARSE_H
#define QGC_PARSE_H

#include "qgc_document.h"

#include <string>
#include <vector>

// Parses a whole source text. Image file names are kept as written; the
// caller resolves them. Every problem is reported as "line N: message" and
// parsing goes on so that one run shows them all; false when there was any.
bool qgc_parse(const std::string& source, QgcDocument* doc, std::vector<std::string>* errors);

#endif
