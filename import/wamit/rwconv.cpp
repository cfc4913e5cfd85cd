// import/wamit/rwconv.cpp: the WAMIT conversion driver (RWCONV), the wave directions and
// frequencies of the conversion from the reference file (RWRREF), the reader that hands each
// result file to its writer (RWREAD), and the open of a WAMIT file whose name may differ in
// letter case.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "database/dalib/dalib.h"
#include "import/rif/rif.h"
#include "import/wamit/wamit.h"
#include "import/wamit/wamitint.h"
#include "interface_file/library/library.h"
#include "support/auxlib/auxlib.h"
#include "support/matlib/matlib.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using wamit::S;

// RWCONV reads the geometry file and then the reference file on this unit, and RWREAD gets the
// same number as its first unit, so each file must be closed before the next one is opened.
constexpr std::int32_t kUnit = 36;

// Drops trailing blanks only; leading blanks stay. A text of nothing but blanks gives an empty
// view. The result points into the caller's text, which must outlive it.
std::string_view Trim(std::string_view t) {
    const std::size_t e = t.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view() : t.substr(0, e + 1);
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter for bytes above 127: as a plain char they may be negative, which tolower
    // does not accept.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// For fixed texts only: a line with $ fields needs its MSGFIN or MSGFRE calls between MSGPUT and
// MSGUSE, and there is no place for them here.
void Say(std::initializer_list<std::string_view> lines, std::int32_t severity) {
    for (std::string_view l : lines) MSGPUT(l);
    MSGUSE(severity);
}

// The close status is dropped, as no caller could act on it.
void Close(std::int32_t unit) {
    int io = 0;
    FILCLS(unit, io);
}

// Declares a record type with the sizes its key indices will reach, so that the library does
// not extend its pointer table one record at a time. The status is not looked at: a table the
// library cannot size so is extended as the records come.
void Presize(std::string_view type, std::initializer_list<std::int32_t> sizes, std::int32_t keys) {
    // PTAB73 takes a plain pointer, so the list is copied into contiguous storage. Callers pass
    // three sizes each time, and keys tells how many of them count.
    const std::vector<std::int32_t> itab(sizes);
    std::int32_t st = 0;
    PTAB73(type, itab.data(), keys, st);
}

// The conversion's own failure lines.
void DataAborted() { wamit::Aborted("data from WAMIT files."); }

}  // namespace

// Tries the name as written first and searches the folder only when no regular file stands there.
// With prefix "run/", name "hull" and extension ".GDF", a file run/Hull.gdf is found by the
// search. Whatever route is taken, the outcome is the iostat of FILOPN.
void RwOpenOld(std::int32_t unit, std::string_view prefix, std::string_view name,
               std::string_view extension, int& iostat) {
    // The three parts are joined with nothing between them, so a prefix that names a folder must
    // bring its own slash.
    const std::string path = std::string(Trim(prefix)) + std::string(Trim(name)) + std::string(Trim(extension));
    std::error_code ec;
    // The error-code form keeps an unreachable path from throwing. An empty path, or one longer
    // than 255 characters, gets no search and goes straight to the plain open below.
    if (path.size() <= 255 && !path.empty() && !fs::is_regular_file(path, ec)) {
        const fs::path p(path);
        const std::string base = p.filename().string();
        // A bare file name has no parent, so the current folder is listed; the name opened later
        // still carries no folder.
        const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
        std::vector<std::string> found;
        // A folder that cannot be listed sets ec and ends the loop without an exception; with
        // nothing found, the plain open below then reports through iostat.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string entry = it->path().filename().string();
            std::error_code e2;
            // Only the case of the file name is relaxed. The folder part has to exist as it is
            // written.
            if (SameNoCase(entry, base) && it->is_regular_file(e2)) found.push_back(entry);
        }
        if (!found.empty()) {
            // The order of a directory listing is unspecified. Sorting makes the choice repeatable
            // when several names differ only in case: HULL.GDF comes before hull.gdf, as capitals
            // sort first.
            std::sort(found.begin(), found.end());
            std::string dir = p.has_parent_path() ? p.parent_path().string() : std::string();
            // parent_path drops the separator ("run/hull.GDF" gives "run"), so it is put back
            // before the name is added. A root folder already ends in one.
            if (!dir.empty() && dir.back() != '/') dir += '/';
            FILOPN(unit, dir, found.front(), "", "OLD", "FORMATTED", iostat);
            return;
        }
    }
    FILOPN(unit, Trim(prefix), Trim(name), Trim(extension), "OLD", "FORMATTED", iostat);
}

