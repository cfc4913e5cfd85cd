// Tests of the data sets (current directory, body selections, dialog body lists), the name lists
// and counts by type, the deletion of results with their data records, points, speed-reduction
// curves and their assignment, the wave-direction records, and the two in-place changes of
// environment data (rotation of a directional spectrum, rescaled scatter diagrams).
#include <cmath>
#include <functional>

#include "eflib/eflib.h"
#include "shell/results/tests/model_fixture.h"
#include "wendix/model/bridge.h"
#include "wendix/model/values.h"

namespace quillane::shelltest {
namespace {

using Lines = std::vector<std::string>;

// A message as the log writer receives it: the first line after its severity's stars.
std::string Msg(int severity, const Lines& lines) {
    std::string s;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first line opens with 5 - severity blanks, the stars and one blank, six characters
        // in all: severity 2 gives three blanks, two stars and a blank. The six blanks before each
        // later line then align its text with the first. The severity has to lie in 0 to 5, since
        // a larger one makes the count of blanks negative.
        if (i == 0) s += std::string(5 - severity, ' ') + std::string(severity, '*') + " ";
        else s += "      ";
        s += lines[i] + "\n";
    }
    return s;
}

// Joins the waiting messages in order and empties the list, so the next check sees only what was
// reported after this call. Calling it twice for the same messages gives an empty string the
// second time.
std::string Taken() {
    std::string all;
    for (const std::string& m : Messages()) all += m;
    Messages().clear();
    return all;
}

// Cuts or blank-fills to exactly n characters: "BODY1" at width 8 gets three blanks, and a text
// longer than n loses its end. The calls compare and store names at fixed width, so an expected
// value has to be padded the same way.
std::string Pad(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(s.size(), n)));
    r.resize(n, ' ');
    return r;
}

// Where a named field is found: the number of its table and its own number in that table, as the
// DS calls take them.
struct Field {
    std::int32_t table = 0, field = 0;
};
// Looks the name up afresh at each call, because the numbers belong to the directory that is
// current. A Field fetched before MakeCurrent must not be used after it. An unknown name fails the
// test but does not stop it.
Field F(std::string_view name) {
    Field f;
    std::int32_t kind = 0, status = 0;
    DSFLID(name, f.table, f.field, kind, status);
    EXPECT_EQ(status, 0) << name;
    return f;
}
// Gives the record number of the name, with a result below 0 meaning that there is none. The
// search covers the current directory only, and the width has to be that of the field, 8 for most
// names here and 16 for "SUP.NAM".
std::int32_t Find(std::string_view field, std::string_view name, std::size_t width = 8) {
    const Field f = F(field);
    std::int32_t ix = 0, rec = -1;
    DSFNDC(f.table, f.field, Pad(name, width), ix, rec);
    return rec;
}
// Counts the records of the whole table the field belongs to, whatever the field holds, so one
// field of a data table is enough to ask how many data records are left.
std::int32_t Records(std::string_view field) {
    std::int32_t n = -1;
    DSNREC(F(field).table, n);
    return n;
}
// A new record of the field's table with the name in the field; a variable-length table gets
// its variable field (named) with length 1.
std::int32_t NewNamed(std::string_view field, std::string_view name, std::size_t width = 8,
                      std::string_view variable = "") {
    const Field f = F(field);
    std::int32_t rec = -1, status = -1;
    if (variable.empty()) {
        DSNEWF(f.table, rec, status);
    } else {
        // The two lists run in parallel, one length for one field number. The single element only
        // brings the variable field into being; PutReals can store a longer array there
        // afterwards.
        const std::int32_t length[1] = {1}, id[1] = {F(variable).field};
        DSNEWV(f.table, 1, length, id, rec, status);
    }
    EXPECT_EQ(status, 0);
    std::string t = Pad(name, width);
    std::int32_t k = static_cast<std::int32_t>(width);
    DSXC1(JPUT, f.table, rec, f.field, t, k);
    return rec;
}
// Writes the whole vector from element 1 on. The vector is taken by value, so the caller's copy
// stays as it was.
void PutReals(std::int32_t rec, std::string_view field, std::vector<float> v) {
    const Field f = F(field);
    std::int32_t n = static_cast<std::int32_t>(v.size());
    DEDYAR(JPUT, f.table, rec, f.field, 1, n, v.data());
}
std::vector<float> GetReals(std::int32_t rec, std::string_view field) {
    const Field f = F(field);
    std::vector<float> v(1000);
    // n goes in as the room in the buffer and comes back as the number of elements read, to which
    // the vector is then cut. A negative count gives an empty vector, and an array of more than
    // 1000 elements would not come back whole.
    std::int32_t n = 1000;
    DEDYAR(JGET, f.table, rec, f.field, 1, n, v.data());
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
}

