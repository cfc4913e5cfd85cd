// presentation/tables/maxima.cpp: the maximum lists of the short-term tables (MAXRDW, MAXINI,
// MAXPRT) and the design wave (FINDDW).
//
// Each list is searched through a keyed index (wave direction in buckets of the direction
// tolerance; each spectrum label, kept once for the run, knows its own list position), so an
// offer costs the same however long the lists are; the entries stay in the order first seen,
// which is the order they print in. The pairs of a record share its text: the text is read and
// its direction's entries searched once per record, an offer of the same text compares it in
// place, and the spectrum labels of a range are built once for the run.
#include "presentation/tables/maxima.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "database/dalib/dalib.h"
#include "platform/recio/recio.h"
#include "presentation/tables/tables.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"

namespace quillane {
namespace {

constexpr std::size_t kName = 8, kLabel = 24, kText = 72;
constexpr float kDirectionTolerance = 0.001f;   // degrees: one wave direction
constexpr float kTwoPi = 6.2831855f;
constexpr float kDefaultH100 = 32.0f;
constexpr std::size_t kValues = 1001;           // frequencies of one transfer function
constexpr std::size_t kDirections = 1000;       // directions of one transfer function

std::string Padded(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, std::min(text.size(), width)));
    s.resize(width, ' ');
    return s;
}
std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}
// A value in a run-time format such as "(E12.5)", in a field of the width (blanks after it).
std::string Field(std::string_view format, float value, std::size_t width) {
    std::string record;
    recio::encode(format, {value}, record);
    return Padded(record, width);
}
std::string Field(std::int32_t value) {
    std::string record;
    recio::encode("(I6)", {value}, record);
    return Padded(record, 8);
}

// A spectrum label, kept once for the run (its text in the lists' store): the entries name it
// by that text, and it remembers where it stands in the per-spectrum list (under the lists'
// generation then). Slots lie side by side, one per label, so that an offer finds its entry
// by index.
struct LabelSlot {
    std::string_view text;   // 24 characters, blank-padded
    std::uint64_t seen = 0;
    std::size_t at = 0;
};

struct Lists {
    std::string name = std::string(kName, ' ');
    std::vector<MaxEntry> spectra, directions;
    std::deque<std::string> texts;   // the labels' texts: they stay where they are as it grows
    std::unordered_map<std::string_view, std::uint32_t> ids;
    std::vector<LabelSlot> slots;    // [id]
    std::unordered_multimap<std::int64_t, std::size_t> by_bucket;
    std::int32_t handle = 0;
    float top_level = 0.0f, top_direction = 0.0f;   // the overall maximum
    // Counts the emptyings: positions remembered under another generation are stale.
    std::uint64_t generation = 1;

    static std::int64_t Bucket(float direction) {
        return static_cast<std::int64_t>(std::floor(static_cast<double>(direction) / kDirectionTolerance));
    }
    void Clear() {
        ++generation;
        spectra.clear();
        directions.clear();
        by_bucket.clear();
    }
    // The id of a label (24 characters, blank-padded).
    std::uint32_t Intern(const std::string& text) {
        if (const auto it = ids.find(text); it != ids.end()) return it->second;
        const auto id = static_cast<std::uint32_t>(slots.size());
        const std::string_view kept = texts.emplace_back(text);
        ids.emplace(kept, id);
        slots.push_back({kept});
        return id;
    }
    void AddSpectrum(LabelSlot& label, const MaxEntry& e) {
        label.at = spectra.size();
        label.seen = generation;
        spectra.push_back(e);
    }
    void AddDirection(const MaxEntry& e) {
        by_bucket.emplace(Bucket(e.direction), directions.size());
        directions.push_back(e);
    }
    // The positions of the entries within the tolerance of the direction.
    void Near(float direction, std::vector<std::size_t>& near) const {
        near.clear();
        const std::int64_t b = Bucket(direction);
        for (std::int64_t k = b - 2; k <= b + 2; ++k) {
            const auto [from, to] = by_bucket.equal_range(k);
            for (auto it = from; it != to; ++it)
                if (std::fabs(direction - directions[it->second].direction) < kDirectionTolerance)
                    near.push_back(it->second);
        }
    }
    // Every entry of the positions takes a greater level.
    void MergeDirection(const MaxEntry& e, const std::vector<std::size_t>& near) {
        for (const std::size_t at : near) {
            MaxEntry& d = directions[at];
            if (e.level > d.level) {
                d.level = e.level;
                d.label = e.label;
                d.number = e.number;
            }
        }
    }
    // The entry of the label takes a greater level; a label not in the list is appended.
    void OfferSpectrum(LabelSlot& label, const MaxEntry& e) {
        if (label.seen != generation) return AddSpectrum(label, e);
        MaxEntry& s = spectra[label.at];
        if (e.level > s.level) {
            s.level = e.level;
            s.direction = e.direction;
            s.number = e.number;
        }
    }
};
Lists lists;

