#include "WindowWaits.h"

#include <wx/app.h>
#include <wx/time.h>
#include <wx/utils.h>

bool YieldUntil(const std::function<bool()>& done, int ms)
{
    // Bounded by time rather than rounds: on a loaded machine input sent
    // through the X server, and the toolkit's timers, may take a while.
    const wxLongLong until = wxGetLocalTimeMillis() + ms;
    while (!done() && wxGetLocalTimeMillis() < until) {
        wxYield();
        if (!done())
            wxMilliSleep(1);
    }
    return done();
}
