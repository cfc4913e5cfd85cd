// database/ds/dskey.cpp: key indexes. Every KEY field keeps its TABLE's RECORDs in key order
// in one index (two for the kinds JIAK2 and JAAK2: forward and reverse word order), a dense
// array of positions 1..NOREC cut into leaves of LBLCK slots under inner blocks that hold only
// child addresses. The blocks are RECORDs of the field's key sub-table; its record access words
// NLEVL, IATBL and IATB2 hold the height and the roots.
//
// A removal from the middle, or a key change that carries an entry into another leaf, would
// move every entry in between in a dense index, so the first of them turns the index into a
// counted tree (Convert): the leaves stay as they are but may be part full (entries packed from
// slot 1), and the inner blocks are larger and carry, beside each child, the number of entries
// below it, a mark and their height. Positions are then reached by the counts; a removal touches
// one leaf and the blocks above it, frees a leaf or inner block that empties (but the last leaf
// while entries remain) and merges one with a neighbour when both fit in one block; a key change
// takes the entry out where it is and puts it in where it goes, cutting a full leaf, and the
// full blocks above it, in two. Dense indexes (every model file written before) are read as they
// are; NLEVL keeps the value the dense rules give, so a counted tree's own height is the one in
// its root.
//
// Here: appending a new RECORD (DSIKYA), locating a leaf (DSIKYL), the search (DSIFND) and the
// finds built on it (DSFNDC, DSFNDI, DSKIA1, DSADIX), moving an entry when a key changes
// (DSIKYX, DSIKYM) and removing a RECORD's entries (DSIKYD).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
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
    // Every word up to the tail, so that no word of an earlier block stays behind in it.
    std::fill(&S.w(m + 5), &S.w(m + 5) + (length - 6), -1);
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

// ---------------------------------------------------------------- counted trees

// An inner block of a counted tree: header, children (words 5 .. b+4, packed, -1 after the
// last), the entries below each child (words b+5 .. 2b+4), the mark (word 2b+5: its own address
// with kCountedMark), its height (word 2b+6; 2 above leaves) and the tail.
constexpr std::int32_t kCountedMark = 0x2C5A93B7;
constexpr std::int32_t kMaxHeight = 64;

std::int32_t InnerWords(std::int32_t b) { return 2 * b + 8; }
// Counted trees are kept only while an inner block fits in one page.
bool CountedFits(std::int32_t b) { return InnerWords(b) <= JLNPAG; }

std::int32_t& Child(std::int32_t m, std::int32_t j) { return DsMem().w(std::int64_t(m) + 5 + j); }
std::int32_t& Count(std::int32_t m, std::int32_t b, std::int32_t j) {
    return DsMem().w(std::int64_t(m) + 5 + b + j);
}
std::int32_t& Height(std::int32_t m, std::int32_t b) { return DsMem().w(std::int64_t(m) + 2 * b + 6); }
std::int32_t Children(std::int32_t m, std::int32_t b) {
    const std::int32_t* child = &DsMem().w(std::int64_t(m) + 5);
    std::int32_t j = 0;
    while (j < b && child[j] != -1) ++j;
    return j;
}

// True when the block at memory index m is an inner block of a counted tree: long enough, within
// its page, and marked with its own address.
bool IsInner(std::int32_t m, std::int32_t b) {
    DsState& S = DsMem();
    if (!CountedFits(b) || (m - 1) % JLNPAG + InnerWords(b) > JLNPAG) return false;
    return S.w(m + 4) >= InnerWords(b) && S.w(std::int64_t(m) + 2 * b + 5) == (S.w(m) ^ kCountedMark);
}
// The root of an index of key sub-table u, as the control area holds it (an address naming no
// page of blocks, as the file holds it, is a damaged file).
std::int32_t Root(std::int32_t u, int root_word) {
    return DsStoredAddress("DSIKYL", 0, DsMem().OFRCA() + 10 * u + root_word, true);
}
bool CountedRoot(std::int32_t u, std::int32_t b, int root_word) {
    const std::int32_t root = Root(u, root_word);
    return root != -1 && IsInner(DsLocate(root), b);
}

