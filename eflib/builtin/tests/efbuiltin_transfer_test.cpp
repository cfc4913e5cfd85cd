// Tests of the transfer of scatter diagrams from an interface file: names and texts, the two
// kinds of values, distinct counts, assignment to a wave direction, and the diagrams that are
// reported and skipped. The fixture is a scratch interface file that stays attached.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "eflib/builtin/tests/builtin_fixture.h"
#include "interface_file/library/library.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"

namespace quillane::eftest {
namespace {

constexpr int kPrintUnit = 7;

class ScatterTransfer : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        recio::reset();
        DhsResetForTests();
        ToolkitResetForTests();
        ObLibraryResetForTests();
        DhsSetLineWriter([](std::string_view) {});
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        recio::OpenOptions o;
        o.file = (dir_ / "print.log").string();
        o.status = "REPLACE";
        ASSERT_EQ(recio::open(kPrintUnit, o), 0);
        std::int64_t v = 40000;
        IDHS00("LENGT", v, 1);
        v = 256;
        IDHS00("NWR", v, 1);
        std::int32_t areas = 10, error = 0;
        const std::int32_t cd[2] = {10, 11};
        std::int32_t md[2] = {12, 13};
        VESKOL(kPrintUnit, -1, areas, cd, 2, md, error);
        ASSERT_EQ(error, 0);
        MACL02(1);
        MACL02(2);
        DhsSetError(0);
        OpenModel();
        std::int32_t st = 0;
        DADFRC("STRUCT ORIENT", 30.0f, " ", st);
        ASSERT_EQ(st, 0);
        // A scratch interface file on MD-file 1, input and output at once.
        std::string status = "SCRATCH";
        OPEN73(1, (dir_ / "").string(), "s", ".kin", status);
        ASSERT_EQ(status.substr(0, 5), "EMPTY");
        std::int32_t in = 1, out = 1;
        OBCDIR(in, "OMBRIX", out, "OMBRIX", 0, st);
        ASSERT_EQ(st, 0);
        const std::int32_t scatter[2] = {8, 8}, references[1] = {8};
        PTAB73("WSCATTER", scatter, 2, st);
        ASSERT_EQ(st, 0);
        PTAB73("WDRESREF", references, 1, st);
        ASSERT_EQ(st, 0);
    }
    void TearDown() override {
        std::int32_t st = 0;
        CLOS73(0, st);
        DhsResetForTests();
        std::filesystem::current_path(old_);
        BuiltinTest::TearDown();
        recio::reset();
    }

    // Record r of scatter diagram k: the reference number, kind, rows in all, rows here, columns
    // and the row words.
    static void Scatter(int k, int r, float reference, float kind, float rows, float here, float columns,
                        const std::vector<float>& words) {
        std::vector<float> a = {0, float(k), float(r), reference, kind, rows, here, columns};
        a.insert(a.end(), words.begin(), words.end());
        a[0] = static_cast<float>(a.size());
        std::int32_t n = static_cast<std::int32_t>(a.size()), st = -1;
        PRES73("WSCATTER", n, a.data(), n, st);
        ASSERT_EQ(st, 0);
    }
    // A first-order reference record with a wave direction (radians) and a frequency.
    static void Reference(int number, float radians) {
        std::vector<float> a = {10, float(number), 1, 2, 1, 1, radians, 2, 1, 0.5f};
        std::int32_t n = 10, st = -1;
        PRES73("WDRESREF", n, a.data(), n, st);
        ASSERT_EQ(st, 0);
    }
    static std::int32_t Transfer() {
        std::int32_t st = -9;
        EFRSCT(st);
        return st;
    }
    // FWD.STA of the direction key (blank when unassigned).
    static std::string Assigned(std::int32_t key) {
        std::int32_t t = 0;
        const std::int32_t dir = Field("FWD.DIR", t), sta = Field("FWD.STA", t);
        std::int32_t ix = 0, rec = -1;
        DSFNDI(t, dir, key, ix, rec);
        if (rec <= 0) return "?";
        std::string s(8, ' ');
        std::int32_t n = 8;
        DSXC1(JGET, t, rec, sta, s, n);
        return std::string(ef::Trimmed(s));
    }

