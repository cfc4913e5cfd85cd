// Tests of the registration at program start and of reading version records by name.
#include <gtest/gtest.h>

#include <regex>

#include "shell/shell.h"
#include "wendix/model/registry.h"

namespace quillane {
namespace {

class ShellVersion : public testing::Test {
protected:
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
    const Case cases[] = {
        {"VERSION_0", "V", "7.3-03" + std::string(14, ' ')},
        {"version_0", "PROGRAM", "QUILLANE" + std::string(12, ' ')},
        {"VERSION_0", "I", std::string(20, ' ')},
        {"VERSION_0", "X", "Error in GETVRS     "},
        {"VERSION_17", "P", "TXTLIB" + std::string(14, ' ')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field(c.routine, c.letter, 20), c.expected) << c.routine << " " << c.letter;
    EXPECT_TRUE(std::regex_match(field("VERSION_0", "D", 11),
                                 std::regex("[0-3][0-9]-[A-Z]{3}-20[0-9]{2}")));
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
    for (int i : {0, 10, 12, 13, 14, 15, 16, 17, 18}) {
        const WdCbkEntry* e = WdCbkFind("VERSION_" + std::to_string(i));
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->kind, 1) << i;
    }
}

}  // namespace
}  // namespace quillane
