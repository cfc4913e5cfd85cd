// The administration log: one record per session, with its user, access date and exit text.
#include "dalib_fixture.h"

namespace quillane::datest {
namespace {

using AdmTest = DalibTest;

// Drives DACADM through its actions and checks the result by reading the ADM table back with
// Log(), not through the call under test. Log() walks the records of the current directory into
// Session values and does not switch directory itself, so it must run while directory 1 is
// current. The tests go from a normal chain of sessions to an empty log, a directory without the
// table and a directory with no room left.
struct Session {
    std::int32_t index = 0, dbv = 0;
    std::string apn, apv, usr, dta, dte, ttl;
};

// Every record of ADM in storage order.
std::vector<Session> Log() {
    // The table and each field are found by name, and the field lookups run again for every
    // record.
    std::int32_t idtab = 0, f = 0, kind = 0, st = 0;
    daio::FieldId("ADM", idtab, f, kind, st);
    auto id = [&](const char* name) {
        std::int32_t t = 0, fld = 0;
        daio::FieldId(name, t, fld, kind, st);
        return fld;
    };
    // The buffer's length tells GetC how many characters to deliver; the trailing blanks are cut
    // afterwards so that tests compare plain text.
    auto text = [&](std::int32_t rec, const char* name, std::size_t size) {
        std::string s(size, ' ');
        daio::GetC(idtab, rec, id(name), s);
        return s.substr(0, static_cast<std::size_t>(LENSTR(s)));
    };
    std::vector<Session> log;
    std::int32_t rec = -1;
    // The scan starts from record -1, and the same value marks its end, so an empty table gives an
    // empty log.
    for (DSADAD(idtab, JALLNX, rec); rec != -1; DSADAD(idtab, JALLNX, rec)) {
        Session s;
        daio::GetI(idtab, rec, id("ADM.INX"), s.index);
        daio::GetI(idtab, rec, id("ADM.DBV"), s.dbv);
        s.apn = text(rec, "ADM.APN", 16);
        s.apv = text(rec, "ADM.APV", 16);
        s.usr = text(rec, "ADM.USR", 72);
        s.dta = text(rec, "ADM.DTA", 24);
        s.dte = text(rec, "ADM.DTE", 24);
        s.ttl = text(rec, "ADM.TTL", 72);
        log.push_back(s);
    }
    return log;
}

TEST_F(AdmTest, SessionsAreLoggedAndCarriedOn) {
    OpenModel();
    std::string name = "QUILLANE   ", version = "7.3-03     ", title = "NONE";
    std::int32_t dbv = 1, st = -9;
    DACADM("INIT", name, version, dbv, title, st);
    EXPECT_EQ(st, 0);
    // INIT is for a log without sessions: the second call is refused with -2 and adds no record,
    // which the count of 2 after ENTER confirms.
    DACADM("INIT", name, version, dbv, title, st);
    EXPECT_EQ(st, -2);

    // ENTER returns the previous session's identification and logs it again.
    std::string n2(11, ' '), v2(11, ' '), t2(8, ' ');
    std::int32_t d2 = 0;
    DACADM("ENTER", n2, v2, d2, t2, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(n2, "QUILLANE   ");
    EXPECT_EQ(v2, "7.3-03     ");
    EXPECT_EQ(t2, "NONE    ");
    EXPECT_EQ(d2, 1);

    std::vector<Session> log = Log();
    ASSERT_EQ(log.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(log[k].index, static_cast<std::int32_t>(k + 1));
        EXPECT_EQ(log[k].apn, "QUILLANE");
        EXPECT_EQ(log[k].apv, "7.3-03");
        EXPECT_EQ(log[k].dbv, 1);
        EXPECT_EQ(log[k].ttl, "NONE");
        EXPECT_EQ(log[k].usr, "tester");
        EXPECT_EQ(log[k].dte, "*** NOT CLOSED ***");
        EXPECT_EQ(log[k].dta.size(), 20u);
        // Only the shape of the 20 characters is checked: dashes at offsets 2 and 6 and a blank at
        // 11, as in dd-mmm-yyyy hh:mm:ss.
        EXPECT_EQ(log[k].dta.substr(2, 1) + log[k].dta.substr(6, 1) + log[k].dta.substr(11, 1),
                  "-- ");
    }

    // LAST reads the newest record and writes nothing; EXIT closes only the newest.
    std::string n3(4, ' '), v3(16, ' '), t3(4, ' ');
    std::int32_t d3 = 0;
    DACADM("LAST", n3, v3, d3, t3, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(n3, "QUIL");
    EXPECT_EQ(t3, "NONE");
    DACADM("EXIT", n3, v3, d3, t3, st);
    EXPECT_EQ(st, 0);
    log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].dte, "*** NOT CLOSED ***");
    // The closing date can equal the access date because the fixture holds the time fixed.
    EXPECT_EQ(log[1].dte, log[1].dta);

    DACADM("exit", n3, v3, d3, t3, st);
    EXPECT_EQ(st, -4);
    EXPECT_EQ(Log().size(), 2u);
}

TEST_F(AdmTest, AnEmptyOrMissingLogRefusesEveryAction) {
    OpenModel();
    std::string a(8, ' '), b(8, ' '), c(8, ' ');
    std::int32_t d = 0, st = 0;
    for (const char* action : {"CHANGE", "ENTER", "LAST", "EXIT"}) {
        DACADM(action, a, b, d, c, st);
        EXPECT_EQ(st, -3) << action;
    }
    EXPECT_TRUE(Log().empty());

    OpenSecondDirectory();   // no ADM table there
    // DACADM works in the current directory, now directory 2, so even INIT fails.
    DACADM("INIT", a, b, d, c, st);
    EXPECT_EQ(st, -1);
}

TEST_F(AdmTest, AFullDirectoryStopsTheLogAndTheDefinitions) {
    OpenModel(true, 3 * JLNPAG);
    std::int32_t st = 0, k = 0;
    // Each key is new, so every pass adds an entry until the small directory is full; the bound
    // only stops an endless loop.
    for (; k < 100000 && st == 0; ++k) DADFIC("FILL " + std::to_string(k), k, " ", st);
    ASSERT_EQ(st, -9);
    Issued();

    std::string name = "QUILLANE", version = "1.0", title = "NONE";
    std::int32_t dbv = 1;
    DACADM("INIT", name, version, dbv, title, st);
    EXPECT_EQ(st, -9);
    // The failed INIT left no record behind, so LAST still finds an empty log.
    DACADM("LAST", name, version, dbv, title, st);
    EXPECT_EQ(st, -3);
    const std::int32_t values[] = {1, 2};
    DAPUIA("ARRAY", 2, values, 1, st);
    EXPECT_EQ(st, -9);
    DAINCD("P", "M", "Q", "1", "D", 6, kUnit, st);
    EXPECT_EQ(st, -9);
}

}  // namespace
}  // namespace quillane::datest
