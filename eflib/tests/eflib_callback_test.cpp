// eflib/tests/eflib_callback_test.cpp: the six callbacks: dispatch by object code, the
// illegal-action-code message, the directory bracket on every way out, the rainflow options,
// DISPLAY with its record of the display, PRINT, the list fills and the display refresh.
#include "eflib/tests/eflib_fixture.h"

namespace quillane::eftest {
namespace {

using Callback = void (*)(std::string_view, std::int32_t&);

class Callbacks : public EflibTest {
protected:
    void SetUp() override {
        EflibTest::SetUp();
        OpenModel();
        Enter(2);   // the callbacks must come back here
    }
    static std::int32_t Call(Callback cbk, std::string_view action) {
        std::int32_t status = -9;
        cbk(action, status);
        EXPECT_EQ(Current(), 2) << action;
        return status;
    }
    static void PutTexts(const char* key, const std::vector<std::string>& names, std::size_t len) {
        std::string area;
        for (const auto& n : names) area += Pad(n, len);
        std::int32_t out = 0, st = 0;
        XSPTVC(key, area, static_cast<std::int32_t>(names.size()), out, st, static_cast<std::int32_t>(len));
        ASSERT_EQ(st, 0);
    }
    static std::vector<std::string> Texts(const char* key, std::size_t len) {
        std::string area(len * 10000, ' ');
        std::int32_t n = 0, st = 0;
        XSGTVC(key, area, 10000, n, st, static_cast<std::int32_t>(len));
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < n; ++i) {
            std::string s = area.substr(static_cast<std::size_t>(i) * len, len);
            s.erase(s.find_last_not_of(' ') + 1);
            out.push_back(s);
        }
        return out;
    }
    static std::string Setting(const char* key) {
        std::string v(80, ' ');
        DAGETC(key, v);
        return v.substr(0, v.find_last_not_of(' ') + 1);
    }
    void InCommon(void (*add)()) {
        Enter(1);
        add();
        Enter(2);
    }
};

// The object handlers built in the library: an action code of their object code that they do
// not answer reaches them, and they report it under their own name; their failure is passed on.
TEST_F(Callbacks, DispatchReachesTheObjectHandlers) {
    const struct {
        Callback cbk;
        const char* action;
        const char* handler;
    } cases[] = {
        {EFCASS, "Ass+EqD+Xyz", "EFAEQD"}, {EFCASS, "Ass+EqS+Xyz", "EFAEQS"},
        {EFCASS, "Ass+IWa+Xyz", "EFAINW"}, {EFCASS, "Ass+SNT+Xyz", "EFASNT"},
        {EFCCRE, "Cha+EqD+Acc", "EFCEQD"}, {EFCCRE, "Cha+EqS+Acc", "EFCEQS"},
        {EFCCRE, "Del+WSF+Acc", "EFCWSF"}, {EFCDEL, "Del+EqD+Upd", "EFDLQD"},
        {EFCDEL, "Del+EqS+Upd", "EFDLQS"}, {EFCDEL, "Del+Spr+Xyz", "EFDLSP"},
        {EFCDEL, "Del+WaS+Xyz", "EFDLWS"}, {EFCDEL, "Ass+SNC+Acc", "EFDLSN"},
    };
    for (const auto& c : cases) {
        Issued();
        EXPECT_EQ(Call(c.cbk, c.action), 1) << c.action;
        EXPECT_TRUE(Said(std::string("Callback to S/R ") + c.handler + " is illegal. Action code:")) << c.action;
    }
    // EFCSNC reports an illegal code and leaves the status 0.
    Issued();
    EXPECT_EQ(Call(EFCCRE, "Del+SNC+Acc"), 0);
    EXPECT_TRUE(Said("Callback to S/R EFCSNC is illegal. Action code:"));
}

TEST_F(Callbacks, IllegalActionCodes) {
    const struct {
        Callback cbk;
        const char* name;
        const char* action;
    } cases[] = {{EFCASS, "EFCASS", "Ass+XYZ+Acc"}, {EFCCRE, "EFCCRE", "Cre+WDP+Acc"},
                 {EFCDEL, "EFCDEL", "Del+WSt+Acc"}, {EFCDIS, "EFCDIS", "Dis+XYZ+Upd"},
                 {EFCPRI, "EFCPRI", "Pri+XYZ+Upd"}, {EFCLST, "EFCLST", "Nothing+Fil"}};
    for (const auto& c : cases) {
        Issued();
        EXPECT_EQ(Call(c.cbk, c.action), 1) << c.action;
        const auto lines = Issued();
        ASSERT_EQ(lines.size(), 2u) << c.action;
        EXPECT_NE(lines[0].find(std::string("Callback to S/R ") + c.name + " is illegal. Action code:"),
                  std::string::npos);
        EXPECT_NE(lines[1].find(c.action), std::string::npos);
        EXPECT_TRUE(Calls().empty()) << c.action;
    }
}

TEST_F(Callbacks, RainflowOptions) {
    EXPECT_EQ(Call(EFCASS, "+RFC+Upd"), 0);
    std::string option(18, '?');
    std::int32_t st = 0, i = 0;
    float r = 0.0f;
    XSGTXT("RFOpt", option, st);
    EXPECT_EQ(option, Pad("Off", 18));
    XSGREA("TimStp", r, st);
    EXPECT_EQ(r, 0.2f);
    XSGINT("StpNum", i, st);
    EXPECT_EQ(i, 14);
    XSGINT("Seed", i, st);
    EXPECT_EQ(i, 123456);

    XSPTXT("RFOpt", "On", st);
    XSPREA("TimStp", 0.5f, st);
    XSPINT("StpNum", 12, st);
    XSPINT("Seed", 99, st);
    EXPECT_EQ(Call(EFCASS, "+RFC+Acc"), 0);
    DAGEIC("RAINFLOW OPTION", i);
    EXPECT_EQ(i, 1);
    DAGERC("RAINFLOW TIME STEPS", r);
    EXPECT_EQ(r, 0.5f);
    DAGEIC("RAINFLOW SEED", i);
    EXPECT_EQ(i, 99);

    XSPTXT("RFOpt", "Off", st);
    XSPREA("TimStp", 0.9f, st);
    EXPECT_EQ(Call(EFCASS, "Def+RFC+Acc"), 0);
    DAGEIC("RAINFLOW OPTION", i);
    EXPECT_EQ(i, 0);
    DAGERC("RAINFLOW TIME STEPS", r);
    EXPECT_EQ(r, 0.5f);

    EXPECT_EQ(Call(EFCASS, "Def+RFC+Upd"), 0);
    XSGTXT("RFOpt", option, st);
    EXPECT_EQ(option, Pad("Off", 18));

    XSPTXT("RFOpt", " ", st);   // any text but "Off" is on
    EXPECT_EQ(Call(EFCASS, "+RFC+Acc"), 0);
    DAGEIC("RAINFLOW OPTION", i);
    EXPECT_EQ(i, 1);
    // A failing data-buffer get gives 1, never -1; the setting it should give stays.
    BfResetAll();
    XSPTXT("RFOpt", "On", st);
    XSPREA("TimStp", 0.7f, st);
    EXPECT_EQ(Call(EFCASS, "+RFC+Acc"), 1);
    DAGERC("RAINFLOW TIME STEPS", r);
    EXPECT_EQ(r, 0.7f);
    DAGEIC("RAINFLOW SEED", i);
    EXPECT_EQ(i, 99);
    BfResetAll();
    EXPECT_EQ(Call(EFCASS, "+RFC+Acc"), 1);
}

TEST_F(Callbacks, DisplayOfWaveSpectraIsRecorded) {
    InCommon([] {
        AddFunction("WS2", "WAV-SPC-PM");
        AddFunction("WS10", "WAV-SPC-JONSWAP");
        AddFunction("EQ1", "EQU-SPC");
    });
    EXPECT_EQ(Call(EFCDIS, "Dis+WSP+MNm+Fil"), 0);
    EXPECT_EQ(Texts("MName", 8), (std::vector<std::string>{"WS2", "WS10"}));
    EXPECT_EQ(Call(EFCDIS, "Dis+WSP+Upd"), 0);
    std::string type(8, ' ');
    WdFixGetTypeName("MName", type);
    EXPECT_EQ(type.substr(0, 3), "UND");
    Calls();
    // Nothing selected: message, new try, status 1, nothing recorded.
    Issued();
    EXPECT_EQ(Call(EFCDIS, "Dis+WSP+Acc"), 1);
    EXPECT_TRUE(Said("No wave spectra are selected"));
    std::int32_t again = 0, st = 0;
    XSGINT("XS New Try", again, st);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(Setting("DISPLAY ACTION"), "");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"EFGRBG", "DWEDIS", "DWEDRW"}));

    BfResetAll();
    PutTexts("MName", {"WS2", "WS10"}, 8);
    EXPECT_EQ(Call(EFCDIS, "Dis+WSP+Acc"), 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"EFGRBG", "EFGRWS 2 WS2 WS10", "DWEDIS", "DWEDRW"}));
    EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+WSP+Acc");
    EXPECT_EQ(Setting("DISPLAY ORIGIN"), "EFLIB");
    EXPECT_EQ(Texts("SetAppFlag", 12), (std::vector<std::string>{"AllowPlot", "Plot"}));
    std::vector<std::string> shown(3, std::string(8, ' '));
    std::int32_t n = 0;
    DAGETA("DISPLAY ID Mname", 3, 1, n, shown.data(), st);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(shown[1], "WS10    ");

    // A failing graph: status 1, the last display stays recorded.
    EfStandInStatus("EFGRWS", -1);
    PutTexts("MName", {"WS2"}, 8);
    EXPECT_EQ(Call(EFCDIS, "Dis+EqS+Acc"), 0);   // EFGREQ still draws
    EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+EqS+Acc");
    EXPECT_EQ(Call(EFCDIS, "Dis+WSP+Acc"), 1);
    EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+EqS+Acc");
    // The displays cannot be prepared: nothing dispatched.
    Calls();
    EfStandInStatus("EFGRBG", 1);
    EXPECT_EQ(Call(EFCDIS, "Dis+EqS+Acc"), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"EFGRBG"});
}

