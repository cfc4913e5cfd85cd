// Tests of the result access routines: the lookup rule (tolerances, first match, no wrap, the
// degree conversions, append and replace, the pair limit, handles per data set), each table
// family's stores, fetches and lists with their messages, the second-order set checks, point
// motion and the global matrices.
#include <cmath>
#include <numeric>

#include "eflib/eflib.h"
#include "shell/results/tests/model_fixture.h"

namespace quillane::shelltest {
namespace {

using Lines = std::vector<std::string>;

// A message as the log writer receives it: the first line after its severity's stars.
std::string Msg(int severity, const Lines& lines) {
    std::string s;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The blanks and stars fill five columns and one more blank follows, so the text starts in
        // column seven, where the six blanks of a continuation line also put it. Severity 2 gives
        // three blanks, two stars and a blank. A severity above 5 would make the count of blanks
        // negative, which the string constructor cannot take.
        if (i == 0) s += std::string(5 - severity, ' ') + std::string(severity, '*') + " ";
        else s += "      ";
        // The last line ends in a newline too, so an expected text matches a message that is
        // closed by one.
        s += lines[i] + "\n";
    }
    return s;
}

// The messages issued since the last call, joined.
std::string Taken() {
    std::string all;
    for (const std::string& m : Messages()) all += m;
    // Messages are handed over once. A test that checks a text must first take or clear what
    // earlier calls left, or the old text is joined in front of the new one.
    Messages().clear();
    return all;
}

// Each value is computed from the start and not from the one before, so rounding does not build up
// along the vector. Ramp(5, 10) gives 10, 11, 12, 13, 14, and a step of -1 counts downwards. n
// must not be negative, since it is converted to an unsigned size.
std::vector<float> Ramp(std::int32_t n, float from, float step = 1.0f) {
    std::vector<float> v(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = from + step * static_cast<float>(i);
    return v;
}

// Fixture for the access tests: a fresh model file with directory 1 as Common Data and an empty
// data set in directory 2, which is current when a test begins. The helpers work on whichever
// directory is current, so a test that changes it also changes where they store and fetch.
class Access : public ModelTest {
protected:
    // The order matters. The base class resets the engines before a file is opened, NewModel
    // leaves directory 1 current so that EFDPAR runs there, and NewDataSetDirectory(2) then moves
    // on to the data set. Clearing the messages last keeps the set-up's own output out of the
    // first text a test compares.
    void SetUp() override {
        ModelTest::SetUp();
        RsResetForTests();
        NewModel();
        // Status variables start at a value other than the expected one, here and in the helpers,
        // so a call that fails to set its status does not pass for a success.
        std::int32_t status = -1;
        EFDPAR(status);
        ASSERT_EQ(status, 0);
        NewDataSetDirectory(2);
        Messages().clear();
    }

    // Creates the control record of a first-order transfer function in the current directory. It
    // has to come before PutTrc for the same name, because RSTRDP does not create a name: it
    // answers -1 for an unknown one. The strings are filled to their fixed widths, 16 characters
    // for the type and 72 for a text line.
    static void NewTrc(std::string_view name) {
        std::string type = "BODY-MOTION     ";
        std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
        std::int32_t cpx = 1, status = -9;
        float depth = 100.0f;
        RSTRCC("PUT", name, type, text, cpx, depth, status);
        ASSERT_EQ(status, 0);
    }
    // Stores n frequencies 1, 2, ... with real parts from `real` on, imaginary parts their negatives.
    static std::int32_t PutTrc(std::string_view name, float dir, float fr, std::int32_t n, float real) {
        // With n = 5 and real = 10 the frequencies are 1 to 5, the real parts 10 to 14 and the
        // imaginary parts -10 to -14. Frequency 3 therefore holds 12 and -12, which lets a test
        // work out an expected value from the frequency alone.
        const auto f = Ramp(n, 1.0f), re = Ramp(n, real), im = Ramp(n, -real, -1.0f);
        // The count goes in a variable of its own because RSTRDP can change it: for an unknown
        // name it comes back as 0.
        std::int32_t count = n, status = -9;
        RSTRDP(name, dir, fr, count, f.data(), re.data(), im.data(), status);
        return status;
    }
    // Writes the second entry of the name's direction list in place, as another writer would;
    // the name's table and record for a later delete.
    static void OverwriteSecondDirection(const char* name, float degrees, std::int32_t& nam_tab, std::int32_t& rec) {
        std::int32_t nam = 0, dir_tab = 0, dir = 0, kind = 0, status = 0, ix = 0;
        DSFLID("TRC.NAM", nam_tab, nam, kind, status);
        DSFLID("TRC.DIR", dir_tab, dir, kind, status);
        // The search is by the name as the caller gives it, so callers pass it padded to eight
        // characters. When no record is found nothing is written, and callers must check that rec
        // is positive before they rely on the overwrite.
        DSFNDC(nam_tab, nam, name, ix, rec);
        if (rec <= 0) return;
        // Directions are stored in radians in single precision, so the degrees are converted
        // before the write; 60 becomes about 1.0472.
        float radians = degrees * 0.017453292f;
        std::int32_t one = 1;
        // The value goes straight through the database engine, not through a result access
        // routine. The access routines are not told of it and have to notice for themselves that a
        // pair index they read earlier is out of date.
        DEDYAR(JPUT, dir_tab, rec, dir, 2, one, &radians);
    }
    // What one fetch gave back. Status and count start at -9, a value none of the tests expects,
    // so an output left unset shows up in the comparison.
    struct Got {
        std::int32_t status = -9, count = -9;
        float first_real = 0.0f;
    };
    static Got GetTrc(std::string_view name, float dir, float fr) {
        // The arrays hold 1001 entries because that is the most a fetch returns, even where more
        // frequencies are stored; the test with 1200 stored frequencies depends on this size.
        std::vector<float> f(1001), re(1001), im(1001);
        Got g;
        RSTRDG(name, dir, fr, g.count, f.data(), re.data(), im.data(), g.status);
        g.first_real = re[0];
        return g;
    }
};

// ---------------------------------------------------------------- the lookup rule

TEST_F(Access, PairLookupCases) {
    NewTrc("HEAVE");
    // Stored in this order with a narrow tolerance, so that the first two become two pairs
    // that lie within the default tolerance of each other.
    DACHRC("TOLER DIR DEG", 0.001f);
    // The real parts of the four stores start at 10, 20, 30 and 40. The first real value of a
    // fetch thus tells which stored pair answered, which the direction alone could not show for
    // two pairs lying so close together.
    ASSERT_EQ(PutTrc("HEAVE", 0.0f, 0.0f, 5, 10.0f), 0);
    ASSERT_EQ(PutTrc("HEAVE", 0.004f, 0.0f, 5, 20.0f), 0);
    ASSERT_EQ(PutTrc("HEAVE", 359.9f, 0.0f, 5, 30.0f), 0);
    ASSERT_EQ(PutTrc("HEAVE", 90.0f, 0.1f, 5, 40.0f), 0);
    // From here on 0 and 0.004 lie within one tolerance of each other. A store at either would now
    // replace the first of them, so all stores have to be done before this line.
    DACHRC("TOLER DIR DEG", 0.005f);
    const struct {
        float dir, fr;
        std::int32_t status;
        float first_real;
    } cases[] = {
        {0.003f, 0.0f, 0, 10.0f},       // two pairs match: the first stored wins
        {0.004f, 0.0f, 0, 10.0f},       // even asked exactly for the second
        {0.0085f, 0.0f, 0, 20.0f},      // only the second lies within 0.005
        {-0.005f, 0.0f, 0, 10.0f},      // tolerance inclusive
        {0.0f, 0.0005f, 0, 10.0f},      // Froude tolerance inclusive
        {0.0f, 0.0006f, -1, 0.0f},
        {-0.1f, 0.0f, -1, 0.0f},        // 359.9 is not found as -0.1: no wrap
        {359.9f, 0.0f, 0, 30.0f},
        {90.0f, 0.1f, 0, 40.0f},
        {90.0f, 0.0f, -1, 0.0f},
        {0.0f, 0.1f, -1, 0.0f},
    };
    for (const auto& c : cases) {
        const Got g = GetTrc("HEAVE", c.dir, c.fr);
        EXPECT_EQ(g.status, c.status) << c.dir << " " << c.fr;
        // A hit returns the five stored frequencies, and a miss sets the count to 0 and does not
        // leave the caller's value in place.
        EXPECT_EQ(g.count, c.status == 0 ? 5 : 0) << c.dir << " " << c.fr;
        if (c.status == 0) {
            EXPECT_EQ(g.first_real, c.first_real) << c.dir << " " << c.fr;
        }
    }
    // The four misses in the table have each left a message. They are dropped so that the text
    // compared next comes from one fetch alone.
    Messages().clear();
    GetTrc("HEAVE", -0.1f, 0.0f);
    // A G field too narrow for the value shows asterisks, as the message module writes it.
    EXPECT_EQ(Taken(), Msg(2, {"Transfer function HEAVE   , for wave direction ********",
                               "and Froude number 0.00     does not exist.",
                               "No transfer function data returned"}));
}

TEST_F(Access, DirectionsGoThroughSinglePrecisionRadians) {
    NewTrc("HEAVE");
    ASSERT_EQ(PutTrc("HEAVE", 10.0f, 0.0f, 3, 1.0f), 0);
    float dirs[4], frs[4];
    std::int32_t nd = 0, nf = 0, status = -9;
    RSTRCL("HEAVE", nd, dirs, nf, frs, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(nd, 1);
    // The comparison is exact. Ten degrees lose their last digits on the way to radians and back
    // in single precision, and a change in the precision or the factor of either conversion can
    // shift this value. The loss is about a millionth of a degree.
    EXPECT_EQ(dirs[0], 9.999999f);
    EXPECT_EQ(GetTrc("HEAVE", 10.0f, 0.0f).status, 0);   // the tolerance absorbs it
}

TEST_F(Access, StoresReplaceAKnownPairWholeAndAppendANewOne) {
    NewTrc("HEAVE");
    ASSERT_EQ(PutTrc("HEAVE", 0.0f, 0.0f, 50, 1.0f), 0);
    ASSERT_EQ(PutTrc("HEAVE", 45.0f, 0.0f, 7, 2.0f), 0);
    // The second store for direction 0 is shorter than the first, 30 values over 50. The count of
    // 30 shows that no tail of the old data remains, and the fetch at 45 degrees shows that the
    // neighbouring pair kept its own 7 values.
    ASSERT_EQ(PutTrc("HEAVE", 0.0f, 0.0f, 30, 3.0f), 0);
    Got g = GetTrc("HEAVE", 0.0f, 0.0f);
    EXPECT_EQ(g.count, 30);
    EXPECT_EQ(g.first_real, 3.0f);
    g = GetTrc("HEAVE", 45.0f, 0.0f);
    EXPECT_EQ(g.count, 7);
    EXPECT_EQ(g.first_real, 2.0f);
    EXPECT_EQ(GetTrc("HEAVE   LONGER", 45.0f, 0.0f).count, 7);   // names compared on 8 characters
    // 1200 stored frequencies are fetched as 1001.
    ASSERT_EQ(PutTrc("HEAVE", 0.0f, 0.0f, 1200, 4.0f), 0);
    // The fetch is cut to 1001 without a message or an error; the empty text below holds that too.
    EXPECT_EQ(GetTrc("HEAVE", 0.0f, 0.0f).count, 1001);
    EXPECT_EQ(Taken(), "");
}

// A pair index read once is used again only while nothing was written in between: a direction
// overwritten in place, a new pair, and a name deleted and created again (whose record may take
// the old one's address) are all seen by the next fetch.
TEST_F(Access, AWriteBetweenTwoFetchesIsSeenByTheSecond) {
    NewTrc("HEAVE");
    ASSERT_EQ(PutTrc("HEAVE", 0.0f, 0.0f, 5, 10.0f), 0);
    ASSERT_EQ(PutTrc("HEAVE", 30.0f, 0.0f, 5, 20.0f), 0);
    EXPECT_EQ(GetTrc("HEAVE", 30.0f, 0.0f).first_real, 20.0f);

    std::int32_t nam_tab = 0, rec = -1;
    OverwriteSecondDirection("HEAVE   ", 60.0f, nam_tab, rec);
    ASSERT_GT(rec, 0);
    // The overwrite changed the direction but not the data behind it. The pair keeps its place in
    // the lists, so 30 is no longer found and 60 returns the values that were stored for 30. An
    // index kept from the fetch before the overwrite would give the opposite answers.
    EXPECT_EQ(GetTrc("HEAVE", 30.0f, 0.0f).status, -1);
    EXPECT_EQ(GetTrc("HEAVE", 60.0f, 0.0f).first_real, 20.0f);

    ASSERT_EQ(PutTrc("HEAVE", 90.0f, 0.0f, 5, 40.0f), 0);
    EXPECT_EQ(GetTrc("HEAVE", 90.0f, 0.0f).first_real, 40.0f);

    // The record found at the overwrite is still the one for HEAVE, since the store at 90 degrees
    // added to it and did not create another. Once it is deleted, rec must not be used again as
    // the address of the new record.
    DSDELR(nam_tab, rec);
    NewTrc("HEAVE");
    ASSERT_EQ(PutTrc("HEAVE", 45.0f, 0.0f, 5, 50.0f), 0);
    // The new record has one pair, at 45 degrees. A hit at 60 would mean that the index of the
    // deleted record was still in use.
    EXPECT_EQ(GetTrc("HEAVE", 60.0f, 0.0f).status, -1);
    EXPECT_EQ(GetTrc("HEAVE", 45.0f, 0.0f).first_real, 50.0f);
    Taken();
}

// The list of a variable and the reads of its pairs share the index they read: a fetch after a
// list gets the addresses the list did not read, a list after a fetch gets no addresses, and
// another variable or a write in between gets its own.
TEST_F(Access, AListAndTheFetchesAfterItShareTheIndex) {
    NewTrc("HEAVE");
    NewTrc("ROLL");
    ASSERT_EQ(PutTrc("HEAVE", 0.0f, 0.0f, 5, 10.0f), 0);
    ASSERT_EQ(PutTrc("HEAVE", 30.0f, 0.1f, 5, 20.0f), 0);
    ASSERT_EQ(PutTrc("ROLL", 0.0f, 0.0f, 5, 70.0f), 0);
    // Returns the distinct directions followed by the distinct Froude numbers in one vector, so a
    // single comparison covers both lists and their lengths. The room for 360 of each is the most
    // pairs a record can hold, so neither list can overflow.
    const auto list = [](const char* name) {
        std::vector<float> dirs(360), frs(360);
        std::int32_t nd = 0, nf = 0, status = -9;
        RSTRCL(name, nd, dirs, nf, frs, status);
        EXPECT_EQ(status, 0);
        dirs.resize(static_cast<std::size_t>(nd));
        frs.resize(static_cast<std::size_t>(nf));
        dirs.insert(dirs.end(), frs.begin(), frs.end());
        return dirs;
    };
    // Two pairs, (0, 0) and (30, 0.1), give two directions and then two Froude numbers. The
    // comparison with this vector is exact, which works because 30 degrees comes back unchanged
    // from radians, unlike 10 degrees.
    const std::vector<float> heave = {0.0f, 30.0f, 0.0f, 0.1f};
    EXPECT_EQ(list("HEAVE"), heave);
    EXPECT_EQ(GetTrc("HEAVE", 30.0f, 0.1f).first_real, 20.0f);
    EXPECT_EQ(GetTrc("HEAVE", 0.0f, 0.0f).first_real, 10.0f);
    EXPECT_EQ(list("HEAVE"), heave);
    float re = 0.0f, im = 0.0f;
    std::int32_t status = -9;
    RSTRDV("HEAVE", 30.0f, 0.1f, 2.0f, re, im, status);
    EXPECT_EQ(status, 0);
    // HEAVE's real parts at this pair start at 20 for frequency 1, so frequency 2 holds 21.
    EXPECT_EQ(re, 21.0f);
    EXPECT_EQ(list("HEAVE"), heave);
    EXPECT_EQ(GetTrc("ROLL", 0.0f, 0.0f).first_real, 70.0f);
    // HEAVE has the pair (30, 0.1) and ROLL does not. A hit here would mean that ROLL was looked
    // up in the index read for HEAVE.
    EXPECT_EQ(GetTrc("ROLL", 30.0f, 0.1f).status, -1);
    EXPECT_EQ(list("HEAVE"), heave);
    ASSERT_EQ(PutTrc("HEAVE", 60.0f, 0.0f, 5, 30.0f), 0);
    EXPECT_EQ(GetTrc("HEAVE", 60.0f, 0.0f).first_real, 30.0f);
    // The new pair (60, 0) adds a direction but no Froude number, as 0 is already listed. Values
    // stand in the order in which they were first stored.
    EXPECT_EQ(list("HEAVE"), (std::vector<float>{0.0f, 30.0f, 60.0f, 0.0f, 0.1f}));
    Taken();
}

// Stores that go from variable to variable (as an import stores each heading's) find each
// variable's pairs, the ones they appended among them, until something else writes: a direction
// overwritten in place between two stores, and a name deleted and created again, are seen by the
// next store.
TEST_F(Access, StoresOverSeveralVariablesSeeEveryOtherWrite) {
    const auto list = [](const char* name) {
        std::vector<float> dirs(360), frs(360);
        std::int32_t nd = 0, nf = 0, status = -9;
        RSTRCL(name, nd, dirs, nf, frs, status);
        EXPECT_EQ(status, 0);
        // A negative count is taken as 0 before the conversion to an unsigned size, so a failed
        // list shows as a wrong result and not as a huge allocation.
        dirs.resize(static_cast<std::size_t>(std::max(nd, 0)));
        return dirs;
    };
    NewTrc("HEAVE");
    NewTrc("ROLL");
    // The first two rounds append a pair to both variables and the last three must find these
    // pairs again and replace them. Switching between HEAVE and ROLL at every store means that
    // pairs known for one variable have to survive a store to the other.
    for (const float dir : {0.0f, 30.0f, 0.0f, 30.0f, 30.0f}) {
        ASSERT_EQ(PutTrc("HEAVE", dir, 0.0f, 5, 10.0f + dir), 0);
        ASSERT_EQ(PutTrc("ROLL", dir, 0.0f, 5, 70.0f + dir), 0);
    }
    EXPECT_EQ(list("HEAVE"), (std::vector<float>{0.0f, 30.0f}));
    EXPECT_EQ(list("ROLL"), (std::vector<float>{0.0f, 30.0f}));
    ASSERT_EQ(PutTrc("HEAVE", 30.0f, 0.0f, 5, 99.0f), 0);
    EXPECT_EQ(GetTrc("HEAVE", 30.0f, 0.0f).first_real, 99.0f);

    std::int32_t nam_tab = 0, rec = -1;
    OverwriteSecondDirection("HEAVE   ", 60.0f, nam_tab, rec);
    ASSERT_GT(rec, 0);
    // After the overwrite the second pair of HEAVE stands at 60 degrees, so this store must
    // replace it. Looked up in an index that still said 30, it would be appended as a third pair.
    ASSERT_EQ(PutTrc("HEAVE", 60.0f, 0.0f, 5, 60.0f), 0);
    ASSERT_EQ(PutTrc("ROLL", 30.0f, 0.0f, 5, 80.0f), 0);
    EXPECT_EQ(list("HEAVE"), (std::vector<float>{0.0f, 60.0f}));
    EXPECT_EQ(list("ROLL"), (std::vector<float>{0.0f, 30.0f}));
    // This value tells a replacement from an append. With a third pair at 60 degrees the list of
    // distinct directions would look the same, but the first match would return 99 from the
    // earlier store.
    EXPECT_EQ(GetTrc("HEAVE", 60.0f, 0.0f).first_real, 60.0f);

    // ROLL is stored to just before HEAVE is deleted, and its list and its value of 90 are checked
    // at the end. Dropping what was known of HEAVE must not lose or change ROLL's pairs.
    ASSERT_EQ(PutTrc("ROLL", 0.0f, 0.0f, 5, 90.0f), 0);
    DSDELR(nam_tab, rec);
    NewTrc("HEAVE");
    ASSERT_EQ(PutTrc("HEAVE", 45.0f, 0.0f, 5, 50.0f), 0);
    ASSERT_EQ(PutTrc("ROLL", 45.0f, 0.0f, 5, 95.0f), 0);
    EXPECT_EQ(list("HEAVE"), (std::vector<float>{45.0f}));
    EXPECT_EQ(list("ROLL"), (std::vector<float>{0.0f, 30.0f, 45.0f}));
    EXPECT_EQ(GetTrc("HEAVE", 0.0f, 0.0f).status, -1);
    EXPECT_EQ(GetTrc("HEAVE", 45.0f, 0.0f).first_real, 50.0f);
    EXPECT_EQ(GetTrc("ROLL", 0.0f, 0.0f).first_real, 90.0f);
    Taken();
}

TEST_F(Access, TheThreeHundredAndSixtyFirstPairIsRefused) {
    NewTrc("HEAVE");
    // The directions lie one degree apart, far more than the tolerance, so each store appends a
    // pair of its own and the record is exactly full after 360.
    for (int k = 0; k < 360; ++k) ASSERT_EQ(PutTrc("HEAVE", static_cast<float>(k), 0.0f, 2, k), 0);
    // Direction 0 is known, but with Froude number 0.2 it makes a new pair, the 361st. It is
    // refused with status 1, and the fetch at the end confirms that nothing of it was stored.
    EXPECT_EQ(PutTrc("HEAVE", 0.0f, 0.2f, 2, 1.0f), 1);
    EXPECT_EQ(Taken(), Msg(2, {"Transfer function named HEAVE    holds 360 pairs of wave direction and",
                               "Froude number, the most a record can hold. No transfer function data stored"}));
    EXPECT_EQ(PutTrc("HEAVE", 359.0f, 0.0f, 3, 7.0f), 0);   // a known pair is still replaced
    const Got g = GetTrc("HEAVE", 359.0f, 0.0f);
    EXPECT_EQ(g.count, 3);
    EXPECT_EQ(g.first_real, 7.0f);
    EXPECT_EQ(GetTrc("HEAVE", 0.0f, 0.2f).status, -1);
}

TEST_F(Access, EachDataSetHasItsOwnTables) {
    NewTrc("HEAVE");
    ASSERT_EQ(PutTrc("HEAVE", 0.0f, 0.0f, 4, 2.0f), 0);
    NewDataSetDirectory(3);
    NewTrc("HEAVE");
    ASSERT_EQ(PutTrc("HEAVE", 0.0f, 0.0f, 6, 3.0f), 0);
    // The same name has 4 values in directory 2 and 6 in directory 3. The second round returns to
    // each directory after the other was read, so handles or an index kept from the wrong data set
    // would show as the wrong count.
    for (int round = 0; round < 2; ++round) {
        MakeCurrent(2);
        EXPECT_EQ(GetTrc("HEAVE", 0.0f, 0.0f).count, 4);
        MakeCurrent(3);
        EXPECT_EQ(GetTrc("HEAVE", 0.0f, 0.0f).count, 6);
    }
}

TEST_F(Access, TolerancesAreReadOnEveryCall) {
    NewTrc("HEAVE");
    ASSERT_EQ(PutTrc("HEAVE", 0.0f, 0.0f, 4, 2.0f), 0);
    EXPECT_EQ(GetTrc("HEAVE", 1.0f, 0.0f).status, -1);
    // The same fetch missed just before. It now succeeds with no store in between, so neither the
    // old tolerance nor the earlier miss may be remembered.
    DACHRC("TOLER DIR DEG", 2.0f);
    EXPECT_EQ(GetTrc("HEAVE", 1.0f, 0.0f).status, 0);
    DACHRC("TOLER FROUDE", 0.1f);
    // Both tolerances count at once: the direction is 1 degree off with 2 allowed, and the Froude
    // number 0.05 off with 0.1 allowed.
    EXPECT_EQ(GetTrc("HEAVE", 1.0f, 0.05f).status, 0);
}

// ---------------------------------------------------------------- first-order routines

TEST_F(Access, FirstOrderControlRecordAndUnknownNames) {
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t cpx = 0, status = -9;
    float depth = 0.0f;
    RSTRCC("GET", "PITCH", type, text, cpx, depth, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Transfer function named PITCH    does not exist",
                               "No transfer function control data returned"}));
    // A PUT creates; the type is written whole, over a longer one.
    std::string put_type = "EXCITATION-FORCE";
    text[0] = "line one";
    text[0].resize(72, ' ');
    cpx = 1;
    depth = 55.5f;
    RSTRCC("PUT", "PITCH", put_type, text, cpx, depth, status);
    ASSERT_EQ(status, 0);
    // RES-VAR is shorter than the type stored before it. It has to come back padded to 16
    // characters, with no letters of EXCITATION-FORCE left behind it.
    std::string short_type = "RES-VAR";
    RSTRCC("PUT", "PITCH", short_type, text, cpx, depth, status);
    // The texts are filled with x, and the flag and depth are set to 0 below, so the values
    // compared after the GET can come from nowhere but the record.
    std::string got_text[3] = {std::string(72, 'x'), std::string(72, 'x'), std::string(72, 'x')};
    cpx = 0;
    depth = 0;
    RSTRCC("GET", "PITCH", type, got_text, cpx, depth, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(type, "RES-VAR         ");
    EXPECT_EQ(got_text[0], text[0]);
    EXPECT_EQ(cpx, 1);
    EXPECT_EQ(depth, 55.5f);

    std::int32_t count = 5;
    float f[5] = {}, re[5] = {}, im[5] = {};
    RSTRDP("ROLL", 0, 0, count, f, re, im, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Taken(), Msg(2, {"Transfer function named ROLL     does not exist",
                               "No transfer function data stored"}));
    float r = 0, i = 0;
    RSTRDV("ROLL", 0, 0, 1.0f, r, i, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Transfer function named ROLL     does not exist",
                               "No transfer function data returned"}));
    float d[2], fr[2];
    std::int32_t nd = 7, nf = 7;
    RSTRCL("ROLL", nd, d, nf, fr, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Transfer function named ROLL     does not exist"}));
}

TEST_F(Access, ValueAtOneFrequency) {
    NewTrc("HEAVE");
    ASSERT_EQ(PutTrc("HEAVE", 0.0f, 0.0f, 5, 10.0f), 0);   // frequencies 1..5
    // Frequency 3 is the third entry and holds 10 + 2 = 12. A difference of 0.0005 is still
    // accepted and one of 0.002 is not. A missing frequency gives -2, not the -1 of an unknown
    // name, leaves the caller's 99 in both values and issues no message.
    const struct {
        float frequency;
        std::int32_t status;
        float real, imag;
    } cases[] = {
        {3.0f, 0, 12.0f, -12.0f}, {3.0005f, 0, 12.0f, -12.0f}, {2.9995f, 0, 12.0f, -12.0f},
        {3.002f, -2, 99.0f, 99.0f}, {0.5f, -2, 99.0f, 99.0f},
    };
    for (const auto& c : cases) {
        float re = 99.0f, im = 99.0f;
        std::int32_t status = -9;
        RSTRDV("HEAVE", 0.0f, 0.0f, c.frequency, re, im, status);
        EXPECT_EQ(status, c.status) << c.frequency;
        EXPECT_EQ(re, c.real) << c.frequency;
        EXPECT_EQ(im, c.imag) << c.frequency;
    }
    EXPECT_EQ(Taken(), "");
}

TEST_F(Access, DistinctListsStopAtTheirCapacity) {
    NewTrc("HEAVE");
    // Two directions combined with two Froude numbers give four pairs. Each value occurs twice
    // among them, yet the lists must hold it once.
    for (auto [d, f] : {std::pair{0.0f, 0.0f}, {90.0f, 0.0f}, {0.0f, 0.1f}, {90.0f, 0.1f}})
        ASSERT_EQ(PutTrc("HEAVE", d, f, 2, 1.0f), 0);
    float dirs[4] = {}, frs[4] = {};
    std::int32_t nd = -1, nf = -1, status = -9;
    RSTRCL("HEAVE", nd, dirs, nf, frs, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(nd, 2);
    ASSERT_EQ(nf, 2);
    EXPECT_EQ(dirs[0], 0.0f);
    EXPECT_NEAR(dirs[1], 90.0f, 1e-4);
    EXPECT_EQ(frs[0], 0.0f);
    EXPECT_EQ(frs[1], 0.1f);
    // The length of the span is the capacity of the list. With room for one direction the first is
    // returned, the count stops at 1 and status 1 reports that there are more.
    RSTRCL("HEAVE", nd, std::span<float>(dirs, 1), nf, frs, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(nd, 1);
    EXPECT_EQ(Taken(), Msg(2, {"Transfer function named HEAVE    has more directions",
                               "or Froude numbers than the list can hold"}));
}

// ---------------------------------------------------------------- second order

class SecondOrder : public Access {
protected:
    static void New2tc(std::string_view name) {
        std::string type = "QTF-DIF-GENERAL ";
        std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
        std::int32_t cpx = 1, status = -9;
        float depth = 0.0f;
        RS2TCC("PUT", name, type, text, cpx, depth, status);
        ASSERT_EQ(status, 0);
    }
    // An n x n grid block by block over the frequencies f; the real parts number the entries.
    static void PutGrid(std::string_view name, float d1, float d2, const std::vector<float>& f,
                        std::int32_t entries = -1) {
        std::vector<float> f1, f2, re, im;
        for (float b : f)
            for (float j : f) {
                // The first frequency runs fastest and the second is constant within a block. For
                // {0.5, 1.0} the first array is 0.5, 1.0, 0.5, 1.0 and the second 0.5, 0.5, 1.0,
                // 1.0, so the third entry opens the second block.
                f1.push_back(j);
                f2.push_back(b);
                // The size is read before the value is added, so the real parts count up from 0.
                re.push_back(static_cast<float>(re.size()));
                im.push_back(0.0f);
            }
        std::int32_t count = entries < 0 ? static_cast<std::int32_t>(f1.size()) : entries, status = -9;
        RS2TDP(name, d1, d2, 0.0f, count, f1.data(), f2.data(), re.data(), im.data(), status);
        ASSERT_EQ(status, 0);
    }
};

TEST_F(SecondOrder, StoreFetchAndMessages) {
    New2tc("QTF");
    PutGrid("QTF", 0.0f, 90.0f, {0.5f, 1.0f});
    std::vector<float> f1(40000), f2(40000), re(40000), im(40000);
    std::int32_t count = -1, status = -9;
    RS2TDG("QTF", 0.0f, 90.0f, 0.0f, count, f1.data(), f2.data(), re.data(), im.data(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(f2[2], 1.0f);
    // The order of the two directions is part of the key: data stored for (0, 90) are not found as
    // (90, 0).
    RS2TDG("QTF", 90.0f, 0.0f, 0.0f, count, f1.data(), f2.data(), re.data(), im.data(), status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(count, 0);
    // The message buffer wraps the appended words at a blank.
    EXPECT_EQ(Taken(), Msg(2, {"Second order transfer function QTF for wave directions 90.0     0.00",
                               "does not exist.", "No transfer function data returned"}));
    RS2TDP("NONE", 0, 0, 0, count, f1.data(), f2.data(), re.data(), im.data(), status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Second order transfer function named NONE does not exist. No transfer",
                               "function data stored"}));
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t cpx = 0;
    float depth = 0.0f;
    RS2TCC("GET", "NONE", type, text, cpx, depth, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Second order transfer function named NONE does not exist.",
                               "No transfer function control data returned"}));
    float dirs[1];
    RS2TCL("QTF", count, dirs, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 1);
    // With (0, 90) alone one place in the list was enough. This pair brings in 90 as a first
    // direction beside 0, and a list with room for one then gives status 1.
    PutGrid("QTF", 90.0f, 0.0f, {0.5f});
    RS2TCL("QTF", count, dirs, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Taken(), Msg(2, {"Second order transfer function named QTF has more directions than the",
                               "list can hold."}));
}

TEST_F(SecondOrder, SetsOfDirectionPairs) {
    using Pairs = std::vector<std::pair<float, float>>;
    // With the square flag each combination of the listed directions must be stored, so leaving
    // out (90, 90) gives -2, while without the flag the same pairs pass. A second direction that
    // never occurs as a first one, such as 45, gives -2 even without the flag. Having no pairs at
    // the Froude number is no error and returns an empty list.
    const struct {
        const char* what;
        Pairs pairs;
        float froude;
        std::int32_t square, capacity;
        std::int32_t status;
        std::vector<float> directions;
    } cases[] = {
        {"square", {{0, 0}, {0, 90}, {90, 0}, {90, 90}}, 0.0f, 1, 10, 0, {0, 90}},
        {"(90,90) missing", {{0, 0}, {0, 90}, {90, 0}}, 0.0f, 1, 10, -2, {0, 90}},
        {"no flag", {{0, 0}, {0, 90}, {90, 0}}, 0.0f, 0, 10, 0, {0, 90}},
        {"sorted", {{90, 0}, {0, 90}}, 0.0f, 0, 10, 0, {0, 90}},
        {"other Froude number", {{0, 0}}, 0.2f, 1, 10, 0, {}},
        {"second direction unlisted", {{0, 45}}, 0.0f, 0, 10, -2, {0}},
        {"capacity", {{0, 0}, {90, 0}, {180, 0}}, 0.0f, 0, 2, 1, {0, 90}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case has a name of its own, as the data of earlier cases stay in the directory and
        // would add to the set of directions.
        const std::string name = "Q" + std::to_string(++n);
        New2tc(name);
        for (auto [a, b] : c.pairs) PutGrid(name, a, b, {1.0f});
        float dirs[10] = {};
        std::int32_t count = -1, status = -9;
        RS2TCD(name, c.froude, c.square, c.capacity, count, dirs, status);
        EXPECT_EQ(status, c.status) << c.what;
        ASSERT_EQ(count, static_cast<std::int32_t>(c.directions.size())) << c.what;
        for (std::size_t i = 0; i < c.directions.size(); ++i)
            EXPECT_NEAR(dirs[i], c.directions[i], 1e-3) << c.what;
    }
    std::int32_t count = 0, status = 0;
    float dirs[2];
    RS2TCD("NONE", 0.0f, 1, 2, count, dirs, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Second order transfer function named NONE does not exist. Cannot read",
                               "set of directions."}));
}

TEST_F(SecondOrder, GridsOfFrequencyPairs) {
    const std::vector<float> three = {0.2f, 0.4f, 0.6f};
    // Nine pairs make a 3 x 3 grid and give back three frequencies. Eight entries cannot fill a
    // square, and a last value of 0.602 in place of 0.6 breaks the block pattern; both give -2
    // although the count is still 3. Too little room gives status 1 with the count cut to the
    // capacity.
    const struct {
        const char* what;
        std::int32_t capacity;
        std::int32_t entries;     // stored (-1: the whole grid)
        float spoil;              // added to the last FR2 value
        std::int32_t status, count;
    } cases[] = {
        {"3 x 3", 10, -1, 0.0f, 0, 3},
        {"last FR2 off", 10, -1, 0.002f, -2, 3},
        {"eight entries", 10, 8, 0.0f, -2, 3},
        {"capacity 2", 2, -1, 0.0f, 1, 2},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "G" + std::to_string(++n);
        New2tc(name);
        std::vector<float> f1, f2, re;
        for (float b : three)
            for (float j : three) {
                f1.push_back(j);
                f2.push_back(b);
                re.push_back(0.0f);
            }
        f2.back() += c.spoil;
        // The count is the number of stored entries for RS2TDP, and the same variable then
        // receives the number of frequencies from RS2TDF.
        std::int32_t count = c.entries < 0 ? 9 : c.entries, status = -9;
        RS2TDP(name, 0, 0, 0, count, f1.data(), f2.data(), re.data(), re.data(), status);
        ASSERT_EQ(status, 0);
        float freqs[10] = {};
        RS2TDF(name, 0, 0, 0, c.capacity, count, freqs, status);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        if (c.status == 0) {
            EXPECT_EQ(std::vector<float>(freqs, freqs + 3), three) << c.what;
        }
    }
    New2tc("ONE");
    // A single pair with equal frequencies is the smallest grid, 1 x 1, and is accepted as one.
    PutGrid("ONE", 0, 0, {0.7f});
    float freqs[2];
    std::int32_t count = 0, status = -9;
    RS2TDF("ONE", 0, 0, 0, 2, count, freqs, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count, 1);
    RS2TDF("ONE", 0, 45, 0, 2, count, freqs, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Second order transfer function ONE for wave directions 0.00     45.0 has",
                               "no data. Cannot return the set of frequencies"}));
}

