// Fuzz harness: a model file image from outside written to a scratch file, opened, its first
// directory opened read-only and its schema declared as the program declares it, then every
// table walked in creation and key order, every field and dynamic array read, keys looked up,
// and everything closed. The engine's fatal errors end in a stop, as its error classes say;
// the harness catches them and starts the next input with a fresh engine.
#include <algorithm>
#include <string>
#include <vector>

#include "cmake/fuzz/harness.h"
#include "database/ds/ds.h"
#include "database/ds/dsint.h"
#include "platform/recio/recio.h"
#include "support/messag/messag.h"
#include "wendix/linemode/wdmsg.h"

using namespace quillane;

namespace {

constexpr std::int32_t kUnit = 21;

struct Schema {
    std::int32_t t = 0, name = 0, num = 0, val = 0, arr = 0, ints = 0, reals = 0, texts = 0;
    std::int32_t var = 0, id = 0;
};

void Engine() {
    DsResetForTests();
    WdMsgResetForTests();
    MessagResetForTests();
    std::int32_t stars = 5, highest = 2;
    MESSAG(6, stars, highest);
    MSGDSU(2);
    WdMsgSetLogWriter([](std::string_view) {});
    WdMsgSetDisplay([](int, std::intptr_t, const std::string&) { return true; });
    DSINIT(51, 4, 4, 8, 5, 6, 6, 32 * JLNPAG);
}

// The schema of the seed files: a catalogue, the dynamic-array table, and a table with a text
// key, an integer key, a real, a two-index array key and three dynamic arrays.
Schema Declare() {
    Schema s;
    std::int32_t st = 0, iktab = 0, none = JNONE, f = 0, k = 0;
    DEDIDT(st);
    DEDYDF(st);
    DSTAB(s.t, "OWNER", JINIT, "owners of values");
    DSFLD(s.name, "OWNER.NAME", JCKEY, iktab, 8, JNONE, 8, "");
    iktab = 0;
    DSFLD(s.num, "OWNER.NUM", JIKEY, iktab, 8, JNONE, JNONE, "");
    DSFLD(s.val, "OWNER.VAL", JRVAR, none, JNONE, JNONE, JNONE, "");
    iktab = 0;
    DSFLD(s.arr, "OWNER.ARR", JIAK2, iktab, 8, 2, JNONE, "");
    DEDYFD(s.ints, "OWNER.INTS", JIARD, "");
    DEDYFD(s.reals, "OWNER.REALS", JRARD, "");
    DEDYFD(s.texts, "OWNER.TEXTS", JCARD, "");
    DSFLID("VAR", s.var, f, k, st);
    DSFLID("ID", s.id, f, k, st);
    return s;
}

void ReadRecord(const Schema& s, std::int32_t rec) {
    std::int32_t da = 0, ua = 0, ds = 0, us = 0;
    for (std::int32_t f : {s.name, s.num, s.val, s.arr}) DSFLDL(s.t, rec, f, da, ua, ds, us);
    for (std::int32_t f : {s.ints, s.reals, s.texts}) DSFLEN(s.t, rec, f, da, ua, ds, us);
    std::int32_t i = 0, u = 0, k = 0;
    std::int32_t a[2] = {0, 0};
    float r = 0;
    std::string c(8, ' ');
    DSXI1(JGET, s.t, rec, s.num, i);
    DSXC1(JGET, s.t, rec, s.name, c, k);
    DSXIA1(JGET, s.t, rec, s.arr, a, 2, u);
    DSXR1(JGET, s.t, rec, s.val, r);
    // Dynamic arrays: all their values, and a slice.
    std::int32_t count = 0;
    DSDYLN(s.t, rec, s.ints, count);
    const std::int32_t cap = std::clamp(count, 0, 20000);
    std::vector<std::int32_t> iv(static_cast<std::size_t>(cap) + 1);
    std::int32_t n = cap;
    DEDYIA(JGET, s.t, rec, s.ints, 1, n, iv.data());
    n = 1;
    DEDYIA(JGET, s.t, rec, s.ints, 2, n, iv.data());
    DSDYLN(s.t, rec, s.reals, count);
    std::vector<float> rv(static_cast<std::size_t>(std::clamp(count, 0, 20000)) + 1);
    n = static_cast<std::int32_t>(rv.size()) - 1;
    DEDYAR(JGET, s.t, rec, s.reals, 1, n, rv.data());
    DSDYLN(s.t, rec, s.texts, count);
    std::vector<std::string> tv(static_cast<std::size_t>(std::clamp(count, 0, 2000)) + 1,
                                std::string(8, ' '));
    n = static_cast<std::int32_t>(tv.size()) - 1;
    DEDYAC(JGET, s.t, rec, s.texts, 1, n, tv.data());
}

void Walk(const Schema& s) {
    for (std::int32_t table : {s.t, s.var, s.id}) {
        std::int32_t n = 0;
        DSNREC(table, n);
        std::int32_t rec = -1, steps = 0;
        for (DSADAD(table, JALLNX, rec); rec != -1 && steps <= n; DSADAD(table, JALLNX, rec), ++steps)
            if (table == s.t) ReadRecord(s, rec);
        rec = -1;
        DSADAD(table, JALLPV, rec);
    }
    std::int32_t n = 0;
    DSNREC(s.t, n);
    for (std::int32_t f : {s.name, s.num}) {
        for (std::int32_t i = 1; i <= std::min(n, 64); ++i) {
            std::int32_t rec = -1;
            DSADIX(s.t, f, JNONE, i, rec);
        }
    }
    for (std::int32_t sign : {JFORWD, JREVER}) {
        for (std::int32_t i = 1; i <= std::min(n, 64); ++i) {
            std::int32_t rec = -1;
            DSADIX(s.t, s.arr, sign, i, rec);
        }
    }
    std::int32_t ix = 0, rec = -1, st = 0;
    DSFNDC(s.t, s.name, "B       ", ix, rec);
    DSFNDI(s.t, s.num, 2, ix, rec);
    const std::int32_t key[2] = {2, 3};
    DSKIA1(s.t, s.arr, JFORWD, key, 2, ix, rec);
    DSRFND("OWNER.NAME", 0, key, "C       ", st);
    DSRFND("OWNER.ARR", 2, key, "REVERSE", st);
    DSEACH(s.t, s.num, JNONE, JALLNX, [](std::int32_t, std::int32_t, std::int32_t, std::int32_t&) {}, st);
    std::int32_t t = 0, f = 0, k = 0;
    for (const char* name : {"OWNER", "OWNER.NAME", "OWNER.TEXTS", "ID.KEY", "VAR", "NONE"})
        DSFLID(name, t, f, k, st);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start("ds_model");
    const std::string path = fuzz::WriteScratch("model.dat", fuzz::Text(data, size));
    std::filesystem::remove(path + "-journal");   // none left by an earlier input
    try {
        Engine();
        std::int32_t nd = 0, st = -99;
        DSDBFO(kUnit, JOLD, path, nd, st);
        if (st == 0) {
            std::string name(80, ' ');
            std::int32_t mt = 0, mf = 0, ms = 0;
            DSDIRO(kUnit, 1, JOLDR, 0, JCOMON, name, mt, mf, ms, st);
            if (st == 0) {
                const Schema s = Declare();
                DSDIRU(kUnit, 1, 0, " ", st);
                if (st == 0) Walk(s);
            }
        }
        DSDBFS(0, 0, st);
    } catch (const fuzz::Stopped&) {
        // a fatal error of the engine: reported, and the program stops there
    }
    DsResetForTests();
    recio::reset();
    return 0;
}

// Seeds made by the engine itself: a model file with the schema and a few records, one with
// empty tables, one whose dynamic arrays span two chunks, and one whose key indexes lost
// entries from the middle (counted trees).
extern "C" void QuillaneFuzzSeeds(const char* dir) {
    fuzz::Start("ds_model");
    struct Seed {
        const char* name;
        int records;
        int values;
        bool thinned = false;
    } seeds[] = {{"empty", 0, 0}, {"three_records", 3, 4}, {"two_chunks", 1, 5003}, {"counted_index", 40, 2, true}};
    for (const Seed& seed : seeds) {
        const std::string path = (fuzz::Scratch() / "seed.dat").string();
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-journal");
        Engine();
        std::int32_t nd = 4, st = 0;
        DSDBFO(kUnit, JNEW, path, nd, st);
        std::string name = "Directory 1";
        std::int32_t mt = 12, mf = 24, ms = 16 * JLNPAG;
        DSDIRO(kUnit, 1, JNEWRW, 0, JCOMON, name, mt, mf, ms, st);
        const Schema s = Declare();
        DEDCID(st);
        DSDIRU(kUnit, 1, 0, " ", st);
        std::vector<std::int32_t> made;
        for (int r = 0; r < seed.records; ++r) {
            std::int32_t rec = -1;
            DSNEWF(s.t, rec, st);
            made.push_back(rec);
            std::int32_t i = r + 1, u = 2, k = 8;
            std::int32_t a[2] = {r, r + 1};
            float v = 0.5f * static_cast<float>(r);
            std::string c(8, ' ');
            c[0] = static_cast<char>('A' + r);
            DSXI1(JPUT, s.t, rec, s.num, i);
            DSXC1(JPUT, s.t, rec, s.name, c, k);
            DSXIA1(JPUT, s.t, rec, s.arr, a, 2, u);
            DSXR1(JPUT, s.t, rec, s.val, v);
            std::vector<std::int32_t> iv(static_cast<std::size_t>(seed.values));
            for (std::size_t j = 0; j < iv.size(); ++j) iv[j] = static_cast<std::int32_t>(j);
            std::int32_t n = seed.values;
            if (n > 0) DEDYIA(JAPP, s.t, rec, s.ints, 0, n, iv.data());
            std::vector<float> rv(4, 1.5f);
            n = 4;
            DEDYAR(JAPP, s.t, rec, s.reals, 0, n, rv.data());
            std::string words[2] = {"ONE     ", "TWO     "};
            n = 2;
            DEDYAC(JAPP, s.t, rec, s.texts, 0, n, words);
        }
        if (seed.thinned)
            for (std::size_t r = 1; r < made.size(); r += 3) DSRECD(s.t, made[r]);
        DSDBFS(0, 0, st);
        DsResetForTests();
        recio::reset();
        fuzz::WriteFile(std::string(dir) + "/" + seed.name, fuzz::ReadFile(path));
    }
}
