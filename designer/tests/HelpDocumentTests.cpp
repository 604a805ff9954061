// The designer's help document as compiled in: its topics, images,
// conditions and links, and the warning texts it explains.
#include "BlockChecks.h"
#include "ExportDiagnostics.h"
#include "FileMessages.h"
#include "TrackList.h"

#include <qgtest_outline.h>

#include <gtest/gtest.h>

#include <wx/gdicmn.h>
#include <wx/tokenzr.h>

#include <cerrno>
#include <set>

extern const unsigned char veskblocks_help[];

namespace {

const QgOutline& Document()
{
    static const QgOutline outline = qgReadOutline(veskblocks_help);
    return outline;
}

// All paragraph texts of a topic, one per line.
std::string TopicText(int32_t id)
{
    std::string text;
    if (const QgOutlineTopic* topic = Document().Topic(id))
        for (const QgOutlineParagraph& p : topic->paragraphs)
            text += p.text + "\n";
    return text;
}

TEST(DesignerHelpDocument, TopicsInOrderWithTheirTitlesAndHeadings)
{
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {1, "Vesk Blocks Designer"},
        {2, "First steps"},
        {3, "Adding, deleting, moving and copying Blocks"},
        {8, "Conditional execution"},
        {5, "Transferring scripts to the device (Export)"},
        {4, "Errors during export"},
        {6, "Device configuration"},
        {7, "USB Virtual key codes"},
        {9, "Legal notice and disclaimer"},
        {-1, "$contents"},
    };
    std::vector<std::pair<int32_t, std::string>> topics;
    for (const QgOutlineTopic& topic : Document().topics)
        topics.emplace_back(topic.id, topic.title);
    EXPECT_EQ(topics, expected);

    // The window title and the history menu show the first paragraph: a
    // heading that repeats the title.
    for (const QgOutlineTopic& topic : Document().topics) {
        ASSERT_FALSE(topic.paragraphs.empty()) << topic.id;
        const QgOutlineParagraph& first = topic.paragraphs.front();
        EXPECT_EQ(first.type, QPAR_HEADING) << topic.id;
        EXPECT_FALSE(first.hasCondition) << topic.id;
        EXPECT_EQ(first.text, topic.id == -1 ? "Contents" : topic.title) << topic.id;
    }
}

TEST(DesignerHelpDocument, FiveImagesAndNoVariables)
{
    EXPECT_EQ(Document().variables, 0);
    std::vector<int> ids;
    for (const QgOutlineImage& image : Document().images) {
        ids.push_back(image.id);
        EXPECT_EQ(image.dpi, 0) << image.id;
    }
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4}));

    // Every image is shown somewhere; the screenshots fit the help window
    // beside its margins, the tool bar icons come at their size in the tool
    // bar.
    std::set<int> shown;
    for (const QgOutlineTopic& topic : Document().topics)
        for (const QgOutlineParagraph& p : topic.paragraphs)
            for (int id : p.ImageIds())
                shown.insert(id);
    EXPECT_EQ(shown, (std::set<int>{0, 1, 2, 3, 4}));

    QG_IMAGEENTRY cache = {};
    for (int id = 0; id <= 4; ++id) {
        int width = 0, height = 0;
        ASSERT_NE(qgdoc_image(veskblocks_help, &cache, uint16_t(id), 0, &width, &height, nullptr, 0),
                  nullptr)
            << id;
        if (id <= 1) {
            EXPECT_LE(width, 440) << id;
            EXPECT_LE(height, 400) << id;
        } else {
            EXPECT_EQ(wxSize(width, height), wxSize(48, 48)) << id;
        }
    }
    qgdoc_image_cache_clear(&cache);
}

