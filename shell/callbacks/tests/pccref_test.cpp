// The CREATE callback: the name check, the lists of names and directions, the preparation of
// opened dialogs, and the hand-over of accepted ones to their back ends.
#include <gtest/gtest.h>

#include "shell/callbacks/callbacks.h"
#include "shell/callbacks/create.h"
#include "shell/results/tests/model_fixture.h"
#include "shell/callbacks/tests/dialog_values.h"
#include "wendix/model/bridge.h"
#include "wendix/model/values.h"

namespace quillane::shelltest {
namespace {

using Lines = std::vector<std::string>;

std::string Pad(std::string_view s, std::size_t n) {
    std::string t(s.substr(0, std::min(n, s.size())));
    t.resize(n, ' ');
    return t;
}

class Create : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        NewModelWithEnvironment();
        std::int32_t st = 0;
        EFDPAR(st);
        std::vector<float> lo(50, 0.2f), hi(50, 2.2f);
        DAPURA("LOWER FREQ", 50, lo.data(), 1, st);
        DAPURA("UPPER FREQ", 50, hi.data(), 1, st);
        NewDataSetDirectory(2);
        NewDataSetDirectory(3);
        MakeCurrent(2);
        Messages().clear();
    }
    // A record of the table in the current directory (name and type).
    static void Add(const char* table, const char* name, const char* type) {
        std::int32_t idtab = 0, nam = 0, typ = 0, kind = 0, st = 0, rec = -1;
        DSFLID(Pad(std::string(table) + ".NAM", 16), idtab, nam, kind, st);
        ASSERT_EQ(st, 0) << table;
        DSFLID(Pad(std::string(table) + ".TYP", 16), idtab, typ, kind, st);
        DSNEWF(idtab, rec, st);
        ASSERT_EQ(st, 0) << table;
        std::string n = Pad(name, 8), t = Pad(type, 16);
        std::int32_t kn = 8, kt = 16;
        DSXC2(JPUT, idtab, rec, nam, n, kn, typ, t, kt);
    }
    static void Function(const char* name, const char* type) {
        std::string t = Pad(type, 16), text[3] = {Pad(" ", 72), Pad(" ", 72), Pad(" ", 72)};
        std::int32_t scale[2] = {1, 1}, n = 1, st = 0;
        float par[1] = {0};
        EFFUNC("PUT", name, t, text, scale, n, par, st);
        ASSERT_EQ(st, 0);
    }
    static std::int32_t Call(std::string_view action) {
        std::int32_t status = -9;
        PCCREF(action, status);
        return status;
    }
    static float Rea(const char* key) {
        float v = -99;
        WdAiGetRea(key, v);
        return v;
    }
    // The messages since the last call, one entry a line, without the severity columns.
    static Lines Told() { return MessageLines(); }
};

TEST_F(Create, NameCheck) {
    MakeCurrent(1);
    Function("COS2", "WAV-SPR-COS2");   // any function name is in use
    MakeCurrent(2);
    Add("TRC", "HEAVE", "BODY-MOTION");
    const struct {
        std::int32_t directory;
        const char* code;
        const char* name;
        std::int32_t status;
        const char* message;
    } cases[] = {
        {2, "Cre+WSP+Nam+Acc", "COS2", 1, "** The name COS2     is already in use"},
        {2, "Cre+WSP+Nam+Acc", "NEW", 0, nullptr},
        {2, "Cre+RVa+Nam+Acc", "HEAVE", 1, "** Response variable HEAVE    already exists"},
        {3, "Cre+RVa+Nam+Acc", "HEAVE", 0, nullptr},   // another data set
        {2, "Cre+XYZ+Nam+Acc", "HEAVE", 0, nullptr},   // no table: nothing checked
    };
    for (const auto& c : cases) {
        BfResetAll();
        MakeCurrent(c.directory);
        PutText("Name", c.name);
        EXPECT_EQ(Call(c.code), c.status) << c.code << " " << c.name;
        EXPECT_EQ(Current(), c.directory);
        const Lines told = Told();
        if (c.message) {
            EXPECT_EQ(told, Lines{c.message}) << c.code;
            EXPECT_EQ(NewTryValue(), 1);
        } else {
            EXPECT_TRUE(told.empty()) << c.code;
        }
    }
}

