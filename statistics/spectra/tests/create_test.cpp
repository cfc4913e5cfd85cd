// Creating parametric wave spectra: single spectra, full ranges and spectra over a scatter
// diagram, the stored records, the messages and the refusals.
#include "statistics/spectra/tests/spectra_fixture.h"

namespace quillane::sptest {
namespace {

using Lines = std::vector<std::string>;

// Creates spectra from dialog items and compares the stored records, the status and the issued
// lines. The first argument of a creator picks the mode: 1 a full range, 2 a scatter diagram, 3 a
// single spectrum; CREJON takes the input form as a second one. Families are named from a prefix
// and a running number, and Periods reads such a family back. Items stay set within a test, so a
// later case often sets just the ones that change, and Told or Issued must empty the message list
// before the next message check.
class Create : public SpectraTest {
protected:
    static std::vector<float> Periods(const char* prefix, int n) {
        std::vector<float> tz;
        // at() throws when a member is missing, because Stored then returns an empty par; par[2]
        // is the member's Tz.
        for (int k = 1; k <= n; ++k) tz.push_back(Stored(std::string(prefix) + std::to_string(k)).par.at(2));
        return tz;
    }
};

TEST_F(Create, SinglePiersonMoskowitz) {
    Named("PM48", "North Atlantic");
    Reals({{"PHs", 4.0f}, {"PTz", 8.0f}});
    std::int32_t status = -9;
    CREPMS(3, status);
    EXPECT_EQ(status, 0);
    const Record r = Stored("PM48");
    EXPECT_EQ(r.type, "WAV-SPC-PM");
    EXPECT_EQ(r.line1, "North Atlantic");
    // The point count comes first, then Hs and Tz as entered; the fourth value is derived from Tz.
    // The comparison is exact.
    EXPECT_EQ(r.par, (std::vector<float>{1001.0f, 4.0f, 8.0f, 0.5576327f}));
    ASSERT_EQ(r.w.size(), 1001U);
    EXPECT_FLOAT_EQ(r.w.front(), 0.2f);
    EXPECT_FLOAT_EQ(r.w.back(), 2.2f);
    std::vector<float> s(1001);
    float hs = 4, tz = 8, alpha = 0, wp = 0;
    std::int32_t ierr = 0;
    // Evaluates the ordinates directly at the stored frequencies; exact equality means the creator
    // must pass the same Hs, Tz and gravity.
    WAVESP(1, 1001, r.w.data(), s.data(), hs, tz, alpha, wp, 0, 0, 0, 0, 9.81f, ierr);
    EXPECT_EQ(r.s, s);
    EXPECT_EQ(Told(), (Lines{"Created Pierson Moskowitz spectrum PM48 with Hs = 4.0 and Tz = 8.0"}));
    EXPECT_EQ(Current(), 1);
}

// Full ranges: the last value is cut to the maximum; equal ends give one spectrum.
TEST_F(Create, FullRangeValues) {
    const struct {
        float from, to, step;
        // From 4 in steps of 2.5 the values run 4, 6.5, 9, and 11.5 is cut to 10. A step of 2
        // lands on 10 itself, which must not appear twice.
        std::vector<float> periods;
    } cases[] = {{4, 10, 2.5f, {4, 6.5f, 9, 10}}, {4, 10, 2, {4, 6, 8, 10}}, {5, 5, 1, {5}}};
    int family = 0;
    for (const auto& c : cases) {
        // Each case needs its own prefix, since a name already in use refuses the whole family.
        const std::string name = "R" + std::to_string(++family);
        Named(name.c_str());
        Reals({{"JTzMin", c.from}, {"JTzMax", c.to}, {"JTInc", c.step},
               {"JFHGam", 3.3f}, {"JFHSiA", 0.07f}, {"JFHSiB", 0.09f}});
        std::int32_t status = -9;
        CREJON(1, 1, status);
        EXPECT_EQ(status, 0);
        const int n = static_cast<int>(c.periods.size());
        EXPECT_EQ(Periods(name.c_str(), n), c.periods) << name;
        // One number past the end must be free, which catches a family with a member too many.
        EXPECT_TRUE(Stored(name + std::to_string(n + 1)).type.empty()) << name;
    }
}

TEST_F(Create, JonswapFamilyNamesLinesAndMessages) {
    AddFunction("NORT3", "WAV-SPR-COS2");   // the third name is taken: the family is refused whole
    Named("NORTHSEA", "Winter storms of the northern North Sea");
    Reals({{"JTzMin", 4}, {"JTzMax", 10}, {"JTInc", 2.5f}, {"JFHGam", 3.3f}, {"JFHSiA", 0.07f}, {"JFHSiB", 0.09f}});
    std::int32_t status = -9;
    CREJON(1, 1, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"** Cannot create wave spectrum NORT3", "The name has already been used."}));
    EXPECT_TRUE(Stored("NORT1").type.empty());
    // NORT4 comes after the taken name and NORT1 before it; both missing shows that the names are
    // checked before anything is stored.
    EXPECT_TRUE(Stored("NORT4").type.empty());
    EXPECT_EQ(Stored("NORT3").type, "WAV-SPR-COS2");
    // Only the name and description are set again; the range and the shape values are still those
    // of the refused attempt.
    Named("SOUTHSEA", "Winter storms of the northern North Sea");
    CREJON(1, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Told(), (Lines{"Creating full range of Jonswap spectra named from",
                               "SOUT1 (Tz = 4.0) to SOUT4 (Tz = 10.0)"}));
    const Record first = Stored("SOUT1");
    EXPECT_EQ(first.type, "WAV-SPC-JONSWAP");
    // The description is cut to 25 characters to leave room for the member's period.
    EXPECT_EQ(first.line1, "Winter storms of the nort: Tz = 4.0");
    ASSERT_EQ(first.par.size(), 9U);
    EXPECT_EQ(first.par[1], 1.0f);
    EXPECT_EQ(first.par[8], 1.0f);
    EXPECT_EQ(Stored("SOUT3").type, "WAV-SPC-JONSWAP");
    EXPECT_EQ(Stored("SOUT4").par[2], 10.0f);
    // A blank description, the Alpha-OmegaP form: alpha 1 in every member.
    Named("AB");
    Reals({{"JOmPMin", 0.5f}, {"JOmPMax", 0.6f}, {"JAInc", 0.1f}, {"JFAGam", 3.3f}, {"JFASiA", 0.07f}, {"JFASiB", 0.09f}});
    // Form 2 steps the peak frequency, so 0.5 to 0.6 by 0.1 gives two members.
    CREJON(1, 2, status);
    EXPECT_EQ(status, 0);
    const Record ab = Stored("AB2");
    // With a blank description the line is the label alone, without a leading colon.
    EXPECT_EQ(ab.line1, "Omega P = 0.6");
    EXPECT_EQ(ab.par[4], 1.0f);
    EXPECT_EQ(ab.par[3], 0.6f);
    EXPECT_EQ(ab.par[8], 2.0f);
    EXPECT_GT(ab.par[1], 0.0f);
}

