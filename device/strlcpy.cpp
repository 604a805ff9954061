/*
 * Bounded copy and append of C strings; both return the count of characters actually stored, never
 * the source length.
 */
#include "strlcpy.h"

#include <string.h>

namespace m2200 {

size_t strlcpy(char *dst, const char *src, size_t size) {
    if (size == 0) return 0;
    size_t n = 0;
    while (n + 1 < size && src[n]) {
        dst[n] = src[n];
        ++n;
    }
    dst[n] = '\0';
    return n;
}

size_t strlcat(char *dst, const char *src, size_t size) {
    if (size == 0) return 0;
    size_t length = strnlen(dst, size);
    // A full or unterminated buffer gets nothing appended.
    if (length + 1 >= size) return length;
    return length + strlcpy(dst + length, src, size - length);
}

}  // namespace m2200