    std::filesystem::path old_;
};

TEST_F(ScatterTransfer, DiagramsBecomeWaveStatisticsOnceOnly) {
    Scatter(1, 1, 0, 1, 3, 3, 3, {1.0f, 5.5f, 0.25f, 1.0005f, 6.5f, 0.25f, 2.0f, 6.5f, 0.5f});
    Scatter(2, 1, 0, 2, 3, 3, 3, {1, 5, 10, 2, 5, 30, 3, 6, 60});
    EXPECT_EQ(Transfer(), 0);
    EXPECT_EQ(Plain(Issued()), (std::vector<std::string>{"Total probability of the scatter diagram:   1.00",
                                                          "Total number occurencies in the scatter diagram:      100"}));
    Diagram d;
    ASSERT_TRUE(ReadDiagram("SCAT1", d));
    EXPECT_EQ(d.text, Pad("Omnidirectional scatter diagram for", 72));
    EXPECT_EQ(ef::Trimmed(d.type), "SCATTER");
    EXPECT_EQ(d.par, (std::vector<float>{2, 2, 1}));  // Hs 1.0 and 1.0005 count once
    EXPECT_EQ(d.hs, (std::vector<float>{1.0f, 1.0005f, 2.0f}));
    EXPECT_EQ(d.tz, (std::vector<float>{5.5f, 6.5f, 6.5f}));
    EXPECT_EQ(d.prob, (std::vector<float>{0.25f, 0.25f, 0.5f}));
    EXPECT_EQ(d.shape, std::vector<std::string>(3, "PDPM1   "));
    EXPECT_EQ(d.spread, std::vector<std::string>(3, "NONE    "));
    ASSERT_TRUE(ReadDiagram("SCAT2", d));
    EXPECT_EQ(d.prob, (std::vector<float>{0.1f, 0.3f, 0.6f}));  // occurrences 10, 30, 60
    EXPECT_EQ(d.par, (std::vector<float>{3, 2, 1}));
    EXPECT_TRUE(EFEXIS("FUN.NAM", "WAV-SHA-PM", "PDPM1"));

    // A second read keeps the stored diagrams.
    EXPECT_EQ(Transfer(), 0);
    EXPECT_EQ(Plain(Issued()), (std::vector<std::string>{"Wave statistics SCAT1        already exists",
                                                          "Wave statistics SCAT2        already exists"}));
    EXPECT_EQ(Records("WST.NAM"), 2);
    EXPECT_EQ(Records("FUN.NAM"), 1);
}

TEST_F(ScatterTransfer, ADirectionalDiagramIsAssignedToItsWaveDirection) {
    for (float degrees : {0.0f, 60.0f, 90.0f}) AddDirection(degrees, degrees * 0.017453292f);
    Reference(1, 1.0471976f);  // 60 degrees
    Reference(2, 1.5707964f);  // 90 degrees
    Scatter(1, 1, 2, 1, 1, 1, 3, {1, 5, 1});
    Scatter(2, 1, 1, 1, 1, 1, 3, {1, 5, 1});
    EXPECT_EQ(Transfer(), 0);
    Diagram d;
    ASSERT_TRUE(ReadDiagram("SCAT1", d));
    EXPECT_EQ(d.text, Pad("Scatter diagram for global wave direction: 90", 72));
    ASSERT_TRUE(ReadDiagram("SCAT2", d));
    EXPECT_EQ(d.text, Pad("Scatter diagram for global wave direction: 60", 72));
    // 90 degrees with the structure turned by 30: the direction of 60 degrees (key 42000);
    // reference number 1 is never assigned.
    EXPECT_EQ(Assigned(42000), "SCAT1");
    EXPECT_EQ(Assigned(45000), "");
    EXPECT_EQ(Assigned(36000), "");
}

