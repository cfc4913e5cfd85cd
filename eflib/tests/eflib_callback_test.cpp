// eflib/tests/eflib_callback_test.cpp: the six callbacks: dispatch by object code, the
// illegal-action-code message, the directory bracket on every way out, the rainflow options,
// the list fills (DISPLAY and PRINT are tested with the graphs and the print tables).
#include "eflib/tests/eflib_fixture.h"

namespace quillane::eftest {
namespace {

using Callback = void (*)(std::string_view, std::int32_t&);

// Calls the six callbacks by action code, as the shell would, and checks their status, their
// messages and what they leave in the data buffer or the settings. SetUp makes the data-set
// directory 2 current while the records to be listed lie in directory 1, so a callback must switch
// over by itself and come back. Input and output pass through named entries of the data buffer: a
// test puts values there, runs a callback through Call and reads the result with Texts or the XSG
// getters. InCommon stores test records in directory 1 and returns to 2 before the next call.
class Callbacks : public EflibTest {
protected:
    void SetUp() override {
        EflibTest::SetUp();
        OpenModel();
        Enter(2);   // the callbacks must come back here
    }
    // Checks after each call, failed ones included, that directory 2 is current again. The status
    // starts at -9, so a callback that never sets it does not pass for success.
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
        // Room for 10000 entries is one more than the 9999 the SN-curve list may deliver, so a
        // list cut at 9999 was cut by the library and not by this buffer.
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
    // Takes a plain function pointer, so the lambdas passed in must not capture anything.
    void InCommon(void (*add)()) {
        Enter(1);
        add();
        Enter(2);
    }
};

// The object handlers built in the library: an action code of their object code that they do
// not answer reaches them, and they report it under their own name; their failure is passed on.
TEST_F(Callbacks, DispatchReachesTheObjectHandlers) {
    // The middle part of the action code picks the handler. The leading verb does not:
    // "Del+WSF+Acc" given to EFCCRE still reaches EFCWSF, and "Ass+SNC+Acc" given to EFCDEL
    // reaches EFDLSN.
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
        // Empties the capture so that the message found below belongs to this case and not to an
        // earlier one with the same handler.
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
    // No handler takes these codes, so the message carries the callback's own name. It comes as
    // exactly two lines, the second holding the action code as it was passed in.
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
    }
}

TEST_F(Callbacks, RainflowOptions) {
    // "Upd" copies the settings into the data buffer. The values checked next are the ones the
    // library's own definitions gave the settings, since nothing has changed them yet.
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
    // "Acc" goes the other way, from the data buffer into the settings, with the option text
    // turned into 1 for on and 0 for off.
    EXPECT_EQ(Call(EFCASS, "+RFC+Acc"), 0);
    DAGEIC("RAINFLOW OPTION", i);
    EXPECT_EQ(i, 1);
    DAGERC("RAINFLOW TIME STEPS", r);
    EXPECT_EQ(r, 0.5f);
    DAGEIC("RAINFLOW SEED", i);
    EXPECT_EQ(i, 99);

    XSPTXT("RFOpt", "Off", st);
    // This step is there to be ignored: with the option "Off" only the option itself is stored, so
    // the setting keeps 0.5 and not 0.9.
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

TEST_F(Callbacks, SnCurveListStopsAt9999) {
    Enter(1);
    // Names run from C00000 to C10000, 10001 in all. As they start at 0, the 9999th and last one
    // delivered is C09998.
    for (int i = 0; i < 10001; ++i) {
        char name[17];
        std::snprintf(name, sizeof name, "C%05d", i);
        AddNamed("SNC", name, "USER", 16);
    }
    Enter(2);
    Issued();
    // A list cut at the limit still gives status 0; only the messages tell how many curves are
    // stored.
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
    // When nothing stored suits the list, it holds the single entry NONE and is not left empty.
    EXPECT_EQ(Texts("WaveSprN", 8), std::vector<std::string>{"NONE"});
    EXPECT_EQ(Call(EFCLST, "WaveScat+Fil"), 0);
    // The scatter list takes only types that begin with SCATTER, so S2 and S3 are left out; the
    // WaveStat list below takes all three.
    EXPECT_EQ(Texts("WaveScat", 8), std::vector<std::string>{"S1"});
    EXPECT_EQ(Call(EFCLST, "WaveStat+Fil"), 0);
    EXPECT_EQ(Texts("WaveStat", 8).size(), 3u);
    EXPECT_EQ(Call(EFCLST, "WaveSpec+Fil"), 0);
    // Function spectra come first in natural order, WS2 before WS10, followed by D2 from the
    // separate DWC table.
    EXPECT_EQ(Texts("WaveSpec", 8), (std::vector<std::string>{"WS2", "WS10", "D2"}));
    EXPECT_EQ(Call(EFCLST, "SNCuser+Fil"), 0);
    // The user list leaves out the curve with a LIBRARY type and is ordered by name, not by the
    // order of storing.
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
    // Added only now because the full SN-curve list above is expected to hold four names; these
    // two would make it six.
    InCommon([] {
        AddNamed("SNC", "ZEV-X1", "LIBRARY-ZEVRPF118-2010_NONE", 16);
        AddNamed("SNC", "ZEV-X2", "LIBRARY-ZEVRPF118-2010_THCK", 16);
    });
    EXPECT_EQ(Call(EFCLST, "SNCrvZEV2010F118+Fil"), 0);
    EXPECT_EQ(Texts("SNCrvZEV2010F118", 16), (std::vector<std::string>{"ZEV-X1", "ZEV-X2"}));
    // The society setting narrows the new-curve list: of the three library curves only LIB-D, with
    // ABS in its type, remains.
    DACHTC("SN CURVE SOCIETY", "ABS");
    EXPECT_EQ(Call(EFCLST, "SNCurveNew+Fil"), 0);
    EXPECT_EQ(Texts("SNCurveNew", 16), std::vector<std::string>{"LIB-D"});
}

}  // namespace
}  // namespace quillane::eftest
