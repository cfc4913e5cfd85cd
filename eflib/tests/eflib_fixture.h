// eflib/tests/eflib_fixture.h: a model file whose "Common Data" directory (1) holds the
// settings store and the six environment tables with the library's settings, and a data-set
// directory (2) with its own FUN table; a throwing stop, captured messages, a fresh data
// buffer, fixed user and time.
#pragma once

#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/efhand.h"
#include "eflib/eflib.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "support/messag/tests/captured_session.h"
#include "wavespec/wavespecdb.h"
#include "wendix/buffers/buffers.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/bridge.h"
#include "wendix/model/registry.h"
#include "wendix/services/sysserv.h"

namespace quillane {
// Builds a small model file with two directories for each test and offers helpers that add
// records, switch directories and read captured messages. SetUp clears the state shared by the
// whole process and starts a captured session; a derived test then calls OpenModel, which leaves
// directory 1 current. The Add helpers write to whichever directory is current, so Enter has to be
// called first when records belong elsewhere. Messages collect until Issued drains them, while
// Said only looks.
void DsResetForTests();
}  // namespace quillane

namespace quillane::eftest {

using testsupport::Messages;
using testsupport::Stopped;

// The unit number of the model file; opening the file and the directory calls must use the same
// one.
inline constexpr std::int32_t kUnit = 9;

// Gives text of exactly n characters, as the fixed-length fields need: shorter text is filled with
// blanks, longer text is cut. Pad("WS1", 8) gives "WS1" and five blanks, and a 17-character name
// padded to 16 loses its last character without notice.
inline std::string Pad(std::string_view s, std::size_t n) {
    std::string t(s.substr(0, std::min(s.size(), n)));
    t.resize(n, ' ');
    return t;
}

// Base class of the library tests. It opens no model by itself, so a test can first work without
// one, or open one with settings = false.
class EflibTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come before the session starts, so a test does not see tables, settings or
        // buffer entries left by an earlier one in the same process.
        DsResetForTests();
        DaResetForTests();
        BfResetAll();
        EflibResetForTests();
        WavespecDbResetForTests();
        session_.Start("eflib", {});
        // The directory is known only once the session has started, and OpenModel creates the
        // model file in it.
        dir_ = session_.Dir();
    }
    void TearDown() override {
        DsResetForTests();
        DaResetForTests();
        EflibResetForTests();
        WavespecDbResetForTests();
        session_.Finish();
    }

    // Directory 1 "Common Data" with the settings store and the environment tables (the
    // library's settings defined when settings is true), current; directory 2 a data set.
    void OpenModel(bool settings = true) {
        DSINIT(51, 4, 4, 8, 5, 6, 6, 0);
        std::int32_t nd = 50, status = -99;
        DSDBFO(kUnit, JNEW, (dir_ / "model.MOD").string(), nd, status);
        // ASSERT_EQ leaves only this function, not the test that called it; after a failure here
        // the test goes on with a model that is only partly built.
        ASSERT_EQ(status, 0);
        std::string name = Pad("Common Data", 80);
        std::int32_t mxtab = 96, mxfld = 288, msdir = 0;
        DSDIRO(kUnit, 1, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        ASSERT_EQ(status, 0);
        DEDIDT(status);
        DEDYDF(status);
        DADADM(status);
        DADCTB(status);
        DefineEnvironment();
        DSDIRU(kUnit, 1, 0, " ", status);
        ASSERT_EQ(status, 0);
        DEDCID(status);
        ASSERT_EQ(status, 0);
        std::int32_t one = 1;
        // Names directory 1 as the settings directory. It has to come before the settings are
        // defined below, and without it EFSDIR stops the program for "EF".
        DASDIR("INSTALL", one);
        if (settings) {
            EFDPAR(status);
            ASSERT_EQ(status, 0);
            // Settings of the shell's start-up that the library reads and writes.
            DADFTC("DISPLAY ACTION", Pad(" ", 80), " ", status);
            DADFTC("DISPLAY ORIGIN", Pad(" ", 80), " ", status);
            for (const char* key : {"DISP DESTINA", "PRINT ORIENT", "PRINT DESTIN"})
                DADFIC(key, 1, " ", status);
        }
        name = Pad("Data set", 80);
        mxtab = 48, mxfld = 144, msdir = 0;
        DSDIRO(kUnit, 2, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        ASSERT_EQ(status, 0);
        DEDIDT(status);
        DEDYDF(status);
        // Directory 2 gets only a FUN table. The other five environment tables exist in directory
        // 1 alone, so code that reads them must switch there first.
        EFDFUN(status);
        DSDIRU(kUnit, 2, 0, " ", status);
        DEDCID(status);
        // Opening the data set leaves the work in directory 2, so directory 1 is made current
        // again for the tests that add records straight after OpenModel.
        Enter(1);
    }
    static void DefineEnvironment() {
        std::int32_t status = -1;
        // The six functions share one signature, so one loop can run them; it ends at the first
        // one that fails.
        for (auto define : {EFDFUN, EFDFWD, EFDSNC, EFDWST, EFDDWC, EFDDWF}) {
            define(status);
            ASSERT_EQ(status, 0);
        }
    }
    // Returns void because ASSERT_EQ can be used only in functions without a return value. A
    // failed switch is reported, but the calling test carries on.
    static void Enter(std::int32_t dir) {
        std::int32_t status = 0;
        DSDIRC(kUnit, dir, status);
        ASSERT_EQ(status, 0);
    }
    static std::int32_t Current() {
        std::int32_t u = 0, d = 0;
        DSDIRQ(u, d);
        return d;
    }

    // Records of the current directory.
    static void AddFunction(const std::string& name, const std::string& type,
                            std::vector<float> par = {0.0f}, std::int32_t points = 0,
                            const std::string& text = " ") {
        std::string t = Pad(type, 16);
        std::string lines[3] = {Pad(text, 72), Pad(" ", 72), Pad(" ", 72)};
        std::int32_t scale[2] = {1, 1}, n = static_cast<std::int32_t>(par.size()), st = -9;
        EFFUNC("PUT", name, t, lines, scale, n, par.data(), st);
        ASSERT_EQ(st, 0) << name;
        // Gives the function a simple curve of x and y points: for 3 points x is 0.1, 0.2, 0.3 and
        // y is 1, 2, 3. The record must exist first, since EFPFXY finds it by name.
        if (points > 0) {
            std::vector<float> x, y;
            for (std::int32_t i = 0; i < points; ++i) {
                x.push_back(0.1f * static_cast<float>(i + 1));
                y.push_back(static_cast<float>(i + 1));
            }
            EFPFXY(name, points, x.data(), y.data(), st);
            ASSERT_EQ(st, 0);
        }
    }
    // Writes a name and a type directly into a table, going round the library's own checks, and
    // does not look for an existing record of the same name. The other fields are not filled, so
    // tests should not rely on their values.
    static void AddNamed(const char* table, const std::string& name, const std::string& type,
                         std::size_t key_length) {
        std::int32_t idtab = 0, nam = 0, typ = 0, kind = 0, st = 0, rec = -1;
        DSFLID(Pad(std::string(table) + ".NAM", 16), idtab, nam, kind, st);
        ASSERT_EQ(st, 0);
        DSFLID(Pad(std::string(table) + ".TYP", 16), idtab, typ, kind, st);
        // A WST record has a field of variable length, PAR, whose size is fixed when the record is
        // made; here it gets room for 3 values. Records of the other tables are made without such
        // a size.
        if (std::string(table) == "WST") {
            const std::int32_t three = 3;
            std::int32_t idpar = 0;
            DSFLID(Pad("WST.PAR", 16), idtab, idpar, kind, st);
            DSNEWV(idtab, 1, &three, &idpar, rec, st);
        } else {
            DSNEWF(idtab, rec, st);
        }
        ASSERT_EQ(st, 0);
        std::string n = Pad(name, key_length), t = Pad(type, 72);
        std::int32_t kn = static_cast<std::int32_t>(key_length), kt = 72;
        // The type length must match the field of the table: 72 characters for SNC and WST, 16 for
        // the others. A longer type is cut to that length by the resize below.
        if (std::string(table) != "SNC") kt = std::string(table) == "WST" ? 72 : 16;
        t.resize(static_cast<std::size_t>(kt), ' ');
        DSXC2(JPUT, idtab, rec, nam, n, kn, typ, t, kt);
    }
    // Stores degrees and radians independently: the degrees become the integer key and the radians
    // go in as given. The caller has to pass a matching pair, such as 90 and 1.5707964.
    static void AddDirection(float degrees, float radians) {
        std::int32_t idtab = 0, dir = 0, ang = 0, kind = 0, st = 0, rec = -1;
        DSFLID(Pad("FWD.DIR", 16), idtab, dir, kind, st);
        DSFLID(Pad("FWD.ANG", 16), idtab, ang, kind, st);
        // The OMG and RES fields are of variable length and get room for one value each when the
        // record is made.
        const std::int32_t one[2] = {1, 1};
        std::int32_t ids[2] = {0, 0};
        DSFLID(Pad("FWD.OMG", 16), idtab, ids[0], kind, st);
        DSFLID(Pad("FWD.RES", 16), idtab, ids[1], kind, st);
        DSNEWV(idtab, 2, one, ids, rec, st);
        ASSERT_EQ(st, 0);
        std::int32_t key = EfDirectionKey(degrees);
        DSXI1(JPUT, idtab, rec, dir, key);
        DSXR1(JPUT, idtab, rec, ang, radians);
    }

    // Messages issued since the last call, one entry per line.
    static std::vector<std::string> Issued() {
        std::vector<std::string> lines;
        for (const std::string& m : Messages()) {
            std::size_t from = 0;
            // Splits each message at its line ends and drops empty lines, so "A\n\nB" gives two
            // entries. A message without a line end gives one.
            for (;;) {
                const std::size_t nl = m.find('\n', from);
                const std::string line = m.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
                if (!line.empty()) lines.push_back(line);
                if (nl == std::string::npos) break;
                from = nl + 1;
            }
        }
        // Draining makes each call cover only what came since the last one. It also means that
        // Said finds nothing from before this point.
        Messages().clear();
        return lines;
    }
    // Searches the messages not yet drained and leaves them in place, so several checks can follow
    // one another. The text must lie within a single message.
    static bool Said(const std::string& text) {
        for (const auto& m : Messages())
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    // Directory of the running session, set in SetUp; it holds model.MOD.
    std::filesystem::path dir_;

private:
    testsupport::CapturedSession session_;
};

}  // namespace quillane::eftest
