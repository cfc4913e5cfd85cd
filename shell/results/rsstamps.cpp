// shell/results/rsstamps.cpp: the stamps of what a response spectrum, a short-term response or a
// workability analysis was made from. Their records have no room for them, so they are kept in
// the settings store beside them: a text array under "STAMP <table> <name> <data set>", one
// line per object (its kind, name and stamp), which lasts with the model file.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/directory.h"
#include "shell/results/results.h"
#include "shell/results/rsint.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

constexpr std::size_t kLine = 48;   // kind (2), name (8), a blank and the stamp

struct Kind {
    RsObject object;
    const char* code;
    const char* noun;         // as a message begins with it
    const char* short_noun;   // as a sentence goes on about it
};
constexpr Kind kKinds[] = {
    {RsObject::kResponseVariable, "RV", "Response variable", "variable"},
    {RsObject::kWaveSpectrum, "WS", "Wave spectrum", "spectrum"},
    {RsObject::kSpreadingFunction, "SF", "Wave spreading function", "spreading function"},
    {RsObject::kWaveStatistics, "ST", "Wave statistics", "statistics"},
};
const Kind* KindOf(RsObject object) {
    for (const Kind& k : kKinds)
        if (k.object == object) return &k;
    return nullptr;
}
const Kind* KindOf(std::string_view code) {
    for (const Kind& k : kKinds)
        if (code == k.code) return &k;
    return nullptr;
}

// The name as a stamp's key and line hold it: trimmed, cut or padded to 8 characters.
std::string Name8(std::string_view name) {
    std::string n(rs::Trim(name).substr(0, 8));
    n.resize(8, ' ');
    return n;
}

std::string Key(std::string_view table, std::string_view name) {
    const std::string n = Name8(name);
    char number[8];
    std::snprintf(number, sizeof number, "%05d", static_cast<int>(std::clamp(rs::CurrentDirectory(), 0, 99999)));
    return "STAMP " + std::string(table.substr(0, 3)) + " " + n + " " + number;
}

}   // namespace

std::string RsObjectStamp(RsObject object, std::string_view name) {
    if (object == RsObject::kResponseVariable) return RsTransferStamp(rs::Trim(name).substr(0, 8));
    PcCommonData common;
    return object == RsObject::kWaveStatistics ? EfWaveStatisticsStamp(name) : EfFunctionStamp(name);
}

namespace {

// The line of the object of the kind, name and stamp; none without a stamp.
std::string StampLine(const Kind* k, std::string_view name, const std::string& stamp) {
    if (k == nullptr || stamp.empty()) return {};
    std::string line = std::string(k->code) + Name8(name) + " " + stamp;
    line.resize(kLine, ' ');
    return line;
}

}  // namespace

std::string RsStampLine(RsObject object, std::string_view name) {
    return StampLine(KindOf(object), name, RsObjectStamp(object, name));
}

std::vector<std::string> RsStampLines(RsObject object, const std::vector<std::string>& names) {
    std::vector<std::string> lines;
    lines.reserve(names.size());
    if (object != RsObject::kWaveSpectrum && object != RsObject::kSpreadingFunction) {
        for (const std::string& name : names) lines.push_back(RsStampLine(object, name));
        return lines;
    }
    std::vector<std::string> stamps;
    {
        PcCommonData common;
        stamps = EfFunctionStamps(names);
    }
    for (std::size_t k = 0; k < names.size(); ++k) lines.push_back(StampLine(KindOf(object), names[k], stamps[k]));
    return lines;
}

namespace {

// More lines than this are kept in an entry "STAMP SER <14 digits>" shared by every result of the
// same lines (a short-term response of a long series of spectra keeps a thousand lines, the same
// for each of its curves); a result keeps the line "SS", blanks and the digits in their place.
constexpr std::size_t kOwnLines = 16;
constexpr std::string_view kShared = "SS";

std::string SharedKey(std::string_view digits) { return "STAMP SER " + std::string(digits.substr(0, 14)); }

// The lines kept under the key; none when there is no such entry.
std::vector<std::string> Lines(const std::string& key) {
    if (!DAKTYP("TA", key)) return {};
    std::vector<std::string> lines(64, std::string(kLine, ' '));
    std::int32_t n = 0, st = 0;
    DAGETA(key, static_cast<std::int32_t>(lines.size()), 1, n, lines.data(), st);
    if (st > 0) {
        lines.assign(lines.size() + static_cast<std::size_t>(st), std::string(kLine, ' '));
        n = 0;
        DAGETA(key, static_cast<std::int32_t>(lines.size()), 1, n, lines.data(), st);
    }
    if (st < 0) return {};
    lines.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(lines.size()))));
    return lines;
}

