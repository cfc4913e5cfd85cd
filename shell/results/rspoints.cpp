// shell/results/rspoints.cpp: specific and relative-motion points, speed-reduction curves and
// their assignment to wave directions, the wave-direction records of "Common Data", and the two
// changes of stored environment data in place: the rotation of a directional wave spectrum and
// the rescaling of the built-in scatter diagrams.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "shell/results/rsint.h"
#include "support/messag/messag.h"
#include "support/nalib/nalib.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

using rs::FieldSet;

// Speed-reduction curves, wave-direction records, wave spectra and scatter diagrams are handled
// with this directory current; the points and the assignments in RSSPCC work in whichever
// directory the caller has current.
constexpr std::int32_t kCommonData = 1;
constexpr std::int32_t kText = 72;

// Makes directory 1 current for the life of the object, and the directory current on entry
// current again at its end.
class CommonData {
public:
    // The entry directory is captured in the initialiser, before the switch in the body; the other
    // way round the destructor would return to directory 1.
    CommonData() : entered_(rs::CurrentDirectory()) { rs::SwitchDirectory(kCommonData); }
    ~CommonData() { rs::SwitchDirectory(entered_); }
    // A copy would switch the directory a second time when it is destroyed, possibly in the middle
    // of other work.
    CommonData(const CommonData&) = delete;
    CommonData& operator=(const CommonData&) = delete;

private:
    std::int32_t entered_;
};

// Reads a text field of the given width into out, cut or blank-padded to out's size.
void GetText(const rs::Handle& f, std::int32_t rec, std::int32_t width, std::string& out) {
    // The size of out decides how much the caller receives, so out must be sized beforehand: a
    // 72-character field read into a string of 8 gives its first 8 characters, and an empty string
    // stays empty.
    std::string got(static_cast<std::size_t>(width), ' ');
    std::int32_t k = width;
    DSXC1(JGET, f.table, rec, f.field, got, k);
    out = rs::KeyText(got, out.size());
}

// Writes text copied into the width.
void PutText(const rs::Handle& f, std::int32_t rec, std::int32_t width, std::string_view text) {
    std::string put = rs::KeyText(text, static_cast<std::size_t>(width));
    std::int32_t k = width;
    DSXC1(JPUT, f.table, rec, f.field, put, k);
}

void PointMissing(std::string_view name) { rs::Say({"Specific point: $$$$$$$$ does not exist"}, name); }

// The point get of SPP and RMP (fields 0 NAM, 1 TXT, 2 PAR).
void GetPoint(FieldSet& h, std::string_view name, std::string& text, float* coordinates,
              std::int32_t& status) {
    // Shared by RSSPPG and RSRMPG, which differ in the field set they pass. The name is looked up
    // in the current directory; when it is missing, text and coordinates keep what the caller had
    // in them and status is -1. The coordinates array must have room for three values.
    status = 0;
    h.Resolve();
    const std::int32_t rec = rs::FindByName(h[0], name);
    if (rec < 0) {
        PointMissing(name);
        status = -1;
        return;
    }
    GetText(h[1], rec, kText, text);
    std::int32_t used = 3;
    DSXRA1(JGET, h.Table(2), rec, h.Field(2), coordinates, 3, used);
}

}  // namespace

// ---------------------------------------------------------------- points

void RSSPPC(std::int32_t mode, std::string_view name, std::string_view text, const float* coordinates,
            std::int32_t& status) {
    // Mode 1 creates a point and refuses a name already in use; any other mode changes an existing
    // point and refuses an unknown name. Both paths leave rec at a live record and then share the
    // writes of text and coordinates at the end. A refusal gives status 1 and stores nothing.
    status = 0;
    static FieldSet h{"SPP.NAM", "SPP.TXT", "SPP.PAR"};
    h.Resolve();
    std::int32_t rec = rs::FindByName(h[0], name);
    if (mode == 1) {
        if (rec >= 0) {
            rs::Say({"Specific point named $$$$$$$$ already exist", "Creation of specific point terminated"}, name);
            status = 1;
            return;
        }
        // The lookup found no record, but a new one can be added only if the name field itself was
        // resolved.
        if (!h[0].ok) {
            status = 1;
            return;
        }
        std::int32_t st = 0;
        DSRECN(h.Table(0), rec, st);
        if (st != 0 || rec < 0) {
            status = 1;
            return;
        }
        // The name is written at creation alone; a change keeps the stored name and replaces text
        // and coordinates.
        PutText(h[0], rec, 8, name);
    } else if (rec < 0) {
        rs::Say({"Specific point named $$$$$$$$ does not exist", "Changing the specific point is terminated"}, name);
        status = 1;
        return;
    }
    PutText(h[1], rec, kText, text);
    // The same call serves reads and writes through a non-const array, so the caller's const
    // coordinates are copied first.
    float xyz[3] = {coordinates[0], coordinates[1], coordinates[2]};
    std::int32_t used = 3;
    DSXRA1(JPUT, h.Table(2), rec, h.Field(2), xyz, 3, used);
}

