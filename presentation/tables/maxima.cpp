// presentation/tables/maxima.cpp: the maximum lists of the short-term tables (MAXRDW, MAXINI,
// MAXPRT) and the design wave (FINDDW).
//
// Each list is searched through a keyed index (spectrum label; wave direction in buckets of
// the direction tolerance), so an offer costs the same however long the lists are; the entries
// stay in the order first seen, which is the order they print in. The pairs of a record share
// its text: the text is read and its direction's entries searched once per record, and the
// spectrum labels of a range are built once for the run and remember their list positions.
#include "presentation/tables/maxima.h"

#include <algorithm>
#include <array>
#include <cmath>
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

struct Lists {
    std::string name = std::string(kName, ' ');
    std::vector<MaxEntry> spectra, directions;
    std::unordered_map<std::string, std::size_t> by_label;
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
        by_label.clear();
        by_bucket.clear();
    }
    void AddSpectrum(const MaxEntry& e) {
        by_label.emplace(e.label, spectra.size());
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
    // The entry at the position takes a greater level.
    void MergeSpectrum(const MaxEntry& e, std::size_t at) {
        MaxEntry& s = spectra[at];
        if (e.level > s.level) {
            s.level = e.level;
            s.direction = e.direction;
            s.number = e.number;
        }
    }
    std::size_t SpectrumAt(const std::string& label) const {
        const auto it = by_label.find(label);
        return it == by_label.end() ? kNone : it->second;
    }
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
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
    lines.emplace_back(h.heading);
    lines.emplace_back(h.rule);
    const std::size_t top = Marked(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string r = row(entries[i]);
        lines.push_back(i == top ? std::string(Trimmed(r)) + (csv ? "; <== " : "  <== ") : std::move(r));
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
    const MaxEntry e{Padded(label, kLabel), direction, level, number};
    lists.AddSpectrum(e);
    lists.AddDirection(e);
}

namespace {

// The spectrum labels of the pairs of one range label, each built once for the run, and where
// each stood in the per-spectrum list when last offered (under the lists' generation then).
struct RangeLabels {
    std::vector<std::string> labels;   // [pair - 1]
    std::vector<std::size_t> at;
    std::vector<std::uint64_t> seen;
};
std::unordered_map<std::string, RangeLabels> range_labels;

// What MAXRDW read from the last text: every pair of a record comes with the same text, so the
// text is read, its range labels found and its direction's entries searched once per record.
struct ReadText {
    std::string line, name, label;
    float direction = 0.0f;
    RangeLabels* range = nullptr;
    std::int32_t pairs = 0;              // the pair count the range labels were built for
    std::vector<std::size_t> near;       // the per-direction entries within the tolerance
    std::uint64_t near_generation = 0;   // of the lists, and their length, when searched
    std::size_t near_count = 0;
};
ReadText last_read;

// The label of the pair (1-based) of the last text's range, and where it stood in the
// per-spectrum list (Lists::kNone: not seen in this generation of the lists).
const std::string& PairLabel(std::int32_t pair, std::int32_t pairs, std::size_t*& at) {
    if (last_read.range == nullptr || last_read.pairs != pairs) {
        last_read.range = &range_labels[last_read.label + std::to_string(pairs)];
        last_read.pairs = pairs;
    }
    RangeLabels& r = *last_read.range;
    const auto k = static_cast<std::size_t>(pair - 1);
    while (r.labels.size() <= k) {
        r.labels.push_back(RangeLabel(last_read.label, static_cast<std::int32_t>(r.labels.size()) + 1, pairs));
        r.at.push_back(Lists::kNone);
        r.seen.push_back(0);
    }
    if (r.seen[k] != lists.generation) {
        r.at[k] = lists.SpectrumAt(r.labels[k]);
        r.seen[k] = lists.generation;
    }
    at = &r.at[k];
    return r.labels[k];
}

}  // namespace

void MAXRDW(std::int32_t number, std::string_view text, float level, std::int32_t pair,
            float probability, std::int32_t pairs) {
    const std::string_view given = text.substr(0, std::min(text.size(), kText));
    if (last_read.line.empty() || Trimmed(given) != Trimmed(last_read.line)) {
        const std::string line = Padded(text, kText);
        const std::size_t k = line.find("Dir=");
        if (k == std::string::npos) return Unreadable(number, line, "has no \"Dir=\" field:");
        const std::string_view work = Trimmed(std::string_view(line).substr(k));
        const std::size_t b = work.find(' ');
        if (b == std::string_view::npos || b + 2 >= work.size())
            return Unreadable(number, line, "has no wave spectrum after the direction:");
        int st = 0;
        const double value = TXTTOD(work.substr(4, b - 4), st);
        if (st != 0 || b == 4 || !std::isfinite(value))
            return Unreadable(number, line, "has no number as its wave direction:");
        last_read.range = nullptr;
        last_read.near_generation = 0;
        last_read.line = line;
        last_read.name = Padded(Trimmed(std::string_view(line).substr(0, k)), kName);
        last_read.label = Padded(Trimmed(work.substr(b + 2)), kLabel);
        last_read.direction = static_cast<float>(value);
    }
    const std::string& name = last_read.name;
    const float direction = last_read.direction;
    std::size_t own_at = Lists::kNone;
    std::size_t* at = &own_at;
    const std::string* label = &last_read.label;
    if (pair > 0) label = &PairLabel(pair, pairs, at);

    if (lists.spectra.empty() && lists.directions.empty())
        return MAXINI(name, direction, *label, level, number);
    if (name != lists.name) {
        MAXPRT(lists.handle, probability);
        return MAXINI(name, direction, *label, level, number);
    }
    const MaxEntry e{*label, direction, level, number};
    if (pair <= 0) own_at = lists.SpectrumAt(*label);
    if (*at == Lists::kNone) {
        *at = lists.spectra.size();
        lists.AddSpectrum(e);
    } else {
        lists.MergeSpectrum(e, *at);
    }
    if (last_read.near_generation != lists.generation || last_read.near_count != lists.directions.size()) {
        lists.Near(direction, last_read.near);
        last_read.near_generation = lists.generation;
        last_read.near_count = lists.directions.size();
    }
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
