// Tests of FILE READ on a new model file: one body and two bodies (data sets, their records in
// "Common Data", coupled matrices in both orders, the motion reference point of every new data
// set), a second read after selecting an earlier data set, sub-bodies, and the refusals: a
// failing body leaves no directory behind, too many bodies make none, WAMIT output without its files.
#include <filesystem>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "import/rif/rifint.h"
#include "import/rif/tests/rif_fixture.h"
#include "shell/results/results.h"

namespace quillane::riftest {
namespace {

std::int32_t Records(const char* table) {
    std::int32_t idtab = 0, idfld = 0, kind = 0, st = 0, n = -1;
    DSFLID(table, idtab, idfld, kind, st);
    if (st != 0) return -1;
    DSNREC(idtab, n);
    return n;
}

void MakeCurrentCommon() {
    std::int32_t st = 0;
    PCDIRS(1, st);
}

std::vector<float> Mrp() {
    std::vector<float> v(30);
    std::int32_t n = 0, st = 0;
    DAGERA("MRP", 30, 1, n, v.data(), st);
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
}

std::string Text(const char* key, std::size_t n = 16) {
    std::string v(n, ' ');
    DAGETC(key, v);
    return v;
}

std::vector<Rec> TwoBodies() {
    std::vector<Rec> r = {R("WGLOBDEF", {9.81f, 1025.0f, 0, 0}), R("WMRPOINT", {1, 4.0f, 5.0f, 6.0f})};
    for (int h = 1; h <= 2; ++h)
        for (int f = 1; f <= 3; ++f)
            r.push_back(R("WDRESREF", {Ref(h, f), 1, 2, 1, static_cast<float>(h), (2 - h) * kPi / 2, 2,
                                       static_cast<float>(f), 1.0f - 0.4f * static_cast<float>(f - 1)}));
    for (Rec& b : BodyRecords(1, 1, 0.0f)) r.push_back(std::move(b));
    for (Rec& b : BodyRecords(2, 2, 0.0f)) r.push_back(std::move(b));
    int k = 1;
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{1, 1}}) {
        std::vector<float> w = {static_cast<float>(k++), static_cast<float>(a), static_cast<float>(b), Ref(1, 1), 12};
        for (int e = 0; e < 36; ++e) w.push_back(static_cast<float>(10 * a + b));
        r.push_back(R("W1MATRIX", w));
    }
    return r;
}

class FileRead : public RifSession {
protected:
    // Fills the "Read" dialog and accepts it; the status.
    static std::int32_t Read(const char* format, const char* name) {
        std::int32_t st = 0;
        XSPTXT("Format", format, st);
        XSPTXT("Prefix", "", st);
        XSPTXT("Name", name, st);
        std::int32_t status = -99;
        PCREAD("Fil+Rea+Acc", status);
        return status;
    }
    static float Added(std::string_view qualifier) {
        std::vector<float> m(36, -1.0f);
        std::int32_t rows = 6, columns = 6, st = 0;
        RSMADG(qualifier, "ADDMASS", 1.0f, rows, columns, m.data(), st);
        return st == 0 ? m[0] : -1.0f;
    }
};

