/*
 * Backs the end-to-end fixture. DriveDialog is a modal-dialog hook that lets the next dialog run
 * for real, polls it every 10 ms until it is shown (and, with `keyboard`, active with the focus
 * inside it), hands it to the test's action, and cancels it if it stays modal too long. EndToEnd
 * finds a block's fields by scanning its face, drags tools and blocks with simulated mouse input,
 * and opens in-place editors by clicking a field while a DriveDialog waits for them. WaitFor runs
 * a nested event loop so that dialogs and timers keep working while a test waits.
 */
#include "EndToEndFixture.h"

#include "Folders.h"
#include "WorksheetLayout.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <sys/stat.h>

DriveDialog::DriveDialog(std::function<void(wxDialog*)> act, bool keyboard)
    : m_act(std::move(act)), m_keyboard(keyboard)
{
    // The timer is started only in Enter, so Poll never runs before m_dialog is set.
    m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
    // From here until the destructor every modal dialog passes through Enter; the destructor stops
    // the timer before unregistering so no Poll runs afterwards.
    Register();
}

DriveDialog::~DriveDialog()
{
    m_poll.Stop();
    Unregister();
}

int DriveDialog::Enter(wxDialog* dialog)
{
    // One dialog per driver: any later one is refused with wxID_CANCEL at once instead of blocking
    // the test.
    if (shown) {
        ADD_FAILURE() << "a second dialog: " << dialog->GetClassInfo()->GetClassName();
        return wxID_CANCEL;
    }
    shown = true;
    m_dialog = dialog;
    m_polls = 0;
    m_poll.Start(10);
    // Returning wxID_NONE lets ShowModal go on normally rather than return a ready-made result.
    return wxID_NONE; // runs for real
}

void DriveDialog::Poll()
{
    ++m_polls;
    if (!m_acted) {
        // The dialog takes the keyboard for its input control once it is up.
        wxWindow* focus = wxWindow::FindFocus();
        const bool ready = m_dialog->IsShown() &&
                           (!m_keyboard || (focus && wxGetTopLevelParent(focus) == m_dialog &&
                                            m_dialog->IsActive()));
        // At 10 ms a poll, 300 polls give the dialog about 3 s to get ready; after that the action
        // still runs, but the test has failed.
        if (!ready && m_polls < 300)
            return;
        EXPECT_TRUE(ready) << "the dialog did not take the keyboard";
        m_acted = true;
        position = m_dialog->GetScreenPosition();
        m_act(m_dialog);
        // Resetting the count makes the close timeout start after the action: 1000 polls, about 10
        // s.
        m_polls = 0;
        return;
    }
    if (m_polls > 1000 && m_dialog->IsModal()) {
        m_poll.Stop();
        ADD_FAILURE() << "the dialog was still open";
        // Ending the modal loop lets the click handler and the test carry on.
        m_dialog->EndModal(wxID_CANCEL);
    }
}

void EndToEnd::SetUp()
{
    RealInputWindow::SetUp();
    // The window's own timer drives flights and tips, as for a user.
    frame->Timer.SetOwner(frame, ID_TIMER);
    donglePath = JoinPath(root, "dongle.state");
}

void EndToEnd::TearDown()
{
    RealInputWindow::TearDown();
    // Puts back the environment variables InstallPrograms set.
    env.Restore();
}

bool EndToEnd::WaitFor(const std::function<bool()>& done, int ms)
{
    // When the condition already holds, no nested loop is started.
    if (done())
        return true;
    // An event loop of its own, not a yield: what runs meanwhile (a dialog
    // with its native parts) may yield itself.
    wxGUIEventLoop loop;
    const wxLongLong until = wxGetLocalTimeMillis() + ms;
    bool met = false;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        met = done();
        // The deadline is only checked here, so a timeout is noticed up to one 10 ms poll late;
        // the result is the last value of `done`.
        if ((met || wxGetLocalTimeMillis() > until) && loop.IsRunning())
            loop.Exit();
    });
    poll.Start(10);
    loop.Run();
    poll.Stop();
    return met;
}

wxRect EndToEnd::FieldRect(Block* block, int index) const
{
    // Walks x across the face at y = 10, asking the frame which parameter lies there; the first x
    // that hits `index` returns that field's rectangle, so the field is found by where it is
    // drawn.
    for (int x = 0; x < FaceWidth(block); ++x) {
        wxRect field;
        if (frame->BlockParamIndex(block, wxPoint(x, 10), &field) == index)
            return field;
    }
    ADD_FAILURE() << "no field " << index << " on the block";
    return wxRect();
}