// Starts each test on a model with its environment data, the data set directories 2 and 3,
// directory 1 current and no waiting messages. Tests that work in a data set switch to it
// themselves, and the common tables are looked up with directory 1 current.
class Names : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        RsResetForTests();
        NewModelWithEnvironment();
        std::int32_t status = -1;
        EFDPAR(status);
        ASSERT_EQ(status, 0);
        NewDataSetDirectory(2);
        NewDataSetDirectory(3);
        MakeCurrent(1);
        // Building the model may leave messages behind; dropping them here lets the first Taken of
        // a test compare against that test's own messages.
        Messages().clear();
    }
    // Ties a data set name, 16 characters wide, to its directory number, which is what RSSUPS
    // needs to make that directory current. The record goes into the directory that is current, so
    // this is called while directory 1 is.
    static void DataSet(std::string_view name, std::int32_t directory) {
        const std::int32_t rec = NewNamed("SUP.NAM", name, 16);
        const Field dds = F("SUP.DDS");
        DSXI1(JPUT, dds.table, rec, dds.field, directory);
    }
    // Stores the heading of a response variable without any data points; RSTRDP adds those where a
    // test needs them. A failed ASSERT here leaves only this helper, and the calling test goes on.
    static void Trc(std::string_view name, std::string_view type) {
        std::string t = Pad(type, 16);
        std::string text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::int32_t cpx = 1, status = -9;
        float depth = 0.0f;
        RSTRCC("PUT", name, t, text, cpx, depth, status);
        ASSERT_EQ(status, 0);
    }
    // The counterpart of Trc for the "2TC" table, again a heading without data; RS2TDP adds the
    // points.
    static void Qtf(std::string_view name, std::string_view type) {
        std::string t = Pad(type, 16);
        std::string text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::int32_t cpx = 1, status = -9;
        float depth = 0.0f;
        RS2TCC("PUT", name, t, text, cpx, depth, status);
        ASSERT_EQ(status, 0);
    }
    static std::vector<std::string> List(std::string_view field, std::string_view type, std::int32_t capacity = 50) {
        std::vector<std::string> names(static_cast<std::size_t>(capacity), std::string(8, ' '));
        std::int32_t count = -1;
        RSNAML(field, type, capacity, count, names.data());
        names.resize(static_cast<std::size_t>(std::max(count, 0)));
        // Strips the trailing blanks so that expected names can be written short. For an all-blank
        // name the search gives npos, and npos + 1 wraps to 0, which erases the whole string.
        for (std::string& n : names) n.erase(n.find_last_not_of(' ') + 1);
        return names;
    }
};

// ---------------------------------------------------------------- data sets

TEST_F(Names, DataSetsAndBodySelections) {
    for (auto [name, dir] : std::vector<std::pair<const char*, int>>{
             {"COMMON", 1}, {"BODY1", 2}, {"BODY2", 3}, {"BODY10", 3}, {"BODY100", 3}, {"BARGE", 2}, {"BODY0", 2}})
        DataSet(name, dir);
    // RSSUPS leaves the data set's directory current; an unknown name leaves the one it found.
    std::int32_t status = -9;
    RSSUPS("BODY2", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Current(), 3);
    RSSUPS("BODY1", status);
    EXPECT_EQ(Current(), 2);
    // The status is 1 and directory 2, left current by the call before, stays current.
    RSSUPS("SHIP", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Current(), 2);

    // Each body number of a coupling is set right-aligned in two places with a point between, so 1
    // and 2 give " 1. 2" and 10 and 1 give "10. 1". 100 does not fit into two places and shows as
    // "**". A single body keeps its name.
    const struct {
        const char* selection;
        const char* body;
        const char* first;
        const char* second;
        std::int32_t status;
    } cases[] = {
        {"BODY1-BODY2", " 1. 2", "BODY1", "BODY2", 0},
        {"BODY2", "BODY2", "BODY2", "", 0},
        {"BODY1", "BODY1", "BODY1", "", 0},          // BODY10 does not start the selection
        {"BODY10", "BODY10", "BODY10", "", 0},        // nor does BODY1 start this one
        {"BODY10-BODY1", "10. 1", "BODY10", "BODY1", 0},
        {"BODY1-BODY100", " 1.**", "BODY1", "BODY100", 0},
        {"BODY1-SHIP", "BODY1", "BODY1", "", 0},      // an unknown partner is no coupling
        {"BARGE", "", "BARGE", "", -1},               // no number in characters 5 on
        {"BODY0", "", "BODY0", "", -1},               // not above 0
        {"BODY1-BARGE", "", "BODY1", "BARGE", -1},
        {"COMMON", "", "", "", -1},                   // the common area is no body
        {"SHIP", "", "", "", -1},
    };
    for (const auto& c : cases) {
        // The question marks make an output that was left alone visible: a name that is not found
        // has to come back as blanks.
        std::string body(8, '?'), first(16, '?'), second(16, '?');
        RSSUPL(c.selection, body, first, second, status);
        EXPECT_EQ(status, c.status) << c.selection;
        // The body text is compared only for an accepted selection. The two names are compared in
        // every case, as "BODY1-BARGE" still returns both of them together with -1.
        if (c.status == 0) {
            EXPECT_EQ(body, Pad(c.body, 8)) << c.selection;
        }
        EXPECT_EQ(first, Pad(c.first, 16)) << c.selection;
        EXPECT_EQ(second, Pad(c.second, 16)) << c.selection;
    }
    // Unlike RSSUPS, RSSUPL puts back the directory it found: none of the selections above has
    // moved the current one from 2.
    EXPECT_EQ(Current(), 2);
}

TEST_F(Names, BodyListsForTheDialogs) {
    std::int32_t status = -1;
    DADFIC("MULTIPLE BODY", 1, " ", status);
    ASSERT_EQ(status, 0);
    const Lines all = {"BODY1",       "BODY2",       "BODY3",       "BODY1-BODY2", "BODY1-BODY3",
                       "BODY2-BODY1", "BODY2-BODY3", "BODY3-BODY1", "BODY3-BODY2"};
    // Three bodies give 3 single names and 3 * 2 = 6 ordered pairs, 9 in all. A capacity of 6
    // keeps the first 6 and reports an overflow of 3, a capacity of 4 reports 5. With the
    // multiple-body switch at 0 the pairs are not formed and 3 names remain.
    const struct {
        std::int32_t multiple, capacity, count, overflow;
    } cases[] = {{1, 20, 9, 0}, {1, 6, 6, 3}, {1, 4, 4, 5}, {0, 20, 3, 0}};
    for (const auto& c : cases) {
        DACHIC("MULTIPLE BODY", c.multiple);
        std::vector<std::string> names(static_cast<std::size_t>(c.capacity), std::string(16, ' '));
        // "COMMON" goes in as the first name and is missing from the result, so the bodies move up
        // by one place.
        Lines in = {"COMMON", "BODY1", "BODY2", "BODY3"};
        for (std::size_t i = 0; i < in.size() && i < names.size(); ++i) names[i] = Pad(in[i], 16);
        // The count goes in as the number of names handed over and comes back as the number in the
        // list. At capacity 4 the input already fills the array, and the place freed by "COMMON"
        // takes the first pair.
        std::int32_t count = std::min<std::int32_t>(4, c.capacity), overflow = -1;
        PCBODL(c.capacity, names.data(), count, overflow);
        EXPECT_EQ(count, c.count) << c.capacity;
        EXPECT_EQ(overflow, c.overflow) << c.capacity;
        // Bounded by the expected count too, so that a wrong count fails the check above without
        // reading past the expected names.
        for (std::int32_t i = 0; i < std::min(count, c.count); ++i)
            EXPECT_EQ(names[static_cast<std::size_t>(i)], Pad(all[static_cast<std::size_t>(i)], 16)) << i;
    }
}

