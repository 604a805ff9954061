// The project dialog's track-list rules: which buttons a selection enables,
// how Up and Down move the selected rows, and what a typed path adds.
#include "TrackList.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <string>
#include <vector>

namespace {

TEST(TrackButtons, FollowTheSelection)
{
    struct Case {
        std::vector<long> selected;
        long rows;
        bool up, down, remove;
    } cases[] = {
        {{}, 5, false, false, false},
        {{}, 0, false, false, false},
        {{0}, 5, false, true, true},
        {{4}, 5, true, false, true},
        {{2}, 5, true, true, true},
        {{1, 2}, 5, true, true, true},
        {{0, 2}, 5, false, true, true},
        // Row 4 is the last: Down is off even though row 3 is free.
        {{2, 4}, 5, true, false, true},
        {{0}, 1, false, false, true},
    };
    for (const Case& c : cases) {
        const TrackButtons b = TrackButtonStates(c.selected, c.rows);
        EXPECT_EQ(b.up, c.up) << c.selected.size() << " of " << c.rows;
        EXPECT_EQ(b.down, c.down) << c.selected.size() << " of " << c.rows;
        EXPECT_EQ(b.remove, c.remove) << c.selected.size() << " of " << c.rows;
    }
}

// Rows "a".."e" with the given rows selected, moved once; the result as a
// string of the row letters with selected rows in upper case.
std::string Move(const std::vector<long>& selected, bool up)
{
    wxArrayString rows;
    std::vector<bool> flags;
    for (const char* r : {"a", "b", "c", "d", "e"}) {
        rows.Add(r);
        flags.push_back(false);
    }
    for (long s : selected)
        flags[size_t(s)] = true;
    ApplyRowMoves(rows, flags, PlanRowMoves(selected, long(rows.size()), up));
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i)
        out += flags[i] ? rows[i].Upper().ToStdString() : rows[i].ToStdString();
    return out;
}

TEST(TrackMoves, SelectedRowsMoveAsABlockAndStaySelected)
{
    struct Case {
        std::vector<long> selected;
        bool up;
        const char* result;
    } cases[] = {
        {{1, 2}, true, "BCade"},  // the row above the block ends up below it
        {{2}, true, "aCbde"},
        {{1, 3}, true, "BaDce"},
        {{1, 2}, false, "adBCe"},
        {{2, 3}, false, "abeCD"},
        {{0, 2}, false, "bAdCe"},
        // At the end already: nothing moves (the button is disabled).
        {{0, 2}, true, "AbCde"},
        {{2, 4}, false, "abCdE"},
        {{}, true, "abcde"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Move(c.selected, c.up), c.result) << c.result;
}

// A typed path is added when it names an existing file and refused when it
// names no file; the path the picker shows as chosen has been added already.
TEST(TypedTrack, AddedRefusedOrAlreadyChosen)
{
    const wxString folder = wxFileName::CreateTempFileName("typed-track");
    wxRemoveFile(folder);
    ASSERT_TRUE(wxMkdir(folder));
    const wxString track = folder + "/a track.mp3";
    WriteBytes(track, "ID3");
    const wxString missing = folder + "/missing.mp3";
    struct Case {
        wxString typed, chosen;
        TypedTrack result;
    } cases[] = {
        {"", "", TypedTrack::NONE},
        {"", track, TypedTrack::NONE},
        {track, track, TypedTrack::NONE},
        {track, "", TypedTrack::EXISTING},
        {track, missing, TypedTrack::EXISTING},
        {missing, "", TypedTrack::MISSING},
        {missing, track, TypedTrack::MISSING},
        // A folder is no track; neither is a path with a blank added.
        {folder, "", TypedTrack::MISSING},
        {track + " ", track, TypedTrack::MISSING},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedTrackOf(c.typed, c.chosen), c.result) << c.typed << " | " << c.chosen;
    wxRemoveFile(track);
    wxRmdir(folder);
}

} // namespace
