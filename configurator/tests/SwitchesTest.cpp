// The link dialog: how it shows links, how editing a cell treats the pin
// mask, which row OK reports, and the codes its buttons end it with.
#include "M2200ConfigSwitches.h"
#include "WindowHelpers.h"

#include <m2200device.h>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/valtext.h>

namespace {

// Four copies of one character, which the grid shows instead of a stored pin.
const wxString MASK(wxUniChar(0x2022), 4);
const char CAPTION[] = "Button Assignments";

wxString PinOf(int serial)
{
    return wxString::Format("%d", calc_pin(serial));
}

class SwitchesTest : public ::testing::Test {
protected:
    // m_grid is initialised after m_dialog because it is declared after it, so FindGrid sees a
    // dialog that already exists.
    SwitchesTest() : m_dialog(nullptr), m_grid(FindGrid(&m_dialog)) {}

    // Fills a row with the given texts, as typed by the user.
    void Type(int row, const wxString& serial, const wxString& pin)
    {
        TypeIntoCell(m_grid, row, 0, serial);
        TypeIntoCell(m_grid, row, 1, pin);
    }

    // Runs the dialog modally; act runs inside the modal run and ends it.
    int RunModal(std::function<void()> act)
    {
        // The queued call runs only once ShowModal's loop handles events; if act does not end the
        // dialog, ShowModal never returns and the test hangs.
        m_dialog.CallAfter(act);
        return m_dialog.ShowModal();
    }

    M2200ConfigSwitches m_dialog;
    wxGrid* m_grid;
};

TEST_F(SwitchesTest, StartsEmptyWithTwoLabelledColumns)
{
    EXPECT_EQ(m_dialog.GetTitle(), "Assign Buttons");
    ASSERT_EQ(m_grid->GetNumberRows(), 6);
    ASSERT_EQ(m_grid->GetNumberCols(), 2);
    EXPECT_EQ(m_grid->GetColLabelValue(0), "Serial");
    EXPECT_EQ(m_grid->GetColLabelValue(1), "Pin");
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(m_grid->GetCellValue(row, 0), "");
        EXPECT_EQ(m_grid->GetCellValue(row, 1), "");
        EXPECT_EQ(m_dialog.GetLink(row), 0);
    }
    EXPECT_TRUE(m_dialog.AcceptRows());
}

TEST_F(SwitchesTest, SetLinkShowsTheSerialAndThePinMask)
{
    EXPECT_TRUE(m_dialog.SetLink(0, 1234));
    EXPECT_TRUE(m_dialog.SetLink(5, 5));
    // There are six rows, so slot 6 is out of range: it is refused and reads back as 0.
    EXPECT_FALSE(m_dialog.SetLink(6, 77));
    // The test expects 1234 to be shown as Q234 and 5 as P5.
    EXPECT_EQ(m_grid->GetCellValue(0, 0), "Q234");
    EXPECT_EQ(m_grid->GetCellValue(0, 1), MASK);
    EXPECT_EQ(m_grid->GetCellValue(5, 0), "P5");
    EXPECT_EQ(m_grid->GetCellValue(5, 1), MASK);
    EXPECT_EQ(m_dialog.GetLink(0), 1234);
    EXPECT_EQ(m_dialog.GetLink(5), 5);
    EXPECT_EQ(m_dialog.GetLink(6), 0);
}

TEST_F(SwitchesTest, UntouchedLinksAreKept)
{
    m_dialog.SetLink(1, 1234);
    m_dialog.SetLink(3, 10999);
    EXPECT_TRUE(m_dialog.AcceptRows());
    EXPECT_EQ(m_dialog.GetLink(1), 1234);
    EXPECT_EQ(m_dialog.GetLink(3), 10999);
}

