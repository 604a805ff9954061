#include "StatusLine.h"

void StatusLine::DoUpdateStatusText(int field)
{
    wxRect rect;
    if (GetFieldRect(field, rect))
        Refresh(true, &rect);
}