TEST_F(SecondOrder, PointMotion) {
    // One frequency pair (1.0, 0.4): w = 0.6 for the difference, 1.4 for the sum.
    const struct {
        const char* what;
        std::int32_t directory;   // current data set (1: Common Data)
        std::vector<float> mrp;   // "MRP" setting (empty: none)
        // Kind 2 takes the difference of the two frequencies and kind 3 their sum. Quantity 1 is
        // acceleration, 2 displacement and 3 velocity; axis 1 is x and 3 is z.
        std::int32_t kind, quantity, axis;
        float point[3];
        // At z = 10 without a reference point the x displacement is surge plus pitch times height,
        // 1 + 0.1 * 10 = 2. Velocity multiplies this by i * w, giving 1.2 in the imaginary part,
        // and acceleration by -w * w, giving -0.36 * 2 = -0.72. A reference point at z = 5 leaves
        // a lever of 5 and so 1.5.
        float real, imag;
    } cases[] = {
        {"acceleration x, no MRP", 2, {}, 2, 1, 1, {0, 0, 10}, -0.72f, 0.0f},
        {"displacement x", 2, {}, 2, 2, 1, {0, 0, 10}, 2.0f, 0.0f},
        {"velocity x", 2, {}, 2, 3, 1, {0, 0, 10}, 0.0f, 1.2f},
        {"sum frequency", 2, {}, 3, 1, 1, {0, 0, 0}, -1.96f, 0.0f},
        {"MRP of data set 1", 2, {0, 0, 10}, 2, 2, 1, {0, 0, 10}, 1.0f, 0.0f},
        {"MRP of data set 2", 3, {0, 0, 10, 0, 0, 5}, 2, 2, 1, {0, 0, 10}, 1.5f, 0.0f},
        {"Common Data: the point as given", 1, {0, 0, 10}, 2, 2, 1, {0, 0, 10}, 2.0f, 0.0f},
        {"heave at the MRP", 2, {1, 2, 3}, 2, 1, 3, {1, 2, 3}, -0.36f * 0.5f, 0.0f},
    };
    NewDataSetDirectory(3);
    for (const auto& c : cases) {
        // The setting is changed while directory 1 is current, the directory in which the settings
        // store was installed. It is removed before each case, so a case without a reference point
        // does not inherit the one before. Its values come in threes: directory 2 uses the first
        // three and directory 3 the next three.
        MakeCurrent(1);
        DADLRA("MRP");
        std::int32_t status = 0;
        if (!c.mrp.empty())
            DAPURA("MRP", static_cast<std::int32_t>(c.mrp.size()), c.mrp.data(), 1, status);
        MakeCurrent(c.directory);
        const float f1 = 1.0f, f2 = 0.4f;
        // Six real parts come first, in the order of the modes, and six imaginary parts after
        // them. Surge is 1, heave 0.5 and pitch 0.1, all in phase, so an imaginary result can come
        // from the velocity factor alone.
        float motions[12] = {1, 0, 0.5f, 0, 0.1f, 0, 0, 0, 0, 0, 0, 0};   // surge, heave, pitch
        float result[2] = {9, 9};
        PNTMOT(1, &f1, &f2, c.kind, c.point, motions, c.quantity, c.axis, result);
        EXPECT_NEAR(result[0], c.real, 1e-5) << c.what;
        EXPECT_NEAR(result[1], c.imag, 1e-5) << c.what;
    }
}

