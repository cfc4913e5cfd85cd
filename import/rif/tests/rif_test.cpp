// Tests of the import of a results interface file: one file written as KIN, KIF and KIU gives
// the same data set; the body record, settings, wave directions and transfer functions in
// ascending order whatever the file's order; the names of composed transfer functions; global
// matrices with their total damping; second-order lists over every frequency pair; and the
// refusals of bad files and bad mode counts.
#include <fstream>
#include <sstream>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "import/rif/rifint.h"
#include "import/rif/tests/rif_fixture.h"
#include "shell/results/results.h"

namespace quillane::riftest {
namespace {

// Transfer fills a data set from a file that Write has made; Digest then reads it back as text, so
// that a test can compare whole data sets or search for single lines. The calls in Digest take no
// data set number, so it has to run before MakeCurrent turns to another data set.
class Import : public RifSession {
protected:
    // Opens the file, transfers body 1 (conditions 1..) into the new data set d and its matrices.
    static std::int32_t Transfer(std::string_view kind, const std::string& name, std::int32_t d,
                                 std::vector<float> speeds = {5.0f}) {
        NewDataSetDirectory(d, true);
        std::int32_t slot = 0, st = -99;
        RIFOPN("", name, kind, slot, st);
        // Keeps an opening failure apart from the body's own status: -1 from RIFOPN comes back as
        // 99, -1 from RIFBOD as -1.
        if (st != 0) return 100 + st;
        std::vector<std::int32_t> conditions(speeds.size());
        for (std::size_t c = 0; c < speeds.size(); ++c) conditions[c] = static_cast<std::int32_t>(c + 1);
        RIFBOD("BODY1", "The body", 1, static_cast<std::int32_t>(speeds.size()), speeds.data(), conditions.data(),
               9.81f, 1025.0f, 250.0f, st);
        std::int32_t ignored = 0;
        // Matrices are read only after the body has succeeded, and their status is dropped: the
        // result is that of RIFBOD alone.
        if (st == 0) RIFMAT(1, 1, 1, 1, 250.0f, 0, ignored);
        std::int32_t closed = 0;
        // The closing gets a status of its own so that it cannot overwrite st, and it also runs
        // after a failed body.
        CLOS73(0, closed);
        return st;
    }
    // About 0.16, from the default speed of Transfer and the length 100 that BodyRecords writes.
    // Change either and the look-ups in Digest ask for another Froude number than the one stored.
    static float Froude() { return 5.0f / std::sqrt(100.0f * 9.81f); }