TEST_F(Create, SingleMembersStoreTheirLayouts) {
    std::int32_t status = -9;
    Named("G1");
    Reals({{"GHs", 3}, {"GTz", 7}, {"GSL", 5}, {"GSN", 4}});
    CREGAM(3, status);
    EXPECT_EQ(status, 0);
    // GSL and GSN go to par[4] and par[5]; par[0] and par[3] are stored as 0 for this type.
    EXPECT_EQ(Stored("G1").par, (std::vector<float>{0, 3, 7, 0, 5, 4}));
    Named("T1");
    Text("Version", "Simplified");
    Reals({{"THs", 4}, {"TTp", 10}});
    CRETOR(3, status);
    EXPECT_EQ(status, 0);
    const Record t = Stored("T1");
    EXPECT_EQ(t.type, "WAV-SPC-TH");
    EXPECT_EQ(t.par[4], 10.0f);
    EXPECT_EQ(t.par[5], 5.0f);
    // The peak frequency follows from the period: 2 pi / 10 = 0.628.
    EXPECT_FLOAT_EQ(t.par[3], 0.62831855f);
    Named("O1");
    Reals({{"OHHss", 2}, {"OHTps", 12}, {"OHShs", 3}, {"OHHsw", 3}, {"OHTpw", 7}, {"OHShw", 1}});
    CREOCH(3, status);
    EXPECT_EQ(status, 0);
    const Record o = Stored("O1");
    // The six entered values follow in dialog order from par[3]; the three slots before them are
    // skipped here.
    EXPECT_EQ(std::vector<float>(o.par.begin() + 3, o.par.end()), (std::vector<float>{2, 12, 3, 3, 7, 1}));
    Named("I1");
    Reals({{"IHs", 2}, {"IT1", 6}});
    CREISS(3, status);
    EXPECT_EQ(Stored("I1").par.size(), 4U);
    Issued();
    // Modes a type does not offer are refused without a message.
    for (auto create : {CREOCH, CRETOR}) {
        create(2, status);
        EXPECT_EQ(status, 1);
    }
    EXPECT_TRUE(Issued().empty());
}

