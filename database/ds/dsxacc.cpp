// database/ds/dsxacc.cpp: record access: the engine that moves FIELD values between a caller and
// a RECORD, with its checks by check level and the key index kept in step, and the 73 entries
// generated from the entry table in ds.h.
//
// Checks by level: 5 the operation, the TABLE id and every FIELD (range, kind, value group,
// TABLE); 4 and 5 count the call in NAREC; 2 to 5 the RECORD address and its owning TABLE; 3 to 5
// the lengths of every JPUT. Everything but the lengths is checked before any value moves.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/ds/dsint.h"
#include "support/auxlib/auxlib.h"

namespace quillane {

namespace {

using namespace dsw;

enum Group : std::int32_t { kI = 1, kIA = 2, kR = 4, kRA = 5, kD = 7, kDA = 8, kT = 10, kTA = 11 };

// Value group of each kind 101..127 (3, 6 and 9: dynamic arrays, carried by no entry).
constexpr std::int32_t kKindGroup[27] = {1, 2, 2, 3, 1, 2, 2, 1, 2, 2,  3,  1,  2,  2,
                                         4, 5, 5, 6, 7, 8, 8, 9, 10, 10, 11, 11, 10};

// One field position of a call: its group, FIELD id and the caller's value arguments.
struct Field {
    std::int32_t group;
    std::int32_t idfld;
    void* values;                  // the scalar, the array, the text or the texts
    std::int32_t declared = 0;     // arrays and text arrays
    std::int32_t* used = nullptr;  // arrays and text arrays
    std::int32_t* count = nullptr; // texts and text arrays: the character count
};

constexpr std::string_view kName = "DSXXXX";

bool IsDoubleKind(std::int32_t k) { return k == JDVAR || k == JDARF || k == JDARV; }
bool IsKeyArray(std::int32_t k) { return k == JIAKY || k == JIAK2 || k == JAAKY || k == JAAK2; }

// The header of a variable-length slot: capacity, used count (s1 when never set) and the memory
// index of its first element.
struct Header {
    std::int32_t s1, s2, data;
};

// Header words are whole numbers: those convert directly, anything else rounds half away from zero.
std::int32_t Round(double x) {
    if (x > -2147483648.0 && x < 2147483648.0) {
        const auto i = static_cast<std::int32_t>(x);
        if (static_cast<double>(i) == x) return i;
    }
    return static_cast<std::int32_t>(std::lround(x));
}

Header ReadHeader(std::int32_t kind, std::int32_t slot) {
    DsState& S = DsMem();
    Header h{};
    std::int32_t s3 = 0;
    if (kind == JRARV) {
        float v[3];
        std::memcpy(v, &S.w(slot), sizeof v);
        h.s1 = Round(v[0]);
        h.s2 = Round(v[1]);
        s3 = Round(v[2]);
        h.data = slot + s3;
    } else if (kind == JDARV) {
        double v[3];
        std::memcpy(v, &S.w(slot), sizeof v);
        h.s1 = Round(v[0]);
        h.s2 = Round(v[1]);
        s3 = Round(v[2]);
        h.data = slot + 2 * s3;
    } else {
        h.s1 = S.w(slot);
        h.s2 = S.w(slot + 1);
        h.data = slot + S.w(slot + 2);
    }
    if (h.s2 < 0) h.s2 = h.s1;
    return h;
}

// The header of a variable-length FIELD comes from the RECORD, so from the file: the words its
// data spans must lie inside the RECORD's block (m its first word, its length in word m + 4)
// before any is moved; a damaged header is an addressing error (fatal).
void CheckData(std::int32_t iarec, std::int32_t m, std::int64_t data, std::int64_t words) {
    DsState& S = DsMem();
    // The length word is the file's too: the block ends where the engine's memory does at most.
    const std::int64_t end = std::min(std::int64_t(m) + S.w(m + 4), std::int64_t(S.SIZIA()) + 1);
    if (words < 0 || data < m || data + words > end)
        DsErr(-3, kName, {iarec, static_cast<std::int32_t>(std::clamp<std::int64_t>(data - m, -JMXINT, JMXINT))});
}

// The RECORD at memory index m must be of TABLE idtab. A table word that names no TABLE of the
// directory, as the file holds it, is a damaged file; any other mismatch is an
// address of the wrong TABLE handed in (-76, fatal).
void CheckTable(std::int32_t idtab, std::int32_t iarec, std::int32_t m) {
    DsState& S = DsMem();
    const std::int32_t found = S.w(m + 3);
    if (found == idtab) return;
    if ((found < 1 || found > S.DCT(MXTAB)) && DsAsOnFile(m + 3))
        DsDamaged(kName, iarec, "RECORD " + std::to_string(iarec) + " has TABLE " + std::to_string(found));
    DsErr(-76, kName, {idtab, iarec, found});
}

void WriteUsed(std::int32_t kind, std::int32_t slot, std::int32_t used) {
    DsState& S = DsMem();
    if (kind == JRARV) {
        const float v = static_cast<float>(used);
        std::memcpy(&S.w(slot + 1), &v, sizeof v);
    } else if (kind == JDARV) {
        const double v = used;
        std::memcpy(&S.w(slot + 2), &v, sizeof v);
    } else {
        S.w(slot + 1) = used;
    }
}

void CheckLength(std::int32_t code, std::int32_t value, std::int32_t lo, std::int32_t hi,
                 std::int32_t idtab, std::int32_t idfld) {
    if (value < lo || value > hi) DsErr(code, kName, {value, lo, hi, idtab, idfld});
}

// Stores the l key words at the slot (memory index) of a KEY field; a changed value first moves
// the RECORD's index entries. Returns the RECORD's memory index afterwards.
std::int32_t PutKey(std::int32_t idtab, std::int32_t iarec, std::int32_t m, std::int32_t slot,
                    std::int32_t idfld, std::int32_t l, const std::int32_t* key) {
    DsState& S = DsMem();
    const bool indexed = S.RCA(S.FLD(idfld, IKTAB), ISKEY) > 0;
    if (indexed) {
        if (std::equal(key, key + l, &S.w(slot))) return m;
        std::int32_t unused = 0;
        DSIKYX(idtab, iarec, slot, idfld, l, key, 0, unused);
        const std::int32_t moved = DsLocate(iarec);
        slot += moved - m;
        m = moved;
    }
    std::copy(key, key + l, &S.w(slot));
    DsMark(m);
    return m;
}

// Moves the value of one field position; m is the RECORD's memory index, returned updated.
std::int32_t Move(bool put, std::int32_t idtab, std::int32_t iarec, std::int32_t m, const Field& f) {
    DsState& S = DsMem();
    const std::int32_t level = S.ICHCK();
    const std::int32_t idfld = f.idfld;
    const std::int32_t kind = S.FLD(idfld, KDFLD);
    const std::int32_t io = S.FLD(idfld, IOFLD);
    const std::int32_t la = S.FLD(idfld, LAFLD), ls = S.FLD(idfld, LSFLD);
    const std::int32_t slot = IsDoubleKind(kind) ? m + 2 * io : m + io;
    const bool variable = DsIsVariableKind(kind);

    switch (f.group) {
        case kI: {
            auto& v = *static_cast<std::int32_t*>(f.values);
            if (!put) {
                v = S.w(slot);
            } else if (kind == JIKEY || kind == JAKEY) {
                m = PutKey(idtab, iarec, m, slot, idfld, 1, &v);
            } else {
                S.w(slot) = v;
            }
            break;
        }
        case kR: {
            auto& v = *static_cast<float*>(f.values);
            if (put) std::memcpy(&S.w(slot), &v, sizeof v);
            else std::memcpy(&v, &S.w(slot), sizeof v);
            break;
        }
        case kD: {
            auto& v = *static_cast<double*>(f.values);
            if (put) std::memcpy(&S.w(slot), &v, sizeof v);
            else std::memcpy(&v, &S.w(slot), sizeof v);
            break;
        }
        case kIA: case kRA: case kDA: {
            const std::size_t size = f.group == kDA ? 8 : 4;
            std::int32_t n = la, data = slot, s1 = la;
            if (variable) {
                const Header h = ReadHeader(kind, slot);
                n = h.s2;
                s1 = h.s1;
                data = h.data;
                // a put may fill the declared capacity, a get reads the used elements it returns
                const std::int64_t moved = put ? std::max(s1, 0) : std::max(std::min(n, f.declared), 0);
                CheckData(iarec, m, data, moved * static_cast<std::int64_t>(size / 4));
            }
            auto* buffer = static_cast<char*>(f.values);
            std::int32_t& used = *f.used;
            if (!put) {
                const std::int32_t c = std::min(n, f.declared);
                if (c >= 1) std::memcpy(buffer, &S.w(data), size * static_cast<std::size_t>(c));
                used = n;
                break;
            }
            // A variable-length array counts only the elements the put writes: a used length
            // above the caller's declared length is refused with the length rule's error, and
            // cut to the declared length where lengths are not checked.
            const std::int32_t upper = variable ? std::min(s1, std::max(f.declared, 0)) : s1;
            if (level >= 3) {
                CheckLength(-104, used, variable ? 0 : 1, upper, idtab, idfld);
                // A KEY array is always LAFLD elements: a shorter caller array is refused.
                if (IsKeyArray(kind) && f.declared < la) DsErr(-97, kName, {f.declared, la, idtab, idfld});
            }
            if (variable) WriteUsed(kind, slot, std::clamp(used, 0, upper));
            if (IsKeyArray(kind)) {
                m = PutKey(idtab, iarec, m, slot, idfld, la, static_cast<std::int32_t*>(f.values));
                break;
            }
            const std::int32_t c = std::min(used, f.declared);
            if (c >= 1) std::memcpy(&S.w(data), buffer, size * static_cast<std::size_t>(c));
            break;
        }
        case kT: {
            auto& text = *static_cast<std::string*>(f.values);
            std::int32_t& count = *f.count;
            std::int32_t n = ls, data = slot, cap = ls;
            if (kind == JCVAV) {
                const Header h = ReadHeader(kind, slot);
                n = h.s2;
                cap = std::abs(h.s1);
                data = h.data;
                const std::int64_t chars = put ? cap : n;
                CheckData(iarec, m, data, chars < 0 ? -1 : (chars - 1) / 4 + 1);
            }
            if (!put) {
                CHUNPK(text, &S.w(data), (n - 1) / 4 + 1);
                count = n;
                break;
            }
            if (level >= 3) CheckLength(-106, count, kind == JCVAV ? 0 : 1, cap, idtab, idfld);
            if (kind == JCVAV) S.w(slot + 1) = count;
            const std::size_t k = static_cast<std::size_t>(std::max(count, 0));
            if (kind == JCKEY) {
                std::string work = text.substr(0, std::min<std::size_t>(text.size(), 80));
                work.resize(80, ' ');
                const std::int32_t l = (ls + 3) / 4;
                std::vector<std::int32_t> key(static_cast<std::size_t>(std::max(l, 1)));
                CHPACK(key.data(), std::string_view(work).substr(0, std::min<std::size_t>(k, 80)), l);
                m = PutKey(idtab, iarec, m, slot, idfld, l, key.data());
                break;
            }
            CHPACK(&S.w(data), std::string_view(text).substr(0, std::min(k, text.size())),
                   (count - 1) / 4 + 1);
            break;
        }
        case kTA: {
            auto* texts = static_cast<std::string*>(f.values);
            std::int32_t& count = *f.count;
            std::int32_t& used = *f.used;
            const std::int32_t lw = (ls + 3) / 4;
            std::int32_t n = la, first = slot, cap = la;
            if (kind == JCAVF) {
                const Header h = ReadHeader(kind, slot);
                n = h.s2;
                cap = std::abs(h.s1);
                first = h.data;
                const std::int64_t moved = put ? cap : std::max(std::min(n, f.declared), 0);
                CheckData(iarec, m, first, moved * lw);
            }
            if (!put) {
                const std::int32_t c = std::min(n, f.declared);
                for (std::int32_t i = 0; i < c; ++i)
                    CHUNPK(texts[i], &S.w(std::int64_t(first) + std::int64_t(i) * lw), lw);
                count = ls;
                used = n;
                break;
            }
            const std::int32_t upper = kind == JCAVF ? std::min(cap, std::max(f.declared, 0)) : cap;
            if (level >= 3) {
                CheckLength(-106, count, 1, ls, idtab, idfld);
                CheckLength(-104, used, kind == JCAVF ? 0 : 1, upper, idtab, idfld);
            }
            if (kind == JCAVF) S.w(slot + 1) = std::clamp(used, 0, upper);
            const std::size_t k = static_cast<std::size_t>(std::max(count, 0));
            const std::int32_t c = std::min(used, f.declared);
            for (std::int32_t i = 0; i < c; ++i) {
                const std::string_view t = texts[i];
                CHPACK(&S.w(std::int64_t(first) + std::int64_t(i) * lw), t.substr(0, std::min(k, t.size())),
                       (count - 1) / 4 + 1);
            }
            break;
        }
        default:
            break;
    }
    return m;
}

// The engine behind every entry: e the entry number, fields its n positions.
void DSXXXX(std::int32_t e, std::int32_t jxxx, std::int32_t idtab, std::int32_t iarec, std::int32_t n,
            const Field* fields) {
    DsState& S = DsMem();
    const std::int32_t level = S.ICHCK();
    std::int32_t st = 0;
    if (level == 5) {
        const bool rw = jxxx == JPUT || jxxx == JGET;
        const bool insert = (jxxx == JINS || jxxx == JREM) && (e == 10 || e == 20 || e == 40);
        if (!rw && !insert) DsErr(-102, kName, {e, jxxx});
        DSICTB(1, idtab, st);
        const std::int32_t mxfld = S.DCT(MXFLD);
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t f = fields[i].idfld;
            if (f == JNONE) continue;
            if (f < 1 || f > mxfld) DsErr(-41, kName, {f, mxfld});
            const std::int32_t kind = S.FLD(f, KDFLD);
            if (kind < JIVAR || kind > JCKEY) DsErr(-42, kName, {f});
            if (kKindGroup[kind - JIVAR] != fields[i].group) DsErr(-103, kName, {e, f});
            if (S.FLD(f, IDTBF) != idtab) DsErr(-84, kName, {f, idtab});
        }
    }
    // The count belongs to a TABLE slot; an id outside the table of slots counts nowhere.
    if (level >= 4 && idtab >= 1 && idtab <= S.DCT(MXTAB)) ++S.RCA(idtab, NAREC);
    if (level >= 2) DSICAD(idtab, iarec, st);
    std::int32_t m = DsLocate(iarec);
    // A RECORD of another TABLE would be read or overwritten through this TABLE's FIELDs.
    if (level >= 2) CheckTable(idtab, iarec, m);
    const bool put = jxxx == JPUT;
    DsPageUse(put ? JPDT : JPT, iarec);
    if (put) DsStoredAt(S, m);
    for (std::int32_t i = 0; i < n; ++i) {
        if (fields[i].idfld == JNONE) continue;
        m = Move(put, idtab, iarec, m, fields[i]);
    }
}

}  // namespace

