// database/ds/dsalloc.cpp: space in a directory's virtual word space: blocks handed out first
// fit from the circular list of deleted areas or from fresh pages at the end of the used space
// (DSIDAL), and blocks given back and merged with deleted neighbours in their page (DSIDLB).
//
// Every word below SZDIR belongs to one block, in use (word 1 = +address) or deleted (word 1
// and the last word = -address, words 2 and 3 the list links). Lengths are even; a block of
// more than one page is whole pages and starts a page; addresses carry a reuse generation 1..7.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "database/ds/dsint.h"

namespace quillane {

namespace {

using namespace dsw;

constexpr std::int32_t kPage = JLNPAG;

std::int32_t NextGeneration(std::int32_t address) {
    const std::int32_t g = address % 8;
    return g >= 7 ? 1 : g + 1;
}

// Takes the deleted area (address a, first word at memory index m) out of the list. When it
// is the only area the list becomes empty; otherwise, when it is the list head, the head moves
// to its successor (to_next) or its predecessor.
void Unlink(DsState& S, std::int32_t a, std::int32_t m, bool to_next) {
    const std::int32_t prev = S.w(m + 1), next = std::abs(S.w(m + 2));
    if (next == a) {
        S.DCT(IADEL) = -1;
        return;
    }
    DsFix(m);
    std::int32_t k = DsLocate(next);
    S.w(k + 1) = prev;
    DsMark(k);
    k = DsLocate(prev);
    S.w(k + 2) = next;
    DsMark(k);
    DsRelease(m, true);
    if (S.DCT(IADEL) == a) S.DCT(IADEL) = to_next ? next : prev;
}

// First fit in the deleted-area list. True with the area's address, memory index and length
// when one fits; otherwise MXDEL becomes the largest length seen.
bool Search(DsState& S, std::int32_t n, std::int32_t& a, std::int32_t& m, std::int32_t& length) {
    const std::int32_t start = S.DCT(IADEL);
    std::int32_t largest = 0;
    std::int64_t visited = 0;
    a = start;
    do {
        m = DsLocate(a);
        length = S.w(m + 4);
        if (length >= n && !(length > kPage && n <= kPage)) return true;
        largest = std::max(largest, length);
        a = std::abs(S.w(m + 2));
        // A list that does not come back to its head within its count is damaged.
        if (++visited > std::int64_t(S.DCT(NDDIR)) + 1) {
            DsErr(-3, "DSIDAL", {a, 0});
            return false;
        }
    } while (a != start);
    S.DCT(MXDEL) = largest;
    return false;
}

}  // namespace

std::uint64_t DsDirectoryFullCount() { return DsMem().directory_full; }

bool DsDirectoryRoom(std::int64_t& used, std::int64_t& size) {
    DsState& S = DsMem();
    used = size = 0;
    const std::int32_t slot = S.CCDIR();
    if (slot <= 0) return false;
    size = S.MSDIR(slot);
    used = std::clamp<std::int64_t>(std::int64_t(S.DCT(SZDIR)) - S.DCT(SDDIR), 0, size);
    return true;
}

void DSIDAL(std::int32_t /*idtab*/, std::int32_t& length, std::int32_t& memory_index,
            std::int32_t& address, std::int32_t& status) {
    DsState& S = DsMem();
    status = 0;
    memory_index = DS_ABSENT;
    address = -1;
    const std::int32_t slot = S.CCDIR();
    if (slot <= 0) return DsErr(-71, "DSIDAL", {});

    std::int64_t want = length < 1 ? 1 : length;
    want += want % 2;
    if (want > kPage) want = (want + kPage - 1) / kPage * kPage;
    const std::int64_t msdir = S.MSDIR(slot);
    if (want > msdir) {
        // Larger than the whole directory: refused before any count can overflow.
        ++S.directory_full;
        DsErr(-9, "DSIDAL", {static_cast<std::int32_t>(std::min<std::int64_t>(want, JMXINT)),
                             static_cast<std::int32_t>(msdir)});
        status = -9;
        return;
    }
    std::int32_t n = static_cast<std::int32_t>(want);
    length = n;

    // Re-use a deleted area.
    std::int32_t a = 0, m = 0, b_len = 0;
    if (S.DCT(IADEL) != -1 && S.DCT(MXDEL) >= n && Search(S, n, a, m, b_len)) {
        if (S.w(m) > 0) return DsErr(-3, "DSIDAL", {a, 0});
        const std::int32_t d = b_len - n;
        const std::int32_t generation = NextGeneration(a);
        const std::int32_t word = a / 8;
        if (d < S.DCT(SZMIN) || d < n) {
            if (std::abs(S.w(m + 2)) == a) {
                S.DCT(IADEL) = -1;
                S.DCT(SDDIR) = S.DCT(NDDIR) = S.DCT(MXDEL) = 0;
            } else {
                const std::int32_t next = std::abs(S.w(m + 2));
                Unlink(S, a, m, true);
                S.DCT(IADEL) = next;
                S.DCT(SDDIR) -= b_len;
                S.DCT(NDDIR) -= 1;
            }
            length = b_len;
            address = 8 * word + generation;
            memory_index = m;
            return;
        }
        // Cut: the area keeps its first d words, the block is the rest.
        DsFix(m);
        const std::int32_t page = a / 32768;
        if (d >= kPage && (d % kPage != 0 || m != S.MMAP(page))) {
            DsRelease(m, false);
            return DsErr(-3, "DSIDAL", {a, d});
        }
        S.w(m + 4) = d;
        S.w(std::int64_t(m) + d - 1) = -a;
        S.DCT(IADEL) = a;
        S.DCT(SDDIR) -= n;
        DsMark(m);
        const std::int32_t block_word = word + d;
        address = 8 * block_word + generation;
        memory_index = m + d;
        if (d >= kPage) {
            // The block starts a page of its own: enter it in the page maps.
            const std::int32_t block_page = block_word / kPage;
            S.MMAP(block_page) = memory_index;
            if (S.FMAP(page) != DS_ABSENT) S.FMAP(block_page) = S.FMAP(page) + d / kPage;
            S.TMPAG((memory_index - 1) / kPage) = S.TIMEC();
            DsTouchFrame((memory_index - 1) / kPage);
        }
        DsRelease(m, false);
        return;
    }

    // Fresh space at the end of the used part.
    std::int32_t t = S.DCT(SZDIR);
    if (t % 2 != 0) return DsErr(-3, "DSIDAL", {t, 2});
    const std::int32_t in_page = t % kPage;
    if (in_page + n > kPage || in_page == 0 || n > kPage) {
        if (in_page != 0) {
            // The rest of the last page becomes a deleted area.
            const std::int32_t end = t - in_page + kPage;
            const std::int32_t rest = end - t;
            S.DCT(SZDIR) = end;
            const std::int32_t rest_address = 8 * t + 1;
            const std::int32_t k = DsLocate(rest_address);
            S.w(k) = rest_address;
            S.w(k + 4) = rest;
            S.w(k + rest - 1) = rest_address;
            DsMark(k);
            DSIDLB(k, rest_address);
            t = end;
        }
        if (std::int64_t(t) + n - 1 >= msdir) {
            ++S.directory_full;
            DsErr(-9, "DSIDAL", {n, static_cast<std::int32_t>(msdir)});
            status = -9;
            return;
        }
        const std::int32_t frames = (n - 1) / kPage + 1;
        const std::int32_t unit = S.UNDIR(slot);
        std::int32_t first_frame = 0;
        DSIPAL(true, frames, unit > 0 ? slot : -slot, -1, t / kPage, first_frame, status);
        if (status != 0) return;
        std::fill(&S.w(first_frame), &S.w(first_frame) + std::int64_t(frames) * kPage, DS_ABSENT);
        std::int32_t record = DS_ABSENT;
        if (unit > 0) {
            DSIFAP(unit, frames, true, record, status);
            if (status != 0) {
                DSIFRE(frames, slot, first_frame);
                return;
            }
        }
        S.MMAP(t / kPage) = first_frame;
        S.FMAP(t / kPage) = record;
    }
    if (n <= kPage) {
        // A remainder of the page too small to be worth keeping goes with the block.
        const std::int32_t rest = (t + n) % kPage == 0 ? 0 : kPage - (t + n) % kPage;
        if (rest > 0 && (rest < S.DCT(SZMIN) || rest < n)) n += rest;
    }
    S.DCT(SZDIR) = t + n;
    address = 8 * t + 1;
    length = n;
    memory_index = DsLocate(address);
}

void DSIDLB(std::int32_t memory_index, std::int32_t address) {
    DsState& S = DsMem();
    const std::int32_t m = memory_index;
    const std::int32_t released = S.w(m + 4);
    DsFix(m);
    std::int32_t cur_a = address, cur_m = m, cur_len = released, merged = 0;

    if (released <= kPage) {
        if ((m - 1) % kPage != 0) {
            // The block before it in the page, through its tail word.
            const std::int32_t tail = S.w(m - 1);
            const std::int32_t prev_a = std::abs(tail);
            const std::int32_t prev_word = prev_a / 8, word = address / 8;
            if (prev_a / 32768 != address / 32768 || prev_word >= word)
                return DsErr(-3, "DSIDLB", {0, tail});
            const std::int32_t prev_m = m - (word - prev_word);
            if (S.w(prev_m) != tail) return DsErr(-3, "DSIDLB", {S.w(prev_m), tail});
            if (tail < 0) {
                Unlink(S, prev_a, prev_m, false);
                S.w(prev_m + 4) += released;
                S.w(m) = -address;
                cur_a = prev_a;
                cur_m = prev_m;
                cur_len = S.w(prev_m + 4);
                ++merged;
            }
        }
        const std::int32_t last_index = cur_m + cur_len - 1;
        const std::int32_t after_word = cur_a / 8 + cur_len;
        if (last_index % kPage != 0 && after_word < S.DCT(SZDIR)) {
            const std::int32_t next_m = cur_m + cur_len;
            const std::int32_t head = S.w(next_m);
            if (std::abs(head) / 8 != after_word) return DsErr(-3, "DSIDLB", {head, next_m});
            if (head < 0) {
                const std::int32_t next_len = S.w(next_m + 4);
                Unlink(S, -head, next_m, false);
                S.w(cur_m + cur_len - 1) = -cur_a;
                cur_len += next_len;
                S.w(cur_m + 4) = cur_len;
                ++merged;
            }
        }
    }

    // Into the list, right after its head, and the head of the list.
    const std::int32_t head = S.DCT(IADEL);
    if (head == -1) {
        S.w(cur_m + 1) = cur_a;
        S.w(cur_m + 2) = cur_a;
    } else {
        std::int32_t k = DsLocate(head);
        const std::int32_t succ = std::abs(S.w(k + 2));
        S.w(cur_m + 1) = head;
        S.w(cur_m + 2) = succ;
        S.w(k + 2) = cur_a;
        DsMark(k);
        k = DsLocate(succ);
        S.w(k + 1) = cur_a;
        DsMark(k);
    }
    S.DCT(IADEL) = cur_a;
    S.w(cur_m) = -cur_a;
    S.w(std::int64_t(cur_m) + cur_len - 1) = -cur_a;
    S.DCT(SDDIR) += released;
    S.DCT(NDDIR) += 1 - merged;
    S.DCT(MXDEL) = std::max(S.DCT(MXDEL), cur_len);
    DsRelease(m, true);
}

}  // namespace quillane