// The first entry with the largest level.
std::size_t Marked(const std::vector<MaxEntry>& entries) {
    std::size_t at = 0;
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i].level > entries[at].level) at = i;
    return at;
}

void Unreadable(std::int32_t number, std::string_view text, std::string_view why) {
    MSGPUT("Record number $$$$$ is left out of the maximum lists: its text");
    MSGFIN(number);
    MSGPUT(why);
    MSGPUT(Trimmed(text));
    MSGUSE(1);
}

// The name of the pair-th spectrum of a label "FIRST-LAST  SPREADING" (or "NAME  SPREADING"
// for one spectrum) of a record of `pairs` pairs: a range of numbered names (same prefix,
// FIRST's number counting up to LAST's) that holds exactly `pairs` spectra gives the prefix and
// FIRST's number plus pair - 1, in FIRST's digits when it has a leading zero ("JS10-JS14":
// JS10 to JS14); one spectrum its own name. What follows the first blank (the spreading
// function) is kept after two blanks, a leading "Fro=" field in front. A label that does not
// name the spectrum so (names without a count, or a record without some spectra of its range)
// keeps the range with the pair's position ("PM1-BG3 #2").
std::string RangeLabel(const std::string& label, std::int32_t pair, std::int32_t pairs) {
    auto strip = [](std::string_view t) {
        const std::size_t b = t.find_first_not_of(' ');
        return b == std::string_view::npos ? std::string_view{} : Trimmed(t.substr(b));
    };
    std::string_view kept = strip(label);
    std::string froude;   // "Fro=f.ff  " of a variable with forward speed stays in front
    if (kept.substr(0, 4) == "Fro=" && kept.find(' ') != std::string_view::npos) {
        froude = std::string(kept.substr(0, kept.find(' '))) + "  ";
        kept = strip(kept.substr(kept.find(' ')));
    }
    const std::size_t blank = kept.find(' ');
    const std::string_view range = kept.substr(0, blank);
    const std::string_view tail = blank == std::string_view::npos ? std::string_view() : strip(kept.substr(blank));
    auto split = [](std::string_view name, std::string_view& prefix, std::string_view& digits) {
        std::size_t d = name.size();
        while (d > 0 && name[d - 1] >= '0' && name[d - 1] <= '9') --d;
        prefix = name.substr(0, d);
        digits = name.substr(d);
        return !digits.empty() && digits.size() <= 9;
    };
    std::string name;
    const std::size_t dash = range.find('-');
    if (dash == std::string_view::npos) {
        name = pair == 1 && pairs == 1 ? std::string(range) : std::string(range) + " #" + std::to_string(pair);
    } else {
        std::string_view p1, d1, p2, d2;
        const bool numbered = split(range.substr(0, dash), p1, d1) && split(range.substr(dash + 1), p2, d2) && p1 == p2;
        const long first = numbered ? std::stol(std::string(d1)) : 0, last = numbered ? std::stol(std::string(d2)) : 0;
        const long number = first + pair - 1;
        if (numbered && pair >= 1 && number <= last && last - first + 1 == pairs) {
            std::string text = std::to_string(number);
            if (d1.size() > 1 && d1[0] == '0' && text.size() < d1.size()) text.insert(0, d1.size() - text.size(), '0');
            name = std::string(p1) + text;
        } else {
            name = std::string(range) + " #" + std::to_string(pair);
        }
    }
    if (!tail.empty()) name += "  " + std::string(tail);
    return Padded(froude + name, kLabel);
}

// The headings of one maximum list: its title (the response name follows), column heads, rule.
struct ListHeadings {
    std::string_view title, heading, rule;
};

