// shell/callbacks/pcread.cpp: FILE READ: brings the bodies and sub-bodies of a results
// interface file (or of converted WAMIT output) into the model file, one new data set each,
// with the file's global definitions, motion reference point and scatter diagrams, and keeps
// the session's multi-body state and the limit of 50 data sets.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/builtin/builtin.h"
#include "eflib/eflib.h"
#include "import/rif/rif.h"
#include "import/rif/rifint.h"
#include "import/wamit/wamit.h"
#include "interface_file/library/library.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

constexpr std::int32_t kMaxDataSets = 50;      // the common area included
constexpr std::int32_t kMaxBodies = 50;
constexpr std::int32_t kMaxConditions = 10;    // WBODCON records of one body
constexpr std::int32_t kTables = 96;
constexpr std::int32_t kFields = 288;
constexpr std::int32_t kWordsPerSize = 16777216;

using rif::Fixed;
using rif::Nint;
using rif::Trim;

void Say(std::initializer_list<std::string_view> lines, std::int32_t severity = 0) {
    for (std::string_view line : lines) MSGPUT(line);
    MSGUSE(severity);
}
void Current(std::int32_t d) {
    std::int32_t st = 0;
    if (d > 0) PCDIRS(d, st);
}

// One body of the file: its WBODCON record numbers and body values (forward speeds).
struct Body {
    std::int32_t number = 0;
    std::vector<std::int32_t> records;
    std::vector<float> speeds;
};

// The command's state between reads: the body value of the conditions, the last speed read,
// kept across reads as the file gives no value of its own for a condition without one.
struct ReadState {
    float last_speed = 0.0f;
};
ReadState state;

// What one FILE READ works with.
struct Read {
    std::int32_t unit = kModelFileUnit;
    std::int32_t d0 = 0;
    float gravity = 0, density = 0, depth = 0;
    std::vector<Body> bodies;
    std::vector<std::int32_t> subbodies;   // third value of each sub-body's WSECTION record
    std::int32_t others = 0;               // data sets not made from sub-bodies ("Common Data" too)
    std::string last_name = std::string(16, ' ');
    std::int32_t last_directory = 0;
    bool library_open = false;
    std::int32_t source = 0;               // this read's record of table RIF
    bool made = false;                     // a data set was made from the files
};

std::int32_t DataSets() {
    std::int32_t idtab = 0, idfld = 0, kind = 0, st = 0, n = 0;
    DSFLID("SUP", idtab, idfld, kind, st);
    if (st == 0) DSNREC(idtab, n);
    return n;
}

void TooManyDataSets() {
    MSGPUT("Number of bodies or data sets stored in the same data base");
    MSGPUT("is too large. Maximum number including common area is $$$");
    MSGFIN(kMaxDataSets);
    MSGPUT("The FILE READ command is terminated");
    MSGUSE(2);
}

// Step 4: the bodies of the WBODCON records, each with its records and values. false (with a
// message) when the file holds more bodies or conditions than the tables take.
bool FindBodies(Read& r) {
    std::int32_t records = 0, nref = 0, st = 0;
    std::int32_t ndim[3] = {0, 0, 0};
    GNRC73("WBODCON ", records, ndim, nref, st);
    if (st != 0 || records < 1) return true;
    std::vector<float> buffer(100000);
    for (std::int32_t k = 1; k <= ndim[0]; ++k) {
        std::int32_t n = 0;
        GRES73("WBODCON", n, &k, 1, buffer.data(), 100000, st);
        if (st != 0 && st != 7304) break;
        n = std::clamp(n, 0, 100000);
        auto word = [&](std::int32_t w) { return w >= 1 && w <= n ? buffer[static_cast<std::size_t>(w - 1)] : 0.0f; };
        const std::int32_t number = Nint(word(3));
        const std::int32_t triples = Nint(word(4));
        for (std::int32_t t = 0; t < triples && 7 + 3 * t <= n; ++t)
            if (Nint(word(5 + 3 * t)) == 1) state.last_speed = word(7 + 3 * t);
        auto it = std::find_if(r.bodies.begin(), r.bodies.end(), [&](const Body& b) { return b.number == number; });
        if (it == r.bodies.end()) {
            r.bodies.push_back(Body{number, {}, {}});
            it = r.bodies.end() - 1;
        }
        it->records.push_back(k);
        it->speeds.push_back(state.last_speed);
        if (static_cast<std::int32_t>(r.bodies.size()) > kMaxBodies ||
            static_cast<std::int32_t>(it->records.size()) > kMaxConditions) {
            MSGPUT("The Results Interface File holds more than $$ bodies or more than $$ conditions");
            MSGFIN(kMaxBodies);
            MSGFIN(kMaxConditions);
            MSGPUT("of one body. The FILE READ command is terminated");
            MSGUSE(2);
            return false;
        }
    }
    return true;
}