// ---------------------------------------------------------------- global matrices

class Matrices : public Access {
protected:
    // Creates the control record that RSMADP needs before it can store a matrix of this kind. The
    // status is returned, not checked here, so the caller has to assert it.
    static std::int32_t NewMac(std::string_view body, std::string_view kind) {
        std::string text[2] = {std::string(72, ' '), std::string(72, ' ')};
        float par[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        std::int32_t n = 8, status = -9;
        RSMACC("PUT", body, kind, text, n, par, status);
        return status;
    }
    static std::vector<float> Matrix(std::int32_t n, float from) { return Ramp(n * n, from); }
};

TEST_F(Matrices, StoreFetchAndDimensions) {
    ASSERT_EQ(NewMac("BODY1   ", "ADDMASS"), 0);
    std::int32_t status = -9;
    const auto m6 = Matrix(6, 1.0f), m12 = Matrix(12, 100.0f);
    RSMADP("BODY1   ", "ADDMASS", 0.5f, 6, 6, m6.data(), status);
    ASSERT_EQ(status, 0);
    // The dimension belongs to the single frequency and not to the kind, so a 12 x 12 matrix can
    // stand beside a 6 x 6 one under the same name.
    RSMADP("BODY1   ", "ADDMASS", 0.3f, 12, 12, m12.data(), status);
    ASSERT_EQ(status, 0);
    float freqs[4] = {};
    std::int32_t count = 4;
    RSMACF("BODY1   ", "ADDMASS", count, freqs, status);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(freqs[1], 0.3f);   // appended after the stored one

    std::vector<float> got(144, -1.0f);
    std::int32_t rows = 6, cols = 6;
    // 0.3005 matches the stored 0.3 within the tolerance, so the fetch gets as far as comparing
    // dimensions and fails there with -3. The caller's dimensions and array stay as they were, and
    // the message shows the frequency asked for, not the stored one.
    RSMADG("BODY1   ", "ADDMASS", 0.3005f, rows, cols, got.data(), status);
    EXPECT_EQ(status, -3);
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(got[0], -1.0f);
    EXPECT_EQ(Taken(), Msg(2, {"Matrix ADDMASS , for frequency .301     has the dimension",
                               "MATRIX(12,12) stored. This does not match requested",
                               "dimension MATRIX( 6, 6). No matrix data returned"}));
    rows = cols = 12;
    RSMADG("BODY1   ", "ADDMASS", 0.3f, rows, cols, got.data(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(got, m12);
    // Stored again with another dimension: replaced whole.
    RSMADP("BODY1   ", "ADDMASS", 0.3f, 6, 6, m6.data(), status);
    rows = cols = 6;
    RSMADG("BODY1   ", "ADDMASS", 0.3f, rows, cols, got.data(), status);
    EXPECT_EQ(status, 0);
    // The array has room for 144 values and the fetch concerns a 6 x 6 matrix, so the first 36 are
    // compared.
    EXPECT_EQ(std::vector<float>(got.begin(), got.begin() + 36), m6);
    count = 4;
    RSMACF("BODY1   ", "ADDMASS", count, freqs, status);
    EXPECT_EQ(count, 2);

    RSMADG("BODY1   ", "ADDMASS", 0.9f, rows, cols, got.data(), status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(Taken(), Msg(1, {"Added mass matrix for frequency .900     does not exist."}));
    ASSERT_EQ(NewMac("BODY1   ", "BODYMASS"), 0);
    RSMADG("BODY1   ", "BODYMASS", 0.9f, rows, cols, got.data(), status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(Taken(), Msg(1, {" 0.9"}));
}

TEST_F(Matrices, TheThousandAndSecondFrequencyIsRefused) {
    ASSERT_EQ(NewMac("BODY1   ", "ADDMASS"), 0);
    const float one = 1.0f;
    std::int32_t status = -9;
    // The frequencies run from 0 to 10 in steps of 0.01, wide enough apart for each to be
    // appended. The one tried afterwards, 20.5, lies well outside this range, so it cannot match a
    // stored frequency and be taken as a replacement.
    for (int k = 0; k < 1001; ++k) {
        RSMADP("BODY1   ", "ADDMASS", 0.01f * static_cast<float>(k), 1, 1, &one, status);
        ASSERT_EQ(status, 0) << k;
    }
    RSMADP("BODY1   ", "ADDMASS", 20.5f, 1, 1, &one, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Taken(), Msg(2, {"Matrix named ADDMASS  holds 1001 frequencies, the most a record",
                               "can hold. No matrix data stored"}));
}

TEST_F(Matrices, UnknownKindsAndTheirMessages) {
    std::string text[2] = {std::string(72, ' '), std::string(72, ' ')};
    float par[8];
    std::int32_t n = 8, status = -9, count = 3, rows = 6, cols = 6;
    float values[36];
    RSMACC("GET", "BODY1   ", "DAMPING", text, n, par, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Total damping matrix does not exist"}));
    // Kinds with a description of their own are reported by it, as the total damping matrix is
    // above. Another kind falls back to its name as given.
    RSMACC("GET", "BODY1   ", "OTHER", text, n, par, status);
    EXPECT_EQ(Taken(), Msg(2, {"Matrix named OTHER does not exist"}));
    RSMACF("BODY1   ", "RESTORIN", count, values, status);
    EXPECT_EQ(status, -1);
    // An unknown kind leaves the caller's count alone, unlike the first-order routines, which set
    // it to 0 for an unknown name.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Taken(), Msg(2, {"Restoring matrix does not exist"}));
    RSMADG("BODY1   ", "VISCOUS", 0.5f, rows, cols, values, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Viscous damping matrix does not exist", "No matrix data returned"}));
    RSMADP("BODY1   ", "VISCOUS", 0.5f, rows, cols, values, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Matrix named VISCOUS  does not exist", "No matrix data stored"}));
}

TEST_F(Matrices, CouplingMatricesLiveInCommonData) {
    const std::string coupling = " 1. 2   ";
    ASSERT_EQ(NewMac(coupling, "DAMPING"), 0);
    // The coupling matrix goes to directory 1 while directory 2 is current. The routine has to
    // switch back before it returns, or the caller's next store would land in Common Data; this is
    // checked after the control record and after the data.
    EXPECT_EQ(Current(), 2);
    const auto m = Matrix(6, 3.0f);
    std::int32_t status = -9, rows = 6, cols = 6;
    RSMADP(coupling, "DAMPING", 0.5f, 6, 6, m.data(), status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(Current(), 2);
    MakeCurrent(1);
    std::int32_t ix = 0, rec = -1, idtab = 0, idfld = 0, kind = 0;
    DSFLID("MAC.NAM", idtab, idfld, kind, status);
    // The stored name is the first three letters of the kind followed by the first five characters
    // of the coupling, here DAM and then the blank, 1, point, blank and 2. The search runs with
    // directory 1 current, so it proves where the record lies.
    DSFNDC(idtab, idfld, "DAM 1. 2", ix, rec);
    EXPECT_GE(rec, 0);
    NewDataSetDirectory(3);
    std::vector<float> got(36);
    RSMADG(coupling, "DAMPING", 0.5f, rows, cols, got.data(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(got, m);
    EXPECT_EQ(Current(), 3);
}

// ---------------------------------------------------------------- long-term response, fatigue

TEST_F(Access, LongTermResponse) {
    std::string type = "LTR";
    type.resize(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t status = -9;
    RSLTCC("PUT", "LTR1", type, text, status);
    ASSERT_EQ(status, 0);
    const float levels[] = {2, 3, 4}, values[] = {20, 30, 40}, par[] = {1, 2, 3, 4, 5};
    std::int32_t nlev = 3;
    RSLTDP("LTR1", 0, 0, nlev, levels, values, 5, par, status);
    ASSERT_EQ(status, 0);
    // Levels are matched more tightly than frequencies: 0.00005 off is accepted and 0.0002 off is
    // not. A level that is not found gives -2 and leaves the caller's value, here -1.
    const struct {
        float level;
        std::int32_t status;
        float value;
    } cases[] = {{4.00005f, 0, 40.0f}, {4.0002f, -2, -1.0f}, {2.0f, 0, 20.0f}};
    for (const auto& c : cases) {
        float v = -1.0f;
        RSLTDQ("LTR1", 0, 0, c.level, v, status);
        EXPECT_EQ(status, c.status) << c.level;
        EXPECT_EQ(v, c.value) << c.level;
    }
    float l[10], v[10], p[5] = {};
    // On input np is the room for parameters. Five are stored and three are asked for, so three
    // come back and p[3] keeps its 0, with no message about the rest.
    std::int32_t np = 3;
    RSLTDG("LTR1", 0, 0, nlev, l, v, np, p, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nlev, 3);
    EXPECT_EQ(np, 3);
    EXPECT_EQ(p[2], 3.0f);
    EXPECT_EQ(p[3], 0.0f);
    EXPECT_EQ(Taken(), "");
    RSLTDG("LTR2", 0, 0, nlev, l, v, np, p, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(nlev, 0);
    EXPECT_EQ(Taken(), Msg(2, {"long term response named LTR2     does not exist",
                               "No long term response data returned"}));
    RSLTDP("LTR2", 0, 0, nlev, levels, values, 5, par, status);
    EXPECT_EQ(Taken(), Msg(2, {"Long term response named LTR2     does not exist",
                               "No long term response data stored"}));
    RSLTDQ("LTR1", 45, 0, 2.0f, v[0], status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Long term response LTR1    , for wave direction 45.0",
                               "and Froude number 0.00     does not exist.",
                               "No long term response data returned"}));
}

TEST_F(Access, LongTermFatigue) {
    std::string text(72, ' '), snc(16, ' ');
    float tdm[2] = {0.25f, 0.5f};
    std::int32_t n = 2, status = -9;
    RSFACC("TDM", "FAT1", text, snc, n, tdm, status);   // creates, total damage only
    ASSERT_EQ(status, 0);
    std::string put_text = "fatigue of the hull", put_snc = "ZEVC-I";
    put_text.resize(72, ' ');
    put_snc.resize(16, ' ');
    // With a count of 0 and no array this PUT writes the two texts and leaves the total damage
    // alone. The GET that follows must still find the two values stored by the TDM call.
    n = 0;
    RSFACC("PUT", "FAT1", put_text, put_snc, n, nullptr, status);
    std::string got_text(72, ' '), got_snc(16, ' ');
    float got_tdm[4] = {};
    n = 4;
    RSFACC("GET", "FAT1", got_text, got_snc, n, got_tdm, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(got_text, put_text);
    EXPECT_EQ(got_snc, put_snc);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(got_tdm[1], 0.5f);
    n = 4;
    RSFACC("GET", "FAT2", got_text, got_snc, n, got_tdm, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Long term fatigue named FAT2     does not exist",
                               "No long term fatigue control data returned"}));

    const auto ten = Ramp(10, 1.0f), six = Ramp(6, 100.0f);
    RSFADP("FAT1", 30, 0, "SCATTER-A", 0.4f, 0.01f, 10, ten.data(), ten.data(), ten.data(), ten.data(), status);
    ASSERT_EQ(status, 0);
    // A second store for the same direction and Froude number replaces the four arrays, which
    // shrink from 10 to 6 values. The scatter name, the probability and the damage stay as first
    // stored, so the fetch below expects SCATTER-A, 0.4 and 0.01 beside the new arrays.
    RSFADP("FAT1", 30, 0, "SCATTER-B", 0.9f, 0.09f, 6, six.data(), six.data(), six.data(), six.data(), status);
    ASSERT_EQ(status, 0);
    std::string sca(16, '?');
    float prob = 0, dmg = 9, hs[20] = {}, tz[20], occ[20], pdm[20];
    n = 20;
    RSFADG("FAT1", 30, 0, sca, prob, dmg, n, hs, tz, occ, pdm, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(hs[0], 100.0f);
    EXPECT_EQ(sca, "SCATTER-A       ");
    EXPECT_EQ(prob, 0.4f);
    EXPECT_EQ(dmg, 0.01f);
    n = 20;
    RSFADG("FAT1", 60, 0, sca, prob, dmg, n, hs, tz, occ, pdm, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(n, 0);
    // On a miss the damage is set to 0 as well as the count, so the caller does not keep the value
    // of the fetch before.
    EXPECT_EQ(dmg, 0.0f);
    EXPECT_EQ(Taken(), Msg(2, {"Long term fatigue FAT1    , for wave direction 60.0",
                               "and Froude number 0.00     does not exist.",
                               "No long term fatigue data returned"}));
    float d[1], f[1];
    std::int32_t nd = 0, nf = 0;
    // This adds 60 degrees as a second direction beside 30, so the list with room for one must
    // report that it is too short.
    RSFADP("FAT1", 60, 0, "SCATTER-A", 0.4f, 0.01f, 1, ten.data(), ten.data(), ten.data(), ten.data(), status);
    RSFACL("FAT1", nd, d, nf, f, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Taken(), Msg(2, {"Long term fatigue named FAT1     has more directions",
                               "or Froude numbers than the list can hold"}));
}

TEST_F(Access, Workability) {
    std::string text = "work";
    text.resize(72, ' ');
    float dirs[2] = {10.0f, 20.0f}, occ[2] = {0.3f, 0.7f};
    std::string sca[2] = {"SCAT-A  ", "SCAT-B  "};
    std::int32_t n = 2, status = -9;
    RSWACC("PUT", "WOR1", text, n, dirs, sca, occ, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(dirs[0], 9.999999f);   // handed back through radians
    float gd[4] = {}, go[4] = {};
    std::string gs[4] = {std::string(8, ' '), std::string(8, ' '), std::string(8, ' '), std::string(8, ' ')};
    std::string gt(72, ' ');
    // The count is the room in the arrays on input and the number of stored entries on return, so
    // it is set again before a call. Here four places are offered and two are filled.
    n = 4;
    RSWACC("GET", "WOR1", gt, n, gd, gs, go, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(gs[1], "SCAT-B  ");
    EXPECT_EQ(go[1], 0.7f);
    EXPECT_EQ(gt, text);

    const auto a = Ramp(5, 1.0f), b = Ramp(3, 50.0f);
    n = 5;
    RSWADP("WOR1", "HEAVE", 1.5f, n, a.data(), status);
    n = 5;
    RSWADP("WOR1", "PITCH", 2.5f, n, a.data(), status);
    n = 3;
    // Storing HEAVE again does not add a variable: its three new values replace the five old ones,
    // and the list of names below still has two entries.
    RSWADP("WOR1", "HEAVE", 9.0f, n, b.data(), status);   // values replaced, level kept
    float allow = 0, v[10] = {};
    n = 10;
    RSWADG("WOR1", "HEAVE", allow, n, v, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(allow, 1.5f);
    EXPECT_EQ(v[0], 50.0f);
    std::string names[3] = {std::string(8, ' '), std::string(8, ' '), std::string(8, ' ')};
    n = 3;
    RSWACR("WOR1", n, names, status);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(names[1], "PITCH   ");
    n = 10;
    RSWADG("WOR1", "ROLL", allow, n, v, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Taken(), Msg(2, {"Workability analysis named WOR1     for response",
                               "variable ROLL     does not exist", "No workability analysis data returned"}));
    n = 2;
    RSWACC("GET", "WOR2", gt, n, gd, gs, go, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(Taken(), Msg(2, {"Workability analysis named WOR2     does not exist",
                               "No workability analysis control data returned"}));
}

}  // namespace
}  // namespace quillane::shelltest
