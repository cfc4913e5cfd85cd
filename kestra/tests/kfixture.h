// Shared fixture of the display manager's tests: the message module as at start-up with issued
// messages caught at the framework's message output, stops caught by a throwing handler, the
// graphics core fresh with the capture driver installed for the screen code 21 and the plot-file
// code 35, and the display manager as at program start.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <numeric>
#include <string>
#include <vector>

#include "graphics/core/testing/capture.h"
#include "graphics/core/voxa.h"
#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/auxlib/auxlib.h"
#include "support/auxlib/tests/stopped.h"
#include "support/messag/messag.h"
#include "wendix/linemode/wdmsg.h"

namespace quillane::ktest {

using testsupport::Stopped;
using testsupport::ThrowingStop;

inline std::vector<std::string> issued;

// A message as the message output shows it: the severity's stars right-aligned in the five star
// columns and a blank before the first line, six blanks before the others.
inline std::string Msg(int severity, std::initializer_list<std::string> lines) {
    std::string text;
    bool first = true;
    for (const std::string& l : lines) {
        text += first ? std::string(5 - severity, ' ') + std::string(severity, '*') + " " : std::string(6, ' ');
        text += l + "\n";
        first = false;
    }
    return text;
}

class KestraTest : public ::testing::Test {
protected:
    void SetUp() override {
        AuxlibResetForTests();
        MessagResetForTests();
        WdMsgResetForTests();
        SetStopHandler(ThrowingStop);
        WdMsgSetDisplay([](int, std::intptr_t, const std::string& text) {
            issued.push_back(text);
            return true;
        });
        WdMsgStart("test", 1);
        std::int32_t nstars = 5, highest = 5;   // severities up to 5 show as stars
        MESSAG(0, nstars, highest);
        MSGDSU(2);
        VxResetForTests();
        capture::Reset();
        VxInstallDriver(VxDriverNumber(21), capture::CAPDRV);
        VxInstallDriver(VxDriverNumber(35), capture::CAPDRV);
        KestraResetForTests();
        issued.clear();
    }
    void TearDown() override {
        KestraResetForTests();
        VxResetForTests();
        capture::Reset();
        SetStopHandler(nullptr);
        WdMsgResetForTests();
        MessagResetForTests();
        AuxlibResetForTests();
    }
    // Starts the library as the application does.
    static void Init() {
        std::int32_t status = -9;
        DWINIT("QUILLANE", "1.0", "TARVO PROG VERS DATE", 18, status);
        ASSERT_EQ(status, 0);
        issued.clear();
    }
    // Creates and initialises a display; the status DWNDIS gave.
    static std::int32_t Create(std::string_view type, std::string_view name) {
        std::int32_t status = 0;
        DWNDIS(type, name, status);
        return status;
    }
    static std::int32_t Select(std::string_view type, std::string_view name) {
        std::int32_t status = 0;
        DWSDIS(type, name, status);
        return status;
    }
    // Every message issued since the last call, one after the other, and forgets them.
    static std::string Said() {
        std::string all;
        for (const std::string& m : issued) all += m;
        issued.clear();
        return all;
    }
};

// The library started and a graph display "PLOT" (GRAPH slot 2) selected, nothing said.
class GraphTest : public KestraTest {
protected:
    void SetUp() override {
        KestraTest::SetUp();
        Init();
        Create("GRAPH", "PLOT");
        ASSERT_EQ(Select("GRAPH", "PLOT"), 0);
        Said();
    }
    static kestra_detail::Graph& Plot() { return kestra_detail::Kes().graphs[2]; }
    static kestra_detail::Display& PlotDisplay() { return kestra_detail::Kes().displays[1][2]; }
};

// The library started with the captured hardcopy device (code 6) and a graph display "PLOT"
// (GRAPH slot 2) selected, nothing said: whole graphs are drawn and their logs compared.
class PrinterGraphTest : public KestraTest {
protected:
    static constexpr std::int32_t kPrinter = 6;
    void SetUp() override {
        KestraTest::SetUp();
        VxInstallDriver(VxDriverNumber(kPrinter), capture::CAPDRV);
        capture::For(VxDriverNumber(kPrinter)).describe_reals = {1.4142f, 1.0f, 1.0f, 0.2f, 0.0005f};
        std::int32_t status = -9;
        DWINIT("QUILLANE", "6.1-07", "", 18, status);
        ASSERT_EQ(status, 0);
        DWSDEV(kPrinter, status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(Create("GRAPH", "PLOT"), 0);
        ASSERT_EQ(Select("GRAPH", "PLOT"), 0);
        issued.clear();
    }
    static kestra_detail::Graph& Plot() { return kestra_detail::Kes().graphs[2]; }

    // One whole cycle around DWDGRA on the captured printer, calling `during` right after it;
    // DWDGRA's status.
    template <typename F = void (*)()>
    static std::int32_t Draw(F during = [] {}) {
        capture::Reset();
        std::int32_t status = 9, graph = 9;
        DWBDRW(status);
        EXPECT_EQ(status, 0);
        DWBDIS("GRAPH", "PLOT", status);
        EXPECT_EQ(status, 0);
        DWDGRA(graph);
        during();
        DWEDIS(status);
        EXPECT_EQ(status, 0);
        DWEDRW(status);
        EXPECT_EQ(status, 0);
        return graph;
    }
    static std::vector<float> Ramp(std::int32_t n, float from = 1.0f) {
        std::vector<float> v(static_cast<std::size_t>(n));
        std::iota(v.begin(), v.end(), from);
        return v;
    }
};

}  // namespace quillane::ktest
