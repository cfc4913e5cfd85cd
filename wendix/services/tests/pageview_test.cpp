// Tests of the printed-page viewer: its answers to the print engine, and the page commands it
// prepares for line mode.
#include <gtest/gtest.h>

#include "wendix/services/pageview.h"

namespace quillane {
namespace {

bool interrupt_requested = false;

class PageView : public testing::Test {
protected:
    void SetUp() override {
        WdPageResetForTests();
        interrupt_requested = false;
        WdPageSetInterruptHook([] { return interrupt_requested; });
    }
};

TEST_F(PageView, PrintingGoesOnUntilAnInterruptIsRequested) {
    WdPageInit(std::string("quillane"), 0);
    WdPageReset();
    testing::internal::CaptureStdout();
    EXPECT_EQ(AIPAGE(), WD_PAGE_GO_ON);
    EXPECT_EQ(AIPAGE(), WD_PAGE_GO_ON);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    interrupt_requested = true;
    EXPECT_EQ(AIPAGE(), WD_PAGE_STOP);
    interrupt_requested = false;
    WdPageReset();
    EXPECT_EQ(AIPAGE(), WD_PAGE_GO_ON);
    EXPECT_EQ(WdPageCount(), 0);
}

TEST_F(PageView, LineModePreparesThePageCommands) {
    EXPECT_TRUE(WdPageCommands().empty());
    WdPageInit(std::string("quillane"), 0);
    const std::vector<WdPageCommand>& c = WdPageCommands();
    ASSERT_EQ(c.size(), 9U);
    EXPECT_EQ(c[5].word, "CONTINUE-PRINT");
    for (const WdPageCommand& command : c) {
        // Every help line starts with its word and the text starts in column 24.
        EXPECT_EQ(command.help.substr(0, command.word.size()), command.word);
        EXPECT_NE(command.help[23], ' ') << command.help;
        EXPECT_EQ(command.help[22], ' ') << command.help;
    }

    // A print window that takes over prepares nothing.
    WdPageResetForTests();
    WdPrintWindowHooks hooks;
    hooks.take_over = [](const WdText&, std::intptr_t) { return true; };
    WdPageSetPrintWindowHooks(hooks);
    WdPageInit(std::string("quillane"), 7);
    EXPECT_TRUE(WdPageCommands().empty());
}

}  // namespace
}  // namespace quillane