TEST_F(Callbacks, DisplayOfWaveStatisticsIsRecordedThoughNothingIsDrawn) {
    EXPECT_EQ(Call(EFCDIS, "Dis+WST+Acc"), 0);
    EXPECT_TRUE(Said("Sorry, display of wave statistics not programmed"));
    EXPECT_EQ(Setting("DISPLAY ACTION"), "Dis+WST+Acc");
    EXPECT_EQ(Texts("SetAppFlag", 12), (std::vector<std::string>{"AllowPlot", "Plot"}));
}

TEST_F(Callbacks, DisplayOfSpreadingFunctions) {
    InCommon([] {
        AddFunction("COS2", "WAV-SPR-COS");
        AddFunction("USR", "WAV-SPR-USER");
    });
    std::int32_t st = 0;
    XSPTXT("Name", "COS2", st);
    EXPECT_EQ(Call(EFCDIS, "Dis+WSF+Nam+Upd"), 0);
    float space = 0.0f;
    XSGREA("Space", space, st);
    EXPECT_EQ(space, 30.0f);
    XSPREA("Space", 15.0f, st);
    EXPECT_EQ(Call(EFCDIS, "Dis+WSF+Acc"), 0);
    EXPECT_NE(std::find(EfStandInLog().begin(), EfStandInLog().end(), "EFGRSP COS2 15"), EfStandInLog().end());
    EXPECT_EQ(Setting("DISPLAY ID Name"), "COS2");
    DAGERC("DISPLAY ID Space", space);
    EXPECT_EQ(space, 15.0f);
    XSPTXT("Name", "GONE", st);
    Issued();
    EXPECT_EQ(Call(EFCDIS, "Dis+WSF+Nam+Upd"), 1);
    EXPECT_TRUE(Said("There is no Wave Spreading Function called GONE"));
}

