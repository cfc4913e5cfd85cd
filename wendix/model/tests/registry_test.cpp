// Tests of the callback registry: lookup by calling kind, calls in either kind, the traced
// call's messages, the calls by handle and the kept status of the last call.
#include <gtest/gtest.h>

#include "msgcapture.h"
#include "support/messag/messag.h"
#include "wendix/model/registry.h"

namespace quillane {
namespace {

using testing_support::capture_messages;
using testing_support::delivered;
using testing_support::Delivered;

// Registers small routines and checks how the registry finds and calls them, and what it reports.
// The routines leave their trace in one global record, the last action text and a count, which
// SetUp clears together with the registry and the captured messages. The calling kind given at
// registration decides both how a name is matched and how text is handed over, so most tests set
// kind 1 against kind 2.
struct Seen {
    std::string action;
    int calls = 0;
};
Seen seen;

void record(std::string_view action, std::int32_t& status) {
    seen.action = std::string(action);
    ++seen.calls;
    status = 0;
}
void refuse(std::string_view, std::int32_t& status) { status = 1; }
void other(std::string_view, std::int32_t& status) { status = 7; }
// Does the work of record under an address of its own, so that a test can register one routine for
// each kind.
void record_too(std::string_view action, std::int32_t& status) { record(action, status); }
void upcase_text(std::string& text) {
    seen.action = text;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The text grows by one character, which shows what the caller does with a result longer than
    // its input.
    text += "!";
}
void upcase_fixed(std::string& text) { upcase_text(text); }

class Registry : public testing::Test {
protected:
    void SetUp() override {
        WdCbkReset();
        capture_messages();
        seen = Seen{};
    }
};

TEST_F(Registry, LookupFollowsTheCallingKind) {
    ASSERT_EQ(WdCbkRegistry(WdRoutine(&record), "PCINIT", 1), 0);
    ASSERT_EQ(WdCbkRegistry(WdRoutine(&refuse), "FileMenuCbk", 2), 0);
    // Kind 1 is found in any case, kind 2 only as it was written.
    EXPECT_NE(WdCbkFind("pcinit"), nullptr);
    EXPECT_NE(WdCbkFind("FileMenuCbk"), nullptr);
    EXPECT_EQ(WdCbkFind("FILEMENUCBK"), nullptr);
    EXPECT_EQ(WdCbkRegistry(WdRoutine(&record), "", 1), 1);
    EXPECT_EQ(WdCbkKind(WdRoutine(&refuse)), 2);
    // This routine has not been registered yet, and 0 stands for no kind.
    EXPECT_EQ(WdCbkKind(WdRoutine(&other)), 0);

    // names of kind 1 that agree on their first 95 characters are one name
    std::string long_name(95, 'A');
    WdCbkRegistry(WdRoutine(&record), long_name + "X", 1);
    WdCbkRegistry(WdRoutine(&refuse), long_name + "y", 1);
    // The three names differ only in character 96, so "Z" finds the entry although it was never
    // registered. The second registration replaced the routine but kept the name first given.
    EXPECT_EQ(WdCbkFind(long_name + "Z")->routine, WdRoutine(&refuse));
    EXPECT_EQ(WdCbkFind(long_name + "Z")->name, long_name + "X");

    // a registration again under a name takes effect at the next lookup, its kind included
    ASSERT_EQ(WdCbkRegistry(WdRoutine(&other), "FileMenuCbk", 1), 0);
    // The same search gave null above; with kind 1 the entry now ignores case, while its name
    // keeps the original spelling.
    ASSERT_NE(WdCbkFind("FILEMENUCBK"), nullptr);
    EXPECT_EQ(WdCbkFind("FILEMENUCBK")->routine, WdRoutine(&other));
    EXPECT_EQ(WdCbkFind("filemenucbk")->name, "FileMenuCbk");
}

TEST_F(Registry, CallsInEitherKind) {
    WdCbkRegistry(WdRoutine(&record), "KINDONE", 1);
    WdCbkRegistry(WdRoutine(&record_too), "KindTwo", 2);
    WdCbkRegistry(WdRoutine(&other), "KindNine", 9);
    // Starts at 5 so that the 0 written by the routine can be seen.
    std::int32_t status = 5;
    EXPECT_EQ(WdCbkCall("kindone", std::nullopt, status), 0);
    EXPECT_EQ(seen.action, " ");   // a single blank, length 1
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WdCbkCall("KindTwo", "Pri+RVa+Acc", status), 0);
    EXPECT_EQ(seen.action, "Pri+RVa+Acc");
    // The return value tells whether a call could be made: a kind that is not known fails like a
    // missing name, and the routine's own result is in status.
    EXPECT_EQ(WdCbkCall("KindNine", "x", status), 1);
    EXPECT_EQ(WdCbkCall("Nobody", "x", status), 1);
    EXPECT_EQ(seen.calls, 2);
}

TEST_F(Registry, TracedCallMessages) {
    WdCbkRegistry(WdRoutine(&refuse), "REFUSE", 1);
    WdCbkSetTraceLevel(0);
    // At level 0 a failing status is returned but not reported.
    EXPECT_EQ(WdCallCbk("REFUSE", "Acc"), 1);
    EXPECT_TRUE(delivered().empty());

    // A missing routine is reported even at level 0, and the result is 0, not an error.
    EXPECT_EQ(WdCallCbk("PCNONE", "Cre+Acc"), 0);   // the action goes on
    EXPECT_EQ(WdCallCbk(std::nullopt, "Acc"), 0);
    EXPECT_EQ(delivered(), (std::vector<Delivered>{
                               {kWdMsgWarning, "Unknown: PCNONE(Cre+Acc). Not installed.\n"},
                               {kWdMsgWarning, "Unknown: (NULL)(Acc). Not installed.\n"}}));
    delivered().clear();

    WdCbkSetTraceLevel(2);
    EXPECT_EQ(WdCallCbk("REFUSE", "Acc"), 1);
    EXPECT_EQ(delivered(), (std::vector<Delivered>{
                               {kWdMsgInfo, "Calling: REFUSE(Acc)\n"},
                               {kWdMsgError, "Call of: REFUSE(Acc) returned status = 1\n"}}));
    // The running mark has to be gone after a failed call too.
    EXPECT_FALSE(WdCbkRunning());
}

TEST_F(Registry, CallsByHandleForTheComputationalCode) {
    std::int32_t s = 5, l = 2;
    MessagResetForTests();
    MESSAG(6, s, l);
    // Trailing blanks are not part of the name: registered with four, it is found below with two.
    AIRGCB(2, WdRoutine(&upcase_text), "UPTEXT    ");
    AIRGCB(1, WdRoutine(&upcase_fixed), "UPFIXED");
    WdRoutine handle;
    std::int32_t status = 9;
    AIGTCB("uptext", handle, status);   // a framework name is found only exactly
    EXPECT_EQ(status, 1);
    // A failed lookup leaves the handle empty, so it cannot be mistaken for a usable one.
    EXPECT_TRUE(handle.none());
    AIGTCB("UPTEXT  ", handle, status);
    ASSERT_EQ(status, 0);

    std::string text = "abc     ";   // a fixed-length text of 8
    EXPECT_EQ(AICBFN(handle, text), 0);
    EXPECT_EQ(seen.action, "abc");           // the framework routine sees no trailing blanks
    // "abc" becomes "ABC!", and four blanks fill the area up to 8 again.
    EXPECT_EQ(text, "ABC!    ");             // and its result comes back blank-padded
    std::int32_t kept = -1;
    EXPECT_EQ(CALSTA(1, kept), 0);

    AIGTCB("upfixed", handle, status);
    text = "abc     ";
    EXPECT_EQ(AICBFN(handle, text), 0);
    EXPECT_EQ(seen.action, "abc     ");      // a computational routine gets the whole area
    // Nothing is trimmed, padded or cut for this kind: 8 characters and the "!" make 9.
    EXPECT_EQ(text, "ABC     !");

    // An empty handle fails with 1, and that failure is kept as the status of the last call.
    EXPECT_EQ(AICBFN(WdRoutine{}, text), 1);
    EXPECT_EQ(CALSTA(1, kept), 1);
    std::string a(20, ' '), b(255, ' '), c(20, ' '), d(20, ' '), e(100, ' '), f(20, ' ');
    AICALV(WdRoutine{}, a, b, c, d, e, f);
    EXPECT_EQ(CALSTA(1, kept), 1);
    // With a first argument other than 1 the answer is that argument, not the kept status.
    EXPECT_EQ(CALSTA(7, kept), 7);
}

TEST_F(Registry, BuiltInCallbacks) {
    std::int32_t status = 0;
    // The expected status changes from call to call, so each routine has to write its own. Only
    // the CBKMsg pair reports the action text, as a warning for the error and as info for the
    // success.
    CBKMsgErr("Cre+Acc", status);
    EXPECT_EQ(status, 1);
    CBKMsgOK("Upd", status);
    EXPECT_EQ(status, 0);
    CBKDumErr("x", status);
    EXPECT_EQ(status, 1);
    CBKDumOK("x", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(delivered(), (std::vector<Delivered>{{kWdMsgWarning, "Action text: Cre+Acc\n"},
                                                  {kWdMsgInfo, "Action text: Upd\n"}}));
}

}  // namespace
}  // namespace quillane