void RSSPPG(std::string_view name, std::string& text, float* coordinates, std::int32_t& status) {
    static FieldSet h{"SPP.NAM", "SPP.TXT", "SPP.PAR"};
    GetPoint(h, name, text, coordinates, status);
}

void RSRMPG(std::string_view name, std::string& text, float* coordinates, std::int32_t& status) {
    static FieldSet h{"RMP.NAM", "RMP.TXT", "RMP.PAR"};
    GetPoint(h, name, text, coordinates, status);
}

// ---------------------------------------------------------------- speed-reduction curves

void RSSPDG(std::string_view mode, std::string_view name, std::string* text, std::int32_t& count,
            std::span<float> heights, std::span<float> froudes, std::int32_t& status) {
    // GET returns a curve and fails with -1 on an unknown name; any other mode stores one,
    // creating the record if needed. The text pointer may be null, in which case the texts are
    // neither read nor written; otherwise it must point to three strings.
    status = 0;
    CommonData bracket;
    FieldSet h{"SPD.NAM", "SPD.TXT", "SPD.HS", "SPD.FRO"};   // resolved on every call
    h.Resolve();
    const bool get = rs::ModeIs(mode, "GET");
    std::int32_t rec = rs::FindByName(h[0], name);
    if (rec < 0) {
        if (get) {
            rs::Say({"Speed-reduction curve named $$$$$$$$ does not exist", "No speed reduction data returned"},
                    name);
            status = -1;
            return;
        }
        rec = rs::CreateNamed(h[0], name);
        if (rec < 0) {
            status = -1;
            return;
        }
    }
    if (text != nullptr) {
        // The length of the first string is passed for all three, so they should be of equal size.
        std::int32_t used = 3, length = static_cast<std::int32_t>(text[0].size());
        DSXCA1(get ? JGET : JPUT, h.Table(1), rec, h.Field(1), text, 3, used, length);
    }
    if (get) {
        // The shorter of the two spans limits the read, since each height needs its Froude number.
        // The number of heights read in turn caps the second read. With 12 stored values and spans
        // of 10, at most 10 pairs come back and status is 1, which marks a cut curve rather than a
        // failure.
        const std::int32_t capacity = static_cast<std::int32_t>(std::min(heights.size(), froudes.size()));
        const std::int32_t stored = rs::StoredLength(h[2], rec);
        const std::int32_t nh = rs::ReadReals(h[2], rec, capacity, heights.data());
        count = rs::ReadReals(h[3], rec, nh, froudes.data());
        if (stored > capacity) status = 1;
        return;
    }
    // A negative count becomes 0 and one beyond either span is cut to the shorter, so neither
    // write reads past its data.
    const std::int32_t n = std::clamp<std::int32_t>(
        count, 0, static_cast<std::int32_t>(std::min(heights.size(), froudes.size())));
    // The stored curve is replaced whole: a put over the stored values would keep the tail of a
    // longer curve, or fail for a longer one.
    rs::WriteReals(h[2], rec, n, heights.data());
    rs::WriteReals(h[3], rec, n, froudes.data());
}

