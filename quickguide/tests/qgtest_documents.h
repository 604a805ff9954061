// Help documents for the view tests, compiled from source text in memory.
#ifndef QGTEST_DOCUMENTS_H
#define QGTEST_DOCUMENTS_H

#include <qgc_document.h>

#include <cstdint>
#include <string>
#include <vector>

// A picture for an `image` line of a source: its size and one colour
// (red, green, blue, alpha) for every pixel; 3 channels leave alpha out.
struct TestPicture {
    uint16_t id;
    uint16_t dpi;
    int width, height, channels;
    unsigned char rgba[4];
};

// Compiles the source; every `image` line takes its pixels from the picture
// with its id and DPI (the file name is ignored). A source error fails the
// test and gives an empty vector.
std::vector<unsigned char> CompileDocument(const std::string& source,
                                           const std::vector<TestPicture>& pictures = {});

// Writes a document that the source format cannot express.
std::vector<unsigned char> WriteDocument(const QgcDocument& doc);

#endif