// A new inner block of height h with no children.
void NewInner(std::int32_t u, std::int32_t b, std::int32_t h, std::int32_t& address, std::int32_t& status) {
    DsState& S = DsMem();
    std::int32_t length = InnerWords(b), m = 0;
    DSIDAL(u, length, m, address, status);
    if (status != 0) return;
    DSIRCA(u, length, m, address);
    std::fill(&S.w(m + 5), &S.w(m + 5) + (length - 6), -1);
    std::fill(&Count(m, b, 0), &Count(m, b, 0) + b, 0);
    S.w(std::int64_t(m) + 2 * b + 5) = address ^ kCountedMark;
    Height(m, b) = h;
    DsMark(m);
}

// One step of a path from the root: an inner block and the child taken.
struct Step {
    std::int32_t block, j;
};
struct Path {
    Step step[kMaxHeight];
    std::int32_t depth = 0;
};

// Follows the counts of a counted tree from its root to the leaf of position p (a position past
// the last entry leads to the last leaf). q is the slot in the leaf, count the leaf's entries,
// rightmost whether it is the last leaf. False for a tree that does not hold the way. (The
// caller that has just checked the root says so.)
bool Descend(std::int32_t b, std::int32_t root, std::int32_t p, Path& path, std::int32_t& leaf,
             std::int32_t& q, std::int32_t& count, bool& rightmost, bool root_checked = false) {
    DsState& S = DsMem();
    std::int32_t block = root;
    std::int32_t m = DsLocate(block);
    if (!root_checked && !IsInner(m, b)) return false;
    const std::int32_t h0 = S.w(std::int64_t(m) + 2 * b + 6);
    if (h0 < 2 || h0 > kMaxHeight) return false;
    path.depth = 0;
    q = p;
    rightmost = true;
    for (std::int32_t h = h0; h >= 2; --h) {
        if (h < h0) {
            m = DsLocate(block);
            if (!IsInner(m, b) || S.w(std::int64_t(m) + 2 * b + 6) != h) return false;
        }
        const std::int32_t* child = &S.w(std::int64_t(m) + 5);
        const std::int32_t* entries = child + b;
        if (child[0] == -1) return false;
        std::int32_t j = 0;
        // Eight children at a time while the position lies past them all (children are packed,
        // so the eighth after them being there means they all are).
        while (j + 8 < b && child[j + 8] != -1) {
            std::int64_t sum = 0;
            for (std::int32_t k = 0; k < 8; ++k) sum += entries[j + k];
            if (q <= sum) break;
            q -= static_cast<std::int32_t>(sum);
            j += 8;
        }
        bool last_child = j + 1 == b || child[j + 1] == -1;
        while (!last_child && q > entries[j]) {
            q -= entries[j];
            ++j;
            last_child = j + 1 == b || child[j + 1] == -1;
        }
        rightmost = rightmost && last_child;
        count = entries[j];
        path.step[path.depth++] = {block, j};
        block = child[j];
    }
    leaf = block;
    return q >= 1 && q <= b && count >= 0 && count <= b;
}

// Takes child j out of the inner block at address a (later children move up one place).
void DropChild(std::int32_t a, std::int32_t b, std::int32_t j) {
    const std::int32_t m = DsLocate(a);
    const std::int32_t n = Children(m, b);
    for (std::int32_t k = j; k + 1 < n; ++k) {
        Child(m, k) = Child(m, k + 1);
        Count(m, b, k) = Count(m, b, k + 1);
    }
    Child(m, n - 1) = -1;
    Count(m, b, n - 1) = 0;
    DsMark(m);
}

// What a block below an inner block holds: entries of a leaf (its count in the parent), or
// children of an inner block.
std::int32_t Size(std::int32_t parent, std::int32_t b, std::int32_t j, bool leaves) {
    const std::int32_t m = DsLocate(parent);
    if (leaves) return Count(m, b, j);
    return Children(DsLocate(Child(m, j)), b);
}

