#include "WindowWaits.h"

#include <wx/app.h>

bool YieldUntil(const std::function<bool()>& done)
{
    for (int round = 0; round < 500 && !done(); ++round)
        wxYield();
    return done();
}
