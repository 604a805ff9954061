/*
 * Builds a main window over the parameter-test target and drives its parameter grid the way a user
 * would. SetUp writes the target, creates the frame and caches its grid. Every helper below reads
 * frame or grid, so none may run before SetUp. AddBlock places blocks, Focus fills the grid for
 * one of them, and Property, Change and Colour reach single rows by name. When a row is missing
 * they fail the test softly and do nothing. RunModal and ClickButton drive a dialog from inside
 * its own modal loop.
 */
#include "ParameterFixture.h"

#include <wx/timer.h>

// The play tool's eleven lines, in order, give the value indexes the grid tests use. The odd tool
// repeats the key dup and has a line with no mask.
const char* const parameter_test_target =
    "[Settings]\r\n"
    "Label=Parameter tests\r\n"
    "Shared=volume[channel] speed\r\n"
    "[Event]\r\n"
    "press=Button pressed\r\n"
    "[Action]\r\n"
    "play=Plays a sound\r\n"
    "odd=Odd keys\r\n"
    "[Compute]\r\n"
    "set=Sets a store field\r\n"
    "[event:press]\r\n"
    "Button=[button:1~6@1]Which button\r\n"
    "[action:play]\r\n"
    "Level=[level:0~100@50]Loudness\r\n"
    "Count=[count:7]Repeat count\r\n"
    "Side=[!side:Off>0,Left_side>1,Right_side>2]Which side\r\n"
    "Ten=[ten:1~10,Ten>10]Up to ten\r\n"
    "Light=[light:_>name,Red_light>1]Which light\r\n"
    "Size=[size:_>0,Big_one>5]How big\r\n"
    "Track=[*track:*.mp3 *.wav]Sound file\r\n"
    "Text=[text]Free text\r\n"
    "channel=[channel:1~4@1]Channel\r\n"
    "volume=[volume:0~100@80]Volume\r\n"
    "speed=[speed:1~9@5]Speed\r\n"
    "[action:odd]\r\n"
    "First=[dup:0~9@1]One\r\n"
    "Second=[dup:0~9@2]Two\r\n"
    "Note=A plain hint\r\n"
    "Fine=[fine:0~9@3]Fine\r\n"
    "[compute:set]\r\n"
    "Field=[var]Store field\r\n"
    "Value=[value:_>0,Zero>0]Value\r\n";

void ParameterFixture::SetUp()
{
    DesignerFixture::SetUp();
    // Written before the frame is created, because the tools the helpers look up come from this
    // target.
    WriteTarget("T1.vtd", parameter_test_target);
    EXPECT_NO_DIALOG(CreateFrame());
    grid = frame->m_parameterGrid;
}

const ToolInfo* ParameterFixture::Tool(const wxString& key) const
{
    // The walk starts at the entry after the list head. An unknown key is a non-fatal failure and
    // returns null.
    for (const ToolInfo* t = frame->Tools.next; t; t = t->next)
        if (t->key == key)
            return t;
    ADD_FAILURE() << "no tool " << key;
    return nullptr;
}

Block* ParameterFixture::AddBlock(const wxString& key, std::initializer_list<const char*> values,
                                  Block* parent)
{
    auto* block = new Block;
    block->m_tool = Tool(key);
    for (const char* v : values)
        block->m_params.Add(wxString::FromUTF8(v));
    if (parent)
        parent->AppendChild(block);
    else
        frame->Root.AppendToChain(block);
    return block;
}

void ParameterFixture::Focus(Block* block)
{
    frame->FocusBlock = block;
    frame->RefreshParameters();
}

wxPGProperty* ParameterFixture::Property(const wxString& name) const
{
    wxPGProperty* property = grid->GetPropertyByName(name);
    EXPECT_NE(property, nullptr) << name;
    return property;
}

void ParameterFixture::Change(const wxString& name, const wxVariant& value)
{
    if (wxPGProperty* property = Property(name))
        grid->ChangePropertyValue(property, value);
}

wxColour ParameterFixture::Colour(const wxString& name) const
{
    wxPGProperty* property = Property(name);
    return property ? grid->GetPropertyBackgroundColour(property) : wxColour();
}

int RunModal(wxDialog& dialog, const std::function<void()>& act)
{
    // The queued act runs inside the modal loop once ShowModal has started. If the dialog is still
    // open after 10000 ms, the timer ends it with -1. The timer is local, so it stops when this
    // function returns.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        ADD_FAILURE() << "the dialog was still open";
        dialog.EndModal(-1);
    });
    guard.StartOnce(10000);
    dialog.CallAfter(act);
    return dialog.ShowModal();
}

void ClickButton(wxDialog& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    // The ASSERT returns from this function only, so the test goes on without a click.
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}
