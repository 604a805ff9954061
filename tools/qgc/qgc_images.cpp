/*
 * Reads a PNG file into memory, decodes it with wxWidgets and re-encodes its pixels with the qoi
 * library's encoder. The PNG handler is registered on first use, and a mask colour is turned into
 * alpha. The pixel buffer is then interleaved from wxImage's separate RGB and alpha planes.
 */
#include "qgc_images.h"

#include "FileSafety.h"

#include <qoi.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdlib>
#include <string>

bool qgc_png_to_qoi(const std::string& path, std::vector<unsigned char>* qoi, std::string* error)
{
    std::string bytes;
    int readError = 0;
    if (!filesafety::ReadRegular(path, bytes, readError)) {
        *error = "cannot read the image file " + path;
        return false;
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);

    wxImage image;
    {
        wxLogNull quiet;   // the message below says all there is to say
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        // An empty file is refused without trying the loader.
        if (bytes.empty() || !image.LoadFile(stream, wxBITMAP_TYPE_PNG)) {
            *error = "the image file " + path + " is not a readable PNG";
            return false;
        }
    }
    // A masked image gets an alpha plane, so its transparency survives as a 4-channel QOI image.
    if (image.HasMask() && !image.HasAlpha())
        image.InitAlpha();

    const int width = image.GetWidth(), height = image.GetHeight();
    const int channels = image.HasAlpha() ? 4 : 3;
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    // For example, a 2x1 image with alpha becomes 8 bytes laid out as RGBA RGBA.
    std::vector<unsigned char> pixels(size_t(width) * height * channels);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        for (int c = 0; c < 3; ++c)
            pixels[i * channels + c] = rgb[i * 3 + c];
        if (channels == 4)
            pixels[i * 4 + 3] = alpha[i];
    }

    qoi_desc desc;
    desc.width = unsigned(width);
    desc.height = unsigned(height);
    desc.channels = (unsigned char)channels;
    desc.colorspace = QOI_SRGB;
    int length = 0;
    void* encoded = qoi_encode(pixels.data(), &desc, &length);
    if (!encoded) {
        *error = "the image " + path + " cannot be encoded as QOI";
        return false;
    }
    const unsigned char* data = static_cast<const unsigned char*>(encoded);
    qoi->assign(data, data + length);
    // qoi_encode allocates its result with malloc, so the buffer is freed once it has been copied
    // into the output vector.
    free(encoded);
    return true;
}