TEST_F(Callbacks, SocietyResolutionAndSnCurveDisplay) {
    InCommon([] {
        AddNamed("SNC", "ZEV-B1", "LIBRARY-ZEVOLD_NONE", 16);
        AddNamed("SNC", "ZEV-C", "LIBRARY-ZEVOLD_NONE", 16);
    });
    const struct {
        const char* society;
        const char* group;
        const char* key;
        const char* stored_society;
        const char* stored_group;
    } cases[] = {{"ABS", nullptr, "NameABS", "ABS", "Older"},
                 {"ZEV", "Older", "NameZEV", "ZEV", "Older"},
                 {"ZEV", "RP-F118-2010", "NameRP-F118-2010", "RP-F118-2010", "RP-F118-2010"},
                 {"User", nullptr, "NameUser", "User", "RP-F118-2010"}};
    for (const auto& c : cases) {
        BfResetAll();
        std::int32_t st = 0;
        XSPTXT("SNSoc", c.society, st);
        if (c.group) XSPTXT("SNGrpZEV", c.group, st);
        PutTexts(c.key, {"ZEV-B1", "GONE", "ZEV-C"}, 16);
        Calls();
        EXPECT_EQ(Call(EFCDIS, "Dis+SNG+Acc"), 0) << c.key;
        const auto calls = Calls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_NE(std::find(calls.begin(), calls.end(), "EFGRSN 2 ZEV-B1 ZEV-C"), calls.end()) << c.key;
        EXPECT_EQ(Setting("SN CURVE SOCIETY"), c.stored_society);
        EXPECT_EQ(Setting("SN CURVE GROUP"), c.stored_group);
    }
    // The curves shown are recorded with all 16 characters.
    std::vector<std::string> shown(2, std::string(16, ' '));
    std::int32_t n = 0, st = 0;
    DAGETA("DISPLAY ID Mname", 2, 1, n, shown.data(), st);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(shown[0], Pad("ZEV-B1", 16));
    // A refresh draws the same curves again.
    BfResetAll();
    Calls();
    EXPECT_EQ(Call(EFCPLO, "Dis+Ref+Acc"), 0);
    const auto again = Calls();
    EXPECT_NE(std::find(again.begin(), again.end(), "EFGRSN 2 ZEV-B1 ZEV-C"), again.end());
    BfResetAll();
    EXPECT_EQ(Call(EFCDIS, "Dis+SNC+Acc"), 1);
    EXPECT_TRUE(Said("No SN curves are selected"));
}

