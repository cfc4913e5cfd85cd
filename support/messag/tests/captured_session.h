// support/messag/tests/captured_session.h: the set-up the model-file fixtures share: the message
// module as at the program's start with every logged message kept, a throwing stop handler, fixed
// run facts if asked, and a scratch folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/auxlib/auxlib.h"
#include "support/auxlib/tests/stopped.h"
#include "support/messag/messag.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/sysserv.h"

namespace quillane::testsupport {

// The messages logged since the last Start (or since a test cleared them), one entry a message.
inline std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
}

class CapturedSession {
public:
    struct Options {
        bool fixed_facts = true;     // user "tester", time 1700000000 (14-NOV-2023 22:13:20 UTC)
        bool enter_folder = false;   // the scratch folder made the working folder
    };

    // The message queue and module afresh, MESSAG(6, 5, 2) with destination 2, the log kept in
    // Messages(); ThrowingStop installed (the handler found is restored by Finish); the scratch
    // folder <prefix>_<test name>_<process id> made empty.
    void Start(std::string_view prefix, Options options) {
        WdMsgResetForTests();
        MessagResetForTests();
        std::int32_t stars = 5, highest = 2;
        MESSAG(6, stars, highest);
        MSGDSU(2);
        Messages().clear();
        WdMsgSetLogWriter([](std::string_view text) { Messages().emplace_back(text); });
        previous_ = SetStopHandler(ThrowingStop);
        facts_ = options.fixed_facts;
        if (facts_) {
            SyFixedFacts facts;
            facts.now = 1700000000;
            facts.user = "tester";
            SySetFixedFacts(&facts);
        }
        dir_ = std::filesystem::path(::testing::TempDir()) /
               (std::string(prefix) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        entered_ = options.enter_folder;
        if (entered_) {
            home_ = std::filesystem::current_path();
            std::filesystem::current_path(dir_);
        }
    }
    // Undoes Start: the facts, the stop handler and the working folder as they were; the scratch
    // folder removed.
    void Finish() {
        if (facts_) SySetFixedFacts(nullptr);
        SetStopHandler(previous_);
        if (entered_) std::filesystem::current_path(home_);
        std::filesystem::remove_all(dir_);
    }
    const std::filesystem::path& Dir() const { return dir_; }

private:
    StopHandler previous_ = nullptr;
    bool facts_ = false, entered_ = false;
    std::filesystem::path dir_, home_;
};

}  // namespace quillane::testsupport
