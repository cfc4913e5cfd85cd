// Tests of FILE READ on a new model file: one body and two bodies (data sets, their records in
// "Common Data", coupled matrices in both orders, the motion reference point of every new data
// set), a second read after selecting an earlier data set, sub-bodies, and the refusals: a
// failing body leaves no directory behind, too many bodies make none, WAMIT output without its files.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "import/rif/rifint.h"
#include "import/rif/tests/rif_fixture.h"
#include "shell/results/results.h"

namespace quillane::riftest {
namespace {

// Each test writes a synthetic results file, fills the dialog through FileRead::Read and then
// queries the model database for what the command stored. The current data set is state shared by
// the helpers and the queries: a successful read leaves the last new data set current, so the
// tests return to data set 1 before they count "SUP" records or start an unrelated read. Much of
// the test data encodes heading, frequency, mode or body pair in the number itself, so a value
// stored in the wrong place shows up as a mismatch. A table that cannot be looked up counts as -1
// records, which no test expects.
std::int32_t Records(const char* table) {
    std::int32_t idtab = 0, idfld = 0, kind = 0, st = 0, n = -1;
    DSFLID(table, idtab, idfld, kind, st);
    if (st != 0) return -1;
    DSNREC(idtab, n);
    return n;
}

// Data set 1 is "Common Data". Tests that run several reads in one model select it in between,
// because a successful read leaves the newest data set current.
void MakeCurrentCommon() {
    std::int32_t st = 0;
    PCDIRS(1, st);
}

// Asks for up to 30 values from element 1, room for ten points of three coordinates, and cuts the
// vector to the count delivered. The clamp to 0 matters because a negative count cast to size_t
// would ask for an enormous vector.
std::vector<float> Mrp() {
    std::vector<float> v(30);
    std::int32_t n = 0, st = 0;
    DAGERA("MRP", 30, 1, n, v.data(), st);
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
}

// The result keeps its trailing blanks, so an expected value has to be padded to the full width:
// "BODY1" is compared as 16 characters.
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
    // All 36 elements hold 10 * a + b, so pair (1, 2) gives 12, (2, 1) gives 21 and body 1's own
    // matrix 11. A matrix filed under the transposed pair or in the wrong data set is recognised
    // from a single element.
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{1, 1}}) {
        // The elements follow five leading words: the running matrix number, the two bodies, the
        // reference to a WDRESREF record and the matrix code. Code 12 is what the tests read back
        // as "ADDMASS".
        std::vector<float> w = {static_cast<float>(k++), static_cast<float>(a), static_cast<float>(b), Ref(1, 1), 12};
        for (int e = 0; e < 36; ++e) w.push_back(static_cast<float>(10 * a + b));
        r.push_back(R("W1MATRIX", w));
    }
    return r;
}

// The helpers are static because they work on the dialog and the database of the running session
// and keep nothing in the fixture itself.
class FileRead : public RifSession {
protected:
    // Fills the "Read" dialog and accepts it; the status.
    static std::int32_t Read(const char* format, const char* name) {
        // The outcomes of the three dialog writes are not checked. The start value -99 below is
        // neither 0 nor 1, the two statuses the tests expect, so a callback that left the status
        // untouched would fail the test.
        std::int32_t st = 0;
        XSPTXT("Format", format, st);
        XSPTXT("Prefix", "", st);
        XSPTXT("Name", name, st);
        std::int32_t status = -99;
        PCREAD("Fil+Rea+Acc", status);
        return status;
    }
    // Looks the matrix up at frequency 1.0 and returns its first element, or -1 when the lookup
    // fails; the matrices of TwoBodies() are uniform, so one element is enough. A blank qualifier
    // asks for the current body's own matrix, " 1. 2   " for the coupling of bodies 1 and 2.
    static float Added(std::string_view qualifier) {
        std::vector<float> m(36, -1.0f);
        std::int32_t rows = 6, columns = 6, st = 0;
        RSMADG(qualifier, "ADDMASS", 1.0f, rows, columns, m.data(), st);
        return st == 0 ? m[0] : -1.0f;
    }
};

// The update action has to bring the stored prefix into the dialog without reading a file. Both
// fields are fetched at a width of 72 and trimmed before the comparison. The last part sends an
// action PCREAD does not handle, which must give status 1 and a message.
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