// Step 6: the sub-bodies (WSECTION records of body 1 whose value 4 is 3), in record order.
void FindSubbodies(Read& r) {
    std::vector<std::int32_t>& sections = RsImport().subbody_sections;
    sections.clear();
    if (RsFileRead().subbodies_as_bodies != 1) return;
    std::int32_t records = 0, nref = 0, st = 0;
    std::int32_t ndim[3] = {0, 0, 0};
    GNRC73("WSECTION", records, ndim, nref, st);
    if (st != 0) return;
    std::vector<float> buffer(100000);
    for (std::int32_t j = 1; j <= records; ++j) {
        const std::int32_t keys[2] = {1, j};
        std::int32_t n = 0;
        GRES73("WSECTION", n, keys, 2, buffer.data(), 100000, st);
        if (st != 0 && st != 7304) break;
        if (n >= 5 && Nint(buffer[3]) == 3) {
            r.subbodies.push_back(Nint(buffer[2]));
            sections.push_back(Nint(buffer[4]));
        }
    }
}

// Stores the motion reference point for data set d at its three positions, padding the array
// with zeros when it is shorter.
bool StorePoint(std::int32_t d, const std::array<float, 3>& point) {
    const std::int32_t first = 3 * d - 5;
    if (first < 1) return true;
    std::vector<float> stored(static_cast<std::size_t>(first + 2));
    std::int32_t n = 0, st = 0;
    DAGERA("MRP", first - 1, 1, n, stored.data(), st);
    n = std::max(n, 0);
    if (n < first - 1) {
        std::vector<float> zeros(static_cast<std::size_t>(first - 1 - n), 0.0f);
        DAPURA("MRP", static_cast<std::int32_t>(zeros.size()), zeros.data(), n + 1, st);
        if (st != 0) return false;
    }
    DAPURA("MRP", 3, point.data(), first, st);
    return st == 0;
}

// Step 13.5: the new directory with its tables. On failure the directory is closed and its
// entry deleted again.
bool MakeDirectory(const Read& r, std::int32_t d, std::string_view name) {
    std::string description = Fixed("Body directory: " + std::string(Trim(name)), 80);
    std::int32_t mxtab = kTables, mxfld = kFields;
    std::int32_t msdir = std::clamp(RsFileRead().storage_size, 1, 16) * kWordsPerSize;
    std::int32_t st = 0;
    DSDIRO(r.unit, d, JNEWRW, 0, JCOMON, description, mxtab, mxfld, msdir, st);
    if (st == 0) DEDIDT(st);
    if (st == 0) DEDYDF(st);
    if (st == 0) RSTDEF(st);
    if (st == 0) EFDFUN(st);
    if (st == 0) DSDIRU(r.unit, d, 0, "      ", st);
    if (st == 0) DEDCID(st);
    return st == 0;
}

void RemoveDirectory(const Read& r, std::int32_t d) {
    Current(kCommonData);
    if (!DsDirectoryIsOpen(r.unit, d)) return;
    std::int32_t unit = r.unit, directory = d, st = 0;
    DSDIRS(unit, directory, 5, st);
}

