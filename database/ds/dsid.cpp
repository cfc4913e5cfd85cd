// database/ds/dsid.cpp: the ID catalogue of a directory (the TABLE "ID" keyed by the names of its
// TABLEs and FIELDs: DEDIDT, DEDCID, DSFLID, DEDIFT, DSRFND) and the RECORD routines that keep
// dynamic arrays with their RECORDs (DSNEWF, DSNEWV, DSDELR).
//
// The catalogue's RECORDs lie in creation order: the TABLE entries of a DEDCID run, then its FIELD
// entries in FIELD id order, so the FIELDs of one TABLE are neighbours in the chain. DEDIFT keeps
// the first of them per TABLE for the directory number it was built for.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/ds/dsint.h"
#include "support/auxlib/auxlib.h"

namespace quillane {

namespace {

using namespace dsw;

const std::string kBlank72(72, ' ');

std::string Padded(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}

bool IsDynamic(std::int32_t k) { return k == JIARD || k == JRARD || k == JDARD || k == JCARD; }

// The three values of "ID.TBL" of catalogue RECORD rec.
void GetTbl(std::int32_t rec, std::int32_t* tbl) {
    const DsState::Names& N = DsMem().names;
    std::int32_t used = 0;
    DSXIA1(JGET, N.id_tab, rec, N.id_tbl, tbl, 3, used);
}

// The first-field table and the lists of the current directory: one set a directory slot, so
// that work that goes from directory to directory does not walk each catalogue again.
DsState::FirstFields& Lists() {
    DsState& S = DsMem();
    const std::size_t slot = static_cast<std::size_t>(std::max(0, S.CCDIR()));
    if (S.first_fields.size() <= slot) S.first_fields.resize(slot + 1);
    return S.first_fields[slot];
}

// Calls act(idfld, kind) for each dynamic-array FIELD of the TABLE, from its catalogue entries;
// those of TABLEs up to 256 are read once while DEDIFT's table stands.
template <typename Act>
void EachDynamic(std::int32_t idtab, Act act) {
    DsState& S = DsMem();
    const DsState::Names& N = S.names;
    std::int32_t rec = -1;
    DEDIFT(idtab, rec);
    DsState::FirstFields& F = Lists();
    const bool kept = idtab >= 1 && idtab <= 256;
    // The catalogue as it stands: a RECORD added or deleted since the list was made changes it.
    const std::array<std::int32_t, 3> catalogue = {1, S.RCA(N.id_tab, NOREC), S.RCA(N.id_tab, IALST)};
    if (kept && F.listed[static_cast<std::size_t>(idtab)] == catalogue) {
        const auto& list = F.dynamic[static_cast<std::size_t>(idtab)];
        for (std::size_t i = 0; i < list.size(); ++i) act(list[i][0], list[i][1]);
        return;
    }
    std::vector<std::array<std::int32_t, 2>> found;
    while (rec != -1) {
        std::int32_t tbl[3] = {0, 0, 0};
        GetTbl(rec, tbl);
        if (tbl[0] != idtab) break;
        if (IsDynamic(tbl[2])) found.push_back({tbl[1], tbl[2]});
        DSADAD(N.id_tab, JALLNX, rec);
    }
    if (kept) {
        F.dynamic[static_cast<std::size_t>(idtab)] = found;
        F.listed[static_cast<std::size_t>(idtab)] = catalogue;
    }
    for (const auto& d : found) act(d[0], d[1]);
}

}  // namespace

namespace {

// True when FIELD idfld of the current directory is still the FIELD name of TABLE idtab.
bool StillNamed(std::int32_t idtab, std::int32_t idfld, std::string_view name) {
    DsState& S = DsMem();
    if (idfld < 1 || idfld > S.DCT(MXFLD) || S.FLD(idfld, KDFLD) == 0 || S.FLD(idfld, IDTBF) != idtab)
        return false;
    std::int32_t packed[4];
    CHPACK(packed, name, 4);
    return std::equal(packed, packed + 4, &S.FLD(idfld, NMFLD));
}

// Ids found before for this directory whose FIELDs still carry their names.
bool Known(std::int32_t unit, std::int32_t iddir, DsState::Names& out) {
    DsState& S = DsMem();
    if (S.CCDIR() <= 0) return false;
    for (const DsState::Names& k : S.known_names) {
        if (k.iddir != iddir || k.unit != unit || iddir < 0) continue;
        if (!StillNamed(k.id_tab, k.id_tbl, "ID.TBL") || !StillNamed(k.var_tab, k.var_point, "VAR.POINT") ||
            !StillNamed(k.var_tab, k.var_int, "VAR.INT") || !StillNamed(k.var_tab, k.var_rea, "VAR.REA") ||
            !StillNamed(k.var_tab, k.var_dbl, "VAR.DBL") || !StillNamed(k.var_tab, k.var_chr, "VAR.CHR"))
            return false;
        out = k;
        return true;
    }
    return false;
}

}  // namespace

void DsRefreshNames() {
    DsState& S = DsMem();
    DsState::Names& N = S.names;
    std::int32_t unit = 0, iddir = 0;
    DSDIRQ(unit, iddir);
    if (iddir == N.iddir && unit == N.unit) return;
    if (Known(unit, iddir, N)) return;
    N.unit = unit;
    std::int32_t t = 0, f = 0, k = 0, st = 0;
    DSFLID("ID.TBL", t, f, k, st);
    const bool catalogued = st == 0;
    N.id_tab = catalogued ? t : S.catalogue.idtab;
    N.id_tbl = catalogued ? f : S.catalogue.tbl;
    DSFLID("VAR.POINT", N.var_tab, N.var_point, k, st);
    const bool var = st == 0;
    DSFLID("VAR.INT", t, N.var_int, k, st);
    DSFLID("VAR.REA", t, N.var_rea, k, st);
    DSFLID("VAR.DBL", t, N.var_dbl, k, st);
    DSFLID("VAR.CHR", t, N.var_chr, k, st);
    // Names the catalogue does not hold yet are looked up again by the next call.
    N.iddir = catalogued && var ? iddir : -1;
    if (N.iddir == -1) return;
    for (DsState::Names& k : S.known_names)
        if (k.iddir == iddir && k.unit == unit) k.iddir = -1;
    S.known_names[static_cast<std::size_t>(S.known_next)] = N;
    S.known_next = (S.known_next + 1) % static_cast<std::int32_t>(S.known_names.size());
}

// ---------------------------------------------------------------- the catalogue

void DEDIDT(std::int32_t& status) {
    DsState::Catalogue& C = DsMem().catalogue;
    status = 0;
    DSTAB(C.idtab, Padded("ID", 16), JINIT, kBlank72);
    DSFLD(C.key, Padded("ID.KEY", 16), JCKEY, C.keytab, C.lblck, JNONE, 16, kBlank72);
    std::int32_t none = JNONE;
    DSFLD(C.tbl, Padded("ID.TBL", 16), JIARF, none, JNONE, 3, JNONE, kBlank72);
}

void DEDCID(std::int32_t& status) {
    DsState& S = DsMem();
    const DsState::Catalogue& C = S.catalogue;
    status = 0;
    // Enters the name packed in 4 words unless the catalogue holds it; false when no RECORD.
    auto enter = [&](const std::int32_t* packed, std::int32_t a, std::int32_t b, std::int32_t c) {
        std::string name(80, ' ');
        CHUNPK(name, packed, 4);
        std::int32_t ixkey = 0, rec = -1, st = 0;
        DSFNDC(C.idtab, C.key, name, ixkey, rec);
        if (rec != -1) return true;
        DSRECN(C.idtab, rec, st);
        if (st != 0) {
            status = -1;
            return false;
        }
        std::int32_t count = 16, used = 3;
        std::int32_t tbl[3] = {a, b, c};
        DSXC1(JPUT, C.idtab, rec, C.key, name, count);
        DSXIA1(JPUT, C.idtab, rec, C.tbl, tbl, 3, used);
        return true;
    };
    const std::int32_t mxtab = S.DCT(MXTAB), mxfld = S.DCT(MXFLD);
    for (std::int32_t t = 1; t <= mxtab; ++t) {
        if (S.TAB(t, ICODE) != JAPPL) continue;
        std::int32_t name[4];
        std::copy(&S.TAB(t, NMTAB), &S.TAB(t, NMTAB) + 4, name);
        if (!enter(name, t, -1, 0)) return;
    }
    for (std::int32_t f = 1; f <= mxfld; ++f) {
        if (S.FLD(f, KDFLD) <= 0) continue;
        std::int32_t name[4];
        std::copy(&S.FLD(f, NMFLD), &S.FLD(f, NMFLD) + 4, name);
        if (!enter(name, S.FLD(f, IDTBF), f, DsDynKind(f))) return;
    }
}

void DSFLID(std::string_view name, std::int32_t& idtab, std::int32_t& idfld, std::int32_t& kdfld,
            std::int32_t& status) {
    const DsState::Catalogue& C = DsMem().catalogue;
    status = 0;
    std::int32_t ixkey = 0, rec = -1;
    DSFNDC(C.idtab, C.key, Padded(name, 80), ixkey, rec);
    if (rec == -1) {
        status = -1;
        return;
    }
    std::int32_t tbl[3] = {0, 0, 0}, used = 0;
    DSXIA1(JGET, C.idtab, rec, C.tbl, tbl, 3, used);
    idtab = tbl[0];
    idfld = tbl[1];
    kdfld = tbl[2];
}

void DEDIFT(std::int32_t idtab, std::int32_t& iarec) {
    DsState& S = DsMem();
    DsRefreshNames();
    DsState::FirstFields& F = Lists();
    const DsState::Names& N = S.names;
    std::int32_t unit = 0, iddir = 0;
    DSDIRQ(unit, iddir);
    // The catalogue as it stands: a directory opened anew in the slot, or a RECORD added to or
    // deleted from its catalogue, makes the table again.
    const std::array<std::int32_t, 3> catalogue = {S.RCA(N.id_tab, IAFST), S.RCA(N.id_tab, NOREC),
                                                   S.RCA(N.id_tab, IALST)};
    if (iddir != F.iddir || unit != F.unit || catalogue != F.catalogue) {
        F.iddir = iddir;
        F.unit = unit;
        F.catalogue = catalogue;
        F.first.fill(-1);
        F.listed.fill({});
        F.largest = 0;
        std::int32_t rec = -1;
        for (DSADAD(N.id_tab, JALLNX, rec); rec != -1; DSADAD(N.id_tab, JALLNX, rec)) {
            std::int32_t tbl[3] = {0, 0, 0};
            GetTbl(rec, tbl);
            const std::int32_t t = tbl[0];
            if (tbl[1] < 0 || t < 1 || t > 256 || F.first[t] != -1) continue;
            F.first[t] = rec;
            if (t > F.largest) F.largest = t;
        }
    }
    if (idtab < 1) {
        iarec = -1;
    } else if (idtab <= 256) {
        iarec = F.first[idtab];
    } else {
        // TABLEs above 256 are found by walking on from the highest one in the table.
        std::int32_t rec = F.largest > 0 ? F.first[F.largest] : -1;
        if (rec == -1) DSADAD(N.id_tab, JALLNX, rec);
        for (; rec != -1; DSADAD(N.id_tab, JALLNX, rec)) {
            std::int32_t tbl[3] = {0, 0, 0};
            GetTbl(rec, tbl);
            if (tbl[0] == idtab && tbl[1] >= 0) break;
        }
        iarec = rec;
    }
}

std::int32_t DSRFND(std::string_view name, std::int32_t mode, const std::int32_t* ikey,
                    std::string_view text, std::int32_t& status) {
    status = 0;
    std::int32_t idtab = 0, idfld = 0, kdfld = 0, st = 0;
    DSFLID(name, idtab, idfld, kdfld, st);
    if (st != 0) {
        status = 2;
        return -1;
    }
    std::int32_t ixkey = 0, iarec = -1;
    if (mode == 1) {
        DSFNDI(idtab, idfld, ikey[0], ixkey, iarec);
    } else if (mode <= 0) {
        DSFNDC(idtab, idfld, text, ixkey, iarec);
    } else {
        const std::size_t end = text.find_last_not_of(' ');
        const std::string_view word = end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
        const std::int32_t sign = word == "FORWARD" ? JFORWD : word == "REVERSE" ? JREVER : JNONE;
        DSKIA1(idtab, idfld, sign, ikey, mode, ixkey, iarec);
    }
    if (iarec == -1) status = 1;
    return iarec;
}

// ---------------------------------------------------------------- RECORDs with dynamic arrays

void DSNEWF(std::int32_t idtab, std::int32_t& iarec, std::int32_t& status) {
    DsRefreshNames();
    status = 0;
    DSRECN(idtab, iarec, status);
    if (status != 0) return;
    EachDynamic(idtab, [&](std::int32_t f, std::int32_t k) { DEDYIF(idtab, f, iarec, k); });
}

void DSNEWV(std::int32_t idtab, std::int32_t nvfld, const std::int32_t* aszfld,
            const std::int32_t* aidfld, std::int32_t& iarec, std::int32_t& status) {
    DsRefreshNames();
    iarec = -1;
    status = 0;
    DSRECV(idtab, nvfld, aszfld, aidfld, iarec, status);
    if (status != 0) return;
    EachDynamic(idtab, [&](std::int32_t f, std::int32_t k) { DEDYIF(idtab, f, iarec, k); });
}

void DSDELR(std::int32_t idtab, std::int32_t iarec) {
    DsRefreshNames();
    EachDynamic(idtab, [&](std::int32_t f, std::int32_t) { DEDYRL(idtab, iarec, f); });
    DSRECD(idtab, iarec);
}

}  // namespace quillane
