// statistics/response/crersp.cpp: the CREATE back ends of response spectra, co-spectra, the
// multi wave system form (CRERSP) and of short-term responses (CRESTR): the dialog's choices
// read and checked, then handed to RSCRSP, RSMSPC and STRESP per response variable.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "statistics/response/rspint.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

using namespace rsp;

// Upper limit on the count of any dialog item read through Count, and on the length of the
// spectrum range CRESTR builds.
constexpr std::int32_t kMostValues = 99999;
// Width of one wave spectrum entry. CRERSP reads its spectra at this width and CRESTR pads its
// generated names to it, while MultiSystems cuts the main one back to 8.
constexpr std::size_t kSpectrumName = 72;

// Returns void so that a caller can refuse and leave in one expression, as in "return Refuse(...),
// false".
void Refuse(std::string_view line, std::int32_t& status) {
    MSGPUT(line);
    MSGUSE(2);
    status = 1;
}

// The number of values of a dialog item; false (status 1) when the item cannot be read.
bool Count(std::string_view key, std::int32_t& count, std::int32_t& status) {
    std::int32_t length = 0, st = 0;
    count = 0;
    XSGSIZ(key, count, length, st);
    // Status 1 counts as an empty item, not as a failure: the caller sees count 0 and words its
    // own refusal.
    if (st == 1) count = 0;
    else if (st != 0) return void(status = 1), false;
    // The callers size vectors from this count, so it is bounded here, negative values included.
    count = std::clamp(count, 0, kMostValues);
    return true;
}

// The directions of "WavDir" (at least one), else status 1.
bool Directions(std::vector<float>& dirs, std::int32_t& status) {
    std::int32_t count = 0, st = 0;
    if (!Count("WavDir", count, status)) return false;
    // At least one element is allocated even for count 0. The read is then skipped, st stays 0 and
    // the refusal below is reached.
    dirs.assign(static_cast<std::size_t>(std::max(count, 1)), 0.0f);
    if (count > 0) XSGRVC("WavDir", dirs.data(), count, count, st);
    if (st != 0) return void(status = 1), false;
    if (count < 1) return Refuse("No wave directions selected.", status), false;
    dirs.resize(static_cast<std::size_t>(count));
    return true;
}

// n texts of the item, each blank-padded to length.
bool Texts(std::string_view key, std::int32_t n, std::size_t length, std::vector<std::string>& out) {
    out.clear();
    if (n < 1) return true;
    // One flat buffer holds all the texts side by side: with n = 3 and length 8 it has 24
    // characters and the third text starts at offset 16.
    std::string area(static_cast<std::size_t>(n) * length, ' ');
    std::int32_t count = 0, st = 0;
    XSGTVC(key, area, n, count, st, static_cast<std::int32_t>(length));
    // Statuses -4 and -5 are tolerated and what was read is kept; any other negative status fails
    // the item.
    if (st < 0 && st != -4 && st != -5) return false;
    // Bounding by n keeps each substr inside the buffer. The list may still come out shorter than
    // n, so callers use its size or fill it up.
    count = std::clamp(count, 0, n);
    for (std::int32_t i = 0; i < count; ++i) out.push_back(area.substr(static_cast<std::size_t>(i) * length, length));
    return true;
}

// "NONE" needs no lookup. Otherwise the CommonData object must live across the EFEXIS call, since
// spreading functions are kept in "Common Data", not in the current directory.
bool SpreadingExists(std::string_view name) {
    if (IsNone(name)) return true;
    CommonData common;
    return EFEXIS("FUN.NAM", " ", Padded(Trim(name), 8));
}

void NoSpreading(std::string_view name, std::int32_t& status) {
    MSGPUT("Wave spreading function");
    MSGATX(1, Trim(name));
    MSGATX(1, "does not exist.");
    MSGUSE(2);
    status = 1;
}

// "WavSpr", checked to exist unless "NONE".
bool Spreading(std::string& name, std::int32_t& status) {
    // The size of the string on entry tells the reading routine the declared length, so it is set
    // to 8 blanks first.
    name.assign(8, ' ');
    std::int32_t st = 0;
    XSGTXT("WavSpr", name, st);
    if (st != 0 && st != -4) return void(status = 1), false;
    if (!SpreadingExists(name)) return NoSpreading(name, status), false;
    return true;
}

// The response variables of "ResNam": their count, at least one, else status 1.
bool Responses(std::int32_t& count, std::int32_t& status) {
    if (!Count("ResNam", count, status)) return false;
    if (count < 1) return Refuse("No response variable is selected.", status), false;
    return true;
}

