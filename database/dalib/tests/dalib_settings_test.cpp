// Single settings: define, get, change, reset, the existence test, the reset-all at a session
// start, the directory switch and the missing-key messages; the dialog field operations.
#include <functional>

#include "dalib_fixture.h"
#include "wendix/model/bridge.h"

namespace quillane::datest {
namespace {

using SettingsTest = DalibTest;

// Each type goes through the same path: define, get, change, get, reset, get. The double is the
// exception, being changed to 2.5 and read back but not reset here.
TEST_F(SettingsTest, DefineGetChangeResetOfEachType) {
    OpenModel();
    // Starts at a value other than 0, so the check after DADFIC proves that the call itself set
    // the status.
    std::int32_t st = -9;
    DADFIC("Disp colour", 1, " ", st);
    EXPECT_EQ(st, 0);
    DADFRC("water density", 1.025f, "RESET", st);
    DADFDC("toler dir deg", 0.5, " ", st);
    DADFTC("Fil prt ext", ".lis", " ", st);

    // Any letter case names the setting.
    std::int32_t i = 0;
    float r = 0;
    double d = 0;
    // The length of the string passed in is the field width. ".lis" is read into six characters
    // and comes back with two blanks, which overwrite the question marks.
    std::string t(6, '?');
    DAGEIC("DISP COLOUR", i);
    DAGERC("Water Density", r);
    DAGEDC("TOLER DIR DEG", d);
    DAGETC("FIL PRT EXT", t);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(r, 1.025f);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(t, ".lis  ");

    DACHIC("disp colour", 0);
    DACHRC("WATER DENSITY", 1.0f);
    DACHDC("TOLER DIR DEG", 2.5);
    DACHTC("FIL PRT EXT", ".out");
    DAGEIC("DISP COLOUR", i);
    DAGERC("WATER DENSITY", r);
    DAGEDC("TOLER DIR DEG", d);
    DAGETC("FIL PRT EXT", t);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(t, ".out  ");

    // A reset by name gives back the value from the define. It does not depend on the "RESET"
    // flag: "DISP COLOUR" was defined with a blank flag and still returns from 0 to 1.
    DARSIC("DISP COLOUR");
    DARSRC("WATER DENSITY");
    DARSTC("fil prt ext");
    DAGEIC("DISP COLOUR", i);
    DAGERC("WATER DENSITY", r);
    DAGETC("FIL PRT EXT", t);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(r, 1.025f);
    EXPECT_EQ(t, ".lis  ");
    EXPECT_TRUE(Issued().empty());
}

TEST_F(SettingsTest, DefineCreatesOnlyAndKeysAreCutTo16) {
    OpenModel();
    std::int32_t st = -9;
    // The name has 18 characters, so it is held as "RAINFLOW NOF STE". Any longer name with the
    // same beginning reaches this entry too.
    DADFIC("RAINFLOW NOF STEPS", 10, " ", st);
    // Moves the current value away from the default, so that the checks below can tell three
    // outcomes apart: 12 is the current value, 10 the first default, 99 the second define.
    DACHIC("RAINFLOW NOF STEPS", 12);
    // Same first 16 characters: the same entry, left as it was.
    DADFIC("RAINFLOW NOF STEPS TIME", 99, "RESET", st);
    // Defining a name that exists already is no error: the status is 0 and no second record
    // appears.
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Records("DIC"), 1);
    std::int32_t v = 0;
    DAGEIC("RAINFLOW NOF STEPS TIME", v);
    EXPECT_EQ(v, 12);
    // The reset gives 10 and not 99, so the second define left the stored default alone as well as
    // the current value.
    DARSIC("RAINFLOW NOF STEPS");
    DAGEIC("RAINFLOW NOF STEPS", v);
    EXPECT_EQ(v, 10);

