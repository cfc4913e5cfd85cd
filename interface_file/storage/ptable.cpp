// interface_file/storage/ptable.cpp: the directory lookup of data groups for the current output
// file (LDGR73) and the header of a data group's pointer table on its MD-file (PHED73).
//
// Header (integers of the file's width from the header address; n = 3 for an 8-character name):
// words 1..n the name as a text item, n+1 the form (5 compatible, 7 expanded two keys, 9
// expanded three keys), n+2 the code (less 100 for 100..199), n+3 IPTAB, then the counts:
// 0/1 key: NWTAB, NWALL; 2 keys compatible: NWTAB*100000+k2, NWALL*100000+room2, expanded:
// NWTAB, NWALL, k2, room2; 3 keys compatible: packed by 1000000 and 1000, expanded: NWTAB,
// NWALL, k2, room2, k3, room3. The table follows the header at once.
#include <cstring>

#include "interface_file/storage/dhs_state.h"
#include "interface_file/storage/storage.h"

namespace quillane {
using namespace dhs;

namespace {

// LDGR73 matches entries against output_file, while PHED73 tests output_mode and takes the file
// number from the entry itself, so changing the output file does not redirect the header of an
// entry already found.
struct DirectoryState {
    ObDirectory dir;
    i64 output_file = 0;
    std::string output_mode = "OMBRIX";
    i64 trace = 0;
    ObPredefinedLookup predefined = nullptr;
};
DirectoryState ds;

// Names are compared at exactly eight characters: a longer one is cut, and ABC becomes ABC and
// five blanks.
std::string Name8(std::string_view s) {
    std::string r(s.substr(0, std::min<std::size_t>(8, s.size())));
    r.resize(8, ' ');
    return r;
}

// Both ind and j count from 1 and entries are 18 words long, so entry 2 starts at 19 and its word
// 7 is element 25. The result is a reference, and assigning to it changes the directory.
i64& EntryWord(i64 ind, int j) { return ds.dir.words[ind + j - 1]; }

}  // namespace

ObDirectory& OBDIRS() { return ds.dir; }
void ObSetCurrentOutput(std::int64_t mdfile, std::string_view storage_mode) {
    ds.output_file = mdfile;
    ds.output_mode = Trim(storage_mode);
}
void ObSetTraceLevel(std::int64_t level) { ds.trace = level; }
void ObSetPredefinedLookup(ObPredefinedLookup lookup) { ds.predefined = lookup; }

// Status 0 gives ind, the first word of the entry for the current output file. Status 7309 means
// the name is known but has no entry for this file: ind stays 0, yet nref and irec are set. Status
// 7331 means the name is unknown.
void LDGR73(std::string_view idgr, std::int64_t& ind, std::int64_t& nref, std::int64_t& irec,
            std::int64_t& status) {
    status = 0;
    ind = 0;
    const std::string name = Name8(idgr);
    auto found = [&](i64 b) {
        ind = 18 * b - 17;
        // The code's last digit is the number of keys and its tens digit is irec; hundreds drop
        // out, so 123 gives nref 3 and irec 2.
        const i64 code = EntryWord(ind, 7);
        nref = code % 10;
        irec = (code % 100) / 10;
        if (ds.trace >= 4)
            Print("     Pointer table, IDGR: " + name + "  IND:" + I(ind, 4) + "  NREF:" + I(nref, 2) +
                  "  IREC:" + I(irec, 2));
    };
    // The remembered entry is tried first, but its range, name and file are checked again, since
    // the directory or the output file may have changed since it was stored.
    const i64 m = ds.dir.memo;
    if (m >= 1 && m <= ds.dir.count && ds.dir.names[m] == name && EntryWord(18 * m - 17, 6) == ds.output_file)
        return found(m);
    i64 other = 0;
    for (i64 b = 1; b <= ds.dir.count && b <= 200; ++b) {
        if (ds.dir.names[b] != name) continue;
        if (EntryWord(18 * b - 17, 6) == ds.output_file) {
            ds.dir.memo = b;
            return found(b);
        }
        // An entry of the same name on another file still tells the code; when several exist, the
        // last one found is used.
        other = b;
    }
    i64 code = 0;
    // A predefined code takes precedence over the one borrowed from another file's entry.
    if ((ds.predefined && ds.predefined(name, code)) || other > 0) {
        if (!(ds.predefined && ds.predefined(name, code))) code = EntryWord(18 * other - 17, 7);
        nref = code % 10;
        irec = (code % 100) / 10;
        if (ds.trace >= 4)
            Print("     Predefined data group, IDGR: " + name + "  NREF:" + I(nref, 2) + "  IREC:" + I(irec, 2));
        status = 7309;
        return;
    }
    if (Trim(name).empty()) Print("     Data group name is blank, IDGR: " + name);
    nref = irec = 0;
    status = 7331;
    if (ds.trace >= 4) Print("     Unknown data group type, IDGR: " + name);
}

// A header address of 0 in the entry leads to allocating and writing a new header; otherwise the
// header on file is read, its name is checked, and its current counts are rewritten from the
// entry. The entry must be filled before the call, as the counts and key rooms come from there.
void PHED73(std::string_view idgr, std::int64_t ind, std::int64_t nref, std::int64_t& status) {
    State& s = S();
    status = 0;
    const std::string name = Name8(idgr);
    // An empty line leaves out the first message, for a caller that has already printed its own.
    auto fail = [&](i64 code, const std::string& line) {
        status = code;
        if (!line.empty()) Print(line);
        Print(" *** ERROR RETURN FROM PHED73, ERROR FLAG =" + I(code, 7));
    };
    if (ds.output_mode != "OMBRIX") return fail(-7308, "     Impossible file type.");
    const i64 file = EntryWord(ind, 6);
    const bool half = file >= 1 && file <= s.NMDF && MDIP02(file) == 1;
    constexpr i64 n = 3;
    std::int32_t item[24] = {};
    i64 form = 0;
    // This is a reference, so the assignment after the allocation stores the new address in the
    // directory entry.
    i64& header = EntryWord(ind, 10);
    if (header == 0) {
        if (Trim(name).empty()) return fail(-7337, "     Pointer table is empty or corrupted, IDGR:" + name);
        // The name item always fills its n units (8 characters, blanks kept), so that the
        // header words follow the item where its own count says.
        item[0] = 8 * 256 + n;
        // The first unit is 8 * 256 + 3 = 2051; its remainder by 256 gives back the unit count 3,
        // which is how the reading branch finds it. The characters fill the two units behind it.
        std::memcpy(item + 1, name.data(), 8);
    } else {
        // The address is copied so that a transfer advancing it cannot move the header address
        // kept in the directory.
        i64 at = header;
        if (half) {
            MARS02(file, at, 6, item);
        } else {
            i64 w[6] = {};
            MARI02(file, at, 6, w);
            for (int i = 0; i < 6; ++i) item[i] = static_cast<std::int32_t>(w[i]);
        }
        if (s.IERR < 0) return fail(-7324, "     Error reading from to pointer table.");
        const i64 count = item[0] % 256;  // a name item of 2..5 units, within the six read
        if (count < 2 || count > 5 || SWTX02(file, item, 6) < 0)
            return fail(-7337, "     Pointer table is empty or corrupted, IDGR:" + name);
        std::string stored(8, ' ');
        i64 chars = 0, m = 0;
        TXTPAK(stored, chars, item, m, 2);
        // A different name at this address means that the entry does not point at its own header,
        // so nothing is written and the first eight entry words are printed for diagnosis.
        if (Trim(stored).empty() || stored != name) {
            Print("     Pointer table is empty or corrupted, IDGR:" + name);
            static const char* labels[] = {"IATAB", "IPTAB", "NWTAB", "NWALL", "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
            for (int j = 1; j <= 8; ++j) Print(std::string("     ") + labels[j - 1] + I(EntryWord(ind, j), 14));
            return fail(-7337, "");
        }
        form = item[n];
    }
    const bool exists = header != 0;
    // An existing header is updated only if word 1 of the entry is 0; otherwise the call ends
    // after the name check with status 0.
    const bool writable = EntryWord(ind, 1) == 0 && file > 0;
    auto write_words = [&](i64 at, const std::vector<i64>& w) {
        i64 ip = at;
        MAWI02(file, ip, static_cast<i64>(w.size()), w.data());
    };
    // Turns the storage system's error flag into a status after the writes. Flag -219 is cleared,
    // as it just reports a file closed to writing; other negative flags stay set.
    auto map_write = [&]() -> bool {
        if (s.IERR >= 0) return true;
        if (s.IERR == -219) {
            s.IERR = 0;
            fail(-7319, " Writing is not allowed on this file.");
        } else {
            fail(-7314, "     Error writing to pointer table.");
        }
        return false;
    };
    const i64 code = EntryWord(ind, 7);
    const i64 stored_code = code >= 100 && code <= 199 ? code - 100 : code;
    const i64 nwtab = EntryWord(ind, 3), nwall = EntryWord(ind, 4);
    const i64 k2 = EntryWord(ind, 13), k3 = EntryWord(ind, 14), r2 = EntryWord(ind, 15), r3 = EntryWord(ind, 16);
    if (nref > 3) return;
    if (exists) {
        if (!writable) return;
        if (nref <= 1) {
            if (form != 5) return fail(-7399, "     Error in pointer table header on file.");
            // The name takes offsets 0 to 2, form, code and IPTAB 3 to 5, so the current count is
            // at offset 6. The allocated count behind it is left alone.
            write_words(header + n + 3, {nwtab});
        } else if (nref == 2) {
            // In the compatible form 12 entries and a second key count of 34 share one word,
            // 1200034. In the expanded form k2 has its own word, behind NWTAB and NWALL.
            if (form == 5) write_words(header + n + 3, {nwtab * 100000 + k2});
            else write_words(header + n + 3, {nwtab}), write_words(header + n + 5, {k2});
        } else {
            if (form == 5) write_words(header + n + 3, {nwtab * 1000000 + k2 * 1000 + k3});
            else write_words(header + n + 3, {nwtab}), write_words(header + n + 5, {k2}),
                 write_words(header + n + 7, {k3});
        }
        map_write();
        return;
    }
    if (file <= 0) return;
    std::vector<i64> body;
    i64 table = 0;
    if (nref <= 1) {
        body = {5, stored_code, 0, nwtab, nwall};
        table = nwall + 1;
    } else if (nref == 2) {
        // The limits keep the packed room word within 32 bits: 21473 * 100000 + 99999 is
        // 2147399999, below 2147483647.
        const bool compatible = nwall <= 21473 && r2 <= 99999;
        body = compatible ? std::vector<i64>{5, stored_code, 0, nwtab * 100000 + k2, nwall * 100000 + r2}
                          : std::vector<i64>{7, stored_code, 0, nwtab, nwall, k2, r2};
        // The table needs one word per key combination and one more: 10 by 4 gives 41.
        table = nwall * r2 + 1;
        if (ds.trace >= 1)
            Print(" Pointer table for " + name + (compatible ? " in compatible form on file." : " in expanded format on file."));
    } else {
        const bool compatible = nwall <= 2147 && r2 <= 999 && r3 <= 999;
        body = compatible ? std::vector<i64>{5, stored_code, 0, nwtab * 1000000 + k2 * 1000 + k3,
                                             nwall * 1000000 + r2 * 1000 + r3}
                          : std::vector<i64>{9, stored_code, 0, nwtab, nwall, k2, r2, k3, r3};
        table = nwall * r2 * r3 + 1;
        if (!compatible || ds.trace >= 1)
            Print(" Pointer table for " + name + (compatible ? " in compatible form on file." : " in expanded format on file."));
    }
    const i64 length = n + static_cast<i64>(body.size());
    i64 f = file;
    // Header and table are allocated as one block: one key with room for 100 takes 8 + 101 = 109
    // words.
    const i64 start = IAMI03(f, length + table);
    if (s.IERR < 0 || start <= 0) {
        if (s.IERR == -319) {
            s.IERR = 0;
            return fail(-7319, " Writing is not allowed on this file.");
        }
        Print(" *** ERROR PHED73, FLAG=" + I(-7313, 6) + " DHS ERROR FLAG=" + I(s.IERR, 6));
        return fail(-7313, "     Error in allocation of pointer table." + I(ind, 6) + I(EntryWord(ind, 1), 6) +
                               I(start, 14) + I(nwtab, 10));
    }
    header = start;
    // With two or three keys a table address already in the entry is kept; otherwise the table
    // starts right behind the header, for start 1001 and length 8 at 1009. The body gets the
    // address only now because it depends on the allocation.
    if (nref <= 1 || EntryWord(ind, 2) == 0) EntryWord(ind, 2) = start + length;
    body[2] = EntryWord(ind, 2);
    if (half) {
        // The transfer moves ip past the name units, and the body is written from there.
        i64 ip = start;
        MAWS02(file, ip, n, item);
        write_words(ip, body);
    } else {
        std::vector<i64> all;
        // Going through the unsigned type keeps the upper half of the wider word zero even when a
        // name unit has its top bit set.
        for (int i = 0; i < n; ++i) all.push_back(static_cast<std::uint32_t>(item[i]));
        all.insert(all.end(), body.begin(), body.end());
        write_words(start, all);
    }
    map_write();
}

}  // namespace quillane
