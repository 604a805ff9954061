// The main window against the simulated dongle: the first scan, Clear All
// and Edit Links, checked on the screen and by reading the dongle back
// through the device library.
#include "M2200Config.h"
#include "M2200ConfigAppFrame.h"
#include "M2200ConfigSwitches.h"
#include "WindowHelpers.h"

#include <m2200device.h>
#include <m2200sim.h>
#include <simfixture.h>

#include <gtest/gtest.h>

#include <wx/dcclient.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the main window with no event loop against the simulated dongle that SimDongleTest
// prepares, where WriteState sets the dongle's contents and m2200sim can add devices, fail reads
// and count traffic. Each test builds a frame, and FireTimer delivers the start-up timer's tick by
// hand so the first scan runs at once. Results are checked in two ways: on the grid and buttons,
// and by reading the dongle back through updateconfig or by outlining the simulator's trace.
// Clicks that open a message box or the links dialog go through wxTEST_DIALOG, which answers them.
const char CLEAR_QUESTION[] = "This clears all linked buttons and any user script.\nContinue?";

// A dongle with serial 5, a script and buttons in slots 1 and 4.
const std::vector<std::string> LINKED_DONGLE = {
    "serial=5", "firmware=312", "links=12,0,0,1005,0,0", "script=0011223344556677", "active=1"};

// What the device library reads from the dongle now.
struct Reading {
    bool found = false;
    std::array<std::uint16_t, 6> links{};
    std::uint16_t firmware = 0;
    std::uint8_t script = 0;
};

Reading ReadDongle()
{
    Reading reading;
    // found is true only when updateconfig returns 1; the other fields hold whatever the call
    // wrote into them.
    reading.found = updateconfig(0, reading.links.data(), &reading.firmware, &reading.script, 0) == 1;
    return reading;
}

using Lines = std::vector<std::string>;

// The simulated dongle's trace in outline: each session from opening to
// closing the device as "session" followed by the commands (report byte 7)
// it wrote, and the pauses between sessions as they stand.
Lines Outline(const Lines& trace)
{
    Lines outline;
    // A write line only counts between "open" and "close", and "open" has already pushed a
    // "session" entry, so back() below always extends that session's entry.
    bool inSession = false;
    for (const std::string& line : trace) {
        if (line == "open") {
            outline.push_back("session");
            inSession = true;
        } else if (line == "close") {
            inSession = false;
        } else if (!inSession) {
            outline.push_back(line);
        } else if (line.compare(0, 2, "W ") == 0 && line.compare(23, 2, "00") != 0) {
            outline.back() += " " + line.substr(23, 2);
        }
    }
    return outline;
}

class FrameUnderTest : public M2200ConfigAppFrame {
public:
    // A null parent makes this a top-level window.
    FrameUnderTest() : M2200ConfigAppFrame(nullptr) {}
    using AppFrame::m_timer;

    // Lets the start-up timer's tick arrive now.
    void FireTimer()
    {
        // Stopping the one-shot timer first keeps it from firing a second scan later.
        m_timer.Stop();
        wxTimerEvent tick(m_timer);
        ProcessWindowEvent(tick);
    }
};

// Deletes at once rather than at the next idle time: the tests run no event
// loop, and a frame left waiting would keep its start-up timer.
struct FrameCloser {
    void operator()(wxFrame* frame) const { delete frame; }
};

class AppFrameTest : public SimDongleTest {
protected:
    void Open()
    {
        // Replacing an earlier frame deletes it at once through FrameCloser.
        m_frame.reset(new FrameUnderTest);
        m_frame->Show();
    }

    void OpenAndScan()
    {
        Open();
        m_frame->FireTimer();
    }

    wxString Row(int row) { return FindGrid(m_frame.get())->GetCellValue(row, 0); }

    std::vector<wxString> Rows()
    {
        std::vector<wxString> rows;
        // Column 0 holds five rows: model, serial, firmware, script state and linked buttons.
        for (int row = 0; row < 5; ++row)
            rows.push_back(Row(row));
        return rows;
    }

    wxButton* Button(const char* label) { return FindButton(m_frame.get(), label); }

    std::unique_ptr<FrameUnderTest, FrameCloser> m_frame;
};

using RowTexts = std::vector<wxString>;

