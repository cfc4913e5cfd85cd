// import/wamit/rwwrite.cpp: the record writers of the WAMIT conversion: excitation forces and
// motions (RW1EXF, RW1MOT), added mass and damping (RW1MAT), panel pressures (RW1PAP), field
// points, fluid pressures and velocities (RWFKPT, RWFLPR, RWFLVE) and mean drift (RW2HDR,
// RW2MDR). Each reads its file line by line and writes each record as soon as it is complete.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "import/wamit/wamit.h"
#include "import/wamit/wamitint.h"
#include "interface_file/library/library.h"
#include "support/matlib/matlib.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using wamit::Aborted;
using wamit::Group;
using wamit::LimitGuard;
using wamit::Lines;
using wamit::ModeGuard;

// The result reference number of a line's heading (degrees) and period; false after the
// matching message and the line that gave it (the caller adds its own).
bool Match(const Lines& lines, float beta, float period, float dtol, float ftol, std::int32_t& reference) {
    // The heading goes to RWMTCH in radians and the period as an angular frequency. A status of
    // zero leaves the matched number in reference; a nonzero one builds the message and returns
    // false.
    std::int32_t st = 0;
    RWMTCH(0, ANGCNV("D2R", beta), OMGPER(period), reference, dtol, ftol, st);
    if (st == 0) return true;
    MSGPUT("Line $$$$$$$$$$: heading $$$$$$$$G$$$ degrees, period $$$$$$$$G$$$ s,");
    MSGPUT("not in the reference file (.3, .2 or .4); file:");
    // The values fill the $ fields in the order of the text: line number, heading, period. The
    // line number is 64-bit, so it is capped at INT32_MAX before it is narrowed.
    MSGFIN(static_cast<std::int32_t>(std::min<std::int64_t>(lines.line(), INT32_MAX)));
    MSGFRE(beta);
    MSGFRE(period);
    std::string p = lines.path();
    p.resize(90, ' ');
    MSGPUT(p);
    MSGUSE(2);
    return false;
}

// PRES73 takes its dimension by reference, so it gets a copy and the caller's n stays as it was. A
// negative status is a failure; zero and positive ones pass.
bool Put(std::string_view type, float* words, std::int32_t n) {
    std::int32_t ndim = n, st = 0;
    PRES73(type, n, words, ndim, st);
    return st >= 0;
}

