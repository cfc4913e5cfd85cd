// eflib/tests/eflib_wst_test.cpp: wave statistics through EFCCRE (create, load for change,
// store of the six kinds) and the sea-state attributes through EFCASS, on a fresh model file.
#include <cmath>

#include "eflib/tests/eflib_fixture.h"

namespace quillane::eftest {
namespace {

// Drives EFCCRE and EFCASS as a dialog would: items are put in the data buffer under their keys,
// an action string is run, and the status, the messages and the stored records are checked. Items
// stay in the buffer until they are overwritten or BfResetAll clears them, so a test enters just
// what differs from the step before. A change is normally loaded with "Cha+WSt+Nam+Upd" before
// "Cha+WSt+Acc" stores it. The Got helpers read the buffer, while Rec, Par, List and Strings read
// the model file, finding the numbers held in ef_field by field name.
struct ef_field {
    std::int32_t table = 0, field = 0;
};

class WaveStatistics : public EflibTest {
protected:
    void SetUp() override {
        EflibTest::SetUp();
        OpenModel();
        // The data buffer as a dialog would leave it (no WSSNEW is registered).
    }
    // The status starts at -9, so an action that leaves it unset matches neither the 0 of success
    // nor the 1 of a refusal.
    static std::int32_t Cre(std::string_view action) {
        std::int32_t status = -9;
        EFCCRE(action, status);
        return status;
    }
    static std::int32_t Ass(std::string_view action) {
        std::int32_t status = -9;
        EFCASS(action, status);
        return status;
    }
    // Pads the value to the item's length: 20 by default, while the calls for names pass 8 and
    // those for descriptions 72.
    static void Text(const char* key, const std::string& v, std::size_t len = 20) {
        std::int32_t st = 0;
        XSPTXT(key, Pad(v, len), st);
        ASSERT_EQ(st, 0) << key;
    }
    // The list replaces what the item held, and its size is the number of values, so an empty list
    // leaves a column without cells.
    static void Reals(const char* key, const std::vector<float>& v) {
        std::int32_t out = 0, st = 0;
        XSPRVC(key, v.data(), static_cast<std::int32_t>(v.size()), out, st);
        ASSERT_EQ(st, 0) << key;
    }
    static void Ints(const char* key, const std::vector<std::int32_t>& v) {
        std::int32_t out = 0, st = 0;
        XSPIVC(key, v.data(), static_cast<std::int32_t>(v.size()), out, st);
        ASSERT_EQ(st, 0) << key;
    }
    // Packs the names into one string of 8-character pieces, as XSPTVC expects: "SP1" and "COS2"
    // become 16 characters with the second name starting at position 8.
    static void Names(const char* key, const std::vector<std::string>& v) {
        std::string area;
        for (const auto& n : v) area += Pad(n, 8);
        std::int32_t out = 0, st = 0;
        XSPTVC(key, area, static_cast<std::int32_t>(v.size()), out, st, 8);
        ASSERT_EQ(st, 0) << key;
    }
    static void Real(const char* key, float v) {
        std::int32_t st = 0;
        XSPREA(key, v, st);
    }
    // Enters the items common to all types. A test that loads a statistics back looks for the
    // fixed description "described".
    static void Head(const std::string& name, const std::string& type) {
        Text("Name", name, 8);
        Text("Descr", "described", 72);
        Text("Type", type);
    }
    // A SCATTER of probabilities, created.
    static std::int32_t Scatter(const std::string& name, const std::vector<float>& hs,
                                const std::vector<float>& tz, const std::vector<float>& p) {
        // These items remain in the buffer after the store. Later steps of a test rely on that,
        // for instance on Input still being "Probability".
        Head(name, "Scatter Diagram");
        Text("Input", "Probability");
        Reals("ProHs", hs);
        Reals("ProTz", tz);
        Reals("Prob", p);
        return Cre("Cre+WSt+Acc");
    }