// The scan is deferred to a one-shot 100 ms timer, and the two buttons that write stay disabled
// until a dongle has been found.
TEST_F(AppFrameTest, FirstScanRunsOnceShortlyAfterStartAndFillsTheGrid)
{
    WriteState(LINKED_DONGLE);
    Open();
    EXPECT_EQ(m_frame->GetTitle(), "M2200 Button/Dongle Configuration");
    EXPECT_NE(wxWindow::FindWindowByLabel("Device information", m_frame.get()), nullptr);
    const char* const labels[] = {"Model", "Serial number", "Firmware build", "User script",
                                  "Linked Buttons"};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(FindGrid(m_frame.get())->GetRowLabelValue(row), labels[row]);
    ASSERT_EQ(m_frame->GetIcons().GetIconCount(), 1u);
    EXPECT_EQ(m_frame->GetIcons().GetIconByIndex(0).GetSize(), wxSize(48, 48));
    EXPECT_TRUE(m_frame->m_timer.IsRunning());
    EXPECT_TRUE(m_frame->m_timer.IsOneShot());
    EXPECT_EQ(m_frame->m_timer.GetInterval(), 100);
    // No dongle is known before the first scan, so nothing may be cleared.
    EXPECT_FALSE(Button("Clear All")->IsEnabled());
    EXPECT_FALSE(Button("Edit Links")->IsEnabled());
    EXPECT_TRUE(Button("Refresh")->IsEnabled());
    EXPECT_TRUE(Button("Help")->IsEnabled());

    m_frame->FireTimer();
    // Serial 5 is padded to P005, and links 12 and 1005 read P12 and Q5: the thousands pick the
    // letter after P, and the remainder is the number.
    EXPECT_EQ(Rows(), (RowTexts{"Battery-free Button interface", "P005", "312", "active", "P12, Q5"}));
    EXPECT_TRUE(Button("Clear All")->IsEnabled());
    EXPECT_TRUE(Button("Edit Links")->IsEnabled());
}

TEST_F(AppFrameTest, RefreshShowsWhatChangedOnTheDongle)
{
    // With no script and no links, the rows show "not present" and "none".
    WriteState({"serial=42", "firmware=0"});
    OpenAndScan();
    EXPECT_EQ(Rows(), (RowTexts{"Battery-free Button interface", "P042", "0", "not present", "none"}));

    std::uint16_t links[6] = {0, 0, 0, 0, 0, 77};
    // A last argument of 1 writes the given links, here only slot 6, so the next Refresh must show
    // P77.
    ASSERT_EQ(updateconfig(0, links, nullptr, nullptr, 1), 1);
    Click(Button("Refresh"));
    EXPECT_EQ(Row(4), "P77");
}

TEST_F(AppFrameTest, ADongleGoneBeforeItIsReadShowsOnlyItsIdentity)
{
    WriteState(LINKED_DONGLE);
    Open();
    // The listing reads the dongle's status report; opening it to read its
    // links reads it once more, and that read fails.
    m2200sim::failReadAt(2);
    m_frame->FireTimer();
    // The identity from the listing remains, while firmware, script and links fall back to 0, "not
    // present" and "none".
    EXPECT_EQ(Rows(), (RowTexts{"Battery-free Button interface", "P005", "0", "not present", "none"}));
}

TEST_F(AppFrameTest, OtherInterfacesListedFirstAreSkipped)
{
    WriteState({"serial=7"});
    // A device placed ahead of the dongle is passed over, so the rows still describe the dongle
    // with serial 7.
    m2200sim::addDeviceBefore(2, 300);
    OpenAndScan();
    EXPECT_EQ(Row(0), "Battery-free Button interface");
    EXPECT_EQ(Row(1), "P007");
}

TEST_F(AppFrameTest, ADongleWithSerialZeroIsShownButCannotBeChanged)
{
    // Serial 0 addresses whichever device opens first, so the commands that
    // write stay off.
    WriteState({"serial=7"});
    m2200sim::addDeviceBefore(3, 0);
    OpenAndScan();
    EXPECT_EQ(Row(0), "Battery-free Button interface");
    EXPECT_EQ(Row(1), "P000");
    EXPECT_FALSE(Button("Clear All")->IsEnabled());
    EXPECT_FALSE(Button("Edit Links")->IsEnabled());
}

// With six devices ahead of it the dongle comes seventh, so the window reports nothing found and
// keeps the writing buttons off.
TEST_F(AppFrameTest, OnlyTheFirstSixInterfacesAreLookedAt)
{
    WriteState({"serial=7"});
    for (int i = 0; i < 6; ++i)
        m2200sim::addDeviceBefore(2, static_cast<std::uint16_t>(300 + i));
    OpenAndScan();
    EXPECT_EQ(Rows(), (RowTexts{"Not detected", "-", "-", "-", "-"}));
    EXPECT_FALSE(Button("Clear All")->IsEnabled());
    EXPECT_FALSE(Button("Edit Links")->IsEnabled());
}

