// Help in the configurator: the compiled-in document's topics and
// structure, and the Help button opening, raising and reopening the help
// window.
#include "M2200Config.h"
#include "M2200ConfigAppFrame.h"
#include "WindowHelpers.h"

#include <qgframe.h>
#include <qgtest_outline.h>
#include <qgtest_handler.h>
#include <qgtest_stacking.h>
#include <qgtest_window.h>
#include <quickguide.h>
#include <simfixture.h>

#include <gtest/gtest.h>

#include <regex>
#include <set>

extern const unsigned char m2200config_help[];

namespace {

const QgOutline& Document()
{
    static const QgOutline outline = qgReadOutline(m2200config_help);
    return outline;
}

const std::vector<QgOutlineParagraph>& Paragraphs(int32_t topic)
{
    static const std::vector<QgOutlineParagraph> none;
    const QgOutlineTopic* t = Document().Topic(topic);
    return t ? t->paragraphs : none;
}

TEST(ConfiguratorHelpDocument, TopicsHeadingsAndNothingElse)
{
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {1, "M2200 USB Button & Dongle Interface"}, {2, "Edit Links"}, {-1, "$contents"}};
    std::vector<std::pair<int32_t, std::string>> topics;
    for (const QgOutlineTopic& topic : Document().topics) {
        topics.emplace_back(topic.id, topic.title);
        ASSERT_FALSE(topic.paragraphs.empty());
        EXPECT_EQ(topic.paragraphs[0].type, QPAR_HEADING);
        EXPECT_EQ(topic.paragraphs[0].text, topic.id == -1 ? "Contents" : topic.title);
        for (const QgOutlineParagraph& p : topic.paragraphs) {
            EXPECT_FALSE(p.hasCondition) << p.text;
            EXPECT_TRUE(p.ImageIds().empty()) << p.text;
            // The family is called by one name throughout.
            const std::regex model("M[0-9]{4}");
            for (auto m = std::sregex_iterator(p.text.begin(), p.text.end(), model);
                 m != std::sregex_iterator(); ++m)
                EXPECT_EQ(m->str(), "M2200") << p.text;
        }
    }
    EXPECT_EQ(topics, expected);
    EXPECT_EQ(Document().variables, 0);
    EXPECT_TRUE(Document().images.empty());
}

// Topic 1: what the window shows as a bulleted list, then each of the five
// buttons in bold on a line of its own, half a line below the paragraph
// before, its description indented; a rule and an indented link to topic 2.
TEST(ConfiguratorHelpDocument, OverviewListsWhatIsShownAndTheFiveButtons)
{
    const auto& paragraphs = Paragraphs(1);
    int bullets = 0;
    std::vector<std::string> buttons;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const QgOutlineParagraph& p = paragraphs[i];
        if (p.type == QPAR_LISTITEM && p.param == 0)
            ++bullets;
        const std::vector<std::string> bold = p.Styled(2);
        if (p.type != QPAR_TEXT || bold.size() != 1 || bold[0] != p.text)
            continue;
        buttons.push_back(p.text);
        EXPECT_TRUE(p.halfLine) << p.text;
        EXPECT_EQ(p.indent, 0) << p.text;
        ASSERT_LT(i + 1, paragraphs.size());
        EXPECT_EQ(paragraphs[i + 1].indent, 1) << p.text;
        EXPECT_FALSE(paragraphs[i + 1].text.empty()) << p.text;
    }
    EXPECT_EQ(bullets, 5);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Help", "Refresh", "Clear All", "Edit Links", "Exit"}));

    ASSERT_GE(paragraphs.size(), 3u);
    const QgOutlineParagraph& rule = paragraphs[paragraphs.size() - 3];
    EXPECT_EQ(rule.type, QPAR_RULE);
    EXPECT_EQ(paragraphs[paragraphs.size() - 2].text, "See also:");
    const QgOutlineParagraph& seeAlso = paragraphs.back();
    EXPECT_EQ(seeAlso.indent, 1);
    EXPECT_EQ(seeAlso.LinkTargets(), std::vector<int>{2});
}

TEST(ConfiguratorHelpDocument, EditLinksSetsTheWordForUnlinkingInBold)
{
    std::vector<std::string> bold;
    for (const QgOutlineParagraph& p : Paragraphs(2))
        for (const std::string& piece : p.Styled(2))
            bold.push_back(piece);
    EXPECT_EQ(bold, std::vector<std::string>{"unlink"});
}

// The contents: a link to each topic, each followed by an indented line in
// italics that sums it up.
TEST(ConfiguratorHelpDocument, ContentsLinkEachTopicWithAnItalicSummary)
{
    const auto& paragraphs = Paragraphs(-1);
    std::vector<int> linked;
    for (size_t i = 1; i < paragraphs.size(); ++i) {
        const QgOutlineParagraph& p = paragraphs[i];
        if (p.indent == 0) {
            const std::vector<int> targets = p.LinkTargets();
            ASSERT_EQ(targets.size(), 1u) << p.text;
            linked.push_back(targets[0]);
            EXPECT_EQ(p.text, Document().Topic(targets[0])->title);
        } else {
            EXPECT_EQ(p.indent, 1) << p.text;
            EXPECT_EQ(p.Styled(1), std::vector<std::string>{p.text});
        }
    }
    EXPECT_EQ(linked, (std::vector<int>{1, 2}));
    EXPECT_EQ(paragraphs.size(), 5u);
}