TEST_F(Create, NameAndDirectionLists) {
    EXPECT_EQ(Call("Cre+RCS+Spc+Fil"), 1);
    EXPECT_EQ(Told(), Lines{"** No wave spectra exist"});
    EXPECT_EQ(Call("Cre+STR+Spr+Fil"), 0);
    EXPECT_EQ(ListTexts("WavSpr"), Lines{"NONE"});
    EXPECT_EQ(Call("Cre+RVa+RNd+Fil"), 0);
    EXPECT_TRUE(Told().empty());
    EXPECT_EQ(Call("Cre+RSp+ +Fil"), 0);

    MakeCurrent(1);
    Function("JS10", "WAV-SPC-JONSWAP");
    Function("JS9", "WAV-SPC-JONSWAP");
    Function("COS2", "WAV-SPR-COS2");
    std::string text(72, ' '), stats(8, ' ');
    float p = 0.5f;
    std::int32_t st = 0;
    RSFWDG("PUT", 90.0f, text, p, stats, st);
    RSFWDG("PUT", 0.0f, text, p, stats, st);
    MakeCurrent(2);
    Add("TRC", "HEAVE", "BODY-MOTION");
    EXPECT_EQ(Call("Cre+RCS+Spc+Fil"), 0);
    EXPECT_EQ(ListTexts("WavSpc"), (Lines{"JS9", "JS10"}));
    EXPECT_EQ(Call("Cre+RSM+Spr+Fil"), 0);
    EXPECT_EQ(ListTexts("WavSpr"), (Lines{"COS2", "NONE"}));
    EXPECT_EQ(Call("Cre+RCS+R2N+Fil"), 0);
    EXPECT_EQ(ListTexts("Resp2"), Lines{"HEAVE"});
    EXPECT_EQ(Call("Cre+LTR+Di2+Fil"), 0);
    std::vector<float> dirs;
    std::int32_t n = 0;
    WdAiGetRvc("WavDi2", dirs, n);
    EXPECT_EQ(dirs, (std::vector<float>{0.0f, 90.0f}));
    EXPECT_EQ(Current(), 2);
}

// The response-variable dialog fills the lists of every response type when it opens: an empty
// list of specific points or motions is put empty, not refused, so that the types that need
// none of it can be created.
TEST_F(Create, ResponseVariableListsThatAreEmptyAreNotRefused) {
    for (const char* code : {"Cre+RVa+PNm+Fil", "Cre+RVa+RCN+Fil", "Cre+RVa+RFN+Fil", "Cre+RVa+RSN+Fil"}) {
        BfResetAll();
        EXPECT_EQ(Call(code), 0) << code;
        EXPECT_TRUE(Told().empty()) << code;
    }
    EXPECT_TRUE(ListTexts("PoiNam").empty());
}

TEST_F(Create, PreparesDialogs) {
    // Wave spectrum, no scatter diagram.
    PutReal("JSDGam", 9.0f);
    EXPECT_EQ(Call("Cre+WSP+Upd"), 0);
    EXPECT_EQ(TrimmedText("SpcTyp"), "Pierson Moskowitz");
    EXPECT_EQ(TrimmedText("JSFR"), "Single");
    EXPECT_EQ(Rea("GFL"), 5.0f);
    EXPECT_EQ(Rea("JSHSiB"), 0.09f);
    EXPECT_EQ(WdAiValidation("JSDVal"), 1);
    EXPECT_EQ(Rea("JSDGam"), 9.0f);
    EXPECT_TRUE(IsUndefined("Dens-2D"));
    // Long-term response: specific points only.
    MakeCurrent(1);
    const float xyz[3] = {0, 0, 0};
    std::int32_t st = 0;
    RSSPPC(1, "P1", "Bow", xyz, st);
    ASSERT_EQ(st, 0);
    MakeCurrent(2);
    EXPECT_EQ(Call("Cre+LTR+Upd"), 0);
    EXPECT_EQ(WdAiValidation("RVarBtn"), 1);
    EXPECT_EQ(WdAiValidation("RVNWBtn"), 1);
    EXPECT_EQ(WdAiValidation("SlamBtn"), -1);
    EXPECT_EQ(Rea("Thres"), 0.15f);
    // Response variable: functions but no motion.
    Add("TRC", "MX", "SECTION-FORCE");
    EXPECT_EQ(Call("Cre+RVa+Upd"), 0);
    EXPECT_EQ(TrimmedText("RType"), "General Combination");
    EXPECT_EQ(WdAiValidation("CombMot"), 1);
    EXPECT_EQ(WdAiValidation("PoiNam"), 0);
    EXPECT_EQ(WdAiValidation("FirstDer"), -1);
    // Fatigue in a data set with nothing to work on.
    MakeCurrent(3);
    EXPECT_EQ(Call("Cre+LTF+Upd"), 1);
    EXPECT_EQ(Told(), (Lines{"** No response variable exist.", "Cannot create long term fatigue."}));
    EXPECT_EQ(Call("Cre+SPP+Upd"), 0);
    EXPECT_EQ(Current(), 3);
}

