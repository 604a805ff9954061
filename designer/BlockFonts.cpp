#include "BlockFonts.h"

#include <wx/dcscreen.h>

#include <algorithm>

namespace {

// The largest point size whose characters are no higher than the pixel
// height. The toolkit finds it by a search from 10 points that loads five
// sizes of the face, and each new size costs a font lookup; a size guessed
// from the screen resolution is taken when it and the next size up show
// that it is that largest size, and the toolkit's own search runs
// otherwise. Both rely on the height growing with the point size, as a
// face's line height does.
wxFont BoldSansOfHeight(int pixels)
{
    const auto font = [](int points) {
        return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                      wxEmptyString, wxFONTENCODING_DEFAULT);
    };
    wxScreenDC dc;
    const auto height = [&dc, &font](int points) {
        dc.SetFont(font(points));
        return dc.GetCharHeight();
    };
    // Text lines are about 1.2 em high.
    const int guess = int(pixels / 1.2 * 72 / std::max(dc.GetPPI().y, 1));
    if (guess > 0 && height(guess) <= pixels && height(guess + 1) > pixels)
        return font(guess);
    return wxFont(wxSize(0, pixels), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
                  false, wxEmptyString, wxFONTENCODING_DEFAULT);
}

} // namespace

const wxFont& BlockFont::Get() const
{
    if (!m_font.IsOk())
        m_font = BoldSansOfHeight(m_pixels);
    return m_font;
}
