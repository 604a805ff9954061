// Engine details that only the engine's own tests look at.
#ifndef QGDOC_INTERNAL_H
#define QGDOC_INTERNAL_H

#include <stddef.h>

// Size of the current slice buffer, 0 when there is none.
size_t qgdoc_text_slice_capacity();

#endif