    // Everything stored for the names, as text, for comparisons between data sets.
    static std::string Digest() {
        // The stream's default of six significant digits hides rounding in the last bits: 1.0f -
        // 0.8f prints as 0.2.
        std::ostringstream out;
        for (const char* name : {"FORCE1", "FORCE6", "SURGE", "YAW", "PRES1", "PVE13", "ELEV1", "PRES2", "ELEV2"}) {
            std::vector<float> f(1001), re(1001), im(1001);
            for (float direction : {0.0f, 90.0f}) {
                std::int32_t n = 0, st = 0;
                RSTRDG(name, direction, Froude(), n, f.data(), re.data(), im.data(), st);
                // The status is part of the line, so a name that is not stored is compared as
                // well, and a test can look for its -1.
                out << name << ' ' << direction << ' ' << st << ':';
                for (std::int32_t i = 0; i < n; ++i) out << ' ' << f[i] << '/' << re[i] << '/' << im[i];
                out << '\n';
            }
        }
        for (const char* kind : {"BODYMASS", "ADDMASS", "POTENTIA", "VISCOUS", "RESTORIN", "ANCHORIN", "DAMPING"}) {
            std::vector<float> freqs(1001), m(36);
            std::int32_t count = 1001, st = 0;
            RSMACF("        ", kind, count, freqs.data(), st);
            out << kind << ' ' << st << ':';
            // count goes in as the buffer size, 1001, so the loop tests st too; after a failure it
            // need not be a number of frequencies.
            for (std::int32_t i = 0; i < count && st == 0; ++i) {
                std::int32_t rows = 6, columns = 6, got = 0;
                RSMADG("        ", kind, freqs[i], rows, columns, m.data(), got);
                // The first and last of the 36 elements. OneBody fills a matrix with scale +
                // element index, so they should be scale and scale + 35.
                out << ' ' << freqs[i] << '=' << m[0] << ',' << m[35];
            }
            out << '\n';
        }
        for (const char* name : {"FRCDIF1", "FRCDIF6", "ELVD1"}) {
            std::vector<float> f1(40000), f2(40000), re(40000), im(40000);
            std::int32_t n = 0, st = 0;
            // OneBody stores its second order for heading pair (1, 2), which is 90 degrees first
            // and 0 second; the order of the two arguments matters.
            RS2TDG(name, 90.0f, 0.0f, Froude(), n, f1.data(), f2.data(), re.data(), im.data(), st);
            out << name << ' ' << st << ':';
            for (std::int32_t i = 0; i < n; ++i) out << ' ' << f1[i] << ',' << f2[i] << '=' << re[i] << '/' << im[i];
            out << '\n';
        }
        return out.str();
    }
};

TEST_F(Import, OneFileAsKinKifAndKiuGivesTheSameDataSet) {
    std::vector<std::string> digests;
    std::int32_t d = 2;
    for (const char* kind : {"KIN", "KIF", "KIU"}) {
        SCOPED_TRACE(kind);
        Write(kind, std::string("one") + kind, OneBody());
        // The kind is padded with blanks to 20 characters, so RIFOPN has to accept a padded kind
        // here.
        ASSERT_EQ(Transfer(std::string(kind) + std::string(17, ' '), std::string("one") + kind, d), 0) << Joined();
        digests.push_back(Digest());
        MakeCurrent(1);
        ++d;
    }
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_EQ(digests[0], digests[2]);
    const std::string& got = digests[0];
    // Ascending directions and frequencies though the file holds them in descending order;
    // excitation forces real (flag 0), motions complex.
    EXPECT_NE(got.find("FORCE1 0 0: 0.2/121.2/0 0.6/121.6/0 1/122/0\n"), std::string::npos) << got;
    // The force is 100 * body + 10 * heading + frequency + mode. At 90 degrees, heading 1, that is
    // 100 + 10 + 0.2 + 1 = 111.2; at 0 degrees, heading 2, it is 121.2.
    EXPECT_NE(got.find("FORCE1 90 0: 0.2/111.2/0 0.6/111.6/0 1/112/0\n"), std::string::npos) << got;
    // Yaw is mode 6, with the real part 6 * frequency and the imaginary part -frequency: 1.2 and
    // -0.2 at 0.2.
    EXPECT_NE(got.find("YAW 0 0: 0.2/1.2/-0.2 0.6/3.6/-0.6 1/6/-1\n"), std::string::npos) << got;
    // A field point on the surface gets its elevation (pressure / (g rho)); one below does not.
    EXPECT_NE(got.find("ELEV1 0 0: 0.2/3/0 0.6/2/0 1/1/0\n"), std::string::npos) << got;
    // 5 and 6 are the last pair of the six values that follow the pressure in the WFLUIDKN record.
    EXPECT_NE(got.find("PVE13 0 0: 0.2/5/6"), std::string::npos) << got;
    EXPECT_NE(got.find("PRES2 0 0: 0.2/"), std::string::npos) << got;
    EXPECT_NE(got.find("ELEV2 0 -1:"), std::string::npos) << got;
    // Matrices: one added-mass record per frequency; total damping = potential + viscous at each
    // potential-damping frequency.
    EXPECT_NE(got.find("ADDMASS 0: 1=200,235 0.6=300,335\n"), std::string::npos) << got;
    // Matrix frequencies stay in the order of the file, 1 before 0.2, unlike those of the transfer
    // functions.
    EXPECT_NE(got.find("POTENTIA 0: 1=10,45 0.2=20,55\n"), std::string::npos) << got;
    // The viscous matrix runs from 0.5 to 35.5 and is added at both frequencies: 10 + 0.5 = 10.5
    // and 45 + 35.5 = 80.5 at frequency 1.
    EXPECT_NE(got.find("DAMPING 0: 1=10.5,80.5 0.2=20.5,90.5\n"), std::string::npos) << got;
    // A matrix whose reference word is 0 is listed under frequency 0.
    EXPECT_NE(got.find("ANCHORIN 0: 0=8,43\n"), std::string::npos) << got;
    // Second order: n_f x n_f entries, the missing frequency pair zero.
    EXPECT_NE(got.find("FRCDIF1 0: 1,1=11.1/-1 0.6,1=21.1/-1 0.2,1=31.1/-1 1,0.6=12.1/-1 0.6,0.6=22.1/-1 "
                       "0.2,0.6=32.1/-1 1,0.2=13.1/-1 0.6,0.2=23.1/-1 0.2,0.2=0/0\n"),
              std::string::npos)
        << got;
    // The W2FLUDIF record of pair (1, 1) ends in k + l = 2 and a 5. The value comes back as real,
    // without the 5.
    EXPECT_NE(got.find("ELVD1 0: 1,1=2/0 "), std::string::npos) << got;

    // Settings at the data set's element and the wave directions in "Common Data".
    std::int32_t n = 0, st = 0, speeds = 0;
    // Data set 2 is the one filled in the first round, from the KIN file.
    DAGEIA("FORWARD SPEED", 1, 2, n, &speeds, st);
    EXPECT_EQ(speeds, 1);
    float low = 0, high = 0, length = 0;
    DAGERA("LOWER FREQ", 1, 2, n, &low, st);
    DAGERA("UPPER FREQ", 1, 2, n, &high, st);
    DAGERA("CHAR LENGTH", 1, 2, n, &length, st);
    EXPECT_FLOAT_EQ(low, 0.2f);
    EXPECT_FLOAT_EQ(high, 1.0f);
    EXPECT_FLOAT_EQ(length, 100.0f);
    for (float direction : {0.0f, 90.0f}) {
        // The buffers are handed over blank at full width, which is why the statistics compare
        // equal to NONE with four blanks after it.
        std::string text(72, ' '), statistics(8, ' ');
        float probability = -1;
        RSFWDG("GET", direction, text, probability, statistics, st);
        EXPECT_EQ(st, 0) << direction;
        EXPECT_EQ(statistics, "NONE    ");
    }
    EXPECT_TRUE(Said("Number of wave directions found ..... : 2")) << Joined();
    EXPECT_TRUE(Said("Number of wave frequencies found .... : 3")) << Joined();
    EXPECT_TRUE(Said("2nd order responses found ...")) << Joined();
    EXPECT_EQ(RsImport().modes, 6);
}

// The mode count of WBODY word 33: 32 words give 6; 12.4 gives 12; 99 is the most; 99.5 and 0
// are refused with nothing stored.
TEST_F(Import, TheModeCountComesFromWbodyAndIsBounded) {
    struct Case {
        std::vector<float> tail;   // words 33 on
        std::int32_t status, modes;
    };
    const Case cases[] = {{{}, 0, 6}, {{12.4f}, 0, 12}, {{99.0f}, 0, 99}, {{99.5f}, -1, -1}, {{0.0f}, -1, -1}};
    std::int32_t d = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(d);
        // These are words 2 to 32, so with an empty tail the record has no word 33 and the default
        // of 6 applies.
        std::vector<float> wbody = {1, 100};
        for (int k = 4; k <= 32; ++k) wbody.push_back(1.0f);
        for (float w : c.tail) wbody.push_back(w);
        const std::string name = "modes" + std::to_string(d);
        Write("KIN", name, {R("WBODCON", {1, 1, 1, 1, 1, 0}), R("WBODY", wbody)});
        // Set to -1 before each transfer, so that a refused count shows as an untouched -1 and not
        // as the count of the case before.
        RsImport().modes = -1;
        Messages().clear();
        EXPECT_EQ(Transfer("KIN", name, d, {0.0f}), c.status);
        EXPECT_EQ(RsImport().modes, c.modes);
        EXPECT_EQ(Said("Error when reading WBODY card"), c.status != 0) << Joined();
        // Counts the records in the table of bodies: one after a transfer that succeeded, none
        // after a refused one.
        std::int32_t idtab = 0, idfld = 0, kind = 0, st = 0, records = -1;
        DSFLID("BOD", idtab, idfld, kind, st);
        DSNREC(idtab, records);
        EXPECT_EQ(records, c.status == 0 ? 1 : 0);
        MakeCurrent(1);
        ++d;
    }
}

TEST_F(Import, ForwardSpeedIsMinusOneOneOrTheConditionCount) {
    struct Case {
        std::vector<float> speeds;
        std::int32_t expected;
    };
    // A single speed of 0 gives -1 and a single other speed 1; with several speeds it is their
    // number, a zero among them included.
    const Case cases[] = {{{0.0f}, -1}, {{5.0f}, 1}, {{0.0f, 2.0f, 4.0f}, 3}};
    std::int32_t d = 2;
    for (const Case& c : cases) {
        const std::string name = "speed" + std::to_string(d);
        Write("KIN", name, {R("WBODCON", {1, 1, 1, 1, 1, 0})});
        ASSERT_EQ(Transfer("KIN", name, d, c.speeds), 0);
        std::int32_t n = 0, st = 0, value = 0;
        DAGEIA("FORWARD SPEED", 1, d, n, &value, st);
        EXPECT_EQ(value, c.expected) << d;
        float low = 0;
        DAGERA("LOWER FREQ", 1, d, n, &low, st);
        // The lower limit starts at 1.0e8 to be reduced by the frequencies that are read. This
        // file has none, so the start value is what gets stored.
        EXPECT_FLOAT_EQ(low, 1.0e8f) << "no result record read";
        MakeCurrent(1);
        ++d;
    }
}

TEST_F(Import, ComposedNamesOfSectionsPanelsPointsAndModes) {
    std::vector<Rec> r = {R("WBODCON", {1, 1, 1, 1, 1, 0})};
    for (int f = 1; f <= 2; ++f)
        r.push_back(R("WDRESREF", {static_cast<float>(f), 1, 2, 1, 1, 0, 2, static_cast<float>(f), 0.5f * static_cast<float>(f)}));
    // Section number 12 is the last value. The names join it with the component: SECL121 is
    // component 1, a force, and SECL124 component 4, a moment.
    r.push_back(R("WSECTION", {1, 1, 1, 12}));
    r.push_back(R("WRMPOINT", {1, 1, 4, 5, 6}));
    for (int f = 1; f <= 2; ++f) {
        const float fr = static_cast<float>(f);
        r.push_back(R("W1SFORCE", {1, 1, fr, 0, 1, 2, 3, 4, 5, 6}));
        r.push_back(R("W1PANPRE", {1, fr, 1, 0, 0, 7, 0, 25, 1}));
        // A panel number of four digits gives the shorter form P2P1234, without the S that PS1P25
        // has.
        r.push_back(R("W1PANPRE", {1, fr, 2, 0, 0, 8, 0, 1234, 2}));
        r.push_back(R("W1RELMOT", {1, fr, 1, 0, 9}));
        // Number 101, kind 7 and component 1 make the text FX_Node_101, the same values as in the
        // first case of the test of RIFRVN; the name itself is just GRES1.
        r.push_back(R("WGRESPON", {1, 1, fr, 0, 101, 7, 1, 0, 3.5f}));
    }
    Write("KIN", "names", r);
    ASSERT_EQ(Transfer("KIN", "names", 2, {0.0f}), 0) << Joined();
    struct Expect {
        const char* name;
        const char* type;
        const char* text;
    };
    const Expect expected[] = {
        {"SECL121", "SECTIONAL-FORCE", "Sectional force in section  12"},
        {"SECL124", "SECTIONAL-FORCE", "Sectional moment in section 12"},
        {"PS1P25", "PANEL-PRESSURE", "Pressure on panel 25 on symmetry part 1"},
        {"P2P1234", "PANEL-PRESSURE", "Pressure on panel 1234 on symmetry part 2"},
        {"RM-Z1", "RELATIVE-MOTION", "Relative motion in Z calculated in point RMPT1"},
        {"GRES1", "GENERAL-RESPONSE", "FX_Node_101"},
    };
    for (const Expect& e : expected) {
        // Blank buffers of fixed width, as the call fills them in place; the comparisons below
        // trim the padding.
        std::string type(16, ' ');
        std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
        std::int32_t cpx = 0, st = 0;
        float depth = 0;
        RSTRCC("GET", e.name, type, text, cpx, depth, st);
        ASSERT_EQ(st, 0) << e.name;
        EXPECT_EQ(rif::Trim(type), e.type) << e.name;
        EXPECT_EQ(rif::Trim(text[0]), e.text) << e.name;
        EXPECT_EQ(rif::Trim(text[1]), "Angular Frequency (rad/s)");
    }
    std::string text(72, ' ');
    float xyz[3] = {};
    std::int32_t st = 0;
    RSRMPG("RMPT1", text, xyz, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(rif::Trim(text), "Relative motion point");
    EXPECT_FLOAT_EQ(xyz[2], 6.0f);

    struct Mode {
        std::int32_t j;
        const char *force, *force_text, *motion, *motion_text;
    };
    // These names come from the mode number alone, without the file. The texts are compared to the
    // letter: a blank stands before the number in the force text but not in the motion text.
    const Mode modes[] = {{7, "FRC_M7", "First order excitation force for mode 7", "MOT_M7", "Body motion for mode7"},
                          {12, "FRC_M12", "First order excitation force for mode 12", "MOT_M12", "Body motion for mode12"}};
    for (const Mode& m : modes) {
        EXPECT_EQ(rif::ExcitationName(m.j).name, m.force);
        EXPECT_EQ(rif::ExcitationName(m.j).text, m.force_text);
        EXPECT_EQ(rif::MotionName(m.j).name, m.motion);
        EXPECT_EQ(rif::MotionName(m.j).text, m.motion_text);
    }
}

TEST_F(Import, GeneralResponseNamesDescribeTheVariable) {
    struct Case {
        std::int32_t kind, component, first, second;
        const char* text;
    };
    // Kind 0 falls back to the general text. Component 99 has no name of its own, so kinds 2 and 6
    // give a text for the whole quantity, with the node or element still in it.
    const Case cases[] = {
        {7, 1, 101, 0, "FX_Node_101"},
        {1, 2, 12, 0, "Dis_Y_Node_12"},
        {4, 1, 5, 3, "SIGXX_Element_5_StrPt_3"},
        {0, 1, 1, 1, "General response variable"},
        {2, 99, 12, 0, "Disp_Node_12"},
        {6, 99, 4, 2, "Force_Element_4_Section_2"},
    };
    for (const Case& c : cases) {
        std::string text(72, ' ');
        RIFRVN(c.kind, c.component, c.first, c.second, text);
        // The text has to keep its full width of 72, whatever the length of the name put into it.
        EXPECT_EQ(text.size(), 72U);
        EXPECT_EQ(rif::Trim(text), c.text) << c.kind;
    }
}

TEST_F(Import, OpeningFailuresAreReported) {
    { std::ofstream empty("empty.KIN"); }
    // The last argument leaves out the IEND record, so this sequential file stops after its data.
    // Opening it must fail, though no message is asked for.
    Write("KIF", "noend", {R("WBODCON", {1, 1, 1, 1, 1, 0})}, false);
    struct Case {
        const char* name;
        const char* kind;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {"empty", "KIN", {"Cannot open Results Interface File", "empty.KIN"}},
        {"missing", "KIF", {"Cannot open Result Interface File", "missing.KIF"}},
        {"x", "ABC", {"Result file ABC type does not exist"}},
        {"noend", "KIF", {}},
    };
    for (const Case& c : cases) {
        Messages().clear();
        std::int32_t slot = 0, st = 0;
        RIFOPN("", c.name, c.kind, slot, st);
        EXPECT_EQ(st, -1) << c.name;
        // The slot is set to 1 even when the opening fails.
        EXPECT_EQ(slot, 1);
        for (const char* line : c.lines) EXPECT_TRUE(Said(line)) << line << "\n" << Joined();
        // Closes whatever the failed opening left behind before the next case; the status is of no
        // interest.
        std::int32_t closed = 0;
        CLOS73(0, closed);
    }
}

// A record longer than the copy buffer is left out of the copy and reported; the rest arrives.
TEST_F(Import, ARecordTheSourceCannotDeliverIsReported) {
    // The first value is set to 1 and the rest is only bulk: with its length word the record has
    // 100006 words.
    std::vector<float> big(100005, 1.0f);
    big[0] = 1;
    Write("KIU", "long", {R("WBODCON", {1, 1, 1, 1, 1, 0}), R("IDENT", big), R("WBODCON", {2, 2, 1, 1, 1, 0})});
    std::int32_t slot = 0, st = -99;
    RIFOPN("", "long", "KIU", slot, st);
    // A record that is left out does not fail the opening; the message is the only sign of it.
    EXPECT_EQ(st, 0) << Joined();
    EXPECT_TRUE(Said("Record IDENT    of the Result Interface File is not copied, read status  7304")) << Joined();
    // The second WBODCON stands after the long record, so a count of 2 shows that the copying went
    // on past it.
    EXPECT_EQ(rif::RecordCount("WBODCON"), 2);
}

TEST_F(Import, InconsistentSecondOrderReferencesStopTheBodyAfterItsFirstOrder) {
    // OneBody uses references 1 to 14, so the added 20 does not collide with them.
    std::vector<Rec> r = OneBody();
    // A second-order reference naming heading 5 of 2.
    r.push_back(R("WDRESREF", {20, 2, 4, 1, 5, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0}));
    Write("KIN", "badqtf", r);
    EXPECT_EQ(Transfer("KIN", "badqtf", 2), -1);
    EXPECT_TRUE(Said("Error when processing WDRESREF cards for QTFs. Indices not consistent to"))
        << Joined();
    EXPECT_FALSE(Said("Number of wave directions found")) << Joined();
    // The first order was stored before the references were checked and stays in place, while
    // nothing of the second order is there.
    EXPECT_TRUE(EFEXIS("TRC.NAM", " ", "FORCE1  "));
    EXPECT_FALSE(EFEXIS("2TC.NAM", " ", "FRCDIF1 "));
}

TEST_F(Import, SecondOrderDataTooLargeToHoldLeaveTheFirstOrder) {
    Write("KIN", "big", OneBody());
    // Low enough that the W2EXFDIF data do not fit. The limit outlives the call, so it is raised
    // again right after the transfer, ahead of the checks, to keep it from reaching other tests.
    RifSetSecondOrderLimit(64);
    const std::int32_t st = Transfer("KIN", "big", 2);
    RifSetSecondOrderLimit(std::size_t{1} << 30);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(Said("Second order data of W2EXFDIF are too large to hold; they are not transferred")) << Joined();
    EXPECT_TRUE(EFEXIS("TRC.NAM", " ", "FORCE1  "));
    std::vector<float> f1(40000), f2(40000), re(40000), im(40000);
    // got starts at 0, so the look-up itself has to report that the function is not there.
    std::int32_t n = 0, got = 0;
    RS2TDG("FRCDIF1", 90.0f, 0.0f, Froude(), n, f1.data(), f2.data(), re.data(), im.data(), got);
    EXPECT_NE(got, 0);
}

TEST_F(Import, MoreHeadingsThanTheLimitFailTheBody) {
    struct Case {
        int headings;
        std::int32_t status;
    };
    std::int32_t d = 2;
    // The two sides of the limit: 360 headings are accepted, one more is refused.
    for (const Case c : {Case{360, 0}, Case{361, -1}}) {
        SCOPED_TRACE(c.headings);
        std::vector<Rec> r = {R("WGLOBDEF", {9.81f, 1025.0f, 1, 250.0f})};
        // Headings are 0.99 degrees apart, so even the 361st, at 356.4 degrees, stays below a full
        // turn and does not fall together with the first.
        for (int h = 1; h <= c.headings; ++h)
            r.push_back(R("WDRESREF", {static_cast<float>(h), 1, 2, 1, static_cast<float>(h),
                                       static_cast<float>(h - 1) * 0.0174533f * 0.99f, 2, 1, 0.5f}));
        // The body's results refer to references 1 to 6, which are here the first six headings,
        // each at frequency 0.5.
        for (Rec& b : BodyRecords(1, 1, 0.0f)) r.push_back(std::move(b));
        const std::string name = "heads" + std::to_string(c.headings);
        Write("KIN", name, r);
        Messages().clear();
        EXPECT_EQ(Transfer("KIN", name, d, {0.0f}), c.status);
        // Both messages are tested in both directions: the refusal must be absent at 360 headings,
        // and the summary absent at 361.
        EXPECT_EQ(Said("holds more wave directions than the 360 a"), c.status != 0) << Joined();
        EXPECT_EQ(Said("Number of wave directions found ..... : 360"), c.status == 0) << Joined();
        MakeCurrent(1);
        ++d;
    }
}

}  // namespace
}  // namespace quillane::riftest
