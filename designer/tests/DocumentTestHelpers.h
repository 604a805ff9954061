// Helpers of the document tests: the file dialogs, script files written by
// hand, a second target, and a main window on the shipped M2255 target.
#pragma once

#include "DesignerFixture.h"

#include <wx/filedlg.h>

#include <string>

// What a file dialog showed.
struct FileDialogSeen {
    int shown = 0;
    wxString message, wildcard, directory, filename;
    long style = 0;
};

// A file dialog answered with OK and `path`, or with Cancel when `path` is
// empty.
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog> {
public:
    explicit ExpectFileDialog(const wxString& path, FileDialogSeen* seen = nullptr)
        : m_path(path), m_seen(seen)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override;

private:
    wxString m_path;
    FileDialogSeen* m_seen;
};

// Any message box, answered with `answer`; its text goes to `message`.
class ExpectAnyMessage : public wxExpectModalBase<wxMessageDialog, ExpectAnyMessage> {
public:
    ExpectAnyMessage(int answer, wxString* message) : m_answer(answer), m_message(message) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_message = dialog->GetMessage();
        return m_answer;
    }

private:
    int m_answer;
    wxString* m_message;
};

// With DESIGNER_SCREENSHOT set, shows the window and saves a picture of it
// as "<DESIGNER_SCREENSHOT>-<name>.png", for looking at it.
void ScreenshotIfAsked(wxWindow* window, const wxString& name);

// The Save, Undo and Redo tools after an update-UI request, '1' for an
// enabled tool: "110" is Save and Undo enabled, Redo greyed.
std::string ToolStates(ZDFrame* frame);

// A script file as the designer writes it, reduced to what reading needs:
// the header naming the file, the description, and the design block.
void WriteScriptByHand(const wxString& path, const wxString& model,
                       const wxString& description, const wxString& design);

// A design of the shipped M2255 target with nested blocks and values: a
// press event holding an If (with a Beep), an Else (with a Play) and a Set
// block, and a boot event holding a Set block. The children sit where the
// worksheet's layout puts them, so loading it moves nothing.
wxString NestedM2255Design();

// Loops of the shipped M2255 target, each holding the next, from nesting
// level 2 down to `levels` (the last one empty): the lines below a block
// line that holds one child. Deeper than a script file is read with
// `levels` past DESIGN_MAX_NESTING.
wxString NestedLoops(int levels);

// The main window on the shipped M2255 target, started without a script.
class DocumentTest : public DesignerFixture {
protected:
    void SetUp() override;

    // A second target "OTHER" (label "Other board") with a press event and
    // a beep action only.
    void WriteOtherTarget();
    // Sends a command (tool, menu item or accelerator) to the main window.
    void Command(int id);
    // The worksheet as design text (block lines only).
    wxString Sheet() const;
    wxString Status() const;
    // Focuses the first top-level block with a snapshot, as a click on it
    // does.
    void FocusFirstBlock();
};