TEST_F(SwitchesTest, NewSerialInALinkedRowNeedsItsPin)
{
    m_dialog.SetLink(0, 12);
    // A new serial clears the mask, so the old pin cannot be reused for a different serial.
    TypeIntoCell(m_grid, 0, 0, "P13");
    EXPECT_EQ(m_grid->GetCellValue(0, 1), "");
    // Messages number rows from 1, so grid row 0 is reported as Row 1.
    wxTEST_DIALOG(EXPECT_FALSE(m_dialog.AcceptRows()),
                  ExpectMessage("Row 1 has no pin code.", CAPTION, wxID_OK));

    TypeIntoCell(m_grid, 0, 1, PinOf(13));
    EXPECT_TRUE(m_dialog.AcceptRows());
    EXPECT_EQ(m_dialog.GetLink(0), 13);
}

TEST_F(SwitchesTest, ClearingOnlyTheSerialKeepsTheMask)
{
    m_dialog.SetLink(2, 12);
    // The mask stays, so the row counts as having a pin but no serial, and it is refused.
    TypeIntoCell(m_grid, 2, 0, "");
    EXPECT_EQ(m_grid->GetCellValue(2, 1), MASK);
    wxTEST_DIALOG(EXPECT_FALSE(m_dialog.AcceptRows()),
                  ExpectMessage("Row 3 has no serial number, but contains a pin code.\n"
                                "Please either specify a serial number or clear the pin code field.",
                                CAPTION, wxID_OK));
    // A refused AcceptRows leaves the stored link as it was.
    EXPECT_EQ(m_dialog.GetLink(2), 12);
}

TEST_F(SwitchesTest, ClearingBothCellsUnlinksTheSlot)
{
    m_dialog.SetLink(2, 12);
    Type(2, "", "");
    EXPECT_TRUE(m_dialog.AcceptRows());
    EXPECT_EQ(m_dialog.GetLink(2), 0);
}

TEST_F(SwitchesTest, EditingThePinCellLeavesTheSerialAlone)
{
    m_dialog.SetLink(4, 12);
    TypeIntoCell(m_grid, 4, 1, PinOf(12));
    EXPECT_EQ(m_grid->GetCellValue(4, 0), "P12");
    EXPECT_TRUE(m_dialog.AcceptRows());
    EXPECT_EQ(m_dialog.GetLink(4), 12);
}

struct RefusedRow {
    wxString serial;
    wxString pin;
    const char* message;
};

TEST_F(SwitchesTest, RefusedRowsAreReportedWithTheirMessage)
{
    // Each case is typed into row 3, which the messages call row 4. The last case falls back to
    // "0" when the pins of 13 and 12 are the same, so its pin never matches serial 12.
    const RefusedRow cases[] = {
        {"", "1234",
         "Row 4 has no serial number, but contains a pin code.\n"
         "Please either specify a serial number or clear the pin code field."},
        {"P12", "", "Row 4 has no pin code."},
        {"p12", PinOf(12), "Invalid serial number on row 4."},
        {"P0", "1", "Invalid serial number on row 4."},
        {"A12", "1", "Invalid serial number on row 4."},
        {"P12", PinOf(13) == PinOf(12) ? "0" : PinOf(13),
         "Serial number and pin code do not match (row 4)."},
    };
    for (const RefusedRow& c : cases) {
        SCOPED_TRACE(c.message);
        Type(3, c.serial, c.pin);
        wxTEST_DIALOG(EXPECT_FALSE(m_dialog.AcceptRows()),
                      ExpectMessage(c.message, CAPTION, wxID_OK));
        // A refused row that had no link keeps the value 0.
        EXPECT_EQ(m_dialog.GetLink(3), 0);
    }
}

