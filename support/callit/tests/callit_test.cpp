// Tests of calling by name, the component names and the version records.
#include "support/callit/callit.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/registry.h"

namespace quillane {
namespace {

// Tests calls by registered name, component names with their messages, and version records. The
// fixture installs Display, which appends each message to issued instead of showing it, so a test
// can check both the number of messages and their exact text. The call tests register Echo and
// Upper and read the outcome from the changed text, the counter and the call status.
std::vector<std::pair<int, std::string>> issued;
bool Display(int kind, std::intptr_t, const std::string& text) {
    issued.push_back({kind, text});
    return true;
}

// Resets both message layers before installing the display and starting the framework, then sets
// up the message module. The expected texts rely on this set-up: stars right-aligned in five
// columns, and following lines indented by six blanks.
class CallitTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessagResetForTests();
        WdMsgResetForTests();
        WdMsgSetDisplay(Display);
        WdMsgStart("t", 1);
        std::int32_t nstars = 5, mstaru = 2;
        MESSAG(0, nstars, mstaru);
        MSGDSU(2);
        // Last, so that anything issued during set-up is not counted in a test.
        issued.clear();
    }
    void TearDown() override {
        WdMsgResetForTests();
        MessagResetForTests();
    }
};

// Fills the names with eight dashes beforehand: a name that CMPNAM did not write shows up as
// "--------", and the size of 8 sets the padding.
std::vector<std::string> Names(std::int32_t type, std::vector<std::int32_t> components,
                               std::int32_t& status) {
    std::vector<std::string> names(components.size(), std::string(8, '-'));
    CMPNAM(type, static_cast<std::int32_t>(components.size()), components.data(), names.data(), status);
    return names;
}

TEST_F(CallitTest, ComponentNames) {
    std::int32_t status = 9;
    EXPECT_EQ(Names(7, {1, 6}, status), (std::vector<std::string>{"FX      ", "MZ      "}));
    EXPECT_EQ(status, 0);
    // COMP28 is a genuine table entry of type 4, not the substitute name; the empty issued list
    // below confirms that no warning came with it.
    EXPECT_EQ(Names(4, {28}, status)[0], "COMP28  ");
    EXPECT_EQ(Names(6, {19}, status)[0], "NXXE    ");
    EXPECT_EQ(Names(2, {4}, status)[0], "RX      ");
    EXPECT_TRUE(issued.empty());
    // Type 5 has 26 components, so 27 is the first number out of range. The name before it is kept
    // and the one after it stays unwritten.
    EXPECT_EQ(Names(5, {1, 27, 2}, status),
              (std::vector<std::string>{"EPSXX   ", "COMP27  ", "--------"}));
    EXPECT_EQ(status, -2);
    ASSERT_EQ(issued.size(), 1u);
    EXPECT_EQ(issued[0].second,
              "    * DATDEF::CMPNAM WARNING: Comp. 27, result type 5 is out of range [1,26].\n"
              "      Dummy component name generated: COMP27\n");
    // Emptied so that the next count covers the unknown result type alone.
    issued.clear();
    EXPECT_EQ(Names(8, {1}, status)[0], "--------");
    EXPECT_EQ(status, -1);
    ASSERT_EQ(issued.size(), 1u);
    EXPECT_EQ(issued[0].second,
              "   ** SPECIFIED RESULT TYPE:        8 IS UNKNOWN,\n"
              "      IT SHOULD BE IN THE REGION [1,7].\n"
              "      REPORTED BY ROUTINE \"CMPNAM\".\n");
    // With no components the loop in CMPNAM does not run and the pointers are not used; status
    // still changes from -1 to 0.
    Names(3, {}, status);
    EXPECT_EQ(status, 0);
}

std::string seen;
// Replaces three characters by three, so the text keeps its length of 8, and adds one to the
// caller's int to prove that data came through.
void Echo(std::string& text, void* data) {
    seen = text;
    text.replace(0, 3, "out");
    *static_cast<int*>(data) += 1;
}
// Takes the text alone, the form that CALLFN calls.
void Upper(std::string& text) { UPCASE(text); }

TEST_F(CallitTest, CallByName) {
    WdCbkReset();
    AIRGCB(1, WdRoutine(Echo), "ECHO");
    AIRGCB(1, WdRoutine(Upper), "UPPER");
    std::string text = "in      ";
    int counter = 0;
    // Registered as "ECHO" and called as "echo": the lookup must ignore letter case.
    CALLSB("echo", text, &counter);
    std::int32_t status = -5;

    WdCallStatus(1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(text, "out     ");
    EXPECT_EQ(CALLFN("UPPER", text), 0);
    EXPECT_EQ(text, "OUT     ");
    std::string kept = "same";
    EXPECT_EQ(CALLFN("NOBODY", kept), 1);
    EXPECT_EQ(kept, "same");
    CALLSB("NOBODY", kept, &counter);
    WdCallStatus(1, status);
    EXPECT_EQ(status, 1);
    // Still 1 from the first call, so the failed lookup did not run Echo.
    EXPECT_EQ(counter, 1);
    WdCbkReset();
}

TEST_F(CallitTest, VersionRecords) {
    const struct {
        void (*routine)(std::string&, std::string&, std::string&, std::string&, std::string&, std::string&);
        const char* name;
        const char* description;
        const char* version;
    } cases[] = {
        {VERSION_10, "DATDEF", "TARVO data definitions", "5.5-04"},
        {VERSION_12, "MATLIB", "ZEVS Mathematical Library", "5.3-10"},
        {VERSION_13, "NALIB", "", "5.4-06"},
        {VERSION_15, "MEMLIB", "", "2.1-04"},
        {VERSION_18, "CALLIT", "", "1.3-04"},
    };
    for (const auto& c : cases) {
        // Left empty so that VERREC supplies the record's own lengths, such as 20 for the name and
        // 100 for the remark.
        std::string n, d, v, u, r, date;
        c.routine(n, d, v, u, r, date);
        EXPECT_EQ(n, std::string(c.name) + std::string(20 - std::strlen(c.name), ' '));
        // One character more than the description is compared, which must be a blank; for an empty
        // description that blank is the whole check.
        EXPECT_EQ(d.substr(0, std::strlen(c.description) + 1), std::string(c.description) + " ");
        EXPECT_EQ(v.substr(0, 7), std::string(c.version) + " ");
        EXPECT_EQ(r.size(), 100u);
        // The compile date varies, so just the dash after a two-digit day is checked, as in
        // 05-MAR-2024.
        EXPECT_EQ(date.substr(2, 1), "-");
    }
}

}  // namespace
}  // namespace quillane