TEST_F(Callbacks, SnCurveListStopsAt9999) {
    Enter(1);
    for (int i = 0; i < 10001; ++i) {
        char name[17];
        std::snprintf(name, sizeof name, "C%05d", i);
        AddNamed("SNC", name, "USER", 16);
    }
    Enter(2);
    Issued();
    EXPECT_EQ(Call(EFCDIS, "Dis+SNC+MNm+Fil"), 0);
    const auto names = Texts("MName", 16);
    EXPECT_EQ(names.size(), 9999u);
    EXPECT_EQ(names.back(), "C09998");
    const auto lines = Issued();
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    EXPECT_NE(all.find("Maximum number of SN-curve names which"), std::string::npos);
    EXPECT_NE(all.find("may be transferred are ........:  9999"), std::string::npos) << all;
    EXPECT_NE(all.find("Number of SN-curves stored are.: 10001"), std::string::npos) << all;
}

TEST_F(Callbacks, PrintOfSpectrumStatisticsGoesTypeByType) {
    InCommon([] {
        AddFunction("J1", "WAV-SPC-JONSWAP");
        AddFunction("P1", "WAV-SPC-PM");
        AddFunction("J2", "WAV-SPC-JONSWAP");
        AddFunction("J3", "WAV-SPC-JONSWAP");
    });
    EXPECT_EQ(Call(EFCPRI, "Pri+WSP+Upd"), 0);
    std::string option(30, ' ');
    std::int32_t st = 0;
    XSGTXT("Spec", option, st);
    EXPECT_EQ(option, Pad("Spectrum Statistics", 30));
    PutTexts("MName", {"J1", "P1", "J2", "J3"}, 8);
    Calls();
    EXPECT_EQ(Call(EFCPRI, "Pri+WSP+Acc"), 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "EFPWSP 1 P1", "EFPWSP 2 P1", "EFPWSP 3 WAV-SPC-PM", "EFPWSP 1 J1",
                           "EFPWSP 2 J1", "EFPWSP 2 J2", "EFPWSP 2 J3", "EFPWSP 3 WAV-SPC-JONSWAP",
                           "EFPWSP 3 WAV-SPC-GAMMA", "EFPWSP 3 WAV-SPC-USER", "EFPWSP 3 WAV-SPC-TH",
                           "EFPWSP 3 WAV-SPC-OCHIHUBB", "EFPWSP 3 WAV-SPC-ISSC"}));
    BfResetAll();
    EXPECT_EQ(Call(EFCPRI, "Pri+WST+Acc"), 1);
    EXPECT_TRUE(Said("No wave statistics selected"));
}

