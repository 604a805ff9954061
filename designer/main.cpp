// Entry point of the blocks designer VeskBlocks.
#include "EarlyFonts.h"
#include "ZDApp.h"

#include <wx/debug.h>
#include <wx/log.h>

wxIMPLEMENT_APP_NO_MAIN(ZDApp);

int main(int argc, char** argv)
{
    StartFontSetUp();
    // Failed toolkit assertions do nothing in the designer, and debug and
    // trace messages are dropped.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
