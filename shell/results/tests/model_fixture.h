// shell/results/tests/model_fixture.h: what the shell's tests share: a model file on the
// shell's unit with directory 1 "Common Data" defined as a new model file defines it (catalogue,
// dynamic arrays, administration log, settings tables, data sets, interface files, result
// tables), data-set directories, a throwing stop handler, captured messages and fixed facts.
#pragma once

#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "support/messag/tests/captured_session.h"
#include "wendix/buffers/buffers.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/sysserv.h"

namespace quillane {
// The engine's own reset for tests (kept in its internal header).
void DsResetForTests();
}  // namespace quillane

namespace quillane::shelltest {

using testsupport::Messages;
using testsupport::Stopped;

// The messages since the last call, one entry a line with its leading blanks cut; blank lines
// left out, or kept as "" with `keep_blank` (a message's last line only where it holds text).
inline std::vector<std::string> MessageLines(bool keep_blank = false) {
    std::vector<std::string> lines;
    for (const std::string& m : Messages()) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t nl = m.find('\n', from);
            std::string line = m.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
            line.erase(0, line.find_first_not_of(' '));
            if (!line.empty() || (keep_blank && nl != std::string::npos)) lines.push_back(line);
            if (nl == std::string::npos) break;
            from = nl + 1;
        }
    }
    Messages().clear();
    return lines;
}

inline constexpr std::int32_t kUnit = 9;   // the model file's unit

// Runs this test program again, in a process of its own, on the one test FILTER names, with the
// environment assignments ENV ("NAME='value' ..."); the child must run that test and pass it.
inline void RunTestInChildProcess(const std::string& filter, const std::string& env) {
    const std::string log = "child.txt";
    const std::string command = env + " '" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=" + filter + " >" + log + " 2>&1";
    const int rc = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream out;
    out << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(rc)) << out.str();
    EXPECT_EQ(WEXITSTATUS(rc), 0) << out.str();
    EXPECT_NE(out.str().find("[  PASSED  ] 1 test"), std::string::npos) << out.str();
}

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        DsResetForTests();
        DaResetForTests();
        BfResetAll();
        session_.Start("shell", {.enter_folder = true});
        dir_ = session_.Dir();
    }
    void TearDown() override {
        DsResetForTests();
        DaResetForTests();
        session_.Finish();
    }

    std::string Path() const { return (dir_ / "model.MOD").string(); }

    // Creates the model file with directory 1 "Common Data", current, its tables defined and
    // the settings store installed in it.
    void NewModel() { Open(Path(), true); }
    // The same with the environment library's tables after the result tables, as a new model
    // file has them.
    void NewModelWithEnvironment() { Open(Path(), true, true); }
    // Opens an existing model file's directory 1 again, its schema declared (and so verified
    // against the stored one), current, the settings store installed.
    static void OpenModel(const std::string& path) { Open(path, false); }
    // Saves and closes everything; the engine and the store start afresh.
    static void CloseModel() {
        std::int32_t status = -99;
        DSDBFS(0, 0, status);
        ASSERT_EQ(status, 0);
        DsResetForTests();
        DaResetForTests();
    }
    // A new data-set directory d with the result tables (and the function table, as FILE READ
    // defines it, when asked), current afterwards.
    static void NewDataSetDirectory(std::int32_t d, bool functions = false) {
        std::string name = "Directory " + std::to_string(d);
        name.resize(80, ' ');
        std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456, status = -99;
        DSDIRO(kUnit, d, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        ASSERT_EQ(status, 0);
        DEDIDT(status);
        DEDYDF(status);
        RSTDEF(status);
        ASSERT_EQ(status, 0);
        if (functions) EFDFUN(status);
        DSDIRU(kUnit, d, 0, " ", status);
        ASSERT_EQ(status, 0);
        DEDCID(status);
        ASSERT_EQ(status, 0);
    }
    // Makes directory d of the model file current.
    static void MakeCurrent(std::int32_t d) {
        std::int32_t status = -99;
        DSDIRC(kUnit, d, status);
        ASSERT_EQ(status, 0);
    }
    static std::int32_t Current() {
        std::int32_t unit = 0, d = 0;
        DSDIRQ(unit, d);
        return d;
    }

private:
    static void Open(const std::string& path, bool fresh, bool environment = false) {
        DSINIT(51, 4, 4, 8, 5, 6, 6, 2097152);
        std::int32_t nd = 50, status = -99;
        DSDBFO(kUnit, fresh ? JNEW : JOLD, path, nd, status);
        ASSERT_EQ(status, 0);
        std::string name = "Directory 1 for Common Data";
        name.resize(80, ' ');
        std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456;
        DSDIRO(kUnit, 1, fresh ? JNEWRW : JOLDRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        ASSERT_EQ(status, 0);
        DEDIDT(status);
        DEDYDF(status);
        DADADM(status);
        DADCTB(status);
        RSDSUP(status);
        RSDRIF(status);
        RSTDEF(status);
        ASSERT_EQ(status, 0);
        if (environment) {
            EFDFUN(status);
            EFDFWD(status);
            EFDSNC(status);
            EFDWST(status);
            EFDDWC(status);
            EFDDWF(status);
        }
        DSDIRU(kUnit, 1, 0, " ", status);
        ASSERT_EQ(status, 0);
        DEDCID(status);
        ASSERT_EQ(status, 0);
        std::int32_t one = 1;
        DASDIR("INSTALL", one);
    }

    testsupport::CapturedSession session_;
    std::filesystem::path dir_;
};

}  // namespace quillane::shelltest
