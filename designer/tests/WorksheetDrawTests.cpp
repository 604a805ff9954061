// Drawing on the worksheet: faces, bars, tails, parameter fields, marks.
#include "WorksheetFixture.h"

#include "WorksheetLayout.h"

namespace {

class WorksheetDraw : public WorksheetWindow {};

TEST_F(WorksheetDraw, ProgramOfAnEventWithIfElseLooksTidy)
{
    const ToolInfo* press = Tool("event", "press");
    const ToolInfo* iftool = Tool("flow", "if");
    const ToolInfo* elsetool = Tool("flow", "else");
    const ToolInfo* wait = Tool("action", "wait");
    const ToolInfo* beep = Tool("action", "beep");
    const ToolInfo* key = Tool("action", "key");
    Load(Line(press, 32, 32, 4, {"1"}) + Line(key, 0, 0, 0, {"40", "0"})
         + Line(iftool, 0, 0, 2, {"counter", "2", "10"}) + Line(wait, 0, 0, 0, {"500"})
         + Line(beep, 0, 0, 0, {"880", "200"}) + Line(elsetool, 0, 0, 1)
         + Line(wait, 0, 0, 0, {"1000"}) + Line(key, 0, 0, 0, {"4", "1"}));
    frame->SetBlockFocus(Children(TopLevel()[0])[1], false);
    frame->m_worksheet->Refresh();
    Screenshot("program");
}

} // namespace
