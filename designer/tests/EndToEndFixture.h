// The assembled designer as a user meets it: the main window on the shipped
// M2255 target with its own timer, the mouse and keyboard driven through the
// X server, the in-place editors run for real, and an installation that
// holds the real compiler and transfer program over a simulated dongle.
#pragma once

#include "WorksheetFixture.h"

#include <wx/modalhook.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <string>

// Lets the next modal dialog run for real and acts on it once it has the
// keyboard: `act` gets the dialog and must end it (with real keys or its
// buttons). A dialog still open 10 s later is cancelled and fails the test;
// a second dialog fails the test.
class DriveDialog : public wxModalDialogHook {
public:
    // `keyboard`: wait until the dialog has given its input control the
    // keyboard (the in-place editors do); else act as soon as it shows.
    explicit DriveDialog(std::function<void(wxDialog*)> act, bool keyboard = true);
    ~DriveDialog() override;

    bool shown = false;
    wxPoint position;     // its screen position when it had the keyboard

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    void Poll();

    std::function<void(wxDialog*)> m_act;
    wxDialog* m_dialog = nullptr;
    wxTimer m_poll;
    int m_polls = 0;
    bool m_acted = false;
    bool m_keyboard;
};

class EndToEnd : public RealInputWindow {
protected:
    void SetUp() override;
    void TearDown() override;

    // Yields until `done` holds; false after `ms` milliseconds without.
    static bool WaitFor(const std::function<bool()>& done, int ms = 5000);

    // The rectangle of a parameter field of a block, relative to the block.
    wxRect FieldRect(Block* block, int index) const;

    // Drags a tool out of its palette (the page is brought to the front and
    // the tool scrolled into view first) and releases it with the picture's
    // top-left at the sheet point.
    void DragTool(const wxString& category, const wxString& key, const wxPoint& sheet,
                  const wxString& shot = wxString());
    // Drags a block by its caption so that its top-left lands at `sheet`;
    // with `copy` the Ctrl key is held.
    void DragBlock(Block* block, const wxPoint& sheet, bool copy = false,
                   const wxString& shot = wxString());
    // Waits for a refused drag to end its flight (the window's own timer).
    void WaitForFlight();

    // Clicks a parameter field of a block on the sheet; the editor that
    // opens is handed to `edit`. False when no editor showed.
    bool EditField(Block* block, int index, const std::function<void(wxDialog*)>& edit,
                   wxPoint* editorAt = nullptr, const wxString& shot = wxString());
    // The editor's position the click on a field asks for: below the
    // field's left edge, 20 pixels under the block's top.
    wxPoint EditorPlace(Block* block, int index) const;

    // The whole visible state of the document a user can tell apart.
    wxString StatusText() const;

    // The installation of a user: the built compiler and m2200cmd beside the
    // designer, the simulated dongle's state in the test's folder, and a
    // private runtime folder.
    void InstallPrograms();
    std::map<std::string, std::string> DongleState() const;
    wxString donglePath;
    // Put back after each test.
    ScopedEnv env;
};