// Appends the contents of child k of the inner block parent to child j (j = k - 1) and frees
// child k.
void Merge(std::int32_t u, std::int32_t b, std::int32_t parent, std::int32_t j, bool leaves) {
    DsState& S = DsMem();
    std::int32_t m = DsLocate(parent);
    const std::int32_t to = Child(m, j), from = Child(m, j + 1);
    const std::int32_t to_size = Size(parent, b, j, leaves), from_size = Size(parent, b, j + 1, leaves);
    std::vector<std::int32_t> moved;
    const std::int32_t mf = DsLocate(from);
    moved.assign(&S.w(mf + 5), &S.w(mf + 5) + from_size);
    if (!leaves) moved.insert(moved.end(), &Count(mf, b, 0), &Count(mf, b, 0) + from_size);
    const std::int32_t mt = DsLocate(to);
    std::copy(moved.begin(), moved.begin() + from_size, &S.w(mt + 5 + to_size));
    if (!leaves) std::copy(moved.begin() + from_size, moved.end(), &Count(mt, b, to_size));
    DsMark(mt);
    m = DsLocate(parent);
    Count(m, b, j) += Count(m, b, j + 1);
    DsMark(m);
    FreeBlock(u, from);
    DropChild(parent, b, j + 1);
}

// Removes the entry at position p of a counted tree; false when the tree does not hold it.
bool RemoveCounted(std::int32_t u, std::int32_t b, int root_word, std::int32_t p) {
    DsState& S = DsMem();
    Path path;
    std::int32_t leaf = -1, q = 0, count = 0;
    bool rightmost = false;
    if (!Descend(b, S.RCA(u, root_word), p, path, leaf, q, count, rightmost) || q > count) return false;
    const std::int32_t ml = DsLocate(leaf);
    std::memmove(&S.w(ml + 4 + q), &S.w(ml + 5 + q), sizeof(std::int32_t) * (count - q));
    S.w(ml + 4 + count) = -1;
    DsMark(ml);
    for (std::int32_t k = 0; k < path.depth; ++k) {
        const std::int32_t m = DsLocate(path.step[k].block);
        Count(m, b, path.step[k].j) -= 1;
        DsMark(m);
    }
    // Entries left in the tree, counted when the leaf has emptied (-1: some).
    std::int32_t left = -1;
    if (count == 1) {
        left = 0;
        const std::int32_t m = DsLocate(path.step[0].block);
        for (std::int32_t j = 0; j < b && Child(m, j) != -1; ++j) left += Count(m, b, j);
    }
    // From the leaf up: a block left empty goes, one that fits with a neighbour joins it; above
    // a block that neither went nor joined another, nothing changed. The last leaf stays when
    // it empties while entries remain, so that the next new RECORD's entry (which a key change
    // takes out of it again at once) finds it there.
    for (std::int32_t k = path.depth - 1; k >= 0; --k) {
        const std::int32_t parent = path.step[k].block, j = path.step[k].j;
        const bool leaves = k == path.depth - 1;
        const std::int32_t size = Size(parent, b, j, leaves);
        if (leaves && size == 0 && rightmost && left != 0) break;
        const std::int32_t n = Children(DsLocate(parent), b);
        if (size == 0) {
            FreeBlock(u, Child(DsLocate(parent), j));
            DropChild(parent, b, j);
        } else if (j + 1 < n && size + Size(parent, b, j + 1, leaves) <= b) {
            Merge(u, b, parent, j, leaves);
        } else if (j > 0 && Size(parent, b, j - 1, leaves) + size <= b) {
            Merge(u, b, parent, j - 1, leaves);
        } else {
            break;
        }
    }
    // A root with one child gives way to it; an empty one leaves no tree.
    for (;;) {
        const std::int32_t root = S.RCA(u, root_word);
        const std::int32_t m = DsLocate(root);
        const std::int32_t n = Children(m, b), h = Height(m, b), only = Child(m, 0);
        if (n > 1) break;
        FreeBlock(u, root);
        S.RCA(u, root_word) = n == 0 ? -1 : only;
        if (n == 0 || h == 2) break;
    }
    // A tree emptied down to its last leaf leaves no tree either.
    if (left == 0 && S.RCA(u, root_word) != -1) {
        FreeBlock(u, S.RCA(u, root_word));
        S.RCA(u, root_word) = -1;
    }
    return true;
}