TEST_F(ScatterTransfer, RowsContinueInLaterRecords) {
    Scatter(1, 1, 0, 1, 5, 2, 3, {1, 5, 0.1f, 2, 5, 0.2f});
    Scatter(1, 2, 0, 0, 0, 0, 0, {3, 5, 0.3f, 1, 6, 0.1f});
    Scatter(1, 3, 0, 0, 0, 0, 0, {2, 6, 0.3f});
    EXPECT_EQ(Transfer(), 0);
    Diagram d;
    ASSERT_TRUE(ReadDiagram("SCAT1", d));
    EXPECT_EQ(d.hs, (std::vector<float>{1, 2, 3, 1, 2}));
    EXPECT_EQ(d.tz, (std::vector<float>{5, 5, 5, 6, 6}));
    EXPECT_EQ(d.prob, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.3f}));
    EXPECT_EQ(d.par[0], 3);
    EXPECT_EQ(d.par[1], 2);
}

// Each faulty diagram is reported (or, for an unreadable reference, skipped silently), and the
// next one is read.
TEST_F(ScatterTransfer, FaultyDiagramsAreSkipped) {
    struct Case {
        const char* what;
        void (*write)();
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"four columns", [] { Scatter(1, 1, 0, 1, 1, 1, 4, {1, 5, 1, 0}); },
         {"The scatter diagram SCAT1    read from the interface",
          "file containts   4 columns. It shall have 3 columns,", "the first for Hs, second for Tz and third for",
          "probablities or occurencies"}},
        {"unreadable reference", [] { Scatter(1, 1, 5, 1, 1, 1, 3, {1, 5, 1}); }, {}},
        {"a missing continuation", [] { Scatter(1, 1, 0, 1, 4, 2, 3, {1, 5, 0.5f, 2, 5, 0.5f}); },
         {"The scatter diagram SCAT1    read from the interface",
          "file ends after    2 of its    4 rows; it is not stored."}},
        // The first record holds one row of the two it claims; the next record's row stays unread.
        {"a short first record",
         [] {
             Scatter(1, 1, 0, 1, 3, 2, 3, {1, 5, 0.5f});
             Scatter(1, 2, 0, 0, 0, 0, 0, {2, 5, 0.5f});
         },
         {"The scatter diagram SCAT1    read from the interface",
          "file ends after    1 of its    3 rows; it is not stored."}},
        {"no occurrences", [] { Scatter(1, 1, 0, 2, 2, 2, 3, {1, 5, 0, 2, 5, 0}); },
         {"Total number occurencies in the scatter diagram:        0",
          "The scatter diagram SCAT1    read from the interface", "file has no occurrences (total 0); it is not stored."}},
        // More rows than the buffer holds: the rows are on the file, but only 2500 can be read.
        {"3000 rows",
         [] {
             std::vector<float> rows;
             for (int i = 0; i < 3000; ++i) rows.insert(rows.end(), {float(i % 50), float(i / 50), 1});
             Scatter(1, 1, 0, 2, 3000, 2500, 3, std::vector<float>(rows.begin(), rows.begin() + 7500));
             Scatter(1, 2, 0, 0, 0, 0, 0, std::vector<float>(rows.begin() + 7500, rows.end()));
         },
         {"The scatter diagram SCAT1    read from the interface",
          "file has        3000 rows. It shall have 1 to 2500 rows;", "it is not stored."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t st = 0;
        DTAB73("WSCATTER", st);  // the last case's records go
        const std::int32_t scatter[2] = {8, 8};
        PTAB73("WSCATTER", scatter, 2, st);
        ASSERT_TRUE(st == 0 || st == 7310) << st;
        c.write();
        Scatter(2, 1, 0, 1, 1, 1, 3, {1, 5, 1});
        Issued();
        EXPECT_EQ(Transfer(), 0);
        std::vector<std::string> lines = Plain(Issued());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Total probability of the scatter diagram:   1.00");  // the next one
        lines.pop_back();
        EXPECT_EQ(lines, c.lines);
        EXPECT_FALSE(EFEXIS("WST.NAM", " ", "SCAT1"));
        Diagram d;
        EXPECT_TRUE(ReadDiagram("SCAT2", d));
        std::int32_t t = 0, rec = -1, ix = 0;
        DSFNDC(t, Field("WST.NAM", t), Pad("SCAT2", 8), ix, rec);
        DSDELR(t, rec);
    }
}

}  // namespace
}  // namespace quillane::eftest
