// eflib/tests/eflib_objects_test.cpp: the object handlers through the library's callbacks:
// SN curves (create, change, checks, derived entries), thickness correction, spreading
// functions, earthquake functions and their assignment, individual waves, deletion with its
// named hooks, the SN-curve library lists and the small look-ups.
#include <cmath>

#include "eflib/tests/eflib_fixture.h"
#include "wavespec/wavespecdb.h"

namespace quillane::eftest {
namespace {

using Callback = void (*)(std::string_view, std::int32_t&);

// The hooks the tests register are lambdas without captures, turned into plain function pointers,
// so they have no fixture object to write to; this function-local static is the log they share. It
// outlives a single test, hence SetUp clears it, and a test that checks it twice clears it in
// between, as DeletionByName does.
std::vector<std::string>& HookCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// Runs the handlers with directory 2 current while the objects are kept in directory 1. Helpers
// that read or write records switch to directory 1 themselves and go back to 2; the item helpers
// fill and read the dialog items a callback works on. A typical check types items, runs the
// callback through Call, then compares status, messages and the stored record.
class Objects : public EflibTest {
protected:
    // Directory 2 is entered last because the tests start from there: Call expects it to be
    // current after a callback, and the record helpers return to it.
    void SetUp() override {
        EflibTest::SetUp();
        OpenModel();
        HookCalls().clear();
        Enter(2);
    }
    // The messages issued since the last call, without their indent and severity marks.
    static std::vector<std::string> Lines() {
        // Reading takes the messages away, so the tests also call this without using the result,
        // just before a step whose messages they compare exactly.
        std::vector<std::string> lines = Issued();
        for (std::string& l : lines) {
            // A line "  ** text" comes out as "text". For a blank line the search gives npos and
            // erase empties the string. The rfind calls with position 0 match at the start of the
            // line alone, so asterisks further inside a message stay.
            l.erase(0, l.find_first_not_of(' '));
            if (l.rfind("** ", 0) == 0) l.erase(0, 3);
            if (l.rfind("* ", 0) == 0) l.erase(0, 2);
        }
        return lines;
    }
    // The parameter is a plain function pointer, so the lambda passed in cannot capture anything
    // from the test; names and types have to be literals inside it.
    static void InCommon(void (*add)()) {
        Enter(1);
        add();
        Enter(2);
    }
    // The status starts at -9 so that a callback which never sets it fails the comparison with 0
    // or 1. The directory check holds for refused calls as well: a handler must restore directory
    // 2 on its error paths too.
    static std::int32_t Call(Callback cbk, std::string_view action) {
        std::int32_t status = -9;
        cbk(action, status);
        EXPECT_EQ(Current(), 2) << action;
        return status;
    }
    // ASSERT_EQ leaves this helper and not the test, so after a failed put the failure is recorded
    // but the test goes on with its next line. The same holds for the other helpers that assert.
    static void Text(const char* key, std::string_view value) {
        std::int32_t st = 0;
        XSPTXT(key, value, st);
        ASSERT_EQ(st, 0);
    }
    static void Real(const std::string& key, float value) {
        std::int32_t st = 0;
        XSPREA(key, value, st);
        ASSERT_EQ(st, 0);
    }
    // An empty list is put with length 0. The spreading and earthquake tests use that to take away
    // points typed earlier without resetting the other items.
    static void Reals(const char* key, std::vector<float> values) {
        std::int32_t st = 0, out = 0;
        XSPRVC(key, values.data(), static_cast<std::int32_t>(values.size()), out, st);
        ASSERT_EQ(st, 0);
    }
    // The names travel as one string of fixed-width slots: SP1, NOSUCH and WS1 with a width of 8
    // give 24 characters. The width must be the one of the name field, 8 for functions and
    // statistics, 16 for SN curves, or the slots shift.
    static void Names(const char* key, const std::vector<std::string>& names, std::size_t len) {
        std::string area;
        for (const auto& n : names) area += Pad(n, len);
        std::int32_t out = 0, st = 0;
        XSPTVC(key, area, static_cast<std::int32_t>(names.size()), out, st, static_cast<std::int32_t>(len));
        ASSERT_EQ(st, 0);
    }
    // Pass a status pointer where a blank item is expected: the tests take a nonzero status as "no
    // value". Without it a failed read can be noticed through the returned number alone.
    static float GetReal(const char* key, std::int32_t* status = nullptr) {
        float v = -1.0f;
        std::int32_t st = 0;
        XSGREA(key, v, st);
        if (status) *status = st;
        return v;
    }
    // For an item that is all blanks the search gives npos, npos + 1 wraps to 0, and the result is
    // an empty string.
    static std::string GetText(const char* key) {
        std::string v(72, ' ');
        std::int32_t st = 0;
        XSGTXT(key, v, st);
        return v.substr(0, v.find_last_not_of(' ') + 1);
    }
    static std::vector<float> GetReals(const char* key) {
        std::vector<float> v(1001);
        std::int32_t n = 0, st = 0;
        XSGRVC(key, v.data(), 1001, n, st);
        v.resize(static_cast<std::size_t>(n));
        return v;
    }
    // There is room for 100 names of the given width. Slot i starts at i * len and is trimmed at
    // its end, so expected names are written without padding.
    static std::vector<std::string> GetNames(const char* key, std::size_t len) {
        std::string area(len * 100, ' ');
        std::int32_t n = 0, st = 0;
        XSGTVC(key, area, 100, n, st, static_cast<std::int32_t>(len));
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < n; ++i) {
            std::string s = area.substr(static_cast<std::size_t>(i) * len, len);
            out.push_back(s.substr(0, s.find_last_not_of(' ') + 1));
        }
        return out;
    }
    // A stored SN curve: parameters, thickness, type; false when absent.
    static bool Curve(const std::string& name, float* par, float* thi = nullptr, std::string* type = nullptr) {
        std::string t(72, ' '), text(72, ' '), opts[2] = {std::string(20, ' '), std::string(20, ' ')};
        float th[3] = {};
        // Ten entries are asked for, so par must point to at least ten floats.
        std::int32_t n = 10, st = 0;
        Enter(1);
        EFGSNC(name, t, text, opts, par, n, th, st);
        Enter(2);
        // Drops whatever the read of a missing curve reported. It drops earlier messages too, so a
        // test has to compare its messages before it calls Curve.
        Lines();
        if (thi) std::copy(th, th + 3, thi);
        if (type) *type = t.substr(0, t.find_last_not_of(' ') + 1);
        return st == 0;
    }
    // Tables the program does not define: SN2, EQD and DWD, in directory 1.
    static void DefineOtherTables() {
        // Not part of SetUp, because two tests first check how the handlers answer while EQD or
        // DWD is missing and call this afterwards.
        Enter(1);
        struct F {
            const char* key;
            std::int32_t kind, lafld, lsfld;
        };
        auto table = [](const char* name, std::initializer_list<F> fields) {
            std::int32_t idtab = 0;
            DSTAB(idtab, Pad(name, 16), JINIT, Pad(name, 72));
            for (const F& f : fields) {
                std::int32_t idfld = 0;
                // Key fields get 0 for iktab and room for 1000 keys, the others JNONE for both.
                // THI has its fixed length of 3 in lafld; the JRARV columns have JNONE there and
                // get their length when a record is made, in AddWaveDirection.
                const bool key = f.kind == JCKEY || f.kind == JIKEY;
                std::int32_t iktab = key ? 0 : JNONE;
                DSFLD(idfld, Pad(f.key, 16), f.kind, iktab, key ? 1000 : JNONE, f.lafld, f.lsfld, Pad(f.key, 72));
            }
        };
        table("SN2", {{"SN2.NAM", JCKEY, JNONE, 16}, {"SN2.THI", JRARF, 3, JNONE}});
        table("EQD", {{"EQD.NAM", JCKEY, JNONE, 8}, {"EQD.DMP", JCVAF, JNONE, 8},
                      {"EQD.SPC", JCVAF, JNONE, 8}, {"EQD.SCL", JRVAR, JNONE, JNONE}});
        table("DWD", {{"DWD.DIR", JIKEY, JNONE, JNONE}, {"DWD.ANG", JRVAR, JNONE, JNONE},
                      {"DWD.DIS", JCVAF, JNONE, 72}, {"DWD.HGT", JRARV, JNONE, JNONE},
                      {"DWD.OCC", JRARV, JNONE, JNONE}});
        std::int32_t st = 0;
        // Called once, after the fields of all three tables; a nonzero status means the
        // definitions were not accepted, and every later Id look-up on them would be meaningless.
        DEDCID(st);
        ASSERT_EQ(st, 0);
        Enter(2);
    }
    // Looks the field up by name in the current directory, so enter the directory that has the
    // table first. The table id is returned as well when a pointer is given, which callers use for
    // the first field and leave out for the rest.
    static std::int32_t Id(const char* field, std::int32_t* table = nullptr) {
        std::int32_t idtab = 0, idfld = 0, kind = 0, st = 0;
        DSFLID(Pad(field, 16), idtab, idfld, kind, st);
        EXPECT_EQ(st, 0) << field;
        if (table) *table = idtab;
        return idfld;
    }
    // A DWD record in directory 1 for the direction (degrees) with the heights.
    static void AddWaveDirection(float degrees, std::vector<float> heights) {
        Enter(1);
        std::int32_t t = 0;
        const std::int32_t dir = Id("DWD.DIR", &t), ang = Id("DWD.ANG"), hgt = Id("DWD.HGT"), occ = Id("DWD.OCC");
        const std::int32_t n = static_cast<std::int32_t>(heights.size());
        // Both variable columns are created with the same length, but only the heights are filled
        // below. The occurrences are left for the handler under test to write.
        const std::int32_t sizes[2] = {n, n}, ids[2] = {hgt, occ};
        std::int32_t rec = -1, st = 0;
        DSNEWV(t, 2, sizes, ids, rec, st);
        ASSERT_EQ(st, 0);
        // The key is the direction in hundredths of a degree plus 36000. 0 degrees gives 36000 and
        // 359.996 rounds to 36000 + 36000 = 72000, so the two are separate records although they
        // point the same way. Occurrences builds its key by the same formula; change both
        // together.
        std::int32_t key = static_cast<std::int32_t>(std::lround(100.0f * degrees)) + 36000, used = n;
        float radians = degrees / 57.295776f;
        DSXI1(JPUT, t, rec, dir, key);
        DSXR1(JPUT, t, rec, ang, radians);
        DSXRA1(JPUT, t, rec, hgt, heights.data(), n, used);
        Enter(2);
    }
    static std::vector<float> Occurrences(float degrees) {
        Enter(1);
        std::int32_t t = 0, ix = 0, rec = -1, n = 0;
        const std::int32_t dir = Id("DWD.DIR", &t), occ = Id("DWD.OCC");
        DSFNDI(t, dir, static_cast<std::int32_t>(std::lround(100.0f * degrees)) + 36000, ix, rec);
        std::vector<float> v(100);
        // If the direction has no record, n stays 0 and the result is empty, so compare the size
        // before reading entries from it.
        if (rec >= 0) DSXRA1(JGET, t, rec, occ, v.data(), 100, n);
        v.resize(static_cast<std::size_t>(n));
        Enter(2);
        return v;
    }
    // The points of a FUN function in directory 1.
    static void Points(const std::string& name, std::vector<float>& x, std::vector<float>& y) {
        // The arrays start with 1001 entries and are then cut to the number of points returned.
        // The values are as stored: directions in radians, not in the degrees of the dialog.
        Enter(1);
        x.assign(1001, 0.0f);
        y.assign(1001, 0.0f);
        std::int32_t n = 0, ierr = 0;
        EFGFXY(name, n, x.data(), y.data(), ierr);
        x.resize(static_cast<std::size_t>(n));
        y.resize(static_cast<std::size_t>(n));
        Enter(2);
    }
    static std::string Type(const char* table, const std::string& name) {
        std::string type(16, ' ');
        std::int32_t st = 0;
        Enter(1);
        EFGTYP(table, name, type, st);
        Enter(2);
        // A failed look-up is returned as its status in angle brackets, so one string comparison
        // covers both outcomes: "<1>" for a name that is not there, "<-1>" for a table that is not
        // known.
        return st == 0 ? type.substr(0, type.find_last_not_of(' ') + 1) : "<" + std::to_string(st) + ">";
    }
};

// The tolerance is relative with a floor: 0.005 for an expected 50, but 0.0001 for 0.25 or 0. The
// length comes from want, so got must hold at least that many floats. Entries are numbered from 1
// in the failure text.
void ExpectNear(const float* got, const std::vector<float>& want, const std::string& what) {
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4f * std::max(1.0f, std::fabs(want[i]))) << what << " entry " << i + 1;
}

