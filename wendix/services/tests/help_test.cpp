// Tests of the help system: help-file topics and their markers, the heading rules, the Help
// menu the framework adds, and its fixed screens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "wendix/items/menutypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/items.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/model/tests/msgcapture.h"
#include "wendix/services/help.h"
#include "wendix/services/progmode.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

using testing_support::capture_messages;
using testing_support::Delivered;
using testing_support::delivered;

// The five blanks are the margin of the help text and the seventy dashes its full width. An empty
// ..HEADER.. line gives this text after a line feed, and it also closes a fixed screen.
const std::string kRule = "     " + std::string(70, '-') + "\n";

// Each test gets an empty item tree with one menu bar, a fresh help state and a directory for help
// files. What the help system shows is captured as messages, so the tests read it from delivered()
// after a call.
class Help : public testing::Test {
protected:
    fs::path dir_;
    // Belongs to the item tree made in SetUp. A test that resets the items must set it again
    // before using it.
    WdMenuItem* bar_ = nullptr;
    // The resets come first, so that the types registered and the items created afterwards are the
    // ones this test works on.
    void SetUp() override {
        capture_messages();
        WdHelpResetForTests();
        WdCbkReset();
        WdItemsResetForTests();
        WdMenuTypesResetForTests();
        WdMenuTypesRegister();
        WdCreateRoot();
        bar_ = WdMenuItemNew(WdMainItem(), WD_IT_MENUBAR, 0);
        // The process id keeps test programs that run at the same time out of each other's files.
        // Tests of one process share the name, which works because TearDown removes the directory.
        dir_ = fs::temp_directory_path() / ("quillane_help_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        WdItemsResetForTests();
        fs::remove_all(dir_);
    }
    // Writes the help file and makes it the current one. The stream is a temporary, so it is
    // closed and its text is on file before WdHelpSetFile runs. A test can call this once only: a
    // second call would get 2 instead of 1.
    std::string help_file(const std::string& text) {
        fs::path p = dir_ / "prog.hlp";
        std::ofstream(p) << text;
        EXPECT_EQ(WdHelpSetFile(p.string()), 1);
        return p.string();
    }
    // Gives the first label line of each child in sibling order. A child without a label gives an
    // empty string, so that positions in the list stay those of the items.
    static std::vector<std::string> labels(const WdMenuItem* item) {
        std::vector<std::string> list;
        for (WdMenuItem* c = item->child; c; c = c->next)
            list.push_back(c->label.empty() ? std::string() : c->label.front());
        return list;
    }
    // Compares the label exactly, so a pull-down labelled "HELP" is not found here.
    WdMenuItem* help_menu() {
        for (WdMenuItem* c = bar_->child; c; c = c->next)
            if (!c->label.empty() && c->label.front() == "Help") return c;
        return nullptr;
    }
};

TEST_F(Help, FileIsAcceptedOnce) {
    EXPECT_EQ(WdHelpSetFile((dir_ / "missing.hlp").string()), 0);
    EXPECT_FALSE(WdHelpFile());
    // Without a help file the result is 1, the same as for a key that no topic has.
    EXPECT_EQ(WdHelpShowTopics(1, {"print"}), 1);
    std::string first = help_file("..KEY.. a\n");
    // Once a file is set, a further call gives 2 and the stored path stays.
    EXPECT_EQ(WdHelpSetFile(first), 2);
    EXPECT_EQ(*WdHelpFile(), first);
}

TEST_F(Help, TopicsAreShownByKeyInFileOrder) {
    // Markers and keys are matched without regard to case, and blanks after a key do not count.
    // Text before the first marker belongs to no topic, and the % line is dropped.
    help_file(
        "ignored before the first topic\n"
        "..KEY.. Print\n"
        "first\n"
        "% a comment\n"
        "..key..PRINT  \n"
        "second\n"
        "..KEY.. other\n"
        "not this one\n");
    // One matching key is enough for the result 0, although "x" has no topic. Both topics with the
    // key are shown, each as a message of its own.
    EXPECT_EQ(WdHelpShowTopics(1, {"x", "print"}), 0);
    EXPECT_EQ(delivered(), (std::vector<Delivered>{{kWdMsgInfo, "     first\n"},
                                                {kWdMsgInfo, "     second\n"}}));
    delivered().clear();
    EXPECT_EQ(WdHelpShowTopics(1, {"nothing"}), 1);
    EXPECT_TRUE(delivered().empty());
}

TEST_F(Help, MarkersSelectTheFrontEndAndStopFurtherHelp) {
    help_file(
        "..KEY.. click\n"
        "..ONLYGRAPHICS..\n"
        "Click OK.\n"
        "..onlyoff..\n"
        "Done.\n"
        "..KEY.. last\n"
        "Only this.\n"
        "..NO MORE..\n");
    // With 1 as first argument the lines between ..ONLYGRAPHICS.. and ..onlyoff.. are left out;
    // with 0 they are shown too.
    EXPECT_EQ(WdHelpShowTopics(1, {"click"}), 0);
    EXPECT_EQ(WdHelpShowTopics(0, {"click"}), 0);
    // ..NO MORE.. changes the result to -1, but the text of the topic is still delivered.
    EXPECT_EQ(WdHelpShowTopics(1, {"last"}), -1);
    EXPECT_EQ(delivered(), (std::vector<Delivered>{{kWdMsgInfo, "     Done.\n"},
                                                {kWdMsgInfo, "     Click OK.\n     Done.\n"},
                                                {kWdMsgInfo, "     Only this.\n"}}));
}

TEST_F(Help, HeadingsFillSeventyColumns) {
    help_file("..KEY.. h\n..HEADER.. Results\n..HEADER..\n..SUBHEADER..Part\n");
    EXPECT_EQ(WdHelpShowTopics(1, {"h"}), 0);
    const std::string dashes(30, '-');
    ASSERT_EQ(delivered().size(), 1U);
    // The heading is filled to 70 columns after the margin: 30 dashes, 2 blanks, the 7 letters of
    // "Results", 1 blank and 30 dashes.
    EXPECT_EQ(delivered()[0].text, "     " + dashes + "  Results " + dashes + "\n\n" +
                                      "\n" + kRule +
                                      "\n     ----  Part\n\n");
    // A title that leaves no room for dashes on the left.
    WdHelpHeading(std::string(67, 'x'));
    // WdHelpHeading only adds to the waiting text; this call delivers it as the second message.
    WdMsgOut(kWdMsgInfo);
    // The title with a blank on each side takes 69 of the 70 columns, so a single dash is left for
    // the right side.
    EXPECT_EQ(delivered()[1].text, "      " + std::string(67, 'x') + " -\n\n");
}

TEST_F(Help, MenuIsAddedToTheMenuBar) {
    WdMenuItem* file = WdMenuItemNew(bar_, WD_IT_PULLDOWN, 0);
    file->label = {"File"};
    WdHelpMenuAdd(WdMainItem());
    WdMenuItem* help = help_menu();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->type, WD_IT_PULLDOWN);
    EXPECT_EQ(help->act_txt, WdText("Hlp"));
    EXPECT_EQ(labels(help), (std::vector<std::string>{"About Help", "Command Input File",
                                                      "Line Mode", "Programming Mode"}));
    // The third entry, "Line Mode", which has a pull-down list of its own.
    WdMenuItem* line = help->child->next->next;
    EXPECT_EQ(line->prompt, (WdTextList{"Line Mode Help"}));
    EXPECT_EQ(labels(line), (std::vector<std::string>{"Commands", "Defaults", "Selecting",
                                                      "Other facilities"}));
    EXPECT_EQ(line->child->cbk_acc, WdText("HelpLineCommCbk"));
    EXPECT_EQ(line->child->no_log, 1);
    // Items hold their callbacks by name, so adding the menu must also enter the routines in the
    // callback registry.
    ASSERT_NE(WdCbkFind("HelpProgVarCbk"), nullptr);
    EXPECT_EQ(WdCbkFind("HelpProgVarCbk")->kind, 2);
}