// Data set 1 is taken by the common data, so the first body gets number 2 and becomes current; the
// queries up to MakeCurrent(1) are made from there.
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
    // Data set 1 must hold one "SUP" record for itself and one for the new body.
    MakeCurrent(1);
    EXPECT_EQ(Records("SUP"), 2);
}

// Body n of the first file goes to data set n + 1, so two bodies end at 3. The single body read
// afterwards takes 4, the next free number, although data set 2 was selected before that read.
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
    // Without this, a message of the first read could satisfy the check on the second.
    Messages().clear();
    MakeCurrent(2);
    ASSERT_EQ(Read("KIN", "one"), 0) << Joined();
    EXPECT_EQ(Current(), 4);
    // For d = 4 the point starts at element 7, so the six earlier values must survive and (1, 2,
    // 3) follows them.
    EXPECT_EQ(Mrp(), (std::vector<float>{4, 5, 6, 4, 5, 6, 1, 2, 3}));
    std::int32_t on_plot = 0;
    // The key must hold 2, the data set selected before the read, and not 4, the one that is
    // current now.
    DAGEIC("BODY ON PLOT", on_plot);
    EXPECT_EQ(on_plot, 2);
    EXPECT_TRUE(Said("more than one G file containing multibody results,")) << Joined();
    MakeCurrent(1);
    EXPECT_EQ(Records("SUP"), 4);
}

