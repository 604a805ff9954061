// The parameter grid of the main window: filling it from the focused block,
// writing edits back, validity colours, the media folder, shared
// parameters, the change handler and the Info text.
#include "ParameterFixture.h"

#include "BlockChecks.h"
#include "Folders.h"
#include "Names.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>
#include <wx/statusbr.h>

namespace {

const wxColour Red(255, 128, 128);
const wxColour White(255, 255, 255);

// Value indexes of the play tool.
enum { LEVEL, COUNT, SIDE, TEN, LIGHT, SIZE, TRACK, TEXT, CHANNEL, VOLUME, SPEED };

wxString Labels(const wxPGProperty* property)
{
    wxString labels;
    const wxPGChoices& choices = property->GetChoices();
    for (unsigned i = 0; i < choices.GetCount(); ++i)
        labels << (i ? "|" : "") << choices.GetLabel(i);
    return labels;
}

class ParameterGrid : public ParameterFixture {
protected:
    Block* Play(std::initializer_list<const char*> values) { return AddBlock("play", values); }
};

} // namespace

TEST_F(ParameterGrid, OnePropertyPerParameterOfTheFocusedBlock)
{
    AddBlock("set", {"total", "0"});
    AddBlock("set", {"count", "0"});
    Block* play = Play({"", "", "2", "10", "Red light", "5", "/music/a.mp3", "hello", "1", "80", "5"});
    Focus(play);
    ASSERT_EQ(grid->GetRoot()->GetChildCount(), 11u);

    struct Row {
        const char* name;
        const char* label;
        wxClassInfo* kind;
        const char* shown;
        const char* tip;
        const char* choices;
    } rows[] = {
        {"level", "Level", wxCLASSINFO(wxIntProperty), "0", "Loudness", ""},
        {"count", "Count", wxCLASSINFO(wxIntProperty), "7", "Repeat count", ""},
        {"side", "Side", wxCLASSINFO(wxEnumProperty), "Right side", "Which side", "Off|Left side|Right side"},
        {"ten", "Ten", wxCLASSINFO(wxEditEnumProperty), "Ten", "Up to ten", "Ten"},
        {"light", "Light", wxCLASSINFO(wxEditEnumProperty), "Red light", "Which light", "Red light|count|total"},
        {"size", "Size", wxCLASSINFO(wxEditEnumProperty), "Big one", "How big", "Big one|count|total"},
        {"track", "Track", wxCLASSINFO(wxFileProperty), "/music/a.mp3", "Sound file", ""},
        {"text", "Text", wxCLASSINFO(wxStringProperty), "hello", "Free text", ""},
    };
    unsigned index = 0;
    for (const Row& r : rows) {
        wxPGProperty* p = grid->GetRoot()->Item(index++);
        EXPECT_EQ(p->GetName(), r.name);
        EXPECT_EQ(p->GetLabel(), r.label);
        EXPECT_EQ(p->GetClassInfo(), r.kind) << r.name;
        EXPECT_EQ(p->GetValueAsString(), r.shown) << r.name;
        EXPECT_EQ(p->GetAttribute(wxPG_ATTR_HINT).GetString(), r.tip);
        EXPECT_EQ(p->GetHelpString(), r.tip);
        EXPECT_EQ(Labels(p), r.choices) << r.name;
        EXPECT_FALSE(p->IsCategory());
    }
    EXPECT_EQ(Property("level")->GetAttribute(wxPG_ATTR_MIN).GetLong(), 0);
    EXPECT_EQ(Property("level")->GetAttribute(wxPG_ATTR_MAX).GetLong(), 100);
    EXPECT_EQ(Property("count")->GetAttribute(wxPG_ATTR_MIN).GetLong(), -2147483648L);
    EXPECT_EQ(Property("count")->GetAttribute(wxPG_ATTR_MAX).GetLong(), 2147483647L);
    EXPECT_EQ(Property("side")->GetChoices().GetValue(2), 2);
    EXPECT_EQ(uint32_t(Property("light")->GetChoices().GetValue(0)), 0x80000000u);
    EXPECT_EQ(uint32_t(Property("light")->GetChoices().GetValue(1)), 0x80000100u);
    EXPECT_EQ(Property("size")->GetChoices().GetValue(0), 5);
    EXPECT_EQ(Property("track")->GetAttribute(wxPG_FILE_WILDCARD).GetString(),
              "Track (*.mp3;*.wav)|*.mp3;*.wav");
    EXPECT_EQ(Property("track")->GetAttribute(wxPG_FILE_INITIAL_PATH).GetString(), frame->media_folder);

    // The label column is as wide as the widest label needs, no wider.
    const int widest = grid->GetTextExtent("Channel").x;
    EXPECT_GE(grid->GetSplitterPosition(), widest);
    EXPECT_LT(grid->GetSplitterPosition(), widest + 60);

    // Without a focused block the grid is empty.
    Focus(nullptr);
    EXPECT_EQ(grid->GetRoot()->GetChildCount(), 0u);
}