// ---------------------------------------------------------------- name lists and counts

TEST_F(Names, NameListsByTypeGroupAndCounts) {
    // The records are stored in an order that differs from that of each longer list below, so a
    // list given in stored order would fail.
    MakeCurrent(2);
    Trc("X1", "EXCITATION-FORCE");
    Trc("R1", "RES-VAR-USER");
    Trc("M2", "BODY-MOTION");
    Trc("S1", "SECTIONAL-FORCE");
    Trc("M1", "BODY-MOTION");
    Trc("O1", "OTHER");
    Qtf("Q1", "QTF-DIF-GENERAL");
    Qtf("Q2", "QTF-DIF-DISP");
    Qtf("E1", "ELEV-DIF");
    Qtf("Q3", "QTF-SUM-ACCEL");
    Qtf("Q4", "QTF-DIF-VELOCITY");
    Qtf("Q5", "QTF-DIF-ACCEL");
    // A blank type on "TRC.NAM" stands for a group that leaves out O1 of type "OTHER", and "BASIC"
    // leaves out R1 as well. On "2TC.NAM" a blank type gives all six names in key order. "DIF"
    // follows the order of its group: Q5 (ACCEL) comes before Q2 (DISP), and the elevation E1 is
    // last.
    const struct {
        const char* field;
        const char* type;
        std::int32_t capacity;
        Lines names;
    } lists[] = {
        {"TRC.NAM", " ", 50, {"M1", "M2", "X1", "S1", "R1"}},   // the group's order, key order within
        {"TRC.NAM", "BASIC", 50, {"M1", "M2", "X1", "S1"}},
        {"TRC.NAM", " ", 3, {"M1", "M2", "X1"}},
        {"TRC.NAM", "RES-VAR", 50, {"R1"}},                      // no group: types beginning with it
        {"2TC.NAM", "DIF", 50, {"Q1", "Q5", "Q2", "Q4", "E1"}},
        {"2TC.NAM", "SUM", 50, {"Q3"}},
        {"2TC.NAM", " ", 50, {"E1", "Q1", "Q2", "Q3", "Q4", "Q5"}},
    };
    for (const auto& c : lists) EXPECT_EQ(List(c.field, c.type, c.capacity), c.names) << c.field << " " << c.type;
    Messages().clear();

    // Counting takes the type as the beginning of the stored one: "QTF-DIF" finds Q1, Q2, Q4 and
    // Q5. A blank type counts all records, so "TRC.NAM" gives 6 here where its list gives 5. An
    // unknown field gives 0.
    const struct {
        const char* field;
        const char* type;
        std::int32_t count;
    } counts[] = {
        {"2TC.NAM", "QTF-DIF", 4}, {"2TC.NAM", " ", 6},  {"2TC.NAM", "ELEV", 1},
        {"TRC.NAM", "BODY-MOTION", 2}, {"TRC.NAM", " ", 6}, {"TRC.NAM", "NONE", 0},
        {"SPP.NAM", " ", 0}, {"XYZ.NAM", " ", 0}, {"SPP.NAM", "P", 0},   // no SPP.TYP field
    };
    for (const auto& c : counts) {
        std::int32_t n = -1;
        RSNAMN(c.field, c.type, n);
        EXPECT_EQ(n, c.count) << c.field << " " << c.type;
    }
}

TEST_F(Names, SpecificPointsComeInNaturalOrder) {
    const float xyz[3] = {1, 2, 3};
    // Plain character order would put P10 before P2; the list compares the digits as a number. The
    // names are stored in reverse of the expected order.
    for (const char* p : {"P10", "P2", "P1", "A"}) {
        std::int32_t status = -9;
        RSSPPC(1, p, "", xyz, status);
        ASSERT_EQ(status, 0);
    }
    EXPECT_EQ(List("SPP.NAM", " "), (Lines{"A", "P1", "P2", "P10"}));
}

// ---------------------------------------------------------------- deletion