TEST_F(Create, WaveSpectrumTypesAndRanges) {
    PutText("Name", "JS");
    PutText("Descr", " ");
    PutText("SpcTyp", "jon");
    PutText("JSFR", "Single");
    PutText("SHsAl", "Hs Tz");
    for (const char* k : {"JHs", "JTz", "JSHGam", "JSHSiA", "JSHSiB"}) PutReal(k, 3.0f);
    EXPECT_EQ(Call("Cre+WSP+Acc"), 0);
    MakeCurrent(1);
    EXPECT_TRUE(EFEXIS("FUN.NAM", "WAV-SPC-JONSWAP", "JS"));
    MakeCurrent(2);
    Told();
    // ISSC's own scatter option reaches the scatter mode (here: a diagram that does not exist).
    PutText("SpcTyp", "ISSC");
    PutText("ISFR", "ISSC Scatter Diagram");
    PutText("ISDNam", "NONE");
    EXPECT_EQ(Call("Cre+WSP+Acc"), 1);
    EXPECT_EQ(Told().at(0), "** Scatter diagram NONE     cannot be used: it does not exist");
    // No type matches: nothing, no message.
    PutText("SpcTyp", "Bretschneider");
    EXPECT_EQ(Call("Cre+WSP+Acc"), 1);
    EXPECT_TRUE(Told().empty());
    EXPECT_EQ(Current(), 2);
}

TEST_F(Create, OtherObjectsAndIllegalCodes) {
    PutText("Name", "CURVE");
    PutText("Descr", "Head seas");
    // Each accepted dialog reaches its back end, which refuses the empty dialog in its own words.
    const struct {
        const char* code;
        std::int32_t status;
        const char* told;
    } cases[] = {
        {"Cre+LTF+Acc", 1, "No wave directions selected."},
        {"Cha+LTR+Acc", 1, nullptr},
        {"Cre+Wor+Acc", 1, "No response variables specified"},
        {"Cre+SPR+Acc", 1, "No values for a user specifed Speed-reduction"},
        {"Cre+Foo+Acc", 0, nullptr},
    };
    for (const auto& c : cases) {
        Told();
        EXPECT_EQ(Call(c.code), c.status) << c.code;
        const Lines told = Told();
        if (c.told) {
            ASSERT_FALSE(told.empty()) << c.code;
            EXPECT_NE(told[0].find(c.told), std::string::npos) << c.code << ": " << told[0];
        }
    }
    Told();
    EXPECT_EQ(Call("Cre+WSP+Pck"), 1);
    EXPECT_EQ(Told(), (Lines{"** Callback to S/R PCCREF is illegal. Action code:", "Cre+WSP+Pck"}));
    // A specific point goes to "Common Data".
    PutText("Name", "P7");
    for (const char* k : {"XCoor", "YCoor", "ZCoor"}) PutReal(k, 1.0f);
    EXPECT_EQ(Call("Cre+SPP+Acc"), 0);
    MakeCurrent(1);
    EXPECT_TRUE(EFEXIS("SPP.NAM", " ", "P7"));
}

}  // namespace
}  // namespace quillane::shelltest
