/*
 * Checks the application icon: a 48x48 image with a mask or alpha, whose opaque pixels all share
 * one colour, with more than 500 pixels each of gear and of transparency, and with a transparent
 * centre.
 */
#include "AppIcon.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>

namespace {

TEST(AppIcon, IsAGearInOneColourOnTransparency)
{
    const wxIcon icon = AppIcon();
    ASSERT_TRUE(icon.IsOk());
    wxImage image = wxBitmap(icon).ConvertToImage();
    ASSERT_EQ(image.GetSize(), wxSize(48, 48));
    ASSERT_TRUE(image.HasMask() || image.HasAlpha());

    // Counting both kinds rules out an icon that is all gear or all empty.
    int gear = 0, transparent = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            if (image.IsTransparent(x, y)) {
                ++transparent;
                continue;
            }
            ++gear;
            EXPECT_EQ(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)),
                      wxColour(0x00, 0x75, 0xB7));
        }
    }
    EXPECT_GT(gear, 500);
    EXPECT_GT(transparent, 500);
    // The hub of the gear is a hole.
    EXPECT_TRUE(image.IsTransparent(24, 24));
}

}  // namespace