TEST_F(AppFrameTest, ClearAllAnsweredNoSendsNothing)
{
    WriteState(LINKED_DONGLE);
    OpenAndScan();
    // Counts are reset after the scan so that only traffic caused by the click is counted;
    // ReadDongle runs after the counts are checked because it makes traffic of its own.
    m2200sim::reset();
    wxTEST_DIALOG(Click(Button("Clear All")),
                  ExpectMessage(CLEAR_QUESTION, "M2200 Configuration", wxID_NO));
    EXPECT_EQ(m2200sim::writeCount(), 0);
    EXPECT_EQ(m2200sim::readCount(), 0);
    const Reading reading = ReadDongle();
    EXPECT_EQ(reading.links, (std::array<std::uint16_t, 6>{12, 0, 0, 1005, 0, 0}));
    EXPECT_EQ(reading.script, 1);
}

TEST_F(AppFrameTest, ClearAllAnsweredYesClearsScriptAndLinks)
{
    WriteState(LINKED_DONGLE);
    OpenAndScan();
    // The trace is cleared after the first scan, so the outline holds only what Clear All caused.
    ClearTrace();
    wxTEST_DIALOG(Click(Button("Clear All")),
                  ExpectMessage(CLEAR_QUESTION, "M2200 Configuration", wxID_YES));
    // The script goes first, the dongle gets half a second, then the links
    // go and the dongle is listed and read again.
    EXPECT_EQ(Outline(Trace()), (Lines{"session 85 83", "S 500", "session 82 84", "session", "session 84"}));
    // Firmware 312 survives; only the script state and the links are cleared.
    EXPECT_EQ(Rows(), (RowTexts{"Battery-free Button interface", "P005", "312", "not present", "none"}));
    const Reading reading = ReadDongle();
    EXPECT_TRUE(reading.found);
    EXPECT_EQ(reading.links, (std::array<std::uint16_t, 6>{}));
    EXPECT_EQ(reading.script, 0);
}

TEST_F(AppFrameTest, EditLinksShowsTheLinksMasked)
{
    WriteState(LINKED_DONGLE);
    OpenAndScan();
    wxTEST_DIALOG(Click(Button("Edit Links")),
                  ExpectDialog<M2200ConfigSwitches>([](M2200ConfigSwitches* dialog) {
                      EXPECT_EQ(dialog->GetTitle(), "Assign Buttons");
                      wxGrid* grid = FindGrid(dialog);
                      // Linked slots show their button serial and a mask of four U+2022 bullets in
                      // place of the pin; empty slots stay blank in both columns.
                      const wxString mask = wxString(wxUniChar(0x2022), 4);
                      const wxString shown[6][2] = {{"P12", mask}, {"", ""}, {"", ""},
                                                    {"Q5", mask},  {"", ""}, {"", ""}};
                      for (int row = 0; row < 6; ++row) {
                          EXPECT_EQ(grid->GetCellValue(row, 0), shown[row][0]) << row;
                          EXPECT_EQ(grid->GetCellValue(row, 1), shown[row][1]) << row;
                      }
                      return wxCANCEL;
                  }));
}

TEST_F(AppFrameTest, EditLinksOkWithoutChangeSendsNothing)
{
    WriteState(LINKED_DONGLE);
    OpenAndScan();
    m2200sim::reset();
    wxTEST_DIALOG(Click(Button("Edit Links")),
                  ExpectDialog<M2200ConfigSwitches>([](M2200ConfigSwitches* dialog) {
                      // Masked pins are accepted as rows to keep, so an unchanged grid is accepted
                      // and leads to no traffic at all.
                      const bool accepted = dialog->AcceptRows();
                      EXPECT_TRUE(accepted);
                      return accepted ? wxOK : wxCANCEL;
                  }));
    EXPECT_EQ(m2200sim::writeCount(), 0);
    EXPECT_EQ(m2200sim::readCount(), 0);
}

TEST_F(AppFrameTest, EditLinksCancelSendsNothing)
{
    WriteState(LINKED_DONGLE);
    OpenAndScan();
    m2200sim::reset();
    wxTEST_DIALOG(Click(Button("Edit Links")),
                  ExpectDialog<M2200ConfigSwitches>([](M2200ConfigSwitches* dialog) {
                      wxGrid* grid = FindGrid(dialog);
                      TypeIntoCell(grid, 0, 0, "");
                      TypeIntoCell(grid, 0, 1, "");
                      TypeIntoCell(grid, 2, 0, "P77");
                      TypeIntoCell(grid, 2, 1, wxString::Format("%d", calc_pin(77)));
                      EXPECT_TRUE(dialog->AcceptRows());
                      return wxCANCEL;
                  }));
    EXPECT_EQ(m2200sim::writeCount(), 0);
    EXPECT_EQ(m2200sim::readCount(), 0);
    // Cancelling after accepted edits leaves the main grid as it was.
    EXPECT_EQ(Row(4), "P12, Q5");
}