// ---------------------------------------------------------------- dynamic-array chunks

DsChunk DsChunkAccess(bool put, bool reals, std::int32_t vtab, std::int32_t rec, std::int32_t point,
                      std::int32_t value, std::int32_t from, std::int32_t count, void* values) {
    DsState& S = DsMem();
    const std::int32_t level = S.ICHCK();
    std::int32_t st = 0;
    // The checks of a record access naming the two FIELDs, by check level as there.
    if (level == 5) {
        DSICTB(1, vtab, st);
        const std::int32_t mxfld = S.DCT(MXFLD);
        const std::int32_t group[2] = {kI, reals ? kRA : kIA};
        const std::int32_t ids[2] = {point, value};
        for (int i = 0; i < 2; ++i) {
            const std::int32_t f = ids[i];
            if (f < 1 || f > mxfld) DsErr(-41, kName, {f, mxfld});
            const std::int32_t kind = S.FLD(f, KDFLD);
            if (kind < JIVAR || kind > JCKEY) DsErr(-42, kName, {f});
            if (kKindGroup[kind - JIVAR] != group[i]) DsErr(-103, kName, {0, f});
            if (S.FLD(f, IDTBF) != vtab) DsErr(-84, kName, {f, vtab});
        }
    }
    if (level >= 4 && vtab >= 1 && vtab <= S.DCT(MXTAB)) ++S.RCA(vtab, NAREC);
    if (level >= 2) DSICAD(vtab, rec, st);
    const std::int32_t m = DsLocate(rec);
    if (level >= 2) CheckTable(vtab, rec, m);

    DsChunk c;
    c.next = S.w(m + S.FLD(point, IOFLD));
    const std::int32_t kind = S.FLD(value, KDFLD);
    const Header h = ReadHeader(kind, m + S.FLD(value, IOFLD));
    // The used count comes from the file and is summed along the chain: the values it counts
    // (one word each in these chains) must lie inside the chunk's RECORD whether or not any of
    // them is moved; the values moved are among them.
    CheckData(rec, m, h.data, h.s2);
    c.used = h.s2;
    c.moved = from >= 0 && from < h.s2 ? std::max(0, std::min(count, h.s2 - from)) : 0;
    if (c.moved > 0) {
        const std::int64_t first = std::int64_t(h.data) + from;
        auto* bytes = static_cast<char*>(values);
        const std::size_t size = 4 * static_cast<std::size_t>(c.moved);
        if (put) std::memcpy(&S.w(first), bytes, size);
        else std::memcpy(bytes, &S.w(first), size);
    }
    DsPageUse(put && c.moved > 0 ? JPDT : JPT, rec);
    if (put && c.moved > 0) DsStoredAt(S, m);
    return c;
}

