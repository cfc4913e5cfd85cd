// The Set menu's callback driven per handler: the dispatch and its refusals, the menu entries'
// validation, and for each dialog the fields it shows and stores, in order, with the rule that
// a failing field ends the handler and what was stored before it stays.
#include "database/dalib/tests/dalib_fixture.h"
#include "print_table/orvelt.h"
#include "wendix/model/bridge.h"
#include "wendix/model/values.h"

namespace quillane::datest {
namespace {

// Plays the part of the dialog buffer around DACSET: a test puts fields into the buffer, sends an
// action code with Call and then looks at the stored settings, the buffer or the messages. Acc
// codes carry fields into settings, Upd codes carry settings into the fields, and Fil codes fill
// lists. Fields stay in the buffer between calls until BfResetAll, and several tests build on
// that. Int, Dbl, Rea and Txt read settings back, while Field reads the buffer.
class SetDialogs : public DalibTest {
protected:
    // The order matters: the base resets the engine and starts the session, the model file is
    // opened, and only then can the defaults be installed that the dialogs read and change.
    void SetUp() override {
        DalibTest::SetUp();
        OpenModel();
        std::int32_t st = 0;
        DAINCD("[]", "model", "QUILLANE", "7.3", "01-JAN-2026", 6, kUnit, st);
        ASSERT_EQ(st, 0);
        int pst = 0;
        PTINIT(0, pst);
        // The print destinations of a session.
        std::int32_t position = 0;
        // The three destinations are what the print dialog can choose among; SCREEN is then
        // selected as the starting one.
        PTDDST("FILE", 4, 0, position, pst);
        PTDDST("SCREEN", 6, 1, position, pst);
        PTDDST("CSVFILE", 7, 2, position, pst);
        PTSDST("SCREEN", position, pst);
        // Messages from the preparation are dropped so that Told() returns only what the test
        // itself caused.
        Messages().clear();
    }
    static std::int32_t Call(std::string_view action) {
        // No test expects -9, so a handler that never sets its status is noticed.
        std::int32_t status = -9;
        DACSET(action, status);
        return status;
    }
    static std::int32_t Int(const char* key) {
        std::int32_t v = -99;
        DAGEIC(key, v);
        return v;
    }
    static double Dbl(const char* key) {
        double v = -99;
        DAGEDC(key, v);
        return v;
    }
    static float Rea(const char* key) {
        float v = -99;
        DAGERC(key, v);
        return v;
    }
    // Reads up to 80 characters and cuts the trailing blanks. For an all-blank value
    // find_last_not_of gives npos, and adding 1 wraps to 0, so the result is empty.
    static std::string Txt(const char* key) {
        std::string v(80, ' ');
        DAGETC(key, v);
        return v.substr(0, v.find_last_not_of(' ') + 1);
    }
    // A field without text reads as empty, the same as a blank one, so this cannot tell the two
    // apart.
    static std::string Field(const char* key) {
        WdText t;
        WdAiGetTxt(key, t);
        std::string s = t.value_or("");
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    // Puts a field into the buffer. Update handlers pass over fields that are not there, so tests
    // put a blank or 0 first for every field they want filled.
    static void Put(const char* key, std::string_view text) {
        std::int32_t st = 0;
        XSPTXT(key, text, st);
    }
    static void Put(const char* key, std::int32_t value) {
        std::int32_t st = 0;
        XSPINT(key, value, st);
    }
    // Has its own name because Put with a double would pick the integer overload and cut the
    // value: 0.1 would arrive as 0.
    static void PutD(const char* key, double value) {
        std::int32_t st = 0;
        XSPDBL(key, value, st);
    }
    // Joins the messages and clears them, so a second call returns only newer ones. Streamed
    // behind an assertion it is evaluated only when the assertion fails.
    static std::string Told() {
        std::string all;
        for (const std::string& m : Messages()) all += m;
        Messages().clear();
        return all;
    }
};

TEST_F(SetDialogs, DispatchAndRefusals) {
    // A code that reaches no handler gives status 1 and is reported by DACSET. A code that reaches
    // a handler but names an action it lacks is reported by that handler, and the status stays 0.
    const struct {
        const char* code;
        std::int32_t status;
        const char* said;   // nullptr: nothing
    } cases[] = {
        {"Set+Bar+Upd", 1, "Callback to S/R DACSET is illegal. Action code:"},
        {"Set+Gra+Bar+Upd", 1, "Callback to S/R DACSET is illegal. Action code:"},
        {"Set+Dis+Hlp", 0, "Callback to S/R DACSDI is illegal. Action code:"},
        {"Set+Gra+LOp+Fil", 0, "Callback to S/R DACSGL is illegal. Action code:"},
        {"Set+Pri+Dev+Fil", 0, "Callback to S/R DACSPR is illegal. Action code:"},
        {"Set+Tit+Upd", 0, nullptr},   // no fields in the buffer: every step passed over
        {"Set+Gra+Zax+Acc", 0, nullptr},
    };
    for (const auto& c : cases) {
        BfResetAll();
        EXPECT_EQ(Call(c.code), c.status) << c.code;
        const std::string told = Told();
        if (c.said) {
            EXPECT_NE(told.find(c.said), std::string::npos) << c.code << ": " << told;
            // The message must also carry the refused code itself.
            EXPECT_NE(told.find(c.code), std::string::npos) << c.code << ": " << told;
        } else {
            EXPECT_TRUE(told.empty()) << c.code << ": " << told;
        }
    }
}

TEST_F(SetDialogs, EntriesValidatedFromTheirFlags) {
    // The flags are set to a value other than the marks put below, so the checks show that the
    // marks were rewritten from the settings.
    DACHIC("VLD SET DISPLAY", -1);
    DACHIC("VLD SET PRINT", -1);
    // Only the entries in the buffer: one as a key, one as its validation mark alone.
    Put("Disp", 1);
    WdAiPutValidation("Print", 5);
    ASSERT_EQ(Call("Set+Upd"), 0);
    EXPECT_EQ(WdAiValidation("Disp"), -1);
    EXPECT_EQ(WdAiValidation("Print"), -1);
    EXPECT_EQ(WdAiValidation("Title"), 0) << "not in the buffer: not touched";
    // Here the mark starts at -1 and must fall to 0, the opposite direction to the axis entry,
    // which goes from 7 to -1.
    WdAiPutValidation("Hist", -1);
    WdAiPutValidation("XAxis", 7);
    DACHIC("VLD SET GRA X", -1);
    ASSERT_EQ(Call("Set+Gra+Upd"), 0);
    EXPECT_EQ(WdAiValidation("Hist"), 0) << "a new model file keeps the histogram entry out";
    EXPECT_EQ(WdAiValidation("XAxis"), -1);
}

TEST_F(SetDialogs, LineAndMarkerTypes) {
    Put("LLiNo", 5);
    Put("LType", "Dashed");
    Put("MLiNo", 3);
    Put("MType", "star");
    ASSERT_EQ(Call("Set+Gra+LOp+Acc"), 0) << Told();
    std::int32_t lines[20] = {}, n = 0, st = 0;
    DAGEIA("GRA LIN L-TY", 20, 1, n, lines, st);
    ASSERT_EQ(n, 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(lines[i], i == 4 ? 4 : -1) << "position " << i + 1;
    std::int32_t markers[20] = {};
    DAGEIA("GRA LIN M-TY", 20, 1, n, markers, st);
    EXPECT_EQ(markers[2], 8);
    BfResetAll();
    // The zeros and blanks only make the fields present. The update replaces them with the line
    // accepted last, which is remembered outside the buffer.
    Put("LLiNo", 0);
    Put("LType", " ");
    Put("MLiNo", 0);
    Put("MType", " ");
    ASSERT_EQ(Call("Set+Gra+LOp+Upd"), 0);
    std::int32_t shown = 0;
    WdAiGetInt("LLiNo", shown);
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(Field("LType"), "Dashed");
    EXPECT_EQ(Field("MType"), "Star");
    // Diamond stores 6; an unknown type fails and leaves the array alone.
    BfResetAll();
    Put("MLiNo", 1);
    Put("MType", "Diamond");
    ASSERT_EQ(Call("Set+Gra+LOp+Acc"), 0);
    DAGEIA("GRA LIN M-TY", 20, 1, n, markers, st);
    EXPECT_EQ(markers[0], 6);
    Put("MType", "Circle");
    EXPECT_EQ(Call("Set+Gra+LOp+Acc"), 1);
    DAGEIA("GRA LIN M-TY", 20, 1, n, markers, st);
    EXPECT_EQ(markers[0], 6);
    // A new run starts at line 1 and "Default".
    DaSetDialogsResetForTests();
    BfResetAll();
    Put("LLiNo", 0);
    Put("LType", " ");
    ASSERT_EQ(Call("Set+Gra+LOp+Upd"), 0);
    WdAiGetInt("LLiNo", shown);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Field("LType"), "Default");
}

TEST_F(SetDialogs, AxisLimitsAndTitle) {
    // "Free": the limits keep their values; "Fixed": doubles and their rounded real copies.
    Put("Limit", "Free");
    PutD("Xmin", -1.0);
    PutD("Xmax", 2.0);
    Put("TitTyp", "Default");
    Put("Title", "Heave");
    ASSERT_EQ(Call("Set+Gra+Xax+Acc"), 0) << Told();
    EXPECT_EQ(Int("GRA X FIX/FR"), 0);
    EXPECT_EQ(Dbl("GRA X MIN"), 0.0);
    EXPECT_EQ(Int("GRA X TITLE"), 1);
    EXPECT_EQ(Txt("GRA X TITLE"), "");
    // Xmax and Title are still in the buffer from the first acceptance, so this one stores 2.0 and
    // Heave without putting them again.
    Put("Limit", "Fix");
    PutD("Xmin", 0.1);
    Put("TitTyp", "Specified");
    ASSERT_EQ(Call("Set+Gra+Xax+Acc"), 0);
    EXPECT_EQ(Int("GRA X FIX/FR"), 1);
    EXPECT_EQ(Dbl("GRA X MIN"), 0.1);
    // The real copy is compared with 0.1f, the double rounded to single precision, not with the
    // double itself.
    EXPECT_EQ(Rea("GRA X MIN"), 0.1f);
    EXPECT_EQ(Dbl("GRA X MAX"), 2.0);
    EXPECT_EQ(Txt("GRA X TITLE"), "Heave");
    EXPECT_EQ(Dbl("GRA Y MIN"), 0.0) << "the Y axis is not touched";
    // The decimal format is shown with its shift: stored 0 is "General".
    BfResetAll();
    Put("Format", " ");
    ASSERT_EQ(Call("Set+Gra+Yax+Upd"), 0);
    EXPECT_EQ(Field("Format"), "General");
}

TEST_F(SetDialogs, DrawingAndPie) {
    // The size mode decides which field is read: Relative stores 2 and takes Sfa, while Smm is
    // passed over although it is in the buffer.
    Put("Size", "Relative");
    std::int32_t st = 0;
    XSPREA("Sfa", 1.5f, st);
    XSPREA("Smm", 9.0f, st);
    ASSERT_EQ(Call("Set+Dra+Acc"), 0);
    EXPECT_EQ(Int("DRAW FONT SZ"), 2);
    EXPECT_EQ(Rea("DRAW FONT FA"), 1.5f);
    EXPECT_EQ(Rea("DRAW FONT MM"), 2.0f) << "Smm not read";
    BfResetAll();
    // With the explosion off the segment name is not taken from the dialog, so the value stored
    // here must survive.
    DACHTC("GRA PIE SEGM", "Kept");
    Put("Expl", "Off");
    Put("SegNam", "Other");
    ASSERT_EQ(Call("Set+Gra+Pie+Acc"), 0);
    EXPECT_EQ(Int("GRA PIE EXPL"), 1);
    EXPECT_EQ(Txt("GRA PIE SEGM"), "Kept");
}

TEST_F(SetDialogs, DevicesAndTheirLists) {
    // Stands in for the device service with three devices, coded 10 to 12, for both lists; any
    // other question gets status 0 and no names.
    DaSetDeviceService([](std::string_view action, std::string* names, std::int32_t* codes, std::int32_t room,
                          std::int32_t& count, std::int32_t& status) {
        static const char* kNames[] = {"XTERM", "XWINDOW", "PRINTER"};
        count = 0;
        status = 0;
        if (action == "DISPLAY-LIST" || action == "HARDCOPY-LIST") {
            for (int i = 0; i < 3 && i < room; ++i, ++count) {
                // Names are padded to the length of the caller's strings, which must be at least 7
                // characters: with a shorter one the unsigned subtraction would wrap.
                names[i] = std::string(kNames[i]) + std::string(names[i].size() - std::string(kNames[i]).size(), ' ');
                codes[i] = 10 + i;
            }
        }
    });
    // An abbreviation of two names: colour and destination are stored already, the rest not.
    std::int32_t st = 0;
    XSPLOG("Colour", 0, st);
    Put("Dest", "File");
    // X fits both XTERM and XWINDOW, so the device field fails. The fields before it are already
    // stored, while Left, which comes after it, stays at 60.
    Put("Devic", "X");
    Put("Left", 7);
    ASSERT_EQ(Call("Set+Dis+Acc"), 1);
    EXPECT_EQ(Int("DISP COLOUR"), 0);
    EXPECT_EQ(Int("DISP DESTINA"), 2);
    EXPECT_EQ(Int("DISP WI LEFT"), 60);
    // XW fits XWINDOW alone, the second device, so its code 10 + 1 = 11 is stored. The other
    // fields are still in the buffer, and Left now gets its 7.
    Put("Devic", "XW");
    ASSERT_EQ(Call("Set+Dis+Acc"), 0);
    EXPECT_EQ(Int("DISP DEVICE"), 11);
    EXPECT_EQ(Int("DISP WI LEFT"), 7);
    // The list fill puts the names.
    BfResetAll();
    ASSERT_EQ(Call("Set+Plo+For+Fil"), 0);
    std::int32_t count = 0;
    int status = 0;
    auto v = WdAiGetVecAsText("Form", WD_FT_TEXT, count, status);
    ASSERT_TRUE(v);
    EXPECT_EQ(count, 3);
    // The built-in table: an unknown code is shown as "UNKNOWN"; a hardcopy list that does not
    // fit its room fails.
    DaSetDeviceService(nullptr);
    DACHIC("PLOT DEVICE", 4711);
    BfResetAll();
    Put("Form", " ");
    ASSERT_EQ(Call("Set+Plo+Upd"), 0);
    EXPECT_EQ(Field("Form"), "UNKNOWN");
    // With room for only 3 names the built-in list delivers 3 and reports the shortage through a
    // negative status.
    std::string names[3] = {std::string(20, ' '), std::string(20, ' '), std::string(20, ' ')};
    std::int32_t codes[3] = {};
    DaAskDevices("HARDCOPY-LIST", names, codes, 3, count, st);
    EXPECT_LT(st, 0);
    EXPECT_EQ(count, 3);
}

TEST_F(SetDialogs, PrintFileKeptOrReplaced) {
    // Each call starts from an empty buffer and puts the complete form, so nothing carries over
    // from the previous acceptance except the settings and the print file.
    const auto accept = [&](const char* dest, const char* name, const char* page = "Landscape") {
        BfResetAll();
        Put("Dest", dest);
        Put("Page", page);
        Put("Nline", 30);
        Put("Pline", 60);
        Put("Prfx", "p_");
        Put("Name", name);
        return Call("Set+Pri+Acc");
    };
    ASSERT_EQ(accept("File", "one"), 0) << Told();
    const std::int32_t file = Int("FIL PRT STAT");
    EXPECT_GT(file, 0);
    EXPECT_EQ(Int("PRINT DESTIN"), 2);
    // Accepting the same name again must not open another file, so the stored number stays the
    // same.
    ASSERT_EQ(accept("File", "one"), 0);
    EXPECT_EQ(Int("FIL PRT STAT"), file);
    // Going to the screen changes the destination and orientation but leaves the file number
    // alone.
    ASSERT_EQ(accept("Screen", "one", "Portrait"), 0);
    EXPECT_EQ(Int("PRINT DESTIN"), 1);
    EXPECT_EQ(Int("PRINT ORIENT"), 2);
    EXPECT_EQ(Int("FIL PRT STAT"), file) << "the print file stays assigned";
    ASSERT_EQ(accept("Csv", "one", "Wide"), 0);
    EXPECT_EQ(Int("PRINT DESTIN"), 3);
    EXPECT_EQ(Int("PRINT ORIENT"), 3);
    // Taken after the change to CSV, so the refused acceptance below can be checked against the
    // file in use at that time.
    const std::int32_t csv = Int("FIL PRT STAT");
    EXPECT_NE(csv, file) << "the CSV destination";
    // A prefix longer than the 80 characters a setting holds is refused before it is stored.
    const std::string long_name(81, 'n');
    EXPECT_EQ(accept("File", long_name.c_str(), "Wide"), 1);
    EXPECT_NE(Told().find("longer than 80 characters"), std::string::npos);
    EXPECT_EQ(Txt("FIL PRT NAME"), "one");
    // The long name arrives with destination File, which would have stored 2; the 3 from the CSV
    // step shows that the check comes before any store.
    EXPECT_EQ(Int("PRINT DESTIN"), 3) << "a refused acceptance changes no setting";
    EXPECT_EQ(Int("FIL PRT STAT"), csv) << "nor the print file in use";
    // Update: a stored orientation 3 shows "WideAndLong".
    BfResetAll();
    Put("Page", " ");
    Put("Prfx", " ");
    ASSERT_EQ(Call("Set+Pri+Upd"), 0);
    EXPECT_EQ(Field("Page"), "WideAndLong");
    EXPECT_EQ(Field("Prfx"), "p_");
}

// A plot file's prefix and name together may have 67 characters, the whole name with any
// format's extension 72; a longer pair is refused before anything is stored.
TEST_F(SetDialogs, PlotFileNamesHaveOneLimitForEveryFormat) {
    // The length counts prefix and name together: p_ takes 2 characters, so 67 leaves a name of
    // 65.
    const auto accept = [&](std::size_t length) {
        BfResetAll();
        Put("Prfx", "p_");
        Put("Name", std::string(length - 2, 'n').c_str());
        return Call("Set+Plo+Acc");
    };
    // The last length accepted is 67, so the 65-character name is what the refused 68 must leave
    // in place.
    for (const std::size_t length : {66u, 67u}) {
        SCOPED_TRACE(length);
        ASSERT_EQ(accept(length), 0) << Told();
        EXPECT_EQ(Txt("FIL PLO NAME"), std::string(length - 2, 'n'));
    }
    EXPECT_EQ(accept(68), 1);
    const std::string told = Told();
    EXPECT_NE(told.find("The plot file prefix and name have 68 characters together"), std::string::npos) << told;
    EXPECT_NE(told.find("They may have at most 67 (72 with the extension)."), std::string::npos) << told;
    EXPECT_EQ(Txt("FIL PLO NAME"), std::string(65, 'n')) << "nothing stored";
}

TEST_F(SetDialogs, TitleAndCompany) {
    Put("Line1", "First");
    Put("Line3", "Third");
    ASSERT_EQ(Call("Set+Tit+Acc"), 0);
    EXPECT_EQ(Txt("TITLE USER 1"), "First");
    EXPECT_EQ(Txt("TITLE USER 3"), "Third");
    BfResetAll();
    Put("Name", "Yard");
    ASSERT_EQ(Call("Set+Cmp+Acc"), 0);
    EXPECT_EQ(Txt("COMPANY NAME"), "Yard");
    // A field without a value stops the handler with status 1.
    BfResetAll();
    std::int32_t st = 0;
    // The field now exists but has no value, which is an error, unlike a missing field, which is
    // passed over. The stored company name must survive it.
    AIUNDF("Name", st);
    EXPECT_EQ(Call("Set+Cmp+Acc"), 1);
    EXPECT_EQ(Txt("COMPANY NAME"), "Yard");
}

}  // namespace
}  // namespace quillane::datest
