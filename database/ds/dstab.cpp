// database/ds/dstab.cpp: the schema of a directory: TABLE and FIELD declarations (DSTAB,
// DSFLD, DEDYFD) with the placing of values in a RECORD and the key sub-tables, the id checks
// (DSICTB, DSICFL), the table of field kinds, the symbolic codes (DSJCOD) and DSPARQ.
//
// A declaration in a new directory defines the descriptor; in a directory read from a file it
// finds the stored descriptor by name and verifies it. Every difference is a description error:
// reported, counted in NEDIR of the directory's slot, never written over the stored schema.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/ds/dsint.h"
#include "support/auxlib/auxlib.h"

namespace quillane {

namespace {

using namespace dsw;

// Builds or verifies the descriptors of the current directory. DSTAB selects or defines a TABLE
// and leaves its number in IDTBC; the DSFLD calls that follow attach their FIELDs to it, each
// placed behind the last by growing ILTAB, so a TABLE must be declared before its FIELDs. A key or
// dynamic FIELD also takes a second TABLE slot for its sub-table. DsKindSize supplies the sizes
// and alignments that RECORD creation later relies on, and DSICTB and DSICFL check ids against the
// same descriptors. Description errors are reported and counted, and where possible the call
// carries on to find more.
struct Symbol {
    const char* name;
    std::int32_t value;
};

constexpr Symbol kSymbols[] = {
    {"JNONE", JNONE},   {"JNOADR", JNOADR}, {"JPUT", JPUT},     {"JGET", JGET},
    {"JINS", JINS},     {"JREM", JREM},     {"JAPP", JAPP},     {"JIARR", JIARR},
    {"JRARR", JRARR},   {"JDARR", JDARR},   {"JALLNX", JALLNX}, {"JALLPV", JALLPV},
    {"JINIT", JINIT},   {"JAPPL", JAPPL},   {"JSTOFF", JSTOFF}, {"JSTON", JSTON},
    {"JSTONL", JSTONL}, {"JSTONR", JSTONR}, {"JFORWD", JFORWD}, {"JREVER", JREVER},
    {"JPF", JPF},       {"JPRT", JPRT},     {"JPRDT", JPRDT},   {"JPDT", JPDT},
    {"JPT", JPT},       {"JCOMON", JCOMON}, {"JPARAM", JPARAM}, {"JNEW", JNEW},
    {"JOLD", JOLD},     {"JNEWRW", JNEWRW}, {"JOLDRW", JOLDRW}, {"JOLDR", JOLDR},
    {"JSCR", JSCR},     {"JICHCK", JICHCK}, {"JIEUNI", JIEUNI}, {"JIDUNI", JIDUNI},
    {"JFALMD", JFALMD}, {"JFIOMD", JFIOMD}, {"JFSWMD", JFSWMD}, {"JFIODP", JFIODP},
    {"JFSWDP", JFSWDP}, {"JIVAR", JIVAR},   {"JIARF", JIARF},   {"JIARV", JIARV},
    {"JIARD", JIARD},   {"JIKEY", JIKEY},   {"JIAKY", JIAKY},   {"JIAK2", JIAK2},
    {"JAVAR", JAVAR},   {"JAARF", JAARF},   {"JAARV", JAARV},   {"JAARD", JAARD},
    {"JAKEY", JAKEY},   {"JAAKY", JAAKY},   {"JAAK2", JAAK2},   {"JRVAR", JRVAR},
    {"JRARF", JRARF},   {"JRARV", JRARV},   {"JRARD", JRARD},   {"JDVAR", JDVAR},
    {"JDARF", JDARF},   {"JDARV", JDARV},   {"JDARD", JDARD},   {"JCVAF", JCVAF},
    {"JCVAV", JCVAV},   {"JCAFF", JCAFF},   {"JCAVF", JCAVF},   {"JCKEY", JCKEY},
    {"JCARD", JCARD},   {"JMXINT", JMXINT},
};
// Makes the build fail when an entry is added or dropped without changing this number.
static_assert(sizeof(kSymbols) / sizeof(kSymbols[0]) == 70);

// Kinds whose element count is fixed in the declaration, so DSFLD demands LAFLD of at least 1 for
// them and JNONE for the rest. JCAVF is absent because its count is given for each RECORD.
bool IsArrayKind(std::int32_t k) {
    switch (k) {
        case JIARF: case JIAKY: case JIAK2: case JAARF: case JAAKY: case JAAK2: case JRARF:
        case JDARF: case JCAFF:
            return true;
        default:
            return false;
    }
}

// Kinds that need LSFLD. JCAFF is an array kind too and needs both lengths; JCVAV is in neither
// group, as its length is given when the RECORD is created.
bool IsStringKind(std::int32_t k) { return k == JCVAF || k == JCAFF || k == JCAVF || k == JCKEY; }

// True when the 16-character name packed at words equals the text (blank-padded, cut at 16).
bool SameName(const std::int32_t* words, std::string_view name) {
    // The name is packed the way stored names are, so word comparison suffices. Two names alike in
    // their first 16 characters are one name to the lookups.
    std::int32_t packed[4];
    CHPACK(packed, name, 4);
    for (int k = 0; k < 4; ++k)
        if (words[k] != packed[k]) return false;
    return true;
}

// NEDIR is indexed by the current slot, so a directory must be current before this is called.
void Count(DsState& S) { ++S.NEDIR(S.CCDIR()); }

// Check mode that matches the directory's open mode; 0 for an open mode outside the three.
std::int32_t ModeOf(DsState& S) {
    // The results are the modes of DSICTB and DSICFL. A new directory (4) wants a free id, a
    // read-only one (2) wants a defined id, and an old one open for writing (3) accepts either,
    // since a declaration there may verify or add.
    switch (S.DOSTA(S.CCDIR())) {
        case JNEWRW: return 4;
        case JOLDRW: return 3;
        case JOLDR: return 2;
        default: return 0;
    }
}

// Fatal unless a directory is current.
bool NeedDirectory(DsState& S, std::string_view routine) {
    if (S.CCDIR() > 0) return true;
    DsErr(-71, routine, {});
    return false;
}

// Reports a value that differs from the stored one (FIELD description error -54).
void Differs(DsState& S, std::string_view what, std::int32_t given, std::int32_t stored,
             std::int32_t id, std::string_view routine) {
    if (given == stored) return;
    DsErr(-54, routine, {given, stored, id}, what);
    Count(S);
}

}  // namespace

// ---------------------------------------------------------------- kinds

bool DsIsKeyKind(std::int32_t k) {
    return k == JIKEY || k == JIAKY || k == JIAK2 || k == JAKEY || k == JAAKY || k == JAAK2 ||
           k == JCKEY;
}
bool DsIsDynamicKind(std::int32_t k) { return k == JIARD || k == JAARD || k == JRARD || k == JDARD; }
// Has to name the same kinds to which DsKindSize gives a negative size: DSFLD counts IVFLD by that
// sign, and DSRECV compares the count with ids tested here.
bool DsIsVariableKind(std::int32_t k) {
    return k == JIARV || k == JAARV || k == JRARV || k == JDARV || k == JCVAV || k == JCAVF;
}

// A negative size marks a variable-length kind; its magnitude is the header kept in the fixed
// part, three words (12) or three doubles (24). Text is rounded up to words: a JCAFF of 3 strings
// of 10 characters takes 4 * 3 * 3 = 36 bytes.
void DsKindSize(std::int32_t kind, std::int32_t lafld, std::int32_t lsfld, std::int32_t& bytes,
                std::int32_t& align) {
    // 64-bit arithmetic, because the product of two large 32-bit lengths, as in JCAFF, would
    // overflow before it could be limited below.
    const std::int64_t la = lafld, text_words = lsfld > 0 ? (std::int64_t(lsfld) + 3) / 4 : 0;
    std::int64_t b = 0;
    align = 4;
    switch (kind) {
        case JIVAR: case JIKEY: case JAVAR: case JAKEY: case JRVAR: b = 4; break;
        case JIARF: case JIAKY: case JIAK2: case JAARF: case JAAKY: case JAAK2: case JRARF:
            b = 4 * la; break;
        case JIARV: case JAARV: case JRARV: case JCVAV: case JCAVF: b = -12; break;
        case JIARD: case JAARD: case JRARD: case JDARD: b = 8; break;
        case JDVAR: b = 8; align = 8; break;
        case JDARF: b = 8 * la; align = 8; break;
        case JDARV: b = -24; align = 8; break;
        case JCVAF: case JCKEY: b = 4 * text_words; break;
        case JCAFF: b = 4 * la * text_words; break;
        default: b = 0; break;  // a kind outside the table takes no room
    }
    // A size beyond the word count of a RECORD length cannot be placed; it saturates.
    if (b > JMXINT / 2) b = JMXINT / 2;
    if (b < -(JMXINT / 2)) b = 0;
    bytes = static_cast<std::int32_t>(b);
}

// The dynamic kind is kept in a list beside the descriptors, since DEDYFD declares such a FIELD as
// a plain integer array. An id outside the list gives -1.
std::int32_t DsDynKind(std::int32_t idfld) {
    DsState& S = DsMem();
    if (idfld < 1 || idfld >= static_cast<std::int32_t>(S.dynkind.size())) return -1;
    return S.dynkind[idfld];
}

// An id outside the list is ignored without a report; element 0 is not used, as FIELD ids start at
// 1.
void DsSetDynKind(std::int32_t idfld, std::int32_t kind) {
    DsState& S = DsMem();
    if (idfld >= 1 && idfld < static_cast<std::int32_t>(S.dynkind.size())) S.dynkind[idfld] = kind;
}

// ---------------------------------------------------------------- id checks

void DSICTB(std::int32_t mode, std::int32_t idtab, std::int32_t& status) {
    // Modes 1 and 2 require a defined TABLE and differ only in the codes reported, mode 3 checks
    // the range alone, and mode 4 requires a free slot. A slot counts as used once ICODE is
    // nonzero, which includes the sub-tables of key and dynamic FIELDs.
    DsState& S = DsMem();
    status = 0;
    if (S.CCDIR() <= 0) {
        status = -71;
        DsErr(-71, "DSICTB", {});
        return;
    }
    const std::int32_t mxtab = S.DCT(MXTAB);
    // Has to come before the descriptor is read, as idtab indexes it.
    if (idtab < 1 || idtab > mxtab) {
        status = mode == 1 ? -36 : -31;
        DsErr(status, "DSICTB", {idtab, mxtab});
        return;
    }
    const bool used = S.TAB(idtab, ICODE) != 0;
    switch (mode) {
        case 1: case 2:
            if (!used) {
                status = mode == 1 ? -37 : -33;
                DsErr(status, "DSICTB", {idtab});
            }
            break;
        case 3: break;
        case 4:
            if (used) {
                status = -32;
                DsErr(-32, "DSICTB", {idtab});
            }
            break;
        default:
            status = -2;
            DsErr(-2, "DSICTB", {});
            break;
    }
}

// Follows the modes of DSICTB, with KDFLD nonzero meaning used. Modes 3 and 4 serve declarations
// that may define a FIELD, so they also require a TABLE declared before it.
void DSICFL(std::int32_t mode, std::int32_t idfld, std::int32_t& status) {
    DsState& S = DsMem();
    status = 0;
    if (S.CCDIR() <= 0) {
        status = -71;
        DsErr(-71, "DSICFL", {});
        return;
    }
    const std::int32_t mxfld = S.DCT(MXFLD);
    if (idfld < 1 || idfld > mxfld) {
        status = mode == 1 ? -41 : -55;
        DsErr(status, "DSICFL", {idfld, mxfld});
        return;
    }
    const bool used = S.FLD(idfld, KDFLD) != 0;
    auto fail = [&status](std::int32_t code, std::vector<std::int32_t> values) {
        // Mode 4 can report two errors in one call; status keeps the first, so a used id with no
        // current TABLE returns -56 although -44 is reported too.
        if (status == 0) status = code;
        DsErr(code, "DSICFL", std::move(values));
    };
    switch (mode) {
        case 1: case 2:
            if (!used) fail(mode == 1 ? -42 : -57, {idfld});
            break;
        case 3:
            if (S.DCT(IDTBC) == 0) fail(-44, {});
            break;
        case 4:
            if (used) fail(-56, {idfld});
            if (S.DCT(IDTBC) == 0) fail(-44, {});
            break;
        default:
            fail(-2, {});
            break;
    }
}

// ---------------------------------------------------------------- TABLE

void DSTAB(std::int32_t& idtab, std::string_view nmtab, std::int32_t inist, std::string_view txtab) {
    // With idtab 0 the TABLE is looked up by name and its number returned in idtab. When the
    // directory was opened with JPARAM the caller's number is used as it stands, so 0 is then out
    // of range.
    DsState& S = DsMem();
    if (!NeedDirectory(S, "DSTAB ")) return;
    const std::int32_t slot = S.CCDIR();
    const bool fixed_ids = S.PMDIR(slot) == JPARAM;
    const std::int32_t mxtab = S.DCT(MXTAB);
    bool range_reported = false;

    if (S.ICHCK() == 5) {
        if (fixed_ids) {
            const std::int32_t mode = ModeOf(S);
            if (mode == 0) return DsErr(-2, "DSTAB ", {});
            std::int32_t st = 0;
            DSICTB(mode, idtab, st);
            if (st != 0) {
                Count(S);
                // Remembers that DSICTB has reported the bad range, so the same mistake is not
                // reported and counted again below.
                range_reported = st == -31;
            }
        }
        if (inist != JINIT && inist != JNONE) {
            DsErr(-34, "DSTAB ", {inist, idtab});
            Count(S);
        }
    }

    // The slot: the one given, or the stored TABLE of that name, or the first free one.
    bool define = false;
    if (idtab != 0 || fixed_ids) {
        if (idtab < 1 || idtab > mxtab) {
            if (!range_reported) {
                DsErr(-31, "DSTAB ", {idtab, mxtab});
                Count(S);
            }
            return;
        }
        if (S.TAB(idtab, ICODE) != 0) {
            if (!SameName(&S.TAB(idtab, NMTAB), nmtab)) {
                DsErr(-54, "DSTAB ", {0, 0, idtab}, "NMTAB of IKTAB");
                Count(S);
            }
        } else {
            define = true;
        }
    } else {
        std::int32_t match = 0, free_slot = 0;
        // The search runs on past the first free slot, because the name may be stored further
        // along. With A in slot 1, slot 2 free and B in slot 3, declaring B yields 3 and declaring
        // C yields 2.
        for (std::int32_t t = 1; t <= mxtab; ++t) {
            if (S.TAB(t, ICODE) != 0) {
                if (SameName(&S.TAB(t, NMTAB), nmtab)) {
                    match = t;
                    break;
                }
            } else if (free_slot == 0) {
                free_slot = t;
            }
        }
        if (match == 0 && free_slot == 0) {
            DsErr(-31, "DSTAB ", {mxtab + 1, mxtab});
            Count(S);
            return;
        }
        idtab = match != 0 ? match : free_slot;
        define = match == 0;
    }

    // The smallest RECORD block of the TABLEs declared before this one.
    const std::int32_t previous = S.DCT(IDTBC);
    if (previous != 0) {
        // A TABLE's ILTAB grows with each DSFLD, so its size is taken only when the next TABLE is
        // declared. ILTAB 32 gives 31 / 4 + 2 = 9 words, made even as 10; the absolute value
        // covers variable-length TABLEs.
        std::int32_t n = (std::abs(S.TAB(previous, ILTAB)) - 1) / 4 + 2;
        n += n % 2;
        S.DCT(SZMIN) = S.DCT(SZMIN) == 6 ? n : std::min(S.DCT(SZMIN), n);
    } else {
        S.DCT(SZMIN) = 6;
    }
    // Set for defined and verified TABLEs alike, and even after a difference was reported, so that
    // the FIELD declarations that follow still have a TABLE to belong to.
    S.DCT(IDTBC) = idtab;

    if (define) {
        // No FIELD to link after yet: the first DSFLD of this TABLE then starts the FIELD chain.
        S.DCT(IDFLC) = 0;
        // The 20 bytes are the five chain words at the front of each RECORD, so the first FIELD is
        // placed at byte 20, or at 24 when it needs 8-byte alignment.
        S.TAB(idtab, ILTAB) = 20;
        S.TAB(idtab, INIST) = inist;
        S.TAB(idtab, ICODE) = JAPPL;
        CHPACK(&S.TAB(idtab, NMTAB), nmtab, 4);
    } else {
        if (inist != S.TAB(idtab, INIST)) {
            DsErr(-34, "DSTAB ", {inist, idtab});
            Count(S);
        }
        if (S.TAB(idtab, ICODE) != JAPPL) {
            DsErr(-35, "DSTAB ", {JAPPL, S.TAB(idtab, ICODE), idtab}, "ICODE");
            Count(S);
        }
    }
    // Written for a stored TABLE as well: the descriptive text is not compared, so a changed text
    // is no description error.
    CHPACK(&S.TAB(idtab, TXTAB), txtab, 18);
    if (define) {
        // -1 means an empty chain, which is what DSIRCA tests for when it adds the first RECORD. A
        // stored TABLE keeps its values, as they lead to its RECORDs.
        S.RCA(idtab, IAFST) = S.RCA(idtab, IALST) = -1;
        S.RCA(idtab, ISKEY) = S.RCA(idtab, IATBL) = S.RCA(idtab, IATB2) = -1;
    }
}

// ---------------------------------------------------------------- FIELD

void DSFLD(std::int32_t& idfld, std::string_view nmfld, std::int32_t kdfld, std::int32_t& iktab,
           std::int32_t lblck, std::int32_t lafld, std::int32_t lsfld, std::string_view txfld) {
    // idfld and iktab follow the rule for TABLE ids: 0 asks for a lookup by name or a free slot,
    // and the result is handed back, unless the directory was opened with JPARAM. The first part
    // only checks arguments, then a slot is chosen, and the FIELD is either compared with its
    // stored descriptor or defined and placed.
    DsState& S = DsMem();
    if (!NeedDirectory(S, "DSFLD ")) return;
    const std::int32_t slot = S.CCDIR();
    const bool fixed_ids = S.PMDIR(slot) == JPARAM;
    const std::int32_t mxtab = S.DCT(MXTAB), mxfld = S.DCT(MXFLD);
    // Dynamic kinds share the sub-table handling with the key kinds, but only key kinds are
    // counted in NOKEY further down.
    const bool keyed = DsIsKeyKind(kdfld) || DsIsDynamicKind(kdfld);
    bool range_reported = false, no_table_reported = false;

    if (S.ICHCK() == 5) {
        const std::int32_t mode = ModeOf(S);
        // Reports and lets the checks go on, so one call can bring out several wrong arguments.
        auto fail = [&S](std::int32_t code, std::vector<std::int32_t> values) {
            DsErr(code, "DSFLD ", std::move(values));
            Count(S);
        };
        if (fixed_ids) {
            if (mode == 0) return DsErr(-2, "DSFLD ", {});
            std::int32_t st = 0;
            DSICFL(mode, idfld, st);
            if (st != 0) {
                Count(S);
                range_reported = st == -55;
                no_table_reported = S.DCT(IDTBC) == 0 && mode >= 3;
            }
        }
        if (kdfld < JIVAR || kdfld > JCKEY) fail(-45, {kdfld, idfld});
        if (keyed) {
            if (fixed_ids) {
                std::int32_t st = 0;
                DSICTB(mode, iktab, st);
                if (st != 0) Count(S);
            }
            if (lblck < 2) fail(-46, {lblck, idfld});
        } else {
            // An argument that has no meaning for the kind must be JNONE, not merely ignored,
            // because it is stored and compared in later runs.
            if (iktab != JNONE) fail(-47, {iktab, idfld});
            if (lblck != JNONE) fail(-48, {lblck, idfld});
        }
        if (IsArrayKind(kdfld)) {
            if (lafld < 1) fail(-49, {lafld, idfld});
        } else if (lafld != JNONE) {
            fail(-50, {lafld, idfld});
        }
        if (kdfld == JCKEY && (lsfld < 1 || lsfld > JMXCKY)) fail(-51, {lsfld, JMXCKY, idfld});
        if (IsStringKind(kdfld)) {
            if (lsfld < 1) fail(-52, {lsfld, idfld});
        } else if (lsfld != JNONE) {
            fail(-53, {lsfld, idfld});
        }
    }

    const std::int32_t t = S.DCT(IDTBC);
    if (t == 0) {
        if (!no_table_reported) {
            DsErr(-44, "DSFLD ", {});
            Count(S);
        }
        return;
    }

    // The slot, chosen as for a TABLE.
    bool define = false;
    if (idfld != 0 || fixed_ids) {
        if (idfld < 1 || idfld > mxfld) {
            if (!range_reported) {
                DsErr(-55, "DSFLD ", {idfld, mxfld});
                Count(S);
            }
            return;
        }
        if (S.FLD(idfld, KDFLD) != 0) {
            if (!SameName(&S.FLD(idfld, NMFLD), nmfld)) {
                DsErr(-54, "DSFLD ", {0, 0, idfld}, "NMFLD of IDFLD");
                Count(S);
            }
        } else {
            define = true;
        }
    } else {
        std::int32_t match = 0, free_slot = 0;
        // Searches the FIELDs of the whole directory, not just of the current TABLE, so a FIELD
        // name can be used only once. A match that belongs to another TABLE shows up below as an
        // IDTBC difference.
        for (std::int32_t f = 1; f <= mxfld; ++f) {
            if (S.FLD(f, KDFLD) != 0) {
                if (SameName(&S.FLD(f, NMFLD), nmfld)) {
                    match = f;
                    break;
                }
            } else if (free_slot == 0) {
                free_slot = f;
            }
        }
        if (match == 0 && free_slot == 0) {
            DsErr(-55, "DSFLD ", {mxfld + 1, mxfld});
            Count(S);
            return;
        }
        idfld = match != 0 ? match : free_slot;
        define = match == 0;
    }

    if (S.TAB(t, IFFLD) == 0) S.TAB(t, IFFLD) = idfld;

    if (!define) {
        Differs(S, "KDFLD", kdfld, S.FLD(idfld, KDFLD), idfld, "DSFLD ");
        // Makes this the latest FIELD, so that one newly defined after it is linked in right
        // behind.
        S.DCT(IDFLC) = idfld;
        Differs(S, "IDTBC", t, S.FLD(idfld, IDTBF), idfld, "DSFLD ");
        Differs(S, "LAFLD", lafld, S.FLD(idfld, LAFLD), idfld, "DSFLD ");
        Differs(S, "LSFLD", lsfld, S.FLD(idfld, LSFLD), idfld, "DSFLD ");
        if (keyed) {
            // Hands the stored sub-table number to a caller that left it open; the comparison of
            // IKTAB below then finds no difference.
            if (iktab == 0 && !fixed_ids) iktab = S.FLD(idfld, IKTAB);
            // The range test comes first because iktab indexes the descriptors. A sub-table
            // carries the name of its FIELD, which is how it is recognised here.
            if (iktab < 1 || iktab > mxtab || !SameName(&S.TAB(iktab, NMTAB), nmfld)) {
                DsErr(-54, "DSFLD ", {iktab, 0, idfld}, "NMTAB of IKTAB");
                Count(S);
            }
        }
        Differs(S, "IKTAB", iktab, S.FLD(idfld, IKTAB), idfld, "DSFLD ");
        Differs(S, "LBLCK", lblck, S.FLD(idfld, LBLCK), idfld, "DSFLD ");
        return;
    }

    // Define: link after the latest FIELD of the TABLE.
    S.FLD(idfld, KDFLD) = kdfld;
    // Inserts into a doubly linked list, possibly in the middle. With F1 and F2 stored and F1 just
    // verified, a new F3 gives F1, F3, F2, and the IPFLD of F2 is then turned to F3. With no
    // latest FIELD the new one gets 0 on both sides.
    const std::int32_t after = S.DCT(IDFLC);
    S.FLD(idfld, IPFLD) = after;
    if (after != 0) {
        S.FLD(idfld, INFLD) = S.FLD(after, INFLD);
        S.FLD(after, INFLD) = idfld;
    } else {
        S.FLD(idfld, INFLD) = 0;
    }
    if (S.FLD(idfld, INFLD) != 0) S.FLD(S.FLD(idfld, INFLD), IPFLD) = idfld;
    S.DCT(IDFLC) = idfld;
    S.FLD(idfld, IDTBF) = t;
    S.FLD(idfld, LAFLD) = lafld;
    S.FLD(idfld, LSFLD) = lsfld;

    if (keyed) {
        if (iktab != 0 || fixed_ids) {
            // Here the FIELD is new, so its sub-table must be new too: a slot already in use is
            // refused.
            if (iktab < 1 || iktab > mxtab || S.TAB(iktab, ICODE) != 0) {
                DsErr(-32, "DSFLD ", {iktab});
                Count(S);
                return;
            }
        } else {
            std::int32_t free_slot = 0;
            // Goes through all slots even after a free one is found, since a TABLE that already
            // bears the FIELD's name is an error wherever it stands.
            for (std::int32_t k = 1; k <= mxtab; ++k) {
                if (S.TAB(k, ICODE) != 0) {
                    if (SameName(&S.TAB(k, NMTAB), nmfld)) {
                        DsErr(-54, "DSFLD ", {k, 0, idfld}, "NMTAB of IKTAB");
                        Count(S);
                        return;
                    }
                } else if (free_slot == 0) {
                    free_slot = k;
                }
            }
            if (free_slot == 0) {
                DsErr(-31, "DSFLD ", {mxtab + 1, mxtab});
                Count(S);
                return;
            }
            iktab = free_slot;
        }
    }
    S.FLD(idfld, IKTAB) = iktab;
    S.FLD(idfld, LBLCK) = lblck;
    CHPACK(&S.FLD(idfld, NMFLD), nmfld, 4);
    CHPACK(&S.FLD(idfld, TXFLD), txfld, 18);

    // Place the value after the TABLE's fixed part.
    std::int32_t bytes = 0, align = 4;
    DsKindSize(kdfld, lafld, lsfld, bytes, align);
    const std::int32_t length = S.TAB(t, ILTAB);
    // Rounds the present length up to the alignment of the kind; IOFLD keeps the result in those
    // units, which SlotIndex in dsrec.cpp turns back into words. With ILTAB 44 a JDVAR goes to
    // byte 48, gets IOFLD 6 and leaves ILTAB at 56.
    const std::int64_t p = (std::int64_t(std::abs(length)) + align - 1) / align * align;
    S.FLD(idfld, IOFLD) = static_cast<std::int32_t>(p / align);
    std::int64_t end = p + std::abs(std::int64_t(bytes));
    if (end > JMXINT) end = JMXINT;
    // The sign of ILTAB tells DSRECN and DSRECV which of them serves the TABLE, and once negative
    // it stays so. From 20, a JIARV (-12) gives -32, and an integer after it gives -36.
    S.TAB(t, ILTAB) = (length >= 0 && bytes >= 0) ? static_cast<std::int32_t>(end)
                                                  : -static_cast<std::int32_t>(end);
    // DSRECV requires exactly this number of sizes at check level 5.
    if (bytes < 0) ++S.TAB(t, IVFLD);
    if (DsIsKeyKind(kdfld)) {
        // IFKEY takes the first key FIELD defined; later ones only raise the count. DSRECN and
        // DSRECD skip the key indexes while NOKEY is 0.
        if (++S.TAB(t, NOKEY) == 1) S.TAB(t, IFKEY) = idfld;
    }

    if (keyed) {
        // The sub-table becomes a TABLE of its own with an empty chain. Its ICODE is the FIELD's
        // kind instead of JAPPL, so a DSTAB call that reaches it reports -35, and its IFFLD leads
        // back to the FIELD it serves.
        S.TAB(iktab, INIST) = JNONE;
        S.TAB(iktab, ICODE) = kdfld;
        S.TAB(iktab, ILTAB) = 20;
        S.TAB(iktab, IFFLD) = idfld;
        CHPACK(&S.TAB(iktab, NMTAB), nmfld, 4);
        S.RCA(iktab, IAFST) = S.RCA(iktab, IALST) = -1;
        S.RCA(iktab, IATBL) = S.RCA(iktab, IATB2) = -1;
        S.RCA(iktab, ISKEY) = (kdfld == JIAK2 || kdfld == JAAK2) ? 3 : 1;
    }
}

// The FIELD is declared as a fixed array of six integers, 24 bytes in the RECORD, and its real
// kind is noted through DsSetDynKind. Clearing idfld asks for the lookup by name; if DSFLD stops
// before choosing a slot it stays 0 and no kind is noted.
void DEDYFD(std::int32_t& idfld, std::string_view nmfld, std::int32_t dynamic_kind,
            std::string_view txfld) {
    idfld = 0;
    std::int32_t iktab = JNONE;
    DSFLD(idfld, nmfld, JIARF, iktab, JNONE, 6, JNONE, txfld);
    if (idfld != 0) DsSetDynKind(idfld, dynamic_kind);
}

// ---------------------------------------------------------------- codes and parameters

void DSJCOD(std::string_view name, std::int32_t& value) {
    // Trailing blanks are dropped, so blank-padded names match, while leading blanks and letter
    // case count. An unknown or blank name yields 0 without an error.
    const std::size_t end = name.find_last_not_of(' ');
    const std::string_view trimmed = end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
    value = 0;
    for (const Symbol& s : kSymbols) {
        if (trimmed == s.name) {
            value = s.value;
            return;
        }
    }
}

void DSPARQ(std::int32_t& version, std::int32_t& nbyin, std::int32_t& nbyre, std::int32_t& nbydp,
            std::int32_t& mxcky, std::int32_t& pages, std::int32_t& page_length) {
    version = JDSVNO;
    nbyin = JNBYIN;
    nbyre = JNBYRE;
    nbydp = JNBYDP;
    mxcky = JMXCKY;
    // Never reports fewer pages than JMXPAG, but follows MXPAG when memory has been set up with
    // more.
    pages = std::max(JMXPAG, DsMem().MXPAG());
    page_length = JLNPAG;
}

}  // namespace quillane
