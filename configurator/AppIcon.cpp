/*
 * Builds the gear icon from the XPM data included below.
 */
#include "AppIcon.h"

#include "gear.xpm"

wxIcon AppIcon()
{
    return wxIcon(gear_xpm);
}