TEST_F(ParameterGrid, NumbersShowClampedAndSaveWhatTheyShow)
{
    Block* play = Play({"250", "", "0", "1", "", "0", "", "", "1", "80", "5"});
    Focus(play);
    EXPECT_EQ(Property("level")->GetValue().GetLong(), 100);
    EXPECT_EQ(Property("count")->GetValue().GetLong(), 7);
    play->m_params[LEVEL] = "loud";
    Focus(nullptr);
    Focus(play);
    EXPECT_EQ(Property("level")->GetValue().GetLong(), 0);
    Change("text", "x");
    EXPECT_EQ(play->m_params[LEVEL], "0");
    EXPECT_EQ(play->m_params[COUNT], "7");
    EXPECT_EQ(play->m_params[TEXT], "x");
}

TEST_F(ParameterGrid, PicksAndTypedTextsAreStoredAsValues)
{
    AddBlock("set", {"count", "0"});
    Block* play = Play({"5", "7", "0", "1", "", "0", "", "", "1", "80", "5"});
    Focus(play);
    struct Case {
        const char* property;
        wxVariant value;
        int index;
        const char* stored;
    } cases[] = {
        {"side", wxVariant(2L), SIDE, "2"},
        {"side", wxVariant(1L), SIDE, "1"},
        {"ten", wxVariant("Ten"), TEN, "10"},
        {"ten", wxVariant("5"), TEN, "5"},
        {"light", wxVariant("Red light"), LIGHT, "Red light"},
        {"light", wxVariant("count"), LIGHT, "count"},
        {"light", wxVariant("my own"), LIGHT, "my own"},
        {"size", wxVariant("Big one"), SIZE, "5"},
        {"size", wxVariant("count"), SIZE, "count"},
        {"size", wxVariant("3"), SIZE, "3"},
        {"size", wxVariant("big one"), SIZE, "5"},
        {"size", wxVariant("0"), SIZE, "0"},
        {"size", wxVariant("Big_one"), SIZE, "5"},
        {"text", wxVariant("some text"), TEXT, "some text"},
    };
    for (const Case& c : cases) {
        Change(c.property, c.value);
        EXPECT_EQ(play->m_params[c.index], c.stored) << c.property << " " << c.value.MakeString();
        EXPECT_EQ(Colour(c.property), White) << c.property;
    }
}

