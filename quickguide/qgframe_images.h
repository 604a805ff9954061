// The help window's images, PNG files compiled into the library
// (drawn by tools/images/make_quickguide_images.py).
#ifndef QGFRAME_IMAGES_H
#define QGFRAME_IMAGES_H

#include <wx/bitmap.h>

enum QgFrameImage {
    QG_IMAGE_ICON,       // window icon, 32 x 32
    QG_IMAGE_CONTENTS,   // contents button, 25 x 25
    QG_IMAGE_HISTORY     // history button, 25 x 25
};

// The decoded image; an invalid bitmap if it cannot be decoded.
wxBitmap qgFrameBitmap(QgFrameImage which);

#endif