TEST_F(Names, DeletionTableRowByRow) {
    MakeCurrent(1);
    std::int32_t status = -1;
    // Elements 1 and 2 belong to directories 1 and 2. Each array ends at 4 and 7, so among the
    // twelve rows one deletion lowers it, and the repeated deletion, which finds nothing, does not
    // lower it again.
    const std::int32_t counters[2] = {5, 7};
    DAPUIA("MAX_RE_SPEC", 2, counters, 1, status);
    DAPUIA("MAX_CO_SPEC", 2, counters, 1, status);
    const std::vector<float> f = {1, 2, 3};
    // Adds `pairs` data records, told apart by the value k. The row with 25 of them shows that a
    // long list of data records is removed to its end.
    auto trc = [&](std::string_view name, std::string_view type, int pairs) {
        Trc(name, type);
        for (int k = 0; k < pairs; ++k) {
            std::int32_t n = 3, st = -9;
            RSTRDP(name, static_cast<float>(k), 0.0f, n, f.data(), f.data(), f.data(), st);
            ASSERT_EQ(st, 0);
        }
    };
    // The same stored type serves all the function rows, whatever type the row then hands to
    // RSDELF. The deletion therefore goes by the type it is called with, which picks the table,
    // and not by the type stored in the record.
    auto fun = [&](std::string_view name) {
        std::string type = Pad("WAV-SPC-GAMMA", 16);
        std::string text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::int32_t scale[2] = {0, 0}, npar = 1, st = -9;
        float par[1] = {1};
        EFFUNC("PUT", name, type, text, scale, npar, par, st);
        ASSERT_EQ(st, 0);
    };
    // Three data records at 0, 10 and 20 with two levels each. The status of the heading is not
    // checked by itself; the checks on the points follow it.
    auto ltc = [&](std::string_view name) {
        std::string type = Pad("RESPONSE", 16);
        std::string text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
        std::int32_t st = -9;
        RSLTCC("PUT", name, type, text, st);
        for (int k = 0; k < 3; ++k) {
            std::int32_t levels = 2;
            const float lv[2] = {1, 2}, par[1] = {0};
            RSLTDP(name, static_cast<float>(10 * k), 0.0f, levels, lv, lv, 1, par, st);
            ASSERT_EQ(st, 0);
        }
    };
    auto qtf = [&](std::string_view name) {
        Qtf(name, "QTF-DIF-GENERAL");
        for (int k = 0; k < 2; ++k) {
            std::int32_t n = 3, st = -9;
            RS2TDP(name, static_cast<float>(k), 0.0f, 0.0f, n, f.data(), f.data(), f.data(), f.data(), st);
            ASSERT_EQ(st, 0);
        }
    };
    auto fac = [&](std::string_view name) {
        std::string text = Pad("", 72), sn = Pad("SN", 16);
        std::int32_t count = 0, st = -9;
        float tdm = 0;
        RSFACC("PUT", name, text, sn, count, &tdm, st);
        for (int k = 0; k < 2; ++k) {
            RSFADP(name, static_cast<float>(k), 0.0f, "ZEV-NA", 0.5f, 0.1f, 3, f.data(), f.data(), f.data(),
                   f.data(), st);
            ASSERT_EQ(st, 0);
        }
    };
    // The data records here are told apart by a name, V1 and V2, where the other kinds use a
    // number.
    auto wac = [&](std::string_view name) {
        std::string text = Pad("", 72);
        std::string scatter[1] = {Pad("ZEV-NA", 8)};
        float dirs[1] = {0}, occ[1] = {1};
        std::int32_t count = 1, st = -9;
        RSWACC("PUT", name, text, count, dirs, scatter, occ, st);
        for (const char* v : {"V1", "V2"}) {
            std::int32_t n = 3;
            RSWADP(name, v, 1.0f, n, f.data(), st);
            ASSERT_EQ(st, 0);
        }
    };
    const float xyz[3] = {0, 0, 0};
    // Some types here are longer than the family they belong to, such as "WAV-SPC-ANYTHING" and
    // "RES-VAR-XYZ", and are still accepted. Every row uses the name L1, which works because each
    // row removes its own result before the next one makes it again.
    const struct {
        const char* type;
        const char* name_field;
        const char* data_field;   // nullptr: no data table
        std::function<void()> make;
    } rows[] = {
        {"RESPONSE", "LTC.NAM", "LTD.PAR", [&] { ltc("L1"); }},
        {"SLAMMING", "LTC.NAM", "LTD.PAR", [&] { ltc("L1"); }},
        {"RES-SPC-CROSS", "FUN.NAM", nullptr, [&] { fun("L1"); }},
        {"RES-SPC-AUTO", "FUN.NAM", nullptr, [&] { fun("L1"); }},
        {"SHO-TRM-RESP", "FUN.NAM", nullptr, [&] { fun("L1"); }},
        {"WAV-SPC-ANYTHING", "FUN.NAM", nullptr, [&] { fun("L1"); }},
        {"RES-VAR", "TRC.NAM", "TRD.FRQ", [&] { trc("L1", "RES-VAR", 25); }},
        {"RES-VAR-XYZ", "TRC.NAM", "TRD.FRQ", [&] { trc("L1", "BODY-MOTION", 2); }},
        {"QTF", "2TC.NAM", "2TD.FR1", [&] { qtf("L1"); }},
        {"SPEC-POINT", "SPP.NAM", nullptr, [&] { std::int32_t st; RSSPPC(1, "L1", "", xyz, st); }},
        {"WORK-ANALY", "WAC.NAM", "WAD.WAM", [&] { wac("L1"); }},
        {"FAT-CALC", "FAC.NAM", "FAD.HSV", [&] { fac("L1"); }},
    };
    for (const auto& r : rows) {
        r.make();
        ASSERT_GE(Find(r.name_field, "L1"), 0) << r.type;
        // Without data records beforehand, the count of 0 after the deletion would prove nothing.
        if (r.data_field != nullptr) {
            ASSERT_GT(Records(r.data_field), 0) << r.type;
        }
        RSDELF("L1", r.type, status);
        EXPECT_EQ(status, 0) << r.type;
        EXPECT_LT(Find(r.name_field, "L1"), 0) << r.type;
        if (r.data_field != nullptr) {
            EXPECT_EQ(Records(r.data_field), 0) << r.type;
        }
        RSDELF("L1", r.type, status);   // gone: a silent 1
        EXPECT_EQ(status, 1) << r.type;
    }
    // Neither the deletions nor the repeated ones, which return 1, report a message.
    EXPECT_EQ(Taken(), "");
    // The two counters were lowered once each, at the current directory's element only.
    std::int32_t got[2] = {0, 0}, n = 2;
    DAGEIA("MAX_RE_SPEC", 2, 1, n, got, status);
    EXPECT_EQ(got[0], 4);
    EXPECT_EQ(got[1], 7);
    DAGEIA("MAX_CO_SPEC", 2, 1, n, got, status);
    EXPECT_EQ(got[0], 4);
    EXPECT_EQ(got[1], 7);

    // A type of no row deletes nothing.
    fun("L1");
    // "RES-SPC" is only the beginning of two accepted types, and that is not enough to select a
    // row.
    RSDELF("L1", "RES-SPC", status);
    EXPECT_EQ(status, -1);
    // Severity 5, shown with the stars of the highest level the message module was started with.
    EXPECT_EQ(Taken(), Msg(2, {"RSDELF called with illegal type: RES-SPC"}));
    EXPECT_GE(Find("FUN.NAM", "L1"), 0);
}

