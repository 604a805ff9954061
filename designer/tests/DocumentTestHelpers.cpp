/*
 * Implements the document-test helpers: answering file dialogs, reading tool states, optional
 * screenshots, writing script files by hand, building M2255 design text, and the DocumentTest
 * fixture. SetUp copies the shipped target and selects it in the settings before it builds the
 * main window, and the other fixture members work on that window. Design lines are tab-separated:
 * a tool id, an "x y" offset, a child count, then the tool's values.
 */
#include "DocumentTestHelpers.h"

#include "ToolInfo.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/time.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

int ExpectFileDialog::OnInvoked(wxFileDialog* dialog) const
{
    // Recording happens before the answer, so a cancelled dialog is recorded too.
    if (m_seen) {
        ++m_seen->shown;
        m_seen->message = dialog->GetMessage();
        m_seen->wildcard = dialog->GetWildcard();
        m_seen->directory = dialog->GetDirectory();
        m_seen->filename = dialog->GetFilename();
        m_seen->style = dialog->GetWindowStyle();
    }
    // An empty path means the dialog is cancelled, not pointed at an empty path.
    if (m_path.empty())
        return wxID_CANCEL;
    dialog->SetPath(m_path);
    // GTK's chooser takes a path in only once it has read the folder.
    for (int i = 0; i < 1000 && dialog->GetPath() != m_path; ++i)
        wxYield();
    // If the chooser never takes the path within 1000 yields, this check reports it, but the
    // dialog still ends with OK.
    EXPECT_EQ(dialog->GetPath(), m_path);
    return wxID_OK;
}

std::string ToolStates(ZDFrame* frame)
{
    // The tool states are read from the tool bar right after one call of the frame's update-UI
    // handler, without waiting for idle time.
    wxUpdateUIEvent update(wxID_SAVE);
    frame->OnUpdateUI(update);
    std::string states;
    for (int id : {wxID_SAVE, wxID_UNDO, wxID_REDO})
        states += frame->m_toolbar->GetToolEnabled(id) ? '1' : '0';
    return states;
}

void ScreenshotIfAsked(wxWindow* window, const wxString& name)
{
    wxString shot;
    // The variable's value is the prefix of the picture's file name.
    if (!wxGetEnv("DESIGNER_SCREENSHOT", &shot))
        return;
    window->Show();
    window->Raise();
    // Only a picture for people to look at: give the X server and GTK's
    // frame clock a moment to map and paint the window.
    const wxLongLong until = wxGetLocalTimeMillis() + 500;
    while (wxGetLocalTimeMillis() < until) {
        wxTheApp->ProcessIdle();
        wxYield();
        wxMilliSleep(10);
    }
    const wxRect r = window->GetScreenRect();
    wxScreenDC screen;
    wxBitmap bitmap(r.GetSize());
    wxMemoryDC dc(bitmap);
    dc.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    // The bitmap must be taken out of the memory DC before it is saved.
    dc.SelectObject(wxNullBitmap);
    EXPECT_TRUE(bitmap.SaveFile(shot + "-" + name + ".png", wxBITMAP_TYPE_PNG));
}

void WriteScriptByHand(const wxString& path, const wxString& model,
                       const wxString& description, const wxString& design)
{
    // The script uses CRLF line ends.
    wxString text = "// " + wxFileName(path).GetFullName() + "\r\n//\r\n";
    // wxTOKEN_RET_EMPTY_ALL keeps blank lines of a multi-line description as bare "// " lines; an
    // empty description still yields one token, so the check skips it.
    for (const wxString& line : wxStringTokenize(description, "\n", wxTOKEN_RET_EMPTY_ALL))
        if (!description.empty())
            text += "// " + line + "\r\n";
    // A boot event body comes first, then the design block tagged with the model. The design is
    // split without empty tokens, so its blank lines are dropped.
    text += "\r\nevent boot() {\r\n}\r\n\r\n//-Begin [" + model + "]\r\n";
    for (const wxString& line : wxStringTokenize(design, "\n"))
        text += "//- " + line + "\r\n";
    text += "//-End\r\n";
    WriteBytes(path, text.utf8_string());
}

wxString NestedLoops(int levels)
{
    // NestedLoops(3) gives two lines: level 2 with child count 1, then level 3 with count 0.
    // Levels below 2 give an empty string.
    const int loop = ToolId("flow", "loop");
    wxString lines;
    for (int level = 2; level <= levels; ++level)
        lines += wxString::Format("%d\t8 26\t%d\n", loop, level < levels ? 1 : 0);
    return lines;
}

wxString NestedM2255Design()
{
    const int press = ToolId("event", "press"), boot = ToolId("event", "boot");
    const int ifTool = ToolId("flow", "if"), elseTool = ToolId("flow", "else");
    const int beep = ToolId("action", "beep"), play = ToolId("action", "play");
    const int set = ToolId("compute", "set");
    wxString d;
    // The press event at (40, 30) holds 3 children (If, Else, Set), and the If and the Else hold
    // one each. The child offsets 8 26, 8 78 and 8 142 follow the worksheet's layout.
    d << press << "\t40 30\t3\t1\n"
      << ifTool << "\t8 26\t1\t\"count\"\t4\t3\n"
      << beep << "\t8 26\t0\t1760\t150\n"
      << elseTool << "\t8 78\t1\n"
      << play << "\t8 26\t0\t\"/media/ding one.mp3\"\t2\t55\n"
      << set << "\t8 142\t0\t\"count\"\t0\n"
      << boot << "\t320 30\t1\n"
      << set << "\t8 26\t0\t\"count\"\t1\n";
    return d;
}

void DocumentTest::SetUp()
{
    // Without the shipped target the window closes itself at once: stop
    // before anything uses it.
    ASSERT_NO_FATAL_FAILURE(DesignerFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(CopyShippedTarget());
    // The settings must name M2255 before the frame reads them during CreateFrame.
    WriteSettings("[Settings]\r\nTargetModel=M2255\r\n");
    EXPECT_NO_DIALOG(CreateFrame());
    ASSERT_NE(frame, nullptr);
    // File dialogs then open in the fixture's own folder.
    frame->script_folder = root;
}

void DocumentTest::WriteOtherTarget()
{
    WriteTarget("OTHER.vtd", "[Settings]\r\nLabel=Other board\r\n"
                             "[Event]\r\npress=[Pressed]A button is pressed\r\n"
                             "[Action]\r\nbeep=[Beep]Beeps\r\n"
                             "[event:press]\r\n.event=event press(button)\r\n"
                             "Button=[!n:0~6@0]Which button\r\n"
                             "[action:beep]\r\n.syntax=beep()\r\n");
    // The window lists the targets when it is built.
    frame->target_list.Add("OTHER - Other board");
}

void DocumentTest::Command(int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    // Dispatching through the window's handlers runs the same code as a menu pick.
    frame->ProcessWindowEvent(command);
}

wxString DocumentTest::Sheet() const
{
    wxString text;
    // Passing false leaves out the audio lines.
    return frame->SerializeAll(text, false);
}

wxString DocumentTest::Status() const
{
    return frame->m_statusBar->GetStatusText(0);
}

void DocumentTest::FocusFirstBlock()
{
    ASSERT_NE(frame->Root.m_next, nullptr);
    frame->SetBlockFocus(frame->Root.m_next, true);
}
