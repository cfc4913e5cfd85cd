// database/dalib/tests/dalib_fixture.h: a model file with the settings schema in directory 1,
// the settings directory installed, a throwing stop handler, captured messages and fixed
// user and time.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/dalib/daio.h"
#include "database/ds/ds.h"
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

namespace quillane::datest {

using testsupport::Messages;
using testsupport::Stopped;

inline constexpr std::int32_t kUnit = 9;

class DalibTest : public ::testing::Test {
protected:
    void SetUp() override {
        DsResetForTests();
        DaResetForTests();
        BfResetAll();
        session_.Start("dalib", {});
        dir_ = session_.Dir();
    }
    void TearDown() override {
        DsResetForTests();
        DaResetForTests();
        session_.Finish();
    }

    std::string Path() const { return (dir_ / "model.MOD").string(); }

    // Opens the model file (new or existing) with directory 1 holding the administration log
    // and the settings tables, current, and names it to the store.
    // msdir: words of directory 1 (0: the engine's default).
    void OpenModel(bool fresh = true, std::int32_t words = 0) {
        DSINIT(51, 4, 4, 8, 5, 6, 6, 0);
        std::int32_t nd = 50, status = -99;
        DSDBFO(kUnit, fresh ? JNEW : JOLD, Path(), nd, status);
        ASSERT_EQ(status, 0);
        std::string name = "Directory 1 for Common Data";
        name.resize(80, ' ');
        std::int32_t mxtab = 96, mxfld = 288, msdir = words;
        DSDIRO(kUnit, 1, fresh ? JNEWRW : JOLDRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        ASSERT_EQ(status, 0);
        DeclareSchema();
        DSDIRU(kUnit, 1, 0, " ", status);
        ASSERT_EQ(status, 0);
        DEDCID(status);
        ASSERT_EQ(status, 0);
        std::int32_t one = 1;
        DASDIR("INSTALL", one);
    }
    // Saves and closes everything; the store's caches go with the run.
    void CloseModel() {
        std::int32_t status = -99;
        DSDBFS(0, 0, status);
        ASSERT_EQ(status, 0);
        DsResetForTests();
        DaResetForTests();
    }
    static void DeclareSchema() {
        std::int32_t status = -99;
        DEDIDT(status);
        ASSERT_EQ(status, 0);
        DEDYDF(status);
        ASSERT_EQ(status, 0);
        DADADM(status);
        ASSERT_EQ(status, 0);
        DADCTB(status);
        ASSERT_EQ(status, 0);
    }

    // A second directory of the model file, current afterwards.
    static void OpenSecondDirectory() {
        std::string name = "Directory 2";
        std::int32_t mxtab = 4, mxfld = 8, msdir = 0, status = -99;
        DSDIRO(kUnit, 2, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        ASSERT_EQ(status, 0);
        DEDIDT(status);
        DEDYDF(status);
        DSDIRU(kUnit, 2, 0, " ", status);
        ASSERT_EQ(status, 0);
        DEDCID(status);
        ASSERT_EQ(status, 0);
    }
    static std::pair<std::int32_t, std::int32_t> Current() {
        std::int32_t u = 0, d = 0;
        DSDIRQ(u, d);
        return {u, d};
    }

    // Number of RECORDs of a table of directory 1.
    static std::int32_t Records(const char* table) {
        const auto was = Current();
        std::int32_t status = 0;
        DSDIRC(kUnit, 1, status);
        std::int32_t idtab = 0, idfld = 0, kind = 0, n = -1;
        daio::FieldId(table, idtab, idfld, kind, status);
        if (status == 0) DSNREC(idtab, n);
        DSDIRC(was.first, was.second, status);
        return n;
    }

    // The messages issued since the last call, one entry per line.
    static std::vector<std::string> Issued() {
        std::vector<std::string> lines;
        for (const std::string& m : Messages()) {
            std::size_t from = 0;
            for (;;) {
                const std::size_t nl = m.find('\n', from);
                lines.push_back(m.substr(from, nl == std::string::npos ? std::string::npos : nl - from));
                if (nl == std::string::npos) break;
                from = nl + 1;
            }
        }
        Messages().clear();
        return lines;
    }
    static bool Said(const std::string& text) {
        for (const auto& m : Messages())
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

private:
    testsupport::CapturedSession session_;
    std::filesystem::path dir_;
};

}  // namespace quillane::datest