TEST_F(Help, MenuFollowsWhatTheDescriptionHas) {
    // An own Help pull-down gets the entries after its own; with a help callback on the menu
    // bar "Overall" is offered; a program named STATUS gets no programming-mode entries.
    WdMenuItem* own = WdMenuItemNew(bar_, WD_IT_PULLDOWN, 0);
    // The label "HELP" and the program name "status" below differ in case from what the comment
    // above names: both are matched without regard to case.
    own->label = {"HELP"};
    WdMenuItemNew(own, WD_IT_MENUBUTTON, 0)->label = {"Mine"};
    bar_->cbk_hlp = std::string("AppHelp");
    WdSetProgramName(std::string("status"));
    WdHelpMenuAdd(WdMainItem());
    EXPECT_EQ(labels(own), (std::vector<std::string>{"Mine", "About Help", "Overall",
                                                     "Command Input File", "Line Mode"}));

    // A Help item that is no pull-down gets nothing.
    WdItemsResetForTests();
    WdCreateRoot();
    bar_ = WdMenuItemNew(WdMainItem(), WD_IT_MENUBAR, 0);
    WdMenuItem* button = WdMenuItemNew(bar_, WD_IT_MENUBUTTON, 0);
    button->label = {"Help"};
    WdHelpMenuAdd(WdMainItem());
    // The existing button blocks the menu altogether: it gets no children, and no second Help item
    // appears beside it.
    EXPECT_EQ(button->child, nullptr);
    EXPECT_EQ(labels(bar_), (std::vector<std::string>{"Help"}));
}