TEST_F(ParameterGrid, RefusedValuesTurnRedAndKeepTheOldValue)
{
    Block* play = Play({"5", "7", "0", "1", "", "0", "", "old", "1", "80", "5"});
    Focus(play);
    const wxString tooLong(wxUniChar('x'), 100); // the string size is 100
    Change("text", tooLong);
    EXPECT_EQ(play->m_params[TEXT], "old");
    EXPECT_EQ(Colour("text"), Red);
    EXPECT_EQ(Property("text")->GetCell(1).GetBgCol(), Red); // the value cell too

    // Every save renews every colour: another edit is stored, the long text
    // stays refused.
    Change("ten", "eleven");
    EXPECT_EQ(play->m_params[TEN], "1");
    EXPECT_EQ(Colour("ten"), Red);
    // A number out of the range is told its range on the status line.
    Change("ten", "11");
    EXPECT_EQ(play->m_params[TEN], "1");
    EXPECT_EQ(Colour("ten"), Red);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Value must be between 1 and 10.");
    Change("side", 2L);
    EXPECT_EQ(play->m_params[SIDE], "2");
    EXPECT_EQ(Colour("side"), White);
    EXPECT_EQ(Colour("text"), Red);

    Change("text", wxString(wxUniChar('x'), 99));
    EXPECT_EQ(play->m_params[TEXT], wxString(wxUniChar('x'), 99));
    EXPECT_EQ(Colour("text"), White);
    Change("ten", "Ten");
    EXPECT_EQ(play->m_params[TEN], "10");
    EXPECT_EQ(Colour("ten"), White);
}

// The grid's own check of a number out of its bounds marks the cell and
// shows no message box; the status line says the range.
TEST_F(ParameterGrid, OutOfBoundsNumberShowsNoMessage)
{
    Block* play = Play({"5", "7", "0", "1", "", "0", "", "", "1", "80", "5"});
    Focus(play);
    frame->Show();
    EXPECT_NO_DIALOG(EXPECT_FALSE(grid->ChangePropertyValue(Property("level"), 250L)));
    EXPECT_EQ(play->m_params[LEVEL], "5");
    EXPECT_EQ(Property("level")->GetValue().GetLong(), 5);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Value must be between 0 and 100.");
}

TEST_F(ParameterGrid, MediaFolderFollowsAPickedFile)
{
    const wxString music = JoinPath(root, "music");
    ASSERT_TRUE(wxMkdir(music));
    const wxString song = JoinPath(music, "song.mp3");
    wxFFile(song, "w").Write("x");
    Block* play = Play({"5", "7", "0", "1", "", "0", "", "", "1", "80", "5"});
    Focus(play);
    const wxString before = frame->media_folder;
    ASSERT_NE(before, music);

    Change("track", JoinPath(music, "missing.mp3"));
    EXPECT_EQ(play->m_params[TRACK], JoinPath(music, "missing.mp3"));
    EXPECT_EQ(frame->media_folder, before);

    Change("track", song);
    EXPECT_EQ(play->m_params[TRACK], song);
    EXPECT_EQ(frame->media_folder, music);
    Focus(nullptr);
    Focus(play);
    EXPECT_EQ(Property("track")->GetAttribute(wxPG_FILE_INITIAL_PATH).GetString(), music);
    EXPECT_EQ(Property("track")->GetValueAsString(), song); // the whole path shows

    // A value that was not changed in the grid leaves the folder alone.
    frame->media_folder = before;
    Change("text", "x");
    EXPECT_EQ(frame->media_folder, before);
}

TEST_F(ParameterGrid, WithoutFocusAChangeStoresAndChecksNothing)
{
    Block* first = AddBlock("press", {"1"});
    Block* second = AddBlock("press", {"2"});
    Focus(second);
    frame->FocusBlock = nullptr; // the grid still shows the block
    Change("button", 1L);
    EXPECT_EQ(second->m_params[0], "2");
    EXPECT_EQ(first->m_warning, "");
    EXPECT_EQ(second->m_warning, "");
}

TEST_F(ParameterGrid, AChangeClearsTheWarningAndRunsTheChecks)
{
    AddBlock("press", {"1"});
    Block* second = AddBlock("press", {"2"});
    Block* nested = AddBlock("set", {"x", "a-b"}, second);
    second->SetWarning("from the compiler");
    Focus(second);
    Change("button", 1L);
    EXPECT_EQ(second->m_params[0], "1");
    EXPECT_EQ(second->m_warning, WarnConflictingEvent);
    EXPECT_EQ(nested->m_warning, WarnNotNumberNorName);
    Change("button", 3L);
    EXPECT_EQ(second->m_warning, "");
}