// The stamps of objects now, by data set, kind and name, kept while the model file's memory does
// not change (the prints of many results made from one series read each object once).
struct NowCache {
    std::uint64_t count = 0;
    std::map<std::tuple<std::int32_t, RsObject, std::string>, std::string> stamps;
};
NowCache now_cache;

std::string Now(RsObject object, const std::string& name) {
    if (DsChangeCount() != now_cache.count) now_cache.stamps.clear();
    const auto key = std::make_tuple(rs::CurrentDirectory(), object, name);
    auto it = now_cache.stamps.find(key);
    if (it == now_cache.stamps.end()) it = now_cache.stamps.emplace(key, RsObjectStamp(object, name)).first;
    // Reading may bring pages in, which changes nothing that was read.
    now_cache.count = DsChangeCount();
    return it->second;
}

}   // namespace

std::vector<std::string> RsCompactStamps(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    std::unordered_set<std::string_view> seen;
    for (const std::string& l : lines)
        if (!l.empty() && seen.insert(l).second) kept.push_back(l);
    for (std::string& l : kept) l.resize(kLine, ' ');
    if (kept.size() <= kOwnLines) return kept;
    EfStamp h;
    for (const std::string& l : kept) h.Text(l);
    const std::string digits = h.Digits().substr(0, 14);
    const std::string shared = SharedKey(digits);
    std::int32_t st = 0;
    if (!DAKTYP("TA", shared)) DAPUTA(shared, static_cast<std::int32_t>(kept.size()), kept.data(), 1, st);
    std::string line = std::string(kShared) + std::string(9, ' ') + digits;
    line.resize(kLine, ' ');
    return {line};
}

void RsPutStamps(std::string_view table, std::string_view name, const std::vector<std::string>& lines) {
    const std::string key = Key(table, name);
    DADLTA(key);
    std::vector<std::string> kept = RsCompactStamps(lines);
    if (kept.empty()) return;
    std::int32_t st = 0;
    DAPUTA(key, static_cast<std::int32_t>(kept.size()), kept.data(), 1, st);
}

void RsDeleteStamps(std::string_view table, std::string_view name) { DADLTA(Key(table, name)); }

void RsForgetStampsForTests() { now_cache = NowCache{}; }

std::vector<RsStaleObject> RsStaleObjects(std::string_view table, std::string_view name) {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(Key(table, name))) {
        if (std::string_view(line).substr(0, 2) != kShared) {
            lines.push_back(line);
            continue;
        }
        const std::vector<std::string> shared = Lines(SharedKey(rs::Trim(std::string_view(line).substr(11))));
        lines.insert(lines.end(), shared.begin(), shared.end());
    }
    std::vector<RsStaleObject> stale;
    for (const std::string& line : lines) {
        const Kind* k = line.size() >= 11 ? KindOf(std::string_view(line).substr(0, 2)) : nullptr;
        if (k == nullptr) continue;
        const std::string object(rs::Trim(std::string_view(line).substr(2, 8)));
        const std::string then(rs::Trim(std::string_view(line).substr(11)));
        const std::string now = Now(k->object, object);
        if (now == then) continue;
        stale.push_back({k->noun, k->short_noun, object, now.empty()});
    }
    return stale;
}

void RsStaleWarning(const RsStaleObject& object, std::string_view result, std::string_view values,
                    std::string_view verb, std::string_view command) {
    const std::string o = object.noun + " " + object.name, s = object.short_noun;
    const std::string r(result), v(values), c(command);
    if (object.gone) {
        MSGPUT(o + " no longer exists: its " + r);
        MSGPUT("was computed from the deleted " + s + ".");
    } else {
        MSGPUT(o + " has changed since its " + r);
        MSGPUT("was computed. Its " + v + " are those of the " + s + " as it was; " + std::string(verb));
        MSGPUT(c + " computes them from the " + s + " as it is now.");
    }
    MSGUSE(1);
}

std::string RsStaleNote(std::string_view table, std::string_view name, std::string_view result,
                        std::string_view values, std::string_view command) {
    std::string note;
    for (const RsStaleObject& o : RsStaleObjects(table, name)) {
        RsStaleWarning(o, result, values, "CREATE", command);
        std::string noun = o.noun;
        if (!noun.empty()) noun[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(noun[0])));
        note += (note.empty() ? " (" : "; ") + noun + " " + o.name + (o.gone ? " deleted since" : " changed since");
    }
    return note.empty() ? note : note + ")";
}

}   // namespace quillane