// What the lines of a file cover: the elements (the (I, J) of ".1", the modes or points of the
// other files) of each group of lines with one result reference, and the references of the
// conversion they reach: the periods of the reference file for ".1", its (period, heading)
// pairs for the others. A file cut at a line end reads as a shorter file; only a group without
// elements that the others hold (for the pairs: a last group with fewer than the group before
// it), or a reference without lines, shows the cut. Elements from the size given on count for
// the references only.
class Coverage {
public:
    // One slot more than there are modes, so that a mode number is its own index and slot 0 stays
    // free.
    static constexpr std::size_t kModeSlots = 301;   // modes 1 to 300 (ModeGuard's limit)
    // grid: references are (period, heading) pairs; what: the elements' name in the messages.
    Coverage(std::size_t elements, bool grid, std::string_view what = "elements (I, J)")
        : grid_(grid), what_(what), in_group_(elements, 0), in_file_(elements, 0),
          seen_((grid ? wamit::S().directions.size() : 1) * wamit::S().frequencies.size() + 1, 0) {}
    // A group is a run of consecutive lines with one reference. Coming back to an earlier
    // reference opens a new group: references 1, 2, 1 give three groups, and for ".1" the third
    // must again hold the full element count.
    void Add(std::int32_t reference, std::size_t element, float period, float heading, std::int64_t line) {
        if (groups_.empty() || reference != groups_.back().reference) {
            // Clears just the flags the last group set, so a new group costs as much as the
            // elements it had, not the size of in_group_, which can be kMaxPoint + 1 or modes
            // squared.
            for (std::size_t e : touched_) in_group_[e] = 0;
            touched_.clear();
            groups_.push_back({reference, period, heading, line, 0});
        }
        // References count from 1 and seen_[0] is unused, which is why Complete starts at begin()
        // + 1. A number outside the table is ignored here, though its group is still recorded.
        if (reference >= 1 && static_cast<std::size_t>(reference) < seen_.size()) seen_[static_cast<std::size_t>(reference)] = 1;
        if (element >= in_group_.size()) return;
        // A repeated element counts once in its group, so duplicate lines cannot hide a missing
        // one.
        if (!in_group_[element]) {
            in_group_[element] = 1;
            touched_.push_back(element);
            ++groups_.back().elements;
        }
        // elements_ becomes the number of different elements over the whole file, the count that
        // the groups of a ".1" file are held against.
        if (!in_file_[element]) {
            in_file_[element] = 1;
            ++elements_;
        }
    }
    // True when every group holds every element of the file and every reference has lines;
    // else false after the message naming the file.
    bool Complete(const Lines& lines) const {
        // A single group has nothing to be compared with; whether the file stopped early then
        // shows in the check of the references below.
        if (grid_ && groups_.size() >= 2) {
            // Only the last group can be cut: it holds fewer modes (points) than the one before.
            const Block& g = groups_.back();
            // The measure is the group just before the last, not the largest in the file, so pairs
            // that differ in size earlier on are accepted.
            const std::int32_t before = groups_[groups_.size() - 2].elements;
            if (g.elements < before) {
                MSGPUT("The lines of the period $$$$$$$$G$$$ s, heading $$$$$$$$G$$$ degrees,");
                MSGPUT("from line $$$$$$$$$$, hold $$$$$$ of the $$$$$$ " + std::string(what_) + " of the pair before:");
                MSGPUT("the file may be cut short, in file:");
                MSGFRE(g.period);
                MSGFRE(g.heading);
                MSGFIN(static_cast<std::int32_t>(std::min<std::int64_t>(g.line, INT32_MAX)));
                MSGFIN(g.elements);
                MSGFIN(before);
                return Name(lines);
            }
        }
        // Does nothing for grids. For ".1" each group must equal the union: if one period holds 36
        // elements and another 30 of the same ones, elements_ is 36 and the second is reported as
        // 30 of 36.
        for (const Block& g : groups_) {
            if (grid_ || g.elements == elements_) continue;
            MSGPUT("The lines of the period $$$$$$$$G$$$ s from line $$$$$$$$$$ hold $$$$$$ of the");
            MSGPUT("$$$$$$ " + std::string(what_) + " of the other periods: the file may be cut short, in file:");
            MSGFRE(g.period);
            MSGFIN(static_cast<std::int32_t>(std::min<std::int64_t>(g.line, INT32_MAX)));
            MSGFIN(g.elements);
            MSGFIN(elements_);
            return Name(lines);
        }
        const auto missing = static_cast<std::int32_t>(std::count(seen_.begin() + 1, seen_.end(), 0));
        if (missing == 0) return true;
        // Turns the first missing reference into a zero-based index in which the frequency varies
        // fastest. With 2 frequencies and 2 headings, missing reference 3 gives first = 2, so
        // frequency index 2 % 2 = 0 and heading index 2 / 2 = 1.
        const auto first = static_cast<std::size_t>(std::find(seen_.begin() + 1, seen_.end(), 0) - seen_.begin()) - 1;
        const std::vector<float>& frequencies = wamit::S().frequencies;
        // OMGPER serves both ways: Match uses it from period to frequency, here it goes from
        // frequency back to period.
        const float period = OMGPER(frequencies[first % frequencies.size()]);
        if (grid_) {
            MSGPUT("No lines for the period $$$$$$$$G$$$ s, heading $$$$$$$$G$$$ degrees");
            MSGPUT("of the reference file (.3, .2 or .4): $$$$$$ of its $$$$$$");
            MSGPUT("(period, heading) pairs are missing; the file ends at line $$$$$$$$$$");
            MSGPUT("(it may be cut short), in file:");
            MSGFRE(period);
            MSGFRE(ANGCNV("R2D", wamit::S().directions[first / frequencies.size()]));
        } else {
            MSGPUT("No lines for the period $$$$$$$$G$$$ s of the reference file (.3, .2 or .4):");
            MSGPUT("$$$$$$ of its $$$$$$ periods are missing (the file may be cut short), in file:");
            MSGFRE(period);
        }
        MSGFIN(missing);
        MSGFIN(static_cast<std::int32_t>(seen_.size() - 1));
        // Just the grid message has a field for the last line number; filling it for the other
        // text would leave a value without a field.
        if (grid_) MSGFIN(static_cast<std::int32_t>(std::min<std::int64_t>(lines.line(), INT32_MAX)));
        return Name(lines);
    }
private:
    // Ends the message begun by the caller with the file's path, padded or cut to 90 characters,
    // and returns false so that Complete can return its result directly.
    static bool Name(const Lines& lines) {
        std::string p = lines.path();
        p.resize(90, ' ');
        MSGPUT(p);
        MSGUSE(2);
        return false;
    }
    // One group: the period, heading and line number come from its first line, and elements counts
    // the different elements seen in it.
    struct Block {
        std::int32_t reference;
        float period, heading;
        std::int64_t line;
        std::int32_t elements;
    };
    bool grid_;
    // A view that owns nothing: the text passed to the constructor must outlive the object, as the
    // string literals used here do.
    std::string_view what_;
    std::vector<Block> groups_;
    std::vector<std::uint8_t> in_group_, in_file_, seen_;
    // The elements flagged in in_group_ for the current group. The two must change together, or a
    // flag would survive into the next group and its element would not be counted there.
    std::vector<std::size_t> touched_;
    std::int32_t elements_ = 0;
};