// The grid and the checks test store-field names alike: a system function's
// name is offered nowhere, a number combo refuses it, and a store-field
// parameter holding it gets the check's warning.
TEST_F(ParameterGrid, ReservedNamesAreNoStoreFields)
{
    sysfuncs.Add("random");
    sysfuncs.Add("wait");
    Block* press = AddBlock("press", {"1"});
    AddBlock("set", {"random", "0"}, press);
    Block* set = AddBlock("set", {"total", "0"}, press);
    Focus(set);
    EXPECT_EQ(Labels(Property("var")), "total");
    EXPECT_EQ(Labels(Property("value")), "Zero|total");

    Change("value", "wait");
    EXPECT_EQ(set->m_params[1], "0");
    EXPECT_EQ(Colour("value"), Red);
    Change("value", "total");
    EXPECT_EQ(set->m_params[1], "total");

    Change("var", "Wait");
    EXPECT_EQ(set->m_params[0], "Wait");
    EXPECT_EQ(set->m_warning, ReservedStoreNameWarning("Wait"));
    Change("var", "waiting");
    EXPECT_EQ(set->m_warning, "");
    sysfuncs.Clear();
}

// Parameters whose key is empty or repeated cannot be told apart in the
// grid: they show read-only and a save leaves their values alone.
TEST_F(ParameterGrid, EmptyAndRepeatedKeysAreNotSaved)
{
    Block* odd = AddBlock("odd", {"4", "5", "note", "6"});
    Focus(odd);
    ASSERT_EQ(grid->GetRoot()->GetChildCount(), 4u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(grid->GetRoot()->Item(i)->HasFlag(wxPG_PROP_READONLY)) << i;
    EXPECT_EQ(grid->GetRoot()->Item(2)->GetValueAsString(), "note");
    Change("fine", 7L);
    EXPECT_EQ(odd->m_params, (wxArrayString(4, std::vector<wxString>{"4", "5", "note", "7"}.data())));
    frame->SaveParameters(true);
    EXPECT_EQ(odd->m_params[0], "4");
}

// More variables than the list codes have room for: a pick is still mapped
// by the entry picked.
TEST_F(ParameterGrid, LongVariableListsMapPicksByEntry)
{
    for (int j = 0; j < 70; ++j)
        AddBlock("set", {wxString::Format("v%02d", j).utf8_str().data(), "0"});
    Block* play = Play({"5", "7", "0", "1", "", "0", "", "", "1", "80", "5"});
    Focus(play);
    EXPECT_EQ(Property("size")->GetChoices().GetCount(), 71u);
    Change("size", "v69");
    EXPECT_EQ(play->m_params[SIZE], "v69");
    Change("light", "v64");
    EXPECT_EQ(play->m_params[LIGHT], "v64");
}

TEST_F(ParameterGrid, NewBlockDefaultsComeFromTheRememberedValue)
{
    Block* fresh = Play({});
    frame->SetDefaultParameters(fresh);
    EXPECT_EQ(fresh->m_params[LEVEL], "50");
    EXPECT_EQ(fresh->m_params[LIGHT], ""); // a free entry's default is empty
    EXPECT_EQ(fresh->m_params[VOLUME], "80");

    Focus(fresh);
    Change("volume", 60L);
    frame->SaveParameters(true); // the focus leaves: 60 is remembered for channel 1
    Block* next = Play({});
    frame->SetDefaultParameters(next);
    EXPECT_EQ(next->m_params[VOLUME], "60");
    EXPECT_EQ(next->m_params[CHANNEL], "1");

    // A block with its values keeps them.
    Block* moved = Play({"1", "2", "0", "1", "", "0", "", "", "3", "4", "5"});
    frame->SetDefaultParameters(moved);
    EXPECT_EQ(moved->m_params[VOLUME], "4");
}

TEST_F(ParameterGrid, SharedValuesArePushedOnlyByTheEditThatChangedThem)
{
    Block* a = Play({"5", "7", "0", "1", "", "0", "", "", "1", "80", "5"});
    Block* b = Play({"5", "7", "0", "1", "", "0", "", "", "1", "30", "3"});
    Block* d = Play({"5", "7", "0", "1", "", "0", "", "", "2", "20", "4"});

    // Passing the focus through a block pushes nothing.
    Focus(a);
    Change("text", "x");
    frame->SaveParameters(true);
    EXPECT_EQ(b->m_params[VOLUME], "30");
    EXPECT_EQ(b->m_params[SPEED], "3");

    // Its edit is pushed to the blocks of the same channel; speed to all.
    Focus(a);
    Change("volume", 60L);
    Change("speed", 9L);
    EXPECT_EQ(b->m_params[VOLUME], "30"); // not before the focus leaves
    frame->SaveParameters(true);
    EXPECT_EQ(b->m_params[VOLUME], "60");
    EXPECT_EQ(d->m_params[VOLUME], "20");
    EXPECT_EQ(b->m_params[SPEED], "9");
    EXPECT_EQ(d->m_params[SPEED], "9");

    // Moving d to channel 1 shows the volume remembered for it...
    Focus(d);
    Change("channel", 1L);
    EXPECT_EQ(Property("volume")->GetValue().GetLong(), 60);
    EXPECT_EQ(d->m_params[VOLUME], "60");
    // ...and an edit of the volume after that stands.
    Change("volume", 10L);
    Change("text", "y");
    EXPECT_EQ(d->m_params[VOLUME], "10");
    frame->SaveParameters(true);
    EXPECT_EQ(a->m_params[VOLUME], "10");
    EXPECT_EQ(b->m_params[VOLUME], "10");
}

// A pushed value redraws the faces of the blocks that took another value;
// the others keep theirs untouched.
TEST_F(ParameterGrid, APushRedrawsOnlyTheFacesOfChangedBlocks)
{
    Block* a = Play({"5", "7", "0", "1", "", "0", "", "", "1", "80", "5"});
    Block* same = Play({"5", "7", "0", "1", "", "0", "", "", "1", "30", "5"});
    Block* other = Play({"5", "7", "0", "1", "", "0", "", "", "2", "20", "5"});
    Block* already = Play({"5", "7", "0", "1", "", "0", "", "", "1", "60", "5"});
    for (Block* b : {a, same, other, already})
        frame->UpdateBitmapTree(b);
    const BlockImage* untouched[] = {other->m_bitmap.get(), already->m_bitmap.get()};
    const BlockImage* before = same->m_bitmap.get();

    Focus(a);
    Change("volume", 60L);
    frame->SaveParameters(true);
    EXPECT_EQ(same->m_params[VOLUME], "60");
    EXPECT_EQ(other->m_bitmap.get(), untouched[0]);
    EXPECT_EQ(already->m_bitmap.get(), untouched[1]);
    EXPECT_NE(same->m_bitmap.get(), before);
    // The changed face shows what a block of those values shows.
    ASSERT_NE(FaceArtOf(same), nullptr);
    EXPECT_EQ(FaceArtOf(same), FaceArtOf(already));
}

// An in-place edit refills the grid; the change still counts as made since
// the block took the focus.
TEST_F(ParameterGrid, AnInPlaceEditOfASharedValueIsPushedToo)
{
    Block* a = Play({"5", "7", "0", "1", "", "0", "", "", "1", "80", "5"});
    Block* b = Play({"5", "7", "0", "1", "", "0", "", "", "1", "30", "3"});
    Focus(a);
    a->SetParam(VOLUME, "70");
    frame->RefreshParameters();
    frame->SaveParameters(true);
    EXPECT_EQ(b->m_params[VOLUME], "70");
}

TEST_F(ParameterGrid, InfoTextMarksTheDocumentChanged)
{
    frame->modified = false;
    frame->InfoText()->SetValue("A new description");
    EXPECT_TRUE(frame->modified);
}