// Step 13 for position k (from 1); false when the command fails.
bool TransferPosition(Read& r, std::int32_t k, const std::array<float, 3>& point) {
    const std::int32_t m = static_cast<std::int32_t>(r.bodies.size());
    const bool sub = k > m;
    const Body& slot = sub ? r.bodies.front() : r.bodies[static_cast<std::size_t>(k - 1)];
    const std::int32_t number = sub ? r.subbodies[static_cast<std::size_t>(k - m - 1)] : slot.number;
    std::int32_t& subcount = RsFileRead().subbody_data_sets;

    std::array<std::string, 1> name_line = {std::string(16, ' ')};
    std::array<std::string, 1> text_line = {std::string(72, ' ')};
    std::int32_t na = 0, nb = 0, st = 0;
    GTXT73("TDBODNAM", &number, 1, name_line, na, 1, text_line, nb, st);
    std::string name = name_line[0], text = text_line[0];
    if (st != 0 || na < 1) {
        const std::string n = std::to_string(r.others + subcount);
        name = Fixed("BODY" + Fixed(n, 4), 16);
        text = Fixed("Body stored in data set " + Fixed(n, 4), 72);
    }
    UPCASE(name);
    MSGPUT(" ");
    MSGPUT("Transferring data for body $$$$$$$$$$$$$$$$");
    MSGFTX(name);
    Say({" "});
    if (r.others + subcount >= kMaxDataSets) {
        TooManyDataSets();
        return false;
    }
    if (sub) ++subcount;
    else ++r.others;
    const std::int32_t d = r.others + subcount;
    const std::uint64_t write_failures = DsWriteFailures();
    auto undo = [&] {
        RemoveDirectory(r, d);
        if (sub) --subcount;
        else --r.others;
    };
    Current(r.d0);
    if (!MakeDirectory(r, d, name) || !StorePoint(d, point)) {
        undo();
        return false;
    }

    const std::int32_t count = static_cast<std::int32_t>(sub ? r.bodies.back().records.size() : slot.records.size());
    const std::int32_t first = slot.records.front();
    st = 0;
    if (!sub) {
        RIFBOD(name, text, number, count, slot.speeds.data(), slot.records.data(), r.gravity, r.density,
               r.depth, st);
        if (st == 0) RIFMAT(k, k, first, first, r.depth, 0, st);
    } else {
        // A sub-body uses the first body's records with the count of the body transferred last.
        std::vector<std::int32_t> records(slot.records);
        std::vector<float> speeds(slot.speeds);
        records.resize(static_cast<std::size_t>(count), 0);
        speeds.resize(static_cast<std::size_t>(count), 0.0f);
        RIFSBD(name, text, k - m, count, speeds.data(), records.data(), r.gravity, r.density, r.depth, st);
        if (st == 0) RIFSMT(k - m, first, r.depth, st);
    }
    const bool lost = PcModelFileWriteFailed(write_failures, st);
    if (st != 0 || lost) {
        undo();
        return false;
    }
    Current(kCommonData);
    std::string date(72, ' ');
    DATSTR(date);
    RSSUPP(name, -1, -1, text, -1, d, date, r.source, st);
    r.made = true;
    Say({sub ? "Transfer of wave force on sub-body completed" : "Transfer of body data completed", " "});
    r.last_name = name;
    r.last_directory = d;
    return true;
}