TEST_F(Names, DeletionLeavesAloneWhatADamagedAddressListPointsAt) {
    MakeCurrent(2);
    Trc("T1", "BODY-MOTION");
    const float xyz[3] = {0, 0, 0};
    std::int32_t status = -9;
    RSSPPC(1, "P1", "", xyz, status);
    const std::int32_t point = Find("SPP.NAM", "P1");
    const Field tfd = F("TRC.TFD");
    std::int32_t one = 1, bad[1] = {point};
    // T1 has no data points, so the only entry in its address list is the record number of a
    // point, which is in another table. The deletion follows that list to find data records and
    // must check what it meets: it removes T1, returns 0 and leaves the point.
    DEDYIA(JAPP, tfd.table, Find("TRC.NAM", "T1"), tfd.field, 1, one, bad);
    RSDELF("T1", "RES-VAR", status);
    EXPECT_EQ(status, 0);
    EXPECT_LT(Find("TRC.NAM", "T1"), 0);
    EXPECT_EQ(Find("SPP.NAM", "P1"), point);
}

// A counter array that does not reach the current directory's element is left as it is.
TEST_F(Names, DeletionOfASpectrumBeyondTheCounterArray) {
    MakeCurrent(1);
    std::int32_t status = -1;
    // The array has one element, while the deletion below runs in directory 4 and would need the
    // fourth.
    const std::int32_t counters[1] = {5};
    DAPUIA("MAX_CO_SPEC", 1, counters, 1, status);
    NewDataSetDirectory(4, true);
    std::string type = Pad("RES-SPC-CROSS", 16);
    std::string text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
    std::int32_t scale[2] = {0, 0}, npar = 0;
    float par[1] = {0};
    EFFUNC("PUT", "IRC00001", type, text, scale, npar, par, status);
    RSDELF("IRC00001", "RES-SPC-CROSS", status);
    EXPECT_EQ(status, 0);
    // n goes in as room for three elements and comes back as 1: the array was not lengthened to
    // reach the fourth, and its only element still holds 5.
    std::int32_t got[3] = {0, 0, 0}, n = 3;
    DAGEIA("MAX_CO_SPEC", 3, 1, n, got, status);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(got[0], 5);
}

