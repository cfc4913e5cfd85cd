// Tests of the colour table: the named sets, handing the table to the device, object colours.
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "kestra/tests/kfixture.h"

namespace quillane::ktest {
namespace {

using kestra_detail::Fixed;
using kestra_detail::Kes;

// Colour indices start at 0, table entries at 1: colour 2, RED, is in entry 3. Foreground and
// background are given as indices, so 1 is ANTI-BACKGROUND and 0 BACKGROUND.
TEST_F(KestraTest, TheDefaultSetHoldsThirtyFourNamedColours) {
    DWWCDF("Default", 0, nullptr, nullptr);
    const auto& s = Kes();
    EXPECT_EQ(s.colour_count, 34);
    EXPECT_EQ(s.foreground, 1);
    EXPECT_EQ(s.background, 0);
    // The logo takes the two entries after the last colour: 34 colours give 35 and 36.
    EXPECT_EQ(s.logo_colour, (std::array<std::int32_t, 2>{35, 36}));
    const struct {
        int index;
        const char* name;
        // Hue, lightness and saturation, with blue at hue 0 and red at 120; a grey has saturation
        // 0 and is told by its lightness alone.
        std::array<float, 3> hls;
    } samples[] = {{0, "BACKGROUND", {0, 0, 0}},      {1, "ANTI-BACKGROUND", {0, 100, 0}},
                   {2, "RED", {120, 50, 100}},        {4, "BLUE", {0, 50, 100}},
                   {16, "REDDISH-BROWN", {120, 50, 50}}, {30, "MEDIUM-LIGHT-GREY", {0, 56, 0}},
                   {33, "WHITE", {0, 100, 0}}};
    for (const auto& c : samples) {
        EXPECT_EQ(s.colours[c.index + 1].name, Fixed(c.name, 20)) << c.index;
        EXPECT_EQ(s.colours[c.index + 1].hls, c.hls) << c.index;
    }
}

// A set of n colours follows the two fixed entries, so the table ends at n + 2 and the logo takes
// n + 3 and n + 4. Shades run from lightness 86 down to 14 in equal steps: five shades are 72 / 4
// = 18 apart, giving 86, 68, 50, 32, 14. The odd names show how loosely a set is matched:
// Mono-Redwood passes for red, Mono/Blue for blue, and the unknown Mono-Pink gives greys. A count
// of -1 acts as 0.
TEST_F(KestraTest, ColourSetsFillTheTableFromEntryThree) {
    const std::string names[] = {"SEA", "A NAME LONGER THAN TWENTY CHARACTERS"};
    const float triplets[] = {10, 20, 30, 40, 50, 60};
    const struct {
        const char* set;
        std::int32_t count;
        std::vector<std::array<float, 3>> entries;   // entries 3 .. n + 2
        std::int32_t table_count;
        std::array<std::int32_t, 2> logo;
    } cases[] = {
        {"Mono-Red", 5, {{120, 86, 100}, {120, 68, 100}, {120, 50, 100}, {120, 32, 100}, {120, 14, 100}}, 7, {8, 9}},
        {"Mono-Redwood", 2, {{120, 86, 100}, {120, 14, 100}}, 4, {5, 6}},
        {"Mono-Pink", 2, {{0, 86, 0}, {0, 14, 0}}, 4, {5, 6}},
        {"Mono-Green", 3, {{240, 86, 100}, {240, 50, 100}, {240, 14, 100}}, 5, {6, 7}},
        {"Mono/Blue", 2, {{0, 86, 100}, {0, 14, 100}}, 4, {5, 6}},
        {"Mono-Grey", 1, {{0, 50, 0}}, 3, {4, 5}},           // one shade: the middle lightness
        {"Mono-Red", 0, {}, 2, {3, 4}},
        {"Specified", 2, {{10, 20, 30}, {40, 50, 60}}, 4, {5, 6}},
        {"Specified", -1, {}, 2, {3, 4}},
    };
    for (const auto& c : cases) {
        // Starting afresh keeps entries of a longer set in an earlier row from passing for those
        // of this one; the default set then supplies entries 1 and 2.
        KestraResetForTests();
        DWWCDF("Default", 0, nullptr, nullptr);
        DWWCDF(c.set, c.count, names, triplets);
        const auto& s = Kes();
        EXPECT_EQ(s.colour_count, c.table_count) << c.set << " " << c.count;
        EXPECT_EQ(s.logo_colour, c.logo) << c.set << " " << c.count;
        // Element k of the expected list is table entry k + 3, and it is compared with a tolerance
        // because the shades are computed.
        for (std::size_t k = 0; k < c.entries.size(); ++k) {
            const auto& got = s.colours[k + 3].hls;
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(got[j], c.entries[k][j], 1e-4) << c.set << " entry " << k + 3 << " component " << j;
        }
        EXPECT_EQ(s.colours[1].name, Fixed("BACKGROUND", 20)) << "entries 1 and 2 stay";
    }
    // Names are held in 20 characters: SEA is padded with blanks, the longer one is cut after its
    // twentieth.
    DWWCDF("Specified", 2, names, triplets);
    EXPECT_EQ(Kes().colours[3].name, Fixed("SEA", 20));
    EXPECT_EQ(Kes().colours[4].name, "A NAME LONGER THAN T");
}

// A shade set brings no names, so null arrays will do. Entry 3 gets a new colour but is still
// called RED from the default set.
TEST_F(KestraTest, ShadeSetsKeepNamesAndTheForeground) {
    DWWCDF("Default", 0, nullptr, nullptr);
    // 5 differs from the default foreground of 1, so a shade set that put the default back would
    // show.
    Kes().foreground = 5;
    DWWCDF("Mono-Blue", 3, nullptr, nullptr);
    EXPECT_EQ(Kes().colours[3].name, Fixed("RED", 20));
    EXPECT_EQ(Kes().foreground, 5);
}

TEST_F(KestraTest, AnUnknownSetOrAFullTableChangesNoLogo) {
    DWWCDF("Default", 0, nullptr, nullptr);
    DWWCDF("mono-Red", 3, nullptr, nullptr);   // "Mono" is compared exactly
    DWWCDF("Rainbow", 3, nullptr, nullptr);
    // Both names above are refused without a message, and the 34 default colours stay in place.
    EXPECT_EQ(Kes().colour_count, 34);
    EXPECT_EQ(Kes().logo_colour, (std::array<std::int32_t, 2>{35, 36}));
    DWWCDF("Mono-Grey", 300, nullptr, nullptr);   // clipped to 254 shades: the table is full
    // 254 shades and the two fixed entries make 256, which leaves no place for the logo; its
    // indices become -1.
    EXPECT_EQ(Kes().colour_count, 256);
    EXPECT_EQ(Kes().logo_colour, (std::array<std::int32_t, 2>{-1, -1}));
    // The count is cut before the steps are worked out, so the last shade kept is still 14.
    // Spacing 300 shades and stopping at the 254th would end near 25.
    EXPECT_NEAR(Kes().colours[256].hls[1], 14, 1e-3);
    EXPECT_EQ(Said(), "");
}

TEST_F(KestraTest, TheTableGoesToTheDeviceFromPositionTwo) {
    // Nothing has filled the table yet at this point, so the call is refused with a message.
    DWWCTB();
    EXPECT_EQ(Said(), Msg(2, {"Programming error using Kestra routine: DWWCTB",
                              "The colour table has not been initialized"}));
    Init();
    NITDEV(21);
    // Dropping what opening the device put in the log leaves the output of DWWCTB alone to
    // compare.
    capture::Reset();
    DWWCTB();
    const std::filesystem::path golden =
        std::filesystem::path(QUILLANE_SOURCE_DIR) / "kestra/tests/data/default_colour_table.log";
    // With the variable set, the expected file is rewritten from this run and then read back, so
    // the comparison below cannot fail; look over the changed file before keeping it.
    if (std::getenv("QUILLANE_UPDATE_GOLDEN") != nullptr) std::ofstream(golden) << capture::Text();
    std::ifstream in(golden);
    ASSERT_TRUE(in) << golden;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(capture::Text(), expected.str());
}

TEST_F(KestraTest, HuesArriveWithRedAtZero) {
    Init();
    NITDEV(21);
    // The device receives hue - 120 (plus 360 below zero): check through the colour the core
    // makes of "RED" (stored 120) and "BLUE" (stored 0) by defining them as the only two entries.
    const std::string names[] = {"RED", "BLUE"};
    // The stored 120 becomes 0, red on the usual hue circle; the stored 0 becomes -120 and wraps
    // to 240, blue.
    const float triplets[] = {120, 50, 100, 0, 50, 100};
    DWWCDF("Specified", 2, names, triplets);
    capture::Reset();
    DWWCTB();
    ASSERT_FALSE(capture::Log().empty());
    const std::string& line = capture::Log()[0];
    // Position 2 then two red-green-blue triplets: pure red, pure blue.
    EXPECT_NE(line.find(": 2 255 0 0 0 0 255"), std::string::npos) << line;
}

// A setting of 0 or more is the colour itself and -1 asks for the default. Positive objects have
// fixed defaults, and a negative one is a curve's ordinal in a cycle of 13, so -14 gets 7 again,
// like -1. The smallest integer is there because its negation does not fit 32 bits: 2147483648
// leaves 11 when divided by 13, hence the eleventh colour.
TEST_F(KestraTest, ObjectColours) {
    DWWCDF("Default", 0, nullptr, nullptr);
    auto& s = Kes();
    const struct {
        bool colour;
        std::int32_t object, setting, result;
    } cases[] = {
        {true, 1, 9, 9},    {true, 1, 0, 0},    {true, 1, -1, 1},   {true, 5, -1, 7},
        {true, 6, -1, 5},   {true, 7, -1, 2},   {true, 8, -1, 1},   {true, -1, -1, 7},
        {true, -6, -1, 2},  {true, -13, -1, 13}, {true, -14, -1, 7},
        {true, -2147483647 - 1, -1, 11},
        {false, 1, 9, 1},   {false, -3, -1, 1}, {false, 2, 0, 0},  // monochrome: foreground or background
    };
    for (const auto& c : cases) {
        s.colour_output = c.colour;
        EXPECT_EQ(DWWGCO(c.object, c.setting), c.result) << c.colour << " " << c.object << " " << c.setting;
    }
    EXPECT_EQ(Said(), "");
    s.colour_output = true;
    // A foreground other than 1 shows that an unknown object gets the current foreground, not a
    // fixed colour.
    s.foreground = 4;
    EXPECT_EQ(DWWGCO(0, -1), 4);
    EXPECT_EQ(Said(), Msg(2, {"Illegal use of DWWGCO: Trying to get a default colour for an unknown",
                              "object number: 0"}));
    // 8 is the highest object with a default in the table above; 9 is already unknown.
    EXPECT_EQ(DWWGCO(9, -1), 4);
    EXPECT_NE(Said(), "");
}

// On paper every default curve colour stands out against white (contrast ratio 3:1 or more,
// from the colours the device receives); the screen keeps its cycle, asked colours stay.
TEST_F(KestraTest, CurveColoursOnPaperStandOutAgainstWhite) {
    Init();
    NITDEV(21);
    capture::Reset();
    DWWCTB();
    ASSERT_FALSE(capture::Log().empty());
    const std::string& line = capture::Log()[0];
    // The numbers follow the " : " of the log line: the first position, then a red, green and blue
    // value for each colour.
    std::istringstream numbers(line.substr(line.find(" : ") + 3));
    int first = 0;
    numbers >> first;
    ASSERT_EQ(first, 2);
    std::vector<std::array<int, 3>> rgb;   // from index 2 on
    // The loop ends at the first triplet that cannot be read in full, so a partial one is not
    // added.
    for (std::array<int, 3> c{}; numbers >> c[0] >> c[1] >> c[2];) rgb.push_back(c);
    ASSERT_GE(rgb.size(), 30u);
    // Relative luminance as web contrast rules define it: each component is made linear, then
    // weighted by how bright it looks. White gives 1 and black 0.
    const auto luminance = [](const std::array<int, 3>& c) {
        const auto lin = [](int v) {
            const double x = v / 255.0;
            return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2]);
    };
    auto& s = Kes();
    s.colour_output = true;
    s.hardcopy = true;
    std::set<std::int32_t> seen;
    // Twenty ordinals go past the 13 colours of the screen's cycle, so the wrap-around is checked
    // as well.
    for (std::int32_t ordinal = 1; ordinal <= 20; ++ordinal) {
        const std::int32_t k = DWWGCO(-ordinal, -1);
        seen.insert(k);
        if (k == s.foreground) continue;   // the device's own foreground: black on paper
        ASSERT_GE(k, 2) << ordinal;
        ASSERT_LT(static_cast<std::size_t>(k - 2), rgb.size());
        // White has luminance 1, hence 1.05 on top, and a ratio of 3 allows a colour at most 0.30.
        // Pure red, 0.2126, reaches 4.0; pure green, 0.7152, gets 1.37 and would fail. The list
        // starts at index 2, hence k - 2.
        EXPECT_GE(1.05 / (luminance(rgb[static_cast<std::size_t>(k - 2)]) + 0.05), 3.0) << "ordinal " << ordinal << " index " << k;
    }
    // Giving every curve the same dark colour would pass the contrast check, so a minimum of
    // different colours is asked for too.
    EXPECT_GE(seen.size(), 8u) << "curves stay apart";
    EXPECT_EQ(DWWGCO(-1, 7), 7) << "an asked colour stays";
    // Back on the screen, the first two curves get the colours of the ordinary cycle, which paper
    // must not have altered.
    s.hardcopy = false;
    EXPECT_EQ(DWWGCO(-1, -1), 7) << "the screen's cycle";
    EXPECT_EQ(DWWGCO(-2, -1), 5);
}

TEST_F(KestraTest, SettingAColourSelectsItInTheCore) {
    Init();
    NITDEV(21);
    BGNPIC(1);
    // Opening the device and the picture writes to the log too; after this, the one line expected
    // can come from DWWSCO alone.
    capture::Reset();
    DWWSCO(-6, -1);
    ASSERT_EQ(capture::Log().size(), 1u);
    EXPECT_EQ(capture::Log()[0], "[" + std::to_string(VxDriverNumber(21)) + "] execute 11/0/1 : 2")
        << "the sixth curve's default colour, RED";
}

}  // namespace
}  // namespace quillane::ktest