// Steps 5 to 15; false when the command fails.
bool TransferBodies(Read& r) {
    Current(kCommonData);
    const std::int32_t data_sets = DataSets();
    r.others = data_sets - RsFileRead().subbody_data_sets;
    FindSubbodies(r);
    if (data_sets > kMaxDataSets) {
        TooManyDataSets();
        return false;
    }
    Current(r.d0);
    const std::int32_t m = static_cast<std::int32_t>(r.bodies.size());
    std::int32_t multiple = 0;
    DAGEIC("MULTIPLE BODY", multiple);
    if (multiple > 0 && r.others > 1)
        Say({"Warning from routine PCREAD... ", "more than one G file containing multibody results,",
             "make sure that forward speed conditions are consistent."}, 2);
    // A read into a model that holds bodies shows all of them, unless the user has chosen the
    // presentation of bodies: then the user's choice stands.
    if (data_sets > 1 && !DAKTYP("IC", kBodyOptionChosen)) {
        std::int32_t on_plot = 0;
        DAGEIC("BODY ON PLOT", on_plot);
        if (on_plot != 2) {
            DACHIC("BODY ON PLOT", 2);
            std::int32_t out = 0, st = 0;
            XSPTVC("SetAppState", "MBody", 1, out, st, 5);
            if (st == 0) XSPTVC("ClrAppState", "SBody", 1, out, st, 5);
            if (st != 0) return false;
        }
    }
    // The motion reference point: the last WMRPOINT record, stored for each new data set.
    std::array<float, 3> point{};
    {
        std::vector<float> buffer(100);
        for (std::int32_t k = 1;; ++k) {
            std::int32_t n = 0, st = 0;
            GRES73("WMRPOINT", n, &k, 1, buffer.data(), 100, st);
            if (st != 0 && st != 7304) break;
            if (n >= 5) point = {buffer[2], buffer[3], buffer[4]};
        }
    }
    if (r.others > 1 && m > 1)
        Say({"Warning from routine PCREAD... ", "Multibody solution and single body solution are loaded",
             "into the same data base,", "make sure that forward speed conditions are consistent."}, 2);
    {
        std::vector<float> buffer(100);
        const std::int32_t one = 1;
        std::int32_t n = 0, st = 0;
        GRES73("WGLOBDEF", n, &one, 1, buffer.data(), 100, st);
        if ((st == 0 || st == 7304) && n >= 2) {
            r.gravity = buffer[1];
            r.density = n >= 3 ? buffer[2] : 0.0f;
            r.depth = n >= 5 && Nint(buffer[3]) != 0 ? buffer[4] : 0.0f;
            DACHRC("GRAVITY", r.gravity);
            DACHRC("WATER DENSITY", r.density);
        } else {
            r.depth = 0.0f;
            DAGERC("GRAVITY", r.gravity);
            DAGERC("WATER DENSITY", r.density);
        }
        DACHRC("WATER DEPTH", r.depth);
        if (m > 1) DACHIC("MULTIPLE BODY", 1);
    }
    const std::int32_t positions = m + static_cast<std::int32_t>(r.subbodies.size());
    for (std::int32_t k = 1; k <= positions; ++k)
        if (!TransferPosition(r, k, point)) return false;
    if (m > 1) {
        Say({"Transferring matrices for coupled bodies", " "});
        const std::int32_t offset = r.others - m - 1;
        for (std::int32_t i = 1; i <= m; ++i)
            for (std::int32_t j = 1; j <= m; ++j) {
                if (i == j) continue;
                std::int32_t st = 0;
                RIFMAT(i, j, r.bodies[static_cast<std::size_t>(i - 1)].records.front(),
                       r.bodies[static_cast<std::size_t>(j - 1)].records.front(), r.depth, offset, st);
                if (st != 0) return false;
            }
    }
    if (!r.subbodies.empty()) Say({"Transferring matrices for sub-bodies", " "});
    Current(r.last_directory);
    DACHTC("BODY NAME", r.last_name);
    MSGPUT("Current body is now: $$$$$$$$$$$$$$$$");
    MSGFTX(r.last_name);
    MSGUSE(0);
    return true;
}

// ---------------------------------------------------------------- the files read before

// Every FILE READ that made a data set leaves a record of table RIF (the prefix and the name as
// given, the name with the extension of its format, the date of the read); the data sets it made
// name that record in SUP.RIF. Both tables are of "Common Data".
struct RifFields {
    std::int32_t table = 0, idx = 0, prf = 0, nam = 0, dat = 0;
    bool ok = false;
};