// One maximum list: a blank line, the headings and a row per entry (the row builder's), the
// first entry with the largest level marked. Nothing for an empty list. The marked position.
template <typename Row>
std::size_t AppendList(std::vector<std::string>& lines, bool csv, const std::vector<MaxEntry>& entries,
                       const ListHeadings& h, const Row& row) {
    if (entries.empty()) return 0;
    lines.push_back(" ");
    lines.push_back(std::string(h.title) + lists.name);
    // In CSV the mark has a column of its own, headed and empty but in the marked row.
    lines.push_back(std::string(h.heading) + (csv ? "; Largest" : ""));
    lines.push_back(std::string(h.rule) + (csv ? ";--------" : ""));
    const std::size_t top = Marked(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string r = row(entries[i]);
        if (csv) lines.push_back(i == top ? std::string(Trimmed(r)) + "; <== " : r + ";");
        else lines.push_back(i == top ? std::string(Trimmed(r)) + "  <== " : std::move(r));
    }
    return top;
}

void PrintDesignWave(std::int32_t handle, float probability) {
    float amplitude = 0.0f, period = 0.0f, direction = 0.0f, limit = 0.0f;
    std::int32_t check = 0, st = 0;
    FINDDW(amplitude, period, direction, check, limit, st);
    if (st != 0) {
        PtText(handle, std::vector<std::string>{"Error returned in FINDDW, not able to find design wave...", " "});
        return;
    }
    std::vector<std::string> lines;
    if (check == 1) {
        lines.push_back("Warning: Steepness check failed! Wave amplitude limit is " + Field("(F8.3)", limit, 16));
        lines.push_back(" ");
    }
    lines.push_back("  Design wave for " + lists.name + " is found at wave direction" + Field("(F8.2)", direction, 16));
    lines.push_back("    with amplitude = " + Field("(F8.3)", amplitude, 16) + " period = " +
                    Field("(F8.3)", period, 16));
    if (probability > 0.0f)
        lines.push_back("    in given sea state duration and with prob. of exceedance = " +
                        Field("(F8.3)", probability, 8));
    lines.push_back(" ");
    PtText(handle, lines);
}

}  // namespace

bool ShortTermBodyLine(std::int32_t handle) {
    std::int32_t multiple = 0;
    DAGEIC("MULTIPLE BODY", multiple);
    if (multiple <= 0) return true;
    std::string body(kName, ' ');
    DAGETC("BODY NAME", body);
    return PtText(handle, std::vector<std::string>{"Current body: " + Padded(body, kName), " "});
}

void MaxListsStart(std::int32_t handle) {
    lists.Clear();
    lists.handle = handle;
}

const std::vector<MaxEntry>& MaxPerSpectrum() { return lists.spectra; }
const std::vector<MaxEntry>& MaxPerDirection() { return lists.directions; }
const std::string& MaxResponseName() { return lists.name; }

void MAXINI(std::string_view name, float direction, std::string_view label, float level,
            std::int32_t number) {
    lists.name = Padded(name, kName);
    lists.Clear();
    LabelSlot& kept = lists.slots[lists.Intern(Padded(label, kLabel))];
    const MaxEntry e{kept.text, direction, level, number};
    lists.AddSpectrum(kept, e);
    lists.AddDirection(e);
}