// Paragraphs for one device family carry the designer's context bits: 1 for
// the M1630, 2 for the M2200 and M2255, 4 for the M2258; each family has
// paragraphs of its own.
TEST(DesignerHelpDocument, ConditionsUseTheThreeContextBits)
{
    std::set<uint32_t> anyMasks, allMasks;
    for (const QgOutlineTopic& topic : Document().topics)
        for (const QgOutlineParagraph& p : topic.paragraphs) {
            EXPECT_EQ(p.hasCondition, !p.anyMasks.empty() || !p.noneMasks.empty()) << p.text;
            anyMasks.insert(p.anyMasks.begin(), p.anyMasks.end());
            allMasks.insert(p.anyMasks.begin(), p.anyMasks.end());
            allMasks.insert(p.noneMasks.begin(), p.noneMasks.end());
        }
    EXPECT_EQ(anyMasks, (std::set<uint32_t>{1, 2, 4}));
    EXPECT_EQ(allMasks, (std::set<uint32_t>{1, 2, 4}));
}

// The contents list every topic in order; indented entries (paragraph type
// 95) lead to the headings of the topic above them, under their names.
TEST(DesignerHelpDocument, LinksReachTopicsAndTheContentsListsThemAll)
{
    for (const QgOutlineTopic& topic : Document().topics)
        for (const QgOutlineParagraph& p : topic.paragraphs)
            for (int target : p.LinkTargets())
                EXPECT_NE(Document().Topic(target), nullptr) << topic.id << " -> " << target;

    std::vector<int> listed, others;
    int above = 0;
    const auto& contents = Document().Topic(-1)->paragraphs;
    for (size_t i = 1; i < contents.size(); ++i) {
        const QgOutlineParagraph& p = contents[i];
        ASSERT_EQ(p.LinkTargets().size(), 1u) << p.text;
        const int target = p.LinkTargets()[0], anchor = p.LinkAnchors()[0];
        if (p.indent == 0) {
            EXPECT_EQ(p.type, QPAR_TEXT) << p.text;
            EXPECT_EQ(anchor, 0) << p.text;
            EXPECT_EQ(p.text, Document().Topic(target)->title);
            listed.push_back(above = target);
            continue;
        }
        EXPECT_EQ(p.type, 95) << p.text;
        EXPECT_EQ(target, above) << p.text;
        std::vector<std::string> headings;
        for (const QgOutlineParagraph& q : Document().Topic(target)->paragraphs)
            if (q.type == QPAR_HEADING)
                headings.push_back(q.text);
        ASSERT_LT(size_t(anchor), headings.size()) << p.text;
        EXPECT_EQ(p.text, headings[anchor]);
    }
    for (const QgOutlineTopic& topic : Document().topics)
        if (topic.id != -1)
            others.push_back(topic.id);
    EXPECT_EQ(listed, others);
}

// The parts of `message` that the topic does not quote: the message is cut
// at its line ends and where it holds one of the `placeholders` (a name, a
// path, a number that the help describes in words).
std::vector<std::string> Unquoted(const std::string& topic, wxString message,
                                  const std::vector<wxString>& placeholders = {})
{
    for (const wxString& placeholder : placeholders)
        message.Replace(placeholder, "\n");
    std::vector<std::string> missing;
    for (const wxString& part : wxStringTokenize(message, "\n"))
        if (topic.find(part.utf8_string()) == std::string::npos)
            missing.push_back(part.utf8_string());
    return missing;
}

// The export topic quotes every warning the designer puts on blocks, word
// for word, so that a user can look a warning up.
TEST(DesignerHelpDocument, ExportErrorsQuoteTheDesignersWarnings)
{
    const std::string text = TopicText(4);
    std::vector<wxString> warnings = {WarnEmptyParameter,   WarnFileMissing,
                                      WarnFileFieldNeverSet, WarnInvalidStoreName,
                                      WarnNotNumberNorName, WarnConflictingEvent,
                                      WarnTextComparedInOrder};
    for (long number : {17, 29, 35, 213})
        warnings.push_back(DiagnosticWarningText(number, wxString()));
    warnings.push_back(DiagnosticWarningText(99, wxString()).BeforeFirst(' '));
    for (const wxString& warning : warnings)
        EXPECT_EQ(Unquoted(text, warning), std::vector<std::string>()) << warning;

    // Warnings that name what they are about.
    const wxString name = "Level";
    for (const wxString& warning : {EmptyParameterWarning(name), ReservedStoreNameWarning(name),
                                    MixedFieldWarning(name)})
        EXPECT_EQ(Unquoted(text, warning, {name}), std::vector<std::string>()) << warning;
}