// Collects the distinct directions and frequencies in the order they first appear, then writes one
// WDRESREF record for each pair. RWMTCH later computes the same numbers from the same lists, so
// the two must keep one numbering.
void RWRREF(std::int32_t unit, float direction_tolerance, float frequency_tolerance,
            std::int32_t& records, std::int32_t& status) {
    status = 0;
    records = 0;
    wamit::State& s = S();
    s.directions.clear();
    s.frequencies.clear();
    // The lists are changed here directly and not through RwDirections and RwFrequencies, so the
    // mark that makes RWMTCH rebuild its sorted copies is set by hand.
    s.stale = true;
    wamit::Lines lines(unit);
    wamit::LimitGuard limits(lines);
    bool first = true;
    // The values of the line before: a line of the same period (heading) finds its frequency
    // (direction) listed without a search, as the lists only grow. Not with a negative
    // tolerance, under which a value is not near itself.
    float last_omega = 0.0f, last_direction = 0.0f;
    bool have_last = false;
    for (;;) {
        float per = 0, beta = 0, mod = 0, pha = 0, re = 0, im = 0;
        std::int32_t mode = 0;
        // Only the period, the heading and the mode are used. The other values are read all the
        // same, so a line with a load that is not finite is refused before any reference record is
        // written.
        const int st = lines.Read({{per}, {beta}, {mode}, {mod}, {pha}, {re}, {im}});
        if (st == recio::kEndOfFile) break;
        // Read has already put out a message with the line number and the path, so only the status
        // is set.
        if (st != 0) {
            status = -1;
            return;
        }
        // Lines with a period of 0 or below add nothing to the lists. RWMTCH gives the frequency
        // limits their own numbers after the table.
        if (limits.Limit(per)) continue;
        // The lists hold directions in radians, though the file and the tolerance are in degrees.
        const float direction = ANGCNV("D2R", beta), omega = OMGPER(per);
        if (first) {
            first = false;
            s.directions.push_back(direction);
            s.frequencies.push_back(omega);
            continue;
        }
        // Such a line adds neither its direction nor its frequency, but the reading goes on with
        // the next one.
        if (mode >= 7) {
            MSGPUT("Multi body results from WAMIT cannot be");
            MSGPUT("converted. Mode number $$$ is skipped");
            MSGFIN(mode);
            MSGUSE(2);
            continue;
        }
        const bool same_omega = have_last && omega == last_omega && frequency_tolerance >= 0.0f;
        const bool same_direction = have_last && direction == last_direction && direction_tolerance >= 0.0f;
        have_last = true;
        last_omega = omega;
        last_direction = direction;
        // The value seen first stands for its group: with 0.50 listed and a tolerance of 0.01, an
        // omega of 0.505 adds nothing, while 0.52 is listed as new.
        auto near_frequency = [&](float f) { return std::fabs(f - omega) <= frequency_tolerance; };
        // Frequencies past the limit are still counted, so that the refusal can name their number.
        if (!same_omega && std::none_of(s.frequencies.begin(), s.frequencies.end(), near_frequency))
            s.frequencies.push_back(omega);
        // The difference is turned back into degrees because the tolerance is given in degrees.
        auto near_direction = [&](float d) {
            return std::fabs(ANGCNV("R2D", d - direction)) <= direction_tolerance;
        };
        if (!same_direction && std::none_of(s.directions.begin(), s.directions.end(), near_direction)) {
            // Tested before the value is added, so a list of exactly the limit passes and the next
            // new direction ends the reading at once.
            if (static_cast<std::int32_t>(s.directions.size()) >= kWamitMaxDirections) {
                Say({"The WAMIT results hold more wave directions than", "the 360 a conversion can take."}, 2);
                status = -1;
                return;
            }
            s.directions.push_back(direction);
        }
    }
    // Still true when no line with a positive period was met, so a file of nothing but limit lines
    // ends here as well. Past this point both lists hold at least one value.
    if (first) {
        MSGPUT("The WAMIT results file holds no lines:");
        std::string p = lines.path();
        p.resize(90, ' ');
        MSGPUT(p);
        MSGUSE(2);
        status = -1;
        return;
    }
    const std::int32_t nd = static_cast<std::int32_t>(s.directions.size());
    const std::int32_t nf = static_cast<std::int32_t>(s.frequencies.size());
    // Tested before the table is sized and the first record written, so a refused set leaves no
    // WDRESREF records. The two numbers fill the $ fields in the order they are given.
    if (nf > kWamitMaxFrequencies) {
        MSGPUT("The WAMIT results hold $$$$$$$ wave frequencies, more than the $$$$ a transfer");
        MSGFIN(nf);
        MSGFIN(kWamitMaxFrequencies);
        MSGPUT("function can take. Nothing is converted from:");
        std::string p = lines.path();
        p.resize(90, ' ');
        MSGPUT(p);
        MSGUSE(2);
        s.frequencies.clear();
        status = -1;
        return;
    }
    Presize("WDRESREF", {nd * nf, 0, 0}, 1);
    std::int32_t number = 0;
    for (std::int32_t i = 1; i <= nd; ++i)
        for (std::int32_t j = 1; j <= nf; ++j) {
            // The first word repeats the record's length. The number runs through all frequencies
            // of one direction before the next: with 20 frequencies, direction 2 and frequency 3
            // give (2 - 1) * 20 + 3 = 23.
            float w[10] = {10, static_cast<float>(++number), 1, 2, 1, static_cast<float>(i),
                           s.directions[static_cast<std::size_t>(i - 1)], 2, static_cast<float>(j),
                           s.frequencies[static_cast<std::size_t>(j - 1)]};
            std::int32_t ndim = 10, st = 0;
            PRES73("WDRESREF", 10, w, ndim, st);
            if (st < 0) {
                Say({"Error detected when establishing", "WDRESREF records based on WAMIT files.",
                     "The operation has been aborted."}, 2);
                status = -1;
                return;
            }
        }
    // Set only on success; each refusal above leaves the count at 0.
    records = nd * nf;
}