// Excitation forces and motions: one 16-word record per body and group of lines with the same
// result reference number.
void FirstOrder(std::int32_t unit, std::string_view quantity, std::string_view type, std::string_view what,
                float dtol, float ftol, std::int32_t& status) {
    status = 0;
    // Three scale factors, picked by Group(mode) - 1, so that forces and moments, or translations
    // and rotations, get their own.
    float f[3] = {0, 0, 0};
    RWDIMF("WAMIT-TO-DIM", quantity, 0.0f, f);
    std::int32_t bodies = 1, current = 0;
    bool collecting = false;
    // Mode m has its real part at 2 + 2m and its imaginary part at 3 + 2m, so mode 300 ends at
    // index 603 and 604 words are enough. The first four words stay unused.
    std::vector<float> buffer(604, 0.0f);
    auto write = [&] {
        float record[16];
        for (std::int32_t k = 1; k <= bodies; ++k) {
            record[0] = 16;
            record[1] = static_cast<float>(k);
            record[2] = static_cast<float>(current);
            record[3] = 1.0f;
            // Body k starts at 12k - 8: body 1 at 4 (mode 1) and body 2 at 16 (mode 7, 2 + 2 * 7).
            // Modes that had no line in the group go out as zeros.
            std::copy_n(buffer.begin() + (12 * k - 8), 12, record + 4);
            if (!Put(type, record, 16)) return false;
        }
        return true;
    };
    Lines lines(unit);
    ModeGuard guard(lines);
    LimitGuard limits(lines);
    Coverage coverage(Coverage::kModeSlots, true, "modes");
    for (;;) {
        float per = 0, beta = 0, mod = 0, pha = 0, re = 0, im = 0;
        std::int32_t mode = 0;
        const int st = lines.Read({{per}, {beta}, {mode}, {mod}, {pha}, {re}, {im}});
        if (st == recio::kEndOfFile) break;
        if (st == 0 && limits.Limit(per)) continue;
        // Stays 0 when the guard turns the mode down, because Match is then not called; the test
        // after the error branch relies on this to tell a skipped line from a matched one.
        std::int32_t reference = 0;
        if (st != 0 || (guard.Use(mode) && !Match(lines, beta, per, dtol, ftol, reference))) {
            Aborted(what, status);
            return;
        }
        if (reference == 0) continue;   // a mode passed over
        coverage.Add(reference, static_cast<std::size_t>(mode), per, beta, lines.line());
        // Six modes to a body, rounded up: mode 6 gives 1, mode 7 gives 2. The count only grows,
        // so a body once seen gets a record for the later references too.
        bodies = std::max(bodies, (mode + 5) / 6);
        // A change of reference means that the collected group is complete. It has to be written
        // before current takes the new number, since write stamps the records with current.
        if (collecting && reference != current) {
            if (!write()) {
                Aborted(what, status);
                return;
            }
            // Without the clearing, a mode absent from the new group would carry the value of the
            // previous one.
            std::fill(buffer.begin(), buffer.end(), 0.0f);
        }
        collecting = true;
        current = reference;
        const float g = f[Group(mode) - 1];
        // A mode given twice within a group keeps its last values.
        buffer[static_cast<std::size_t>(2 + 2 * mode)] = re * g;
        buffer[static_cast<std::size_t>(3 + 2 * mode)] = im * g;
    }
    // The last group has no following line to trigger its writing, so it is written here, and just
    // when the coverage holds. Records of earlier groups are already in the library when this
    // check fails.
    if (!coverage.Complete(lines) || (collecting && !write())) Aborted(what, status);
}

}  // namespace