// The index counts from 1, as the loops of the callers do. Status -4 is accepted along with 0.
bool Response(std::int32_t index, std::string& name) {
    name.assign(8, ' ');
    std::int32_t st = 0;
    XSGTV1("ResNam", index, name, st);
    return st == 0 || st == -4;
}

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The multi wave system form: the first direction and first spectrum of the dialog make the main
// system, and the "WavDO", "WavSO" and "WaveSFO" items give the further ones by position.
// Everything is checked before the first RSMSPC call, so a refusal stores nothing. CRERSP has
// already ensured that dirs and spectra are not empty.
void MultiSystems(const std::vector<float>& dirs, const std::vector<std::string>& spectra,
                  std::string_view spreading, float tolerance, std::int32_t& status) {
    std::int32_t nres = 0, st = 0;
    if (!Responses(nres, status)) return;
    const std::string main_spectrum = spectra[0].substr(0, 8);
    const float main_direction = dirs[0];
    std::string first;
    if (!Response(1, first)) return void(status = 1);
    static Lists lists;
    // The transfer function directions come from the first response variable alone; its list
    // serves the check of the secondary directions for the whole command.
    if (!ReadLists(first, lists)) return void(status = 1);

    std::int32_t nother = 0;
    if (!Count("WavDO", nother, status)) return;
    std::vector<float> others(static_cast<std::size_t>(std::max(nother, 1)));
    if (nother > 0) XSGRVC("WavDO", others.data(), nother, nother, st);
    if (st < 0) return void(status = 1);
    if (nother < 1) {
        MSGPUT("No secondary wave spectrum given");
        MSGPUT("Operation terminated");
        MSGUSE(2);
        return void(status = 1);
    }
    others.resize(static_cast<std::size_t>(nother));
    for (float d : others) {
        float nearest = tolerance;
        if (lists.ndir > 0) {
            nearest = std::numeric_limits<float>::max();
            // Smallest distance to a listed direction. With directions 0, 45 and 90 and a
            // tolerance of 0.5, 45.3 is 0.3 away and passes, while 50 is 5 away and is refused.
            for (std::int32_t i = 0; i < lists.ndir; ++i) nearest = std::min(nearest, std::fabs(d - lists.dir[i]));
        }
        if (lists.ndir == 0 || nearest > tolerance) {
            char field[32];
            // Eight characters, to fill the eight $ signs of the message: 45.3 becomes "45.30"
            // with three leading blanks.
            std::snprintf(field, sizeof field, "%8.2f", static_cast<double>(d));
            MSGPUT("Direction $$$$$$$$ is not the list");
            MSGFTX(field);
            MSGPUT("Operation terminated");
            MSGUSE(2);
            return void(status = 1);
        }
    }
    std::vector<std::string> other_spectra, other_spreading;
    if (!Texts("WavSO", nother, 8, other_spectra) || !Texts("WaveSFO", nother, 8, other_spreading))
        return void(status = 1);
    // RSMSPC takes nother entries from each array, so short lists are filled up: a missing
    // spectrum becomes blank, a missing spreading function "NONE".
    other_spectra.resize(static_cast<std::size_t>(nother), std::string(8, ' '));
    other_spreading.resize(static_cast<std::size_t>(nother), Padded("NONE", 8));
    for (auto& s : other_spectra) s = Upper(s);
    for (auto& s : other_spreading) {
        s = Upper(s);
        if (!SpreadingExists(s)) return NoSpreading(s, status);
    }
    std::int32_t last = 0;
    for (std::int32_t r = 1; r <= nres; ++r) {
        std::string name;
        if (!Response(r, name)) {
            // An unreadable name marks the command as refused, yet the remaining variables are
            // still computed.
            status = 1;
            continue;
        }
        RSMSPC(name, main_direction, main_spectrum, spreading, nother, others.data(), other_spectra.data(),
               other_spreading.data(), last);
    }
    if (last != 0) status = 1;
}

}  // namespace