// Handles the result files one after the other: open, hand to the writer, close. A file that
// cannot be opened is passed over without failing the conversion. RWRREF must have filled the
// direction and frequency lists before.
void RWREAD(std::string_view prefix, std::string_view name, const std::int32_t* units,
            const std::int32_t* iop, std::int32_t niop, std::int32_t references,
            float direction_tolerance, float frequency_tolerance, float density, float gravity,
            float length, float volume, const float*, std::int32_t&, std::int32_t& status) {
    status = 0;
    // Has to come before the first writer, as RWDIMF gives no factors until the scaling values are
    // set. The amplitude is fixed at 1.
    RWDIMI(density, length, 1.0f, gravity, volume);
    // Result records are keyed by (body or condition, reference); the matrices by a running
    // number, two for every body pair and frequency (the limits included).
    const std::int32_t refs = std::max(references, 1);
    for (const char* type : {"W1EXFORC", "W1MOTION", "W2HDRIFT", "W2MDRIFT"}) Presize(type, {1, refs, 0}, 2);
    // The two extra columns are the limit slots that RWMTCH numbers after the listed frequencies.
    // With 20 frequencies the table gets 2 * (20 + 2) = 44 entries.
    Presize("W1MATRIX", {2 * (static_cast<std::int32_t>(S().frequencies.size()) + 2), 0, 0}, 1);
    // Options are counted from 1, and a number outside the array reads as 0, which means not
    // wanted.
    auto at = [&](std::int32_t n) { return n >= 1 && n <= niop ? iop[n - 1] : 0; };
    auto open = [&](std::int32_t unit, std::string_view extension) {
        int io = 0;
        RwOpenOld(unit, prefix, name, extension, io);
        return io == 0;
    };
    const std::int32_t u1 = units[0], u2 = units[1], u3 = units[2];
    const float dt = direction_tolerance, ft = frequency_tolerance;
    std::int32_t st = 0;

    // At most one force file is read, and .3 goes before .2. With neither option set, as when
    // RWCONV found only a .4 file, the forces are left out.
    const char* forces = at(3) >= 1 ? ".3" : at(2) > 0 ? ".2" : nullptr;
    if (forces && open(u1, forces)) {
        RW1EXF(u1, references, dt, ft, st);
        Close(u1);
        // A failure in the forces or the matrices ends the reading at once, unlike the files
        // further down, whose failures are gathered.
        if (st < 0) {
            status = -10;
            return;
        }
    }
    if (at(1) == 1 && open(u1, ".1")) {
        RW1MAT(u1, "W1MATRIX", references, dt, ft, st);
        Close(u1);
        if (st < 0) {
            status = -10;
            return;
        }
    }
    // A later writer's failure does not stop the reading (each file gets its messages), but it
    // fails the conversion at the end: nothing of a partly transferred set is stored.
    bool failed = false;
    // Resetting st gives the next writer a fresh status, while failed keeps the earlier failure.
    auto note = [&] {
        failed = failed || st < 0;
        st = 0;
    };
    if (at(4) > 0 && open(u1, ".4")) {
        RW1MOT(u1, references, dt, ft, st);
        Close(u1);
        note();
    }
    if ((at(5) == 1 || at(5) == 3) && open(u1, ".5p")) {
        RW1PAP(u1, "W1PANPRE", references, dt, ft, st);
        Close(u1);
        note();
    }
    if (at(6) > 0) {
        if (open(u2, ".fpt")) {
            RWFKPT(u2, st);
            Close(u2);
            note();
        }
        if (open(u1, ".6")) {
            std::int32_t count = 0, nref = 0, inq = 0;
            std::int32_t ndim[3] = {0, 0, 0};
            GNRC73("WFLUIDKN", count, ndim, nref, inq);
            // Records of this type from before are dropped so that the new ones do not mix with
            // them. The velocities of the .7 files go into the same type, so they must be written
            // after this point.
            if (inq == 0 && count > 0) DTAB73("WFLUIDKN", inq);
            RWFLPR(u1, "WFLUIDKN", references, dt, ft, st);
            Close(u1);
            note();
        }
    }
    // The three component files are needed together. The nesting closes the ones already open when
    // a later one is missing, and the writer then does not run.
    if (at(7) > 0 && open(u1, ".7x")) {
        if (open(u2, ".7y")) {
            if (open(u3, ".7z")) {
                RWFLVE(u1, u2, u3, "WFLUIDKN", references, dt, ft, st);
                Close(u3);
                note();
            }
            Close(u2);
        }
        Close(u1);
    }
    if (at(8) > 0 && open(u1, ".8")) {
        RW2HDR(u1, "W2HDRIFT", references, dt, ft, st);
        Close(u1);
        note();
    }
    if (at(9) > 0 && open(u1, ".9")) {
        RW2MDR(u1, "W2MDRIFT", references, dt, ft, st);
        Close(u1);
        note();
    }
    if (failed) status = -10;
}