// The stamps beside a result: a result that keeps none (one of a model file written before them)
// says nothing; a kept stamp names its object once it changed or went, in its own data set only;
// the stamps go with the result.
TEST_F(Names, StampsBesideAResult) {
    std::int32_t status = -1;
    // Only the fourth element, that of directory 4, counts a spectrum; it belongs to the result
    // made and deleted in this test.
    const std::int32_t counters[4] = {0, 0, 0, 1};
    DAPUIA("MAX_RE_SPEC", 4, counters, 1, status);
    NewDataSetDirectory(4, true);
    Trc("T1", "BODY-MOTION");
    Trc("T2", "BODY-MOTION");
    std::string type = Pad("RES-SPC-AUTO", 16);
    std::string text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
    std::int32_t scale[2] = {0, 0}, npar = 0;
    float par[1] = {0};
    EFFUNC("PUT", "IRS    1", type, text, scale, npar, par, status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(RsStaleObjects("FUN", "IRS    1").empty());
    // The stamps record T1 and T2 as they are now, so both variables have to exist first and may
    // change only afterwards.
    RsPutStamps("FUN", "IRS    1",
                {RsStampLine(RsObject::kResponseVariable, "T1"), RsStampLine(RsObject::kResponseVariable, "T2")});
    EXPECT_TRUE(RsStaleObjects("FUN", "IRS    1").empty());

    const std::vector<float> f = {1, 2, 3};
    std::int32_t n = 3;
    // Adding a data point is enough to count as a change of T1, although its heading stays the
    // same.
    RSTRDP("T1", 0.0f, 0.0f, n, f.data(), f.data(), f.data(), status);
    ASSERT_EQ(status, 0);
    RSDELF("T2", "RES-VAR", status);
    ASSERT_EQ(status, 0);
    // The objects come back in the order of the stamps. One that still exists but changed has
    // `gone` false, one that was deleted has it true.
    const std::vector<RsStaleObject> stale = RsStaleObjects("FUN", "IRS    1");
    ASSERT_EQ(stale.size(), 2u);
    EXPECT_EQ(stale[0].noun + " " + stale[0].name, "Response variable T1");
    EXPECT_FALSE(stale[0].gone);
    EXPECT_EQ(stale[1].name, "T2");
    EXPECT_TRUE(stale[1].gone);
    MakeCurrent(2);
    EXPECT_TRUE(RsStaleObjects("FUN", "IRS    1").empty());

    // Directory 4 has to be current again, as both the deletion and the stamps look there.
    MakeCurrent(4);
    RSDELF("IRS    1", "RES-SPC-AUTO", status);
    EXPECT_EQ(status, 0);
    // T1 and T2 would still be named if the stamps had outlived the result, so the empty list
    // shows that they were removed with it.
    EXPECT_TRUE(RsStaleObjects("FUN", "IRS    1").empty());
}

// A result of many stamps (a short-term response over a long series of spectra) shares them with
// the results of the same stamps: each still names what changed, and keeps it when another goes.
TEST_F(Names, ManyStampsAreSharedByTheResultsThatKeepThem) {
    NewDataSetDirectory(4, true);
    std::vector<std::string> lines;
    for (int k = 1; k <= 20; ++k) {
        Trc("V" + std::to_string(k), "BODY-MOTION");
        lines.push_back(RsStampLine(RsObject::kResponseVariable, "V" + std::to_string(k)));
    }
    // No function record of either name is made: the stamps are kept under the table name and the
    // result name alone.
    RsPutStamps("FUN", "ISR    1", lines);
    RsPutStamps("FUN", "ISR    2", lines);
    EXPECT_TRUE(RsStaleObjects("FUN", "ISR    1").empty());
    const std::vector<float> f = {1, 2, 3};
    std::int32_t n = 3, status = -1;
    // The change comes after both results have their stamps and before one set is deleted, so the
    // second result has to find it through stamps it shared.
    RSTRDP("V7", 0.0f, 0.0f, n, f.data(), f.data(), f.data(), status);
    ASSERT_EQ(status, 0);
    RsDeleteStamps("FUN", "ISR    1");
    EXPECT_TRUE(RsStaleObjects("FUN", "ISR    1").empty());
    // Of the 20 stamps only that of V7 differs; the other 19 variables are as they were and are
    // not named.
    const std::vector<RsStaleObject> stale = RsStaleObjects("FUN", "ISR    2");
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(stale[0].name, "V7");
    EXPECT_FALSE(stale[0].gone);
}

// ---------------------------------------------------------------- points

TEST_F(Names, SpecificPointsCreateChangeAndRead) {
    const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    std::int32_t status = -9;
    RSSPPC(1, "P1", "first", a, status);
    EXPECT_EQ(status, 0);
    // Mode 1 creates and refuses a name that exists. The read below still gives "first" and the
    // coordinates of a, so the refused call has changed nothing.
    RSSPPC(1, "P1", "again", b, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Taken(), Msg(2, {"Specific point named P1       already exist", "Creation of specific point terminated"}));
    // The text comes back at the width of the caller's string, 10 characters here and 80 further
    // down, filled with blanks.
    std::string text(10, '?');
    float xyz[3] = {0, 0, 0};
    RSSPPG("P1", text, xyz, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text, Pad("first", 10));
    EXPECT_EQ(std::vector<float>(xyz, xyz + 3), (std::vector<float>{1, 2, 3}));
    RSSPPC(2, "P1", "changed", b, status);
    EXPECT_EQ(status, 0);
    std::string longer(80, '?');
    RSSPPG("P1", longer, xyz, status);
    EXPECT_EQ(longer, Pad("changed", 80));
    EXPECT_EQ(xyz[2], 6.0f);
    // Mode 2 changes and refuses an unknown name with status 1; it does not create the point.
    // Reading an unknown point gives -1 instead.
    RSSPPC(2, "P2", "x", b, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Taken(), Msg(2, {"Specific point named P2       does not exist", "Changing the specific point is terminated"}));
    EXPECT_LT(Find("SPP.NAM", "P2"), 0);
    RSSPPG("P2", text, xyz, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Specific point: P2       does not exist"}));
    RSRMPG("P1", text, xyz, status);   // a specific point is no relative-motion point
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Specific point: P1       does not exist"}));
    // The handles follow the directory: a point of a data set is another table.
    MakeCurrent(2);
    RSSPPG("P1", text, xyz, status);
    EXPECT_EQ(status, -1);
    // The name is free in directory 2, so it can be created there although directory 1 holds a P1.
    // The read after switching back shows that the common point kept its own text.
    RSSPPC(1, "P1", "body", a, status);
    EXPECT_EQ(status, 0);
    MakeCurrent(1);
    RSSPPG("P1", text, xyz, status);
    EXPECT_EQ(text, Pad("changed", 10));
}

// ---------------------------------------------------------------- speed-reduction curves

TEST_F(Names, SpeedReductionCurvesLiveInCommonData) {
    MakeCurrent(2);
    std::vector<float> hs(12), fr(12);
    for (int i = 0; i < 12; ++i) hs[std::size_t(i)] = float(i), fr[std::size_t(i)] = 0.3f - 0.01f * float(i);
    std::string text[3] = {Pad("SPD-CRV-USER", 72), Pad("Significant wave height", 72), Pad("Froude number", 72)};
    std::int32_t count = 12, status = -9;
    // The call is made in directory 2, but the curve is stored in directory 1, where the Find
    // below looks for it. The caller's directory is current again on return.
    RSSPDG("PUT", "C1", text, count, hs, fr, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Current(), 2);
    MakeCurrent(1);
    ASSERT_GE(Find("SPD.NAM", "C1"), 0);
    MakeCurrent(2);
    // On "GET" the room is the size of the vectors and the incoming count is ignored: 3 with room
    // for 20 still returns all 12 points. With room for 5 the first 5 points come back with status
    // 1.
    const struct {
        std::size_t capacity;
        std::int32_t count_in, count, status;
    } gets[] = {{20, 3, 12, 0}, {20, 0, 12, 0}, {12, 99, 12, 0}, {5, 12, 5, 1}};
    for (const auto& g : gets) {
        std::vector<float> h(g.capacity, -1.0f), f(g.capacity, -1.0f);
        std::string got[3] = {Pad("", 30), Pad("", 30), Pad("", 30)};
        count = g.count_in;
        RSSPDG("GET", "C1", got, count, h, f, status);
        EXPECT_EQ(status, g.status) << g.capacity;
        EXPECT_EQ(count, g.count) << g.capacity;
        // Compares the last point returned, which would still be -1 if the count were larger than
        // what was written.
        EXPECT_EQ(f[std::size_t(count - 1)], fr[std::size_t(count - 1)]) << g.capacity;
        EXPECT_EQ(got[1], Pad("Significant wave height", 30));
    }
    // A shorter curve replaces the stored one whole.
    count = 4;
    RSSPDG("PUT", "C1", text, count, hs, fr, status);
    std::vector<float> h(20), f(20);
    RSSPDG("GET", "C1", text, count, h, f, status);
    EXPECT_EQ(count, 4);
    RSSPDG("GET", "C9", text, count, h, f, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Speed-reduction curve named C9       does not exist", "No speed reduction data returned"}));
    EXPECT_EQ(Current(), 2);
}

TEST_F(Names, CurveAssignmentToDirections) {
    std::string text[3] = {Pad("", 72), Pad("", 72), Pad("", 72)};
    std::vector<float> one = {1.0f};
    // The curves have to exist before they are assigned; their single point plays no part in the
    // checks.
    for (const char* c : {"A", "B", "C", "D"}) {
        std::int32_t n = 1, st = -9;
        RSSPDG("PUT", c, text, n, one, one, st);
    }
    auto assign = [](std::string_view curve, float dir) {
        std::int32_t count = 1, status = -9;
        RSSPCC("PUT", curve, count, &dir, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(count, 1);
    };
    // The count goes in as the capacity and comes back as the number of directions. The buffer
    // holds 10, so a larger capacity must not be asked for. A curve without an assignment gives
    // status -1 and a count of 0.
    auto get = [](std::string_view curve, std::int32_t capacity = 10) {
        std::vector<float> d(10, -1.0f);
        std::int32_t count = capacity, status = -9;
        RSSPCC("GET", curve, count, d.data(), status);
        d.resize(static_cast<std::size_t>(count));
        return std::make_pair(status, d);
    };
    using Got = std::pair<std::int32_t, std::vector<float>>;
    // Assigning adds a direction to the curve, but first removes the whole assignment of a curve
    // whose first direction is the same. Here A collects 30 and 60, and the second 60 adds
    // nothing.
    assign("A", 30);
    assign("A", 60);
    assign("A", 60);   // held already
    EXPECT_EQ(get("A"), (Got{0, {30, 60}}));
    assign("B", 30);   // A held 30 first: A loses its whole assignment
    EXPECT_EQ(get("A"), (Got{-1, {}}));
    EXPECT_EQ(get("B"), (Got{0, {30}}));
    assign("B", 45);
    assign("B", 30);   // B's own record goes in the sweep and comes back with 30 alone
    EXPECT_EQ(get("B"), (Got{0, {30}}));
    // 30.004 counts as the 30 held by B, so B loses its assignment. The 45.01 assigned to C below
    // is a different direction from 45, and A keeps it.
    assign("D", 30.004f);   // within "TOLER DIR DEG"
    EXPECT_EQ(get("B"), (Got{-1, {}}));
    assign("A", 45);
    assign("C", 45.01f);   // a direction held second is not swept
    EXPECT_EQ(get("A"), (Got{0, {45}}));
    // Adds 101 to 107 to the 45.01 that C holds, 8 directions in all. With capacity 5 the first
    // five come back and the status is still 0, so a cut list is not reported.
    for (int i = 1; i <= 7; ++i) assign("C", float(100 + i));
    EXPECT_EQ(get("C", 5), (Got{0, {45.01f, 101, 102, 103, 104}}));
    EXPECT_EQ(get("C", 10).second.size(), 8u);
}

// ---------------------------------------------------------------- wave-direction records

TEST_F(Names, WaveDirectionRecordsByKey) {
    MakeCurrent(2);
    auto put = [](float dir, float p, std::string_view stat) {
        std::string text = Pad("dir", 72), s = Pad(stat, 8);
        std::int32_t status = -9;
        RSFWDG("PUT", dir, text, p, s, status);
        EXPECT_EQ(status, 0) << dir;
    };
    struct Got {
        std::int32_t status;
        float probability;
        std::string statistics;
        bool operator==(const Got&) const = default;
    };
    auto get = [](float dir) {
        std::string text(5, '?'), s(8, '?');
        float p = -1.0f;
        std::int32_t status = -9;
        RSFWDG("GET", dir, text, p, s, status);
        // The statistics name is compared only after a record was found. The probability is
        // compared in every case: it has to keep its starting -1 when there is no record.
        return Got{status, p, status == 0 ? s : ""};
    };
    put(45.0f, 0.1f, "ZEV-NA");
    put(45.006f, 0.2f, "ZEV-WW");
    put(270.0f, 0.3f, "NONE");
    put(45.004f, 0.4f, "ZEV-NA");   // the record of 45
    // Directions are told apart by hundredths of a degree after rounding: 45.004 becomes 4500, the
    // same as 45, while 45.006 becomes 4501 and has its own record. -90 is not turned into 270 and
    // finds nothing.
    const struct {
        float dir;
        Got got;
    } cases[] = {
        {45.0f, {0, 0.4f, Pad("ZEV-NA", 8)}},   {45.004f, {0, 0.4f, Pad("ZEV-NA", 8)}},
        {45.006f, {0, 0.2f, Pad("ZEV-WW", 8)}}, {270.0f, {0, 0.3f, Pad("NONE", 8)}},
        {-90.0f, {-1, -1.0f, ""}},              {44.99f, {-1, -1.0f, ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.dir), c.got) << c.dir;
    EXPECT_EQ(Current(), 2);
    MakeCurrent(1);
    // Four calls made three records, since 45.004 replaced the contents of 45. They lie in
    // directory 1 although directory 2 was current for the calls.
    EXPECT_EQ(Records("FWD.DIR"), 3);
    const Field key = F("FWD.DIR");
    std::int32_t ix = 0, rec = -1;
    // The key of 45.006 is 36000 plus its 4501 rounded hundredths of a degree.
    DSFNDI(key.table, key.field, 40501, ix, rec);
    ASSERT_GE(rec, 0);
    float angle = 0;
    const Field ang = F("FWD.ANG");
    DSXR1(JGET, ang.table, rec, ang.field, angle);
    // The angle is stored in radians from the direction as given, not from the rounded key. The
    // comparison is exact, so the float operations have to come in this order.
    EXPECT_EQ(angle, 45.006f * 3.1415927f / 180.0f);
    for (const char* v : {"FWD.OMG", "FWD.RES"}) {
        std::int32_t da = 0, ua = 0, ds = 0, us = 0;
        const Field f = F(v);
        DSFLDL(f.table, rec, f.field, da, ua, ds, us);
        EXPECT_EQ(da, 1) << v;
    }
}

// ---------------------------------------------------------------- environment data in place

TEST_F(Names, RotationOfADirectionalSpectrum) {
    auto spectrum = [](std::string_view name, std::vector<float> degrees, int data) {
        const std::int32_t rec = NewNamed("DWC.NAM", name, 8, "DWC.PAR");
        // The directions are stored in radians; the tests give them and read them back in degrees.
        for (float& d : degrees) d *= 0.017453292f;
        PutReals(rec, "DWC.DIR", degrees);
        const Field wfd = F("DWC.WFD");
        // Only the number of entries in this list matters to the test: an empty list marks a
        // spectrum without data.
        for (int i = 0; i < data; ++i) {
            std::int32_t one = 1, a[1] = {i + 1};
            DEDYIA(JAPP, wfd.table, rec, wfd.field, 1, one, a);
        }
        return rec;
    };
    const std::int32_t s1 = spectrum("S1", {0, 90, 180}, 3);
    const std::int32_t s2 = spectrum("S2", {10, 20}, 0);
    MakeCurrent(2);
    auto rotate = [](std::string_view name, bool with_angle, float angle) {
        // The name and the angle reach RSDWCG through the input buffer. It has to be cleared
        // first, or the call without an angle could find the one of the call before.
        AICLBF();
        std::int32_t st = 0;
        XSPTXT("Name", name, st);
        if (with_angle) XSPREA("Rot", angle, st);
        std::int32_t status = -9;
        RSDWCG(status);
        return status;
    };
    EXPECT_EQ(rotate("S1", true, 30.0f), 0);
    EXPECT_EQ(Current(), 2);
    MakeCurrent(1);
    std::vector<float> got = GetReals(s1, "DWC.DIR");
    ASSERT_EQ(got.size(), 3u);
    // The angle is subtracted and the result brought into 0 to 360: 0 - 30 gives 330, 90 gives 60
    // and 180 gives 150. The directions keep their places and are not sorted again.
    const float want[3] = {330, 60, 150};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[std::size_t(i)] * 57.295776f, want[i], 1e-3) << i;
    EXPECT_EQ(rotate("S2", true, 30.0f), 0);   // no data: nothing to turn
    EXPECT_EQ(GetReals(s2, "DWC.DIR").size(), 2u);
    EXPECT_NEAR(GetReals(s2, "DWC.DIR")[0] * 57.295776f, 10.0f, 1e-3);
    // A missing angle gives status 1, an unknown spectrum -1. What is reported for the missing
    // angle is dropped, so that the last check sees only the unknown name.
    EXPECT_EQ(rotate("S1", false, 0.0f), 1);
    Messages().clear();
    EXPECT_EQ(rotate("S9", true, 30.0f), -1);
    EXPECT_EQ(Taken(), Msg(2, {"Directional wave spectrum named S9       does not exist",
                               "No Directional wave spectrum data fetched"}));
}

TEST_F(Names, RescaledBuiltInScatterDiagrams) {
    const std::int32_t na = NewNamed("WST.NAM", "ZEV-NA", 8, "WST.PAR");
    PutReals(na, "WST.HSI", {10, 20});
    std::int32_t other = NewNamed("WST.NAM", "OTHER", 8, "WST.PAR");
    PutReals(other, "WST.HSI", {10});
    MakeCurrent(2);
    // Called with directory 2 current, yet the diagrams of directory 1 change. The missing second
    // diagram does not stop the first from being rescaled, and "OTHER" keeps its 10.
    RSWSTG(0.3048f);   // ZEV-WW is not stored: ZEV-NA alone
    EXPECT_EQ(Current(), 2);
    MakeCurrent(1);
    EXPECT_EQ(GetReals(na, "WST.HSI"), (std::vector<float>{3.048f, 20 * 0.3048f}));
    EXPECT_EQ(GetReals(other, "WST.HSI"), (std::vector<float>{10}));
    const std::int32_t ww = NewNamed("WST.NAM", "ZEV-WW", 8, "WST.PAR");
    PutReals(ww, "WST.HSI", {10});
    // The factor applies to what is stored now, not to the first values: the 10 that became 3.048
    // is doubled to 6.096. Each further call therefore scales again.
    RSWSTG(2.0f);
    EXPECT_EQ(GetReals(na, "WST.HSI")[0], 3.048f * 2.0f);
    EXPECT_EQ(GetReals(ww, "WST.HSI"), (std::vector<float>{20}));
}

}  // namespace
}  // namespace quillane::shelltest