void RW1EXF(std::int32_t unit, std::int32_t, float dtol, float ftol, std::int32_t& status) {
    FirstOrder(unit, "FORCE", "W1EXFORC", "excitation forces from WAMIT files.", dtol, ftol, status);
}

void RW1MOT(std::int32_t unit, std::int32_t, float dtol, float ftol, std::int32_t& status) {
    FirstOrder(unit, "MOTION", "W1MOTION", "motions from WAMIT files.", dtol, ftol, status);
}

void RW1MAT(std::int32_t unit, std::string_view type, std::int32_t, float dtol, float ftol,
            std::int32_t& status) {
    status = 0;
    constexpr std::size_t kModes = kWamitMaxModes;
    std::vector<float> ma(kModes * kModes, 0.0f), mb(kModes * kModes, 0.0f);
    // One-based (i, j) to a column-major index: i runs fastest, and columns lie kModes apart.
    auto at = [](std::int32_t i, std::int32_t j) { return static_cast<std::size_t>(i - 1) + kModes * static_cast<std::size_t>(j - 1); };
    float fa[3] = {0, 0, 0};
    RWDIMF("WAMIT-TO-DIM", "ADDED-MASS", 0.0f, fa);
    // running numbers the records through the whole file and does not restart for a new reference.
    // Two bodies give 2 * 2 pairs times two matrices, 8 records, so the second reference starts at
    // 9.
    std::int32_t running = 1, bodies = 1, current = 0;
    bool collecting = false;
    const std::string_view what = "matrix data from WAMIT files.";
    auto write = [&] {
        float record[42];
        for (std::int32_t r = 1; r <= bodies; ++r)
            for (std::int32_t s = 1; s <= bodies; ++s)
                for (int kind = 0; kind < 2; ++kind) {
                    // Added mass comes first, then damping, for each body pair; word 5 tells them
                    // apart, 12 for ma and 21 for mb.
                    const std::vector<float>& m = kind == 0 ? ma : mb;
                    record[0] = 42;
                    record[1] = static_cast<float>(running++);
                    record[2] = static_cast<float>(s);
                    record[3] = static_cast<float>(r);
                    record[4] = static_cast<float>(current);
                    record[5] = kind == 0 ? 12.0f : 21.0f;
                    // The 6 by 6 block of row body r and column body s fills words 6 to 41, with
                    // the row index fastest: i = j = 1 lands at 6, and i = j = 6 at 5 + 6 + 30 =
                    // 41.
                    for (std::int32_t j = 1; j <= 6; ++j)
                        for (std::int32_t i = 1; i <= 6; ++i)
                            record[5 + i + 6 * (j - 1)] = m[at(6 * (r - 1) + i, 6 * (s - 1) + j)];
                    if (!Put(type, record, 42)) return false;
                }
        return true;
    };
    Lines lines(unit);
    ModeGuard guard(lines);
    Coverage coverage(kModes * kModes, false);
    std::vector<std::size_t> set;   // elements of ma and mb set for the frequency being collected
    bool limits_said = false;
    for (;;) {
        float per = 0, a = 0, b = 0;
        std::int32_t i = 0, j = 0;
        std::size_t count = 0;
        // A limit line (period below the tolerance) holds four values, any other line five.
        const int st = lines.Read({{per}, {i}, {j}, {a}, {b}}, &count, 4);
        if (st == recio::kEndOfFile) break;
        if (st != 0) return Aborted(what, status);
        if (per < ftol) {
            // The damping field may be absent on a limit line, so it is set to zero whether or not
            // a fifth value was read.
            b = 0.0f;
            if (!limits_said) {
                limits_said = true;
                MSGPUT("Zero- and infinite-frequency added mass read: the limit values of .1 not stored.");
                MSGUSE(0);
            }
        } else if (count < 5) {
            // Read was told to accept four values, so a normal line without its damping gets this
            // far and has to be refused here.
            lines.Refuse("Line $$$$$$$$$$ holds fewer values than it should, in file:");
            return Aborted(what, status);
        }
        if (!guard.Use(i) || !guard.Use(j)) continue;
        // A normal period becomes a frequency. A period from 0 up to the tolerance gives -1, the
        // mark for infinite frequency, and a negative period gives 0, zero frequency: 0.0 becomes
        // -1 and -1.0 becomes 0.
        const float omega = per > ftol ? OMGPER(per) : per >= 0.0f ? -1.0f : 0.0f;
        const int gi = Group(i), gj = Group(j);
        // The factor follows the kinds of both modes: 1 when both are in group 1, 3 when both are
        // in group 2, 2 for the coupling terms in either order.
        const int c = gi == 1 && gj == 1 ? 1 : gi == 2 && gj == 2 ? 3 : 2;
        float fb[3] = {0, 0, 0};
        // The damping factor depends on the frequency and is fetched for each line, while the
        // added mass factors are fetched once before the loop.
        RWDIMF("WAMIT-TO-DIM", "ADDED-DAMP", omega, fb);
        std::int32_t reference = 0, ms = 0;
        RWMTCH(2, 0.0f, omega, reference, dtol, ftol, ms);
        if (ms != 0) return Aborted(what, status);
        if (collecting && reference != current) {
            if (!write()) return Aborted(what, status);
            // Only the elements set since the last clear are not zero.
            for (std::size_t e : set) ma[e] = mb[e] = 0.0f;
            set.clear();
        }
        collecting = true;
        current = reference;
        // Limit lines stay out of the coverage, which compares the ordinary periods of the
        // reference file; a limit often holds fewer elements or is missing.
        if (per > ftol) coverage.Add(reference, at(i, j), per, 0.0f, lines.line());
        // An element listed twice is just cleared twice. One left out of this list would leak its
        // value into the next frequency.
        set.push_back(at(i, j));
        ma[at(i, j)] = a * fa[c - 1];
        mb[at(i, j)] = b * fb[c - 1];
        bodies = std::max(bodies, (i + 5) / 6);
    }
    if (!coverage.Complete(lines) || (collecting && !write())) Aborted(what, status);
}