TEST_F(Create, Refusals) {
    std::int32_t status = 0;
    // Inverted range.
    Named("INV");
    Reals({{"PTzMin", 9}, {"PTzMax", 8}, {"PInc", 1}});
    CREPMS(1, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"** Maximum Tz value must be greater or", "equal to minimum Tz value specified"}));
    // Non-positive increment.
    Reals({{"PTzMax", 10}, {"PInc", 0}});
    // PTzMin is still 9, so 9 to 10 is a valid range and the zero increment is the sole reason to
    // refuse.
    CREPMS(1, status);
    EXPECT_EQ(status, 1);
    // General Gamma needs L > 3.
    Reals({{"GHs", 3}, {"GTz", 7}, {"GSL", 3}, {"GSN", 4}});
    CREGAM(3, status);
    EXPECT_EQ(status, 1);
    // Torsethaugen outside the metre's gravity.
    Text("Version", "Full");
    Reals({{"THs", 4}, {"TTp", 10}});
    // Gravity in feet per second squared, which is how a length unit other than the metre is
    // recognised.
    DACHRC("GRAVITY", 32.174f);
    Issued();
    CRETOR(3, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"** Length unit is detected not being Meter!",
                               "Thorsethaugen spectrum can only be created when SI units is used!",
                               "Wave spectrum is not able to be created!"}));
    // More members than the digits left after the prefix can number.
    Named("ABCDEFGH");
    Reals({{"PTzMin", 1}, {"PTzMax", 2}, {"PInc", 0.0001f}});
    // The prefix is cut to ABCD, leaving four digits of an eight-character name, at most 9999
    // members; 1 to 2 by 0.0001 needs about 10001.
    CREPMS(1, status);
    EXPECT_EQ(status, 1);
    // Ordinates that overflow are not stored as if they were a spectrum.
    Named("HUGE");
    Reals({{"JAlp", 3e38f}, {"JOmP", 0.5f}, {"JSAGam", 3.3f}, {"JSASiA", 0.07f}, {"JSASiB", 0.09f}});
    Issued();
    // An alpha of 3e38 is just below the largest float, about 3.4e38, so scaling it into ordinates
    // overflows.
    CREJON(3, 2, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Told(), (Lines{"** Wave spectrum HUGE     not stored: its ordinates could not be evaluated"}));
    EXPECT_TRUE(Stored("HUGE").type.empty());
    // A missing item.
    BfResetAll();
    CREPMS(3, status);
    EXPECT_EQ(status, 1);
    for (const char* name : {"INV1", "INV", "ABCD1"}) EXPECT_TRUE(Stored(name).type.empty()) << name;
    EXPECT_EQ(Current(), 1);
}

TEST_F(Create, OverAScatterDiagram) {
    // Five cells but three distinct periods, out of order: the family must have one member per
    // period, ascending.
    Scatter("SC", {1.5f, 2.5f, 1.5f, 3.5f, 2.5f}, {5.5f, 4.5f, 6.5f, 5.5f, 6.5f});
    Text("Name", "SEA");
    Text("Descr", " ");
    Text("JSDNam", "SC");
    Reals({{"JSDGam", 3.3f}, {"JSDSiA", 0.07f}, {"JSDSiB", 0.09f}});
    std::int32_t status = -9;
    CREJON(2, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Periods("SEA", 3), (std::vector<float>{4.5f, 5.5f, 6.5f}));
    EXPECT_TRUE(Stored("SEA4").type.empty());
    EXPECT_EQ(Stored("SEA2").par[8], 0.0f);
    EXPECT_EQ(Told(), (Lines{"Creating full range of Jonswap spectra using the scatter diagram SC. The",
                               "spectra are named from SEA1 (Tz = 4.5) to SEA3 (Tz = 6.5)"}));
    // Over 25 distinct periods, a missing diagram: refused, nothing stored.
    std::vector<float> hs(26, 1.0f), tz;
    // 26 periods from 3.0 to 15.5, one more than a family over a diagram may have.
    for (int i = 0; i < 26; ++i) tz.push_back(3.0f + 0.5f * static_cast<float>(i));
    Scatter("WIDE", hs, tz);
    for (const char* diagram : {"WIDE", "NONE"}) {
        Text("Name", "W");
        Text("JSDNam", diagram);
        CREJON(2, 0, status);
        EXPECT_EQ(status, 1) << diagram;
        EXPECT_TRUE(Stored("W1").type.empty()) << diagram;
    }
}

// Each directory has its own range; a directory without one is refused.
TEST_F(Create, GridOfTheDirectoryOnEntry) {
    std::vector<float> lo{0.2f, 0.3f}, hi{2.2f, 1.3f};
    std::int32_t st = 0;
    // The fixture stored 50 entries per setting; they are deleted first, so that the shorter
    // arrays replace them whole.
    DADLRA("LOWER FREQ");
    DADLRA("UPPER FREQ");
    DAPURA("LOWER FREQ", 2, lo.data(), 1, st);
    DAPURA("UPPER FREQ", 2, hi.data(), 1, st);
    Enter(2);
    Named("D2");
    Reals({{"PHs", 2}, {"PTz", 6}});
    CREPMS(3, st);
    EXPECT_EQ(st, 0);
    // Creating must leave the caller in the directory it entered.
    EXPECT_EQ(Current(), 2);
    Enter(1);
    const Record r = Stored("D2");
    EXPECT_FLOAT_EQ(r.w.front(), 0.3f);
    EXPECT_FLOAT_EQ(r.w.back(), 1.3f);
    DADLRA("UPPER FREQ");
    // With a single entry directory 2 has a lower limit but no upper one.
    DAPURA("UPPER FREQ", 1, hi.data(), 1, st);
    Enter(2);
    Named("D3");
    // PHs and PTz are still set from D2, so the missing limit is what refuses this one.
    CREPMS(3, st);
    EXPECT_EQ(st, 1);
    Enter(1);
    EXPECT_TRUE(Stored("D3").type.empty());
}

}  // namespace
}  // namespace quillane::sptest
