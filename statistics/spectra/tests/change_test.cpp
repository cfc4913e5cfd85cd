// Changing wave spectra: loading the change dialog from a stored record, and rewriting a
// record from the dialog's values on the grid of the current settings.
#include "statistics/spectra/tests/spectra_fixture.h"
#include "wendix/model/values.h"

namespace quillane::sptest {
namespace {

using Lines = std::vector<std::string>;

// Drives the change path of stored wave spectra: a CRE call stores a record, CHAWSP fills the
// dialog items from it, and a CHA call writes edited items back under the same name. The dialog
// items are the state that ties these steps together; Text, Reals and Vector set them, while
// Texts, Real and Txt read them. They keep their values between calls, so a later step may set
// just what differs. Load empties them first, so what a check reads after it comes from the
// record.
class Change : public SpectraTest {
protected:
    static std::vector<std::string> Texts(const char* key) {
        std::int32_t count = 0;
        int status = 0;
        std::vector<std::string> out;
        auto v = WdAiGetVecAsText(key, WD_FT_TEXT, count, status);
        if (status == 0 && v)
            for (const WdText& t : *v) out.push_back(t.value_or(""));
        return out;
    }
    static float Real(const char* key) {
        // Starts at -1 because the result of the read is not looked at: from 0, the check of "Rot"
        // against 0 could pass without a value having been read.
        float v = -1;
        WdAiGetRea(key, v);
        return v;
    }
    static std::string Txt(const char* key) {
        WdText t;
        WdAiGetTxt(key, t);
        std::string s = t.value_or("");
        // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // result is empty.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    static void Load(const char* name, std::int32_t expected = 0) {
        BfResetAll();
        Text("Name", name);
        // No check expects -9, so a call that leaves the status unset fails the comparison.
        std::int32_t status = -9;
        CHAWSP("Cha+WSP+Upd", status);
        EXPECT_EQ(status, expected) << name;
    }
    // A JONSWAP spectrum over the one-cell scatter diagram (form 0), and one entered Hs-Tz.
    static void Jonswaps() {
        Scatter("ONE", {2.0f}, {7.0f});
        std::int32_t st = 0;
        Named("SC", "Over ONE");
        Text("JSDNam", "ONE");
        Reals({{"JSDGam", 2.0f}, {"JSDSiA", 0.07f}, {"JSDSiB", 0.09f}});
        // The diagram has a single cell, so the family over it has one member, stored as SC1.
        CREJON(2, 0, st);
        ASSERT_EQ(st, 0);
        Named("HT");
        Reals({{"JHs", 3}, {"JTz", 7}, {"JSHGam", 3.3f}, {"JSHSiA", 0.07f}, {"JSHSiB", 0.09f}});
        CREJON(3, 1, st);
        ASSERT_EQ(st, 0);
        // Drains the creation messages, so that later checks of the issued lines see just their
        // own.
        Issued();
    }
};

TEST_F(Change, LoadsTheDialogByType) {
    Jonswaps();
    Load("SC1");
    EXPECT_EQ(Texts("SetAppState"), (Lines{"SpcJonswap", "JonOmega"}));
    const Lines cleared = Texts("ClrAppState");
    EXPECT_EQ(cleared.size(), 8U);
    EXPECT_EQ(cleared.back(), "JonHsTz");
    EXPECT_EQ(Txt("SpcTyp"), "JONSWAP");
    EXPECT_EQ(Txt("SHsAl"), "Alpha OmegaP");
    EXPECT_EQ(Txt("Descr"), "Over ONE: Tz = 7.0");
    const Record sc = Stored("SC1");
    // The record holds alpha in par[4] and the peak frequency in par[3]; the dialog must show
    // exactly these stored values.
    EXPECT_EQ(Real("JAlp"), sc.par[4]);
    EXPECT_EQ(Real("JOmP"), sc.par[3]);
    EXPECT_EQ(Real("JSAGam"), 2.0f);
    Load("HT");
    EXPECT_EQ(Texts("SetAppState"), (Lines{"SpcJonswap", "JonHsTz"}));
    EXPECT_EQ(Real("JTz"), 7.0f);

    Named("TH");
    Text("Version", "Simplified");
    Reals({{"THs", 4}, {"TTp", 10}});
    std::int32_t st = 0;
    // The status is not checked here; a refused creation would show in Load, which expects 0.
    CRETOR(3, st);
    Load("TH");
    EXPECT_EQ(Txt("Version"), "Simplified");
    EXPECT_EQ(Real("TTp"), 10.0f);
    EXPECT_EQ(Txt("SpcTyp"), "Torsethaugen");
    EXPECT_EQ(Texts("SetAppState"), (Lines{"SpcTh", "JonHsTz", "JonOmega"}));

    std::vector<float> f, d;
    // The comma operator keeps both appends in the loop body: 12 pairs, frequencies 0.1 to 1.2
    // with densities 1 to 12, already ascending so that storing them sorted does not reorder them.
    for (int i = 1; i <= 12; ++i) f.push_back(0.1f * static_cast<float>(i)), d.push_back(static_cast<float>(i));
    Named("US");
    Vector("Freq", f);
    Vector("Dens", d);
    CREUSR(st);
    Load("US");
    std::vector<float> got;
    std::int32_t n = 0;
    WdAiGetRvc("Freq", got, n);
    EXPECT_EQ(n, 12);
    WdAiGetRvc("Dens", got, n);
    EXPECT_EQ(got, d);
    EXPECT_EQ(Txt("SpcTyp"), "User Specified");

    Named("D2", "Two seas");
    // Rows interleave two headings; 0 and 90 each get 0.5 and 0.7, the two frequencies a table
    // needs at least.
    Vector("Head", {0, 90, 0, 90});
    Vector("Freq-2D", {0.5f, 0.5f, 0.7f, 0.7f});
    Vector("Dens-2D", {1, 1, 2, 2});
    CREU2D(st);
    ASSERT_EQ(st, 0);
    Load("D2");
    EXPECT_EQ(Real("Rot"), 0.0f);
    EXPECT_EQ(Txt("Descr"), "Two seas");
    EXPECT_EQ(Txt("SpcTyp"), "2D User Specified");
    EXPECT_EQ(Current(), 1);
}

TEST_F(Change, UnknownOrUnsupportedNames) {
    AddFunction("COS2", "WAV-SPR-COS2");
    Issued();
    for (const char* name : {"NONE", "COS2"}) {
        Load(name, 1);
        const Lines told = Told();
        // Must be an ASSERT: with fewer than three lines the index size() - 3 below would wrap
        // round.
        ASSERT_GE(told.size(), 3U) << name;
        EXPECT_EQ(told[told.size() - 3], "** Change wave spectrum: Wave spectrum " + std::string(name));
        EXPECT_EQ(told[told.size() - 2], "does not exists or is not supported by the");
        EXPECT_EQ(told.back(), "command.");
    }
    // Not an update: nothing.
    std::int32_t status = -9;
    CHAWSP("Cha+WSP+Acc", status);
    EXPECT_EQ(status, 0);
}

TEST_F(Change, RewritesOnTheCurrentGrid) {
    Jonswaps();
    const Record before = Stored("SC1");
    // Form 0 is changed in the Alpha-OmegaP form and keeps its 0.
    Text("Name", "SC1");
    Text("Descr", "Changed");
    Reals({{"JAlp", before.par[4]}, {"JOmP", 0.8f}, {"JSAGam", 2.0f}, {"JSASiA", 0.07f}, {"JSASiB", 0.09f}});
    // The records were created on 0.2 to 2.2; narrowing the range now shows that the change
    // computes a new grid instead of reusing the stored one.
    Frequencies(0.3f, 1.3f);
    std::int32_t status = -9;
    CHAJON(status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Issued().empty());
    const Record after = Stored("SC1");
    EXPECT_EQ(after.line1, "Changed");
    EXPECT_EQ(after.par[3], 0.8f);
    EXPECT_EQ(after.par[8], 0.0f);
    EXPECT_FLOAT_EQ(after.w.front(), 0.3f);
    EXPECT_FLOAT_EQ(after.w.back(), 1.3f);
    EXPECT_FLOAT_EQ(Stored("HT").w.back(), 2.2f);   // the others keep their grids

    // Torsethaugen is not unit-checked when changed.
    Named("TH");
    Text("Version", "Full");
    Reals({{"THs", 4}, {"TTp", 10}});
    CRETOR(3, status);
    // Set after CRETOR, since creation is refused under this gravity while the change has to
    // succeed.
    DACHRC("GRAVITY", 32.174f);
    CHATOR(status);
    EXPECT_EQ(status, 0);
    // par[5] follows the version: 3 here for "Full", where a "Simplified" record holds 5.
    EXPECT_EQ(Stored("TH").par[5], 3.0f);
    DACHRC("GRAVITY", 9.81f);

    // General Gamma: the same values give the same ordinates; L <= 3 is refused.
    Named("GG");
    Reals({{"GHs", 3}, {"GTz", 7}, {"GSL", 5}, {"GSN", 4}});
    CREGAM(3, status);
    const Record gg = Stored("GG");
    // The items are still those of the creation, so the rewritten ordinates must equal the old
    // ones exactly.
    CHAGAM(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Stored("GG").s, gg.s);
    Reals({{"GSL", 2.5f}});
    CHAGAM(status);
    EXPECT_EQ(status, 1);
    // The refused 2.5 must not reach the record, which keeps the L of 5.
    EXPECT_EQ(Stored("GG").par[4], 5.0f);

    // A name without a record.
    Text("Name", "NONE");
    Issued();
    CHAPMS(status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told().back(), "** Wave spectrum NONE     does not exist");
}

TEST_F(Change, UserTable) {
    Named("US", "Old");
    Vector("Freq", {0.4f, 0.6f});
    Vector("Dens", {1, 2});
    std::int32_t status = -9;
    CREUSR(status);
    Text("Descr", "New");
    // Given out of order: after sorting, 0.3, 0.5 and 0.9 carry the densities 2, 3 and 1.
    Vector("Freq", {0.9f, 0.3f, 0.5f});
    Vector("Dens", {1, 2, 3});
    CHAUSR(status);
    EXPECT_EQ(status, 0);
    Record r = Stored("US");
    EXPECT_EQ(r.line1, "New");
    EXPECT_EQ(r.w, (std::vector<float>{0.3f, 0.5f, 0.9f}));
    EXPECT_EQ(r.par[0], 3.0f);
    Issued();
    Text("Descr", "Emptied");
    Vector("Freq", {});
    Vector("Dens", {});
    CHAUSR(status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"** All wave frequencies removed", "The wave spectrum is not changed"}));
    r = Stored("US");
    EXPECT_EQ(r.line1, "New");
    EXPECT_EQ(r.s, (std::vector<float>{2, 3, 1}));
}

}  // namespace
}  // namespace quillane::sptest
