// database/ds/dskey.cpp: key indexes. Every KEY field keeps its TABLE's RECORDs in key order
// in one index (two for the kinds JIAK2 and JAAK2: forward and reverse word order), a dense
// array of positions 1..NOREC cut into leaves of LBLCK slots under inner blocks that hold only
// child addresses. The blocks are RECORDs of the field's key sub-table; its record access words
// NLEVL, IATBL and IATB2 hold the height and the roots.
//
// Here: appending a new RECORD (DSIKYA), locating a leaf (DSIKYL), the search (DSIFND) and the
// finds built on it (DSFNDC, DSFNDI, DSKIA1, DSADIX), moving an entry when a key changes
// (DSIKYX, DSIKYM) and removing a RECORD's entries (DSIKYD).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "database/ds/dsint.h"
#include "support/auxlib/auxlib.h"

namespace quillane {

namespace {

using namespace dsw;

// The tilde in all four characters of a packed word: a text key that sorts after the others.
constexpr std::int32_t kTildes = 0x7E7E7E7E;

bool TwoIndexes(std::int32_t kind) { return kind == JIAK2 || kind == JAAK2; }

// Slots of an index block of the field (a block length below 2 would leave no tree).
std::int32_t Slots(std::int32_t idfld) { return std::max(2, DsMem().FLD(idfld, LBLCK)); }

// Words of the field's key value.
std::int32_t KeyWords(std::int32_t idfld) {
    DsState& S = DsMem();
    switch (S.FLD(idfld, KDFLD)) {
        case JIKEY: case JAKEY: return 1;
        case JIAKY: case JIAK2: case JAAKY: case JAAK2: return std::max(0, S.FLD(idfld, LAFLD));
        case JCKEY: return std::max(0, (S.FLD(idfld, LSFLD) - 1) / 4 + 1);
        default: return 0;
    }
}

// b to the power e in integers (0 for a negative exponent), held below 2^40.
std::int64_t Power(std::int64_t b, std::int32_t e) {
    if (e < 0) return 0;
    std::int64_t r = 1;
    for (std::int32_t i = 0; i < e; ++i) {
        r *= b;
        if (r > (std::int64_t(1) << 40)) return std::int64_t(1) << 40;
    }
    return r;
}

// The KEY field after f among the TABLE's fields (f = 0: its first KEY field).
std::int32_t NextKey(std::int32_t idtab, std::int32_t f) {
    DsState& S = DsMem();
    if (f == 0) return S.TAB(idtab, IFKEY);
    for (f = S.FLD(f, INFLD); f != 0 && !DsIsKeyKind(S.FLD(f, KDFLD)); f = S.FLD(f, INFLD)) {
    }
    return f;
}

// The root word of the index in the key sub-table's record access entry.
int RootWord(std::int32_t sign) { return sign == JREVER ? IATB2 : IATBL; }

// Compares key words a with b in the order of the index: -1, 0, +1 as a sorts before, with,
// after b.
int Compare(const std::int32_t* a, const std::int32_t* b, std::int32_t l, bool reverse) {
    for (std::int32_t i = 0; i < l; ++i) {
        const std::int32_t k = reverse ? l - 1 - i : i;
        if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
    }
    return 0;
}

// One leaf of an index, held (its frame fixed) while its slots are read or written; a position
// outside it moves the hold to the leaf that has it.
struct Leaf {
    std::int32_t idfld, sign;
    std::int32_t first = 1, last = 0, base = 0, address = -1, head = 0;
    bool held = false, changed = false;

    Leaf(std::int32_t f, std::int32_t s) : idfld(f), sign(s) {}
    Leaf(const Leaf&) = delete;
    Leaf& operator=(const Leaf&) = delete;
    ~Leaf() { Drop(); }

