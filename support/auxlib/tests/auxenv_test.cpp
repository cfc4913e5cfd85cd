// Tests of the program environment: parameters, batch mode, the identification table, dates and
// the shared text helpers.
#include "support/auxlib/tests/auxtest.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

using EnvTest = auxtest::AuxTest;

TEST_F(EnvTest, ParameterTable) {
    std::string value = "first";
    PARSTO("PUT", "NAME", value);
    value = "second";
    PARSTO("PUT", "NAME", value);
    // The '#' filler shows that GET overwrites the full length and pads a short value with blanks.
    std::string got(10, '#');
    PARSTO("GET", "NAME", got);
    EXPECT_EQ(got, "second    ");
    PARSTO("GET", "name", got);  // names are case-sensitive
    EXPECT_EQ(got, "          ");
    // NAME holds one entry and P1 to P99 add 99, which brings the table to 100. The next new name,
    // P101, is dropped without a report, and the entries already stored stay readable.
    for (int i = 1; i < 100; ++i) {
        value = "v";
        PARSTO("PUT", "P" + std::to_string(i), value);
    }
    value = "lost";
    PARSTO("PUT", "P101", value);
    PARSTO("GET", "P101", got);
    EXPECT_EQ(got, "          ");
    PARSTO("GET", "P99", got);
    EXPECT_EQ(got, "v         ");
}

TEST_F(EnvTest, BatchFromParameterAnyCase) {
    std::string value = "on";
    PARSTO("PUT", "BATCH", value);
    EXPECT_TRUE(BATCHQ());
    value = "OFF";
    PARSTO("PUT", "BATCH", value);
    EXPECT_TRUE(BATCHQ());  // kept from the first call
    // The reset clears the kept answer and the stored parameter, so BATCHQ decides afresh and
    // finds no batch setting.
    AuxlibResetForTests();
    EXPECT_FALSE(BATCHQ());
}