// ---------------------------------------------------------------- SN curves

// A create dialog: loaded, the kind and options chosen, the entries typed, accepted.
struct Entry {
    // The full item key, including the letter that the LogA and Stochastic kinds put in front, as
    // in AlogA0 or SlogK0.
    const char* key;
    float value;
};
// Goes through the dialog as a user would: load the defaults, overwrite some items, accept.
// Entries not given keep their defaults, which the expected curves show to be M0 = 3, logN0 = 7
// and M1 = 5. Returns the status of the load if that fails, else that of the accept.
std::int32_t CreateCurve(const std::string& name, const char* kind, const char* option2,
                         const char* option3, std::initializer_list<Entry> entries) {
    std::int32_t status = -9, st = 0;
    EFCCRE("Cre+SNC+Upd", status);
    if (status != 0) return status;
    XSPTXT("Name", name, st);
    XSPTXT("Curvtype", kind, st);
    // The items for the second and third segment exist once per kind, told apart by a prefix:
    // Dir2segm for User, ADir2segm for LogA, SDir2segm for Stochastic. Under the wrong prefix the
    // option would not reach the kind being created.
    const std::string p = std::string(kind) == "LogA" ? "A" : std::string(kind) == "Stochastic" ? "S" : "";
    XSPTXT(p + "Dir2segm", option2, st);
    XSPTXT(p + "Dir3segm", option3, st);
    for (const Entry& e : entries) XSPREA(e.key, e.value, st);
    EFCCRE("Cre+SNC+Acc", status);
    return status;
}