    // Record access.
    static ef_field F(const char* name) {
        // One look-up of a name such as "WST.NAM" gives both the table number and the field
        // number; the kind and the status are not passed on.
        ef_field f;
        std::int32_t kind = 0, st = 0;
        DSFLID(Pad(name, 16), f.table, f.field, kind, st);
        return f;
    }
    // Finds a record by its 8-character name. The tests take -1 as "no such record" and compare
    // record numbers to see whether a record was replaced.
    static std::int32_t Rec(const char* table, const std::string& name) {
        const ef_field f = F((std::string(table) + ".NAM").c_str());
        std::int32_t ix = 0, rec = -1;
        DSFNDC(f.table, f.field, Pad(name, 8), ix, rec);
        return rec;
    }
    // Reads up to 215 values and cuts the vector to the number used, so its size tells how long
    // the stored PAR is: 3 for spectrum cells, 215 for Nordenstrom.
    static std::vector<float> Par(const char* table, const std::string& name) {
        const ef_field f = F((std::string(table) + ".PAR").c_str());
        std::vector<float> v(215, 0.0f);
        std::int32_t used = 0;
        DSXRA1(JGET, f.table, Rec(table, name), f.field, v.data(), 215, used);
        v.resize(static_cast<std::size_t>(used));
        return v;
    }
    // Asks for the length of the list first and sizes the vector to it. An empty list skips the
    // fetch, as an empty vector has no element to point to.
    static std::vector<float> List(const char* field, const std::string& name) {
        const ef_field f = F(field);
        const std::int32_t rec = Rec("WST", name);
        std::int32_t n = 0;
        DSDYLN(f.table, rec, f.field, n);
        std::vector<float> v(static_cast<std::size_t>(n));
        if (n > 0) DEDYAR(JGET, f.table, rec, f.field, 1, n, v.data());
        return v;
    }
    static std::vector<std::string> Strings(const char* field, const std::string& name) {
        const ef_field f = F(field);
        const std::int32_t rec = Rec("WST", name);
        std::int32_t n = 0;
        DSDYLN(f.table, rec, f.field, n);
        // Each string gets its 8 characters before the fetch, since the names are fixed-length
        // fields.
        std::vector<std::string> v(static_cast<std::size_t>(n), std::string(8, ' '));
        if (n > 0) DEDYAC(JGET, f.table, rec, f.field, 1, n, v.data());
        // For a blank name find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
        // string is erased.
        for (auto& s : v) s.erase(s.find_last_not_of(' ') + 1);
        return v;
    }
    // Writes the names straight into the record, past EFCASS, so a test can give each cell its own
    // name. The vector comes by value, so the padding does not reach the caller's list.
    static void SetStrings(const char* field, const std::string& name, std::vector<std::string> v) {
        const ef_field f = F(field);
        for (auto& s : v) s = Pad(s, 8);
        std::int32_t n = static_cast<std::int32_t>(v.size());
        DEDYAC(5, f.table, Rec("WST", name), f.field, 1, n, v.data());
    }
    static std::int32_t Count(const char* table) {
        std::int32_t n = 0;
        DSNREC(F((std::string(table) + ".NAM").c_str()).table, n);
        return n;
    }
    static std::string FunText(const char* field, const std::string& name, std::size_t len) {
        const ef_field f = F(field);
        std::string v(len, ' ');
        std::int32_t k = static_cast<std::int32_t>(len);
        DSXC1(JGET, f.table, Rec("FUN", name), f.field, v, k);
        return v.substr(0, v.find_last_not_of(' ') + 1);
    }
    // Reads the buffer, not the record. The room of 3000 is above the 2500 cells a statistics may
    // hold.
    static std::vector<float> GotReals(const char* key) {
        std::vector<float> v(3000);
        std::int32_t n = 0, st = 0;
        XSGRVC(key, v.data(), 3000, n, st);
        v.resize(static_cast<std::size_t>(n));
        return v;
    }
    static std::vector<std::int32_t> GotInts(const char* key) {
        std::vector<std::int32_t> v(3000);
        std::int32_t n = 0, st = 0;
        XSGIVC(key, v.data(), 3000, n, st);
        v.resize(static_cast<std::size_t>(n));
        return v;
    }
    static std::string GotText(const char* key, std::size_t len = 20) {
        std::string v(len, ' ');
        std::int32_t st = 0;
        XSGTXT(key, v, st);
        return v.substr(0, v.find_last_not_of(' ') + 1);
    }
};

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
    // The sizes must agree before the loop, which indexes got by the length of want.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << what << " [" << i << "]";
}

TEST_F(WaveStatistics, CreateDialogDefaults) {
    ASSERT_EQ(Cre("Cre+WSt+Upd"), 0);
    EXPECT_EQ(GotText("Type"), "Scatter Diagram");
    EXPECT_EQ(GotText("Input"), "Probability");
    EXPECT_EQ(GotText("TzDis"), "Normal");
    float steep = 0.0f;
    std::int32_t nt = 0, st = 0;
    XSGREA("Steep", steep, st);
    XSGINT("NTz", nt, st);
    EXPECT_FLOAT_EQ(steep, 0.143f);
    EXPECT_EQ(nt, 20);
    // The change dialog opens without an error even though no statistics has been named or loaded.
    EXPECT_EQ(Cre("Cha+WSt+Upd"), 0);
}

// The three input kinds: stored probabilities, the total in PAR(3), and the total message.
TEST_F(WaveStatistics, InputKindsAndTotals) {
    // The stored probabilities are the values divided by 100 for a percentage, by their sum for
    // occurrences, and unchanged for a probability. Case C has 1 + 3 + 0 = 4 occurrences, hence
    // 0.25, 0.75 and 0. Case A sums to 0.9 and is not scaled up to 1.
    const struct {
        const char* name;
        const char* type;
        const char* input;
        const char* option;
        const char* cols[3];
        std::vector<float> values;
        std::vector<float> prb;
        float total;
        const char* said;   // "" no total message
    } cases[] = {
        {"A", "Scatter Diagram", "Probability", "Input", {"ProHs", "ProTz", "Prob"}, {0.2f, 0.3f, 0.4f},
         {0.2f, 0.3f, 0.4f}, 0.9f, "Total probability of scatter diagram A is:"},
        {"B", "Scatter Diagram", "Percentage", "Input", {"ProHs1", "ProTz1", "ProbPct"}, {50, 50, 0},
         {0.5f, 0.5f, 0.0f}, 100.0f, "Total Percentage of scatter diagram B is:"},
        {"C", "Scatter Diagram", "Occurence", "Input", {"OccHs", "OccTz", "Occur"}, {1, 3, 0},
         {0.25f, 0.75f, 0.0f}, 4.0f, "Total Occurence of scatter diagram C is:"},
        {"D", "ISSC Scatter Diagram", "Probability", "IInput", {"IProHs", "IProT1", "IProb"}, {0.5f, 0.5f, 0},
         {0.5f, 0.5f, 0.0f}, 1.0f, "Total probability of scatter diagram D is:"},
        {"E", "Hs-Tp Scatter", "Occurence", "InpTp", {"TpOccHs", "TpOccTp", "TpOccur"}, {2, 2, 0},
         {0.5f, 0.5f, 0.0f}, 4.0f, ""},
    };
    for (const auto& c : cases) {
        Head(c.name, c.type);
        // The item that holds the input kind has another key for each type of diagram, so its name
        // is part of the case.
        Text(c.option, c.input);
        Reals(c.cols[0], {1.0f, 2.0f, 3.0f});
        Reals(c.cols[1], {5.0f, 6.0f, 7.0f});
        // Occurrences are integer items and need Ints; the other two kinds are entered as reals.
        if (std::string(c.input) == "Occurence")
            Ints(c.cols[2], {static_cast<std::int32_t>(c.values[0]), static_cast<std::int32_t>(c.values[1]),
                             static_cast<std::int32_t>(c.values[2])});
        else
            Reals(c.cols[2], c.values);
        Issued();
        ASSERT_EQ(Cre("Cre+WSt+Sca+Acc"), 0) << c.type << c.input;
        // Takes the messages out of the queue, which is why the check below also searches this
        // copy.
        const auto said = Issued();
        ExpectNear(List("WST.PRB", c.name), c.prb, std::string(c.type) + c.input);
        // PAR(3) keeps the total in the units entered, so the percentages of case B give 100 and
        // not 1.
        EXPECT_NEAR(Par("WST", c.name)[2], c.total, 1e-4) << c.input;
        bool found = false;
        for (const auto& l : said) found = found || l.find("Total") != std::string::npos;
        if (*c.said) {
            EXPECT_TRUE(Said(c.said) || [&] {
                for (const auto& l : said)
                    if (l.find(c.said) != std::string::npos) return true;
                return false;
            }()) << c.said << "\n" << ::testing::PrintToString(said);
        } else {
            EXPECT_FALSE(found) << ::testing::PrintToString(said);
        }
        // Every store leaves the default shapes.
        EXPECT_GT(Rec("FUN", "PDPM1"), 0);
        EXPECT_EQ(FunText("FUN.TYP", "PDTS", 16), "WAV-SHA-TORS");
    }
}

TEST_F(WaveStatistics, OccurrencesLoadBackAndClassCounts) {
    Head("A", "Scatter Diagram");
    Text("Input", "Occurence");
    // 1.0005 is 0.0005 from 1.0 and joins its class. 1.002 is 0.002 away and opens a second one,
    // so three cells give two Hs classes.
    Reals("OccHs", {1.0f, 1.0005f, 1.002f});
    Reals("OccTz", {5.0f, 5.0f, 6.0f});
    Ints("Occur", {1, 3, 0});
    ASSERT_EQ(Cre("Cre+WSt+Acc"), 0);
    EXPECT_EQ(Par("WST", "A")[0], 2.0f);   // 1.0005 lies within 0.001 of 1.0
    EXPECT_EQ(Par("WST", "A")[1], 2.0f);
    // Without this the items typed above would still be in the buffer, and the checks below would
    // pass even if nothing had been loaded.
    BfResetAll();
    Text("Name", "A", 8);
    ASSERT_EQ(Cre("Cha+WSt+Nam+Upd"), 0);
    // The record holds the probabilities 0.25, 0.75 and 0 with the total 4; the load must give the
    // whole counts 1, 3 and 0 again.
    EXPECT_EQ(GotInts("Occur"), (std::vector<std::int32_t>{1, 3, 0}));
    EXPECT_EQ(GotText("Type"), "Scatter Diagram");
    EXPECT_EQ(GotText("Descr", 72), "described");
}

// Spreading names and spectrum shapes follow the cells by position; a changed count replaces
// the record and says to check both.
TEST_F(WaveStatistics, ChangeCarriesSpreadingAndShapesByPosition) {
    auto cells = [](int n) {
        std::vector<float> v(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
        return v;
    };
    std::vector<std::string> s, shapes;
    // Spreading and shape names carry the same number per cell, so the shapes expected later can
    // be derived from the spreading names.
    for (int i = 1; i <= 10; ++i) {
        s.push_back("S" + std::to_string(i));
        shapes.push_back("PDJO" + std::to_string(i));
    }
    const struct {
        const char* name;
        int cells;
        bool changed;
        // The spreading names expected after the change. With fewer cells the first names stay in
        // place; with more, here 12 for 10, all cells take the name of the first one, S1.
        std::vector<std::string> spr;
    } cases[] = {
        {"A", 10, false, s},
        {"B", 12, true, std::vector<std::string>(12, "S1")},
        {"C", 8, true, {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Scatter(c.name, cells(10), cells(10), std::vector<float>(10, 0.1f)), 0);
        SetStrings("WST.SPR", c.name, s);
        SetStrings("WST.SPC", c.name, shapes);
        // Kept to tell a replaced record from an added one: a replacement changes the record
        // number but leaves the number of records alone.
        const std::int32_t before = Rec("WST", c.name), records = Count("WST");
        Text("Name", c.name, 8);
        // Loads the record, so that the columns entered next overwrite the loaded ones and the
        // accept has the old state to compare with.
        ASSERT_EQ(Cre("Cha+WSt+Nam+Upd"), 0);
        Reals("ProHs", cells(c.cells));
        Reals("ProTz", cells(c.cells));
        Reals("Prob", std::vector<float>(static_cast<std::size_t>(c.cells), 0.05f));
        Issued();
        ASSERT_EQ(Cre("Cha+WSt+Acc"), 0) << c.cells;
        EXPECT_EQ(Strings("WST.SPR", c.name), c.spr) << c.cells;
        std::vector<std::string> spc = c.spr;
        // Turns "S8" into "PDJO8" by replacing its first letter, which gives the expected shape
        // for the same cell.
        for (std::string& name : spc) name.replace(0, 1, "PDJO");
        EXPECT_EQ(Strings("WST.SPC", c.name), spc) << c.cells;
        EXPECT_EQ(Count("WST"), records) << c.cells;
        EXPECT_EQ(Rec("WST", c.name) != before, c.changed) << c.cells;
        const std::string msg = "The number of wave statistics data for " + std::string(c.name) +
                                " has changed. Check assigned";
        EXPECT_EQ(Said(msg), c.changed) << ::testing::PrintToString(Issued());
        EXPECT_EQ(Said("Check the assigned wave spectrum shapes too."), c.changed);
    }
    // A change to another kind takes that kind's shape: an ISSC diagram has no JONSWAP cells.
    Text("Name", "A", 8);
    ASSERT_EQ(Cre("Cha+WSt+Nam+Upd"), 0);
    Text("Type", "ISSC Scatter Diagram");
    Reals("IProHs", cells(10));
    Reals("IProT1", cells(10));
    Reals("IProb", std::vector<float>(10, 0.1f));
    ASSERT_EQ(Cre("Cha+WSt+Acc"), 0);
    // The cell count is still 10, so the spreading names survive, but the JONSWAP names give way
    // to the ISSC shape in all cells.
    EXPECT_EQ(Strings("WST.SPC", "A"), std::vector<std::string>(10, "PDIS"));
    EXPECT_EQ(Strings("WST.SPR", "A"), s);
}

TEST_F(WaveStatistics, RefusalsAndTheirMessages) {
    ASSERT_EQ(Scatter("A", {1}, {5}, {1}), 0);
    Issued();
    // The action decides how a refusal is told. With Nam in it, an unknown name to change or an
    // existing name to create brings a message; a plain accept of the same names returns 1 in
    // silence. The two ZEV names are refused with a message for both create and change.
    const struct {
        const char* action;
        const char* name;
        const char* type;
        const char* said;   // "" none
    } cases[] = {
        {"Cha+WSt+Nam+Upd", "NOPE", "Scatter Diagram", "Wave statistics NOPE does not exists"},
        {"Cre+WSt+Nam+Acc", "A", "Scatter Diagram", "Wave statistics A            already exists"},
        {"Cre+WSt+Acc", "ZEV-WW", "Scatter Diagram", "ZEV-WW scatter can not be changed."},
        {"Cha+WSt+Acc", "ZEV-NA", "Scatter Diagram", "ZEV-NA scatter can not be changed."},
        {"Cre+WSt+Acc", "A", "Scatter Diagram", ""},
        {"Cha+WSt+Acc", "NOPE", "Scatter Diagram", ""},
        {"Cre+WSt+Acc", "C", "Wave", ""},
        {"Cre+WSt+Acc", "C", "Hs", ""},
        {"Cre+WSt+Xyz", "C", "Scatter Diagram", "Callback to S/R EFCWST is illegal. Action code:"},
    };
    for (const auto& c : cases) {
        Head(c.name, c.type);
        Text("Input", "Probability");
        EXPECT_EQ(Cre(c.action), 1) << c.action << " " << c.name;
        const auto said = Issued();
        if (*c.said) {
            ASSERT_FALSE(said.empty()) << c.action;
            // The text has to be in the first message issued, not just in one of them.
            EXPECT_NE(said[0].find(c.said), std::string::npos) << said[0];
        } else {
            EXPECT_TRUE(said.empty()) << c.action << ::testing::PrintToString(said);
        }
    }
    EXPECT_EQ(Count("WST"), 1);
    // No cells: the two lines, nothing written.
    Head("C", "Scatter Diagram");
    Text("Input", "Probability");
    // Statistics A left one cell in these same items, so the empty lists are needed to reach the
    // case without cells.
    Reals("ProHs", {});
    Reals("ProTz", {});
    Reals("Prob", {});
    EXPECT_EQ(Cre("Cre+WSt+Acc"), 1);
    EXPECT_TRUE(Said("No cells in the diagram specified. The"));
    EXPECT_EQ(Rec("WST", "C"), -1);
}

// Every cell kind holds 2,500 cells: they are stored whole, one more is refused naming the
// count and the limit, with nothing stored.
TEST_F(WaveStatistics, CellListsAreStoredWholeUpTo2500) {
    // One row per type of diagram. The probability column comes last, since the loop below fills
    // it apart from the others.
    const struct {
        const char* type;
        const char* input;   // the input item
        std::vector<const char*> columns;   // the probability input's columns, the last the probability
        bool names;          // the first two columns are spectrum and spreading names
    } kinds[] = {
        {"Scatter Diagram", "Input", {"ProHs", "ProTz", "Prob"}, false},
        {"ISSC Scatter Diagram", "IInput", {"IProHs", "IProT1", "IProb"}, false},
        {"Hs-Tp Scatter", "InpTp", {"TpProHs", "TpProTp", "TpProb"}, false},
        {"All Param Scatter", "InpSpc", {"PHss", "PTps", "PShs", "PHsw", "PTpw", "PShw", "AProb"}, false},
        {"Wave Spectrum Cells", "InpSC", {"WSiCPb", "SFiCPb", "CeProb"}, true},
    };
    int kind = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.type);
        // Numbers the kinds from 1, so each store uses a new name, such as FULL1 and OVER1, and
        // does not meet an existing record.
        ++kind;
        for (const std::int32_t n : {2500, 2501}) {
            const std::string name = (n == 2500 ? "FULL" : "OVER") + std::to_string(kind);
            Head(name, k.type);
            Text(k.input, "Probability");
            if (std::string_view(k.type) == "All Param Scatter") Text("SpcTyp", "Ochi Hubble");
            const std::size_t cells = static_cast<std::size_t>(n);
            // Runs up to the column before the last; the probabilities follow separately.
            for (std::size_t c = 0; c + 1 < k.columns.size(); ++c) {
                if (k.names) Names(k.columns[c], std::vector<std::string>(cells, c == 0 ? "SP1" : "NONE"));
                else Reals(k.columns[c], std::vector<float>(cells, 1.0f + static_cast<float>(c)));
            }
            std::vector<float> p(cells, 1.0f / 2500.0f);
            // Marks the last cell, so that a list cut short or shifted would show in
            // stored.back(). The sum is then 2499 / 2500 + 0.5 = 1.4996, and the store is still
            // accepted.
            p.back() = 0.5f;
            Reals(k.columns.back(), p);
            Issued();
            if (n == 2500) {
                ASSERT_EQ(Cre("Cre+WSt+Acc"), 0) << ::testing::PrintToString(Issued());
                const std::vector<float> stored = List("WST.PRB", name);
                ASSERT_EQ(stored.size(), 2500u);
                EXPECT_EQ(stored.back(), 0.5f);
            } else {
                EXPECT_EQ(Cre("Cre+WSt+Acc"), 1);
                EXPECT_TRUE(Said(": 2501 values given, more than the") && Said("limit of 2500. Nothing is stored."))
                    << ::testing::PrintToString(Issued());
                // The list must be refused outright, not shortened to the limit with a notice.
                EXPECT_FALSE(Said("truncated"));
                EXPECT_EQ(Rec("WST", name), -1);
            }
        }
    }
}

// A change accepted after another statistics was loaded changes the named one only.
TEST_F(WaveStatistics, ChangeOfAnotherThanTheLoadedOne) {
    ASSERT_EQ(Scatter("A", {1, 2}, {5, 6}, {0.5f, 0.5f}), 0);
    ASSERT_EQ(Scatter("B", {1, 2}, {5, 6}, {0.5f, 0.5f}), 0);
    Text("Name", "A", 8);
    ASSERT_EQ(Cre("Cha+WSt+Nam+Upd"), 0);
    // The name in the buffer is now B while A is the one loaded. The accept must go by the name,
    // and the cell count of 3 against 2 shows which record was changed.
    Head("B", "Scatter Diagram");
    Reals("ProHs", {1, 2, 3});
    Reals("ProTz", {5, 6, 7});
    Reals("Prob", {0.2f, 0.3f, 0.5f});
    ASSERT_EQ(Cre("Cha+WSt+Acc"), 0);
    EXPECT_EQ(List("WST.PRB", "A").size(), 2u);
    EXPECT_EQ(List("WST.PRB", "B").size(), 3u);
    EXPECT_EQ(Count("WST"), 2);
}

TEST_F(WaveStatistics, AllParameterShapes) {
    // Enters an Ochi Hubble statistics. Cell i, counted from 0, gets i + 1 in five of the columns,
    // while PShs holds the given shape in all cells, so a changed parameter is easy to recognise.
    auto store = [&](const std::string& name, int cells, const char* action, float shape) {
        Head(name, "All Param Scatter");
        Text("SpcTyp", "Ochi Hubble");
        Text("InpSpc", "Probability");
        std::vector<float> v(static_cast<std::size_t>(cells));
        for (int i = 0; i < cells; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
        for (const char* k : {"PHss", "PTps", "PHsw", "PTpw", "PShw"}) Reals(k, v);
        Reals("PShs", std::vector<float>(v.size(), shape));
        Reals("AProb", std::vector<float>(v.size(), 1.0f / static_cast<float>(cells)));
        return Cre(action);
    };
    ASSERT_EQ(store("A", 3, "Cre+WSt+APS+Acc", 1.5f), 0);
    EXPECT_EQ(Strings("WST.SPC", "A"), (std::vector<std::string>{"PDOH1", "PDOH2", "PDOH3"}));
    // The first parameter is a running number and no cell value: PDOH5 has 5 there further down,
    // although it belongs to the second cell of B, whose entered values are 2.
    EXPECT_EQ(Par("FUN", "PDOH2")[0], 2.0f);
    ASSERT_EQ(store("B", 2, "Cre+WSt+APS+Acc", 1.5f), 0);
    // A uses PDOH1 to PDOH3, so the two cells of B get the next names; shapes of this kind are not
    // shared between statistics.
    EXPECT_EQ(Strings("WST.SPC", "B"), (std::vector<std::string>{"PDOH4", "PDOH5"}));
    // Unchanged count: the names stay, the parameters change, the first is Z + i.
    Text("Name", "A", 8);
    ASSERT_EQ(Cre("Cha+WSt+Nam+Upd"), 0);
    EXPECT_EQ(GotReals("PShs"), (std::vector<float>{1.5f, 1.5f, 1.5f}));
    ASSERT_EQ(store("A", 3, "Cha+WSt+Acc", 2.5f), 0);
    EXPECT_EQ(Strings("WST.SPC", "A"), (std::vector<std::string>{"PDOH1", "PDOH2", "PDOH3"}));
    // Five shapes, PDOH1 to PDOH5, exist by now, so the running number is 5 + 1 = 6. 2.5 is the
    // new PShs, and the three ones are the wind columns' values for cell 1.
    ExpectNear(Par("FUN", "PDOH1"), {6.0f, 2.5f, 1.0f, 1.0f, 1.0f}, "PDOH1");
    // B's shape 4 gone: a cell whose shape is missing loads as 0 with a warning.
    DSDELR(F("FUN.NAM").table, Rec("FUN", "PDOH4"));
    Text("Name", "B", 8);
    Issued();
    ASSERT_EQ(Cre("Cha+WSt+Nam+Upd"), 0);
    // The status stays 0 and the other cell keeps its value; the lost shape shows as 0 in its own
    // position.
    EXPECT_EQ(GotReals("PShs"), (std::vector<float>{0.0f, 1.5f}));
    EXPECT_TRUE(Said("does not exist; its parameters are shown as 0."));
    // A to 4 cells: its shapes go, four new ones come at free names; PDOH5 of B stays.
    Text("Name", "A", 8);
    ASSERT_EQ(Cre("Cha+WSt+Nam+Upd"), 0);
    ASSERT_EQ(store("A", 4, "Cha+WSt+Acc", 1.0f), 0);
    const auto names = Strings("WST.SPC", "A");
    // The new names run from 2, pass over 5, which B still uses, and end at 6. The number 4 is
    // free because PDOH4 was deleted above.
    EXPECT_EQ(names, (std::vector<std::string>{"PDOH2", "PDOH3", "PDOH4", "PDOH6"}));
    ExpectNear(Par("FUN", "PDOH5"), {5.0f, 1.5f, 2.0f, 2.0f, 2.0f}, "B keeps its shape");
    EXPECT_EQ(Count("WST"), 2);
    EXPECT_EQ(Rec("FUN", "PDOH1"), -1);
}

TEST_F(WaveStatistics, SpectrumCellsAndNordenstrom) {
    Head("W", "Wave Spectrum Cells");
    Text("InpSC", "Occurence");
    // This test creates none of these spectra. The names are stored as given and no message is
    // issued for them.
    Names("WSiCOc", {"SP1", "SP2", "NOSUCH"});
    Names("SFiCOc", {"NONE", "COS2", "NONE"});
    Ints("CeOccur", {2, 1, 1});
    Issued();
    ASSERT_EQ(Cre("Cre+WSt+SpeCel+Acc"), 0);
    EXPECT_TRUE(Issued().empty());
    // The third value is the total of the occurrences, 2 + 1 + 1 = 4, which turns the counts into
    // the probabilities 0.5, 0.25 and 0.25.
    ExpectNear(Par("WST", "W"), {3.0f, 0.0f, 4.0f}, "PAR");
    ExpectNear(List("WST.PRB", "W"), {0.5f, 0.25f, 0.25f}, "PRB");
    EXPECT_EQ(Strings("WST.SPC", "W"), (std::vector<std::string>{"SP1", "SP2", "NOSUCH"}));
    Text("Name", "W", 8);
    ASSERT_EQ(Cre("Cha+WSt+Nam+Upd"), 0);
    EXPECT_EQ(GotInts("CeOccur"), (std::vector<std::int32_t>{2, 1, 1}));

    // Brings back the defaults of the create dialog. The 0.143 and the 20 expected in PAR below
    // are the defaults for Steep and NTz and are not entered here.
    ASSERT_EQ(Cre("Cre+WSt+Upd"), 0);
    Head("N", "Nordenstrom");
    Text("TzDis", "Log Normal");
    Reals("Tv", {5, 6, 7});
    Reals("ProTv", {0.2f, 0.3f, 0.5f});
    Reals("H0", {1, 2, 3});
    Reals("HcH0", {0.1f, 0.2f, 0.3f});
    Reals("Gamma", {1.1f, 1.2f, 1.3f});
    ASSERT_EQ(Cre("Cre+WSt+Nor+Acc"), 0);
    const auto par = Par("WST", "N");
    // PAR has its full length however many classes are given: 15 leading values and then five per
    // class, 15 + 40 * 5 = 215.
    ASSERT_EQ(par.size(), 215u);
    ExpectNear(std::vector<float>(par.begin(), par.begin() + 20),
               {1, 1, 1, 3, 11, 20, 1, 3, 21.0f, 1.68f, 0.75f, 0.143f, 2.83f, 0.44f, 0.12f, 5, 0.2f, 1, 0.1f, 1.1f},
               "Nordenstrom PAR");
    // Class j, counted from 0, starts at 15 + 5 * j with Tv, ProTv, H0, HcH0 and Gamma. The third
    // class starts at 25, so its Gamma is at 29.
    EXPECT_NEAR(par[29], 1.3f, 1e-6);
    // A Nordenstrom statistics has a single shape for the whole, not one for each of its three
    // classes.
    EXPECT_EQ(Strings("WST.SPC", "N"), std::vector<std::string>{"PDPM1"});
    BfResetAll();
    Text("Name", "N", 8);
    ASSERT_EQ(Cre("Cha+WSt+Nam+Upd"), 0);
    EXPECT_EQ(GotText("TzDis"), "Log Normal");
    EXPECT_EQ(GotReals("Gamma").size(), 3u);
}

// ---------------------------------------------------------------- ASSIGN

TEST_F(WaveStatistics, SpectrumShapesFoundOrCreated) {
    ASSERT_EQ(Scatter("A", {1, 2, 4, 5}, {5, 6, 7, 8}, {0.25f, 0.25f, 0.25f, 0.25f}), 0);
    ASSERT_EQ(Ass("Ass+WSS+Upd"), 0);
    // The first three cases end with the same PDJO1: a shape with equal parameters is reused, and
    // a Gamma that is off by 0.000001 still counts as equal. The cases build on each other,
    // because cells outside a part keep the shape from the case before.
    const struct {
        const char* spectrum;
        float gamma;
        const char* which;
        const char* shape;
        std::vector<std::string> cells;
    } cases[] = {
        {"Jonswap", 3.3f, "All", "PDJO1", {"PDJO1", "PDJO1", "PDJO1", "PDJO1"}},
        {"Jonswap", 3.3f, "All", "PDJO1", {"PDJO1", "PDJO1", "PDJO1", "PDJO1"}},
        {"Jonswap", 3.300001f, "All", "PDJO1", {"PDJO1", "PDJO1", "PDJO1", "PDJO1"}},
        {"Jonswap", 2.0f, "Part", "PDJO2", {"PDJO2", "PDJO2", "PDJO2", "PDJO1"}},   // Hs 2 and 4 inclusive
        {"Pierson", 3.3f, "Part", "PDPM1", {"PDPM1", "PDPM1", "PDPM1", "PDJO1"}},
        {"General Gamma", 3.3f, "All", "PDGM1", {"PDGM1", "PDGM1", "PDGM1", "PDGM1"}},
    };
    for (const auto& c : cases) {
        Text("StaNam", "A", 8);
        Text("SpcTyp", c.spectrum);
        Text("SeaSta", c.which);
        Real("Gamma", c.gamma);
        Real("LowHs", 0.0f);
        Real("UppHs", 4.0f);
        Real("LowTz", 5.0f);
        Real("UppTz", 7.0f);
        // Narrows the JONSWAP part to Hs 2 to 4 and Tz 0 to 7. Cells (2, 6) and (4, 7) lie inside
        // with the limits counted in, while (1, 5) and (5, 8) lie outside.
        if (std::string(c.which) == "Part" && std::string(c.spectrum) == "Jonswap") Real("LowHs", 2.0f);
        if (std::string(c.which) == "Part" && std::string(c.spectrum) == "Jonswap") Real("LowTz", 0.0f);
        Issued();
        ASSERT_EQ(Ass("Ass+WSS+Acc"), 0) << c.spectrum;
        EXPECT_TRUE(Said("SPECTRUM SHAPE UPDATED FOR WAVE STATISTICS A")) << c.spectrum;
        EXPECT_GT(Rec("FUN", c.shape), 0) << c.shape;
        auto cells = c.cells;
        // These two assignments take the place of the row's own list for the partial cases. For
        // JONSWAP the first and last cells keep PDJO1 from the case before.
        if (std::string(c.which) == "Part" && std::string(c.spectrum) == "Jonswap")
            cells = {"PDJO1", "PDJO2", "PDJO2", "PDJO1"};
        // Here the part is Hs 0 to 4 and Tz 5 to 7, so the first three cells change and (5, 8)
        // keeps PDJO1.
        if (std::string(c.spectrum) == "Pierson") cells = {"PDPM1", "PDPM1", "PDPM1", "PDJO1"};
        EXPECT_EQ(Strings("WST.SPC", "A"), cells) << c.spectrum << " " << c.gamma;
    }
    // Two different values of Gamma were used, so a third JONSWAP shape would mean that an equal
    // one had not been found.
    EXPECT_EQ(Rec("FUN", "PDJO3"), -1);
    // The Gamma of 2.0 comes from the fourth case. 0.07 and 0.09 are not entered by the test, so
    // they are defaults.
    ExpectNear(Par("FUN", "PDJO2"), {2.0f, 2.0f, 0.07f, 0.09f}, "PDJO2");
}

TEST_F(WaveStatistics, SpectrumShapeRefusals) {
    ASSERT_EQ(Scatter("A", {1}, {5}, {1}), 0);
    Head("I", "ISSC Scatter Diagram");
    Text("IInput", "Probability");
    Reals("IProHs", {1});
    Reals("IProT1", {5});
    Reals("IProb", {1});
    ASSERT_EQ(Cre("Cre+WSt+Acc"), 0);
    Head("T", "Hs-Tp Scatter");
    Text("InpTp", "Probability");
    Reals("TpProHs", {1});
    Reals("TpProTp", {5});
    Reals("TpProb", {1});
    ASSERT_EQ(Cre("Cre+WSt+Acc"), 0);
    // Clears what the three creates left behind, so that the assign dialog starts from its own
    // items.
    BfResetAll();
    ASSERT_EQ(Ass("Ass+WSS+Upd"), 0);
    // One statistics of each type meets a spectrum that does not fit it. L = 3 is refused because
    // the limit itself is excluded. T has the right type for Torsethaugen, so its refusal comes
    // from the gravity of 32.2, which points to feet.
    const struct {
        const char* name;
        const char* spectrum;
        float l;
        float gravity;
        const char* said;
    } cases[] = {
        {"A", "ISSC", 5, 9.81f, "is not of type ISSC-SCATTER. Assign wave"},
        {"I", "Pierson Moskowitz", 5, 9.81f, "is of type ISSC-SCATTER and can not be"},
        {"A", "Torsethaugen", 5, 9.81f, "is not of type HSTP-SCATTER. Assign wave"},
        {"T", "Torsethaugen", 5, 32.2f, "Length unit is detected not being Meter!"},
        {"A", "General Gamma", 3, 9.81f, "The General Gamma spectrum needs the factor L above 3"},
        {"GONE", "Pierson Moskowitz", 5, 9.81f, "Wave statistics GONE         does not exist"},
    };
    for (const auto& c : cases) {
        // Gravity is a setting and not a buffer item, so it is set in each pass; otherwise the
        // 32.2 would carry over to the cases that follow.
        DACHRC("GRAVITY", c.gravity);
        Text("StaNam", c.name, 8);
        Text("SpcTyp", c.spectrum);
        Real("LFac", c.l);
        Issued();
        EXPECT_EQ(Ass("Ass+WSS+Acc"), 1) << c.spectrum;
        EXPECT_TRUE(Said(c.said)) << c.said << ::testing::PrintToString(Issued());
    }
    // After all the refusals A still has the shape it got when it was created, and no General
    // Gamma shape was left behind.
    EXPECT_EQ(Strings("WST.SPC", "A"), std::vector<std::string>{"PDPM1"});
    EXPECT_EQ(Rec("FUN", "PDGM1"), -1);
    // Torsethaugen with SI units: the shape keeps its version.
    DACHRC("GRAVITY", 9.81f);
    Text("StaNam", "T", 8);
    Text("SpcTyp", "Torsethaugen");
    Text("Version", "Full", 10);
    ASSERT_EQ(Ass("Ass+WSS+Acc"), 0);
    const ef_field txt = F("FUN.TXT");
    std::string lines[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t three = 3, k = 72;
    DSXCA1(JGET, txt.table, Rec("FUN", "PDTS"), txt.field, lines, 3, three, k);
    // The blank after the word is compared too, so a longer word starting with "Full" would not
    // pass.
    EXPECT_EQ(lines[0].substr(0, 5), "Full ");
}

TEST_F(WaveStatistics, DirectionsAndSpreading) {
    AddDirection(0.0f, 0.0f);
    ASSERT_EQ(Scatter("A", {1, 2}, {5, 6}, {0.5f, 0.5f}), 0);
    BfResetAll();
    // -0.004 rounds to the same direction key as 0.0, 36000, so it finds the direction added
    // above.
    Real("WavDir", -0.004f);
    Real("Prob", 0.4f);
    ASSERT_EQ(Ass("Ass+WDP+Acc"), 0);
    EXPECT_TRUE(Said("WAVE DIRECTION PROBABILITY OF"));
    // Overwrites the item, so that the 0.4 read afterwards must have been fetched from the record.
    Real("Prob", 0.0f);
    ASSERT_EQ(Ass("Ass+WDP+Dir+Upd"), 0);
    float p = 0.0f;
    std::int32_t st = 0;
    XSGREA("Prob", p, st);
    EXPECT_FLOAT_EQ(p, 0.4f);
    // A probability outside 0..1 is refused, naming it, and the stored one stays.
    for (const float wrong : {1.5f, -0.01f}) {
        Real("WavDir", 0.0f);
        Real("Prob", wrong);
        Issued();
        EXPECT_EQ(Ass("Ass+WDP+Acc"), 1) << wrong;
        EXPECT_TRUE(Said("lies outside 0 to 1: it is refused.")) << wrong;
        // The refused value is still in the buffer. Zeroing it and updating from the direction
        // shows what the record holds.
        Real("Prob", 0.0f);
        ASSERT_EQ(Ass("Ass+WDP+Dir+Upd"), 0);
        XSGREA("Prob", p, st);
        EXPECT_FLOAT_EQ(p, 0.4f) << wrong;
    }
    // WavDir is still 0.0 from the loop, so the statistics is assigned to the stored direction.
    Text("StaNam", "A", 8);
    ASSERT_EQ(Ass("Ass+WSt+Acc"), 0);
    // A name that is not stored; the update has to replace it with the A just assigned.
    Text("StaNam", "X", 8);
    ASSERT_EQ(Ass("Ass+WSt+Dir+Upd"), 0);
    EXPECT_EQ(GotText("StaNam", 8), "A");
    // A direction that FWD does not hold: quietly nothing.
    Real("WavDir", 45.0f);
    Issued();
    // The status is 0 as well, so a caller cannot tell from it that nothing was assigned.
    EXPECT_EQ(Ass("Ass+WSt+Acc"), 0);
    EXPECT_TRUE(Issued().empty());
    // Spreading of the part of the cells, then "NONE" for all.
    Text("StaNam", "A", 8);
    Text("SprNam", "COS2", 8);
    Text("SeaSta", "Part");
    // Lower and upper limits are equal and still select the cell at Hs 2, Tz 6, since both ends
    // belong to the range. The other cell keeps NONE.
    Real("LowHs", 2.0f);
    Real("UppHs", 2.0f);
    Real("LowTz", 6.0f);
    Real("UppTz", 6.0f);
    ASSERT_EQ(Ass("Ass+WSF+Acc"), 0);
    EXPECT_EQ(Strings("WST.SPR", "A"), (std::vector<std::string>{"NONE", "COS2"}));
    // Again a marker to be overwritten: with NONE and COS2 in the cells, the update shows NONE.
    Text("SprNam", "X", 8);
    ASSERT_EQ(Ass("Ass+WSF+Sta+Upd"), 0);
    EXPECT_EQ(GotText("SprNam", 8), "NONE");
    Text("SprNam", "NONE", 8);
    Text("SeaSta", "All");
    ASSERT_EQ(Ass("Ass+WSF+Acc"), 0);
    // The second cell goes back from COS2 to NONE, so NONE can be assigned like the name of a
    // spreading function.
    EXPECT_EQ(Strings("WST.SPR", "A"), (std::vector<std::string>{"NONE", "NONE"}));
    EXPECT_EQ(Ass("Ass+WSF+Xyz"), 1);
    EXPECT_TRUE(Said("Callback to S/R EFAWSF is illegal. Action code:"));
}

}  // namespace
}  // namespace quillane::eftest