// Turns the dense index of n entries with the given root into a counted tree. False, with the
// index untouched, when the directory has no room for the new inner blocks.
bool Convert(std::int32_t u, std::int32_t b, int root_word, std::int32_t levels, std::int32_t n) {
    DsState& S = DsMem();
    if (!CountedFits(b) || levels < 2 || levels > kMaxHeight) return false;
    // The dense inner blocks, depth first.
    std::vector<std::int32_t> inner;
    std::vector<std::pair<std::int32_t, std::int32_t>> stack = {{S.RCA(u, root_word), levels}};
    while (!stack.empty()) {
        const auto [block, h] = stack.back();
        stack.pop_back();
        if (h < 2) continue;
        inner.push_back(block);
        const std::int32_t m = DsLocate(block);
        for (std::int32_t j = b - 1; j >= 0; --j)
            if (Child(m, j) != -1) stack.push_back({Child(m, j), h - 1});
    }
    // Room checked first, so that the change never stops half-way: fresh space at the end.
    const std::int32_t slot = S.CCDIR();
    const std::int64_t need = std::int64_t(inner.size()) * (InnerWords(b) + 2) + JLNPAG;
    if (std::int64_t(S.MSDIR(slot)) - S.DCT(SZDIR) < need) return false;
    std::vector<std::int32_t> made;
    for (std::size_t k = 0; k < inner.size(); ++k) {
        std::int32_t a = -1, status = 0;
        NewInner(u, b, 2, a, status);
        if (status != 0) {
            for (std::int32_t x : made) FreeBlock(u, x);
            return false;
        }
        made.push_back(a);
    }
    // Each dense inner block gets its counted twin, in the same order.
    std::size_t next = 0;
    struct Build {
        std::int32_t u, b, n;
        const std::vector<std::int32_t>& made;
        std::size_t& next;
        std::pair<std::int32_t, std::int32_t> operator()(std::int32_t block, std::int32_t h,
                                                         std::int64_t start) const {
            if (h < 2) return {block, static_cast<std::int32_t>(std::min<std::int64_t>(b, n - start + 1))};
            const std::int32_t twin = made[next++];
            std::vector<std::int32_t> kids(&Child(DsLocate(block), 0), &Child(DsLocate(block), 0) + b);
            const std::int64_t span = Power(b, h - 1);
            std::int32_t total = 0;
            for (std::int32_t j = 0; j < b && kids[j] != -1; ++j) {
                const auto [address, entries] = (*this)(kids[j], h - 1, start + j * span);
                const std::int32_t m = DsLocate(twin);
                Child(m, j) = address;
                Count(m, b, j) = entries;
                total += entries;
                DsMark(m);
            }
            const std::int32_t m = DsLocate(twin);
            Height(m, b) = h;
            DsMark(m);
            FreeBlock(u, block);
            return {twin, total};
        }
    };
    const auto [root, total] = Build{u, b, n, made, next}(S.RCA(u, root_word), levels, 1);
    S.RCA(u, root_word) = root;
    if (total != n) DsErr(-2, "DSIKYD", {});
    return true;
}

// How many of b + 1 items a full block keeps when a new item goes in at place i (0-based) and
// the rest move to a new neighbour on its right. An item at either end leaves the other part
// full, so that keys arriving in ascending or descending order pack their blocks.
std::int32_t KeptOnCut(std::int32_t b, std::int32_t i) {
    if (i >= b) return b;
    if (i <= 1) return i + 1;
    return (b + 1) / 2;
}

// Writes n children with their counts into the inner block at address a, the places after
// them empty.
void PutChildren(std::int32_t a, std::int32_t b, const std::int32_t* kids, const std::int32_t* counts,
                 std::int32_t n) {
    const std::int32_t m = DsLocate(a);
    for (std::int32_t j = 0; j < b; ++j) {
        Child(m, j) = j < n ? kids[j] : -1;
        Count(m, b, j) = j < n ? counts[j] : 0;
    }
    DsMark(m);
}