RifFields Rif() {
    RifFields f;
    std::int32_t kind = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    DSFLID("RIF.IDX", f.table, f.idx, kind, s1);
    DSFLID("RIF.PRF", f.table, f.prf, kind, s2);
    DSFLID("RIF.NAM", f.table, f.nam, kind, s3);
    DSFLID("RIF.DAT", f.table, f.dat, kind, s4);
    f.ok = s1 == 0 && s2 == 0 && s3 == 0 && s4 == 0;
    return f;
}

std::string SourceName(std::string_view name, std::string_view kind) {
    std::string n(Trim(name));
    if (kind != "MIT") n += "." + std::string(kind);
    return Fixed(n, 72);
}

// The same files: the same prefix and name as given, or another way to the same place.
bool SameFiles(std::string_view p1, std::string_view n1, std::string_view p2, std::string_view n2) {
    if (Trim(p1) == Trim(p2) && Trim(n1) == Trim(n2)) return true;
    std::error_code e1, e2;
    const auto a = std::filesystem::weakly_canonical(std::string(Trim(p1)) + std::string(Trim(n1)), e1);
    const auto b = std::filesystem::weakly_canonical(std::string(Trim(p2)) + std::string(Trim(n2)), e2);
    return !e1 && !e2 && a == b;
}

// The data sets made by earlier reads of the same files, and the index the next record of RIF
// takes. Leaves "Common Data" current.
std::vector<std::string> ReadBefore(std::string_view prefix, std::string_view name, std::int32_t& next) {
    Current(kCommonData);
    next = 1;
    std::vector<std::string> held;
    const RifFields f = Rif();
    if (!f.ok) return held;
    std::vector<std::int32_t> same;
    for (std::int32_t rec = -1;;) {
        DSADAD(f.table, JALLNX, rec);
        if (rec < 0) break;
        std::int32_t index = 0, k = 72;
        std::string p(72, ' '), n(72, ' ');
        DSXI1(JGET, f.table, rec, f.idx, index);
        DSXC1(JGET, f.table, rec, f.prf, p, k);
        k = 72;
        DSXC1(JGET, f.table, rec, f.nam, n, k);
        next = std::max(next, index + 1);
        if (SameFiles(p, n, prefix, name)) same.push_back(index);
    }
    if (same.empty()) return held;
    std::int32_t sup = 0, nam = 0, rif = 0, kind = 0, s1 = 0, s2 = 0;
    DSFLID("SUP.NAM", sup, nam, kind, s1);
    DSFLID("SUP.RIF", sup, rif, kind, s2);
    if (s1 != 0 || s2 != 0) return held;
    for (std::int32_t rec = -1;;) {
        DSADAD(sup, JALLNX, rec);
        if (rec < 0) break;
        std::int32_t index = 0, k = 16;
        DSXI1(JGET, sup, rec, rif, index);
        if (std::find(same.begin(), same.end(), index) == same.end()) continue;
        std::string data_set(16, ' ');
        DSXC1(JGET, sup, rec, nam, data_set, k);
        held.emplace_back(Trim(data_set));
    }
    return held;
}

// The record of RIF of a read that made data sets. Leaves "Common Data" current.
void RecordSource(const Read& r, std::string_view prefix, std::string_view name) {
    Current(kCommonData);
    const RifFields f = Rif();
    std::int32_t rec = -1, st = 0;
    if (f.ok) DSNEWF(f.table, rec, st);
    if (!f.ok || st != 0) return;
    std::string date(72, ' ');
    DATSTR(date);
    std::string p = Fixed(Trim(prefix).empty() ? " " : Trim(prefix), 72), d = Fixed(Trim(date), 72);
    std::string n = Fixed(name, 72);
    std::int32_t k1 = 72, k2 = 72, k3 = 72, index = r.source;
    DSXI1(JPUT, f.table, rec, f.idx, index);
    DSXC3(JPUT, f.table, rec, f.prf, p, k1, f.nam, n, k2, f.dat, d, k3);
}