// A file in key order whose references run far past its tables' declared sizes (the tables grow
// many times while the records arrive): every record lands at its place, whatever the kind.
TEST_F(FileRead, RecordsPastTheDeclaredSizesArriveAtTheirPlaces) {
    // Three headings of 40 frequencies give references 1 to 120: ref(2, 1) is 41 and ref(3, 40) is
    // 120. The frequencies ascend from 0.25 to 10.
    constexpr int kHeadings = 3, kFreq = 40;
    const auto omega = [](int f) { return 0.25f * static_cast<float>(f); };
    const auto ref = [](int h, int f) { return static_cast<float>((h - 1) * kFreq + f); };
    std::vector<Rec> r = {R("WGLOBDEF", {9.81f, 1025.0f, 1, 250.0f}), R("WMRPOINT", {1, 0.0f, 0.0f, 0.0f}),
                          R("WBODCON", {1, 1, 1, 1, 1, 0.0f})};
    std::vector<float> wbody = {1, 100.0f};
    // Two leading words, 29 fillers and the mode count make up the 32 words of the body record.
    // The count must stay last: the failing-body test sets the last word to 0 to have the body
    // refused.
    for (int k = 4; k <= 32; ++k) wbody.push_back(1.0f);
    wbody.push_back(6);
    r.push_back(R("WBODY", wbody));
    int matrix = 0;
    const auto put_matrix = [&](float at, int code, float first) {
        std::vector<float> w = {static_cast<float>(++matrix), 1, 1, at, static_cast<float>(code)};
        for (int e = 0; e < 36; ++e) w.push_back(first + static_cast<float>(e));
        r.push_back(R("W1MATRIX", w));
    };
    // These two matrices have reference 0 and codes other than 12. Because they go in first, the
    // running number is two ahead of the frequency index: the added mass of f = 1 is matrix 3.
    put_matrix(0, 11, 1000.0f);
    put_matrix(0, 31, 7.0f);
    for (int h = 1; h <= kHeadings; ++h)
        for (int f = 1; f <= kFreq; ++f) {
            r.push_back(R("WDRESREF", {ref(h, f), 1, 2, 1, static_cast<float>(h), static_cast<float>(h - 1) * kPi / 4, 2,
                                       static_cast<float>(f), omega(f)}));
            // One added-mass matrix per frequency is enough, so heading 1 alone carries them. The
            // elements count up from 100 * f: for f = 3 the first is 300 and the last 335, which
            // lets the check see both ends of the matrix.
            if (h == 1) put_matrix(ref(h, f), 12, 100.0f * static_cast<float>(f));
            // The third word goes with the layout that follows: after 0 comes one number per mode,
            // after 1 a real and an imaginary part per mode.
            std::vector<float> ex = {1, ref(h, f), 0}, mo = {1, ref(h, f), 1};
            for (int j = 1; j <= 6; ++j) {
                // The number identifies its place: h = 2, f = 5, j = 3 gives 2053. As 10 * f + j
                // is at most 406, it cannot run into the thousands that stand for the heading.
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
        // All three kinds are read into the same model. Each read starts from data set 1 and adds
        // another data set, and the queries below are answered from that new one.
        MakeCurrent(1);
        ASSERT_EQ(Read(kind, "grown"), 0) << Joined();
        for (int h = 1; h <= kHeadings; ++h) {
            std::vector<float> w(1001), re(1001), im(1001);
            std::int32_t count = 0, st = 0;
            // The file holds the headings in radians, in steps of pi / 4, while the query takes
            // degrees, hence 45 * (h - 1). Heave is mode 3, so the expected real part ends in 3
            // and the imaginary part is -3.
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

// A refusal must leave no trace: data set 1 stays current, "SUP" keeps its single record and the
// directory of data set 2 is not open. The good file must then get number 2, which shows that the
// refused read did not use the number up.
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

// 51 is one past the limit. Status 1 is shared by the other refusals, so the message is what ties
// this one to the body count; the file holds nothing but condition records.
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
    // Halving the byte count cuts wherever the middle falls, with no regard to record boundaries.
    // The file name is put together here from the name and kind given to Write() and must match
    // the file made there, or file_size() throws.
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
    // A read leaves a body's data set current, so the common one has to be selected before the
    // lookup. As a side effect, the caller's next read starts from data set 1.
    MakeCurrentCommon();
    std::int32_t idtab = 0, idfld = 0, kind = 0, st = 0;
    const std::int32_t rec = DSRFND("WST.NAM", 0, nullptr, "ZEV-NA  ", st);
    DSFLID("WST.HSI", idtab, idfld, kind, st);
    float value = -1.0f;
    std::int32_t n = 1;
    // When the diagram or the field is not found, the value stays -1, which the caller's first
    // assertion catches.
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
    // Each gravity is judged against the one stored by the read before it, even if that read
    // rescaled nothing. Going from 19 to 40 is a ratio of 2.105 and rescales; going from 40 to
    // 20.4 is a ratio of 0.51, still above one half, and does not.
    const Case cases[] = {{19.0f, 1.0f}, {40.0f, 40.0f / 19.0f}, {40.0f * 0.51f, 1.0f}};
    float expected = before;
    int n = 0;
    for (const Case& c : cases) {
        std::vector<Rec> r = {R("WGLOBDEF", {c.gravity, 1025.0f, 0, 0})};
        for (Rec& b : BodyRecords(1, 1, 0.0f)) r.push_back(std::move(b));
        const std::string name = "g" + std::to_string(++n);
        Write("KIN", name, r);
        ASSERT_EQ(Read("KIN", name.c_str()), 0) << Joined();
        // The statistics stay in the model from one read to the next, so the factors accumulate:
        // the start value holds after the first read, and 2.105 times it after the second and the
        // third.
        expected *= c.factor;
        EXPECT_NEAR(FirstHeightClass(), expected, 1e-4f * expected) << c.gravity;
    }
}

// A body at the limits: `headings` wave directions (0, 1, 2 ... degrees) with `frequencies`
// frequencies each (0.1 + 0.001 f) and motions whose values tell heading, frequency and mode
// apart; when grid > 0, difference-frequency forces of heading pair (1, 1) over the frequency
// pairs of every `step`-th first-order frequency, `grid` of them.
struct Limits {
    // An initialiser may stop early: {1, 1000} leaves grid at 0, which means no second-order
    // records and, in the test below, a KIF file instead of a KIN file.
    int headings = 1, frequencies = 2, grid = 0, step = 1;
};
float Omega(int f) { return 0.1f + 0.001f * static_cast<float>(f); }
float MotionRe(int h, int f, int j) { return Omega(f) * static_cast<float>(j) + 0.01f * static_cast<float>(h); }
// For k = 2, l = 200 and c = 2 this gives 2200.2. With l at most 201 in the cases below, the value
// cannot reach the range of the next k.
float ForceRe(int k, int l, int c) { return static_cast<float>(1000 * k + l) + 0.1f * static_cast<float>(c); }
std::vector<Rec> LimitRecords(const Limits& m) {
    std::vector<Rec> r = {R("WGLOBDEF", {9.81f, 1025.0f, 0, 0}), R("WBODCON", {1, 1, 1, 1, 1, 0})};
    std::vector<float> wbody = {1, 100.0f};
    for (int k = 4; k <= 32; ++k) wbody.push_back(static_cast<float>(k));
    wbody.push_back(6);
    r.push_back(R("WBODY", wbody));
    for (int h = 1; h <= m.headings; ++h)
        for (int f = 1; f <= m.frequencies; ++f) {
            // References run through the frequencies of heading 1 first, so 1 to m.frequencies all
            // belong to that heading. The second-order records below rely on this.
            const float ref = static_cast<float>((h - 1) * m.frequencies + f);
            r.push_back(R("WDRESREF", {ref, 1, 2, 1, static_cast<float>(h), static_cast<float>(h - 1) * kPi / 180.0f,
                                       2, static_cast<float>(f), Omega(f)}));
            std::vector<float> mo = {1, ref, 1};
            for (int j = 1; j <= 6; ++j) {
                mo.push_back(MotionRe(h, f, j));
                mo.push_back(-static_cast<float>(j));
            }
            r.push_back(R("W1MOTION", mo));
        }
    // Second-order references continue where the first-order ones end: with one heading of 300
    // frequencies, the first pair gets 301.
    int ref = m.headings * m.frequencies;
    for (int k = 1; k <= m.grid; ++k)
        for (int l = 1; l <= m.grid; ++l) {
            // These are references to first-order records of heading 1, not frequencies. With grid
            // 20 and step 15 they run 1, 16, ... 286, which stays within the 300 available; a new
            // case must keep 1 + (grid - 1) * step within its frequencies.
            const float fk = static_cast<float>(1 + (k - 1) * m.step), fl = static_cast<float>(1 + (l - 1) * m.step);
            r.push_back(R("WDRESREF", {static_cast<float>(++ref), 2, 4, 1, 1, 0, 1, 0, 0, fk, 0, fl, 0, 0, 0}));
            std::vector<float> q = {1, static_cast<float>(ref), 1};
            for (int c = 1; c <= 6; ++c) {
                q.push_back(ForceRe(k, l, c));
                q.push_back(-0.5f);
            }
            r.push_back(R("W2EXFDIF", q));
        }
    return r;
}

// Around every limit of a body: limit - 1 and the limit import whole with the file's values;
// one past it is refused before anything is stored, naming the file, the count and the limit.
TEST_F(FileRead, LimitsOfABodyAreTakenWholeOrRefusedUpFront) {
    struct Case {
        const char* what;
        Limits m;
        const char* refused;   // null: imported
    };
    // The frequency limit counts per wave direction, so 2 headings of 1001 pass although the file
    // holds 2002 combinations. The pair limit counts the frequencies used in pairs, so the 20 x 20
    // grid passes although the body has 300 frequencies, more than 200.
    const Case cases[] = {
        {"1000 frequencies", {1, 1000}, nullptr},
        {"1001 frequencies", {2, 1001}, nullptr},
        {"1002 frequencies", {1, 1002},
         "holds 1002 wave frequencies for one wave direction,\n      more than the 1001 a transfer function can take."},
        {"359 headings", {359, 2}, nullptr},
        {"360 headings", {360, 2}, nullptr},
        {"361 headings", {361, 2}, "holds 361 wave directions,\n      more than the 360 a body can take."},
        {"a 20 x 20 grid of 300 frequencies", {1, 300, 20, 15}, nullptr},
        {"199 x 199 pairs", {1, 199, 199}, nullptr},
        {"200 x 200 pairs", {1, 200, 200}, nullptr},
        {"201 x 201 pairs", {1, 201, 201},
         "holds second-order results over 201 x 201 frequency pairs,\n      more than the 200 x 200 a"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "lim" + std::to_string(++n);
        Write(c.m.grid > 0 ? "KIN" : "KIF", name, LimitRecords(c.m));
        Messages().clear();
        MakeCurrentCommon();
        // Earlier cases leave their data sets in the model, so a refusal is checked against the
        // count taken just before the read and not against a fixed number.
        const std::int32_t sets = Records("SUP");
        const std::int32_t status = Read(c.m.grid > 0 ? "KIN" : "KIF", name.c_str());
        if (c.refused != nullptr) {
            EXPECT_EQ(status, 1);
            EXPECT_TRUE(Said(c.refused)) << Joined();
            // The message has to name the file with its extension, which depends on the kind
            // chosen for the case.
            EXPECT_TRUE(Said(name + (c.m.grid > 0 ? ".KIN" : ".KIF"))) << Joined();
            EXPECT_FALSE(Said("completed")) << Joined();
            EXPECT_EQ(Current(), 1);
            EXPECT_EQ(Records("SUP"), sets);
            continue;
        }
        ASSERT_EQ(status, 0) << Joined();
        EXPECT_TRUE(Said("Number of wave frequencies found .... : " + std::to_string(c.m.frequencies))) << Joined();
        const int h = c.m.headings;   // the last heading, at h - 1 degrees
        std::vector<float> f(1001), re(1001), im(1001);
        std::int32_t count = 0, st = 0;
        RSTRDG("HEAVE", static_cast<float>(h - 1), 0.0f, count, f.data(), re.data(), im.data(), st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(count, c.m.frequencies);
        // First, middle and last frequency; with only 2 frequencies the middle index is 1 and
        // stays valid. The comparisons are exact, so the floats must survive the formatted file
        // unchanged.
        for (int i : {1, c.m.frequencies / 2, c.m.frequencies}) {
            EXPECT_EQ(f[static_cast<std::size_t>(i - 1)], Omega(i)) << i;
            EXPECT_EQ(re[static_cast<std::size_t>(i - 1)], MotionRe(h, i, 3)) << i;
            EXPECT_EQ(im[static_cast<std::size_t>(i - 1)], -3.0f) << i;
        }
        if (c.m.grid == 0) continue;
        const std::size_t pairs = static_cast<std::size_t>(c.m.grid) * static_cast<std::size_t>(c.m.grid);
        // 40000 is 200 x 200, the largest number of pairs a body can take.
        std::vector<float> f1(40000), f2(40000), qr(40000), qi(40000);
        RS2TDG("FRCDIF2", 0.0f, 0.0f, 0.0f, count, f1.data(), f2.data(), qr.data(), qi.data(), st);
        ASSERT_EQ(st, 0) << Joined();
        ASSERT_EQ(static_cast<std::size_t>(count), pairs);
        // Pair (k, l) at position (l - 1) * grid + (k - 1).
        for (auto [k, l] : {std::pair{1, 1}, std::pair{c.m.grid, 1}, std::pair{2, c.m.grid}, std::pair{c.m.grid, c.m.grid}}) {
            // LimitRecords() writes the pairs with l running fastest, while the query returns them
            // with k running fastest. For grid 20, pair (2, 20) is at 19 * 20 + 1 = 381.
            const std::size_t at = static_cast<std::size_t>((l - 1) * c.m.grid + (k - 1));
            EXPECT_EQ(f1[at], Omega(1 + (k - 1) * c.m.step)) << k << "," << l;
            EXPECT_EQ(f2[at], Omega(1 + (l - 1) * c.m.step)) << k << "," << l;
            // "FRCDIF2" is the second force component, hence c = 2.
            EXPECT_EQ(qr[at], ForceRe(k, l, 2)) << k << "," << l;
            EXPECT_EQ(qi[at], -0.5f);
        }
    }
}

// WAMIT output in the cylinder's layouts (.1 with its zero- and infinite-period lines, .3, .4)
// at 1000, 1001 and 1002 periods: the first two import whole, the third is refused up front.
TEST_F(FileRead, WamitPeriodsAtTheLimitImportWholeOrAreRefusedUpFront) {
    const float two_pi = 6.2831853f;
    // Spaced wider than the frequency tolerance, which would take neighbours for one frequency.
    auto WamitOmega = [](int i) { return 0.1f + 0.002f * static_cast<float>(i); };
    auto line = [](float per, int mode, float re, float im) {
        char b[160];
        // The phase column is written as 0 even where the imaginary part is not 0. The -0.25
        // expected at the end can therefore come only from the last two columns, not from modulus
        // and phase.
        std::snprintf(b, sizeof b, "  %.6E  %.6E %5d  %.6E  %.6E  %.6E  %.6E\n", per, 0.0, mode, std::hypot(re, im), 0.0,
                      re, im);
        return std::string(b);
    };
    for (int periods : {1000, 1001, 1002}) {
        SCOPED_TRACE(periods);
        const std::string name = "wper" + std::to_string(periods);
        // These lines have periods -1 and 0 and one value where the others have two. They must not
        // count as frequencies: the matrix count at the end has to equal the number of periods.
        std::string one = "  -0.100000E+01     3     3  2.633430E+02\n   0.000000E+00     3     3  2.500000E+02\n";
        std::string three, four;
        std::vector<float> per;
        for (int i = 1; i <= periods; ++i) {
            // The frequencies ascend with i, so the periods in the files descend.
            per.push_back(two_pi / WamitOmega(i));
            char b[120];
            std::snprintf(b, sizeof b, "  %.6E     3     3  %.6E  %.6E\n", per.back(), 250.0f + 0.01f * static_cast<float>(i),
                          0.001f * static_cast<float>(i));
            one += b;
            for (int mode = 1; mode <= 6; ++mode) {
                three += line(per.back(), mode, 10.0f + static_cast<float>(i), 0.5f);
                four += line(per.back(), mode, 0.001f * static_cast<float>(i) + static_cast<float>(mode), -0.25f);
            }
        }
        std::ofstream(name + ".gdf") << "title\n1. 9.80665 ULEN GRAV\n";
        std::ofstream(name + ".1") << one;
        std::ofstream(name + ".3") << three;
        std::ofstream(name + ".4") << four;
        Messages().clear();
        MakeCurrentCommon();
        const std::int32_t sets = Records("SUP");
        const std::int32_t status = Read("WAMIT Results", name.c_str());
        if (periods > 1001) {
            EXPECT_EQ(status, 1);
            EXPECT_TRUE(Said("hold    1002 wave frequencies, more than the 1001 a transfer")) << Joined();
            EXPECT_TRUE(Said(name + ".")) << Joined();
            EXPECT_FALSE(Said("completed")) << Joined();
            EXPECT_EQ(Current(), 1);
            EXPECT_EQ(Records("SUP"), sets);
            continue;
        }
        ASSERT_EQ(status, 0) << Joined();
        EXPECT_TRUE(Said("Number of wave frequencies found .... : " + std::to_string(periods))) << Joined();
        EXPECT_FALSE(Said("the most a record")) << Joined();
        std::vector<float> f(1001), re(1001), im(1001);
        std::int32_t count = 0, st = 0;
        RSTRDG("HEAVE", 0.0f, 0.0f, count, f.data(), re.data(), im.data(), st);
        ASSERT_EQ(st, 0);
        ASSERT_EQ(count, periods);
        // Heave as the .4 file holds it (unit length: no scaling), ascending in frequency.
        for (int i : {1, periods / 2, periods}) {
            const std::size_t at = static_cast<std::size_t>(i - 1);
            // The frequency comes back through a period printed with seven significant digits, so
            // it is compared with a tolerance; the motions are printed directly and need only
            // float accuracy.
            EXPECT_NEAR(f[at], WamitOmega(i), 2e-6f) << i;
            EXPECT_FLOAT_EQ(re[at], 0.001f * static_cast<float>(i) + 3.0f) << i;
            EXPECT_FLOAT_EQ(im[at], -0.25f) << i;
        }
        std::vector<float> freqs(1001);
        // Goes in as the room in freqs and comes back as the number of matrices found.
        std::int32_t matrices = 1001;
        RSMACF("        ", "ADDMASS", matrices, freqs.data(), st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(matrices, periods);
    }
}

// No WAMIT file is written in this test, so the command finds neither forces nor motions to
// transfer and must stop with data set 1 still current.
TEST_F(FileRead, WamitResultsWithoutTheirFilesAreRefused) {
    EXPECT_EQ(Read("WAMIT Results", "g1"), 1);
    EXPECT_TRUE(Said("Transfer of data requires that FORCES or MOTIONS exist")) << Joined();
    EXPECT_EQ(Current(), 1);
}

TEST_F(FileRead, SubBodiesBecomeDataSetsOfTheirOwn) {
    std::vector<Rec> r = OneBody();
    // The last word of each record is the cross-section number; 7 and 9 must come back in this
    // order in subbody_sections and in the messages.
    r.push_back(R("WSECTION", {1, 1, 3, 7}));
    r.push_back(R("WSECTION", {1, 2, 3, 9}));
    for (int s = 1; s <= 2; ++s)
        for (int h = 1; h <= 2; ++h)
            for (int f = 1; f <= 3; ++f)
                r.push_back(R("W1SEXFRC", {1, static_cast<float>(s), Ref(h, f), 0, 1, 2, 3, 4, 5, 6}));
    Write("KIN", "subs", r);
    // Has to be set before the read, which is when the sub-bodies are turned into data sets.
    RsFileRead().subbodies_as_bodies = 1;
    ASSERT_EQ(Read("KIN", "subs"), 0) << Joined();
    EXPECT_EQ(RsFileRead().subbody_data_sets, 2);
    EXPECT_EQ(RsImport().subbody_sections, (std::vector<std::int32_t>{7, 9}));
    // The body takes data set 2 and its two sub-bodies 3 and 4. Each of the three has its own
    // reference point, which makes the nine values checked at the end.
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