// Checks the file without storing its pressures: each line must be readable and, unless it is a
// limit line, match a reference, and in the end the pairs must be covered.
void RW1PAP(std::int32_t unit, std::string_view, std::int32_t, float dtol, float ftol, std::int32_t& status) {
    status = 0;
    Lines lines(unit);
    LimitGuard limits(lines);
    Coverage coverage(0, true);   // the (period, heading) pairs only
    const std::string_view what = "panel pressures from WAMIT files.";
    for (;;) {
        float per = 0, beta = 0, mod = 0, pha = 0, re = 0, im = 0;
        std::int32_t panel = 0, mode = 0;
        const int st = lines.Read({{per}, {beta}, {panel}, {mode}, {mod}, {pha}, {re}, {im}});
        if (st == recio::kEndOfFile) break;
        if (st == 0 && limits.Limit(per)) continue;
        std::int32_t reference = 0;
        if (st != 0 || !Match(lines, beta, per, dtol, ftol, reference)) return Aborted(what, status);
        // The coverage was made with no elements, so element 0 is already out of range and the
        // line counts for its reference alone.
        coverage.Add(reference, 0, per, beta, lines.line());
    }
    if (!coverage.Complete(lines)) Aborted(what, status);
}

void RWFKPT(std::int32_t unit, std::int32_t& status) {
    status = 0;
    Lines lines(unit);
    ModeGuard guard(lines, "point", wamit::kMaxPoint);
    for (;;) {
        float x = 0, y = 0, z = 0;
        std::int32_t point = 0;
        const int st = lines.Read({{point}, {x}, {y}, {z}});
        // Points carry no period or heading, so there is no coverage check and the end of the file
        // is a plain success.
        if (st == recio::kEndOfFile) return;
        if (st == 0 && !guard.Use(point)) continue;
        // The coordinates are stored as read, without a scale factor.
        float record[5] = {5, static_cast<float>(point), x, y, z};
        if (st != 0 || !Put("WFKPOINT", record, 5)) {
            Aborted("fluid pressures from WAMIT files.", status);
            return;
        }
    }
}