// Writes n entries into the leaf at address a, the slots after them empty.
void PutEntries(std::int32_t a, std::int32_t b, const std::int32_t* entries, std::int32_t n) {
    DsState& S = DsMem();
    const std::int32_t m = DsLocate(a);
    std::copy(entries, entries + n, &S.w(m + 5));
    std::fill(&S.w(m + 5) + n, &S.w(m + 5) + b, -1);
    DsMark(m);
}

// Inserts address at position p (1 .. entries + 1) of a counted tree, in the leaf of the entry
// before it (the first leaf for p = 1). A full leaf is cut in two, then each full block above
// it, and a new root holds the two halves of a cut root. The blocks the cuts need are taken
// before anything changes: false, with the tree untouched, when the directory lacks the room.
bool InsertCounted(std::int32_t u, std::int32_t b, int root_word, std::int32_t p, std::int32_t address) {
    DsState& S = DsMem();
    Path path;
    std::int32_t leaf = -1, q = 0, count = 0;
    bool rightmost = false;
    if (p < 1 || !Descend(b, S.RCA(u, root_word), std::max(p - 1, 1), path, leaf, q, count, rightmost) ||
        count < 1 || q > count)
        return false;
    const std::int32_t s = p == 1 ? 0 : q;  // the new entry's place in the leaf, 0-based
    std::int32_t cuts = 0;
    if (count == b) {
        cuts = 1;
        while (cuts <= path.depth && Children(DsLocate(path.step[path.depth - cuts].block), b) == b) ++cuts;
    }
    const bool new_root = cuts == path.depth + 1;
    const std::int32_t blocks = cuts + (new_root ? 1 : 0);
    if (new_root && path.depth + 2 > kMaxHeight) return false;
    // Fresh space for the blocks, as for a conversion, so that no allocation is refused.
    const std::int64_t need = std::int64_t(blocks) * (InnerWords(b) + 2) + JLNPAG;
    if (std::int64_t(S.MSDIR(S.CCDIR())) - S.DCT(SZDIR) < need) return false;
    std::vector<std::int32_t> spare;
    for (std::int32_t i = 0; i < blocks; ++i) {
        std::int32_t a = -1, m = 0, status = 0;
        if (i == 0)
            NewBlock(u, b, a, m, status);
        else
            NewInner(u, b, i + 1, a, status);
        if (status != 0) {
            for (std::int32_t x : spare) FreeBlock(u, x);
            return false;
        }
        spare.push_back(a);
    }

    std::vector<std::int32_t> items(static_cast<std::size_t>(count) + 1);
    const std::int32_t* slots = &S.w(DsLocate(leaf) + 5);
    std::copy(slots, slots + s, items.begin());
    items[s] = address;
    std::copy(slots + s, slots + count, items.begin() + s + 1);
    std::int32_t right = -1, kept = count + 1, moved = 0;
    if (count < b) {
        PutEntries(leaf, b, items.data(), kept);
    } else {
        kept = KeptOnCut(b, s);
        moved = b + 1 - kept;
        right = spare[0];
        PutEntries(leaf, b, items.data(), kept);
        PutEntries(right, b, items.data() + kept, moved);
    }
    // Up the path: each block counts one entry more below the child taken, or takes the new
    // right neighbour of that child beside it, itself cut in two when it is full.
    std::size_t next = 1;
    std::vector<std::int32_t> kids, counts;
    for (std::int32_t k = path.depth - 1; k >= 0; --k) {
        const std::int32_t block = path.step[k].block, j = path.step[k].j;
        const std::int32_t m = DsLocate(block);
        if (right == -1) {
            Count(m, b, j) += 1;
            DsMark(m);
            continue;
        }
        const std::int32_t n = Children(m, b);
        kids.assign(&Child(m, 0), &Child(m, 0) + n);
        counts.assign(&Count(m, b, 0), &Count(m, b, 0) + n);
        counts[static_cast<std::size_t>(j)] = kept;
        kids.insert(kids.begin() + j + 1, right);
        counts.insert(counts.begin() + j + 1, moved);
        if (n < b) {
            PutChildren(block, b, kids.data(), counts.data(), n + 1);
            right = -1;
            continue;
        }
        const std::int32_t keep = KeptOnCut(b, j + 1);
        right = spare[next++];
        PutChildren(block, b, kids.data(), counts.data(), keep);
        PutChildren(right, b, kids.data() + keep, counts.data() + keep, b + 1 - keep);
        kept = std::accumulate(counts.begin(), counts.begin() + keep, 0);
        moved = std::accumulate(counts.begin() + keep, counts.end(), 0);
    }
    if (right != -1) {
        const std::int32_t root = spare[next];
        const std::int32_t two[2] = {S.RCA(u, root_word), right}, below[2] = {kept, moved};
        PutChildren(root, b, two, below, 2);
        S.RCA(u, root_word) = root;
    }
    return true;
}