void EndToEnd::DragTool(const wxString& category, const wxString& key, const wxPoint& sheet,
                        const wxString& shot)
{
    const ToolInfo* tool = Tool(category, key);
    ASSERT_NE(tool, nullptr);
    wxWindow* control = PaletteControl(tool);
    ASSERT_NE(control, nullptr);
    auto* palette = static_cast<wxScrolledWindow*>(control->GetParent());
    // The palette is a notebook page's child; selecting that page makes the tool visible.
    frame->m_notebook->SetSelection(size_t(frame->m_notebook->GetPageIndex(palette->GetParent())));
    Settle();
    // (40, 12) inside the control is where the drag grabs it; when that point is hidden, the
    // palette scrolls the control's top to its top, e.g. at.y 235 with 10 pixels a unit gives
    // Scroll(0, 23).
    if (!palette->GetScreenRect().Contains(control->GetScreenRect().GetTopLeft() + wxPoint(40, 12))) {
        int ux = 0, uy = 0;
        palette->GetScrollPixelsPerUnit(&ux, &uy);
        const wxPoint at = palette->CalcUnscrolledPosition(control->GetPosition());
        palette->Scroll(0, uy > 0 ? at.y / uy : 0);
        Settle();
    }
    ASSERT_TRUE(palette->GetScreenRect().Contains(control->GetScreenRect().GetTopLeft() +
                                                  wxPoint(40, 12)))
        << key << " cannot be brought into view";
    // The picture hangs 20, 10 up and left of the mouse.
    Drag(control->ClientToScreen(wxPoint(40, 12)), Screen(sheet + wxPoint(20, 10)),
         wxMOUSE_BTN_LEFT, shot);
}

void EndToEnd::DragBlock(Block* block, const wxPoint& sheet, bool copy, const wxString& shot)
{
    const wxPoint grab = OnCaption(block);
    // The grab point keeps this offset from the block's corner, so releasing at sheet + offset
    // puts the corner at `sheet`.
    const wxPoint offset = grab - AbsolutePosition(block);
    MoveTo(Screen(grab));
    // Ctrl goes down before the drag starts and up after the drop, so the whole drag sees it held.
    if (copy) {
        sim.KeyDown(WXK_CONTROL);
        Settle();
    }
    Drag(Screen(grab), Screen(sheet + offset), wxMOUSE_BTN_LEFT, shot);
    if (copy) {
        sim.KeyUp(WXK_CONTROL);
        Settle();
    }
}

void EndToEnd::WaitForFlight()
{
    EXPECT_TRUE(WaitFor([this] { return !frame->IsDragUnderWay(); }))
        << "the flight back did not end";
    Settle();
}

wxPoint EndToEnd::EditorPlace(Block* block, int index) const
{
    return Screen(AbsolutePosition(block)) + wxPoint(FieldRect(block, index).x, 20);
}

bool EndToEnd::EditField(Block* block, int index, const std::function<void(wxDialog*)>& edit,
                         wxPoint* editorAt, const wxString& shot)
{
    const wxRect field = FieldRect(block, index);
    const wxPoint at = Screen(AbsolutePosition(block) + field.GetPosition() +
                              wxPoint(field.width / 2, field.height / 2));
    // The driver must exist before the click, since the editor is shown inside the click's
    // handler.
    DriveDialog driver([this, edit, shot](wxDialog* dialog) {
        if (!shot.empty())
            Screenshot(shot);
        edit(dialog);
    });
    MoveTo(at);
    sim.MouseClick();
    // The editor runs inside the click's handler; it is over once the
    // handler returned.
    Settle();
    EXPECT_TRUE(WaitFor([&driver] { return driver.shown; }, 2000)) << "no editor opened";
    Settle();
    if (editorAt)
        *editorAt = driver.position;
    return driver.shown;
}

wxString EndToEnd::StatusText() const
{
    return frame->GetStatusBar()->GetStatusText(0);
}

void EndToEnd::InstallPrograms()
{
    wxString build;
    ASSERT_TRUE(wxGetEnv("M2200_BUILD_DIR", &build));
    for (const char* name : {"veskcc", "m2200cmd"}) {
        const wxString built = JoinPath(JoinPath(build, "bin"), name);
        ASSERT_TRUE(wxCopyFile(built, JoinPath(exeFolder, name))) << built;
        // The copies are made executable so the designer can run them.
        ASSERT_EQ(chmod(JoinPath(exeFolder, name).fn_str(), 0755), 0);
    }
    const wxString runtime = JoinPath(root, "runtime");
    // A fresh folder with mode 0700 for XDG_RUNTIME_DIR; both variables are restored in TearDown.
    ASSERT_TRUE(wxMkdir(runtime, 0700));
    env.Set("XDG_RUNTIME_DIR", runtime);
    env.Set("M2200_SIM", donglePath);
}

std::map<std::string, std::string> EndToEnd::DongleState() const
{
    return ReadKeyValues(donglePath);
}
