// Image records: choosing a record for a resolution, decoding its QOI data
// and keeping the decoded pixels in the cache.
#define QOI_IMPLEMENTATION
#define QOI_NO_STDIO
#include <qoi.h>

#include "qgdoc.h"
#include "qgdoc_list.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

namespace {

const unsigned char* bytes(const void* p) { return static_cast<const unsigned char*>(p); }

// The name of an image record, or null when the record cannot hold its own
// fixed part and a terminated name.
const char* record_name(const QG_IMAGE* image)
{
    // The record must hold its fixed part plus at least one byte for the name's terminating zero.
    if (image->size < sizeof(QG_IMAGE) + 1)
        return nullptr;
    const char* name = reinterpret_cast<const char*>(image) + sizeof(QG_IMAGE);
    size_t room = image->size - sizeof(QG_IMAGE);
    return memchr(name, 0, room) ? name : nullptr;
}

template <typename Visit> void for_each_image(const void* doc, Visit visit)
{
    // If the document fails verification, nothing is visited.
    const QG_HEADER* h = static_cast<const QG_HEADER*>(qgdoc_verify(doc));
    if (!h)
        return;
    const unsigned char* p = bytes(doc) + h->images;
    // Records lie one after another, and each one's `size` gives the step to the next. `visit`
    // returns false to stop the walk.
    for (int i = 0; i < h->nimages; ++i) {
        const QG_IMAGE* image = reinterpret_cast<const QG_IMAGE*>(p);
        if (!visit(image))
            return;
        p += image->size;
    }
}

const QG_IMAGE* choose_record(const void* doc, uint16_t id, int dpi)
{
    const QG_IMAGE* chosen = nullptr;
    for_each_image(doc, [&](const QG_IMAGE* image) {
        if (image->id != id)
            return true;
        // A record with dpi 0 or exactly the wanted dpi ends the search at once.
        if (image->dpi == 0 || image->dpi == dpi) {
            chosen = image;
            return false;
        }
        // Otherwise it keeps the highest dpi below the wanted one, falling back to the first
        // record seen. Example: wanted 144 with records 96, 192, 120 gives 120. With only 192 and
        // 288 it gives 192.
        if (!chosen || (image->dpi < dpi && image->dpi > chosen->dpi))
            chosen = image;
        return true;
    });
    return chosen;
}

uint32_t big_endian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Decodes the record's QOI data; the size is checked from the QOI header first
// so that a damaged record cannot make the decoder allocate without bound.
unsigned char* decode_record(const QG_IMAGE* image, qoi_desc* desc)
{
    const char* name = record_name(image);
    if (!name)
        return nullptr;
    size_t head = sizeof(QG_IMAGE) + strlen(name) + 1;
    size_t length = image->size - head;
    const unsigned char* data = bytes(image) + head;
    // A QOI stream has a 14-byte header and an 8-byte end marker. The length must also fit the
    // `int` that `qoi_decode` takes.
    if (length < 14 + 8 || length > INT_MAX || memcmp(data, "qoif", 4) != 0)
        return nullptr;
    // Width is at bytes 4..7 and height at 8..11, both big-endian. Their product is taken in 64
    // bits, where two 32-bit values cannot overflow.
    uint64_t pixels = uint64_t(big_endian32(data + 4)) * big_endian32(data + 8);
    if (pixels == 0 || pixels > QGDOC_MAX_PIXELS)
        return nullptr;
    return static_cast<unsigned char*>(qoi_decode(data, int(length), desc, 0));
}

void flip_rows(unsigned char* pixels, int width, int height, int channels)
{
    size_t stride = size_t(width) * channels;
    unsigned char* row = static_cast<unsigned char*>(malloc(stride));
    if (!row)
        return;
    // Swaps row i with row height-1-i through one temporary row. The middle row of an odd height
    // stays in place.
    for (int i = 0; i < height / 2; ++i) {
        unsigned char* a = pixels + i * stride;
        unsigned char* b = pixels + (height - 1 - i) * stride;
        memcpy(row, a, stride);
        memcpy(a, b, stride);
        memcpy(b, row, stride);
    }
    free(row);
}

void apply_flags(unsigned char* pixels, int width, int height, int channels, int flags)
{
    size_t count = size_t(width) * height;
    // Flags are applied in a fixed order: flip, then swap the first and third channels, then
    // premultiply.
    if (flags & QGI_FLIP)
        flip_rows(pixels, width, height, channels);
    if (flags & QGI_SWAP_RB) {
        for (size_t i = 0; i < count; ++i) {
            unsigned char* px = pixels + i * channels;
            unsigned char red = px[0];
            px[0] = px[2];
            px[2] = red;
        }
    }
    if ((flags & QGI_PREMULTIPLY) && channels == 4) {
        for (size_t i = 0; i < count; ++i) {
            unsigned char* px = pixels + i * 4;
            unsigned a = px[3];
            // Fully opaque pixels are skipped. Others scale each colour by alpha/256. Example:
            // alpha 128 with colour 200 gives 25600 >> 8 = 100.
            if (a == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                px[c] = a == 0 ? 0 : (unsigned char)((a * px[c]) >> 8);
        }
    }
}

void give(const QG_IMAGEENTRY* e, int* width, int* height, int* channels)
{
    if (width)
        *width = e->width;
    if (height)
        *height = e->height;
    if (channels)
        *channels = e->channels;
}

} // namespace

const unsigned char* qgdoc_image(const void* doc, QG_IMAGEENTRY* cache, uint16_t id, int dpi,
                                 int* width, int* height, int* channels, int flags)
{
    QG_IMAGEENTRY* last = cache;
    // The cache is searched by id alone. An entry keeps the pixels decoded for the dpi and flags
    // of the call that created it, and `last` ends at the tail for the append below.
    for (QG_IMAGEENTRY* e = cache->next; e; e = e->next) {
        if (e->id == id) {
            give(e, width, height, channels);
            return e->pixels;
        }
        last = e;
    }
    // A dpi of 0 is taken as 96.
    if (dpi == 0)
        dpi = 96;
    const QG_IMAGE* image = choose_record(doc, id, dpi);
    if (!image)
        return nullptr;
    qoi_desc desc;
    unsigned char* pixels = decode_record(image, &desc);
    if (!pixels)
        return nullptr;
    QG_IMAGEENTRY* e = static_cast<QG_IMAGEENTRY*>(calloc(1, sizeof *e));
    if (!e) {
        free(pixels);
        return nullptr;
    }
    e->id = id;
    e->pixels = pixels;
    e->width = int(desc.width);
    e->height = int(desc.height);
    // Any channel count other than 4 is recorded as 3.
    e->channels = desc.channels == 4 ? 4 : 3;
    apply_flags(pixels, e->width, e->height, e->channels, flags);
    // The new entry goes at the end of the list and owns `pixels` until the cache is cleared.
    last->next = e;
    give(e, width, height, channels);
    return pixels;
}

const char* qgdoc_image_name(const void* doc, uint16_t id)
{
    const char* result = nullptr;
    for_each_image(doc, [&](const QG_IMAGE* image) {
        if (image->id == id) {
            if (const char* name = record_name(image))
                result = name;
        }
        // The walk stops at the first non-empty name. An empty name is kept only until a later
        // record of the same id gives one, and with none the last empty name or null is returned.
        return !(result && *result);
    });
    return result;
}

void qgdoc_image_cache_clear(QG_IMAGEENTRY* cache)
{
    // Frees each entry's pixel buffer along with the entry, leaving the head with no next link.
    qgdoc_free_list(cache, [](QG_IMAGEENTRY* e) { free(e->pixels); });
}