void CRERSP(std::string_view action, std::int32_t& status) {
    status = 0;
    const Tolerances tol = ReadTolerances();
    std::vector<float> dirs;
    if (!Directions(dirs, status)) return;
    std::int32_t nspec = 0;
    if (!Count("WavSpc", nspec, status)) return;
    std::vector<std::string> spectra;
    if (!Texts("WavSpc", nspec, kSpectrumName, spectra)) return void(status = 1);
    if (spectra.empty()) return Refuse("No wave spectra selected.", status);
    std::string spreading;
    if (!Spreading(spreading, status)) return;
    const std::int32_t ndir = static_cast<std::int32_t>(dirs.size());
    const std::int32_t ns = static_cast<std::int32_t>(spectra.size());

    std::int32_t last = 0;
    // The action is matched by substring, "RCS" before "RSM"; anything else takes the plain
    // response spectrum branch.
    if (action.find("RCS") != std::string_view::npos) {
        std::string r1(8, ' '), r2(8, ' ');
        std::int32_t s1 = 0, s2 = 0;
        XSGTXT("Resp1", r1, s1);
        XSGTXT("Resp2", r2, s2);
        if (s1 < 0 && s1 != -4) return void(status = 1);
        if (s2 < 0 && s2 != -4) return void(status = 1);
        RSCRSP(2, r1, r2, ndir, ns, dirs.data(), spectra.data(), spreading, last);
    } else if (action.find("RSM") != std::string_view::npos) {
        return MultiSystems(dirs, spectra, spreading, tol.direction, status);
    } else {
        std::int32_t nres = 0;
        if (!Responses(nres, status)) return;
        // Both counters are noted before the loop, so that only a change made during this command
        // stops it.
        const std::uint64_t full_before = DsDirectoryFullCount();
        const std::uint64_t writes_failed = DsWriteFailures();
        for (std::int32_t r = 1; r <= nres; ++r) {
            std::string name;
            if (!Response(r, name)) continue;
            RSCRSP(1, name, " ", ndir, ns, dirs.data(), spectra.data(), spreading, last);
            // A failed write ends the loop at once, before the full-directory test, so no count of
            // skipped variables is given for it.
            if (DsWriteFailures() != writes_failed) break;
            if (DsDirectoryFullCount() != full_before) {
                // If the directory fills at variable 2 of 5, the message reports 3 left out; at
                // the last variable nothing is left, so there is no message.
                if (r < nres) {
                    MSGPUT("No response spectra are created for the $$$$$ response variables after " +
                           std::string(Trim(name)) + ".");
                    MSGFIN(nres - r);
                    MSGUSE(2);
                }
                break;
            }
        }
    }
    if (last != 0) status = 1;
}

// The spectra are not picked from a list but named by prefix and number: prefix "WS" with MinS 1
// and MaxS 3 gives WS1, WS2 and WS3.
void CRESTR(std::string_view action, std::int32_t& status) {
    (void)action;
    status = 0;
    std::vector<float> dirs;
    if (!Directions(dirs, status)) return;
    std::string prefix(4, ' ');
    std::int32_t min_s = 0, max_s = 0, st = 0;
    XSGTXT("Prefix", prefix, st);
    if (st != 0 && st != -4) return void(status = 1);
    XSGINT("MinS", min_s, st);
    if (st != 0) return void(status = 1);
    XSGINT("MaxS", max_s, st);
    if (st != 0) return void(status = 1);
    if (min_s > max_s) return Refuse("No wave spectra selected.", status);
    const std::string stem(Trim(prefix));
    // Names are looked up on 8 characters: a longer one would find another spectrum.
    const std::string longest = stem + std::to_string(max_s);
    // Prefix "SPEC" with MaxS 12345 makes 9 characters and is refused. The test also holds max_s
    // to 8 digits, so the counter of the naming loop below cannot overflow.
    if (longest.size() > 8) {
        MSGPUT("Wave spectrum name");
        MSGATX(1, longest);
        MSGATX(1, "is longer than 8 characters.");
        MSGPUT("Operation terminated");
        MSGUSE(2);
        return void(status = 1);
    }
    // Computed in 64 bits because the difference of two 32-bit numbers can overflow. Both ends
    // count: 1 to 99999 is accepted, 0 to 99999 is one too many. Testing before the loop bounds
    // the list of names.
    if (static_cast<std::int64_t>(max_s) - min_s + 1 > kMostValues) {
        MSGPUT("At most 99999 wave spectra can be selected.");
        MSGPUT("Operation terminated");
        MSGUSE(2);
        return void(status = 1);
    }
    std::vector<std::string> names;
    for (std::int32_t k = min_s; k <= max_s; ++k) names.push_back(Padded(stem + std::to_string(k), kSpectrumName));
    std::string spreading;
    if (!Spreading(spreading, status)) return;
    std::int32_t nres = 0;
    if (!Responses(nres, status)) return;
    std::int32_t last = 0;
    // The spectra read and their moments kept once for all the variables of the command.
    SeaMoments moments;
    for (std::int32_t r = 1; r <= nres; ++r) {
        std::string name;
        if (!Response(r, name)) continue;
        STRESP(name, static_cast<std::int32_t>(dirs.size()), static_cast<std::int32_t>(names.size()), dirs.data(),
               names.data(), spreading, last, &moments);
    }
    if (last != 0) status = 1;
}

}  // namespace quillane
