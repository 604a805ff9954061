// The texts that say why a script file could not be saved, opened or
// reopened.
#include "FileMessages.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Each builder's text is compared whole; the reason lines are fixed strings, so the test holds
// only where the system words these errno values this way.
TEST(FileMessages, TextsNameTheFileAndTheSystemsReason)
{
    // All texts are built while the array is made, before any check runs.
    const struct {
        wxString text;
        const char* expected;
    } cases[] = {
        {SaveFailureText("/cards/x.vsk", 0), "The script could not be saved to\n/cards/x.vsk"},
        {SaveFailureText("/cards/x.vsk", ENOSPC),
         "The script could not be saved to\n/cards/x.vsk\n\nNo space left on device"},
        {SaveFailureText("/cards/x.vsk", EROFS),
         "The script could not be saved to\n/cards/x.vsk\n\nRead-only file system"},
        {SaveFailureText("/cards/x.vsk", EACCES),
         "The script could not be saved to\n/cards/x.vsk\n\nPermission denied"},
        {UnreadableScriptText("/cards/x.vsk", EACCES),
         "This script could not be read:\n/cards/x.vsk\n\nPermission denied"},
        {TooDeepBlocksText(1), "1 block of this script is nested more than 100 levels deep.\n"
                               "It was left out; saving the script now removes it from the file."},
        {TooDeepBlocksText(7), "7 blocks of this script are nested more than 100 levels deep.\n"
                               "They were left out; saving the script now removes them from the "
                               "file."},
        {NotReopenedUnreadableText("/home/u/x.vsk", EACCES),
         "x.vsk was not reopened: it could not be read (Permission denied)."},
        {NotReopenedNoDesignText("/home/u/x.vsk"),
         "x.vsk was not reopened: it may not have been created with Vesk Blocks Designer."},
        {NotReopenedTargetText("C:\\scripts\\x.vsk", "M9999"),
         "x.vsk was not reopened: it is built for device M9999, which is not installed."},
    };
    // EXPECT_EQ compares the wxString with the plain text and keeps going after a failure, so
    // every wrong case is reported.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
    // Errno 0 gives an empty reason, which is why the first save case ends at the path with no
    // blank line after it.
    EXPECT_EQ(SystemReason(0), "");
}

// Blocks left out for lacking their tools, in Open's message and on the
// status line after the start-up: the blocks inside them, when some went
// too, are told apart, so that the count of blocks lacking a tool is true.
TEST(FileMessages, LeftOutBlocksOfMissingToolsAreCountedApartFromThoseInside)
{
    // Each case gives the blocks lacking a tool, the blocks inside them, and the two expected
    // texts for target M2255.
    const struct {
        // The total shown is count plus inside when inside is not zero; for example 2 and 100 make
        // 102.
        size_t count, inside;
        // The dialog text has two lines, and its second sentence starts with "Saving" when inside
        // blocks are told apart.
        const char* dialog;
        // The status text is a single line that ends with a short "saving removes" clause.
        const char* status;
    } cases[] = {
        {1, 0,
         "1 block of this script uses a tool that the target M2255 does not have.\nIt was left "
         "out; saving the script now removes it from the file.",
         "1 block using a tool that the target M2255 does not have was left out; saving removes "
         "it."},
        {3, 0,
         "3 blocks of this script use tools that the target M2255 does not have.\nThey were "
         "left out; saving the script now removes them from the file.",
         "3 blocks using tools that the target M2255 does not have were left out; saving "
         "removes them."},
        {1, 3,
         "4 blocks of this script were left out: 1 uses a tool that the target M2255 does not "
         "have, 3 are inside it.\nSaving the script now removes them from the file.",
         "4 blocks were left out: 1 uses a tool that the target M2255 does not have, 3 are "
         "inside it; saving removes them."},
        {1, 1,
         "2 blocks of this script were left out: 1 uses a tool that the target M2255 does not "
         "have, 1 is inside it.\nSaving the script now removes them from the file.",
         "2 blocks were left out: 1 uses a tool that the target M2255 does not have, 1 is "
         "inside it; saving removes them."},
        {2, 100,
         "102 blocks of this script were left out: 2 use tools that the target M2255 does not "
         "have, 100 are inside them.\nSaving the script now removes them from the file.",
         "102 blocks were left out: 2 use tools that the target M2255 does not have, 100 are "
         "inside them; saving removes them."},
        {2, 1,
         "3 blocks of this script were left out: 2 use tools that the target M2255 does not "
         "have, 1 is inside them.\nSaving the script now removes them from the file.",
         "3 blocks were left out: 2 use tools that the target M2255 does not have, 1 is inside "
         "them; saving removes them."},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds both numbers to any failure, since the expected texts alone do not
        // show which case failed.
        SCOPED_TRACE(testing::Message() << c.count << " and " << c.inside << " inside");
        // The tool clause follows count ("uses a tool" for 1, "use tools" otherwise), "is" or
        // "are" follows inside, and "it" or "them" follows count again; so {1, 3} reads "3 are
        // inside it" and {2, 1} reads "1 is inside them".
        EXPECT_EQ(MissingToolBlocksText(c.count, c.inside, "M2255"), c.dialog);
        // The status text uses the same numbers and forms as the dialog.
        EXPECT_EQ(MissingToolBlocksStatus(c.count, c.inside, "M2255"), c.status);
    }
}

} // namespace