TEST_F(Objects, SnCurvesStoreTheirDerivedEntries) {
    // The stochastic curve is stored two standard deviations below its mean: logA0 = 12 - 2 * 0.2
    // = 11.6. S0 then follows from logA0 = logN0 + M0 * log10(S0), so log10(S0) = (11.6 - 7) / 3
    // and S0 is about 34.1.
    const float s0 = std::pow(10.0f, 4.6f / 3.0f);
    // The stress where the second segment ends: from 10^7 to 10^8 cycles with slope 5, log10(S)
    // falls by (8 - 7) / 5 = 0.2, from 50 down to about 31.5.
    const float s1 = std::pow(10.0f, std::log10(50.0f) - 0.2f);
    const struct {
        const char* name;
        const char* kind;
        const char* option2;
        const char* option3;
        std::initializer_list<Entry> entries;
        // Ten entries in the order M0 S0 logN0 logA0 M1 S1 logN1 logA1 M2 logA2. An intercept is
        // logN + M * log10(S) at a point of its segment: 7 + 3 * 1.69897 = 12.09691 for the first
        // and 7 + 5 * 1.69897 = 15.49485 for the second, both at S0 = 50. Zeros stand where a
        // segment has no value of its own.
        std::vector<float> par;
    } cases[] = {
        {"DEF", "User", "Default tail", "Aligned with second", {{"S0", 50.0f}},
         {3, 50, 7, 12.09691f, 5, 0, 0, 15.49485f, 0, 0}},
        {"ALIGNED2", "User", "Arbitrary tail", "Aligned with second", {{"S0", 50.0f}},
         {3, 50, 7, 12.09691f, 5, 0, 0, 15.49485f, 5, 0}},
        {"FIRST", "User", "Aligned with first", "Aligned with second", {{"S0", 50.0f}, {"M0", 4.0f}},
         {4, 50, 7, 13.79588f, 4, 0, 0, 13.79588f, 0, 0}},
        {"HORIS", "User", "Horisontal tail", "Aligned with second", {{"S0", 50.0f}},
         {3, 50, 7, 12.09691f, 0, 0, 0, 0, 0, 0}},
        {"THREE", "User", "Arbitrary tail", "Arbitrary tail", {{"S0", 50.0f}, {"logN1", 8.0f}, {"M2", 7.0f}},
         {3, 50, 7, 12.09691f, 5, s1, 8, 15.49485f, 7, 15.49485f + 2.0f * std::log10(s1)}},
        {"TAILH", "User", "Arbitrary tail", "Horisontal tail", {{"S0", 50.0f}, {"logN1h", 8.0f}},
         {3, 50, 7, 12.09691f, 5, s1, 8, 15.49485f, 0, 0}},
        {"LOGA", "LogA", "Default tail", "Aligned with second", {{"AlogA0", 12.09691f}},
         {3, 50, 7, 12.09691f, 5, 0, 0, 15.49485f, 0, 0}},
        {"STOCH", "Stochastic", "Default tail", "Aligned with second", {{"SlogK0", 12.0f}, {"SSdlK0", 0.2f}},
         {3, s0, 7, 11.6f, 5, 0, 0, 11.6f + 2.0f * std::log10(s0), 0, 0}},
    };
    for (const auto& c : cases) {
        // Items and messages of the previous case are cleared first, so a value typed there cannot
        // pass for a default here and the message list compared below holds this creation alone.
        BfResetAll();
        Lines();
        ASSERT_EQ(CreateCurve(c.name, c.kind, c.option2, c.option3, c.entries), 0) << c.name;
        EXPECT_EQ(Lines(), std::vector<std::string>{std::string("SN-curve ") + c.name + " created"}) << c.name;
        // The thickness starts at 9 so that the zeros expected below must come from the stored
        // curve.
        float par[10] = {}, thi[3] = {9, 9, 9};
        ASSERT_TRUE(Curve(c.name, par, thi)) << c.name;
        ExpectNear(par, c.par, c.name);
        ExpectNear(thi, {0, 0, 0}, c.name);
    }
    // The stochastic curve shows log10 K0 again, and its standard deviation.
    BfResetAll();
    Text("Name", "STOCH");
    ASSERT_EQ(Call(EFCCRE, "Cha+SNC+Nam+Upd"), 0);
    // The record holds 11.6, so loading has to add the two deviations back: 11.6 + 2 * 0.2 = 12. A
    // curve loaded and accepted unchanged would otherwise sink by 0.4 each time.
    EXPECT_NEAR(GetReal("SlogK0"), 12.0f, 1e-5f);
    EXPECT_NEAR(GetReal("SSdlK0"), 0.2f, 1e-6f);
    EXPECT_EQ(GetText("Curvtype"), "Stochastic");
    // Entries that are not positive show blank.
    std::int32_t st = 0;
    // This curve has no third segment, so its M2 is stored as 0 and the item must read as having
    // no value.
    GetReal("SM2", &st);
    EXPECT_NE(st, 0);
}