void RSSPCC(std::string_view mode, std::string_view name, std::int32_t& count, float* directions,
            std::int32_t& status) {
    // In GET mode count enters as the capacity of directions and leaves as the number read.
    // Otherwise the last entry of directions is the one being assigned: it is first taken away
    // from the curves that hold it, then given to the named curve, so that a direction does not
    // stay with two curves.
    status = 0;
    static rs::Tolerances tol;
    tol.Read(false);
    static FieldSet h{"SPC.NAM", "SPC.DIR"};
    h.Resolve();
    std::int32_t own = rs::FindByName(h[0], name);
    if (rs::ModeIs(mode, "GET")) {
        if (own < 0) {
            count = 0;
            status = -1;
            return;
        }
        count = rs::ReadReals(h[1], own, count, directions);
        return;
    }
    if (count < 1 || !h.AllOk()) return;
    const float wanted = directions[count - 1];
    // The tolerance is inclusive: with a tolerance of 1, a stored 89 matches a wanted 90 and a
    // stored 88 does not.
    const auto holds = [&](const float* list, std::int32_t n) {
        return std::any_of(list, list + n, [&](float d) { return tol.direction >= std::fabs(wanted - d); });
    };
    // Every curve that holds the direction loses its whole assignment.
    constexpr std::int32_t kMaxCurves = 360;
    std::vector<std::string> curves(kMaxCurves, std::string(8, ' '));
    std::int32_t ncurves = 0;
    RSNAML("SPD.NAM", " ", kMaxCurves, ncurves, curves.data());
    // Sized for the larger of the two reads made into it: count values in the sweep and kMaxPairs
    // values in the check of the curve's own list.
    std::vector<float> held(static_cast<std::size_t>(std::max(count, rs::kMaxPairs)));
    for (std::int32_t i = 0; i < ncurves; ++i) {
        const std::int32_t rec = rs::FindByName(h[0], curves[static_cast<std::size_t>(i)]);
        // A listed curve without an assignment record has nothing to lose.
        if (rec < 0) continue;
        const std::int32_t n = rs::ReadReals(h[1], rec, count, held.data());
        if (holds(held.data(), n)) DSDELR(h.Table(0), rec);
    }
    // The sweep may have deleted the curve's own record.
    if (own >= 0) own = rs::FindByName(h[0], name);
    // The record survived the sweep, so its other directions are kept and the new one is appended,
    // unless the longer read finds it already there.
    if (own >= 0) {
        const std::int32_t n = rs::ReadReals(h[1], own, rs::kMaxPairs, held.data());
        if (!holds(held.data(), n)) rs::AppendReal(h[1], own, wanted);
        return;
    }
    own = rs::CreateNamed(h[0], name);
    if (own < 0) {
        status = -1;
        return;
    }
    rs::WriteReals(h[1], own, 1, directions);
    // The new record holds one direction, and count tells the caller so.
    count = std::min(count, 1);
}

// ---------------------------------------------------------------- wave-direction records

void RSFWDG(std::string_view mode, float direction, std::string& text, float& probability,
            std::string& statistics, std::int32_t& status) {
    status = 0;
    CommonData bracket;
    // 0 DIR, 1 ANG, 2 PRB, 3 TXT, 4 STA, 5 OMG, 6 RES
    static FieldSet h{"FWD.DIR", "FWD.ANG", "FWD.PRB", "FWD.TXT", "FWD.STA", "FWD.OMG", "FWD.RES"};
    h.Resolve();
    if (!h.AllOk()) {
        status = -1;
        return;
    }
    const std::int32_t table = h.Table(0);
    // Records are found by this integer key, not by the real angle. Storing and looking up must
    // both go through EfDirectionKey, or a direction would not be found again.
    const std::int32_t key = EfDirectionKey(direction);
    std::int32_t ix = 0, rec = -1;
    DSFNDI(table, h.Field(0), key, ix, rec);
    if (rs::ModeIs(mode, "GET")) {
        if (rec < 0) {
            status = -1;
            return;
        }
        DSXR1(JGET, table, rec, h.Field(2), probability);
        GetText(h[3], rec, kText, text);
        GetText(h[4], rec, 8, statistics);
        return;
    }
    if (rec < 0) {
        // The record is created with length 1 for the two variable-length fields OMG and RES.
        const std::int32_t lengths[2] = {1, 1};
        const std::int32_t fields[2] = {h.Field(5), h.Field(6)};
        std::int32_t st = 0;
        DSRECV(table, 2, lengths, fields, rec, st);
        if (st != 0 || rec < 0) {
            status = -1;
            return;
        }
        std::int32_t k = key;
        DSXI1(JPUT, table, rec, h.Field(0), k);
        // The angle is stored in radians, so 90 degrees becomes about 1.5708. Key and angle are
        // written at creation only; a later put replaces probability, text and statistics.
        float angle = direction * 3.1415927f / 180.0f;
        DSXR1(JPUT, table, rec, h.Field(1), angle);
    }
    float p = probability;
    DSXR1(JPUT, table, rec, h.Field(2), p);
    PutText(h[3], rec, kText, text);
    PutText(h[4], rec, 8, statistics);
}