// Moves the entry of the RECORD address from position from to position to of the index (the
// entries between move one place towards from) by taking it out where it is and putting it in
// where it goes, so that the cost does not grow with the distance. A dense index is counted
// first. False, with the index untouched, when it is not counted and cannot be, or when it
// cannot take the entry in; the caller then rotates.
bool MoveFar(std::int32_t u, std::int32_t b, int root_word, std::int32_t n, std::int32_t address,
             std::int32_t from, std::int32_t to) {
    DsState& S = DsMem();
    const std::int32_t levels = S.RCA(u, NLEVL);
    if (!CountedRoot(u, b, root_word) && (levels < 2 || !Convert(u, b, root_word, levels, n)))
        return false;
    // Put in first: a failure then leaves the index as it was.
    if (!InsertCounted(u, b, root_word, to < from ? to : to + 1, address)) return false;
    if (!RemoveCounted(u, b, root_word, to < from ? from + 1 : from)) DsErr(-2, "DSIKYX", {});
    return true;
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

// Appends address at position n (the new count) of a counted tree: into the last leaf, or a new
// last leaf under the lowest block of the right edge that has room, or under a new root. Every
// change is recorded for Undo. Returns the allocation status.
std::int32_t AppendCounted(std::int32_t u, std::int32_t b, int root_word, std::int32_t n,
                           std::int32_t address, std::vector<Change>& changes) {
    DsState& S = DsMem();
    // Word w (1-based after the header) of a block, recorded.
    auto set = [&](std::int32_t block, std::int32_t word, std::int32_t value) {
        const std::int32_t m = DsLocate(block);
        changes.push_back({Change::kSlot, u, block, word, S.w(m + 4 + word)});
        S.w(m + 4 + word) = value;
        DsMark(m);
    };
    auto raise = [&](const Step& s) { set(s.block, b + s.j + 1, Count(DsLocate(s.block), b, s.j) + 1); };
    Path path;
    std::int32_t leaf = -1, q = 0, count = 0;
    bool rightmost = false;
    // Room in the last leaf (which may have been left empty).
    if (n >= 2 && Descend(b, S.RCA(u, root_word), n, path, leaf, q, count, rightmost) && rightmost &&
        q == count + 1) {
        set(leaf, q, address);
        for (std::int32_t k = 0; k < path.depth; ++k) raise(path.step[k]);
        return 0;
    }
    if (n < 2 || !Descend(b, S.RCA(u, root_word), n - 1, path, leaf, q, count, rightmost) || !rightmost ||
        q != count) {
        DsErr(-2, "DSIKYA", {});
        return -2;
    }
    std::vector<Step> edge(path.step, path.step + path.depth);
    if (count < b) {
        set(leaf, count + 1, address);
        for (const Step& s : edge) raise(s);
        return 0;
    }
    // The lowest block of the edge with a free child slot; a new root when there is none.
    std::int32_t k = static_cast<std::int32_t>(edge.size()) - 1;
    while (k >= 0 && edge[k].j + 1 >= b) --k;
    std::int32_t status = 0;
    if (k < 0) {
        const std::int32_t old_root = S.RCA(u, root_word);
        std::int32_t root = -1;
        NewInner(u, b, Height(DsLocate(old_root), b) + 1, root, status);
        if (status != 0) return status;
        changes.push_back({Change::kBlock, u, root, 0, 0});
        const std::int32_t m = DsLocate(root);
        Child(m, 0) = old_root;
        Count(m, b, 0) = n - 1;
        DsMark(m);
        changes.push_back({Change::kRoot, u, root_word, 0, old_root});
        S.RCA(u, root_word) = root;
        edge.insert(edge.begin(), Step{root, 0});
        k = 0;
    }
    // A chain from that block down to a new leaf that holds the entry.
    std::int32_t parent = edge[k].block, j = edge[k].j + 1;
    for (std::int32_t h = static_cast<std::int32_t>(edge.size()) - k; h >= 1; --h) {
        std::int32_t block = -1, m = 0;
        if (h >= 2)
            NewInner(u, b, h, block, status);
        else
            NewBlock(u, b, block, m, status);
        if (status != 0) return status;
        changes.push_back({Change::kBlock, u, block, 0, 0});
        set(parent, j + 1, block);
        set(parent, b + j + 1, 1);
        parent = block;
        j = 0;
    }
    set(parent, 1, address);
    for (std::int32_t i = 0; i < k; ++i) raise(edge[i]);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- leaf location

void DSIKYL(std::int32_t idfld, std::int32_t jksign, std::int32_t p, std::int32_t& first,
            std::int32_t& last, std::int32_t& base, std::int32_t& leaf) {
    DsState& S = DsMem();
    const std::int32_t u = S.FLD(idfld, IKTAB), b = Slots(idfld);
    const std::int32_t levels = S.RCA(u, NLEVL);
    std::int32_t block = Root(u, RootWord(jksign));
    if (block != -1 && IsInner(DsLocate(block), b)) {
        Path path;
        std::int32_t q = 0, count = 0;
        bool rightmost = false;
        if (p < 1 || !Descend(b, block, p, path, leaf, q, count, rightmost, true)) return DsErr(-2, "DSIKYL", {});
        first = p + 1 - q;
        last = rightmost ? first + b - 1 : first + count - 1;
        base = DsLocate(leaf) + 5 - first;
        return;
    }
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
            if (CountedRoot(u, b, root_word)) {
                const std::int32_t st = AppendCounted(u, b, root_word, n, address, changes);
                if (st != 0) return fail(st);
                continue;
            }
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
    // An entry is a RECORD address as the file holds it: one naming no page of blocks is a
    // damaged index, not an address for the paging to translate.
    auto compare = [&](std::int32_t p) {
        leaf.Go(p);
        at = DsStoredAddress("DSIFND", leaf.address, leaf.base + p, false);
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
    DsScratch<std::int32_t, 32> packed(l);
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
    iarec = DsStoredAddress("DSADIX", leaf, base + ixkey, false);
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
        if (q == p) continue;
        // Within a leaf of a dense index by a shift; otherwise out and in again.
        const std::int32_t u = S.FLD(idfld, IKTAB), b = Slots(idfld);
        const bool counted = CountedRoot(u, b, RootWord(sign));
        const bool one_leaf = S.RCA(u, NLEVL) <= 1 || (p - 1) / b == (q - 1) / b;
        if ((counted || !one_leaf) && MoveFar(u, b, RootWord(sign), n, address, p, q)) continue;
        DSIKYM(idfld, sign, p, q);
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
            std::int32_t p = n;
            if (search == -1) {
                const std::int64_t at = std::int64_t(DsLocate(address)) + S.FLD(f, IOFLD);
                const std::vector<std::int32_t> key(&S.w(at), &S.w(at) + l);
                std::int32_t own = address;
                DSIFND(3, idtab, f, sign, n, l, key.data(), own, p);
                if (p < 1 || own == -1) return DsErr(-2, "DSIKYD", {});
            }
            // A counted tree loses the entry where it is; so does a dense one from the middle,
            // once counted (when the directory has room for that, else by the rotation).
            bool counted = CountedRoot(u, b, root_word);
            if (!counted && p < n && levels >= 2 && Convert(u, b, root_word, levels, n)) counted = true;
            if (counted) {
                if (!RemoveCounted(u, b, root_word, p)) return DsErr(-2, "DSIKYD", {});
                continue;
            }
            if (p < n) DSIKYM(f, sign, p, n);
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