// The same topic quotes every message that the file commands, the start-up
// reopen, Build & Export and the Properties tool show, and the compiler's
// line that it stopped after too many errors.
TEST(DesignerHelpDocument, ExportErrorsQuoteTheFileAndExportMessages)
{
    const std::string text = TopicText(4);
    const wxString path = "/home/user/doors.vsk", model = "M9999", count = "7";
    const wxString reason = SystemReason(EACCES);
    const struct {
        wxString message;
        std::vector<wxString> placeholders;
    } messages[] = {
        // New, Open, Save, Save as and the save prompt.
        {"Do you wish to save changes?", {}},
        {"Please select the target device or model for the new script.", {}},
        {wxString::Format("File '%s' already exists, do you really want to overwrite it?", path),
         {path}},
        {SaveFailureText(path, EACCES), {path, reason}},
        {UnreadableScriptText(path, EACCES), {path, reason}},
        {"This script could not be opened.\nThe file may not have been created with Vesk Blocks "
         "Designer",
         {}},
        {"This script is built for device " + model +
             ", but the configuration data\nfor that target have not been installed.\nThis "
             "script can not be opened at this time.",
         {model}},
        {MissingToolBlocksText(1, 0, model), {model}},
        {MissingToolBlocksText(7, 0, model), {count, model}},
        {MissingToolBlocksText(1, 7, model), {model, "8", count}},
        {MissingToolBlocksText(2, 7, model), {model, "9", "2", count}},
        {TooDeepBlocksText(1), {}},
        {TooDeepBlocksText(7), {count}},
        // The status line after a start-up that did not reopen the last
        // script, or reopened it without some blocks; and after success.
        {NotReopenedUnreadableText(path, EACCES), {"doors.vsk", reason}},
        {NotReopenedNoDesignText(path), {"doors.vsk"}},
        {NotReopenedTargetText(path, model), {"doors.vsk", model}},
        {TooDeepBlocksStatus(1), {}},
        {TooDeepBlocksStatus(7), {count}},
        {MissingToolBlocksStatus(1, 0, model), {model}},
        {MissingToolBlocksStatus(7, 0, model), {count, model}},
        {MissingToolBlocksStatus(1, 7, model), {model, "8", count}},
        {MissingToolBlocksStatus(2, 7, model), {model, "9", "2", count}},
        {"New script started", {}},
        {"Opened script", {}},
        {"Saved script", {}},
        {"Properties edited and saved", {}},
        {"Script was successfully exported", {}},
        // Build & Export, the memory card and the Properties tool.
        {"The folder for the compiled script cannot be used:\n" + path +
             "\nPlease check its owner and permissions.",
         {path}},
        {"Vesk compiler could not be started.\nPlease check the installation.", {}},
        {"The script cannot run because of errors in the blocks.\nPlease review these (look for "
         "the \"Warning!\" triangle).",
         {}},
        {"Vesk compiler did not create the compiled script.\nNothing was exported.", {}},
        {"Transfer utility could not be started.\nPlease check the installation.", {}},
        {"Transfer failed with message:\n", {}},
        {"The export to the memory card is incomplete.\nThese could not be written to " + path +
             ":\nstartup.zkv\nmedia folder\nmedia/" + count + " (file type not allowed)",
         {path, "media/" + count + " "}},
        {"The \"Properties\" tool could not be started.\nPlease check the installation.", {}},
        {MissingTrackText(path), {path}},
        {"more than 100 errors, the compilation stopped", {}},
    };
    for (const auto& m : messages)
        EXPECT_EQ(Unquoted(text, m.message, m.placeholders), std::vector<std::string>())
            << m.message;
}

} // namespace
