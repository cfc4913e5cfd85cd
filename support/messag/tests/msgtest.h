// Shared fixture of the message-module tests: the module initialised as at start-up, issued
// messages caught at the framework's message display, stops caught by a throwing handler, the
// second error unit on a file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/linemode/wdmsg.h"
#include "support/auxlib/tests/stopped.h"

namespace quillane::msgtest {

using testsupport::Stopped;
using testsupport::ThrowingStop;

struct Issued {
    int kind;
    std::string text;
};
inline std::vector<Issued> issued;
inline bool Display(int kind, std::intptr_t, const std::string& text) {
    issued.push_back({kind, text});
    return true;
}

constexpr int kErrorUnit = 41;

class MsgTest : public ::testing::Test {
protected:
    void SetUp() override {
        AuxlibResetForTests();
        MessagResetForTests();
        WdMsgResetForTests();
        SetStopHandler(ThrowingStop);
        WdMsgSetDisplay(Display);
        WdMsgStart("test", 1);
        issued.clear();
        errfile_ = (std::filesystem::temp_directory_path() /
                    ("messag_err_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                       .string();
        recio::OpenOptions o;
        o.file = errfile_;
        o.status = "REPLACE";
        recio::open(kErrorUnit, o);
        std::int32_t u1 = 5, u2 = kErrorUnit;
        ERRUNI(1, u1, u2);
        std::int32_t nstars = 5, mstaru = 2;
        MESSAG(0, nstars, mstaru);
        MSGDSU(2);
    }
    void TearDown() override {
        recio::close(kErrorUnit, "DELETE");
        SetStopHandler(nullptr);
        WdMsgResetForTests();
        MessagResetForTests();
        AuxlibResetForTests();
    }
    // The records written to the second error unit so far.
    std::vector<std::string> ErrorRecords() {
        recio::flush(kErrorUnit);
        std::ifstream in(errfile_);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // The buffer's lines, taken out.
    static std::vector<std::string> TakeLines() {
        std::vector<std::string> lines;
        std::string text(80, ' ');
        std::int32_t length = 0;
        for (MSGGET(text, length); length >= 0; MSGGET(text, length)) lines.push_back(text.substr(0, length));
        return lines;
    }
    std::string errfile_;
};

}  // namespace quillane::msgtest
