// Text slices for measuring and drawing pieces of a paragraph.
#include "qgdoc.h"
#include "qgdoc_internal.h"

#include <stdlib.h>
#include <string.h>

namespace {

char* slice_buffer = nullptr;
size_t slice_capacity = 0;

} // namespace

const char* qgdoc_text_slice(const char* text, int start, int stop, const QG_FMTCODE* code)
{
    free(slice_buffer);
    slice_buffer = nullptr;
    slice_capacity = 0;
    if (!text)
        return nullptr;

    // Positions come from format codes; keep them inside the text so that a
    // damaged code cannot make the copy run past the terminator.
    size_t length = strlen(text);
    size_t from = start < 0 ? 0 : size_t(start) < length ? size_t(start) : length;
    size_t to = stop < 0 ? 0 : size_t(stop) < length ? size_t(stop) : length;
    size_t count = to > from ? to - from : 0;

    size_t capacity = 64;
    while (capacity < count + 2)
        capacity *= 2;
    slice_buffer = static_cast<char*>(malloc(capacity));
    if (!slice_buffer)
        return nullptr;
    slice_capacity = capacity;
    memcpy(slice_buffer, text + from, count);
    slice_buffer[count] = 0;
    if (code && code->type == QFMT_SOFTHYPHEN && stop >= 0 && code->pos == uint32_t(stop)) {
        slice_buffer[count] = '-';
        slice_buffer[count + 1] = 0;
    }
    return slice_buffer;
}

size_t qgdoc_text_slice_capacity()
{
    return slice_capacity;
}