TEST_F(AppFrameTest, EditLinksWritesChangedLinksAndRescans)
{
    WriteState(LINKED_DONGLE);
    OpenAndScan();
    ClearTrace();
    wxTEST_DIALOG(Click(Button("Edit Links")),
                  ExpectDialog<M2200ConfigSwitches>([](M2200ConfigSwitches* dialog) {
                      wxGrid* grid = FindGrid(dialog);
                      // Unlink slot 1, link a new button in slot 3, keep slot 4.
                      TypeIntoCell(grid, 0, 0, "");
                      TypeIntoCell(grid, 0, 1, "");
                      TypeIntoCell(grid, 2, 0, "Q77");
                      // Q77 is serial 1077, so its pin comes from calc_pin(1077).
                      TypeIntoCell(grid, 2, 1, wxString::Format("%d", calc_pin(1077)));
                      const bool accepted = dialog->AcceptRows();
                      EXPECT_TRUE(accepted);
                      return accepted ? wxOK : wxCANCEL;
                  }));
    // One write of all links (clear, then link each button), then a rescan.
    EXPECT_EQ(Outline(Trace()), (Lines{"session 82 80 80 84", "session", "session 84"}));
    const Reading reading = ReadDongle();
    // The script flag stays 1 because Edit Links rewrites only the links.
    EXPECT_EQ(reading.links, (std::array<std::uint16_t, 6>{0, 0, 1077, 1005, 0, 0}));
    EXPECT_EQ(reading.script, 1);
    EXPECT_EQ(Rows(), (RowTexts{"Battery-free Button interface", "P005", "312", "active", "Q77, Q5"}));
}

TEST_F(AppFrameTest, EveryRowIsReadableInFull)
{
    // Links 1234 to 1239 make the longest links row: "Q234, Q235, Q236, Q237, Q238, Q239".
    WriteState({"serial=5", "links=1234,1235,1236,1237,1238,1239"});
    OpenAndScan();
    wxGrid* grid = FindGrid(m_frame.get());
    EXPECT_GE(grid->GetColSize(0), 180);
    wxClientDC dc(grid);
    for (int row = 0; row < 5; ++row) {
        wxGridCellAttr* attr = grid->GetOrCreateCellAttr(row, 0);
        wxGridCellRenderer* renderer = grid->GetCellRenderer(row, 0);
        EXPECT_LE(renderer->GetBestSize(*grid, *attr, dc, row, 0).x, grid->GetColSize(0))
            << Row(row);
        // The attribute and the renderer come back with references that the caller must release.
        renderer->DecRef();
        attr->DecRef();
    }
    // The window has grown with the column, so no part of it is hidden.
    EXPECT_GE(grid->GetClientSize().x, grid->GetRowLabelSize() + grid->GetColSize(0));
}

TEST_F(AppFrameTest, AWindowTheUserEnlargedKeepsItsSize)
{
    WriteState({"serial=5"});
    OpenAndScan();
    // A size the user set must survive a refresh that lengthens the links row.
    m_frame->SetSize(900, 400);
    std::uint16_t links[6] = {1234, 1235, 1236, 1237, 1238, 1239};
    ASSERT_EQ(updateconfig(0, links, nullptr, nullptr, 1), 1);
    Click(Button("Refresh"));
    EXPECT_EQ(Row(4), "Q234, Q235, Q236, Q237, Q238, Q239");
    EXPECT_EQ(m_frame->GetSize(), wxSize(900, 400));
}

TEST_F(AppFrameTest, OpensCentredAcrossWithItsTopAtHalfTheCentredHeight)
{
    WriteState(LINKED_DONGLE);
    m_frame.reset(new FrameUnderTest);  // centres itself
    const wxPoint centred = m_frame->GetPosition();
    std::unique_ptr<wxFrame, FrameCloser> placed(OpenMainWindow());
    EXPECT_TRUE(placed->IsShown());
    // For example, if a freshly centred frame stands at y 300, OpenMainWindow shows it at y 150
    // with the same x.
    EXPECT_EQ(placed->GetPosition(), wxPoint(centred.x, centred.y / 2));
}

TEST_F(AppFrameTest, ExitClosesTheWindow)
{
    WriteState(LINKED_DONGLE);
    OpenAndScan();
    bool closed = false;
    m_frame->Bind(wxEVT_CLOSE_WINDOW, [&closed](wxCloseEvent& event) {
        closed = true;
        EXPECT_TRUE(event.CanVeto());
        // Vetoing keeps the frame alive, so m_frame can still delete it at the end of the test.
        event.Veto();
    });
    Click(Button("Exit"));
    EXPECT_TRUE(closed);
}

}  // namespace