TEST_F(Callbacks, PrintRoutesByType) {
    InCommon([] {
        AddNamed("WST", "N1", "NORDENSTROM", 8);
        AddNamed("WST", "A1", "ALL-PARAM-SCATTER", 8);
        AddNamed("WST", "W1", "WAVSPEC-CELL", 8);
        AddNamed("WST", "X1", "SOMETHING", 8);
        AddFunction("DC", "EQU-DMP-CON", {0.05f});
        AddNamed("SNC", "B1", "USER", 16);
    });
    PutTexts("Name", {"N1", "A1", "X1", "W1"}, 8);
    Calls();
    EXPECT_EQ(Call(EFCPRI, "Pri+WST+Acc"), 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"EFPNOR N1 9.81", "EFPSAP A1 1 0.01", "EFPSWC W1 1"}));
    PutTexts("Name", {"DC"}, 8);
    EXPECT_EQ(Call(EFCPRI, "Pri+EqD+Acc"), 0);
    EXPECT_EQ(Calls(), std::vector<std::string>{"EFPDMP 1 DC 0.05"});
    // A curve no longer stored is left out without a message; a failing row stops the print.
    PutTexts("Name", {"GONE", "B1"}, 16);
    Issued();
    EXPECT_EQ(Call(EFCPRI, "Pri+SNC+Acc"), 0);
    const auto calls = Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("EFPSNC", 0) == 0; }), 3);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "EFPSNC 2 B1"), calls.end());
    EXPECT_TRUE(Issued().empty());
    EfStandInStatus("EFPSNC", 2);
    EXPECT_EQ(Call(EFCPRI, "Pri+SNC+Acc"), 1);
}