// ---- The Help button ----------------------------------------------------

class HelpButton : public SimDongleTest {
protected:
    void SetUp() override
    {
        SimDongleTest::SetUp();
        WriteState({"serial=5"});
        frame = new M2200ConfigAppFrame(nullptr);
        frame->Move(20, 20);
        frame->Show();
        ASSERT_TRUE(YieldUntil([&] { return frame->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        // The help window, a child of the main window, goes with it.
        frame->Destroy();
        EXPECT_TRUE(YieldUntil([] { return !AnyHelpWindow(); }));
        SimDongleTest::TearDown();
    }

    wxQuickGuideFrame* ClickHelp()
    {
        frame->Raise();
        Click(FindButton(frame, "Help"));
        wxQuickGuideFrame* help = nullptr;
        YieldUntil([&] {
            help = HelpWindow();
            return help && help->IsShownOnScreen();
        });
        return help;
    }

    void ExpectBesideTheMainWindow(wxQuickGuideFrame* help)
    {
        const wxRect main = frame->GetScreenRect();
        EXPECT_EQ(help->GetScreenPosition(), wxPoint(main.GetRight(), main.y));
        EXPECT_EQ(help->GetSize(), wxSize(560, 400));
    }

    M2200ConfigAppFrame* frame = nullptr;
};

TEST_F(HelpButton, FirstClickOpensTopicOneBesideTheMainWindow)
{
    wxQuickGuideFrame* help = ClickHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetParent(), frame);
    EXPECT_EQ(help->GetTitle(), "M2200 Configurator");
    EXPECT_EQ(help->GetContent(), m2200config_help);
    EXPECT_EQ(qg_GetTopic(), 1);
    ExpectBesideTheMainWindow(help);
}

TEST_F(HelpButton, SecondClickRaisesTheWindowOnItsPage)
{
    wxQuickGuideFrame* help = ClickHelp();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(qg_SetTopic(2));
    frame->Raise();
    ASSERT_TRUE(YieldUntil([&] { return IsInFrontOf(frame, help); }));

    EXPECT_EQ(ClickHelp(), help);
    EXPECT_TRUE(YieldUntil([&] { return IsInFrontOf(help, frame); }));
    EXPECT_EQ(qg_GetTopic(), 2);
}

TEST_F(HelpButton, AfterTheUserClosedItTheNextClickOpensANewWindowPlacedAfresh)
{
    wxQuickGuideFrame* help = ClickHelp();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(qg_SetTopic(2));
    help->Close();
    ASSERT_TRUE(YieldUntil([] { return !AnyHelpWindow(); }));
    EXPECT_FALSE(qg_IsOpen());

    frame->Move(80, 60);
    YieldUntil([&] { return frame->GetScreenPosition() == wxPoint(80, 60); });
    help = ClickHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(qg_GetTopic(), 1);
    ExpectBesideTheMainWindow(help);
}

// ShowHelp turns the window to the topic asked for; -1 keeps its page.
TEST_F(HelpButton, ShowHelpTurnsToTheTopicAskedFor)
{
    ASSERT_NE(theApp, nullptr);
    EXPECT_TRUE(theApp->ShowHelp(frame, 2));
    EXPECT_EQ(qg_GetTopic(), 2);
    EXPECT_TRUE(theApp->ShowHelp(frame, -1));
    EXPECT_EQ(qg_GetTopic(), 2);
    // A topic the document lacks leaves the page too.
    EXPECT_TRUE(theApp->ShowHelp(frame, 5));
    EXPECT_EQ(qg_GetTopic(), 2);
}

// The help window's split button comes with its XML-resource handler, in a
// module of its own that the program loads once its main window has been
// painted.
TEST_F(SimDongleTest, ConfiguratorRegistersTheSplitButtonResourceHandlerOnceItsWindowIsPainted)
{
    WriteState({"serial=5"});
    M2200ConfigAppFrame* frame = OpenMainWindow();
    EXPECT_TRUE(YieldUntil([] { return wxClassInfo::FindClass("SplitButtonXmlHandler") != nullptr; }));
    EXPECT_TRUE(SplitButtonHandlerRegistered());
    frame->Destroy();
    wxYield();
}

// Pictures for people to look at (build/screenshots): the help window
// beside the main window as it opens, then each page whole in a taller
// window.
TEST_F(HelpButton, PagesForLooking)
{
    frame->RefreshDevice();
    wxQuickGuideFrame* help = ClickHelp();
    ASSERT_NE(help, nullptr);
    PaintNow(help);
    SaveScreenShot(ScreenShot({frame, help}), "configurator-help");
    help->SetSize(560, 700);
    for (int32_t topic : {1, 2, -1}) {
        ASSERT_TRUE(qg_SetTopic(topic));
        PaintNow(help);
        SaveScreenShot(ScreenShot({help}), wxString::Format("configurator-help-topic%d", topic));
    }
}

} // namespace
