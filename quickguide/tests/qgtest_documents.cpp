/*
 * Builds help documents in memory for the tests. CompileDocument parses source text with
 * qgc_parse, gives every image the QOI bytes of the TestPicture with the same id and DPI, and
 * serialises the result through WriteDocument and qgc_write. Errors become gtest failures instead
 * of exceptions, so the test keeps running and a bad source gives an empty vector.
 */
#include "qgtest_documents.h"

#include <qgc_parse.h>
#include <qoi.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Repeats the first `channels` bytes of rgba once for each pixel and encodes the buffer as QOI.
// For example, 30 by 20 pixels with 4 channels gives 2400 input bytes. The encoder's buffer is
// copied into a vector and then released with free, as qoi.h requires.
std::vector<unsigned char> Encode(const TestPicture& picture)
{
    std::vector<unsigned char> pixels;
    for (int i = 0; i < picture.width * picture.height; ++i)
        pixels.insert(pixels.end(), picture.rgba, picture.rgba + picture.channels);
    qoi_desc desc;
    desc.width = unsigned(picture.width);
    desc.height = unsigned(picture.height);
    desc.channels = (unsigned char)picture.channels;
    desc.colorspace = QOI_SRGB;
    int length = 0;
    void* encoded = qoi_encode(pixels.data(), &desc, &length);
    const unsigned char* bytes = static_cast<const unsigned char*>(encoded);
    std::vector<unsigned char> qoi(bytes, bytes + length);
    free(encoded);
    return qoi;
}

} // namespace

std::vector<unsigned char> WriteDocument(const QgcDocument& doc)
{
    std::vector<unsigned char> out;
    std::string error;
    EXPECT_TRUE(qgc_write(doc, &out, &error)) << error;
    return out;
}

std::vector<unsigned char> CompileDocument(const std::string& source,
                                           const std::vector<TestPicture>& pictures)
{
    QgcDocument doc;
    std::vector<std::string> errors;
    if (!qgc_parse(source, &doc, &errors)) {
        for (const std::string& e : errors)
            ADD_FAILURE() << e;
        return {};
    }
    for (QgcImage& image : doc.images) {
        bool found = false;
        for (const TestPicture& picture : pictures) {
            // Id and DPI must both match. If several pictures match, the last one wins. An image
            // with no match keeps empty bytes.
            if (picture.id == image.id && picture.dpi == image.dpi) {
                image.qoi = Encode(picture);
                found = true;
            }
        }
        EXPECT_TRUE(found) << "no picture for image " << image.id;
    }
    return WriteDocument(doc);
}
