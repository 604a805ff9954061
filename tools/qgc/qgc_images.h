// Turns the PNG files named by a help source into QOI image data.
#ifndef QGC_IMAGES_H
#define QGC_IMAGES_H

#include <string>
#include <vector>

// Reads a PNG file and encodes it as QOI, with an alpha channel when the PNG
// has transparency. False, with a message, when it cannot be read.
bool qgc_png_to_qoi(const std::string& path, std::vector<unsigned char>* qoi, std::string* error);

#endif
