// Entry of the configurator program.
#include "M2200Config.h"

#include <wx/log.h>

wxIMPLEMENT_APP_NO_MAIN(M2200Config);

int main(int argc, char** argv)
{
    wxDisableAsserts();
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