// Ensures that a record exists for the direction. An existing one is left untouched with created
// false; a failed GET leads to a PUT of default values, and created is true only if that succeeds.
void RSFWDN(float direction, bool& created, std::int32_t& status) {
    created = false;
    std::string text(kText, ' '), statistics(8, ' ');
    float probability = 0.0f;
    RSFWDG("GET", direction, text, probability, statistics, status);
    if (status == 0) return;
    text.assign(kText, ' ');
    // Padded to the 8 characters of the statistics field.
    statistics = "NONE    ";
    probability = 0.0f;
    RSFWDG("PUT", direction, text, probability, statistics, status);
    created = status == 0;
}

// The list is taken by value, so sorting leaves the caller's order alone.
void RsSayNewDirections(std::vector<float> directions) {
    if (directions.empty()) return;
    std::sort(directions.begin(), directions.end());
    std::vector<std::string> lines = {"New wave directions, with no wave statistics or probability assigned:", ""};
    for (float d : directions) {
        char value[24];
        std::snprintf(value, sizeof value, "%.2f", static_cast<double>(d));
        std::string v = value;
        while (v.back() == '0') v.pop_back();
        // The two decimals guarantee a point, where the stripping of zeros stops: 90.00 becomes
        // "90." and then "90", 22.50 becomes "22.5", and 0.00 keeps its leading zero.
        if (v.back() == '.') v.pop_back();
        // The extra 1 is the separating blank. The list starts with an empty line, so the first
        // value goes below the heading.
        if (lines.back().size() + v.size() + 1 > 72) lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + v;
    }
    // The message buffer holds 24 lines: at most 20 go out at a time.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        MSGPUT(lines[i]);
        if ((i + 1) % 20 == 0 || i + 1 == lines.size()) MSGUSE(0);
    }
}

// ---------------------------------------------------------------- environment data in place

void RSDWCG(std::int32_t& status) {
    // Status 1 means that the name or the rotation could not be read from the input, -1 that the
    // spectrum or its fields were not found.
    status = 0;
    CommonData bracket;
    std::string name(8, ' ');
    std::int32_t st = 0;
    XSGTXT("Name", name, st);
    if (st != 0) {
        status = 1;
        return;
    }
    static FieldSet h{"DWC.NAM", "DWC.DIR", "DWC.WFD"};
    h.Resolve();
    float angle = 0.0f;
    XSGREA("Rot", angle, st);
    if (st != 0) {
        status = 1;
        return;
    }
    const std::int32_t rec = rs::FindByName(h[0], name);
    if (rec < 0 || !h.AllOk()) {
        rs::Say({"Directional wave spectrum named $$$$$$$$ does not exist", "No Directional wave spectrum data fetched"},
                name);
        status = -1;
        return;
    }
    if (rs::StoredLength(h[2], rec) < 1) return;   // no data: no directions to turn
    // Every stored direction is turned, so that the list is written back whole.
    std::vector<float> d(static_cast<std::size_t>(std::max(rs::StoredLength(h[1], rec), 0)));
    const std::int32_t n = rs::ReadReals(h[1], rec, static_cast<std::int32_t>(d.size()), d.data());
    for (std::int32_t i = 0; i < n; ++i) {
        // Directions are stored in radians while the rotation is in degrees and is subtracted. A
        // stored 30 degrees turned by 45 gives -15, which is brought to 345 before it is converted
        // back.
        float deg = d[static_cast<std::size_t>(i)] * rs::kRadToDeg - angle;
        if (deg < 0.0f) deg += 360.0f;
        d[static_cast<std::size_t>(i)] = deg * rs::kDegToRad;
    }
    if (n > 0) rs::WriteReals(h[1], rec, n, d.data());
}

// The stored heights are overwritten, so repeated calls accumulate: a factor of 1.1 applied twice
// takes 2.0 to 2.42. A diagram that is not in the database is skipped, and the other is still
// scaled.
void RSWSTG(float factor) {
    CommonData bracket;
    FieldSet h{"WST.NAM", "WST.HSI"};   // resolved on every call
    h.Resolve();
    if (!h.AllOk()) return;
    for (const char* diagram : {"ZEV-NA", "ZEV-WW"}) {
        const std::int32_t rec = rs::FindByName(h[0], diagram);
        if (rec < 0) continue;
        std::vector<float> hs(static_cast<std::size_t>(std::max(rs::StoredLength(h[1], rec), 0)));
        const std::int32_t n = rs::ReadReals(h[1], rec, static_cast<std::int32_t>(hs.size()), hs.data());
        SCALEV(n, factor, hs.data(), 1);
        if (n > 0) rs::WriteReals(h[1], rec, n, hs.data());
    }
}

}  // namespace quillane