// The entries that are checked against each other must rise from segment to segment. Equality is
// judged differently: logN1 = 7 against logN0 = 7 is refused, while the last check accepts M1 = 3
// against M0 = 3. One bad curve may give several complaints, and they must come in the listed
// order.
TEST_F(Objects, InconsistentSnCurvesAreReportedInOneMessage) {
    const struct {
        const char* kind;
        const char* option2;
        const char* option3;
        std::initializer_list<Entry> entries;
        std::vector<std::string> lines;   // each a piece of one line, in order
    } cases[] = {
        {"User", "Arbitrary tail", "Arbitrary tail", {{"S0", 50}, {"logN1", 7}, {"M2", 6}}, {"<= logN0"}},
        {"User", "Arbitrary tail", "Arbitrary tail", {{"S0", 50}, {"M1", 2}, {"M2", 6}}, {"<= m0"}},
        {"User", "Arbitrary tail", "Arbitrary tail", {{"S0", 50}, {"M1", 5}, {"M2", 4}}, {"<= m1"}},
        {"User", "Default tail", "Aligned with second", {{"S0", 0}, {"logN0", 0}}, {"S0", "logN0"}},
        {"LogA", "Default tail", "Aligned with second", {{"AlogA0", 0}}, {"logA0", "S0"}},
        {"Stochastic", "Default tail", "Aligned with second", {{"SlogK0", 0}}, {"log(K0)"}},
    };
    for (const auto& c : cases) {
        BfResetAll();
        Lines();
        EXPECT_EQ(CreateCurve("BAD", c.kind, c.option2, c.option3, c.entries), 1) << c.lines[0];
        const auto lines = Lines();
        // One line per complaint plus the closing one that the curve is not created. The size is
        // asserted, not just expected, because the loop below indexes by it.
        ASSERT_EQ(lines.size(), c.lines.size() + 1) << c.lines[0];
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_NE(lines[i].find("Non-consistent value of"), std::string::npos) << lines[i];
            EXPECT_NE(lines[i].find(c.lines[i]), std::string::npos) << lines[i];
        }
        EXPECT_NE(lines.back().find("SN-curve BAD is NOT created"), std::string::npos) << lines.back();
        float par[10];
        // The checks have to run before anything is written; a refused curve must not leave a
        // partly filled record behind.
        EXPECT_FALSE(Curve("BAD", par));
    }
    // M1 equal to M0 passes.
    BfResetAll();
    EXPECT_EQ(CreateCurve("EQUAL", "User", "Arbitrary tail", "Aligned with second", {{"S0", 50}, {"M1", 3}}), 0);
}

TEST_F(Objects, NamesChangesAndTheStochasticFlag) {
    ASSERT_EQ(CreateCurve("C1", "User", "Default tail", "Aligned with second", {{"S0", 50}}), 0);
    Lines();
    // A user curve's name again.
    BfResetAll();
    // S0 differs from the first curve on purpose: the name alone decides, whatever the values are.
    EXPECT_EQ(CreateCurve("C1", "User", "Default tail", "Aligned with second", {{"S0", 60}}), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"SN curve C1 exists. Names must be unique. SN curve is NOT created."});
    // A library curve's name: nothing stored, nothing said.
    InCommon([] { AddNamed("SNC", "LIB-1", "LIBRARY-ABS_NONE", 16); });
    BfResetAll();
    EXPECT_EQ(CreateCurve("LIB-1", "User", "Default tail", "Aligned with second", {{"S0", 60}}), 1);
    EXPECT_TRUE(Lines().empty());
    std::string type;
    float par[10] = {}, thi[3] = {};
    ASSERT_TRUE(Curve("LIB-1", par, thi, &type));
    EXPECT_EQ(type, "LIBRARY-ABS_NONE");
    // A change keeps the thickness correction and calls the change hook with the name.
    AIRGCB(1, WdRoutine(+[](std::string& text) { HookCalls().push_back("SNMCSN " + text); }), "SNMCSN");
    // Reference thickness, cut and exponent. They are stored directly and not through the dialog,
    // because the SN-curve dialog does not show them and a change could therefore lose them.
    float t[3] = {25, 25, 0.25f};
    std::int32_t st = 0;
    Enter(1);
    EFTSNC("PUT", "C1", t, st);
    Enter(2);
    ASSERT_EQ(st, 0);
    BfResetAll();
    Text("Name", "C1");
    ASSERT_EQ(Call(EFCCRE, "Cha+SNC+Nam+Upd"), 0);
    Real("S0", 80.0f);
    EXPECT_EQ(Call(EFCCRE, "Cha+SNC+Acc"), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"SN-curve C1 modified"});
    // The hook receives the name padded to the 16 characters of the key field, not trimmed as in
    // the message.
    EXPECT_EQ(HookCalls(), std::vector<std::string>{"SNMCSN " + Pad("C1", 16)});
    ASSERT_TRUE(Curve("C1", par, thi));
    EXPECT_EQ(par[1], 80.0f);
    ExpectNear(thi, {25, 25, 0.25f}, "THI");
    // "Uncertainty" makes the curve stochastic and keeps its parameters.
    const std::vector<float> before(par, par + 10);
    BfResetAll();
    Text("Name", "C1");
    // This kind adds a standard deviation to an existing curve without shifting it, unlike a curve
    // created as Stochastic, whose stored intercept is lowered by two deviations. The parameters
    // are compared with the copy taken before, since Curve overwrites par.
    Text("Curvtype", "Uncertainty");
    Real("USdlK0", 0.3f);
    EXPECT_EQ(Call(EFCCRE, "Cha+SNC+Acc"), 0);
    ASSERT_TRUE(Curve("C1", par, thi, &type));
    EXPECT_EQ(type, "STOCHASTIC");
    ExpectNear(par, before, "uncertainty");
    // With the flag off the stochastic kinds are refused and offered as unavailable.
    std::int32_t flag = 0;
    EFSTOC("PUT", flag);
    // The argument sets the variable to 7 and then passes it by reference, so the 0 found
    // afterwards must have been written by GET and is not left over from the PUT.
    EFSTOC("GET", flag = 7);
    EXPECT_EQ(flag, 0);
    BfResetAll();
    Text("Name", "C1");
    Text("Curvtype", "Stochastic");
    Lines();
    EXPECT_EQ(Call(EFCCRE, "Cha+SNC+Acc"), 1);
    EXPECT_TRUE(Said("Stochastic curves are currently not allowed"));
    std::int32_t tries = 0;
    XSGINT("XS New Try", tries, st);
    EXPECT_EQ(tries, 1);
    // A library kind is refused.
    EFSTOC("PUT", flag = 1);
    BfResetAll();
    Text("Name", "C2");
    Text("Curvtype", "Library-ABS");
    Lines();
    EXPECT_EQ(Call(EFCCRE, "Cre+SNC+Acc"), 1);
    EXPECT_TRUE(Said("Library curves may not be created by the user"));
}