    // Existence is asked per type: the key is known as an integer and not as a real. The key is
    // matched in any letter case, the type code only in capitals, so "ic" finds nothing.
    const struct {
        const char* code;
        const char* key;
        bool exists;
    } cases[] = {{"IC", "rainflow nof steps", true}, {"RC", "RAINFLOW NOF STEPS", false},
                 {"XX", "RAINFLOW NOF STEPS", false}, {"ic", "RAINFLOW NOF STEPS", false},
                 {"IC", "OTHER", false}};
    for (const auto& c : cases) EXPECT_EQ(DAKTYP(c.code, c.key), c.exists) << c.code << " " << c.key;
}

TEST_F(SettingsTest, TextsAreHeldIn80Characters) {
    OpenModel();
    std::int32_t st = 0;
    DADFTC("TITLE USER 1", "", " ", st);
    std::string hundred;
    // The letters run on in a cycle instead of repeating one character, so a text cut or shifted
    // at the wrong place would not compare equal.
    for (int k = 0; k < 100; ++k) hundred += static_cast<char>('A' + k % 26);
    DACHTC("TITLE USER 1", hundred);
    // One target is longer than the 80 characters held and one shorter. The first gets the 80
    // characters and 40 blanks, the second just the first ten characters, without an error.
    std::string all(120, '?'), ten(10, '?');
    DAGETC("TITLE USER 1", all);
    DAGETC("TITLE USER 1", ten);
    EXPECT_EQ(all, hundred.substr(0, 80) + std::string(40, ' '));
    EXPECT_EQ(ten, hundred.substr(0, 10));
    // A shorter text replaces the whole value.
    DACHTC("TITLE USER 1", "SHORT");
    // The target still holds the long text from the read before, so the 115 blanks after "SHORT"
    // show that nothing of it is left, either in the record or in the caller's string.
    DAGETC("TITLE USER 1", all);
    EXPECT_EQ(all, "SHORT" + std::string(115, ' '));
}

TEST_F(SettingsTest, MissingKeysAreReportedAndChangeNothing) {
    OpenModel();
    // These four start with recognisable values and are passed by reference to the gets below. A
    // get that fails must leave its target as it was, which is checked after the loop.
    std::int32_t i = 7;
    float r = 7;
    double d = 7;
    std::string t = "keep";
    const struct {
        std::function<void()> call;
        std::vector<std::string> lines;
    } cases[] = {
        {[&] { DAGEIC("no such", i); },
         {"DAGEIC: Attempt to get a non-existing Integer Value", "DAGEIC: Key: no such"}},
        {[&] { DAGERC("no such", r); },
         {"DAGERC: Attempt to get a non-existing Real Value", "DAGERC: Key: no such"}},
        {[&] { DAGEDC("no such", d); },
         {"DAGEDC: Attempt to get a non-existing Double prec. Value", "DAGEDC: Key: no such"}},
        {[&] { DAGETC("no such", t); },
         {"DAGETC: Attempt to get a non-existing Text Value", "DAGETC: Key: no such"}},
        {[&] { DACHIC("no such", 42); },
         {"DACHIC: Attempt to change a non-existing Integer Value",
          "DACHIC: Key: no such            Value:         42"}},
        {[&] { DACHTC("no such", "text"); },
         {"DACHTC: Attempt to change a non-existing Text Value", "DACHTC: Key: no such",
          "DACHTC: Value: text"}},
        {[&] { DARSTC("no such"); },
         {"DARSTC: Attempt to reset a non-existing Text Value", "DARSTC: Key: no such"}},
        // A key longer than the message field shows as stars.
        {[&] { DARSIC("A KEY OF TWENTY CHARS"); },
         {"DARSIC: Attempt to reset a non-existing Integer Value", "DARSIC: Key: ****************"}},
    };
    for (const auto& c : cases) {
        // Takes away whatever was issued before, so that the lines collected after the call belong
        // to this case alone.
        Issued();
        c.call();
        std::vector<std::string> got;
        for (std::string line : Issued()) {
            // Strips the margin, the leading stars and the blanks after them. Only stars at the
            // front go, so the stars shown for an overlong key survive. A blank line becomes
            // empty, since the search returns npos and erase then removes everything, and it is
            // dropped below.
            line.erase(0, line.find_first_not_of(' '));
            line.erase(0, line.find_first_not_of('*'));   // severity stars
            line.erase(0, line.find_first_not_of(' '));
            line.erase(line.find_last_not_of(' ') + 1);
            if (!line.empty()) got.push_back(line);
        }
        EXPECT_EQ(got, c.lines);
    }
    EXPECT_EQ(i, 7);
    EXPECT_EQ(r, 7.0f);
    EXPECT_EQ(d, 7.0);
    EXPECT_EQ(t, "keep");
}

TEST_F(SettingsTest, ResetAllAtSessionStartTakesOnlyFlaggedIntegerRealText) {
    OpenModel();
    std::int32_t st = 0;
    // Flagged and unflagged settings are mixed, and each is then changed from its default, so a
    // value that returns to its default later can only come from the reset.
    DADFIC("PRINT DESTIN", 1, "RESET", st);
    DADFIC("DRAW GRID", 1, " ", st);
    DADFRC("EYE", 0.5f, "RESET", st);
    DADFTC("TITLE PROG 1", "", "RESET", st);
    DADFDC("GRA X MIN", 0.0, "RESET", st);
    DACHIC("PRINT DESTIN", 3);
    DACHIC("DRAW GRID", 0);
    DACHRC("EYE", 9.0f);
    DACHTC("TITLE PROG 1", "changed");
    DACHDC("GRA X MIN", -4.0);
    CloseModel();

    // The changed values have to survive the close: the -4.0 expected at the end is read from the
    // model file in this second session.
    OpenModel(false);
    DARSIC("**** RESET ****");
    DARSRC("**** RESET **** ");   // padded to the key's width: the same request
    DARSTC("**** RESET ****");
    std::int32_t dest = 0, grid = 0;
    float eye = 0;
    double xmin = 0;
    std::string title(7, '?');
    DAGEIC("PRINT DESTIN", dest);
    DAGEIC("DRAW GRID", grid);
    DAGERC("EYE", eye);
    DAGETC("TITLE PROG 1", title);
    DAGEDC("GRA X MIN", xmin);
    EXPECT_EQ(dest, 1);
    // "DRAW GRID" was defined with a blank flag, so the walk over the integers passes it by and
    // the changed 0 stays, while "PRINT DESTIN" goes from 3 back to 1.
    EXPECT_EQ(grid, 0);
    EXPECT_EQ(eye, 0.5f);
    EXPECT_EQ(title, std::string(7, ' '));
    // No reset was asked for the double settings, so the flag on this one has no effect and the
    // changed value stays.
    EXPECT_EQ(xmin, -4.0);
}

// A value read is kept for the next reads; whatever then writes its record, the next read gives
// what the record holds now, and a store elsewhere in the model file leaves it as it was.
TEST_F(SettingsTest, ReadAfterAnyWriteOfTheRecordGivesTheNewValue) {
    // The record of "DRAW GRID" written through the engine's record access, as any code may.
    auto put_through_engine = [](std::int32_t value) {
        std::int32_t st = 0, u = kUnit, d = 1, idtab = 0, idkey = 0, idcur = 0, kind = 0;
        // The writers start with directory 2 current, and the field and record lookups below work
        // in the current directory, so directory 1 must be selected first. The lambda does not
        // switch back.
        DSDIRC(u, d, st);
        daio::FieldId("DIC.KEY", idtab, idkey, kind, st);
        daio::FieldId("DIC.CUR", idtab, idcur, kind, st);
        std::int32_t ix = 0, rec = JNOADR;
        // This call goes round the store, so the key is given as it is held: in capitals and
        // padded with blanks to 16 characters.
        DSFNDC(idtab, idkey, "DRAW GRID       ", ix, rec);
        // A failed ASSERT leaves only this lambda, not the test, and needs the lambda to return
        // void.
        ASSERT_NE(rec, JNOADR);
        daio::PutI(idtab, rec, idcur, value);
    };
    // The directory closed unsaved and opened again from the file, no new start of the engine.
    auto reopen_unsaved = [this] {
        std::int32_t u = kUnit, d = 1, st = -99;
        // Operation 3 closes without saving: the change to 4 is dropped and the file holds the
        // last save, in which the value is 3.
        DSDIRS(u, d, 3, st);
        ASSERT_EQ(st, 0);
        std::string name = "Directory 1 for Common Data";
        name.resize(80, ' ');
        std::int32_t mxtab = 96, mxfld = 288, msdir = 0;
        DSDIRO(kUnit, 1, JOLDRW, 0, JCOMON, name, mxtab, mxfld, msdir, st);
        ASSERT_EQ(st, 0);
        DeclareSchema();
        DSDIRU(kUnit, 1, 0, " ", st);
        DEDCID(st);
        // DASDIR takes its second argument by reference. With "INSTALL" it carries the directory
        // number in; with "DA" and "RESET" it brings the status out. Hence a variable and not a
        // literal.
        std::int32_t one = 1;
        DASDIR("INSTALL", one);
    };
    struct Case {
        const char* writer;
        std::function<void()> write;
        std::int32_t expected;
    };
    // Before each write the default is 1, the saved value 3 and the current value 4. So a reset
    // must give 1, the unsaved reopen 3, and a write to another setting or table must leave 4.
    const Case cases[] = {
        {"store's change", [] { DACHIC("draw grid", 7); }, 7},
        {"store's reset", [] { DARSIC("DRAW GRID"); }, 1},
        {"reset walk", [] { DARSIC("**** RESET ****"); }, 1},
        {"record access", [&] { put_through_engine(9); }, 9},
        {"reopen unsaved", [&] { reopen_unsaved(); }, 3},
        {"other setting", [] { DACHIC("DRAW AXES", 5); }, 4},
        {"other table", [] { DACHTC("TITLE", "new title"); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        // The engine reset closes any unit still open, so it has to come before the file is
        // removed. Each case then starts with a new file and nothing kept from the case before.
        DsResetForTests();
        DaResetForTests();
        std::filesystem::remove(Path());
        OpenModel();
        std::int32_t st = 0;
        DADFIC("DRAW GRID", 1, "RESET", st);
        DADFIC("DRAW AXES", 1, " ", st);
        DADFTC("TITLE", "old", " ", st);
        DACHIC("DRAW GRID", 3);
        std::int32_t u = kUnit, d = 1;
        DSDIRS(u, d, 2, st);   // saved: what a reopen finds
        ASSERT_EQ(st, 0);
        DACHIC("DRAW GRID", 4);
        OpenSecondDirectory();   // the writers start from another current directory
        std::int32_t v = 0;
        // Both spellings are read before the write, so a value kept under either one would be
        // noticed if it were still given afterwards.
        DAGEIC("DRAW GRID", v);
        DAGEIC("draw grid", v);
        ASSERT_EQ(v, 4);
        c.write();
        // Without this a get that left its target untouched would pass in the cases that expect 4.
        v = -1;
        DAGEIC("DRAW GRID", v);
        EXPECT_EQ(v, c.expected);
        DAGEIC("draw grid", v);
        EXPECT_EQ(v, c.expected);
        EXPECT_TRUE(Issued().empty());
    }
}

// A text as long as a setting holds, changed only in its last characters, is read anew: the
// change lies words beyond the record's first.
TEST_F(SettingsTest, ALongTextChangedAtItsEndIsReadAnew) {
    OpenModel();
    std::int32_t st = 0;
    // The two texts share 71 characters and differ only in the 72nd, so a comparison of just their
    // beginnings would take the record for unchanged.
    const std::string first(71, 'a');
    DADFTC("TITLE USER 4", first + "a", " ", st);
    ASSERT_EQ(st, 0);
    std::string t(72, ' ');
    DAGETC("TITLE USER 4", t);
    EXPECT_EQ(t, first + "a");
    DACHTC("TITLE USER 4", first + "z");
    DAGETC("TITLE USER 4", t);
    EXPECT_EQ(t, first + "z");
    EXPECT_TRUE(Issued().empty());
}

TEST_F(SettingsTest, ResetWalkRefusesAForeignTable) {
    OpenModel();
    std::int32_t st = 9;
    DARSRE(1, 0, -1, st);
    EXPECT_EQ(st, 0);
    DARSRE(2, 77, 8, st);
    EXPECT_EQ(st, -1);
    MSGUSE(2);
    EXPECT_TRUE(Said("DARSRE called with illegal table number:      77"));
}

TEST_F(SettingsTest, OperationsRunInTheSettingsDirectoryAndSwitchBack) {
    OpenModel();
    std::int32_t st = 0;
    DADFIC("DRAW GRID", 1, " ", st);
    OpenSecondDirectory();
    ASSERT_EQ(Current(), std::make_pair(kUnit, 2));
    // Directory 2 is current here, yet the change and the read both reach the setting defined in
    // directory 1, and directory 2 is current again afterwards.
    DACHIC("DRAW GRID", 5);
    std::int32_t v = 0;
    DAGEIC("DRAW GRID", v);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(Current(), std::make_pair(kUnit, 2));

    // The switch is one flag: a second "DA" does nothing, the first "RESET" switches back.
    DASDIR("DA", st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Current(), std::make_pair(kUnit, 1));
    DASDIR("DA", st);
    DASDIR("RESET", st);
    EXPECT_EQ(Current(), std::make_pair(kUnit, 2));
    // The flag is already off, so this "RESET" has nothing to undo: it moves no directory and
    // still gives status 0.
    DASDIR("RESET", st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Current(), std::make_pair(kUnit, 2));
    // Unlike the setting names, the option is matched in capitals only. An unknown option gives -2
    // and leaves the current directory alone.
    DASDIR("da", st);
    EXPECT_EQ(st, -2);
    EXPECT_EQ(Current(), std::make_pair(kUnit, 2));
}

TEST_F(SettingsTest, NothingInstalledMeansNothingReadOrWritten) {
    OpenModel();
    std::int32_t st = 0;
    DADFIC("DRAW GRID", 1, " ", st);
    CloseModel();
    OpenModel(false);
    DaResetForTests();   // a run in which no settings directory was named
    OpenSecondDirectory();

    DASDIR("DA", st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(Current(), std::make_pair(kUnit, 2));
    // The failed "DA" switched nothing, so the "RESET" that follows must not move away from
    // directory 2 either.
    DASDIR("RESET", st);
    EXPECT_EQ(Current(), std::make_pair(kUnit, 2));

    // The operations stop at the switch instead of working in directory 2.
    std::int32_t v = 7;
    DAGEIC("DRAW GRID", v);
    EXPECT_EQ(v, 7);
    DADFIC("DRAW GRID", 3, " ", st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(Said("DAGEIC: The settings directory is not available"));
    EXPECT_EQ(Current(), std::make_pair(kUnit, 2));
}

TEST_F(SettingsTest, ClosedSettingsDirectoryIsNotAvailable) {
    OpenModel();
    std::int32_t st = 0;
    DADFIC("DRAW GRID", 4, " ", st);
    std::int32_t ints[2] = {1, 2};
    DAPUIA("ARR", 2, ints, 1, st);
    OpenSecondDirectory();
    std::int32_t u = kUnit, d = 1;
    // Operation 0 saves and closes directory 1 while directory 2 is current, so the current
    // directory does not change.
    DSDIRS(u, d, 0, st);   // the settings directory is saved and closed
    ASSERT_EQ(Current(), std::make_pair(kUnit, 2));
    // Each operation gives the store's message and its failure status, never a fatal stop.
    struct Case {
        const char* routine;
        std::function<std::int32_t()> call;   // the status (or the value left untouched)
        std::int32_t expected;
    };
    // Routines without a status are judged by their target, or by the message alone where a
    // constant 0 is returned. DAGEIA packs two results into one number: status -1 and count 0 give
    // -1 * 10 + 0 = -10, while a count left at 2 would give -8.
    const Case cases[] = {
        {"DAGEIC", [] { std::int32_t v = 7; DAGEIC("DRAW GRID", v); return v; }, 7},
        {"DAGERC", [] { float v = 7; DAGERC("DRAW EYE X", v); return std::int32_t(v); }, 7},
        {"DAGEDC", [] { double v = 7; DAGEDC("DRAW EYE X", v); return std::int32_t(v); }, 7},
        {"DAGETC", [] { std::string v = "keep"; DAGETC("TITLE", v); return std::int32_t(v == "keep"); }, 1},
        {"DACHIC", [] { DACHIC("DRAW GRID", 9); return 0; }, 0},
        {"DARSIC", [] { DARSIC("DRAW GRID"); return 0; }, 0},
        {"DADFIC", [] { std::int32_t s = 0; DADFIC("NEW ONE", 1, " ", s); return s; }, -1},
        {"DAGEIA", [] { std::int32_t v[2] = {}, n = 2, s = 0; DAGEIA("ARR", 2, 1, n, v, s); return s * 10 + n; }, -10},
        {"DAPUIA", [] { std::int32_t v[1] = {3}, s = 0; DAPUIA("ARR", 1, v, 1, s); return s; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        Messages().clear();
        std::int32_t got = 0;
        ASSERT_NO_THROW(got = c.call());
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(Said(std::string(c.routine) + ": The settings directory is not available"));
        EXPECT_EQ(Current(), std::make_pair(kUnit, 2));
    }
    // Naming a directory that is not open is refused the same way, and the store stays closed.
    Messages().clear();
    std::int32_t three = 3;
    DASDIR("INSTALL", three);
    EXPECT_TRUE(Said("DASDIR: The settings directory is not available"));
    DASDIR("DA", st);
    EXPECT_EQ(st, -1);
    DASDIR("RESET", st);
    EXPECT_EQ(Current(), std::make_pair(kUnit, 2));
}

TEST_F(SettingsTest, SwitchWithNoCurrentDirectoryGoesToTheInstalledOne) {
    OpenModel();
    std::int32_t st = 0;
    DADFIC("DRAW GRID", 4, " ", st);
    OpenSecondDirectory();
    std::int32_t u = kUnit, d = 2;
    // Operation 3 closes directory 2 unsaved. Directory 1 stays open but is not made current in
    // its place, so Current() gives a pair of zeros.
    DSDIRS(u, d, 3, st);   // closing the current directory leaves none current
    ASSERT_EQ(Current(), std::make_pair(0, 0));
    std::int32_t v = 0;
    DAGEIC("DRAW GRID", v);
    EXPECT_EQ(v, 4);
    EXPECT_TRUE(Issued().empty());
    // With nothing to go back to, the settings directory stays current.
    EXPECT_EQ(Current(), std::make_pair(kUnit, 1));
}

// ---------------------------------------------------------------- dialog fields

TEST_F(SettingsTest, DialogFieldsShowAndTakeSettings) {
    OpenModel();
    std::int32_t st = 0;
    DADFRC("DRAW EYE X", 0.6f, " ", st);
    DADFIC("PLOT ORIENT", 0, " ", st);
    const std::string alts[] = {"Landscape", "Portrait ", "Wide     "};

    DAUPDR("NoSuchField", "DRAW EYE X", st);
    EXPECT_EQ(st, -1);
    // Puts a different number in the field first, so the 0.6 read back must come from the setting.
    XSPREA("EyeX", 0.0f, st);
    DAUPDR("EyeX", "DRAW EYE X", st);
    EXPECT_EQ(st, 0);
    float shown = 0;
    XSGREA("EyeX", shown, st);
    EXPECT_EQ(shown, 0.6f);

    XSPREA("EyeX", 2.5f, st);
    float taken = 0;
    // Accepting a field does two things: it returns the number to the caller and stores it under
    // the key, which the separate DAGERC below confirms.
    DAACCR("EyeX", "DRAW EYE X", taken, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(taken, 2.5f);
    float now = 0;
    DAGERC("DRAW EYE X", now);
    EXPECT_EQ(now, 2.5f);

    // Stored 0 with shift 1 shows the first alternative; 3 with shift 1 is out of range.
    XSPSTR("Orient", "?", st);
    // The alternative shown is the stored number plus the shift: 0 + 1 = 1, "Landscape".
    DAPALT("Orient", "PLOT ORIENT", 1, 3, alts, st);
    EXPECT_EQ(st, 0);
    std::string text(12, ' ');
    XSGSTR("Orient", text, st);
    EXPECT_EQ(text, "Landscape   ");
    // Now 3 + 1 = 4 lies beyond the three alternatives. The status is 3, the field keeps its
    // earlier text, and the message names both numbers.
    DACHIC("PLOT ORIENT", 3);
    Issued();
    DAPALT("Orient", "PLOT ORIENT", 1, 3, alts, st);
    EXPECT_EQ(st, 3);
    XSGSTR("Orient", text, st);
    EXPECT_EQ(text, "Landscape   ");
    EXPECT_TRUE(Said("Alternative index out of range in DAPALT"));
    EXPECT_TRUE(Said("KEY: PLOT ORIENT     IALT: 4     Stored index: 3     Shift: 1"));

    // A unique abbreviation in any case stores its number minus the shift; an ambiguous one
    // stores nothing.
    const struct {
        const char* field_text;
        std::int32_t status, stored;
    } cases[] = {{"port", 0, 1}, {"WIDE", 0, 2}, {"x", 3, 2}};
    for (const auto& c : cases) {
        XSPSTR("Orient", c.field_text, st);
        std::int32_t index = 0, stored = -9;
        DAACCA("Orient", "PLOT ORIENT", 1, 3, alts, index, st);
        DAGEIC("PLOT ORIENT", stored);
        EXPECT_EQ(st, c.status) << c.field_text;
        EXPECT_EQ(stored, c.stored) << c.field_text;
    }
    // Both names begin with "sc", so the abbreviation does not decide between them. The status is
    // 3 and the index comes back negative, never to be used as an alternative number.
    const std::string twins[] = {"Screen", "Scratch"};
    XSPSTR("Orient", "sc", st);
    std::int32_t index = 0;
    DAACCA("Orient", "PLOT ORIENT", 1, 2, twins, index, st);
    EXPECT_EQ(st, 3);
    EXPECT_EQ(index, -2);
}

TEST_F(SettingsTest, VersionRecord) {
    // The lengths set here are the field widths the call fills. The x's in t4 must be replaced by
    // blanks, which shows that an empty item is written too.
    std::string name(20, ' '), desc(40, ' '), ver(10, ' '), t4(4, 'x'), t5(4, 'x'), date(11, ' ');
    VERSION_5(name, desc, ver, t4, t5, date);
    EXPECT_EQ(name.substr(0, 6), "DALIB ");
    EXPECT_EQ(desc.substr(0, 21), "DS Auxiliary library ");
    EXPECT_EQ(ver.substr(0, 7), "1.5-05 ");
    EXPECT_EQ(t4, "    ");
    // The date is checked by its shape alone, with dashes after the second and the sixth
    // character, so the test does not depend on the day itself.
    EXPECT_EQ(date[2], '-');
    EXPECT_EQ(date[6], '-');
}

}  // namespace
}  // namespace quillane::datest
