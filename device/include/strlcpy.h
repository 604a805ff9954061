// Bounded string copy and append. They live in the m2200 namespace so that
// they never clash with a C library that declares its own strlcpy: ours
// returns the number of characters copied, not the source's length.
#ifndef M2200_STRLCPY_H
#define M2200_STRLCPY_H

#include <stddef.h>

namespace m2200 {

// Copies at most size - 1 characters and always terminates; size 0 writes
// nothing. Returns the count copied.
size_t strlcpy(char *dst, const char *src, size_t size);
// Appends at most size - strlen(dst) - 1 characters; returns the resulting
// length, or the current one when dst already fills the buffer; 0 for size 0.
size_t strlcat(char *dst, const char *src, size_t size);

}  // namespace m2200

#endif