TEST_F(FileRead, UpdateFillsPrefixAndName) {
    DACHTC("FIL RIF PRFX", "/results/");
    std::int32_t status = -99, st = 0;
    PCREAD("Fil+Rea+Upd", status);
    EXPECT_EQ(status, 0);
    std::string prefix(72, ' '), name(72, ' ');
    XSGTXT("Prefix", prefix, st);
    XSGTXT("Name", name, st);
    EXPECT_EQ(rif::Trim(prefix), "/results/");
    EXPECT_EQ(rif::Trim(name), "G1");
    PCREAD("Fil+Rea+Del", status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(Said("Callback to S/R PCREAD is illegal")) << Joined();
}

TEST_F(FileRead, OneBodyBecomesDataSetTwo) {
    Write("KIF", "g1", OneBody());
    ASSERT_EQ(Read("KIF Formatted", "g1"), 0) << Joined();
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(Text("BODY NAME"), "BODY1           ");
    EXPECT_EQ(Mrp(), (std::vector<float>{1, 2, 3}));
    float g = 0, depth = 0;
    DAGERC("GRAVITY", g);
    DAGERC("WATER DEPTH", depth);
    EXPECT_FLOAT_EQ(g, 9.81f);
    EXPECT_FLOAT_EQ(depth, 250.0f);
    EXPECT_TRUE(EFEXIS("TRC.NAM", " ", "FORCE1  "));
    EXPECT_GT(Added("        "), 0.0f);
    for (const char* line : {"Transferring data for body BODY1", "Transfer of body data completed",
                             "Current body is now: BODY1"})
        EXPECT_TRUE(Said(line)) << line << "\n" << Joined();
    MakeCurrent(1);
    EXPECT_EQ(Records("SUP"), 2);
}

TEST_F(FileRead, TwoBodiesThenOneMoreAfterSelectingTheFirst) {
    Write("KIN", "two", TwoBodies());
    ASSERT_EQ(Read("KIN Direct Access", "two"), 0) << Joined();
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(Text("BODY NAME"), "BODY2           ");
    std::int32_t multiple = 0;
    DAGEIC("MULTIPLE BODY", multiple);
    EXPECT_EQ(multiple, 1);
    // Coupled added mass in "Common Data" in both orders; each body's own in its data set.
    EXPECT_FLOAT_EQ(Added(" 1. 2   "), 12.0f);
    EXPECT_FLOAT_EQ(Added(" 2. 1   "), 21.0f);
    MakeCurrent(2);
    EXPECT_FLOAT_EQ(Added("        "), 11.0f);
    EXPECT_TRUE(Said("Transferring matrices for coupled bodies")) << Joined();
    // The point is stored for each new data set d at 3d - 5.
    EXPECT_EQ(Mrp(), (std::vector<float>{4, 5, 6, 4, 5, 6}));

    // A read with data set 2 current: the new data set 4 gets the new file's point.
    Write("KIN", "one", OneBody());
    Messages().clear();
    MakeCurrent(2);
    ASSERT_EQ(Read("KIN", "one"), 0) << Joined();
    EXPECT_EQ(Current(), 4);
    EXPECT_EQ(Mrp(), (std::vector<float>{4, 5, 6, 4, 5, 6, 1, 2, 3}));
    std::int32_t on_plot = 0;
    DAGEIC("BODY ON PLOT", on_plot);
    EXPECT_EQ(on_plot, 2);
    EXPECT_TRUE(Said("more than one G file containing multibody results,")) << Joined();
    MakeCurrent(1);
    EXPECT_EQ(Records("SUP"), 4);
}

// A file in key order whose references run far past its tables' declared sizes (the tables grow
// many times while the records arrive): every record lands at its place, whatever the kind.
TEST_F(FileRead, RecordsPastTheDeclaredSizesArriveAtTheirPlaces) {
    constexpr int kHeadings = 3, kFreq = 40;
    const auto omega = [](int f) { return 0.25f * static_cast<float>(f); };
    const auto ref = [](int h, int f) { return static_cast<float>((h - 1) * kFreq + f); };
    std::vector<Rec> r = {R("WGLOBDEF", {9.81f, 1025.0f, 1, 250.0f}), R("WMRPOINT", {1, 0.0f, 0.0f, 0.0f}),
                          R("WBODCON", {1, 1, 1, 1, 1, 0.0f})};
    std::vector<float> wbody = {1, 100.0f};
    for (int k = 4; k <= 32; ++k) wbody.push_back(1.0f);
    wbody.push_back(6);
    r.push_back(R("WBODY", wbody));
    int matrix = 0;
    const auto put_matrix = [&](float at, int code, float first) {
        std::vector<float> w = {static_cast<float>(++matrix), 1, 1, at, static_cast<float>(code)};
        for (int e = 0; e < 36; ++e) w.push_back(first + static_cast<float>(e));
        r.push_back(R("W1MATRIX", w));
    };
    put_matrix(0, 11, 1000.0f);
    put_matrix(0, 31, 7.0f);
    for (int h = 1; h <= kHeadings; ++h)
        for (int f = 1; f <= kFreq; ++f) {
            r.push_back(R("WDRESREF", {ref(h, f), 1, 2, 1, static_cast<float>(h), static_cast<float>(h - 1) * kPi / 4, 2,
                                       static_cast<float>(f), omega(f)}));
            if (h == 1) put_matrix(ref(h, f), 12, 100.0f * static_cast<float>(f));
            std::vector<float> ex = {1, ref(h, f), 0}, mo = {1, ref(h, f), 1};
            for (int j = 1; j <= 6; ++j) {
                ex.push_back(static_cast<float>(1000 * h + 10 * f + j));
                mo.push_back(static_cast<float>(1000 * h + 10 * f + j));
                mo.push_back(-static_cast<float>(j));
            }
            r.push_back(R("W1EXFORC", ex));
            r.push_back(R("W1MOTION", mo));
        }
    for (const char* kind : {"KIF", "KIU", "KIN"}) {
        SCOPED_TRACE(kind);
        Write(kind, "grown", r);
        Messages().clear();
        MakeCurrent(1);
        ASSERT_EQ(Read(kind, "grown"), 0) << Joined();
        for (int h = 1; h <= kHeadings; ++h) {
            std::vector<float> w(1001), re(1001), im(1001);
            std::int32_t count = 0, st = 0;
            RSTRDG("HEAVE", 45.0f * static_cast<float>(h - 1), 0.0f, count, w.data(), re.data(), im.data(), st);
            ASSERT_EQ(st, 0) << h;
            ASSERT_EQ(count, kFreq) << h;
            for (int f = 1; f <= kFreq; ++f) {
                EXPECT_FLOAT_EQ(w[f - 1], omega(f)) << h << " " << f;
                EXPECT_FLOAT_EQ(re[f - 1], static_cast<float>(1000 * h + 10 * f + 3)) << h << " " << f;
                EXPECT_FLOAT_EQ(im[f - 1], -3.0f) << h << " " << f;
            }
        }
        for (int f = 1; f <= kFreq; ++f) {
            std::vector<float> m(36, -1.0f);
            std::int32_t rows = 6, columns = 6, st = 0;
            RSMADG("        ", "ADDMASS", omega(f), rows, columns, m.data(), st);
            ASSERT_EQ(st, 0) << f;
            EXPECT_FLOAT_EQ(m[0], 100.0f * static_cast<float>(f)) << f;
            EXPECT_FLOAT_EQ(m[35], 100.0f * static_cast<float>(f) + 35.0f) << f;
        }
    }
}

TEST_F(FileRead, AFailingBodyLeavesNoDirectoryAndTheNextReadWorks) {
    std::vector<Rec> bad = OneBody();
    for (Rec& r : bad)
        if (r.type == "WBODY") r.words.back() = 0.0f;   // no mode
    Write("KIN", "bad", bad);
    EXPECT_EQ(Read("KIN", "bad"), 1);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(Records("SUP"), 1);
    EXPECT_FALSE(DsDirectoryIsOpen(shelltest::kUnit, 2));
    Write("KIN", "good", OneBody());
    EXPECT_EQ(Read("KIN", "good"), 0) << Joined();
    EXPECT_EQ(Current(), 2);
}

TEST_F(FileRead, MoreThanFiftyBodiesAreRefusedBeforeAnyDirectory) {
    std::vector<Rec> r;
    for (int b = 1; b <= 51; ++b) r.push_back(R("WBODCON", {static_cast<float>(b), static_cast<float>(b), 1, 1, 1, 0}));
    Write("KIN", "many", r);
    EXPECT_EQ(Read("KIN", "many"), 1);
    EXPECT_TRUE(Said("The Results Interface File holds more than 50 bodies or more than 10 conditions")) << Joined();
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(Records("SUP"), 1);
    EXPECT_FALSE(DsDirectoryIsOpen(shelltest::kUnit, 2));
}

// A file cut short ends the command with a message and status 1, whatever its kind.
TEST_F(FileRead, TruncatedFilesAreRefused) {
    for (const char* kind : {"KIN", "KIF", "KIU"}) {
        SCOPED_TRACE(kind);
        const std::string file = std::string("cut.") + kind;
        Write(kind, "cut", OneBody());
        const auto size = std::filesystem::file_size(file);
        std::filesystem::resize_file(file, size / 2);
        Messages().clear();
        EXPECT_EQ(Read(kind, "cut"), 1);
        EXPECT_TRUE(Said(" Interface File")) << Joined();
        EXPECT_EQ(Current(), 1);
        MakeCurrent(1);
        EXPECT_EQ(Records("SUP"), 1);
    }
}

// The first significant-wave-height class of the built-in scatter diagram "ZEV-NA".
float FirstHeightClass() {
    MakeCurrentCommon();
    std::int32_t idtab = 0, idfld = 0, kind = 0, st = 0;
    const std::int32_t rec = DSRFND("WST.NAM", 0, nullptr, "ZEV-NA  ", st);
    DSFLID("WST.HSI", idtab, idfld, kind, st);
    float value = -1.0f;
    std::int32_t n = 1;
    if (rec >= 0 && st == 0) DEDYAR(JGET, idtab, rec, idfld, 1, n, &value);
    return value;
}

// A read that changes "GRAVITY" by more than a factor of 2 rescales the built-in wave
// statistics by the ratio; a smaller change leaves them.
TEST_F(FileRead, AGravityChangeAboveTwiceRescalesTheWaveStatistics) {
    const float before = FirstHeightClass();
    ASSERT_GT(before, 0.0f);
    struct Case {
        float gravity, factor;
    };
    const Case cases[] = {{19.0f, 1.0f}, {40.0f, 40.0f / 19.0f}, {40.0f * 0.51f, 1.0f}};
    float expected = before;
    int n = 0;
    for (const Case& c : cases) {
        std::vector<Rec> r = {R("WGLOBDEF", {c.gravity, 1025.0f, 0, 0})};
        for (Rec& b : BodyRecords(1, 1, 0.0f)) r.push_back(std::move(b));
        const std::string name = "g" + std::to_string(++n);
        Write("KIN", name, r);
        ASSERT_EQ(Read("KIN", name.c_str()), 0) << Joined();
        expected *= c.factor;
        EXPECT_NEAR(FirstHeightClass(), expected, 1e-4f * expected) << c.gravity;
    }
}

TEST_F(FileRead, WamitResultsWithoutTheirFilesAreRefused) {
    EXPECT_EQ(Read("WAMIT Results", "g1"), 1);
    EXPECT_TRUE(Said("Transfer of data requires that FORCES or MOTIONS exist")) << Joined();
    EXPECT_EQ(Current(), 1);
}

TEST_F(FileRead, SubBodiesBecomeDataSetsOfTheirOwn) {
    std::vector<Rec> r = OneBody();
    r.push_back(R("WSECTION", {1, 1, 3, 7}));
    r.push_back(R("WSECTION", {1, 2, 3, 9}));
    for (int s = 1; s <= 2; ++s)
        for (int h = 1; h <= 2; ++h)
            for (int f = 1; f <= 3; ++f)
                r.push_back(R("W1SEXFRC", {1, static_cast<float>(s), Ref(h, f), 0, 1, 2, 3, 4, 5, 6}));
    Write("KIN", "subs", r);
    RsFileRead().subbodies_as_bodies = 1;
    ASSERT_EQ(Read("KIN", "subs"), 0) << Joined();
    EXPECT_EQ(RsFileRead().subbody_data_sets, 2);
    EXPECT_EQ(RsImport().subbody_sections, (std::vector<std::int32_t>{7, 9}));
    EXPECT_EQ(Current(), 4);
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t cpx = 0, st = 0;
    float depth = 0;
    RSTRCC("GET", "FORCE6", type, text, cpx, depth, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(type, "EXCITATION-FORCE");
    EXPECT_TRUE(Said("Sub-body read in as BODY2  with cross-section no.: 7")) << Joined();
    EXPECT_TRUE(Said("Sub-body read in as BODY3  with cross-section no.: 9")) << Joined();
    EXPECT_TRUE(Said("Transfer of wave force on sub-body completed")) << Joined();
    EXPECT_EQ(Mrp().size(), 9U);
}

}  // namespace
}  // namespace quillane::riftest