    void Drop() {
        if (held) DsRelease(head, changed);
        held = changed = false;
    }
    void Go(std::int32_t p) {
        if (held && p >= first && p <= last) return;
        Drop();
        DSIKYL(idfld, sign, p, first, last, base, address);
        head = base + first - 5;
        DsFix(head);
        held = true;
    }
    std::int32_t& At(std::int32_t p) {
        Go(p);
        return DsMem().w(std::int64_t(base) + p);
    }
};

// A new index block of sub-table u with all slots empty.
void NewBlock(std::int32_t u, std::int32_t slots, std::int32_t& address, std::int32_t& m,
              std::int32_t& status) {
    DsState& S = DsMem();
    std::int32_t length = slots + 6;
    DSIDAL(u, length, m, address, status);
    if (status != 0) return;
    DSIRCA(u, length, m, address);
    std::fill(&S.w(m + 5), &S.w(m + 5) + slots, -1);
    DsMark(m);
}

// Unlinks an index block from sub-table u and returns its space.
void FreeBlock(std::int32_t u, std::int32_t address) {
    const std::int32_t m = DsLocate(address);
    DsFix(m);
    DSIRCD(u, m, address);
    DSIDLB(m, address);
    DsRelease(m, true);
}

// What an append changed, so that a failed append can be taken back exactly.
struct Change {
    enum Kind { kSlot, kRoot, kBlock, kLevel } kind;
    std::int32_t u;        // key sub-table
    std::int32_t where;    // block address (kSlot, kBlock) or root word (kRoot)
    std::int32_t slot;     // slot number (kSlot)
    std::int32_t old;      // value before
};

void Undo(std::vector<Change>& changes) {
    DsState& S = DsMem();
    for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
        switch (c->kind) {
            case Change::kSlot: {
                const std::int32_t m = DsLocate(c->where);
                S.w(m + 4 + c->slot) = c->old;
                DsMark(m);
                break;
            }
            case Change::kRoot: S.RCA(c->u, c->where) = c->old; break;
            case Change::kBlock: FreeBlock(c->u, c->where); break;
            case Change::kLevel: S.RCA(c->u, NLEVL) = c->old; break;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- leaf location

void DSIKYL(std::int32_t idfld, std::int32_t jksign, std::int32_t p, std::int32_t& first,
            std::int32_t& last, std::int32_t& base, std::int32_t& leaf) {
    DsState& S = DsMem();
    const std::int32_t u = S.FLD(idfld, IKTAB), b = Slots(idfld);
    const std::int32_t levels = S.RCA(u, NLEVL);
    std::int32_t block = S.RCA(u, RootWord(jksign));
    // A position no index of this depth holds (a damaged count of RECORDs) leads to no slot.
    if (p < 1 || (levels <= 1 && p > b)) return DsErr(-2, "DSIKYL", {});
    if (levels <= 1) {
        first = 1;
        last = b;
    } else {
        std::int64_t q = p;
        for (std::int32_t h = levels; h >= 2; --h) {
            const std::int64_t k = Power(b, h - 1);
            const std::int64_t j = (q - 1) / k;
            q -= k * j;
            if (block == -1 || j < 0 || j >= b) return DsErr(-2, "DSIKYL", {});
            block = S.w(DsLocate(block) + 5 + j);
        }
        first = static_cast<std::int32_t>(p + 1 - q);
        last = static_cast<std::int32_t>(p + b - q);
    }
    if (block == -1) return DsErr(-2, "DSIKYL", {});
    leaf = block;
    base = DsLocate(block) + 5 - first;
}

// ---------------------------------------------------------------- append

void DSIKYA(std::int32_t nokey, std::int32_t idtab, std::int32_t n, std::int32_t m,
            std::int32_t address, std::int32_t& status) {
    DsState& S = DsMem();
    status = 0;
    DsFix(m);
    std::vector<Change> changes;
    auto fail = [&](std::int32_t st) {
        Undo(changes);
        DsRelease(m, true);
        status = st;
    };

    std::int32_t f = 0;
    for (std::int32_t i = 0; i < nokey; ++i) {
        f = NextKey(idtab, f);
        if (f == 0) break;
        const std::int32_t u = S.FLD(f, IKTAB), b = Slots(f), kind = S.FLD(f, KDFLD);
        const bool new_leaf = n % b == 1;
        const std::int32_t levels = S.RCA(u, NLEVL);
        const bool grow = levels == 0 || Power(b, levels) < n;
        if (grow) {
            changes.push_back({Change::kLevel, u, 0, 0, levels});
            S.RCA(u, NLEVL) = levels + 1;
        }
        for (std::int32_t sign : {JFORWD, JREVER}) {
            if (sign == JREVER && !TwoIndexes(kind)) break;
            const int root_word = RootWord(sign);
            if (new_leaf) {
                std::int32_t st = 0, block = -1, mb = 0;
                if (grow) {
                    NewBlock(u, b, block, mb, st);
                    if (st != 0) return fail(st);
                    changes.push_back({Change::kBlock, u, block, 0, 0});
                    S.w(mb + 5) = S.RCA(u, root_word);
                    changes.push_back({Change::kRoot, u, root_word, 0, S.RCA(u, root_word)});
                    S.RCA(u, root_word) = block;
                }
                // The path to position n, with the children it lacks.
                block = S.RCA(u, root_word);
                std::int64_t q = n;
                for (std::int32_t h = S.RCA(u, NLEVL); h >= 2; --h) {
                    const std::int64_t k = Power(b, h - 1);
                    const std::int32_t j = static_cast<std::int32_t>((q - 1) / k);
                    q -= k * j;
                    std::int32_t child = S.w(DsLocate(block) + 5 + j);
                    if (child == -1) {
                        NewBlock(u, b, child, mb, st);
                        if (st != 0) return fail(st);
                        changes.push_back({Change::kBlock, u, child, 0, 0});
                        const std::int32_t parent = DsLocate(block);
                        changes.push_back({Change::kSlot, u, block, j + 1, -1});
                        S.w(parent + 5 + j) = child;
                        DsMark(parent);
                    }
                    block = child;
                }
            }
            std::int32_t first = 0, last = 0, base = 0, leaf = -1;
            DSIKYL(f, sign, n, first, last, base, leaf);
            changes.push_back({Change::kSlot, u, leaf, n - first + 1, S.w(base + n)});
            S.w(base + n) = address;
            DsMark(base + first - 5);
        }

        // A key value that sorts after every other, so the index stays ordered.
        const std::int64_t key = std::int64_t(m) + S.FLD(f, IOFLD);
        const std::int32_t l = KeyWords(f);
        if (kind == JIKEY || kind == JAKEY) {
            std::int32_t value = 1;
            if (n > 1) {
                std::int32_t first = 0, last = 0, base = 0, leaf = -1;
                DSIKYL(f, JFORWD, n - 1, first, last, base, leaf);
                const std::int32_t before = S.w(DsLocate(S.w(base + n - 1)) + S.FLD(f, IOFLD));
                // The largest key keeps its successor equal to it rather than wrapping round.
                value = before == JMXINT ? JMXINT : before + 1;
            }
            S.w(key) = value;
        } else {
            std::fill(&S.w(key), &S.w(key) + l, kind == JCKEY ? kTildes : JMXINT);
        }
    }
    DsRelease(m, true);
}

// ---------------------------------------------------------------- checks and search

void DSICKY(std::int32_t idtab, std::int32_t idfld, std::int32_t cls, bool need_index,
            std::int32_t nw, std::int32_t& status) {
    DsState& S = DsMem();
    auto fail = [&status](std::int32_t code, std::vector<std::int32_t> values) {
        status = code;
        DsErr(code, "DSICKY", std::move(values));
    };
    status = 0;
    if (S.CCDIR() <= 0) return fail(-71, {});
    const std::int32_t mxtab = S.DCT(MXTAB), mxfld = S.DCT(MXFLD);
    if (idtab < 1 || idtab > mxtab) return fail(-36, {idtab, mxtab});
    if (S.TAB(idtab, ICODE) == 0) return fail(-37, {idtab});
    if (idfld < 1 || idfld > mxfld) return fail(-41, {idfld, mxfld});
    if (S.FLD(idfld, KDFLD) == 0) return fail(-42, {idfld});
    if (S.FLD(idfld, IDTBF) != idtab) return fail(-84, {idfld, idtab});
    const std::int32_t kind = S.FLD(idfld, KDFLD);
    switch (cls) {
        case 0:
            if (!DsIsKeyKind(kind)) return fail(-92, {idfld});
            break;
        case 1:
            if (kind != JIKEY && kind != JAKEY) return fail(-93, {idfld});
            break;
        case 2:
            if (kind != JCKEY) return fail(-94, {idfld});
            if (nw < S.FLD(idfld, LSFLD)) return fail(-96, {nw, S.FLD(idfld, LSFLD), idtab, idfld});
            break;
        case 3:
            if (kind != JIAKY && kind != JIAK2 && kind != JAAKY && kind != JAAK2)
                return fail(-95, {idfld});
            if (nw < S.FLD(idfld, LAFLD)) return fail(-97, {nw, S.FLD(idfld, LAFLD), idtab, idfld});
            break;
        default:
            return fail(-2, {});
    }
    if (need_index && S.RCA(S.FLD(idfld, IKTAB), ISKEY) < 1) return fail(-98, {idfld});
}

void DSIFND(std::int32_t mode, std::int32_t /*idtab*/, std::int32_t idfld, std::int32_t direction,
            std::int32_t n, std::int32_t l, const std::int32_t* key, std::int32_t& address,
            std::int32_t& ixkey) {
    DsState& S = DsMem();
    if (n < 1) {
        address = -1;
        ixkey = mode == 3 ? 0 : 1;
        return;
    }
    const bool reverse = direction == JREVER;
    const std::int32_t form = S.RCA(S.FLD(idfld, IKTAB), ISKEY);
    if (reverse ? (form != 2 && form != 3) : (form != 1 && form != 3))
        return DsErr(-2, "DSIFND", {});
    const std::int32_t sought = address;
    const std::int32_t io = S.FLD(idfld, IOFLD);
    Leaf leaf(idfld, reverse ? JREVER : JFORWD);

    // The entry at p and how the sought key compares with its key.
    std::int32_t at = -1;
    auto compare = [&](std::int32_t p) {
        at = leaf.At(p);
        return Compare(key, &S.w(std::int64_t(DsLocate(at)) + io), l, reverse);
    };
    // The entry of the sought RECORD among the equal keys before ixkey.
    auto walk_back = [&]() {
        for (;;) {
            const std::int32_t p = ixkey - 1;
            if (p < 1 || compare(p) != 0) {
                ixkey = 0;
                address = -1;
                return;
            }
            ixkey = p;
            address = at;
            if (at == sought) return;
        }
    };

    const std::int32_t p0 = mode == 1 ? 1 : n;
    ixkey = p0;
    int c = compare(p0);
    address = at;
    if (mode == 1) {
        if (c == 0) return;
        if (c < 0) {
            address = -1;
            return;
        }
    } else if (mode == 2) {
        if (c == 0) return;
        if (c > 0) {
            ixkey = n + 1;
            address = -1;
            return;
        }
    } else {
        if (c == 0) {
            if (at == sought) return;
            return walk_back();
        }
        if (c > 0) {
            ixkey = 0;
            address = -1;
            return;
        }
    }

    std::int32_t lo = 0, hi = n + 1, remembered = -1;
    bool found = false;
    while (lo + 1 < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        ixkey = mid;
        c = compare(mid);
        if (c > 0) {
            lo = mid;
        } else if (c < 0) {
            hi = mid;
        } else {
            found = true;
            remembered = at;
            if (mode == 1)
                hi = mid;
            else
                lo = mid;
        }
    }
    if (mode == 1) {
        ixkey = hi;
        address = found ? remembered : -1;
    } else if (mode == 2) {
        ixkey = found ? lo : lo + 1;
        address = found ? remembered : -1;
    } else if (!found) {
        ixkey = 0;
        address = -1;
    } else {
        ixkey = lo;
        address = remembered;
        if (remembered != sought) walk_back();
    }
}

// ---------------------------------------------------------------- finds

namespace {

// Checks the index choice of an array key and the range of a position, by check level.
void CheckSign(std::string_view routine, std::int32_t idfld, std::int32_t jksign) {
    const std::int32_t kind = DsMem().FLD(idfld, KDFLD);
    const bool legal = TwoIndexes(kind) ? (jksign == JFORWD || jksign == JREVER) : jksign == JNONE;
    if (!legal) DsErr(-90, routine, {jksign});
}

void Find(std::int32_t idtab, std::int32_t idfld, std::int32_t direction, std::int32_t l,
          const std::int32_t* key, std::int32_t& ixkey, std::int32_t& iarec) {
    iarec = -1;
    DSIFND(1, idtab, idfld, direction, DsMem().RCA(idtab, NOREC), l, key, iarec, ixkey);
}

}  // namespace

void DSFNDC(std::int32_t idtab, std::int32_t idfld, std::string_view key, std::int32_t& ixkey,
            std::int32_t& iarec) {
    DsState& S = DsMem();
    std::int32_t st = 0;
    if (S.ICHCK() == 5) DSICKY(idtab, idfld, 2, true, static_cast<std::int32_t>(key.size()), st);
    const std::int32_t l = KeyWords(idfld);
    std::vector<std::int32_t> packed(static_cast<std::size_t>(l));
    CHPACK(packed.data(), key, l);
    Find(idtab, idfld, JFORWD, l, packed.data(), ixkey, iarec);
}

void DSFNDI(std::int32_t idtab, std::int32_t idfld, std::int32_t key, std::int32_t& ixkey,
            std::int32_t& iarec) {
    std::int32_t st = 0;
    if (DsMem().ICHCK() == 5) DSICKY(idtab, idfld, 1, true, 1, st);
    Find(idtab, idfld, JFORWD, 1, &key, ixkey, iarec);
}

void DSKIA1(std::int32_t idtab, std::int32_t idfld, std::int32_t jksign, const std::int32_t* key,
            std::int32_t nw, std::int32_t& ixkey, std::int32_t& iarec) {
    DsState& S = DsMem();
    std::int32_t st = 0;
    if (S.ICHCK() == 5) {
        DSICKY(idtab, idfld, 3, true, nw, st);
        CheckSign("DSKIA1", idfld, jksign);
    }
    Find(idtab, idfld, jksign, KeyWords(idfld), key, ixkey, iarec);
}

void DSADIX(std::int32_t idtab, std::int32_t idfld, std::int32_t jksign, std::int32_t ixkey,
            std::int32_t& iarec) {
    DsState& S = DsMem();
    const std::int32_t level = S.ICHCK();
    std::int32_t st = 0;
    if (level == 5) {
        DSICKY(idtab, idfld, 0, true, 0, st);
        CheckSign("DSADIX", idfld, jksign);
    }
    if (level >= 3 && (ixkey < 1 || ixkey > S.RCA(idtab, NOREC)))
        return DsErr(-91, "DSADIX", {ixkey, S.RCA(idtab, NOREC), idtab});
    std::int32_t first = 0, last = 0, base = 0, leaf = -1;
    DSIKYL(idfld, jksign, ixkey, first, last, base, leaf);
    iarec = S.w(base + ixkey);
    DSPAGE(JPT, leaf);
}

// ---------------------------------------------------------------- key change

void DSIKYM(std::int32_t idfld, std::int32_t direction, std::int32_t from, std::int32_t to) {
    if (from == to) return;
    DsState& S = DsMem();
    const std::int32_t sign = direction == JREVER ? JREVER : JFORWD;
    Leaf one(idfld, sign), two(idfld, sign);
    Leaf* cur = &one;
    Leaf* other = &two;
    const std::int32_t saved = cur->At(from);
    std::int32_t q = from;
    for (;;) {
        cur->Go(q);
        cur->changed = true;
        std::int32_t* slots = &S.w(cur->base);
        if (from < to) {
            // Entries q+1 .. edge move one place earlier; the next leaf fills the edge.
            const std::int32_t edge = std::min(cur->last, to);
            std::memmove(slots + q, slots + q + 1, sizeof(std::int32_t) * (edge - q));
            if (edge == to) {
                slots[to] = saved;
                return;
            }
            other->Go(edge + 1);
            slots[edge] = S.w(other->base + edge + 1);
            q = edge + 1;
        } else {
            // Entries edge .. q-1 move one place later; the previous leaf fills the edge.
            const std::int32_t edge = std::max(cur->first, to);
            std::memmove(slots + edge + 1, slots + edge, sizeof(std::int32_t) * (q - edge));
            if (edge == to) {
                slots[to] = saved;
                return;
            }
            other->Go(edge - 1);
            slots[edge] = S.w(other->base + edge - 1);
            q = edge - 1;
        }
        cur->Drop();
        std::swap(cur, other);
    }
}

void DSIKYX(std::int32_t idtab, std::int32_t address, std::int32_t key_index, std::int32_t idfld,
            std::int32_t l, const std::int32_t* new_key, std::int32_t /*flag*/,
            std::int32_t& /*unused*/) {
    DsState& S = DsMem();
    const std::int32_t m = key_index - S.FLD(idfld, IOFLD);
    DsFix(m);
    const std::int32_t form = S.RCA(S.FLD(idfld, IKTAB), ISKEY);
    const std::vector<std::int32_t> stored(&S.w(key_index), &S.w(key_index) + l);
    for (std::int32_t sign : {JFORWD, JREVER}) {
        if (sign == JFORWD && form != 1 && form != 3) continue;
        if (sign == JREVER && (!TwoIndexes(S.FLD(idfld, KDFLD)) || (form != 2 && form != 3)))
            continue;
        const std::int32_t n = S.RCA(idtab, NOREC);
        std::int32_t own = address, p = 0;
        DSIFND(3, idtab, idfld, sign, n, l, stored.data(), own, p);
        if (p < 1 || own == -1) {
            DsRelease(m, false);
            return DsErr(-2, "DSIKYX", {});
        }
        std::int32_t equal = -1, q = 0;
        DSIFND(2, idtab, idfld, sign, p == n ? n - 1 : n, l, new_key, equal, q);
        if (equal != -1) ++q;
        if (q > p) --q;
        if (q != p) DSIKYM(idfld, sign, p, q);
    }
    DsRelease(m, true);
}

// ---------------------------------------------------------------- removal

void DSIKYD(std::int32_t search, std::int32_t nokey, std::int32_t idtab, std::int32_t n,
            std::int32_t address) {
    DsState& S = DsMem();
    std::int32_t f = 0;
    for (std::int32_t i = 0; i < nokey; ++i) {
        f = NextKey(idtab, f);
        if (f == 0) break;
        const std::int32_t kind = S.FLD(f, KDFLD), u = S.FLD(f, IKTAB), b = Slots(f);
        const std::int32_t l = KeyWords(f);
        if (S.RCA(u, ISKEY) != (TwoIndexes(kind) ? 3 : 1)) return DsErr(-98, "DSIKYD", {f});
        const std::int32_t levels = S.RCA(u, NLEVL);
        const bool last = n % b == 1;
        const bool shrink = n == 1 || n - 1 <= Power(b, levels - 1);
        for (std::int32_t sign : {JFORWD, JREVER}) {
            if (sign == JREVER && !TwoIndexes(kind)) break;
            const int root_word = RootWord(sign);
            if (search == -1) {
                const std::int64_t at = std::int64_t(DsLocate(address)) + S.FLD(f, IOFLD);
                const std::vector<std::int32_t> key(&S.w(at), &S.w(at) + l);
                std::int32_t own = address, p = 0;
                DSIFND(3, idtab, f, sign, n, l, key.data(), own, p);
                if (p < 1 || own == -1) return DsErr(-2, "DSIKYD", {});
                if (p < n) DSIKYM(f, sign, p, n);
            }
            if (!last) {
                std::int32_t first = 0, end = 0, base = 0, leaf = -1;
                DSIKYL(f, sign, n, first, end, base, leaf);
                S.w(base + n) = -1;
                DsMark(base + first - 5);
            } else if (shrink) {
                // The root's first child holds every remaining entry and becomes the root; the
                // chain under its second child held position n alone.
                const std::int32_t old_root = S.RCA(u, root_word);
                const std::int32_t mr = DsLocate(old_root);
                const std::int32_t keep = S.w(mr + 5), gone = S.w(mr + 6);
                S.RCA(u, root_word) = n == 1 ? -1 : keep;
                FreeBlock(u, old_root);
                std::int32_t block = gone;
                for (std::int32_t h = 1; h < levels && block != -1; ++h) {
                    const std::int32_t next = S.w(DsLocate(block) + 5);
                    FreeBlock(u, block);
                    block = next;
                }
            } else {
                // Cut the path where it leads to a part of the tree that holds position n alone.
                std::int32_t block = S.RCA(u, root_word);
                std::int64_t q = n;
                for (std::int32_t h = levels; h >= 2; --h) {
                    const std::int64_t k = Power(b, h - 1);
                    const std::int32_t j = static_cast<std::int32_t>((q - 1) / k);
                    q -= k * j;
                    const std::int32_t mb = DsLocate(block);
                    std::int32_t child = S.w(mb + 5 + j);
                    if (q == 1) {
                        S.w(mb + 5 + j) = -1;
                        DsMark(mb);
                        for (std::int32_t below = h - 1; below >= 1 && child != -1; --below) {
                            const std::int32_t next = below > 1 ? S.w(DsLocate(child) + 5) : -1;
                            FreeBlock(u, child);
                            child = next;
                        }
                        break;
                    }
                    block = child;
                }
            }
        }
        if (shrink) S.RCA(u, NLEVL) = levels - 1;
    }
}

}  // namespace quillane
