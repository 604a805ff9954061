/*
 * Drives windows the way a user would: the find functions locate controls, Click sends a button's
 * command event, and TypeIntoCell goes through a grid cell's own editor. When a control is
 * missing, the functions record a gtest failure rather than crash.
 */
#include "WindowHelpers.h"

#include <gtest/gtest.h>

wxGrid* FindGrid(wxWindow* window)
{
    // Only direct children are searched, so a grid nested inside a panel is not found.
    for (wxWindow* child : window->GetChildren()) {
        if (wxGrid* grid = dynamic_cast<wxGrid*>(child))
            return grid;
    }
    // The failure is non-fatal, and the test goes on with a null grid.
    ADD_FAILURE() << "no grid in " << window->GetLabel();
    return nullptr;
}

wxButton* FindButton(wxWindow* window, const wxString& label)
{
    // FindWindowByLabel also searches deeper descendants, and a label that matches a control that
    // is not a button gives null.
    wxButton* button = dynamic_cast<wxButton*>(wxWindow::FindWindowByLabel(label, window));
    EXPECT_NE(button, nullptr) << "no button " << label;
    return button;
}

void Click(wxButton* button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsEnabled()) << button->GetLabel() << " is disabled";
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->HandleWindowEvent(click);
}

void TypeIntoCell(wxGrid* grid, int row, int col, const wxString& text)
{
    grid->SetGridCursor(row, col);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlShown());
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    wxTextCtrl* control = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    // DecRef drops the reference GetCellEditor added; the control stays owned by the editor, so it
    // can still be used below.
    editor->DecRef();
    ASSERT_NE(control, nullptr);
    // ChangeValue sends no text event; the grid compares the texts only when the editor closes on
    // the next line.
    control->ChangeValue(text);
    grid->DisableCellEditControl();
}

int ExpectMessage::OnInvoked(wxMessageDialog* dialog) const
{
    EXPECT_EQ(dialog->GetMessage(), m_message);
    EXPECT_EQ(dialog->GetTitle(), m_caption);
    EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxICON_EXCLAMATION) << m_message;
    return m_answer;
}
