// Tests of the SN-curve library installers: the installed records against the published
// figures and the standards' source table, the libraries' order and names, and the warnings.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "eflib/builtin/snlib.h"
#include "eflib/builtin/tests/builtin_fixture.h"

namespace quillane::eftest {
namespace {

using SnLibraries = BuiltinTest;

// One curve as read back from the model file. In par, entries 0 to 3 are the first branch: slope,
// stress at the intersection point, log N there and log a; entries 4 and 7 are the slope and log a
// of the second branch. Element 0 of options describes the tail. The start value -1 of uts shows
// whether the stored 0 was really read.
struct Stored {
    std::string type, text, options[2];
    float par[10] = {}, thickness[3] = {};
    float slk = 0;
    std::int32_t uts = -1;
};

// The SNC record of the name, read through the library's own access routine and the engine.
bool Read(const std::string& name, Stored& s) {
    // The strings are given their full 72 characters before the call, and npar enters as the room
    // in par.
    std::string type(72, ' '), text(72, ' ');
    std::string options[2] = {std::string(72, ' '), std::string(72, ' ')};
    std::int32_t npar = 10, st = -9;
    EFGSNC(Pad(name, 16), type, text, options, s.par, npar, s.thickness, st);
    // An unknown name leaves s as it was.
    if (st != 0) return false;
    s.type = type, s.text = text, s.options[0] = options[0], s.options[1] = options[1];
    // SLK and UTS are not among the values EFGSNC hands back, so they are fetched from the same
    // record through the engine.
    std::int32_t table = 0, ix = 0, rec = -1;
    const std::int32_t nam = Field("SNC.NAM", table), slk = Field("SNC.SLK", table), uts = Field("SNC.UTS", table);
    DSFNDC(table, nam, Pad(name, 16), ix, rec);
    DSXR1(JGET, table, rec, slk, s.slk);
    DSXI1(JGET, table, rec, uts, s.uts);
    return true;
}

// Names of the SNC records in creation order.
std::vector<std::string> Names() {
    std::int32_t table = 0;
    const std::int32_t nam = Field("SNC.NAM", table);
    std::vector<std::string> names;
    // Starting from -1, each call moves rec to the next record; a value of 0 or less ends the
    // walk.
    for (std::int32_t rec = -1;;) {
        DSADAD(table, JALLNX, rec);
        if (rec <= 0) break;
        std::string name(16, ' ');
        std::int32_t n = 16;
        DSXC1(JGET, table, rec, nam, name, n);
        names.push_back(std::string(ef::Trimmed(name)));
    }
    return names;
}

// Runs the installers in the order the first test expects the names in: old curves, standards,
// class note, practice. A failed ASSERT leaves only this helper; the calling test is marked as
// failed but goes on.
void InstallAll() {
    for (auto install : {EFSNLO, EFSNLS, EFSNLC, EFSNLR}) {
        std::int32_t st = -9;
        install(st);
        ASSERT_EQ(st, 0);
    }
}

// Relative tolerance for values above 1 in size, absolute below: a stress of 4.7437e7 may differ
// by about 95, a log N of 7 by 0.000014.
bool Near(float got, double want) {
    return std::fabs(got - want) <= 2e-6 * std::max(1.0, std::fabs(want));
}

// The expected names come from the library tables themselves, so this checks that every row is
// installed, once and in table order, and that the four sizes 6, 139, 3 and 53 add up to 201.
TEST_F(SnLibraries, TheFourLibrariesInstallTheir201CurvesInOrder) {
    OpenModel();
    InstallAll();
    std::vector<std::string> expected;
    for (const auto& curves : {efb::OldZevCurves(), efb::StandardsCurves(), efb::ClassNoteCurves(),
                               efb::PracticeCurves()})
        for (const auto& c : curves) expected.push_back(std::string(ef::Trimmed(c.name)));
    EXPECT_EQ(efb::OldZevCurves().size(), 6u);
    EXPECT_EQ(efb::StandardsCurves().size(), 139u);
    EXPECT_EQ(efb::ClassNoteCurves().size(), 3u);
    EXPECT_EQ(efb::PracticeCurves().size(), 53u);
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names, expected);
    // A set drops duplicates, so 201 entries mean that no two libraries share a curve name.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 201u);
    EXPECT_TRUE(Issued().empty());