// ---------------------------------------------------------------- the entries

#define QDSX_FIELD_I(n) Field{kI, idfld##n, &v##n}
#define QDSX_FIELD_R(n) Field{kR, idfld##n, &v##n}
#define QDSX_FIELD_D(n) Field{kD, idfld##n, &v##n}
#define QDSX_FIELD_IA(n) Field{kIA, idfld##n, v##n, d##n, &u##n}
#define QDSX_FIELD_RA(n) Field{kRA, idfld##n, v##n, d##n, &u##n}
#define QDSX_FIELD_DA(n) Field{kDA, idfld##n, v##n, d##n, &u##n}
#define QDSX_FIELD_T(n) Field{kT, idfld##n, &v##n, 0, nullptr, &k##n}
#define QDSX_FIELD_TA(n) Field{kTA, idfld##n, v##n, d##n, &u##n, &k##n}
#define QDSX_FIELD(g, n) QDSX_FIELD_##g(n)
#define QDSX_DEFINE(name, e, n, ...)                                                \
    void name(QDSX_PARAMS(n, __VA_ARGS__)) {                                        \
        const Field fields[] = {QDSX_CAT(QDSX_LIST, n)(QDSX_FIELD, __VA_ARGS__)};   \
        DSXXXX(e, jxxx, idtab, iarec, n, fields);                                   \
    }
QDSX_ENTRIES(QDSX_DEFINE)
#undef QDSX_DEFINE

}  // namespace quillane
