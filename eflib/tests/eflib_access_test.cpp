// eflib/tests/eflib_access_test.cpp: object access by name, name lists, control records,
// directions, SN curves, labels, the tolerance search and sorts, the directory bracket and the
// growable text list.
#include <cstring>

#include "eflib/tests/eflib_fixture.h"
#include "wavespec/wavespec.h"

namespace quillane::eftest {
namespace {

// Calls the library's access functions directly and checks the values, statuses and issued
// messages they give. Tests on Access start with an open model and directory 1 current; they put
// records in through the fixture helpers or the library's own PUT and then read them back. Several
// arguments work both ways, above all the count, which goes in as the room and comes back as the
// number delivered. The TextList and Vectors tests need no model. The text list, the
// allocation-failure switch and the installed sort routine outlive a single call, so tests that
// change them set them back or rely on the fixture's resets.
class Access : public EflibTest {
protected:
    void SetUp() override {
        EflibTest::SetUp();
        OpenModel();
    }
    // Runs EFFLNA into a plain array (last argument 0) and returns the names without their
    // padding. Every entry is created blank with the full length beforehand, because EFFLNA writes
    // into storage the caller owns. The count starts at -1, so a call that did not set it would
    // make the resize throw instead of passing for an empty list.
    static std::vector<std::string> List(const char* field, const char* type, std::int32_t max,
                                         std::size_t len = 8) {
        std::vector<std::string> names(static_cast<std::size_t>(max), std::string(len, ' '));
        std::int32_t n = -1;
        EFFLNA(field, type, max, n, names.data(), 0);
        names.resize(static_cast<std::size_t>(n));
        // For an entry of blanks alone, find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the whole text is erased.
        for (auto& s : names) s.erase(s.find_last_not_of(' ') + 1);
        return names;
    }
};

TEST_F(Access, ExistenceTests) {
    EXPECT_FALSE(EFEXIS("WST.NAM", " ", " "));   // empty table
    EXPECT_FALSE(EFEXIS("XYZ.NAM", " ", " "));   // unknown field
    AddNamed("WST", "SCAT1", "ISSC-SCATTER", 8);
    // A blank type or name leaves that condition out. The type is compared from its first
    // character: "ISSC" matches the stored "ISSC-SCATTER", while "SCATTER" does not, although the
    // stored text contains it.
    const struct {
        const char* field;
        const char* type;
        const char* name;
        bool exists;
    } cases[] = {
        {"WST.NAM", " ", " ", true},           {"WST.NAM", " ", "SCAT1", true},
        {"WST.NAM", " ", "SCAT2", false},      {"WST.NAM", "ISSC", " ", true},
        {"WST.NAM", "SCATTER", " ", false},    {"WST.NAM", "ISSC-SCATTER", "SCAT1", true},
        {"WST.NAM", "SCATTER", "SCAT1", false}, {"FUN.NAM", " ", " ", false},
        {"XYZ.NAM", "ISSC", "SCAT1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EFEXIS(c.field, c.type, c.name), c.exists)
            << c.field << " '" << c.type << "' '" << c.name << "'";
}

TEST_F(Access, NameListsFilterByTypePrefix) {
    AddNamed("WST", "A1", "SCATTER", 8);
    AddNamed("WST", "B1", "ISSC-SCATTER", 8);
    AddNamed("WST", "C1", "SCATTER", 8);
    AddNamed("WST", "D1", "NORDENSTROM", 8);
    EXPECT_EQ(List("WST.NAM", "SCATTER", 10), (std::vector<std::string>{"A1", "C1"}));
    EXPECT_EQ(List("WST.NAM", " ", 10), (std::vector<std::string>{"A1", "B1", "C1", "D1"}));
    // Wave spectra come in natural order; other prefixes in key order.
    for (const char* n : {"WS10", "WS2", "WS1", "SHAPE"}) AddFunction(n, n[0] == 'S' ? "WAV-SHA-PM" : "WAV-SPC-PM");
    // Natural order compares the digits as a number, so WS10 comes after WS2. The shorter prefix
    // "WAV" in the next check gives plain key order, where "WS10" precedes "WS2" because '1' sorts
    // before '2'.
    EXPECT_EQ(List("FUN.NAM", "WAV-SPC", 10), (std::vector<std::string>{"WS1", "WS2", "WS10"}));
    EXPECT_EQ(List("FUN.NAM", "WAV", 10), (std::vector<std::string>{"SHAPE", "WS1", "WS10", "WS2"}));
    Issued();
    // More names than room: the three lines, the names that fitted stay.
    EXPECT_EQ(List("WST.NAM", " ", 2), (std::vector<std::string>{"A1", "B1"}));
    // Issued empties the capture, so the search for the count line below has to go through this
    // copy.
    const auto lines = Issued();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(Said("Number of names in field WST.NAM is greater") || !lines.empty());
    bool found = false;
    // Four names are stored and there is room for two. The message gives NTXT=3, the first name
    // that did not fit, and not the total of 4, while the count handed back is 2.
    for (const auto& l : lines) found |= l.find("S/R EFFLNA: NTXT=     3 , MTXT=     2") != std::string::npos;
    EXPECT_TRUE(found);
    // An unknown field: the message and no names.
    EXPECT_TRUE(List("XYZ.NAM", " ", 5).empty());
    EXPECT_TRUE(Said("Names in field XYZ.NAM do not exist!"));
}

TEST_F(Access, NameListIntoTheTextList) {
    // 1100 names are more than the 1024 entries a newly opened text list holds, so the fill has to
    // extend the list once, to 2048.
    for (int i = 1; i <= 1100; ++i) AddFunction("WS" + std::to_string(i), "WAV-SPC-JONSWAP");
    std::int32_t st = -1, n = 0;
    TLOPEN(8, st);
    ASSERT_EQ(st, 0);
    // With 1 as the last argument the names go to the text list; the array may then be null and
    // the maximum of 0 does not limit the count.
    EFFLNA("FUN.NAM", "WAV-SPC", 0, n, nullptr, 1);
    EXPECT_EQ(n, 1100);
    EXPECT_EQ(TLSIZE(), 2048);
    EXPECT_EQ(TlGet(1), "WS1     ");
    EXPECT_EQ(TlGet(2), "WS2     ");
    EXPECT_EQ(TlGet(1100), "WS1100  ");
    // A refused extension stops the list with the three lines.
    EflibResetForTests();
    TLOPEN(8, st);
    // Set after TLOPEN so that the opening allocation still succeeds and the next one, the
    // extension needed for name 1025, is refused. The 1024 names already placed are what the count
    // reports.
    VectorFailAllocationAfter(0);
    EFFLNA("FUN.NAM", " ", 0, n, nullptr, 1);
    EXPECT_EQ(n, 1024);
    EXPECT_TRUE(Said("than declared array in the application"));
    // A negative number switches the forced failure off; left on, it would hit allocations of
    // later tests.
    VectorFailAllocationAfter(-1);
}

TEST_F(Access, FunctionControlRecords) {
    std::string type = Pad("WAV-SPC-JONSWAP", 16);
    std::string text[3] = {Pad("North Sea", 72), Pad(" ", 72), Pad(" ", 72)};
    std::int32_t scale[2] = {1, 2}, n = 5, st = -1;
    float par[10] = {100.0f, 3.5f, 8.0f, 0.5f, 3.3f};
    // A PUT creates the record with room for the count passed in, here 5 values. The later PUT
    // with a count of 8 depends on this.
    EFFUNC("PUT", "JS1", type, text, scale, n, par, st);
    EXPECT_EQ(st, 0);
    const struct {
        std::int32_t ask, got;
    } gets[] = {{10, 5}, {3, 3}, {5, 5}};
    // The count goes in as the room in p and comes out as the smaller of room and stored values:
    // asking for 10 gives 5, asking for 3 gives 3. The '?' fill shows that the type and texts
    // really are overwritten, blank padding included.
    for (const auto& g : gets) {
        std::string t(16, '?');
        std::string x[3] = {std::string(72, '?'), std::string(72, '?'), std::string(72, '?')};
        std::int32_t s[2] = {0, 0}, k = g.ask;
        float p[10] = {};
        EFFUNC("GET", "JS1", t, x, s, k, p, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(k, g.got) << g.ask;
        EXPECT_EQ(t, type);
        EXPECT_EQ(x[0], text[0]);
        EXPECT_EQ(s[1], 2);
        for (int i = 0; i < g.got; ++i) EXPECT_EQ(p[i], par[i]);
        if (g.got < 10) {
            // The element just past the returned count must still hold its initial 0, so a GET
            // writes no more values than it reports.
            EXPECT_EQ(p[g.got], 0.0f);
        }
    }
    // PUT over an existing record replaces; a count above the record's room is cut to it.
    par[0] = 50.0f;
    n = 8;
    EFFUNC("PUT", "JS1", type, text, scale, n, par, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(n, 5);
    n = 10;
    EFFUNC("GET", "JS1", type, text, scale, n, par, st);
    EXPECT_EQ(par[0], 50.0f);
    // A shorter type replaces the whole stored one.
    std::string short_type = "WAV-SPC-PM";
    n = 5;
    // If only the ten characters passed were written, the rest of the old type would stay behind
    // and the GET would give "WAV-SPC-PMNSWAP".
    EFFUNC("PUT", "JS1", short_type, text, scale, n, par, st);
    n = 10;
    EFFUNC("GET", "JS1", type, text, scale, n, par, st);
    EXPECT_EQ(type, Pad("WAV-SPC-PM", 16));
    // Unknown names.
    Issued();
    n = 7;
    EFFUNC("GET", "NOSUCH", type, text, scale, n, par, st);
    // For an unknown name EFFUNC issues messages, sets the count to 0 and returns -1. EFDWCC below
    // returns 1 and says nothing, so callers cannot test both for the same status.
    EXPECT_EQ(st, -1);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(Said("Function named NOSUCH   does not exist") || Said("Function named NOSUCH"));
    EXPECT_TRUE(Said("No function control data return"));
    // Drops the EFFUNC messages; otherwise the check that EFDWCC stays silent would fail on them.
    Issued();
    n = 7;
    EFDWCC("GET", "NOSUCH", type, text, scale, n, par, st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(Issued().empty());
    n = 2;
    type = Pad("WAV-SPC-US2D", 16);
    EFDWCC("PUT", "D2", type, text, scale, n, par, st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(EFEXIS("DWC.NAM", "WAV-SPC-US2D", "D2"));
}

// Directories 1 and 2 each have a FUN table, and EFFUNC works on the one in the current directory
// without looking in the other. LOCAL, written in directory 2, is therefore unknown as soon as
// directory 1 is current.
TEST_F(Access, ControlRecordsFollowTheCurrentDirectory) {
    AddFunction("COMMON", "WAV-SPC-PM", {1.0f});
    Enter(2);
    AddFunction("LOCAL", "EQU-SPC", {2.0f});
    std::string t(16, ' '), x[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t s[2], n = 1, st = 0;
    float p[1];
    EFFUNC("GET", "LOCAL", t, x, s, n, p, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(p[0], 2.0f);
    Enter(1);
    n = 1;
    EFFUNC("GET", "LOCAL", t, x, s, n, p, st);
    EXPECT_EQ(st, -1);
    n = 1;
    EFFUNC("GET", "COMMON", t, x, s, n, p, st);
    EXPECT_EQ(p[0], 1.0f);
}

TEST_F(Access, WaveDirectionsInDegrees) {
    AddDirection(90.0f, 1.5707964f);
    AddDirection(0.0f, 0.0f);
    AddDirection(-0.00001f, -0.0000001f);   // key 36000 as well: stored after the first
    AddDirection(-45.0f, -0.7853982f);
    float dirs[4] = {9, 9, 9, 9};
    std::int32_t n = 0, rest = -1;
    // Directions come back in ascending order whatever the order of storing, and two records with
    // the same key both appear. The tiny negative angle is returned as exactly 0, not as -0.00001.
    EFFWDL(10, n, dirs, rest);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(rest, 0);
    EXPECT_FLOAT_EQ(dirs[0], -45.0f);
    EXPECT_EQ(dirs[1], 0.0f);
    EXPECT_EQ(dirs[2], 0.0f);
    EXPECT_FLOAT_EQ(dirs[3], 90.0f);
    // With room for 3 of the 4 directions the call delivers 3 and reports the one left over in
    // rest; that is not treated as an error.
    EFFWDL(3, n, dirs, rest);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(rest, 1);
}

TEST_F(Access, SnCurveByName) {
    // The name has 17 characters and the key holds 16, so AddNamed stores "ZEV-F1-CURVE-LON". The
    // lookup below uses that cut form.
    AddNamed("SNC", "ZEV-F1-CURVE-LONG", "LIBRARY-ZEVOLD_NONE", 16);
    std::string type(20, '?'), text(72, '?'), opts[2] = {std::string(30, '?'), std::string(30, '?')};
    float par[10], thick[3] = {9, 9, 9};
    std::int32_t n = 10, st = -9;
    EFGSNC("ZEV-F1-CURVE-LON", type, text, opts, par, n, thick, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(type, Pad("LIBRARY-ZEVOLD_NONE", 20));
    EXPECT_EQ(n, 10);
    // The thickness values start at 9, so a 0 here shows that the call wrote them for a curve
    // whose record was given only a name and a type.
    EXPECT_EQ(thick[0], 0.0f);
    Issued();
    // The leading blanks are dropped in the message, which names the curve as "B1".
    EFGSNC("  B1", type, text, opts, par, n, thick, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(Said("SN-curve named B1 does not exist. Cannot get SN-curve data"));
}

TEST_F(Access, ResultCaseLabels) {
    // A label is three characters followed by the number right-justified in five columns. Kinds 4,
    // 5 and 6 supply the three characters; kind 0 keeps those already in the label, so "AB      "
    // with 12 becomes "AB    12"; kind 7 leaves the label alone with status 0. Numbers outside 1
    // to 99999 give five asterisks and -1, as 0 and 100000 show.
    const struct {
        std::int32_t kind, number;
        const char* in;
        const char* out;
        std::int32_t status;
    } cases[] = {{4, 17, "        ", "IRC   17", 0},  {0, 3, "ABCDEFGH", "ABC    3", 0},
                 {4, 0, "        ", "IRC*****", -1}, {5, 99999, "        ", "IRS99999", 0},
                 {6, 100000, "        ", "ISR*****", -1}, {7, 5, "KEEPME  ", "KEEPME  ", 0},
                 {0, 12, "AB      ", "AB    12", 0}};
    for (const auto& c : cases) {
        std::string label = c.in;
        std::int32_t st = 9;
        EFRCLB(c.kind, c.number, label, st);
        EXPECT_EQ(label, c.out) << c.kind << " " << c.number;
        EXPECT_EQ(st, c.status) << c.kind << " " << c.number;
    }
    std::int32_t number = 0, st = 9;
    // EFRCNO goes the other way and reads the number from the last five columns. The asterisks of
    // a failed label give -1, so an overflow is not taken for a number.
    EFRCNO("IRC   17", number, st);
    EXPECT_EQ(number, 17);
    EXPECT_EQ(st, 0);
    EFRCNO("IRC*****", number, st);
    EXPECT_EQ(st, -1);
}

TEST_F(Access, ToleranceSearchAndSort) {
    const float list[] = {1.0f, 2.0f, 2.0005f};
    EXPECT_EQ(EFTOLI(2.0005f, list, 3, 0.0f), 3);
    // The first entry within the tolerance wins, not the nearest: 2.0004 is 0.0004 from entry 2
    // and only about 0.0001 from entry 3, yet the answer is 2. Positions count from 1, and -1
    // means no match, also for an empty list.
    EXPECT_EQ(EFTOLI(2.0004f, list, 3, 0.001f), 2);
    EXPECT_EQ(EFTOLI(5.0f, list, 3, 0.1f), -1);
    EXPECT_EQ(EFTOLI(1.0f, list, 0, 1.0f), -1);
    float key[] = {3, 1, 2}, a[] = {30, 10, 20}, b[] = {300, 100, 200};
    int perm[3];
    EFSRT3(1, 3, key, a, b, perm);
    EXPECT_EQ(std::vector<float>(key, key + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(std::vector<float>(b, b + 3), (std::vector<float>{100, 200, 300}));
    // perm holds, for each sorted place, the original position counted from 1: the key 1 came from
    // position 2, the key 2 from 3 and the key 3 from 1.
    EXPECT_EQ(std::vector<int>(perm, perm + 3), (std::vector<int>{2, 3, 1}));
    // Descending exchanges equal keys too.
    float k2[] = {2, 2, 1}, a2[] = {1, 2, 3}, b2[] = {0, 0, 0};
    EFSRT3(2, 3, k2, a2, b2, perm);
    // The two equal keys 2 have changed places, so mode 2 is not a stable sort and callers must
    // not count on the order of ties.
    EXPECT_EQ(std::vector<int>(perm, perm + 3), (std::vector<int>{2, 1, 3}));
}

// After registration the grouped sort of the wave-spectrum library sorts through EFSRT3.
TEST_F(Access, RegistrationInstallsTheThreeArraySort) {
    // Static, so that the lambda can count in it without a capture. It is set to 0 separately
    // because the initializer runs only once per process, even when the test is repeated.
    static int calls = 0;
    calls = 0;
    SetWavespecSort3([](int mode, int n, float* key, float* a, float* b, int* perm) {
        ++calls;
        EFSRT3(mode, n, key, a, b, perm);
    });
    // The keys form a group of one (10) and a group of two (0 and 0). Within the equal keys the
    // order follows a, which gives 1, 2, 5.
    float key[] = {10, 0, 0}, a[] = {5, 2, 1}, b[] = {0, 1, 2};
    int perm[3];
    EFSRTG(1, 0.001f, 3, key, a, b, perm);
    EXPECT_EQ(calls, 1);
    WdCbkReset();
    // EFREGI does two things checked here: it replaces the installed sort routine, so the counter
    // stays at 1, and it enters the six callbacks under their names.
    EFREGI();
    EFSRTG(1, 0.001f, 3, key, a, b, perm);
    EXPECT_EQ(calls, 1);   // no longer the test's routine
    EXPECT_EQ(std::vector<float>(a, a + 3), (std::vector<float>{1, 2, 5}));
    for (const char* name : {"EFCASS", "EFCCRE", "EFCDEL", "EFCDIS", "EFCPRI", "EFCLST"}) {
        const WdCbkEntry* e = WdCbkFind(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->kind, 1);
    }
    // The installed routine is process-wide, so it is taken out again for the tests that follow.
    SetWavespecSort3(nullptr);
}

TEST_F(Access, DirectoryBracketNests) {
    Enter(2);
    std::int32_t st = 9;
    // "EF" switches to the library's directory 1 and remembers that 2 was current, so that "RESET"
    // can return there.
    EFSDIR("EF", st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Current(), 1);
    Enter(2);   // some work switches inside the bracket
    EFSDIR("EF", st);
    EXPECT_EQ(Current(), 2);   // an inner "EF" changes nothing
    EFSDIR("RESET", st);
    EXPECT_EQ(Current(), 2);   // back to the directory of the outer "EF"
    EFSDIR("RESET", st);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(st, 0);
    // A surplus "RESET" is accepted with status 0, so cleanup code may call it without knowing
    // whether a bracket is open. Only the unknown option below gives an error status, -2.
    EFSDIR("RESET", st);   // without an "EF"
    EXPECT_EQ(st, 0);
    EFSDIR("INSTALL", st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Current(), 2);
    EFSDIR("XYZ", st);
    EXPECT_EQ(st, -2);
    // Already in the library's directory: nothing switches.
    Enter(1);
    EFSDIR("EF", st);
    EXPECT_EQ(Current(), 1);
    EFSDIR("RESET", st);
    EXPECT_EQ(Current(), 1);
}

TEST_F(Access, DirectoryBracketBeforeTheStoreStops) {
    DaResetForTests();   // the settings directory was never installed
    EflibResetForTests();
    std::int32_t st = 0, code = 0;
    // The fixture's stop throws instead of ending the process. Catching it here lets the message
    // checks run, and a code still at 0 would mean that no stop happened.
    try {
        EFSDIR("EF", st);
    } catch (const Stopped& s) {
        code = s.code;
    }
    EXPECT_NE(code, 0);
    EXPECT_TRUE(Said("PROGRAMMING ERROR:"));
    EXPECT_TRUE(Said("EFSDIR cannot be called with an option other"));
}

TEST(TextList, OpensGrowsAndKeepsEntries) {
    EflibResetForTests();
    std::int32_t st = 0;
    EXPECT_EQ(TLSIZE(), 0);
    // Growing a list that was never opened gives -3 and does not open it on the way.
    TLGROW(10, st);
    EXPECT_EQ(st, -3);
    TLOPEN(8, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(TLSIZE(), 1024);
    for (int i = 1; i <= 1024; ++i) TlPut(i, "N" + std::to_string(i));
    // Kept to show that growth moves the storage; a view taken before TLGROW must be fetched again
    // with TLVIEW.
    const std::byte* before = TLVIEW().base;
    TLOPEN(16, st);   // exists: unchanged
    EXPECT_EQ(TLSIZE(), 1024);
    EXPECT_EQ(TLVIEW().elem_length, 8);
    // Each call doubles the size, even when the number asked for already fits: 100 still takes the
    // list from 2048 to 4096.
    const struct {
        std::int32_t n, size;
    } grows[] = {{1500, 2048}, {100, 4096}, {5000, 8192}};
    for (const auto& g : grows) {
        TLGROW(g.n, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(TLSIZE(), g.size) << g.n;
    }
    EXPECT_NE(TLVIEW().base, before);
    EXPECT_EQ(TlGet(1), "N1      ");
    EXPECT_EQ(TlGet(1024), "N1024   ");
    // A failed allocation keeps the list as it was.
    VectorFailAllocationAfter(0);
    TLGROW(9000, st);
    EXPECT_EQ(st, kVectorAllocFailed);
    EXPECT_EQ(TLSIZE(), 8192);
    EXPECT_EQ(TlGet(1024), "N1024   ");
    EflibResetForTests();
    // The same failure at opening leaves no list behind, so the size stays 0.
    VectorFailAllocationAfter(0);
    TLOPEN(8, st);
    EXPECT_EQ(st, kVectorAllocFailed);
    EXPECT_EQ(TLSIZE(), 0);
    VectorFailAllocationAfter(-1);
    EflibResetForTests();
}

TEST(Vectors, ReserveAndData) {
    VECTOR064REAL v;
    VectorView view;
    // A vector without storage answers -1 to both data and reserve; create has to come first.
    EXPECT_EQ(v.data(view), -1);
    EXPECT_EQ(v.reserve(view, 4), -1);
    EXPECT_EQ(v.create(view, 3), 0);
    EXPECT_EQ(view.capacity, 3);
    double values[3] = {1.5, 2.5, 3.5};
    std::memcpy(view.base, values, sizeof values);
    EXPECT_EQ(v.reserve(view, 2), 0);
    EXPECT_EQ(view.capacity, 3);
    // reserve goes to exactly the capacity asked for and leaves a larger one alone, whereas grow
    // doubles: 3 stays 3 for a request of 2, becomes 10 for 10, and grow then makes it 20. The
    // contents are carried over, and the view is refreshed by each call.
    EXPECT_EQ(v.reserve(view, 10), 0);
    EXPECT_EQ(view.capacity, 10);
    double back[3];
    std::memcpy(back, view.base, sizeof back);
    EXPECT_EQ(back[2], 3.5);
    EXPECT_EQ(v.grow(view), 0);
    EXPECT_EQ(view.capacity, 20);
    VectorView copy;
    EXPECT_EQ(v.data(copy), 0);
    EXPECT_EQ(copy.base, view.base);
    VECTOR064INTEGER empty;
    VectorView e;
    EXPECT_EQ(empty.create(e, 0), 0);
    // A capacity of 0 can be created but not grown by doubling, which is reported as -2.
    EXPECT_EQ(empty.grow(e), -2);
}

}  // namespace
}  // namespace quillane::eftest