TEST_F(Callbacks, ListFills) {
    InCommon([] {
        AddFunction("WS2", "WAV-SPC-PM");
        AddFunction("WS10", "WAV-SPC-PM");
        AddNamed("WST", "S1", "SCATTER", 8);
        AddNamed("WST", "S2", "ISSC-SCATTER", 8);
        AddNamed("WST", "S3", "HSTP-SCATTER", 8);
        AddNamed("SNC", "USR-B", "USER", 16);
        AddNamed("SNC", "STO-A", "STOCHASTIC", 16);
        AddNamed("SNC", "LOG-C", "LOGA", 16);
        AddNamed("SNC", "LIB-D", "LIBRARY-ABS_NONE", 16);
        AddDirection(45.0f, 0.7853982f);
        AddDirection(0.0f, 0.0f);
        std::string type = Pad("WAV-SPC-US2D", 16);
        std::string text[3] = {Pad(" ", 72), Pad(" ", 72), Pad(" ", 72)};
        std::int32_t scale[2] = {1, 1}, n = 1, st = 0;
        float par[1] = {0};
        EFDWCC("PUT", "D2", type, text, scale, n, par, st);
    });
    EXPECT_EQ(Call(EFCLST, "WaveSprN+Fil"), 0);
    EXPECT_EQ(Texts("WaveSprN", 8), std::vector<std::string>{"NONE"});
    EXPECT_EQ(Call(EFCLST, "WaveScat+Fil"), 0);
    EXPECT_EQ(Texts("WaveScat", 8), std::vector<std::string>{"S1"});
    EXPECT_EQ(Call(EFCLST, "WaveStat+Fil"), 0);
    EXPECT_EQ(Texts("WaveStat", 8).size(), 3u);
    EXPECT_EQ(Call(EFCLST, "WaveSpec+Fil"), 0);
    EXPECT_EQ(Texts("WaveSpec", 8), (std::vector<std::string>{"WS2", "WS10", "D2"}));
    EXPECT_EQ(Call(EFCLST, "SNCuser+Fil"), 0);
    EXPECT_EQ(Texts("SNCuser", 16), (std::vector<std::string>{"LOG-C", "STO-A", "USR-B"}));
    EXPECT_EQ(Call(EFCLST, "SNCurve+Fil"), 0);
    EXPECT_EQ(Texts("SNCurve", 16).size(), 4u);
    EXPECT_EQ(Call(EFCLST, "WaveDirec+Fil"), 0);
    float dirs[4] = {};
    std::int32_t n = 0, st = 0;
    XSGRVC("WaveDirec", dirs, 4, n, st);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(dirs[0], 0.0f);
    EXPECT_EQ(dirs[1], 45.0f);
    InCommon([] {
        AddNamed("SNC", "ZEV-X1", "LIBRARY-ZEVRPF118-2010_NONE", 16);
        AddNamed("SNC", "ZEV-X2", "LIBRARY-ZEVRPF118-2010_THCK", 16);
    });
    EXPECT_EQ(Call(EFCLST, "SNCrvZEV2010F118+Fil"), 0);
    EXPECT_EQ(Texts("SNCrvZEV2010F118", 16), (std::vector<std::string>{"ZEV-X1", "ZEV-X2"}));
    DACHTC("SN CURVE SOCIETY", "ABS");
    EXPECT_EQ(Call(EFCLST, "SNCurveNew+Fil"), 0);
    EXPECT_EQ(Texts("SNCurveNew", 16), std::vector<std::string>{"LIB-D"});
}

TEST_F(Callbacks, RefreshReplaysTheLastDisplay) {
    std::int32_t st = 0;
    DADFIC("DISP DESTINA", 1, " ", st);
    Issued();
    EXPECT_EQ(Call(EFCPLO, "Dis+Ref+Acc"), 1);
    EXPECT_TRUE(Said("No display has been performed"));
    EXPECT_EQ(Call(EFCPLO, "Dis+XYZ+Acc"), 1);
    EXPECT_TRUE(Said("Callback to S/R EFCPLO is illegal. Action code:"));

    PutTexts("MName", {"WS2", "WS10"}, 8);
    ASSERT_EQ(Call(EFCDIS, "Dis+WSP+Acc"), 0);
    Calls();
    static std::int32_t destination_while_drawing = 0;
    EfSetDisplayEnd(
        [](std::int32_t& status) {
            DAGEIC("DISP DESTINA", destination_while_drawing);
            status = 0;
        },
        nullptr);
    BfResetAll();
    EXPECT_EQ(Call(EFCPLO, "Plo+Acc"), 0);
    EfSetDisplayEnd(nullptr, nullptr);
    EXPECT_EQ(destination_while_drawing, 2);
    std::int32_t destination = 0;
    DAGEIC("DISP DESTINA", destination);
    EXPECT_EQ(destination, 1);
    const auto calls = Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "EFGRWS 2 WS2 WS10"), calls.end());
    // A failing redraw restores the destination too.
    EfStandInStatus("EFGRWS", -1);
    EXPECT_EQ(Call(EFCPLO, "Fil+Plo+Acc"), 1);
    DAGEIC("DISP DESTINA", destination);
    EXPECT_EQ(destination, 1);
}

}  // namespace
}  // namespace quillane::eftest