TEST_F(EnvTest, IdentificationTable) {
    // The line " C" starts with a blank and so continues KEY, which is why KEY has the three
    // values A, B and C.
    IDTLOD({"INSTALLATION Yard", "KEY A B", " C", "TAIL: two words", "TAILX:first second",
            "LOCAL-ADDRESSES here", "LOCAL-X there", "LETTER-CASE UPPER"});
    std::string v[4];
    for (auto& s : v) s.assign(12, ' ');
    std::int32_t count = 0;
    IDTGET("GET", "KEY", v, 4, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(v[0].substr(0, 2), "A ");
    EXPECT_EQ(v[2].substr(0, 2), "C ");
    // An unused slot starts with ", " and is not blank, so callers must go by count.
    EXPECT_EQ(v[3].substr(0, 2), ", ");
    IDTGET("GET", "KEY", v, 2, count);
    // The count is limited by the slots offered: two here, though KEY has three values.
    EXPECT_EQ(count, 2);
    IDTGET("GET-TAIL", "TAIL", v, 1, count);
    EXPECT_EQ(v[0], " two words  ");
    EXPECT_EQ(count, 1);
    IDTGET("GET-TAIL", "TAILX", v, 1, count);
    EXPECT_EQ(v[0], "first       ");
    IDTGET("IDENTS", "LOCAL-", v, 4, count);
    EXPECT_EQ(count, 2);
    // IDENTS returns the matching names, not their values, cut to the 12 characters of each slot.
    EXPECT_EQ(v[0], "LOCAL-ADDRES");
    EXPECT_EQ(v[1].substr(0, 8), "LOCAL-X ");
    EXPECT_EQ(v[2].substr(0, 2), ", ");
    IDTGET("GET", "MISSING", v, 1, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(v[0].substr(0, 2), ", ");
    EXPECT_TRUE(LETCAS());
}

TEST_F(EnvTest, SystemIdentificationAndDates) {
    IDTLOD({"INSTALLATION Yard"});
    SyFixedFacts facts;
    facts.computer = "host1";
    facts.user = "smith";
    facts.adapter_id = -42;
    facts.now = 1709596800 + 3600 * 13 + 62;  // 2024-03-05 13:01:02 UTC
    // The expected time is in UTC, so the zone is fixed first; tzset makes the C library take up
    // the new TZ.
    setenv("TZ", "UTC", 1);
    tzset();
    SySetFixedFacts(&facts);
    std::string inst(25, ' '), proc(25, ' '), os(25, ' ');
    std::int32_t cpu = 0;
    // Starts as true so that the false checked below must have been written by SYSIDS.
    bool upper = true;
    SYSIDS(inst, proc, os, cpu, upper);
    EXPECT_EQ(inst, "Yard host1" + std::string(15, ' '));
    // The negative adapter number comes back as a positive id.
    EXPECT_EQ(cpu, 42);
    EXPECT_FALSE(upper);
    std::string user(20, ' '), date(11, ' '), short_date(10, '#'), time(8, ' ');
    USRNAM(user);
    EXPECT_EQ(user, "smith" + std::string(15, ' '));
    DATSTR(date);
    EXPECT_EQ(date, "05-MAR-2024");
    DATSTR(short_date);
    // A date needs 11 characters. A shorter string is blanked and not given a cut date.
    EXPECT_EQ(short_date, std::string(10, ' '));
    TIMSTR(time);
    EXPECT_EQ(time, "13:01:02");
    SySetFixedFacts(nullptr);
}

TEST_F(EnvTest, DateConversions) {
    // The output length selects the format: 11 and 9 give a month name with a long or short year,
    // 8 and 6 give digits only. Length 10 matches none, so the text keeps its '#' filler.
    const struct {
        const char* date;
        int size;
        const char* expected;
    } cases[] = {
        {"20240305", 11, "05-MAR-2024"}, {"240305", 9, "05-MAR-24"},
        {"17-OCT-23", 6, "231017"},      {"17-OCT-2023", 8, "20231017"},
        {" 5-MAR-24", 6, "240305"},      {"20240305", 10, "##########"},
    };
    for (const auto& c : cases) {
        std::string text(static_cast<std::size_t>(c.size), '#');
        DATCNV(c.date, text);
        EXPECT_EQ(text, c.expected) << c.date;
    }
}

TEST_F(EnvTest, TextHelpers) {
    // The explicit length keeps the NUL inside the string. LENSTR passes over trailing blanks and
    // NULs and gives 2, while LENBLK passes over blanks only and stops at the NUL, giving 4.
    EXPECT_EQ(LENSTR(std::string("ab \0 ", 5)), 2);
    EXPECT_EQ(LENBLK(std::string("ab \0 ", 5)), 4);
    EXPECT_EQ(LENSTR("   "), 0);
    std::string text = "abc-z";
    UPCASE(text);
    EXPECT_EQ(text, "ABC-Z");
    std::string cols = "..........";
    // The field is columns 2 to 5, four wide. 12345 does not fit and becomes stars, while -12 is
    // set to the right; the dots outside stay.
    INTCOL(cols, 2, 5, 12345);
    EXPECT_EQ(cols, ".****.....");
    INTCOL(cols, 2, 5, -12);
    EXPECT_EQ(cols, ". -12.....");
    std::vector<std::string> lines;
    std::int32_t count = 0;
    // Only text ended by a newline counts as a line, so "rest" is left out and the empty second
    // line is kept as 125 blanks.
    LINSPL("one\n\nthree\nrest", lines, count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(lines[2].substr(0, 6), "three ");
    EXPECT_EQ(lines[1], std::string(125, ' '));
    std::int32_t t = 0;
    CPUTIM(t);
    std::int32_t elapsed = t;
    CPUTIM(elapsed);
    EXPECT_GE(elapsed, 0);
}

}  // namespace
}  // namespace quillane
