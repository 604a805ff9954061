/*
 * Coalesces status text changes into one deferred Refresh per event-loop pass.
 */
#include "StatusLine.h"

void StatusLine::DoUpdateStatusText(int WXUNUSED(field))
{
    if (m_repaintAsked)
        return;
    m_repaintAsked = true;
    CallAfter([this] {
        m_repaintAsked = false;
        Refresh();
    });
}
