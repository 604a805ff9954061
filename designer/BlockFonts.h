// The fonts of the block pictures: bold sans-serif of the default face at
// a pixel height.
#pragma once

#include <wx/font.h>

// The bold sans-serif font of the default face that the toolkit makes for
// a pixel height, found the first time it is used: finding it loads fonts,
// and the window shows no text in it until it paints a palette or a block.
class BlockFont {
public:
    explicit BlockFont(int pixels) : m_pixels(pixels) {}

    const wxFont& Get() const;

private:
    int m_pixels;
    mutable wxFont m_font;
};
