// Tests of the registration at program start and of reading version records by name.
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/cgm/cgmdrv.h"
#include "graphics/vecdrv/postscript/psdrv.h"
#include "graphics/vecdrv/svg/svgdrv.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "shell/shell.h"
#include "support/messag/messag.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/registry.h"

namespace quillane {
namespace {

class ShellVersion : public testing::Test {
protected:
    static std::vector<std::string>& captured() {
        static std::vector<std::string> lines;
        return lines;
    }
    void SetUp() override {
        WdCbkReset();
        PCREGI();
    }
    static std::string field(std::string_view routine, std::string_view letter, std::size_t length) {
        std::string text(length, '?');
        GETVRS(routine, letter, text);
        return text;
    }
};

TEST_F(ShellVersion, FieldsByLetter) {
    struct Case { const char* routine; const char* letter; std::string expected; };
    const std::string error = "Error in GETVRS     ";
    const Case cases[] = {
        {"VERSION_0", "V", "7.3-03" + std::string(14, ' ')},
        {"version_0", "PROGRAM", "QUILLANE" + std::string(12, ' ')},
        {"VERSION_0      ", "P", "QUILLANE" + std::string(12, ' ')},   // a blank-padded name
        {"VERSION_0", "S", "Post-processing of f"},
        {"VERSION_0", "I", std::string(20, ' ')},
        {"VERSION_0", "R", std::string(20, ' ')},
        {"VERSION_0", "X", error},
        {"VERSION_0", "v", error},           // the letter's case counts
        {"VERSION_0", " V", error},          // only the first character is looked at
        {"VERSION_0", "", error},
        {"VERSION_2", "P", "EFLIB" + std::string(15, ' ')},
        {"VERSION_2", "S", "Environment and Fati"},
        {"VERSION_2", "V", "3.5-13" + std::string(14, ' ')},
        {"VERSION_7", "P", "KESTRA" + std::string(14, ' ')},
        {"VERSION_7", "V", "2.3-10" + std::string(14, ' ')},
        {"VERSION_7", "S", std::string(20, ' ')},
        {"VERSION_17", "P", "TXTLIB" + std::string(14, ' ')},
        {"VERSION_19", "P", std::string(20, ' ')},
        {"VERSION_19", "X", error},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field(c.routine, c.letter, 20), c.expected) << c.routine << " " << c.letter;
    // Every registered record names its library and carries the one build-date form.
    for (int i = 0; i <= 18; ++i) {
        const std::string routine = "VERSION_" + std::to_string(i);
        EXPECT_NE(field(routine, "P", 20), std::string(20, ' ')) << routine;
        EXPECT_TRUE(std::regex_match(field(routine, "D", 11), std::regex("[0-3][0-9]-[A-Z]{3}-20[0-9]{2}")))
            << routine << " " << field(routine, "D", 11);
    }
}

TEST_F(ShellVersion, UnregisteredNameGivesBlanksAndCallStatus1) {
    EXPECT_EQ(field("VERSION_99", "P", 8), std::string(8, ' '));
    std::int32_t status = -5;
    EXPECT_EQ(CALSTA(1, status), 1);
    EXPECT_EQ(field("VERSION_0", "P", 8), "QUILLANE");
    EXPECT_EQ(CALSTA(1, status), 0);
}

TEST_F(ShellVersion, ShortTextsAreCut) {
    std::string name(11, ' '), subtitle(72, ' '), version(3, ' '), update(0, ' '), remark(1, 'x'),
        date(20, ' ');
    VERSION_0(name, subtitle, version, update, remark, date);
    EXPECT_EQ(name, "QUILLANE   ");
    EXPECT_EQ(subtitle.size(), 72u);
    EXPECT_EQ(version, "7.3");
    EXPECT_EQ(remark, " ");
}

TEST_F(ShellVersion, RegistrationIsByNameOfKindOne) {
    std::vector<std::string> names;
    for (int i = 0; i <= 18; ++i) names.push_back("VERSION_" + std::to_string(i));
    for (const char* n : {"PCASSC", "PCCHAF", "PCCREF", "PCDEFF", "PCDELF", "PCDISF", "PCEXIT", "PCINIT",
                          "PCPLOT", "PCPRIF", "PCREAD", "PCRDOP", "PCRDSB", "PCRUNF", "PCSELF", "PCLSTF",
                          "DACSET", "EFCASS", "EFCCRE", "EFCDEL", "EFCDIS", "EFCPRI", "EFCLST"})
        names.emplace_back(n);
    ASSERT_EQ(names.size(), 19u + 16u + 1u + 6u);
    for (const std::string& name : names) {
        const WdCbkEntry* e = WdCbkFind(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->kind, 1) << name;
    }
}

// Called by name as the framework calls them, the callbacks that have no work yet refuse any
// code under their own names; the FILE READ option dialogs ignore a code that is not theirs.
TEST_F(ShellVersion, CallbacksRefuseAnUnknownCodeUnderTheirOwnNames) {
    WdMsgSetLogWriter([](std::string_view text) { captured().emplace_back(text); });
    // EXIT ends the session whatever the code (tested with the sessions); the start-up callback
    // refuses in words of its own; DELETE answers an object it does not know with its own notice
    // (tested with the callback).
    struct Case { const char* name; std::int32_t status; };
    const Case cases[] = {
        {"PCASSC", 1}, {"PCCHAF", 1}, {"PCCREF", 1}, {"PCDEFF", 1}, {"PCDISF", 1},
        {"PCINIT", 1}, {"PCPLOT", 1}, {"PCPRIF", 1}, {"PCREAD", 1}, {"PCRDOP", 0},
        {"PCRDSB", 0}, {"PCRUNF", 1}, {"PCSELF", 1}, {"PCLSTF", 1}, {"DACSET", 1},
    };
    for (const Case& c : cases) {
        captured().clear();
        std::int32_t status = 0;
        ASSERT_EQ(WdCbkCall(c.name, std::string_view("Xyz+Abc+Pck"), status), 0) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        std::string all;
        for (const std::string& l : captured()) all += l;
        const std::string first = std::string(c.name) == "PCINIT"
                                      ? std::string("Illegal action text in S/R PCINIT:")
                                      : std::string("Callback to S/R ") + c.name + " is illegal. Action code:";
        if (c.status == 1) {
            EXPECT_NE(all.find(first), std::string::npos) << all;
            EXPECT_NE(all.find(first + "\n      Xyz+Abc+Pck"), std::string::npos) << all;
        } else {
            EXPECT_EQ(all, "") << c.name;
        }
    }
    WdMsgSetLogWriter(nullptr);
}

TEST_F(ShellVersion, OptionsStartAtTheirStartValues) {
    RsFileRead() = RsFileReadOptions{16, 0, 1, 4};
    PcPrint() = PcPrintOptions{0, 1, 1, 3.0f, 90.0f, 1, 4, 5};
    PCREGI();
    const RsFileReadOptions& f = RsFileRead();
    EXPECT_EQ((std::vector<std::int32_t>{f.storage_size, f.include_kinematics, f.subbodies_as_bodies,
                                         f.subbody_data_sets}),
              (std::vector<std::int32_t>{1, 1, 0, 0}));
    const PcPrintOptions& p = PcPrint();
    EXPECT_EQ((std::vector<std::int32_t>{p.full_table, p.design_wave, p.direction_override, p.matrix_block,
                                         p.block_row, p.block_column}),
              (std::vector<std::int32_t>{1, 0, 0, 0, 1, 1}));
    EXPECT_EQ(p.cutoff_period, 0.0f);
    EXPECT_EQ(p.user_direction, 0.0f);
}

// The plot-file devices reach their drivers once the program has registered: the device code
// leads through the driver switch to the installed entry.
TEST_F(ShellVersion, PlotFileDriversAnswerUnderTheirDeviceCodes) {
    struct Case {
        std::int32_t device_code, driver_number;
        VxDriverEntry entry;
    } cases[] = {{90, kPsDriverNumber, &PSDRV}, {95, kSvgDriverNumber, &SVGDRV}, {35, kCgmDriverNumber, &CGMDRV}};
    for (const Case& c : cases) {
        EXPECT_EQ(VxDriverNumber(c.device_code), c.driver_number) << c.device_code;
        EXPECT_EQ(VxInstallDriver(c.driver_number, nullptr), c.entry) << c.device_code;
    }
    PCREGI();
    for (const Case& c : cases) EXPECT_EQ(VxInstallDriver(c.driver_number, c.entry), c.entry) << c.device_code;
}

// The HP-GL drivers are installed at program start: device code 93 ("HPGL-2") is present.
TEST_F(ShellVersion, InstallsTheHpglDrivers) {
    std::int32_t answer = 0;
    INQDRV(93, answer);
    EXPECT_EQ(answer, 1);
}

}  // namespace
}  // namespace quillane