// Settles length and gravity, finds the reference file, opens the scratch KIN file, writes the
// head records, then lets RWRREF and RWREAD fill in the results and ends with IEND. slot is 1 on
// every return, failures included, so callers must look at status.
void RWCONV(std::string_view prefix, std::string_view name, std::int32_t& slot, std::int32_t& status) {
    slot = 1;
    status = 0;
    float dtol = 0, ftol = 0, rho = 0;
    DAGERC("TOLER DIR DEG", dtol);
    DAGERC("TOLERANCE FR", ftol);
    DAGERC("WATER DENSITY", rho);

    // The characteristic length and gravity of the geometry file, else the stored settings.
    float g = 0, length = 0;
    int io = 0;
    // A geometry file that does not open is no error: the stored settings are used instead.
    RwOpenOld(kUnit, prefix, name, ".GDF", io);
    bool from_file = false;
    if (io == 0) {
        std::string title;
        int st = recio::read_line(kUnit, title);
        float l2 = 0, g2 = 0;
        if (st == 0) st = recio::read_list(kUnit, {{l2}, {g2}});
        // Values that read but are unusable end the conversion, while a line that does not read
        // only gives a warning and falls back to the settings. Both values must be above 0 because
        // the scaling divides by them.
        if (st == 0 && !(std::isfinite(g2) && g2 > 0.0f && std::isfinite(l2) && l2 > 0.0f)) {
            recio::Inquiry q;
            // The name is asked for before the close, while the unit is still connected to the
            // file.
            recio::inquire_unit(kUnit, q);
            Close(kUnit);
            MSGPUT("The WAMIT geometry file gives a characteristic length or a gravity");
            MSGPUT("that is not a number above 0 (line 2: $$$$$$$$G$$$ $$$$$$$$G$$$):");
            MSGFRE(l2);
            MSGFRE(g2);
            std::string p = q.name;
            p.resize(90, ' ');
            MSGPUT(p);
            MSGUSE(2);
            status = -1;
            return;
        }
        if (st == 0) {
            g = g2;
            length = l2;
            from_file = true;
        } else {
            recio::Inquiry q;
            recio::inquire_unit(kUnit, q);
            MSGPUT("Line 2 of the WAMIT geometry file does not hold the length and the gravity:");
            std::string p = q.name;
            p.resize(90, ' ');
            MSGPUT(p);
            MSGUSE(1);
        }
        Close(kUnit);
    }
    MSGPUT(" ");
    if (from_file) {
        MSGPUT("Gravity and characteristic length read from WAMIT files.");
    } else {
        DAGERC("GRAVITY", g);
        std::int32_t n = 0, st = 0;
        float values[1] = {0.0f};
        DAGERA("CHAR LENGTH", 1, 1, n, values, st);
        length = values[0];
        MSGPUT("Default values for gravity and characteristic length used.");
    }
    MSGPUT("Gravity:               $$$$$$$$G$$$");
    MSGPUT("Characteristic length: $$$$$$$$G$$$");
    MSGPUT("Water density:         $$$$$$$$G$$$");
    MSGFRE(g);
    MSGFRE(length);
    MSGFRE(rho);
    MSGUSE(0);

    // The reference file.
    std::int32_t iop[16] = {1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    const char* found = nullptr;
    // The first file that opens stays open on kUnit for RWRREF. The order agrees with RWREAD,
    // which also puts .3 before .2.
    for (const char* ext : {".3", ".2", ".4"}) {
        RwOpenOld(kUnit, prefix, name, ext, io);
        if (io == 0) {
            found = ext;
            break;
        }
    }
    if (!found) {
        std::string path(90, ' ');
        FILNAM(Trim(prefix), Trim(name), ".4", path);
        Say({"Error locating WAMIT results file:", path, "Transfer of data requires that FORCES or MOTIONS exist"}, 2);
        status = -1;
        return;
    }
    if (std::string_view(found) == ".3") {
        iop[1] = 0;
        iop[2] = 1;
    } else if (std::string_view(found) == ".2") {
        iop[1] = 1;
        iop[2] = 0;
    }

    std::string word = "SCRATCH";
    // word carries the open mode in and the outcome back, so it has to be a variable and is
    // compared with ERROR afterwards.
    OPEN73(1, "", "", ".KIN", word);
    if (Trim(word) == "ERROR") {
        Close(kUnit);
        Say({"Cannot open scratch KIN file"}, 2);
        status = -1;
        return;
    }
    // A step's status: negative fails the conversion, positive ends it with status 0.
    // A failure closes the scratch file again: nothing of a refused set stays attached.
    auto stop = [&](std::int32_t st) {
        if (st == 0) return false;
        if (st < 0) {
            DataAborted();
            Say({"The transfer of the WAMIT files is incomplete: nothing is stored."}, 2);
            status = -1;
            std::int32_t cs = 0;
            CLOS73(0, cs);
        }
        // True for a positive status too: the caller then returns with status still 0 and no
        // message.
        return true;
    };
    std::int32_t in = 1, out = 1, st = 0;
    OBCDIR(in, "OMBRIX", out, "OMBRIX", 0, st);
    if (!stop(st)) RIFDEF(st);
    if (st != 0) {
        Close(kUnit);
        stop(st);
        return;
    }
    // The first value of each list is the record's own length and must agree with the number of
    // words given.
    auto put = [&](std::string_view type, std::initializer_list<float> words) {
        std::vector<float> w(words);
        std::int32_t n = static_cast<std::int32_t>(w.size()), ndim = n, ps = 0;
        PRES73(type, n, w.data(), ndim, ps);
        return ps;
    };
    // The resize fills the words after the seventh with zeros, up to the 32 that the first word
    // announces.
    std::vector<float> body = {32, 1, length, 0, 0, 0, 1.0f};
    body.resize(32, 0.0f);
    std::int32_t ndim = 32;
    // Each record is written only if the one before it succeeded, so st ends up holding the first
    // status that was not 0.
    st = put("IDENT", {5, 1, 1, 0, 0});
    if (st == 0) st = put("WGLOBDEF", {5, g, rho, 0, 0});
    if (st == 0) st = put("WBODCON", {7, 1, 1, 1, 1, 1, 0});
    if (st == 0) PRES73("WBODY", 32, body.data(), ndim, st);
    if (st != 0) {
        Close(kUnit);
        stop(st);
        return;
    }
    std::int32_t references = 0;
    // Must run before RWREAD, whose writers match their lines against the lists made here. The
    // unit is closed before the status is tested, so it is free on either outcome.
    RWRREF(kUnit, dtol, ftol, references, st);
    Close(kUnit);
    if (stop(st)) return;
    const std::int32_t units[3] = {36, 37, 38};
    const float speed[2] = {0.0f, 0.0f};
    std::int32_t offset = 0;
    RWREAD(prefix, name, units, iop, 16, references, dtol, ftol, rho, g, length, 1.0f, speed, offset, st);
    if (stop(st)) return;
    // Written last, so the end record is there only when every step before it succeeded.
    st = put("IEND", {5, 2, 0, 0, 0});
    if (stop(st)) return;
    // The geometry file's values become the settings once the whole set has been read.
    if (from_file) {
        DACHRC("GRAVITY", g);
        std::int32_t ps = 0;
        DAPURA("CHAR LENGTH", 1, &length, 1, ps);
    }
}

}  // namespace quillane
