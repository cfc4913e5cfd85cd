// database/ds/tests/ds_fixture.h: what the engine's tests share: a fresh engine per test, a
// stop handler that throws instead of ending the process, captured messages, scratch files,
// and a stand-in for block allocation that gives a virtual page a record, a frame and a block.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "database/ds/ds.h"
#include "database/ds/dsint.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/tests/captured_session.h"
#include "support/messag/messag.h"
#include "wendix/linemode/wdmsg.h"

namespace quillane::dstest {

using testsupport::Messages;
using testsupport::Stopped;

class DsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DsResetForTests();
        // The fatal path leaves its dump file in the working directory: the test's own.
        session_.Start("ds", {.fixed_facts = false, .enter_folder = true});
        dir_ = session_.Dir();
    }
    void TearDown() override {
        DsResetForTests();
        session_.Finish();
    }

    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the test named test of this test program in a fresh process with the environment
    // variable set to value: success when it passed, else its exit code and output.
    ::testing::AssertionResult PassesInFreshProcess(const std::string& variable, const std::string& value,
                                                    const std::string& test) const {
        const std::string log = File("child.log");
        const std::string command = variable + "='" + value + "' '" +
                                    std::filesystem::read_symlink("/proc/self/exe").string() +
                                    "' --gtest_filter=" + test + " > '" + log + "' 2>&1";
        const int code = std::system(command.c_str());
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        if (code == 0 && text.str().find("[       OK ] " + test) != std::string::npos)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "exit code " << code << "\n" << text.str();
    }

    // Starts the engine with frames of memory (0: the full block).
    static void Start(std::int32_t frames = 0) { DSINIT(51, 4, 4, 8, 5, 6, 6, frames * JLNPAG); }

    // True when some captured message contains the text.
    static bool Said(const std::string& text) {
        for (const auto& m : Messages())
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

    // The status of a call that must end in the fatal path: the stop's exit code.
    template <typename F>
    static std::int32_t StopCode(F&& call) {
        try {
            call();
        } catch (const Stopped& stop) {
            return stop.code;
        }
        return -1;
    }

    // Word k (0-based) of the file.
    static std::vector<std::int32_t> ReadWords(const std::string& path) {
        recio::flush_all();
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int32_t> words(bytes.size() / 4);
        if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * 4);
        return words;
    }
    static void PatchWord(const std::string& path, std::int64_t k, std::int32_t value) {
        std::fstream io(path, std::ios::binary | std::ios::in | std::ios::out);
        io.seekp(k * 4);
        io.write(reinterpret_cast<const char*>(&value), 4);
    }

    // A new model file on unit with directory 1 of the given size, current.
    void NewModel(std::int32_t unit, const std::string& path, std::int32_t msdir = 64 * JLNPAG,
                  std::int32_t mxtab = 1, std::int32_t mxfld = 1) {
        std::int32_t nd = 50, status = -99;
        DSDBFO(unit, JNEW, path, nd, status);
        ASSERT_EQ(status, 0);
        OpenNewDirectory(unit, 1, msdir, mxtab, mxfld);
    }
    static void OpenNewDirectory(std::int32_t unit, std::int32_t d, std::int32_t msdir,
                                 std::int32_t mxtab = 1, std::int32_t mxfld = 1) {
        std::string name = "Directory " + std::to_string(d);
        std::int32_t status = -99;
        DSDIRO(unit, d, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        ASSERT_EQ(status, 0);
    }

    // Saves and closes everything, starts the engine anew and opens directory 1 of the file
    // again, current (its schema is then declared again by the caller).
    static void ReopenModel(std::int32_t unit, const std::string& path, std::int32_t frames = 0) {
        std::int32_t status = -99;
        DSDBFS(0, 0, status);
        ASSERT_EQ(status, 0);
        DsResetForTests();
        OpenModel(unit, path, frames);
    }
    // Starts the engine and opens directory 1 of an existing model file, current.
    static void OpenModel(std::int32_t unit, const std::string& path, std::int32_t frames = 0) {
        Start(frames);
        std::int32_t nd = 0, status = -99;
        DSDBFO(unit, JOLD, path, nd, status);
        ASSERT_EQ(status, 0);
        std::string name;
        std::int32_t mt = 0, mf = 0, ms = 0;
        DSDIRO(unit, 1, JOLDRW, 0, JCOMON, name, mt, mf, ms, status);
        ASSERT_EQ(status, 0);
    }

    // True when a line of the last DS report contains the text.
    static bool Reported(const std::string& text) {
        for (const auto& line : DsLastReport())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Address of the block that starts virtual page b.
    static std::int32_t PageAddress(std::int32_t b) { return 32768 * b + 1; }
    static std::int32_t Pattern(std::int32_t b, std::int32_t k) { return b * 1000003 + k; }

    // Stands in for the allocator: virtual page b of the current directory gets its records
    // and frames and one dirty block of length words whose words 6.. hold Pattern(b, k).
    static void MakeBlock(std::int32_t b, std::int32_t length) {
        DsState& S = DsMem();
        const std::int32_t slot = S.CCDIR();
        const std::int32_t pages = (length - 1) / JLNPAG + 1;
        std::int32_t status = 0;
        if (S.UNDIR(slot) > 0) {
            std::int32_t first = 0;
            DSIFAP(S.UNDIR(slot), pages, true, first, status);
            ASSERT_EQ(status, 0);
            S.FMAP(b) = first;
        }
        std::int32_t index = 0;
        DSIPAL(true, pages, slot, -1, b, index, status);
        ASSERT_EQ(status, 0);
        S.MMAP(b) = index;
        S.w(index) = PageAddress(b);
        S.w(index + 4) = length;
        for (std::int32_t k = 5; k < length; ++k) S.w(std::int64_t(index) + k) = Pattern(b, k);
    }

    // Reads the block of page b back through the translation; true when every word is intact.
    static bool BlockIntact(std::int32_t b, std::int32_t length) {
        DsState& S = DsMem();
        std::int32_t address = PageAddress(b);
        const std::int32_t index = DSIADR(address, length, 0);
        if (S.w(index) != PageAddress(b) || S.w(index + 4) != length) return false;
        for (std::int32_t k = 5; k < length; ++k)
            if (S.w(std::int64_t(index) + k) != Pattern(b, k)) return false;
        return true;
    }

    // A directory in memory only (no file), current, with room for mxtab TABLEs and mxfld
    // FIELDs in msdir words.
    static void MemoryDirectory(std::int32_t msdir = 16 * JLNPAG, std::int32_t mxtab = 8,
                                std::int32_t mxfld = 16) {
        std::string name = "Scratch";
        std::int32_t status = -99;
        DSDIRO(0, 1, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
        ASSERT_EQ(status, 0);
    }

    // Puts new key words into a KEY field of a RECORD the way the record access engine does:
    // an unchanged value touches nothing; a changed one moves the index entries first.
    static void PutKey(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
                       const std::vector<std::int32_t>& words) {
        DsState& S = DsMem();
        const std::int32_t io = S.FLD(idfld, dsw::IOFLD);
        const std::int32_t l = static_cast<std::int32_t>(words.size());
        std::int32_t at = DsLocate(iarec) + io;
        if (std::equal(words.begin(), words.end(), &S.w(at))) return;
        std::int32_t unused = 0;
        DSIKYX(idtab, iarec, at, idfld, l, words.data(), 0, unused);
        at = DsLocate(iarec) + io;
        std::copy(words.begin(), words.end(), &S.w(at));
        DsMark(at - io);
    }
    static void PutText(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
                        const std::string& text) {
        const std::int32_t l = (DsMem().FLD(idfld, dsw::LSFLD) - 1) / 4 + 1;
        std::vector<std::int32_t> words(static_cast<std::size_t>(l));
        CHPACK(words.data(), text, l);
        PutKey(idtab, iarec, idfld, words);
    }
    // Word k (0-based) of a RECORD's FIELD value.
    static std::int32_t FieldWord(std::int32_t iarec, std::int32_t idfld, std::int32_t k = 0) {
        DsState& S = DsMem();
        return S.w(std::int64_t(DsLocate(iarec)) + S.FLD(idfld, dsw::IOFLD) + k);
    }
    // The RECORDs of a KEY field's index in position order.
    static std::vector<std::int32_t> IndexOrder(std::int32_t idtab, std::int32_t idfld,
                                                std::int32_t jksign = JNONE) {
        std::int32_t n = 0;
        DSNREC(idtab, n);
        std::vector<std::int32_t> order;
        for (std::int32_t i = 1; i <= n; ++i) {
            std::int32_t a = -1;
            DSADIX(idtab, idfld, jksign, i, a);
            order.push_back(a);
        }
        return order;
    }

private:
    testsupport::CapturedSession session_;
    std::filesystem::path dir_;
};

}  // namespace quillane::dstest