TEST_F(Help, ScreensAreFramedAndDeliveredAsInformation) {
    // Starts at 1, so that the 0 checked below must have been set by the callback.
    std::int32_t status = 1;
    HelpLineDefCbk("Hlp+Lin+Def+Acc", status);
    EXPECT_EQ(status, 0);
    const std::string title = " Line mode - Default values ";
    // The title has 26 characters without its outer blanks, which gives 21 dashes on the left.
    // With the 28 characters of the whole title, 21 dashes remain for the right side.
    const std::string left((68 - 26) / 2, '-');
    const std::string expected =
        "     " + left + title + std::string(70 - left.size() - title.size(), '-') + "\n\n" +
        "     Defaults are always presented after the prompt like this: /Default/\n"
        "\n"
        "     Type: :         to accept one default, if it exists.\n"
        "     Type: <Return>  (an empty line) to accept one default, if it exists.\n"
        "     Type: ;         to accept several defaults, until no default exists\n"
        "                     or until the command is completed.\n"
        "\n"
        "     A numerical default can be accessed in programming mode as a variable\n"
        "     named: default\n"
        "\n" + kRule;
    EXPECT_EQ(delivered(), (std::vector<Delivered>{{kWdMsgInfo, expected}}));

    // The mouse section of "About Help" belongs to the window front end only.
    delivered().clear();
    HelpAboutCbk("", status);
    WdHelpSetFrontEndMode(0);
    HelpAboutCbk("", status);
    ASSERT_EQ(delivered().size(), 2U);
    // The first message was made before the front end was switched to 0, the second after it.
    EXPECT_EQ(delivered()[0].text.find("mouse"), std::string::npos);
    EXPECT_NE(delivered()[1].text.find("     ----  Context sensitive help using the mouse:\n"),
              std::string::npos);
    EXPECT_NE(delivered()[0].text.find("     Type: ??   to get more specific information.\n"),
              std::string::npos);
}

TEST_F(Help, ProgrammingModeScreensListTheSymbols) {
    // The screen lists what the symbol table holds, so the table must be filled before the
    // callback runs.
    WdTtyResetForTests();
    WdTtySymInit();
    std::int32_t status = 1;
    HelpProgBuiltinCbk("", status);
    ASSERT_EQ(delivered().size(), 1U);
    const std::string& t = delivered()[0].text;
    // Each string spans a heading and the start of its list, so the order of the two is checked as
    // well.
    EXPECT_NE(t.find("     ----  Constants:\n\n  Constants cannot be changed.\n"), std::string::npos);
    EXPECT_NE(t.find("     ----  Procedures:\n\n  The following builtin procedures are available:\n"
                     "     setseed"),
              std::string::npos);
}

TEST_F(Help, OverallRunsTheHelpExchangeOnTheMenuBar) {
    help_file("..KEY.. main\nAll about it.\n..NO MORE..\n");
    bar_->help_key = {"MAIN"};
    WdHelpInstallProtocolHook();
    WdHelpMenuAdd(WdMainItem());
    // Here the menu bar has a help key and no help callback, and "Overall" is offered as the
    // second entry.
    EXPECT_EQ(labels(help_menu())[1], "Overall");
    std::int32_t status = 1;
    HelpOverAllCbk("Hlp+Ove+Acc", status);
    // The topic ends with ..NO MORE.., for which WdHelpShowTopics gives -1, yet the callback
    // reports 0.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(delivered(), (std::vector<Delivered>{{kWdMsgInfo, "     All about it.\n"}}));
    // Taken out by hand, so that the hook does not stay in place for later tests of the same
    // process.
    WdGetProtocolHooks().help_show_topics = nullptr;
}

}  // namespace
}  // namespace quillane
