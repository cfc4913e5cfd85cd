// database/dalib/daarray.cpp: arrays of settings: put (overwrite, then append, never a gap),
// get of a slice with the overflow count, and delete by key pattern.
#include <algorithm>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/dalib/daio.h"
#include "database/dalib/dastore.h"
#include "database/ds/ds.h"
#include "support/auxlib/auxlib.h"
#include "support/txtlib/txtlib.h"

namespace quillane {

namespace {

using da::Table;

// The dynamic-array transfer of each element type.
void Move(std::int32_t op, std::int32_t t, std::int32_t r, std::int32_t f, std::int32_t ipos,
          std::int32_t& n, std::int32_t* v, std::int32_t) {
    // The unnamed last parameter gives the three overloads one call form, so that Put and Get can
    // be templates; numbers have no use for a text length.
    daio::DynI(op, t, r, f, ipos, n, v);
}
void Move(std::int32_t op, std::int32_t t, std::int32_t r, std::int32_t f, std::int32_t ipos,
          std::int32_t& n, float* v, std::int32_t) {
    daio::DynR(op, t, r, f, ipos, n, v);
}
void Move(std::int32_t op, std::int32_t t, std::int32_t r, std::int32_t f, std::int32_t ipos,
          std::int32_t& n, std::string* v, std::int32_t len) {
    daio::DynC(op, t, r, f, ipos, n, v, len);
}

// Finds or creates the record for the key, then splits the values between overwriting and
// appending. Once Enter has succeeded, every way out has to pass through Leave.
template <typename T>
void Put(std::string_view routine, Table table, std::string_view key, std::int32_t n,
         const T* values, std::int32_t first, std::int32_t len, std::int32_t& status) {
    status = 0;
    if (!da::Enter(routine)) {
        status = -1;
        return;
    }
    const da::TableIds& ids = da::Ids(table);
    const std::string k = da::Key(key, 24);
    std::int32_t rec = da::Find(table, k);
    // Stays -1 for a new record, so that any positive first lies beyond it and the values are
    // appended.
    std::int32_t stored = -1;
    if (rec == JNOADR) {
        daio::NewRecord(ids.table, rec, status);
        if (status != 0) {
            da::Leave();
            return;
        }
        daio::PutC(ids.table, rec, ids.key, k, 24);
        daio::PutI(ids.table, rec, ids.nfl, 3);
    } else {
        stored = daio::DynLength(ids.table, rec, ids.arr);
    }
    // With n of 0 or less no values are written, but a record just made for a new key remains.
    if (n > 0) {
        // The transfer routines take the caller's values as a writable array.
        std::vector<T> v(values, values + n);
        // With 5 values stored, a first of 0, 6 or 9 appends from position 6, which is how a gap
        // is avoided.
        if (first <= 0 || first > stored) {
            std::int32_t m = n;
            Move(JAPP, ids.table, rec, ids.arr, 1, m, v.data(), len);
        } else if (first + n - 1 <= stored) {
            std::int32_t m = n;
            Move(JPUT, ids.table, rec, ids.arr, first, m, v.data(), len);
        } else {
            // With 5 stored, first = 4 and n = 4, over is 2 and rest is 2: positions 4 and 5 are
            // overwritten and the last two values become 6 and 7.
            std::int32_t over = stored - first + 1;
            std::int32_t rest = n - over;
            Move(JPUT, ids.table, rec, ids.arr, first, over, v.data(), len);
            // The offset is worked out again from stored and first because over went to Move by
            // reference and may have changed.
            Move(JAPP, ids.table, rec, ids.arr, 1, rest, v.data() + (stored - first + 1), len);
        }
    }
    da::Leave();
}

// On entry n is the number of values wanted, 0 or less meaning all from first on; on return it is
// the number delivered. Status is -1 when Enter fails or the key is absent, otherwise the count of
// values that did not fit, 0 if all did.
template <typename T>
void Get(std::string_view routine, Table table, std::string_view key, std::int32_t capacity,
         std::int32_t first, std::int32_t& n, T* values, std::int32_t& status) {
    status = 0;
    if (!da::Enter(routine)) {
        status = -1;
        n = 0;
        return;
    }
    const da::TableIds& ids = da::Ids(table);
    const std::int32_t s = std::max(first, 1);
    const std::int32_t rec = da::Find(table, da::Key(key, 24));
    if (rec == JNOADR) {
        status = -1;
        n = 0;
    } else {
        // Values from s to the end: 10 stored and s = 4 leave 7. A start past the end gives n = 0
        // with status 0, not an error.
        std::int32_t k = daio::DynLength(ids.table, rec, ids.arr) - s + 1;
        if (k <= 0) {
            n = 0;
        } else {
            // The wish is applied before the capacity, so the overflow counts only wanted values:
            // 7 available, 5 wanted and room for 3 give status 2 and n = 3.
            if (n > 0) k = std::min(k, n);
            if (k > capacity) {
                status = k - capacity;
                k = std::max(capacity, 0);
            }
            std::int32_t len = 0;
            if constexpr (std::is_same_v<T, std::string>) {
                // Each string keeps the size the caller gave it. The size of the first one serves
                // as the element length for all, so callers must size them alike beforehand.
                for (std::int32_t i = 0; i < k; ++i) values[i].assign(values[i].size(), ' ');
                len = k > 0 ? static_cast<std::int32_t>(values[0].size()) : 0;
            }
            // A transfer of no values would read everything from s on.
            if (k > 0) Move(JGET, ids.table, rec, ids.arr, s, k, values, len);
            n = k;
        }
    }
    da::Leave();
}

// Wraps DADELK in Enter and Leave, which DADELK does not call itself. Nothing tells the caller
// whether a key matched.
void Delete(std::string_view routine, Table table, std::string_view pattern) {
    if (!da::Enter(routine)) return;
    const da::TableIds& ids = da::Ids(table);
    DADELK(pattern, ids.table, ids.key);
    da::Leave();
}

std::string StoredKey(std::int32_t idtab, std::int32_t iarec, std::int32_t idkey) {
    std::string key(24, ' ');
    daio::GetC(idtab, iarec, idkey, key);
    // DADELK compares its prefix with this text character by character, so the case in which a key
    // was stored must not matter.
    UPCASE(key);
    return key;
}

// Both lengths leave out trailing blanks; otherwise the padding to 24 characters would take part
// in the match.
bool Matches(const std::string& key, const std::string& pattern, std::int32_t plen) {
    return TXTWLD(key, LENSTR(key), pattern, plen);
}

}  // namespace

void DAPUIA(std::string_view key, std::int32_t n, const std::int32_t* values, std::int32_t first,
            std::int32_t& status) {
    Put("DAPUIA", Table::DIA, key, n, values, first, 0, status);
}
void DAPURA(std::string_view key, std::int32_t n, const float* values, std::int32_t first,
            std::int32_t& status) {
    Put("DAPURA", Table::DRA, key, n, values, first, 0, status);
}
void DAPUTA(std::string_view key, std::int32_t n, const std::string* values, std::int32_t first,
            std::int32_t& status) {
    // The first text sets the length for all of them; with n of 0 or less values[0] is not
    // touched, as it may not exist.
    const std::int32_t len = n > 0 ? static_cast<std::int32_t>(values[0].size()) : 0;
    Put("DAPUTA", Table::DCA, key, n, values, first, len, status);
}

void DAGEIA(std::string_view key, std::int32_t capacity, std::int32_t first, std::int32_t& n,
            std::int32_t* values, std::int32_t& status) {
    Get("DAGEIA", Table::DIA, key, capacity, first, n, values, status);
}
void DAGERA(std::string_view key, std::int32_t capacity, std::int32_t first, std::int32_t& n,
            float* values, std::int32_t& status) {
    Get("DAGERA", Table::DRA, key, capacity, first, n, values, status);
}
void DAGETA(std::string_view key, std::int32_t capacity, std::int32_t first, std::int32_t& n,
            std::string* values, std::int32_t& status) {
    Get("DAGETA", Table::DCA, key, capacity, first, n, values, status);
}

void DADLIA(std::string_view pattern) { Delete("DADLIA", Table::DIA, pattern); }
void DADLRA(std::string_view pattern) { Delete("DADLRA", Table::DRA, pattern); }
void DADLTA(std::string_view pattern) { Delete("DADLTA", Table::DCA, pattern); }

// Takes one of three ways by the place of the first wildcard: none deletes the one exact key, one
// at the start walks the whole table, and a later one searches only the keys sharing the prefix
// before it.
void DADELK(std::string_view pattern, std::int32_t idtab, std::int32_t idkey) {
    const std::string p = da::Key(pattern, 24);
    const std::int32_t plen = LENSTR(p);
    // Either * or & counts as a wildcard: "AB*" gives wild = 2 and the prefix "AB".
    const std::size_t wild = p.find_first_of("*&");
    std::int32_t ixkey = 0, rec = JNOADR;

    if (wild == std::string::npos) {
        DSFNDC(idtab, idkey, p, ixkey, rec);
        if (rec != JNOADR) daio::DeleteRecord(idtab, rec);
        return;
    }
    if (wild == 0) {
        // No prefix to search by: every entry once, in storage order.
        DSADAD(idtab, JALLNX, rec);
        while (rec != JNOADR) {
            std::int32_t next = rec;
            // The successor is fetched before the deletion, since a deleted record can no longer
            // be stepped on from.
            DSADAD(idtab, JALLNX, next);
            if (Matches(StoredKey(idtab, rec, idkey), p, plen)) daio::DeleteRecord(idtab, rec);
            rec = next;
        }
        return;
    }
    // The keys that begin with the prefix lie together in key order: delete them in batches,
    // searching again after each batch because the deletions move the positions.
    const std::string prefix = p.substr(0, wild);
    const std::string start = da::Key(prefix, 24);
    for (;;) {
        DSFNDC(idtab, idkey, start, ixkey, rec);
        std::int32_t count = 0;
        DSNREC(idtab, count);
        // Also ends the work on an empty table, where count is 0 and no position can pass.
        if (ixkey < 1 || ixkey > count) return;
        std::vector<std::int32_t> batch;
        bool ended = false;
        for (std::int32_t pos = ixkey;; ++pos) {
            if (pos > count) {
                ended = true;
                break;
            }
            std::int32_t at = JNOADR;
            DSADIX(idtab, idkey, JNONE, pos, at);
            if (at == JNOADR) {
                ended = true;
                break;
            }
            const std::string key = StoredKey(idtab, at, idkey);
            // A key with the prefix that fails the full pattern is passed over without ending the
            // scan: for "AB*X", "ABCY" is skipped and "ABCX" after it is still found.
            if (Matches(key, p, plen)) {
                batch.push_back(at);
                // At most 20 records are collected per round: 45 matches go in rounds of 20, 20
                // and 5.
                if (batch.size() == 20) break;
            } else if (key.compare(0, prefix.size(), prefix) != 0) {
                ended = true;
                break;
            }
        }
        // Deleting waits until the scan is over, so pos stays valid while it runs; the batch holds
        // record addresses, not positions.
        for (std::int32_t at : batch) daio::DeleteRecord(idtab, at);
        // Another round follows only a full batch of 20, so each repeat has deleted something and
        // the loop comes to an end.
        if (batch.empty() || ended) return;
    }
}

}  // namespace quillane
