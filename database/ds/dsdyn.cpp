// database/ds/dsdyn.cpp: dynamic-array FIELDs: the TABLE "VAR" whose RECORDs (chunks) hold the
// values, the 6-word descriptor in the owning RECORD, and the transfers (DEDYDF, DEDYIF, DEDYIA,
// DEDYAR, DEDYAC, DSDYLN, DSFLEN, DEDYRL).
//
// A chain: descriptor word 2 is its first chunk, word 6 its last, word 5 the number of values;
// each chunk's VAR.POINT leads to the next (-1 after the last). An integer or real chunk holds up
// to 5000 values (the used length of its value FIELD), a text chunk exactly one text.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "database/ds/dsint.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"

namespace quillane {

namespace {

using namespace dsw;

constexpr std::int32_t kChunk = 5000;
constexpr std::int32_t kReplace = 5;

void Say(std::string_view text) {
    MSGPUT(text);
    MSGUSE(2);
}

// The descriptor: d[0..5] are its words 1..6.
void GetDesc(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t* d) {
    std::int32_t used = 0;
    DSXIA1(JGET, idtab, iarec, idfld, d, 6, used);
}
void PutDesc(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t* d) {
    std::int32_t used = 6;
    DSXIA1(JPUT, idtab, iarec, idfld, d, 6, used);
}

std::int32_t Next(std::int32_t vtab, std::int32_t rec) {
    std::int32_t next = -1;
    DSXI1(JGET, vtab, rec, DsMem().names.var_point, next);
    return next;
}
void SetNext(std::int32_t vtab, std::int32_t rec, std::int32_t next) {
    DSXI1(JPUT, vtab, rec, DsMem().names.var_point, next);
}

// Writes the n values of a new chunk's value FIELD.
template <typename T>
void Write(std::int32_t vtab, std::int32_t rec, std::int32_t fld, T* v, std::int32_t n) {
    std::int32_t used = n;
    if constexpr (std::is_same_v<T, float>) DSXRA1(JPUT, vtab, rec, fld, v, n, used);
    else DSXIA1(JPUT, vtab, rec, fld, v, n, used);
}

// Fills the room left in the last chunk of the chain (its declared length above its used one)
// with up to n of the values; returns how many went there.
template <typename T>
std::int32_t FillLast(std::int32_t* d, T* values, std::int32_t n) {
    const std::int32_t vtab = d[2], vfld = d[3], rec = d[5];
    if (rec == -1 || n < 1) return 0;
    std::int32_t declared = 0, used = 0, chars = 0, used_chars = 0;
    DSFLDL(vtab, rec, vfld, declared, used, chars, used_chars);
    const std::int32_t k = std::min(n, declared - used);
    if (used < 0 || k < 1) return 0;
    std::vector<T> all(static_cast<std::size_t>(used + k));
    std::int32_t got = 0;
    if constexpr (std::is_same_v<T, float>) DSXRA1(JGET, vtab, rec, vfld, all.data(), used, got);
    else DSXIA1(JGET, vtab, rec, vfld, all.data(), used, got);
    if (got != used) return 0;
    std::copy(values, values + k, all.begin() + used);
    Write(vtab, rec, vfld, all.data(), used + k);
    d[4] += k;
    return k;
}

// A new chunk of the chain with declared lengths sizes (VAR.INT, VAR.REA, VAR.DBL, VAR.CHR),
// linked at the end of the descriptor's chain; false when it cannot be created. filled: the
// FIELD (0-3) whose values the caller writes whole at once, left uncleared (-1 none).
bool NewChunk(std::int32_t* d, std::int32_t* sizes, std::int32_t values, std::int32_t filled, std::int32_t& rec) {
    const DsState::Names& N = DsMem().names;
    const std::int32_t ids[4] = {N.var_int, N.var_rea, N.var_dbl, N.var_chr};
    std::int32_t st = 0;
    DsNewVariableRecord(d[2], 4, sizes, ids, filled, rec, st);
    if (st != 0) {
        Say("ERROR: from DSRECV");
        return false;
    }
    d[4] += values;
    if (d[1] == -1) d[1] = rec;
    else SetNext(d[2], d[5], rec);
    d[5] = rec;
    return true;
}

// Moves values between the chain from position p (1..count) on and values[0..n): JGET reads,
// JPUT writes over stored values. Each chunk is visited once, with its link, its length and
// its share of the values in one access. Returns the number moved; false in ok when the chain
// ends before n values (the caller's message).
template <typename T>
std::int32_t Transfer(bool put, const std::int32_t* d, std::int32_t p, std::int32_t n, T* values, bool& ok) {
    const std::int32_t vtab = d[2], vfld = d[3], point = DsMem().names.var_point;
    constexpr bool reals = std::is_same_v<T, float>;
    ok = true;
    // The walk to the chunk holding p: before counts the values of the chunks passed.
    std::int32_t rec = d[1], before = 0;
    DsChunk c;
    for (;;) {
        c = DsChunkAccess(put, reals, vtab, rec, point, vfld, p - 1 - before, n, values);
        if (p - 1 - before < c.used) break;
        before += c.used;
        rec = c.next;
    }
    std::int32_t done = c.moved;
    while (done < n) {
        if (c.next == -1) {
            ok = false;
            return done;
        }
        c = DsChunkAccess(put, reals, vtab, c.next, point, vfld, 0, n - done, values + done);
        done += c.moved;
    }
    return done;
}

// The integer and real transfers: kind is the FIELD's dynamic kind.
template <typename T>
void Access(std::int32_t want, std::string_view wrong, std::int32_t jxxx, std::int32_t idtab,
            std::int32_t iarec, std::int32_t idfld, std::int32_t ipos, std::int32_t& n, T* values) {
    DsRefreshNames();
    std::int32_t d[6];
    GetDesc(idtab, iarec, idfld, d);
    if (d[0] != want) return Say(wrong);
    const std::int32_t vtab = d[2], vfld = d[3];
    if (jxxx == kReplace) {
        DEDYRL(idtab, iarec, idfld);
        d[1] = -1;
        d[4] = 0;
        d[5] = -1;
        jxxx = JAPP;
    }

    if (jxxx == JGET) {
        if (d[1] == -1 || d[4] < 1) {
            n = 0;
            return;
        }
        // A start outside the stored values delivers nothing.
        if (ipos < 0 || ipos > d[4]) {
            n = 0;
            return;
        }
        if (ipos == 0) n = d[4];
        else if (n == 0) n = d[4] - ipos + 1;
        bool ok = true;
        n = Transfer(false, d, std::max(ipos, 1), std::min(n, d[4]), values, ok);
        if (!ok) Say("ERROR: REQUESTED LENGTH OF DATA IS TOO BIG");
        return;
    }

    if (jxxx == JPUT) {
        if (d[1] == -1) {
            if (ipos != 1) return Say("ERROR: JPUT, Creating a new record with wrong IPOS");
            jxxx = JAPP;
        } else {
            if (ipos < 1 || ipos + n - 1 > d[4]) return Say("ERROR: JPUT, Storing beyond the allocated area");
            if (n < 1) return;
            bool ok = true;
            Transfer(true, d, ipos, n, values, ok);
            if (!ok) Say("ERROR: REQUESTED LENGTH OF DATA IS TOO BIG");
            return;
        }
    }

    if (jxxx == JAPP) {
        std::int32_t done = FillLast(d, values, n);
        if (done > 0) PutDesc(idtab, iarec, idfld, d);
        while (done < n) {
            const std::int32_t c = std::min(n - done, kChunk);
            // A chain that grows a few values at a time gets room for as many values as it
            // holds, so that it keeps few chunks; the room is cleared with the RECORD.
            const std::int32_t room = std::min(kChunk, std::max(c, d[4]));
            std::int32_t sizes[4] = {0, 0, 0, 0};
            const std::int32_t field = want == JIARD ? 0 : 1;
            sizes[field] = room;
            std::int32_t rec = -1;
            if (!NewChunk(d, sizes, c, room == c ? field : -1, rec)) return;
            PutDesc(idtab, iarec, idfld, d);
            SetNext(vtab, rec, -1);
            Write(vtab, rec, vfld, values + done, c);
            done += c;
        }
    }
}

}  // namespace

void DEDYDF(std::int32_t& status) {
    DsState& S = DsMem();
    status = 0;
    if (S.CCDIR() > 0 && S.DCT(MXFLD) > 576) {
        MSGPUT(" ERROR from dedydf, to many fields");
        MSGUSE(2);
        PRSTOP(1);
    }
    S.dynkind.fill(-1);
    const std::string blank(72, ' ');
    std::int32_t idtab = 0;
    DSTAB(idtab, "VAR", JINIT, blank);
    const struct {
        const char* name;
        std::int32_t kind;
    } fields[] = {{"VAR.POINT", JAVAR}, {"VAR.INT", JIARV}, {"VAR.REA", JRARV},
                  {"VAR.DBL", JDARV},   {"VAR.CHR", JCVAV}};
    for (const auto& f : fields) {
        std::int32_t idfld = 0, none = JNONE;
        DSFLD(idfld, f.name, f.kind, none, JNONE, JNONE, JNONE, blank);
    }
}

void DEDYIF(std::int32_t idtab, std::int32_t idfld, std::int32_t iarec, std::int32_t kind) {
    DsRefreshNames();
    const DsState::Names& N = DsMem().names;
    std::int32_t value = 0;
    switch (kind) {
        case JIARD: value = N.var_int; break;
        case JRARD: value = N.var_rea; break;
        case JDARD: value = N.var_dbl; break;
        case JCARD: value = N.var_chr; break;
        default:
            MSGPUT("DEDYIF only implements JIARD,JRARD,JDARD,JCARD");
            MSGUSE(3);
            break;
    }
    std::int32_t d[6] = {kind, -1, N.var_tab, value, 0, -1};
    PutDesc(idtab, iarec, idfld, d);
}

void DEDYIA(std::int32_t jxxx, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t ipos, std::int32_t& n, std::int32_t* values) {
    Access(JIARD, "ERROR: DEDYIA can only access integer fields", jxxx, idtab, iarec, idfld, ipos, n,
           values);
}

void DEDYAR(std::int32_t jxxx, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t ipos, std::int32_t& n, float* values) {
    Access(JRARD, "ERROR: DEDYAR can only access REAL fields", jxxx, idtab, iarec, idfld, ipos, n,
           values);
}

void DEDYAC(std::int32_t jxxx, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t ipos, std::int32_t& n, std::string* texts) {
    DsRefreshNames();
    const DsState::Names& N = DsMem().names;
    if (jxxx == JPUT && n < 1) return Say("ERROR: JPUT, N is ZERO");
    std::int32_t d[6];
    GetDesc(idtab, iarec, idfld, d);
    if (d[0] != JCARD) return Say("ERROR: DEDYAC can only access Character fields");
    if (jxxx == kReplace) {
        DEDYRL(idtab, iarec, idfld);
        d[1] = -1;
        d[4] = 0;
        d[5] = -1;
        jxxx = JAPP;
    }
    const std::int32_t vtab = d[2];
    // Every text of the argument has the length of the first.
    const std::int32_t len = texts != nullptr ? static_cast<std::int32_t>(texts[0].size()) : 0;
    auto declared = [&](std::int32_t rec) {
        std::int32_t da = 0, ua = 0, ds = 0, us = 0;
        DSFLDL(vtab, rec, N.var_chr, da, ua, ds, us);
        return ds;
    };
    // The RECORD of position ipos, or -1 (reported) when the chain ends before it.
    auto seek = [&](std::int32_t p) {
        std::int32_t rec = d[1];
        for (std::int32_t s = 1; s < p; ++s) {
            rec = Next(vtab, rec);
            if (rec == -1) {
                Say("ERROR: REQUESTED LENGTH OF DATA IS TO BIG");
                return -1;
            }
        }
        return rec;
    };

    if (jxxx == JGET) {
        if (d[1] == -1 || d[4] <= 0) {
            n = 0;
            return;
        }
        if (ipos == 0) {
            n = d[4];
        } else {
            if (n == 0) n = d[4] - ipos + 1;
            if (ipos + n - 1 > d[4]) n = d[4] - ipos + 1;
        }
        // A start beyond the stored texts delivers none.
        if (n < 0) n = 0;
        std::int32_t rec = seek(ipos);
        if (rec == -1) return;
        for (std::int32_t i = 0; i < n; ++i) {
            if (rec == -1) return Say("ERROR: REQUESTED LENGTH OF DATA IS TO BIG");
            const std::int32_t e = declared(rec);
            if (len < e) return Say("ERROR: JGET, An entry in the array is too short");
            std::string text(static_cast<std::size_t>(std::max(e, 0)), ' ');
            std::int32_t count = 0;
            DSXC1(JGET, vtab, rec, N.var_chr, text, count);
            texts[i].replace(0, text.size(), text);
            rec = Next(vtab, rec);
        }
        return;
    }

    if (jxxx == JPUT) {
        if (d[1] == -1) {
            if (ipos != 1) return Say("ERROR: JPUT, Creating a new record with wrong IPOS");
            jxxx = JAPP;
        } else {
            if (ipos < 1 || ipos + n - 1 > d[4]) return Say("ERROR: JPUT, Storing beyond the allocated area");
            std::int32_t rec = seek(ipos);
            if (rec == -1) return;
            for (std::int32_t i = 0; i < n; ++i) {
                if (rec == -1) return Say("ERROR: REQUESTED LENGTH OF DATA IS TO BIG");
                std::int32_t e = declared(rec);
                if (len > e) return Say("ERROR: JPUT, An entry in the array has wrong length");
                DSXC1(JPUT, vtab, rec, N.var_chr, texts[i], e);
                rec = Next(vtab, rec);
            }
            return;
        }
    }

    if (jxxx == JAPP) {
        for (std::int32_t i = 0; i < n; ++i) {
            std::int32_t sizes[4] = {0, 0, 0, len}, rec = -1;
            if (!NewChunk(d, sizes, 1, -1, rec)) break;
            std::int32_t count = len;
            DSXC1(JPUT, vtab, rec, N.var_chr, texts[i], count);
        }
        PutDesc(idtab, iarec, idfld, d);
        if (d[5] != -1) SetNext(vtab, d[5], -1);
    }
}

void DSDYLN(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& count) {
    std::int32_t d[6];
    GetDesc(idtab, iarec, idfld, d);
    count = d[4];
}

void DSFLEN(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& declared_array,
            std::int32_t& used_array, std::int32_t& declared_string, std::int32_t& used_string) {
    DsState& S = DsMem();
    DsRefreshNames();
    std::int32_t unit = 0, iddir = 0;
    DSDIRQ(unit, iddir);
    if (S.names.iddir != iddir) return;
    DSFLDL(idtab, iarec, idfld, declared_array, used_array, declared_string, used_string);
    std::int32_t rec = -1;
    DEDIFT(idtab, rec);
    while (rec != -1) {
        std::int32_t tbl[3] = {0, 0, 0}, used = 0;
        DSXIA1(JGET, S.names.id_tab, rec, S.names.id_tbl, tbl, 3, used);
        if (tbl[0] != idtab) return;
        const std::int32_t k = tbl[2];
        if (tbl[1] == idfld && (k == JIARD || k == JRARD || k == JDARD || k == JCARD)) {
            std::int32_t d[6];
            GetDesc(idtab, iarec, idfld, d);
            if (d[1] == -1) {
                declared_array = 0;
                used_array = -1;
            } else {
                declared_array = used_array = d[4];
            }
            return;
        }
        DSADAD(S.names.id_tab, JALLNX, rec);
    }
}

void DEDYRL(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld) {
    DsRefreshNames();
    std::int32_t d[6];
    GetDesc(idtab, iarec, idfld, d);
    for (std::int32_t rec = d[1]; rec != -1;) {
        const std::int32_t next = Next(d[2], rec);
        DSRECD(d[2], rec);
        rec = next;
    }
    d[1] = -1;
    d[4] = 0;
    d[5] = -1;
    PutDesc(idtab, iarec, idfld, d);
}

}  // namespace quillane
