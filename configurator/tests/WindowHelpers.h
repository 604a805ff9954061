// Reaching and driving the controls of a window the way a user would,
// through the events the controls send.
#pragma once

#include "WxPrint.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <functional>

// The first grid among the window's children.
wxGrid* FindGrid(wxWindow* window);

// The button with the given label among the window's descendants.
wxButton* FindButton(wxWindow* window, const wxString& label);

// Sends the click of an enabled button; fails the test for a disabled one.
void Click(wxButton* button);

// Types text into a grid cell through the cell editor, as a user would:
// opens the editor, sets its text and closes it, so the grid sends its
// cell-changed event when the text differs.
void TypeIntoCell(wxGrid* grid, int row, int col, const wxString& text);

// Expects a message box with exactly this text and caption, the exclamation
// icon, and answers it with the given button id.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(const wxString& message, const wxString& caption, int answer)
        : m_message(message), m_caption(caption), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    wxString m_message;
    wxString m_caption;
    int m_answer;
};

// Expects a modal dialog of type T and lets a test function act in it; the
// function's result is what ShowModal returns.
template <class T>
class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>> {
public:
    explicit ExpectDialog(std::function<int(T*)> act) : m_act(std::move(act)) {}

protected:
    int OnInvoked(T* dialog) const override { return m_act(dialog); }

private:
    std::function<int(T*)> m_act;
};