void Update(std::int32_t& status) {
    std::string prefix(72, ' ');
    DAGETC("FIL RIF PRFX", prefix);
    std::int32_t st = 0;
    XSPTXT("Prefix", prefix, st);
    if (st == 0) XSPTXT("Name", "G1", st);
    if (st != 0) status = 1;
}

bool Accept(Read& r) {
    DAGEIC("FIL DBS UNIT", r.unit);
    std::string format(20, ' '), prefix(72, ' '), name(72, ' ');
    std::int32_t st = 0;
    XSGTXT("Format", format, st);
    if (st == 0) XSGTXT("Prefix", prefix, st);
    if (st == 0) XSGTXT("Name", name, st);
    if (st != 0) return false;
    std::string kind = Fixed(format, 3);
    if (kind != "KIF" && kind != "KIN" && kind != "KIU") kind = "MIT";
    // Files read before are read again (two copies of a body can be meant), with a word naming
    // the data sets that hold them already.
    const std::string source = SourceName(name, kind);
    const std::vector<std::string> held = ReadBefore(prefix, source, r.source);
    Current(r.d0);
    std::int32_t slot = 0;
    if (kind == "MIT") RWCONV(prefix, name, slot, st);
    else RIFOPN(prefix, name, Fixed(kind, 20), slot, st);
    if (st != 0) return false;
    r.library_open = true;
    if (kind != "MIT") {
        // A file beyond what a body takes is refused whole, before anything is stored.
        std::string path(90, ' ');
        FILNAM(prefix, name, "." + kind, path);
        RIFLIM(path, st);
        if (st != 0) return false;
    }

    if (!held.empty()) {
        std::string sets;
        for (const std::string& h : held) sets += (sets.empty() ? "" : ", ") + h;
        MSGPUT("The files " + std::string(Trim(prefix)) + std::string(Trim(source)) + " were read before:");
        MSGPUT(std::string(held.size() == 1 ? "data set " : "data sets ") + sets + (held.size() == 1 ? " holds" : " hold") +
               " what they bring. They are read again, into new data sets.");
        MSGUSE(1);
    }
    if (!FindBodies(r)) return false;
    if (!r.bodies.empty()) {
        const bool transferred = TransferBodies(r);
        // Also a read that failed on a later body keeps the data sets it made, and their source.
        if (r.made) {
            std::int32_t here = 0;
            PCDIRG(here);
            RecordSource(r, prefix, source);
            Current(here);
        }
        if (!transferred) return false;
    }

    std::int32_t records = 0, nref = 0;
    std::int32_t ndim[3] = {0, 0, 0};
    GNRC73("WSCATTER", records, ndim, nref, st);
    if (st == 0 && records > 0) {
        Say({" ", "Transferring scatter diagrams", " "});
        std::int32_t here = 0;
        PCDIRG(here);
        Current(kCommonData);
        EFRSCT(st);
        Current(here);
    }
    return true;
}

}  // namespace

void PCREAD(std::string_view action, std::int32_t& status) {
    status = 0;
    Read r;
    PCDIRG(r.d0);
    // A failed command leaves "Common Data" current; before the model file is open there is none.
    auto fail = [&] {
        if (r.d0 > 0) Current(kCommonData);
        status = 1;
    };
    if (PcCodeIs(action, "Fil+Rea+Upd")) {
        Update(status);
        if (status != 0) fail();
        return;
    }
    if (!PcCodeIs(action, "Fil+Rea+Acc")) {
        PcIllegalCode("PCREAD", action, status);
        fail();
        return;
    }
    float g0 = 0.0f;
    DAGERC("GRAVITY", g0);
    const bool ok = Accept(r);
    if (r.library_open) {
        std::int32_t st = 0;
        CLOS73(0, st);
    }
    if (!ok) {
        fail();
        return;
    }
    float g1 = 0.0f;
    DAGERC("GRAVITY", g1);
    if (g0 > 0.0f) {
        const float ratio = g1 / g0;
        if (ratio < 0.5f || ratio > 2.0f) RSWSTG(ratio);
    }
}

}  // namespace quillane