    int zevold = 0;
    for (const std::string& name : names) {
        Stored s;
        ASSERT_TRUE(Read(name, s)) << name;
        const std::string type(ef::Trimmed(s.type)), text(ef::Trimmed(s.text));
        if (type.rfind("LIBRARY-ZEVOLD", 0) == 0) ++zevold;
        EXPECT_EQ(type.rfind("LIBRARY-", 0), 0u) << name;
        // The type's ending tells whether a thickness correction applies; below, all three
        // thickness values must be zero for _NONE and all three nonzero for _THCK.
        const bool none = type.size() > 5 && type.substr(type.size() - 5) == "_NONE";
        EXPECT_TRUE(none || type.substr(type.size() - 5) == "_THCK") << name;
        for (float t : s.thickness) EXPECT_EQ(t == 0.0f, none) << name << " " << type;
        // The libraries use two spellings of the unit, and a text must end in one of them.
        EXPECT_TRUE(text.ends_with("(Units: N/m^2)") || text.ends_with("(N/m^2)")) << name;
        EXPECT_EQ(ef::Trimmed(s.options[1]), "Aligned with second") << name;
        EXPECT_EQ(s.uts, 0) << name;
        EXPECT_EQ(s.par[5], 0.0f) << name;  // no third branch anywhere
        EXPECT_EQ(s.par[8], 0.0f) << name;
        EXPECT_EQ(s.par[9], 0.0f) << name;
    }
    // One more than the six curves of OldZevCurves, so at least one curve of another library also
    // carries this type.
    EXPECT_EQ(zevold, 7);
}

// The figures the libraries are known by: parameters, element 1 of the options, thickness, SLK.
TEST_F(SnLibraries, InstalledCurvesCarryTheirFigures) {
    OpenModel();
    InstallAll();
    struct Case {
        const char* name;
        std::vector<double> par;
        const char* tail;
        std::vector<double> thickness;
        double slk;
    };
    // The par lists follow the stored order. For ZEV-X, log a is 8.30103 + 4.1 * log10(3.4e7) =
    // 39.18009. A slope of 0 in the fifth place means there is no second branch, which goes with
    // the horizontal tail.
    const Case cases[] = {
        {"ZEVC-I", {3, 7.6442e7, 7, 30.65, 5, 0, 46.42, 46.42, 0, 0}, "Arbitrary tail", {0, 0, 0}, 0},
        {"ZEVC-Ib", {3, 0, 7, 30.76, 3, 0, 30.76, 30.76, 0, 0}, "Aligned with first", {0, 0, 0}, 0},
        {"ZEV-X", {4.1, 3.4e7, 8.30103, 39.18009, 0, 0, 0, 0, 0, 0}, "Horisontal tail", {0, 0, 0}, 0.4},
        {"NS-B-SEA", {4, 4.7437e7, 8.30103, 39.0055, 0, 0, 0, 0, 0, 0}, "Horisontal tail", {0, 0, 0}, 0.1821},
        {"API-X-A", {4.38, 6.935965e7, 7, 41.34405, 0, 0, 0, 0, 0, 0}, "Horisontal tail", {0.016, 0.016, 0.25}, 0.2838},
        {"API-X-FC", {4.38, 3.5e7, 8.30103, 41.34405, 4.38, 0, 0, 41.34405, 0, 0}, "Arbitrary tail", {0.016, 0.016, 0.25}, 0.2838},
        {"API-WJ-CP", {3, 9.451808e7, 6.252424, 30.17897, 5, 0, 0, 46.13, 0, 0}, "Arbitrary tail", {0.016, 0.016, 0.25}, 0},
        {"NO-F-S", {3, 6.58e7, 6, 29.45468, 5, 0, 0, 45.09151, 0, 0}, "Arbitrary tail", {0.025, 0.0249, 0.25}, 0},
        {"HSE-T-IA", {3, 6.7e7, 7, 30.47822, 5, 0, 0, 46.12708, 0, 0}, "Arbitrary tail", {0.016, 0.016, 0.3}, 0},
        {"HSE-T-FC", {3, 2.154e7, 8, 29.99974, 3, 0, 0, 29.99974, 0, 0}, "Aligned with first", {0.016, 0.016, 0.3}, 0},
        {"DOE-T", {3, 5.263e7, 7, 30.1637, 5, 0, 0, 45.60635, 0, 0}, "Arbitrary tail", {0.032, 0.032, 0.25}, 0},
        {"ABS-B-A", {4, 1.002e8, 7, 39.00347, 6, 0, 0, 55.00843, 0, 0}, "Arbitrary tail", {0.022, 0.0219, 0.25}, 0},
        {"ISO-OJC-CP", {3.5, 1.445439e8, 5.669998, 34.23, 5, 0, 0, 46.47, 0, 0}, "Arbitrary tail", {0.016, 0.016, 0.25}, 0},
        {"ISO-CJ-A", {4, 1.102808e8, 7, 39.17, 4, 0, 0, 39.17, 0, 0}, "Arbitrary tail", {0.038, 0.038, 0.15}, 0},
        {"ZEV2010_ZEVC-IV", {3, 0, 7, 30.436, 3, 0, 30.436, 30.436, 0, 0}, "Aligned with first", {0, 0, 0}, 0},
        {"ZEV2010_B1-AIR", {4, 1.069671e8, 7, 39.117, 5, 0, 0, 47.146, 0, 0}, "Arbitrary tail", {0, 0, 0}, 0},
        {"ZEV2010_D-SEAFC", {3, 0, 7, 29.687, 3, 0, 0, 29.687, 0, 0}, "Arbitrary tail", {0.025, 0.025, 0.2}, 0},
        {"ZEV2010_HS-BMAIR", {4.7, 0, 6.30103, 45.646, 0, 0, 0, 0, 0, 0}, "Horisontal tail", {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        Stored s;
        ASSERT_TRUE(Read(c.name, s)) << c.name;
        for (int i = 0; i < 10; ++i) {
            // S0 0 in a case: check it lies on the first branch instead.
            const double want = (i == 1 && c.par[1] == 0) ? std::pow(10.0, (c.par[3] - c.par[2]) / c.par[0]) : c.par[i];
            // The stress gets a purely relative tolerance, wide enough for figures rounded to five
            // digits: 7.6442e7 may be off by 764. The other entries are small, so theirs never
            // drops below 0.00002.
            const double tolerance = i == 1 ? 1e-5 * want : 2e-5 * std::max(1.0, std::fabs(want));
            EXPECT_NEAR(s.par[i], want, tolerance) << c.name << " entry " << i + 1;
        }
        EXPECT_EQ(ef::Trimmed(s.options[0]), c.tail) << c.name;
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(s.thickness[i], static_cast<float>(c.thickness[i])) << c.name;
        EXPECT_FLOAT_EQ(s.slk, static_cast<float>(c.slk)) << c.name;
        // The first intersection point lies on the first branch.
        EXPECT_NEAR(s.par[2], s.par[3] - s.par[0] * std::log10(static_cast<double>(s.par[1])), 2e-5) << c.name;
    }
    Stored s;
    ASSERT_TRUE(Read("ZEVC-I", s));
    // The 35-character description is padded to 45 before the unit.
    EXPECT_EQ(s.text, Pad("ZEVC I-curve welded joint air or CP          (Units: N/m^2)", 72));
    EXPECT_EQ(s.type, Pad("LIBRARY-ZEVOLD_NONE", 72));
    ASSERT_TRUE(Read("ISO-TJ-CP", s));  // a 45-character description keeps one blank
    EXPECT_EQ(s.text, Pad(" ISO Tubular Joint Curve corrosion protection (Units: N/m^2)", 72));
    ASSERT_TRUE(Read("ZEV2010_ZEVC-I", s));
    // Here the text also names the source document, and the unit is written without "Units:".
    EXPECT_EQ(s.text, Pad("Welded joint air/cathodic protected  CN-12.4-2010    (N/m^2)", 72));
    EXPECT_EQ(s.type, Pad("LIBRARY-ZEVCN12.4-2010_NONE", 72));
    ASSERT_TRUE(Read("ZEV2010_T-AIR", s));
    EXPECT_EQ(s.text, Pad("T-curve air tubular joint            ZEV-RP-F118-2010 (N/m^2)", 72));
    EXPECT_EQ(s.type, Pad("LIBRARY-ZEVRPF118-2010_THCK", 72));
    ASSERT_TRUE(Read("NO-B1-S", s));
    EXPECT_EQ(s.type, Pad("LIBRARY-NORSOK_NONE", 72));
}

// ---------------------------------------------------------------- the standards' source table

std::vector<std::vector<std::string>> ReadCsv(const std::filesystem::path& path) {
    // A file that cannot be opened gives no rows. Each line is one row, so a quoted cell cannot
    // run over a line end.
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        // A row starts with one empty cell and gains one at each comma outside quotes; an empty
        // line thus gives a single empty cell.
        std::vector<std::string> cells(1);
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char ch = line[i];
            if (quoted) {
                // Inside quotes a doubled quote stands for one quote character, and the extra ++i
                // steps over its second half. A single quote closes the cell's quoted part, after
                // which commas separate again.
                if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') cells.back() += '"', ++i;
                else if (ch == '"') quoted = false;
                else cells.back() += ch;
            } else if (ch == '"') {
                quoted = true;
            } else if (ch == ',') {
                cells.emplace_back();
            } else if (ch != '\r') {
                // Carriage returns outside quotes are dropped, so files with CR LF line ends read
                // the same.
                cells.back() += ch;
            }
        }
        rows.push_back(cells);
    }
    return rows;
}

// Checks two steps against the csv: that the compiled table repeats it row by row, and that the
// installed record follows from the csv's values by the form 2 rules, worked out again here in
// double precision.
TEST_F(SnLibraries, StandardsLibraryFollowsItsSourceTable) {
    const std::filesystem::path csv = std::filesystem::path(QUILLANE_SHARED_DATA) / "sn-curves" / "library2.csv";
    // The csv lies outside the test's own directory; without it the test is skipped, not failed.
    if (!std::filesystem::exists(csv)) GTEST_SKIP() << "no shared data at " << csv;
    auto rows = ReadCsv(csv);
    ASSERT_FALSE(rows.empty());
    const std::vector<std::string> header = rows.front();
    // With the header gone, rows[i] belongs to table[i]; the size check below keeps that index in
    // range.
    rows.erase(rows.begin());
    std::map<std::string, std::size_t> col;
    // Cells are looked up by column title, so the values do not depend on the column order.
    for (std::size_t i = 0; i < header.size(); ++i) col[header[i]] = i;
    const auto table = efb::StandardsLibrary();
    ASSERT_EQ(rows.size(), table.size());

    OpenModel();
    std::int32_t st = -9;
    EFSNLS(st);
    ASSERT_EQ(st, 0);
    // Indexed by the numeric value of the row's source, so the order of the words must match the
    // order of that enumeration.
    const char* marks[] = {"given", "verified", "derived", "UNVERIFIED"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        const efb::Form2Row& t = table[i];
        const std::string name = r[col["name"]];
        auto value = [&](const char* key) { return std::stod(r[col[key]]); };
        SCOPED_TRACE(name);
        // The table, row by row.
        EXPECT_EQ(t.name, name);
        EXPECT_EQ(t.description, r[col["description"]]);
        std::string source = r[col["source"]];
        // Keeps the first word only: "derived: ..." becomes "derived", and a cell without blank or
        // colon stays whole.
        source = source.substr(0, source.find_first_of(" :"));
        EXPECT_EQ(marks[static_cast<int>(t.source)], source);
        const double want[10] = {value("M0"), value("S0_N_per_m2"), value("logN0"), value("M1"),
                                 value("S1p_N_per_m2"), value("logN1p"), value("ThickRef_m"),
                                 value("ThickCut_m"), value("Exponent"), value("SLK")};
        const float got[10] = {t.m0, t.s0, t.logn0, t.m1, t.s1p, t.logn1p, t.thick_ref, t.thick_cut, t.exponent, t.slk};
        // The csv value is rounded to float first, so an exact comparison is right.
        for (int k = 0; k < 10; ++k) EXPECT_EQ(got[k], static_cast<float>(want[k])) << header[3 + k];

        // The installed record, through form 2 from the csv's values.
        Stored s;
        ASSERT_TRUE(Read(name, s));
        const double m0 = want[0], s0 = want[1], logn0 = want[2], m1 = want[3];
        // A branch is the line log N = log a - m * log S, so its log a follows from the slope and
        // one point on it.
        const double loga0 = logn0 + m0 * std::log10(s0);
        double loga1 = 0;
        std::string tail = "Horisontal tail";
        // Three cases. With no second slope the tail is horizontal and log a of the second branch
        // stays 0. If the second point lies at a smaller log N than the first, the tail continues
        // the first branch and takes over its log a. Otherwise the second branch has its own log
        // a, computed from the point S1p, logN1p.
        if (m1 > 0 && logn0 > want[5]) tail = "Aligned with first", loga1 = loga0;
        else if (m1 > 0) tail = "Arbitrary tail", loga1 = want[5] + m1 * std::log10(want[4]);
        const double par[10] = {m0, s0, logn0, loga0, m1, 0, 0, loga1, 0, 0};
        // Near rather than equality, because the record holds floats while par was computed in
        // double.
        for (int k = 0; k < 10; ++k) EXPECT_TRUE(Near(s.par[k], par[k])) << "entry " << k + 1 << ": " << s.par[k] << " vs " << par[k];
        EXPECT_EQ(ef::Trimmed(s.options[0]), tail);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(s.thickness[k], static_cast<float>(want[6 + k]));
        EXPECT_EQ(s.slk, static_cast<float>(want[9]));
        std::string text = r[col["description"]];
        // Short descriptions fill 45 characters; one of 45 or more grows by one blank, so the unit
        // never touches the text.
        text.resize(std::max<std::size_t>(45, text.size() + 1), ' ');
        EXPECT_EQ(s.text, Pad(text + "(Units: N/m^2)", 72));
    }
}

// ---------------------------------------------------------------- warnings

TEST_F(SnLibraries, AnExistingCurveStopsTheInstallerWithItsOwnWording) {
    struct Case {
        void (*install)(std::int32_t&);
        const char* existing;
        std::size_t before;  // curves of the library installed before it
        std::vector<std::string> lines;
    };
    // The first two installers split the warning over two lines, the other two use one. The name's
    // field is 8 wide for EFSNLO and 12 for EFSNLS, which is why the blanks after the names
    // differ.
    const Case cases[] = {
        {EFSNLO, "ZEVC-II", 2, {"SN-curve ZEVC-II  already exists", "of type: USER-DEFINED"}},
        {EFSNLS, "NS-C-SEA", 2, {"SN-curve NS-C-SEA     already exists", "of type: USER-DEFINED"}},
        // A name or type longer than its field appears in full.
        {EFSNLS, "API-WHPEENING-CP", 28, {"SN-curve API-WHPEENING-CP already exists", "of type: USER-DEFINED"}},
        {EFSNLC, "ZEV2010_ZEVC-IV", 2, {"SN-curve ZEV2010_ZEVC-IV already exists of type: USER-DEFINED"}},
        {EFSNLR, "ZEV2010_C-AIR", 2, {"SN-curve ZEV2010_C-AIR already exists of type: USER-DEFINED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing);
        Reopen();
        AddNamed("SNC", c.existing, "USER-DEFINED", 16);
        Issued();
        std::int32_t st = 0;
        c.install(st);
        // The curve installers report a stop as -1, whereas WSSNEW returns 1.
        EXPECT_EQ(st, -1);
        EXPECT_EQ(Plain(Issued()), c.lines);
        // With "NS-C-SEA" present, two curves are installed before the stop, so three records
        // remain; nothing after the clash is added.
        EXPECT_EQ(Names().size(), c.before + 1);  // the existing curve and those before it
    }
}

// Leaves room for exactly two records in a full directory, so each installer stores its first two
// curves and is refused at the third, which its message must name.
TEST_F(SnLibraries, ARefusedRecordStopsTheInstallerAndKeepsTheCurvesBefore) {
    struct Case {
        void (*install)(std::int32_t&);
        const char* first;
        const char* second;
        std::string line;  // after the engine's own report; -9: the directory is full
    };
    const Case cases[] = {
        {EFSNLO, "ZEVC-I", "ZEVC-Ib", "Cannot establish SN-curve ZEVC-II status -9"},
        {EFSNLS, "ZEV-X", "NS-B-SEA", "Cannot establish SN-curve NS-C-SEA        status       -9"},
        {EFSNLC, "ZEV2010_ZEVC-I", "ZEV2010_ZEVC-III", "Cannot establish SN-curve ZEV2010_ZEVC-IV status -9"},
        {EFSNLR, "ZEV2010_B1-AIR", "ZEV2010_B2-AIR", "Cannot establish SN-curve ZEV2010_C-AIR status -9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Reopen();
        // A small directory of its own holding SNC, filled to the last record.
        std::string name = Pad("Small", 80);
        std::int32_t mxtab = 16, mxfld = 48, msdir = 16384, st = 0;
        DSDIRO(kUnit, 3, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, st);
        ASSERT_EQ(st, 0);
        DEDIDT(st);
        DEDYDF(st);
        EFDSNC(st);
        DSDIRU(kUnit, 3, 0, " ", st);
        DEDCID(st);
        ASSERT_EQ(st, 0);
        std::int32_t table = 0;
        Field("SNC.NAM", table);
        std::vector<std::int32_t> filler;
        for (int i = 0; i < 100000; ++i) {
            std::int32_t rec = -1;
            DSRECN(table, rec, st);
            // Leaves before the push, so filler lists only records that were really created.
            if (st != 0) break;
            filler.push_back(rec);
        }
        ASSERT_EQ(st, -9);
        // Room for two curves.
        DSRECD(table, filler.back());
        filler.pop_back();
        DSRECD(table, filler.back());
        Issued();
        c.install(st);
        EXPECT_EQ(st, -1);
        const std::vector<std::string> names = Names();
        // With 100 filler records at first, 98 remain and filler.size() is 99; the two installed
        // curves bring the total back to 100, which is size + 1.
        ASSERT_EQ(names.size(), filler.size() + 1);
        // Names walks in creation order, so the two new curves must be the last entries, in
        // library order.
        EXPECT_EQ(names[names.size() - 2], c.first);
        EXPECT_EQ(names.back(), c.second);
        const std::vector<std::string> lines = Plain(Issued());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
    }
}

}  // namespace
}  // namespace quillane::eftest