void RWFLPR(std::int32_t unit, std::string_view type, std::int32_t references, float dtol, float ftol,
            std::int32_t& status) {
    // Works in two passes: the first finds the highest field point number to expect, which sizes
    // the table and separates field from surface points; the second stores the values.
    status = 0;
    const std::string_view what = "fluid pressures from WAMIT files.";
    float p[3] = {0, 0, 0}, m[3] = {0, 0, 0};
    RWDIMF("WAMIT-TO-DIM", "PRESSURE", 0.0f, p);
    RWDIMF("WAMIT-TO-DIM", "MOTION", 0.0f, m);
    struct Line {
        float per = 0, beta = 0, mod = 0, pha = 0, re = 0, im = 0;
        std::int32_t point = 0;
    };
    auto read = [](Lines& lines, Line& l) {
        return lines.Read({{l.per}, {l.beta}, {l.point}, {l.mod}, {l.pha}, {l.re}, {l.im}});
    };
    // The last point of the file: points above it are surface points.
    std::int32_t last = 0;
    {
        Lines first(unit);
        Line l;
        int st = 0;
        // Later lines replace earlier ones, so last is the point of the final line within 1 to
        // kMaxPoint, by position in the file and not by size.
        while ((st = read(first, l)) == 0)
            if (l.point >= 1 && l.point <= wamit::kMaxPoint) last = l.point;
        if (st != recio::kEndOfFile) {
            Aborted(what, status);
            return;
        }
    }
    // The first pass left the unit at its end; without the rewind the second reader would find no
    // lines.
    recio::rewind(unit);
    std::int32_t ps = 0;
    // Sized for every reference at once: a table extended one reference at a time is rewritten
    // each time.
    const std::int32_t fluid[3] = {std::max(references, 1), std::max(last, 1), 0}, surface[3] = {-1, 1, 0};
    // The dimensions are at least 1, even when there are no references or the file has no field
    // point.
    PTAB73(type, fluid, 2, ps);
    PTAB73("WSURFACE", surface, 2, ps);
    constexpr std::size_t kTriples = 338;
    std::vector<float> triples;
    triples.reserve(3 * kTriples);
    std::int32_t sequence = 1;
    Lines lines(unit);
    ModeGuard guard(lines, "point", wamit::kMaxPoint);
    LimitGuard limits(lines);
    Coverage coverage(wamit::kMaxPoint + 1, true, "points");
    for (;;) {
        Line l;
        const int st = read(lines, l);
        if (st == recio::kEndOfFile) break;
        // The guard sees field points only. A surface point, numbered above last, must bypass it,
        // as its number may exceed kMaxPoint.
        if (st == 0 && (limits.Limit(l.per) || (l.point <= last && !guard.Use(l.point)))) continue;
        std::int32_t reference = 0;
        if (st != 0 || !Match(lines, l.beta, l.per, dtol, ftol, reference)) {
            Aborted(what, status);
            return;
        }
        // Point numbers above kMaxPoint fall outside the element table and so count for the
        // reference alone.
        coverage.Add(reference, l.point > 0 ? static_cast<std::size_t>(l.point) : 0, l.per, l.beta, lines.line());
        if (l.point <= last) {
            // Words 1 and 2, reference and point, are the keys by which RWFLVE finds this record
            // again. Words 6 to 11 are zero until it puts the velocities there.
            float record[12] = {12, static_cast<float>(reference), static_cast<float>(l.point), 1.0f,
                                l.re * p[0], l.im * p[0], 0, 0, 0, 0, 0, 0};
            if (!Put(type, record, 12)) {
                Aborted(what, status);
                return;
            }
            continue;
        }
        // Surface points are renumbered from 1, so last + 1 becomes 1, and are scaled as motions,
        // not as pressures.
        triples.insert(triples.end(), {static_cast<float>(l.point - last), l.re * m[0], l.im * m[0]});
        if (triples.size() == 3 * kTriples) {
            // Eight leading words and 338 triples make 3 * 338 + 8 = 1022 words, the length that
            // word 0 states.
            std::vector<float> record = {static_cast<float>(3 * kTriples + 8), static_cast<float>(reference),
                                         static_cast<float>(sequence++), 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
            record.insert(record.end(), triples.begin(), triples.end());
            Put("WSURFACE", record.data(), static_cast<std::int32_t>(record.size()));
            triples.clear();
        }
    }
    PTCL73(type, ps);
    if (!coverage.Complete(lines)) Aborted(what, status);
}

void RWFLVE(std::int32_t unit_x, std::int32_t unit_y, std::int32_t unit_z, std::string_view type,
            std::int32_t, float dtol, float ftol, std::int32_t& status) {
    // Reads the three files in step, one line from each per turn, with the x file leading. It adds
    // velocities to records that RWFLPR stored under the same type, so the pressures have to be
    // written first.
    status = 0;
    const std::string_view what = "fluid velocities from WAMIT files.";
    Lines lx(unit_x), ly(unit_y), lz(unit_z);
    ModeGuard guard(lx, "point", wamit::kMaxPoint);
    LimitGuard limits(lx);
    Coverage coverage(wamit::kMaxPoint + 1, true, "points");
    float p2 = 0, b2 = 0, m2 = 0, ph2 = 0, re2 = 0, im2 = 0;
    std::int32_t pt2 = 0;
    auto read_other = [&](Lines& l) { return l.Read({{p2}, {b2}, {pt2}, {m2}, {ph2}, {re2}, {im2}}); };
    for (;;) {
        float per = 0, beta = 0, mod = 0, pha = 0, re = 0, im = 0;
        std::int32_t point = 0;
        int st = lx.Read({{per}, {beta}, {point}, {mod}, {pha}, {re}, {im}});
        if (st == recio::kEndOfFile) {
            // The y and z files end with the x file, and the x file covers the grid.
            for (Lines* l : {&ly, &lz}) {
                // End of file is the one good answer here. A line that still reads well is surplus
                // and gets its own message; it stops the conversion just as a read error does.
                st = read_other(*l);
                if (st == 0) l->Refuse("Line $$$$$$$$$$ lies beyond the lines of the .7x file, in file:");
                if (st != recio::kEndOfFile) return Aborted(what, status);
            }
            if (!coverage.Complete(lx)) Aborted(what, status);
            return;
        }
        if (st != 0) return Aborted(what, status);
        const float omega = OMGPER(per);
        float v[3] = {0, 0, 0};
        RWDIMF("WAMIT-TO-DIM", "VELOCITY", omega, v);
        std::int32_t reference = 0;
        const bool limit = limits.Limit(per);
        if (!limit && !Match(lx, beta, per, dtol, ftol, reference)) return Aborted(what, status);
        const std::int32_t keys[2] = {reference, point};
        float record[12] = {};
        // gs starts at 1, "not found", so that a line for which GRES73 is not called is passed
        // over like a point without a record.
        std::int32_t n = 0, gs = 1;
        if (!limit && point >= 1 && point <= wamit::kMaxPoint) GRES73(type, n, keys, 2, record, 12, gs);
        if (gs < 0) return Aborted(what, status);
        // A point without its pressure record: the line is passed over (its y and z lines too).
        const bool found = !limit && gs == 0 && guard.Use(point);
        // Multiplies the complex value by i and the factor: (re + i im) * i = -im + i re. A line
        // with 3 and 4 gives -4 * v[0] and 3 * v[0].
        record[6] = -im * v[0];
        record[7] = re * v[0];
        if (!limit) coverage.Add(reference, point > 0 ? static_cast<std::size_t>(point) : 0, per, beta, lx.line());
        for (Lines* l : {&ly, &lz}) {
            // The y and z lines are read even when the point is to be passed over; skipping them
            // would pair later x lines with the wrong ones.
            st = read_other(*l);
            if (st == recio::kEndOfFile)
                l->Refuse("The file ends at line $$$$$$$$$$, before the lines of the .7x file do, in file:");
            if (st != 0) return Aborted(what, status);
            // The components take two words each: x in 6 and 7, y in 8 and 9, z in 10 and 11.
            const std::size_t w = l == &ly ? 8 : 10;
            record[w] = -im2 * v[0];
            record[w + 1] = re2 * v[0];
        }
        if (!found) continue;
        std::int32_t count = 12, ps = 0;
        // Words 0 to 5 still hold what GRES73 fetched, so writing back the 12 words keeps the
        // pressure.
        PREM73(type, 12, keys, 2, 1, record, count, ps);
        if (ps < 0) return Aborted(what, status);
    }
}

void RW2HDR(std::int32_t unit, std::string_view type, std::int32_t, float dtol, float ftol,
            std::int32_t& status) {
    status = 0;
    const std::string_view what = "horisontal drift from WAMIT files.";
    float f[3] = {0, 0, 0};
    RWDIMF("WAMIT-TO-DIM", "DRIFT", 0.0f, f);
    Lines lines(unit);
    LimitGuard limits(lines);
    Coverage coverage(Coverage::kModeSlots, true, "modes");
    for (;;) {
        float per = 0, b1 = 0, b2 = 0, mod = 0, pha = 0, re = 0, im = 0;   // IM is not used
        std::int32_t mode = 0;
        // Seven values are enough, as the eighth, the imaginary part, may be absent.
        int st = lines.Read({{per}, {b1}, {b2}, {mode}, {mod}, {pha}, {re}, {im}}, nullptr, 7);
        if (st == recio::kEndOfFile) break;
        if (st != 0) return Aborted(what, status);
        // Keeps the lines whose two headings agree within dtol. Other pairs are dropped line by
        // line, so the next line kept has to be the first of its three.
        if (std::fabs(b1 - b2) > dtol || limits.Limit(per)) continue;
        std::int32_t reference = 0;
        if (!Match(lines, b1, per, dtol, ftol, reference)) return Aborted(what, status);
        // Copies, because the two reads below overwrite per and b1, while the group is to keep the
        // values that were matched.
        const float period = per, heading = b1;
        auto cover = [&] {
            // A mode below 1 goes to slot 0, and one too large to kModeSlots, just past the table,
            // where it counts for the reference alone.
            const auto slot = mode >= 1 ? std::min(static_cast<std::size_t>(mode), Coverage::kModeSlots) : 0;
            coverage.Add(reference, slot, period, heading, lines.line());
        };
        cover();
        float record[6] = {6, 1.0f, static_cast<float>(reference), re * f[0], 0, 0};
        // The position of the line decides its word, not its mode number: the first two lines are
        // scaled with f[0] and the third with f[1], as a moment.
        for (int w = 4; w <= 5; ++w) {
            st = lines.Read({{per}, {b1}, {b2}, {mode}, {mod}, {pha}, {re}, {im}}, nullptr, 7);
            if (st == recio::kEndOfFile)
                lines.Refuse("The file ends at line $$$$$$$$$$ within the three lines of a pair, in file:");
            if (st != 0) return Aborted(what, status);
            cover();
            record[w] = re * f[w == 4 ? 0 : 1];
        }
        if (!Put(type, record, 6)) return Aborted(what, status);
    }
    if (!coverage.Complete(lines)) Aborted(what, status);
}

void RW2MDR(std::int32_t unit, std::string_view type, std::int32_t, float dtol, float ftol,
            std::int32_t& status) {
    status = 0;
    const std::string_view what = "6 d.o.f drift from WAMIT files.";
    float f[3] = {0, 0, 0};
    RWDIMF("WAMIT-TO-DIM", "DRIFT", 0.0f, f);
    std::vector<float> values(kWamitMaxModes, 0.0f);
    std::int32_t bodies = 1, current = 0;
    bool collecting = false;
    auto write = [&] {
        float record[9];
        for (std::int32_t b = 1; b <= bodies; ++b) {
            record[0] = 9;
            record[1] = static_cast<float>(b);
            record[2] = static_cast<float>(current);
            // Body b takes modes 6b - 5 to 6b; body 2 starts at index 6, which is mode 7.
            std::copy_n(values.begin() + 6 * (b - 1), 6, record + 3);
            if (!Put(type, record, 9)) return false;
        }
        return true;
    };
    Lines lines(unit);
    ModeGuard guard(lines);
    LimitGuard limits(lines);
    Coverage coverage(Coverage::kModeSlots, true, "modes");
    for (;;) {
        float per = 0, b1 = 0, b2 = 0, mod = 0, pha = 0, re = 0, im = 0;   // IM is not used
        std::int32_t mode = 0;
        const int st = lines.Read({{per}, {b1}, {b2}, {mode}, {mod}, {pha}, {re}, {im}}, nullptr, 7);
        if (st == recio::kEndOfFile) break;
        if (st != 0) return Aborted(what, status);
        // Negative modes are dropped before the guard sees them, so they do not count as modes out
        // of range.
        if (std::fabs(b1 - b2) > dtol || mode < 0 || limits.Limit(per)) continue;
        if (!guard.Use(mode)) continue;
        std::int32_t reference = 0;
        if (!Match(lines, b1, per, dtol, ftol, reference)) return Aborted(what, status);
        coverage.Add(reference, static_cast<std::size_t>(mode), per, b1, lines.line());
        bodies = std::max(bodies, (mode + 5) / 6);
        if (collecting && reference != current) {
            if (!write()) return Aborted(what, status);
            std::fill(values.begin(), values.end(), 0.0f);
        }
        collecting = true;
        current = reference;
        // The guard has let the mode through by now, so mode - 1 is a valid index. A repeated mode
        // keeps its last value.
        values[static_cast<std::size_t>(mode - 1)] = re * f[Group(mode) - 1];
    }
    // As in FirstOrder, the last group is still in values here and is written just when the
    // coverage is complete.
    if (!coverage.Complete(lines) || (collecting && !write())) Aborted(what, status);
}

}  // namespace quillane