// Rows are checked in order: row 1 (a serial with no digits) is reported before row 4, and row 4
// is reported only once row 1 passes.
TEST_F(SwitchesTest, OnlyTheFirstRefusedRowIsReported)
{
    Type(0, "P12", PinOf(12));
    Type(1, "P", "1");
    Type(4, "Q5", "");
    wxTEST_DIALOG(EXPECT_FALSE(m_dialog.AcceptRows()),
                  ExpectMessage("Invalid serial number on row 2.", CAPTION, wxID_OK));

    Type(1, "Q5", PinOf(1005));
    wxTEST_DIALOG(EXPECT_FALSE(m_dialog.AcceptRows()),
                  ExpectMessage("Row 5 has no pin code.", CAPTION, wxID_OK));

    Type(4, "Z999", PinOf(10999));
    EXPECT_TRUE(m_dialog.AcceptRows());
    // These are the values the test expects for the shown serials: Q5 is 1005 and Z999 is 10999.
    const std::uint16_t expected[6] = {12, 1005, 0, 0, 10999, 0};
    for (unsigned slot = 0; slot < 6; ++slot)
        EXPECT_EQ(m_dialog.GetLink(slot), expected[slot]) << slot;
}

TEST_F(SwitchesTest, PinCellsTakeOnlyFourDigits)
{
    m_grid->SetGridCursor(0, 1);
    m_grid->EnableCellEditControl();
    wxGridCellEditor* editor = m_grid->GetCellEditor(0, 1);
    wxTextCtrl* control = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    // The reference is released at once; the control stays owned by the editor while the edit is
    // open.
    editor->DecRef();
    ASSERT_NE(control, nullptr);
    const wxTextValidator* validator = dynamic_cast<const wxTextValidator*>(control->GetValidator());
    ASSERT_NE(validator, nullptr);
    EXPECT_TRUE(validator->HasFlag(wxFILTER_DIGITS));
    // IsValid returns an empty string for text it accepts; "0123" shows that a leading zero is
    // allowed.
    EXPECT_FALSE(validator->IsValid("12a").empty());
    EXPECT_TRUE(validator->IsValid("0123").empty());
    m_grid->DisableCellEditControl();
}

TEST_F(SwitchesTest, OkEndsTheRunWithFourWhenEveryRowPasses)
{
    m_dialog.SetLink(0, 12);
    const int result = RunModal([this] {
        Type(1, "P77", PinOf(77));
        Click(FindButton(&m_dialog, "OK"));
    });
    // 4 is the code the dialog is expected to end with on OK, checked as a plain number.
    EXPECT_EQ(result, 4);
    EXPECT_EQ(m_dialog.GetLink(0), 12);
    EXPECT_EQ(m_dialog.GetLink(1), 77);
}

TEST_F(SwitchesTest, OkTakesTheTextOfACellStillBeingEdited)
{
    m_dialog.SetLink(2, 12);
    TypeIntoCell(m_grid, 2, 0, "P77");
    // The pin is typed, but its editor has not been closed.
    m_grid->SetGridCursor(2, 1);
    m_grid->EnableCellEditControl();
    wxGridCellEditor* editor = m_grid->GetCellEditor(2, 1);
    static_cast<wxTextCtrl*>(editor->GetControl())->ChangeValue(PinOf(77));
    editor->DecRef();

    // This hook has no expected dialogs, so any modal box shown while it lives fails the test;
    // AcceptRows must take the open editor's text without raising the missing-pin message.
    wxTestingModalHook noMessage(__FILE__, __LINE__);  // any message box fails the test
    EXPECT_TRUE(m_dialog.AcceptRows());
    EXPECT_EQ(m_dialog.GetLink(2), 77);
}

TEST_F(SwitchesTest, CancelEndsTheRunWithSixteen)
{
    m_dialog.SetLink(0, 12);
    const int result = RunModal([this] {
        Type(0, "", "");
        Click(FindButton(&m_dialog, "Cancel"));
    });
    EXPECT_EQ(result, 16);
    // Cancel leaves the link at 12 even though row 0 was cleared before the click.
    EXPECT_EQ(m_dialog.GetLink(0), 12);
}

TEST_F(SwitchesTest, TheCloseBoxEndsTheRunLikeCancel)
{
    // Close goes through the same ending as Cancel, so the result is 16 as well.
    const int result = RunModal([this] { m_dialog.Close(); });
    EXPECT_EQ(result, 16);
}

}  // namespace