TEST_F(Objects, ThicknessCorrection) {
    DefineOtherTables();
    ASSERT_EQ(CreateCurve("T1", "User", "Default tail", "Aligned with second", {{"S0", 50}}), 0);
    const struct {
        // Reference, cut and exponent as stored. The kind shown is worked out from them: 25 and
        // 25.02 still count as equal and give the standard curve, 25 and 26 do not, and an
        // exponent as small as 0.0005 counts as no correction at all.
        std::vector<float> stored;
        const char* kind;
    } loads[] = {{{25, 25, 0.25f}, "Standard T curve"},
                 {{25, 25.02f, 0.25f}, "Standard T curve"},
                 {{25, 26, 0.25f}, "Arbitrary"},
                 {{25, 25, 0.0005f}, "None"}};
    std::int32_t st = 0;
    for (const auto& c : loads) {
        Enter(1);
        std::vector<float> v = c.stored;
        EFTSNC("PUT", "T1", v.data(), st);
        Enter(2);
        BfResetAll();
        Text("Name", "T1");
        ASSERT_EQ(Call(EFCASS, "Ass+SNT+Upd"), 0);
        EXPECT_EQ(GetText("Tcorr"), c.kind) << c.stored[1];
        EXPECT_EQ(GetReal("ThickRefStdT"), 25.0f);
    }
    // Storing the standard kind; a curve without correction shows blank items.
    BfResetAll();
    Text("Name", "T1");
    Text("Tcorr", "Standard T curve");
    // For the standard kind one number is enough: 32 is stored as both reference and cut, with the
    // exponent 0.25.
    Real("ThickRefStdT", 32.0f);
    Lines();
    ASSERT_EQ(Call(EFCASS, "Ass+SNT+Acc"), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Thickness correction assigned to SN-curve T1"});
    float v[3] = {};
    Enter(1);
    EFTSNC("GET", "T1", v, st);
    ExpectNear(v, {32, 32, 0.25f}, "standard");
    // Without a reference thickness the correction has no meaning, so the cut of 16 and the
    // exponent must not survive either: all three read back as 0. The dialog then shows "None" and
    // blank items.
    float zero_ref[3] = {0, 16, 0.25f};
    EFTSNC("PUT", "T1", zero_ref, st);
    EFTSNC("GET", "T1", v, st);
    ExpectNear(v, {0, 0, 0}, "reference 0");
    Enter(2);
    BfResetAll();
    Text("Name", "T1");
    ASSERT_EQ(Call(EFCASS, "Ass+SNT+Upd"), 0);
    EXPECT_EQ(GetText("Tcorr"), "None");
    for (const char* key : {"ThickRef", "ThickCut", "Exponent", "ThickRefStdT"}) {
        GetReal(key, &st);
        EXPECT_NE(st, 0) << key;
    }
    // A member curve of SN2; a name that is neither; an illegal action.
    Enter(1);
    std::int32_t t = 0, rec = -1;
    const std::int32_t nam = Id("SN2.NAM", &t), thi = Id("SN2.THI");
    DSNEWF(t, rec, st);
    std::string key = Pad("MEMBER", 16);
    std::int32_t k = 16, three = 3;
    float member[3] = {10, 12, 0.3f};
    DSXC1(JPUT, t, rec, nam, key, k);
    DSXRA1(JPUT, t, rec, thi, member, 3, three);
    // The name is not in SNC, so the values can only come from the SN2 record just made by hand. A
    // name in neither table gives -1 and two messages, an unknown action -2.
    EFTSNC("GET", "MEMBER", v, st);
    EXPECT_EQ(st, 0);
    ExpectNear(v, {10, 12, 0.3f}, "SN2");
    Lines();
    EFTSNC("GET", "NOSUCH", v, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"NOSUCH is not an SN curve", "Cannot access thickness correction for NOSUCH"}));
    EFTSNC("SET", "T1", v, st);
    EXPECT_EQ(st, -2);
    EXPECT_TRUE(Said("PROGRAMMING ERROR: Illegal ACTION in EFTSNC"));
    Enter(2);
    BfResetAll();
    Text("Name", "NOSUCH");
    Text("Tcorr", "None");
    EXPECT_EQ(Call(EFCASS, "Ass+SNT+Acc"), 1);
}

// ---------------------------------------------------------------- spreading functions

