// The configurator's window icon: a gear, compiled in as XPM data.
#pragma once

#include <wx/icon.h>

wxIcon AppIcon();