namespace {

// The spectrum labels of the pairs of one range label, each built once for the run.
struct RangeLabels {
    std::vector<std::uint32_t> ids;   // [pair - 1]
};
// By the range label's id (high half) and the pair count (low half).
std::unordered_map<std::uint64_t, RangeLabels> range_labels;

// What MAXRDW read from the last text: every pair of a record comes with the same text, so the
// text is read, its range labels found and its direction's entries searched once per record.
// An offer with the same text as the last compares it in place and copies nothing.
struct ReadText {
    bool read = false;
    std::string given;                   // the text as given, at most 72 characters
    std::string name;
    std::uint32_t label = 0;
    float direction = 0.0f;
    RangeLabels* range = nullptr;
    std::int32_t pairs = 0;              // the pair count the range labels were built for
    std::vector<std::size_t> near;       // the per-direction entries within the tolerance
    std::uint64_t near_generation = 0;   // of the lists, and their length, when searched
    std::size_t near_count = 0;
};
ReadText last_read;

// The label of the pair (1-based) of the last text's range, built when first asked for.
[[gnu::noinline]] std::uint32_t NewPairLabel(std::int32_t pair, std::int32_t pairs) {
    const auto k = static_cast<std::size_t>(pair - 1);
    const std::string range(lists.slots[last_read.label].text);
    if (last_read.range == nullptr || last_read.pairs != pairs) {
        last_read.range = &range_labels[static_cast<std::uint64_t>(last_read.label) << 32 |
                                        static_cast<std::uint32_t>(pairs)];
        last_read.pairs = pairs;
    }
    std::vector<std::uint32_t>& ids = last_read.range->ids;
    while (ids.size() <= k)
        ids.push_back(lists.Intern(RangeLabel(range, static_cast<std::int32_t>(ids.size()) + 1, pairs)));
    return ids[k];
}
inline std::uint32_t PairLabel(std::int32_t pair, std::int32_t pairs) {
    const auto k = static_cast<std::size_t>(pair - 1);
    const RangeLabels* r = last_read.range;
    if (r != nullptr && last_read.pairs == pairs && k < r->ids.size()) return r->ids[k];
    return NewPairLabel(pair, pairs);
}

// Reads the text into last_read; false (reported) when the lists cannot read it.
[[gnu::noinline]] bool Read(std::int32_t number, std::string_view given) {
    if (last_read.read && Trimmed(given) == Trimmed(last_read.given)) {
        last_read.given.assign(given);
        return true;
    }
    const std::string line = Padded(given, kText);
    const std::size_t k = line.find("Dir=");
    if (k == std::string::npos) return Unreadable(number, line, "has no \"Dir=\" field:"), false;
    const std::string_view work = Trimmed(std::string_view(line).substr(k));
    const std::size_t b = work.find(' ');
    if (b == std::string_view::npos || b + 2 >= work.size())
        return Unreadable(number, line, "has no wave spectrum after the direction:"), false;
    int st = 0;
    const double value = TXTTOD(work.substr(4, b - 4), st);
    if (st != 0 || b == 4 || !std::isfinite(value))
        return Unreadable(number, line, "has no number as its wave direction:"), false;
    last_read.range = nullptr;
    last_read.near_generation = 0;
    last_read.given.assign(given);
    last_read.name = Padded(Trimmed(std::string_view(line).substr(0, k)), kName);
    last_read.label = lists.Intern(Padded(Trimmed(work.substr(b + 2)), kLabel));
    last_read.read = true;
    last_read.direction = static_cast<float>(value);
    return true;
}

// The first offer of the lists, or the first of another response variable (the lists of the
// one before are printed first).
[[gnu::noinline]] void Restart(const MaxEntry& e, bool print, float probability) {
    if (print) MAXPRT(lists.handle, probability);
    MAXINI(last_read.name, e.direction, e.label, e.level, e.number);
}

// The per-direction entries near the last text's direction, searched again after the lists
// changed.
[[gnu::noinline]] void SearchNear() {
    lists.Near(last_read.direction, last_read.near);
    last_read.near_generation = lists.generation;
    last_read.near_count = lists.directions.size();
}

}  // namespace

void MAXRDW(std::int32_t number, std::string_view text, float level, std::int32_t pair,
            float probability, std::int32_t pairs) {
    const std::string_view given = text.substr(0, std::min(text.size(), kText));
    if ((!last_read.read || given != last_read.given) && !Read(number, given)) return;
    LabelSlot& label = lists.slots[pair > 0 ? PairLabel(pair, pairs) : last_read.label];
    const MaxEntry e{label.text, last_read.direction, level, number};
    if (lists.spectra.empty() && lists.directions.empty()) return Restart(e, false, probability);
    if (std::memcmp(last_read.name.data(), lists.name.data(), kName) != 0)   // both kName characters
        return Restart(e, true, probability);
    lists.OfferSpectrum(label, e);
    if (last_read.near_generation != lists.generation || last_read.near_count != lists.directions.size())
        SearchNear();
    if (last_read.near.empty()) lists.AddDirection(e);
    else lists.MergeDirection(e, last_read.near);
}