TEST_F(Objects, SpreadingFunctions) {
    ASSERT_EQ(Call(EFCCRE, "Cre+WSF+Upd"), 0);
    EXPECT_EQ(GetText("Type"), "Cosine Power");
    Text("Name", "SPR1");
    Text("Descr", "Short crested");
    Text("Type", "User Defined");
    // Typed out of order on purpose. The points are stored by rising direction and each weight
    // moves with its own: 30, -30, 0 with 0.5, 0.25, 1 become -30, 0, 30 with 0.25, 1, 0.5.
    Reals("Dir", {30, -30, 0});
    Reals("Weight", {0.5f, 0.25f, 1});
    ASSERT_EQ(Call(EFCCRE, "Cre+WSF+Acc"), 0);
    std::vector<float> x, y;
    Points("SPR1", x, y);
    // The dialog works in degrees, the record in radians; 30 degrees is about 0.5236.
    const float r = 30.0f / 57.29578f;
    ASSERT_EQ(x.size(), 3u);
    ExpectNear(x.data(), {-r, 0, r}, "directions");
    ExpectNear(y.data(), {0.25f, 1, 0.5f}, "weights");
    EXPECT_EQ(Type("FUN", "SPR1"), "WAV-SPR-USER");
    // Loaded in degrees, in the stored order.
    BfResetAll();
    Text("Name", "SPR1");
    ASSERT_EQ(Call(EFCCRE, "Cha+WSF+Nam+Upd"), 0);
    EXPECT_EQ(GetText("Type"), "User Defined");
    const auto dirs = GetReals("Dir");
    ASSERT_EQ(dirs.size(), 3u);
    ExpectNear(dirs.data(), {-30, 0, 30}, "loaded");
    EXPECT_EQ(GetText("Descr"), "Short crested");
    // Made a cosine power of 4: the points stay.
    Text("Type", "Cosine Power");
    std::int32_t put = 0;
    XSPINT("Power", 4, put);
    ASSERT_EQ(Call(EFCCRE, "Cha+WSF+Acc"), 0);
    EXPECT_EQ(Type("FUN", "SPR1"), "WAV-SPR-COS");
    Points("SPR1", x, y);
    EXPECT_EQ(x.size(), 3u);
    BfResetAll();
    Text("Name", "SPR1");
    ASSERT_EQ(Call(EFCCRE, "Cha+WSF+Nam+Upd"), 0);
    std::int32_t power = 0, st = 0;
    XSGINT("Power", power, st);
    EXPECT_EQ(power, 4);
    // A wave spectrum's name is refused with its type.
    InCommon([] { AddFunction("WS1", "WAV-SPC-PM"); });
    BfResetAll();
    Text("Name", "WS1");
    Lines();
    EXPECT_EQ(Call(EFCCRE, "Cre+WSF+Nam+Acc"), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Function WS1          already exists", "as function type: WAV-SPC-PM"}));
    // Changing is refused as well: the name exists, but as a wave spectrum, and the spreading
    // dialog must not load or overwrite a function of another family.
    ASSERT_EQ(Call(EFCCRE, "Cha+WSF+Nam+Upd"), 1);
    EXPECT_TRUE(Said("as function type: WAV-SPC-PM"));
    // A failed read stores nothing; no directions are refused; a changed function stays.
    BfResetAll();
    Text("Name", "SPR2");
    Text("Descr", "x");
    Text("Type", "Cosine Power");
    // No power has been typed since the reset, so reading the items fails. The type look-up below
    // proves that no half-made function was stored before the failure.
    EXPECT_EQ(Call(EFCCRE, "Cre+WSF+Acc"), 1);
    EXPECT_EQ(Type("FUN", "SPR2"), "<1>");
    Text("Type", "User Defined");
    Lines();
    EXPECT_EQ(Call(EFCCRE, "Cre+WSF+Acc"), 1);
    EXPECT_TRUE(Said("No wave directions specified"));
    EXPECT_EQ(Type("FUN", "SPR2"), "<1>");
    Text("Name", "SPR1");
    Reals("Dir", {});
    EXPECT_EQ(Call(EFCCRE, "Cha+WSF+Acc"), 1);
    // The dialog still says "User Defined", so a type of WAV-SPR-COS shows that the refused change
    // did not touch the record, not even its type.
    EXPECT_EQ(Type("FUN", "SPR1"), "WAV-SPR-COS");
    Text("Name", "GONE");
    Lines();
    EXPECT_EQ(Call(EFCCRE, "Cha+WSF+Acc"), 1);
    EXPECT_TRUE(Said("Wave spreading function GONE     does not exist"));
}

// ---------------------------------------------------------------- earthquake functions

TEST_F(Objects, EarthquakeFunctionsAndTheirAssignment) {
    ASSERT_EQ(Call(EFCCRE, "Cre+EqS+Upd"), 0);
    EXPECT_EQ(GetText("Type"), "Acceleration");
    Text("Name", "EQ1");
    Text("Descr", "Site");
    Text("Type", "Displacement");
    // Frequency and value are sorted as pairs, as with the directions, but stored without
    // conversion: (2, 20), (0.5, 5), (1, 10) become 0.5, 1, 2 with 5, 10, 20.
    Reals("Freq", {2.0f, 0.5f, 1.0f});
    Reals("Value", {20, 5, 10});
    Lines();
    ASSERT_EQ(Call(EFCCRE, "Cre+EqS+Acc"), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Earthquake spectrum function EQ1 is created."});
    std::vector<float> x, y;
    Points("EQ1", x, y);
    ASSERT_EQ(x.size(), 3u);
    ExpectNear(x.data(), {0.5f, 1, 2}, "frequencies");
    ExpectNear(y.data(), {5, 10, 20}, "values");
    EXPECT_EQ(Type("FUN", "EQ1"), "EQU-SPC-DIS");
    // Unequal columns and no points are refused; nothing is stored.
    BfResetAll();
    Text("Name", "EQ2");
    Text("Descr", " ");
    Text("Type", "Frequency Dependent");
    // Three frequencies against two values: the columns must have equal length, since a point is
    // made from one entry of each.
    Reals("Freq", {1, 2, 3});
    Reals("Value", {1, 2});
    Lines();
    EXPECT_EQ(Call(EFCCRE, "Cre+EqD+Acc"), 1);
    EXPECT_TRUE(Said("earthquake damping function is not stored"));
    Reals("Freq", {});
    Reals("Value", {});
    EXPECT_EQ(Call(EFCCRE, "Cre+EqD+Acc"), 1);
    EXPECT_TRUE(Said("No wave frequencies specified. The"));
    EXPECT_EQ(Type("FUN", "EQ2"), "<1>");
    Text("Type", "Constant");
    Real("Coeff", 0.05f);
    // The two columns are still empty from the step before; a constant damping needs just its
    // coefficient, so that must not stop it.
    ASSERT_EQ(Call(EFCCRE, "Cre+EqD+Acc"), 0);
    EXPECT_EQ(Type("FUN", "EQ2"), "EQU-DMP-CON");
    // A taken name: reported when typed, then refused without a word.
    InCommon([] { AddFunction("WS1", "WAV-SPC-JONSWAP"); });
    Text("Name", "WS1");
    Lines();
    EXPECT_EQ(Call(EFCCRE, "Cre+EqD+Nam+Acc"), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Function WS1          already exists", "as function type: WAV-SPC-JONSWAP"}));
    EXPECT_EQ(Call(EFCCRE, "Cre+EqD+Acc"), 1);
    EXPECT_TRUE(Lines().empty());
    // Without the table EQD the assignments are refused.
    BfResetAll();
    Text("GloDir", "NORTH");
    Text("SpcNam", "EQ1");
    Real("Scale", 2.0f);
    EXPECT_EQ(Call(EFCASS, "Ass+EqS+Acc"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"The earthquake assignment table EQD is not available"});
    // With it: a spectrum first, a damping first, the scale shown.
    DefineOtherTables();
    ASSERT_EQ(Call(EFCASS, "Ass+EqS+Acc"), 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Earthquake spectrum function EQ1 has been assigned at direction NORTH"});
    Text("GloDir", "EAST");
    Text("DmpNam", "EQ2");
    ASSERT_EQ(Call(EFCASS, "Ass+EqD+Acc"), 0);
    ASSERT_EQ(Call(EFCASS, "Ass+EqS+Nam+Upd"), 0);
    // The record for EAST was made by the damping assignment, which was given no scale. It must
    // hold the neutral 1 and not 0, which would wipe out a spectrum assigned later.
    EXPECT_EQ(GetReal("Scale"), 1.0f);
    Text("GloDir", "NORTH");
    ASSERT_EQ(Call(EFCASS, "Ass+EqS+Nam+Upd"), 0);
    EXPECT_EQ(GetReal("Scale"), 2.0f);
    Enter(1);
    std::int32_t t = 0;
    const std::int32_t nam = Id("EQD.NAM", &t), dmp = Id("EQD.DMP"), spc = Id("EQD.SPC");
    // One record per direction holds both names. The side that has not been assigned reads
    // "UNDEFINE", which fills the 8-character field exactly.
    for (const auto& [dir, want_dmp, want_spc] :
         {std::tuple{"NORTH", "UNDEFINE", "EQ1"}, std::tuple{"EAST", "EQ2", "UNDEFINE"}}) {
        std::int32_t ix = 0, rec = -1, k = 8, k2 = 8;
        DSFNDC(t, nam, Pad(dir, 8), ix, rec);
        ASSERT_GE(rec, 0) << dir;
        std::string d(8, ' '), s(8, ' ');
        DSXC2(JGET, t, rec, dmp, d, k, spc, s, k2);
        EXPECT_EQ(d, Pad(want_dmp, 8)) << dir;
        EXPECT_EQ(s, Pad(want_spc, 8)) << dir;
    }
    Enter(2);
    BfResetAll();
    ASSERT_EQ(Call(EFCASS, "Ass+EqS+Nam+Fil"), 0);
    // The lists choose by function type: the spectrum list leaves out the damping EQ2, the damping
    // list leaves out EQ1, and the wave spectrum WS1 appears in neither.
    EXPECT_EQ(GetNames("SpcNam", 8), std::vector<std::string>{"EQ1"});
    ASSERT_EQ(Call(EFCASS, "Ass+EqD+Nam+Fil"), 0);
    EXPECT_EQ(GetNames("DmpNam", 8), std::vector<std::string>{"EQ2"});
}

// ---------------------------------------------------------------- individual waves

TEST_F(Objects, IndividualWaves) {
    // Without the table DWD there are no directions.
    Lines();
    EXPECT_EQ(Call(EFCASS, "Ass+IWa+Dir+Fil"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"No deterministic wave directions exist"});
    std::int32_t n = -1, rest = -1;
    float dirs[4] = {};
    EFDWDL(4, n, dirs, rest);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(rest, 0);
    DefineOtherTables();
    AddWaveDirection(0.0f, {10, 5, 0});
    AddWaveDirection(359.996f, {10, 8, 6, 4});
    AddWaveDirection(-0.004f + 90.0f, {3});
    Enter(1);
    // Room for two of the three directions: the count is limited to 2 and the remaining one is
    // reported in rest. The list runs by rising direction and not by order of creation, so 90
    // comes before 359.996.
    EFDWDL(2, n, dirs, rest);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(rest, 1);
    EXPECT_EQ(dirs[0], 0.0f);
    EXPECT_EQ(dirs[1], 90.0f);
    Enter(2);
    ASSERT_EQ(Call(EFCASS, "Ass+IWa+Dir+Fil"), 0);
    // Directions come back rounded to hundredths of a degree, as the key holds them: 89.996 shows
    // as 90 and 359.996 as 360.
    EXPECT_EQ(GetReals("WavDir"), (std::vector<float>{0.0f, 90.0f, 360.0f}));
    BfResetAll();
    // "Linear": the log-linear law.
    Real("WavDir", 0.0f);
    Text("Distr", "Linear");
    Real("Total", 1000.0f);
    ASSERT_EQ(Call(EFCASS, "Ass+IWa+Acc"), 0);
    auto occ = Occurrences(0.0f);
    ASSERT_EQ(occ.size(), 3u);
    // The numbers count waves up to each height. The largest height, 10, gets the full total; 5
    // gets 1000 - 1000^(1 - 5/10) = 1000 - 31.6228 = 968.3772; height 0 gets 1000 - 1000 = 0.
    ExpectNear(occ.data(), {1000, 968.3772f, 0}, "linear");
    Real("Total", 0.5f);
    ASSERT_EQ(Call(EFCASS, "Ass+IWa+Acc"), 0);
    ExpectNear(Occurrences(0.0f).data(), {0, 0, 0}, "below one wave");
    // 359.996 degrees is its own record, not the 0-degree one.
    Real("WavDir", 359.996f);
    Text("Distr", "Piecewise");
    // The heights run downwards, so the counts must not rise: 50 followed by 60 is refused and the
    // record stays as it was. Equal neighbours, as in 50, 50 below, are accepted.
    Reals("OccVec", {100, 50, 60, 10});
    Lines();
    EXPECT_EQ(Call(EFCASS, "Ass+IWa+Acc"), 1);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("is greater than"), std::string::npos);
    EXPECT_NE(lines[2].find("is NOT updated since occurrences not descending."), std::string::npos);
    EXPECT_TRUE(Occurrences(359.996f).empty() || Occurrences(359.996f)[0] == 0.0f);
    Reals("OccVec", {100, 50, 50, 10});
    ASSERT_EQ(Call(EFCASS, "Ass+IWa+Acc"), 0);
    ExpectNear(Occurrences(359.996f).data(), {100, 50, 50, 10}, "piecewise");
    ExpectNear(Occurrences(0.0f).data(), {0, 0, 0}, "0 degrees untouched");
    // More numbers than heights are refused.
    Reals("OccVec", {100, 50, 40, 30, 20});
    Lines();
    EXPECT_EQ(Call(EFCASS, "Ass+IWa+Acc"), 1);
    EXPECT_TRUE(Said("the distribution is not stored"));
    ExpectNear(Occurrences(359.996f).data(), {100, 50, 50, 10}, "kept");
    // Loading, labels, a direction not stored.
    ASSERT_EQ(Call(EFCASS, "Ass+IWa+Dir+Upd"), 0);
    EXPECT_EQ(GetText("Distr"), "PIECEWISE");
    // The total is not an entry of its own here; it is the count at the largest height, the first
    // of the four.
    EXPECT_EQ(GetReal("Total"), 100.0f);
    BfResetAll();
    Real("WavDir", 359.996f);
    ASSERT_EQ(Call(EFCASS, "Ass+IWa+Occ+Fil"), 0);
    const auto labels = GetNames("OccVec", 36);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0], "Number of waves with H <= 10.0");
    Real("WavDir", 45.0f);
    Lines();
    EXPECT_EQ(Call(EFCASS, "Ass+IWa+Dir+Upd"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Wave direction      45.000 does not exist"});
}

// ---------------------------------------------------------------- deletion

TEST_F(Objects, DeletionByName) {
    // The two hooks write to the shared log with their own name in front, so the checks below see
    // which one ran, for which object and in what order.
    AIRGCB(1, WdRoutine(+[](std::string& text) { HookCalls().push_back("WSSDEN " + text); }), "WSSDEN");
    AIRGCB(1, WdRoutine(+[](std::string& text) { HookCalls().push_back("SNMDSN " + text); }), "SNMDSN");
    InCommon([] {
        AddFunction("SP1", "WAV-SPR-COS", {2.0f});
        AddFunction("WS1", "WAV-SPC-PM");
        AddNamed("WST", "ST1", "SCATTER", 8);
        AddNamed("SNC", "CURVE-A", "USER", 16);
        AddNamed("SNC", "CURVE-B", "LIBRARY-ABS_NONE", 16);
    });
    // The spreading list: the just-deleted flag hides the "none" message once.
    ASSERT_EQ(Call(EFCDEL, "Del+Spr+Nam+Fil"), 0);
    EXPECT_EQ(GetNames("Name", 8), std::vector<std::string>{"SP1"});
    Names("Name", {"SP1", "NOSUCH", "WS1"}, 8);   // any FUN record of the name goes
    // NOSUCH has no record, yet the status is 0: a chosen name that is already gone does not stop
    // the deletion of the others.
    ASSERT_EQ(Call(EFCDEL, "Del+Spr+Acc"), 0);
    EXPECT_EQ(Type("FUN", "WS1"), "<1>");
    Lines();
    // Right after a deletion the empty list is accepted silently, so the user is not told off for
    // having removed the last one. The flag is used up by this call, so the same fill then fails
    // with the message; calling it twice is the point of the test.
    EXPECT_EQ(Call(EFCDEL, "Del+Spr+Nam+Fil"), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(Call(EFCDEL, "Del+Spr+Nam+Fil"), 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"No wave spreading function exist, thus none can be deleted."});
    // Statistics with the hook before the deletion; a later fill says none exist.
    Names("Name", {"ST1"}, 8);
    ASSERT_EQ(Call(EFCDEL, "Del+WaS+Acc"), 0);
    EXPECT_EQ(HookCalls(), std::vector<std::string>{"WSSDEN " + Pad("ST1", 8)});
    EXPECT_EQ(Call(EFCDEL, "Del+WaS+Nam+Fil"), 0);
    EXPECT_EQ(Call(EFCDEL, "Del+WaS+Nam+Fil"), 1);
    EXPECT_TRUE(Said("No wave statistics exist, thus none can be deleted."));
    // SN curves, library ones too, one message each in the order chosen.
    HookCalls().clear();
    Names("Name", {"CURVE-B", "CURVE-A"}, 16);
    Lines();
    ASSERT_EQ(Call(EFCDEL, "Del+SNC+Acc"), 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"SN-curve CURVE-B deleted", "SN-curve CURVE-A deleted"}));
    // The names reach the hook padded to 16 characters, and in the order of selection, not of
    // creation.
    EXPECT_EQ(HookCalls(), (std::vector<std::string>{"SNMDSN " + Pad("CURVE-B", 16), "SNMDSN " + Pad("CURVE-A", 16)}));
    EXPECT_EQ(Type("SNC", "CURVE-A"), "<1>");
    // No selection at all: status 1.
    BfResetAll();
    EXPECT_EQ(Call(EFCDEL, "Del+SNC+Acc"), 1);
}

// ---------------------------------------------------------------- lists and look-ups

TEST_F(Objects, SnCurveLibraryLists) {
    InCommon([] {
        AddNamed("SNC", "API-1", "LIBRARY-API_NONE", 16);
        AddNamed("SNC", "API-2", "LIBRARY-API20th_THCK", 16);
        AddNamed("SNC", "API-3", "LIBRARY-API22nd-2014_THCK", 16);
        AddNamed("SNC", "RP-1", "LIBRARY-ZEVRPF118-2010_NONE", 16);
        AddNamed("SNC", "OLD-1", "LIBRARY-ZEVOLD_NONE", 16);
        AddNamed("SNC", "MINE", "USER", 16);
    });
    auto list = [](const char* item) {
        std::vector<std::string> names(20, std::string(16, ' '));
        std::int32_t n = -1;
        Enter(1);
        EFLSNC(item, 20, n, names.data());
        Enter(2);
        // n starts at -1 and stays there if the list call does not set it; max turns that into an
        // empty list instead of a huge size.
        names.resize(static_cast<std::size_t>(std::max(n, 0)));
        for (auto& s : names) s.erase(s.find_last_not_of(' ') + 1);
        return names;
    };
    // The item stands for a prefix of the curve type, so the three API editions and both endings,
    // _NONE and _THCK, fall under one list.
    EXPECT_EQ(list("SNCrvAPI"), (std::vector<std::string>{"API-1", "API-2", "API-3"}));
    EXPECT_EQ(list("SNCrvAll").size(), 6u);
    DACHTC("SN CURVE SOCIETY", " ");
    DACHTC("SN CURVE GROUP", "RP-F118-2010");
    EXPECT_EQ(list("SNCurveNew"), std::vector<std::string>{"RP-1"});
    DACHTC("SN CURVE GROUP", " ");
    EXPECT_EQ(list("SNCurveNew"), std::vector<std::string>{"OLD-1"});
    // The checks from here on depend on their order: the prefix last found is kept between calls,
    // and an unknown society or item lists by it again. Another successful list call put in
    // between would change the expected OLD-1.
    DACHTC("SN CURVE SOCIETY", "ISO");   // no row: the last prefix stays
    EXPECT_EQ(list("SNCurveNew"), std::vector<std::string>{"OLD-1"});
    EXPECT_EQ(list("SNCrvNoSuch"), std::vector<std::string>{"OLD-1"});
    DACHTC("SN CURVE SOCIETY", "User");
    std::string untouched[1] = {"KEEP"};
    // 42 and "KEEP" are markers: for the society "User" the call has to return without writing
    // either the count or the names.
    std::int32_t n = 42;
    EFLSNC("SNCurveNew", 1, n, untouched);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(untouched[0], "KEEP");
}

TEST_F(Objects, SmallLookUps) {
    InCommon([] {
        AddNamed("SNC", "LONGNAME-A", "USER", 16);
        AddNamed("SNC", "LONGNAME-B", "LOGA", 16);
    });
    // The two names agree in their first 8 characters and differ in type, so a look-up that cut
    // the 16-character key to 8 would be caught here.
    EXPECT_EQ(Type("SNC", "LONGNAME-B"), "LOGA");
    EXPECT_EQ(Type("SNC", "LONGNAME-C"), "<1>");
    EXPECT_EQ(Type("XYZ", "A"), "<-1>");
    // SFCADR looks for SN curves in directory 1 only and restores the current directory.
    std::int32_t dir = 0, address = 0, st = 0;
    SFCADR("SNC", "LONGNAME-A", dir, address, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(dir, 1);
    EXPECT_GT(address, 0);
    EXPECT_EQ(Current(), 2);
    EFDSNC(st);   // an SN-curve table of the data set's own
    DEDCID(st);
    AddNamed("SNC", "ONLY-HERE", "USER", 16);
    SFCADR("SNC", "ONLY-HERE", dir, address, st);
    // The curve exists in the current directory 2, in the table just defined there, and still is
    // not found. The address is set to -1 so that the one from the earlier call cannot be used by
    // mistake.
    EXPECT_EQ(st, -2);
    EXPECT_EQ(address, -1);
    // An unknown table is not reported through the status; it stops the program, which arrives
    // here as the exception Stopped.
    EXPECT_THROW(SFCADR("XYZ", "A", dir, address, st), Stopped);
    const std::string list[2] = {Pad("AB", 8), Pad("CD", 8)};
    // Positions count from 1, so "CD" is 2, and -1 means not found. With a count of 0 nothing is
    // compared, even though "AB" is the first element.
    EXPECT_EQ(EFINDX(Pad("CD", 8), list, 2), 2);
    EXPECT_EQ(EFINDX(Pad("EF", 8), list, 2), -1);
    EXPECT_EQ(EFINDX(Pad("AB", 8), list, 0), -1);
}

}  // namespace
}  // namespace quillane::eftest
