// Tests of the framework's access to the status record.
#include "wendix/windows/wdstatus.h"

#include <gtest/gtest.h>

#include <string>

#include "support/messag/messag.h"

namespace quillane {
namespace {

// Checks how a status set by WdStatusSet is read back: null texts come out as blanks, longer ones
// are cut to the caller's length ("BfPut" in four places is "BfPu"), kind 1 is not an error, and
// WdStatusUse(-1) clears the not-ok answer.
TEST(WdStatus, MissingTextsAreBlankAndKindsAreTold) {
    MessagResetForTests();
    WdStatusSet(nullptr, nullptr, -4, 1);
    EXPECT_EQ(WdStatusValue(), -4);
    EXPECT_EQ(WdStatusKind(), 1);
    EXPECT_EQ(WdStatusNotOk(), 1);
    EXPECT_EQ(WdStatusIsError(), 0);
    std::string in(4, '#'), by(4, '#');
    STANAM(in, by);
    EXPECT_EQ(in, "    ");
    EXPECT_EQ(by, "    ");
    WdStatusSet("BfPut", "BfFind", -1, 2);
    EXPECT_EQ(WdStatusIsError(), 1);
    STANAM(in, by);
    EXPECT_EQ(in, "BfPu");
    EXPECT_EQ(by, "BfFi");
    WdStatusUse(-1);
    EXPECT_EQ(WdStatusNotOk(), 0);
    MessagResetForTests();
}

}  // namespace
}  // namespace quillane