void MAXPRT(std::int32_t handle, float probability) {
    std::int32_t destination = 1;
    DAGEIC("PRINT DESTIN", destination);
    const bool csv = destination == 3;
    const std::string sep = csv ? ";" : " ";

    std::vector<std::string> lines;
    AppendList(lines, csv, lists.directions,
               {"  Maximum response level per Wave Direction for  ",
                csv ? "    Number; WaveDir;   RespLevel;    WaveSpectrum"
                    : "    Number  WaveDir    RespLevel     WaveSpectrum",
                csv ? "  --------;--------;------------;------------------------------"
                    : "  -------------------------------------------------------------"},
               [&](const MaxEntry& e) {
                   return "  " + Field(e.number) + sep + Field("(F6.1)", e.direction, 8) + sep +
                          Field("(E12.5)", e.level, 16) + sep + Padded(e.label, kLabel);
               });
    const std::size_t top = AppendList(
        lines, csv, lists.spectra,
        {"  Maximum response level per Wave Spectrum for  ",
         csv ? "    Number; WaveSpectrum              ;RespLevel    ;  WaveDir "
             : "    Number  WaveSpectrum               RespLevel       WaveDir ",
         csv ? "  --------;---------------------------;-------------;----------"
             : "  -------------------------------------------------------------"},
        [&](const MaxEntry& e) {
            return "  " + Field(e.number) + (csv ? "; " : "  ") + Padded(e.label, kLabel) + sep +
                   Field("(E12.5)", e.level, 16) + sep + Field("(F6.1)", e.direction, 8);
        });
    if (!lists.spectra.empty()) {
        lists.top_level = lists.spectra[top].level;
        lists.top_direction = lists.spectra[top].direction;
        lines.push_back(" ");
    }
    if (!lines.empty() && !PtText(handle, lines)) return;
    const PcPrintOptions& o = PcPrint();
    // Without entries there is no response variable of this print to find the wave for.
    if (o.design_wave == 1 && o.full_table == 0 && !(lists.spectra.empty() && lists.directions.empty())) {
        if (!PtText(handle, " ")) return;
        PrintDesignWave(handle, probability);
    }
}

float SteepnessLimit(float period, float h100) {
    const float t2 = period * period;
    const float height = period <= 6.0f ? 0.22f * t2 : t2 / ((0.6f / h100) * (t2 - 36.0f) + 4.5f);
    return 0.5f * height;
}

void FINDDW(float& amplitude, float& period, float& direction, std::int32_t& check, float& limit,
            std::int32_t& status) {
    const PcPrintOptions& o = PcPrint();
    const float h100 = o.h100_flag == 1 ? o.h100_height : kDefaultH100;
    amplitude = period = direction = limit = 0.0f;
    check = -1;
    status = 0;
    std::string type(16, ' ');
    std::string text[3] = {std::string(kText, ' '), std::string(kText, ' '), std::string(kText, ' ')};
    std::int32_t complex_flag = 0, st = 0;
    float depth = 0.0f;
    RSTRCC("GET", lists.name, type, text, complex_flag, depth, st);
    if (st != 0) return void(status = st);
    std::vector<float> directions(kDirections), froudes(kDirections);
    std::int32_t nd = 0, nf = 0;
    RSTRCL(lists.name, nd, directions, nf, froudes, st);
    if (st != 0) return void(status = st);
    if (nd <= 0 || nf <= 0) {
        MSGPUT("No wave direction is stored for the transfer function $$$$$$$$:");
        MSGFTX(Trimmed(lists.name));
        MSGPUT("no design wave is found");
        MSGUSE(1);
        return void(status = 1);
    }
    const float target = o.direction_override == 1 ? o.user_direction : lists.top_direction;
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < static_cast<std::size_t>(nd); ++i)
        if (std::fabs(directions[i] - target) < std::fabs(directions[chosen] - target)) chosen = i;
    direction = directions[chosen];
    float level = lists.top_level;
    if (o.direction_override == 1 && !lists.directions.empty()) {
        std::size_t near = 0;
        for (std::size_t i = 1; i < lists.directions.size(); ++i)
            if (std::fabs(lists.directions[i].direction - direction) <
                std::fabs(lists.directions[near].direction - direction))
                near = i;
        level = lists.directions[near].level;
    }
    std::vector<float> w(kValues), re(kValues), im(kValues);
    std::int32_t n = 0;
    RSTRDG(lists.name, direction, froudes[0], n, w.data(), re.data(), im.data(), st);
    if (st != 0) return void(status = st);
    n = std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(kValues));
    float largest = 0.0f;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        if (!(w[i] > 0.0f)) continue;
        const float t = kTwoPi / w[i];
        if (t < o.cutoff_period) continue;
        const float h = std::sqrt(re[i] * re[i] + im[i] * im[i]);
        if (h > largest) {
            largest = h;
            amplitude = level / h;
            period = t;
        }
    }
    limit = SteepnessLimit(period, h100);
    check = amplitude > limit ? 1 : 0;
}

}  // namespace quillane
