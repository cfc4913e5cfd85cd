// Tests of the program identification in the buffer Wendix.
#include "support/messag/prgsta.h"

#include <gtest/gtest.h>

#include "support/auxlib/auxlib.h"
#include "wendix/model/values.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

// The version routine handed to PRGSTA as a callback. Its description has 86 characters, six more
// than the 80 that are published, and its update field is left for the test of a blank item.
void LongVersion(std::string& name, std::string& description, std::string& version,
                 std::string& update, std::string& remark, std::string& date) {
    VERREC("QUILLANE", std::string(80, 'd') + "beyond", "7.3-03", "Jan 17 2024", name,
           description, version, update, remark, date);
}

std::string Text(std::string_view key) {
    WdText value;
    AISELB();
    WdAiGetTxt(key, value);
    return value.value_or("<none>");
}

// The date arrives as month, day, year and is published as day, month, year.
TEST(Prgsta, ShortFormPublishesTheVersionKeysOnly) {
    AICLBF();
    PRGSTA(LongVersion, true);
    EXPECT_EQ(Text("Module"), "QUILLANE");
    EXPECT_EQ(Text("Subtitle"), std::string(80, 'd'));
    EXPECT_EQ(Text("Version ID"), "7.3-03");
    EXPECT_EQ(Text("Version Date"), "17-JAN-2024");
    EXPECT_EQ(WdAiGetTypeName("Impl Update").value_or(""), "UND");  // blank: marked undefined
    EXPECT_FALSE(WdAiPresent("Access Time"));
}

TEST(Prgsta, FullFormAddsTheSystemIdentification) {
    AuxlibResetForTests();
    AICLBF();
    SyFixedFacts facts;
    facts.user = "smith";
    facts.computer = "host1";
    facts.adapter_id = 42;
    SySetFixedFacts(&facts);
    PRGSTA(LongVersion, false);
    // The facts are taken back at once, so the checks and later tests do not run under them.
    SySetFixedFacts(nullptr);
    EXPECT_EQ(Text("User Name"), "smith");
    EXPECT_EQ(Text("Installation"), ", host1");
    // The test fixes no time, so only the length can be compared.
    EXPECT_EQ(Text("Access Time").size(), 20u);
    std::int32_t cpu = 0;
    AISELB();
    WdAiGetInt("CPU Id", cpu);
    EXPECT_EQ(cpu, 42);
    AuxlibResetForTests();
}

}  // namespace
}  // namespace quillane
