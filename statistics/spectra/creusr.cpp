// statistics/spectra/creusr.cpp: wave spectra given as tables: one-dimensional (pairs of angular
// frequency and density, a function record) and two-dimensional (rows of heading, frequency and
// density, a directional-spectrum record with one data record per heading), and the change of a
// one-dimensional table.
#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "statistics/spectra/spint.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wavespec/wavespecdb.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

using spc::Trim;

// A directional spectrum holds at most this many headings, each of at most 1001 frequencies.
constexpr std::int32_t kHeadings = 360;
constexpr std::int32_t kRows2D = kHeadings * kSpectrumPoints;

bool ReadVector(std::string_view key, std::string_view what, std::vector<float>& values, std::int32_t max_count) {
    // A longer list than the table holds is refused whole, naming the limit.
    if (!WdVectorFits(key, max_count, "Wave spectrum table, " + std::string(what))) return false;
    std::int32_t n = 0, longest = 0, st = 0;
    values.clear();
    // An empty list "( )" leaves nothing under its key: no values, said by the caller.
    if (XSGSIZ(key, n, longest, st) == 1) return true;
    values.assign(static_cast<std::size_t>(max_count), 0.0f);
    XSGRVC(key, values.data(), max_count, n, st);
    if (st != 0) return false;
    values.resize(static_cast<std::size_t>(std::clamp(n, 0, max_count)));
    return true;
}

// The pairs of the dialog, sorted by frequency: false when a read failed.
bool ReadPairs(std::vector<float>& freq, std::vector<float>& dens) {
    if (!ReadVector("Freq", "frequencies", freq, kSpectrumPoints) ||
        !ReadVector("Dens", "densities", dens, kSpectrumPoints))
        return false;
    const std::size_t n = std::min(freq.size(), dens.size());
    freq.resize(n);
    dens.resize(n);
    if (n > 0) {
        std::vector<int> perm(n);
        EFSRT2(1, static_cast<int>(n), freq.data(), dens.data(), perm.data());
    }
    return true;
}

// A table of m ascending frequencies spans a grid only with at least two of them, each given
// once: otherwise it is reported with the outcome line and true is returned.
bool TableRefused(std::int32_t m, const float* w, std::string_view outcome) {
    if (m >= 2) {
        const float* repeated = std::adjacent_find(w, w + m, [](float a, float b) { return !(a < b); });
        if (repeated == w + m) return false;
        MSGPUT("Frequency");
        MSGARE(1, *repeated, "Pretty", 6);
        MSGATX(1, "is given more than once");
    } else {
        MSGPUT("A wave spectrum table needs at least two frequencies");
    }
    MSGPUT(outcome);
    MSGUSE(2);
    return true;
}

bool NameInUse(std::string_view name) {
    return EFEXIS("FUN.NAM", " ", name) || EFEXIS("DWC.NAM", " ", name);
}

// The name of a new tabulated spectrum (refused, reported, when a function or directional
// spectrum bears it) and its description lines. status 0, or 1 when false.
bool NewRecord(std::string& name, std::string* text, std::int32_t& status) {
    status = 1;
    if (!spc::ReadText("Name", 8, name)) return false;
    if (NameInUse(name)) {
        spc::NameUsed(name);
        return false;
    }
    if (!spc::ReadText("Descr", 72, text[0])) return false;
    spc::FixedLines(text);
    status = 0;
    return true;
}

// Control record and ordinates of a one-dimensional table; the status of the last store.
void StoreTable(std::string_view name, std::string* text, const std::int32_t* scl,
                const std::vector<float>& freq, const std::vector<float>& dens, std::int32_t& status) {
    const std::int32_t n = static_cast<std::int32_t>(freq.size());
    float par[3] = {static_cast<float>(n), 0.0f, 0.0f};
    spc::TableValues(n, freq.data(), dens.data(), par[1], par[2]);
    if (!WsStoredFinite("Wave spectrum", name, "Hs or Tz", par)) return void(status = 1);
    std::string type = spc::Padded("WAV-SPC-USER", 16);
    std::int32_t scale[2] = {scl[0], scl[1]}, npar = 3;
    EFFUNC("PUT", name, type, text, scale, npar, par, status);
    if (status != 0) {
        spc::NotStored(name, "the function record could not be written");
        return;
    }
    EFPFXY(name, n, freq.data(), dens.data(), status);
    if (status != 0) spc::NotStored(name, "the table could not be written");
}

}  // namespace

void SpectraSortRows(std::int32_t n, float* heading, float* frequency, float* density) {
    if (n < 2) return;
    std::vector<std::int32_t> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        if (heading[a] != heading[b]) return heading[a] < heading[b];
        return frequency[a] < frequency[b];
    });
    for (float* column : {heading, frequency, density}) {
        std::vector<float> copy(column, column + n);
        for (std::int32_t i = 0; i < n; ++i) column[i] = copy[static_cast<std::size_t>(order[i])];
    }
}

void CREUSR(std::int32_t& status) {
    spc::CommonData bracket;
    std::string name, text[3];
    if (!NewRecord(name, text, status)) return;
    std::vector<float> freq, dens;
    if (!ReadPairs(freq, dens)) return void(status = 1);
    if (freq.empty()) {
        MSGPUT("No wave frequencies specified");
        MSGPUT("The wave spectrum is not stored");
        MSGUSE(2);
        return void(status = 1);
    }
    if (TableRefused(static_cast<std::int32_t>(freq.size()), freq.data(), "The wave spectrum is not stored"))
        return void(status = 1);
    if (!spc::RoomForSpectra(1)) return void(status = 1);
    const std::int32_t scale[2] = {1, 1};
    StoreTable(name, text, scale, freq, dens, status);
    if (status != 0) return void(status = 1);
    MSGPUT("Created user defined wave spectrum:");
    MSGATX(1, Trim(name));
    MSGUSE(0);
}

void CREU2D(std::int32_t& status) {
    spc::CommonData bracket;
    std::string name, text[3];
    if (!NewRecord(name, text, status)) return;
    std::vector<float> head, freq, dens;
    if (!ReadVector("Head", "headings", head, kRows2D) || !ReadVector("Freq-2D", "frequencies", freq, kRows2D) ||
        !ReadVector("Dens-2D", "densities", dens, kRows2D))
        return void(status = 1);
    const std::int32_t n = static_cast<std::int32_t>(std::min({head.size(), freq.size(), dens.size()}));
    if (n == 0) {
        MSGPUT("Density not given for any headings                  or frequencies");
        MSGPUT("The wave spectrum is not stored");
        MSGUSE(2);
        return void(status = 1);
    }
    SpectraSortRows(n, head.data(), freq.data(), dens.data());

    // The directions: runs of exactly equal headings. Checked whole before anything is stored.
    std::vector<std::pair<std::int32_t, std::int32_t>> runs;   // first row, rows
    for (std::int32_t i = 0; i < n;) {
        std::int32_t j = i + 1;
        while (j < n && head[static_cast<std::size_t>(j)] == head[static_cast<std::size_t>(i)]) ++j;
        runs.emplace_back(i, j - i);
        i = j;
    }
    const auto longest = std::max_element(runs.begin(), runs.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    // The store takes headings within "TOLER DIR DEG" of a stored one for that one: two such
    // headings would leave only the last one's table.
    float tolerance = 0.005f;
    DAGERC("TOLER DIR DEG", tolerance);
    std::size_t close = 0;
    for (std::size_t r = 1; r < runs.size() && close == 0; ++r)
        if (head[static_cast<std::size_t>(runs[r].first)] - head[static_cast<std::size_t>(runs[r - 1].first)] <= tolerance)
            close = r;
    if (runs.size() > static_cast<std::size_t>(kHeadings) || longest->second > kSpectrumPoints ||
        close > 0) {
        MSGPUT("Cannot create wave spectrum $$$$$$$$");
        MSGFTX(Trim(name));
        if (runs.size() > static_cast<std::size_t>(kHeadings)) {
            MSGPUT("More than 360 headings given:");
            MSGAIN(1, static_cast<std::int32_t>(runs.size()));
        } else if (longest->second > kSpectrumPoints) {
            MSGPUT("More than 1001 frequencies given for heading");
            MSGARE(1, head[static_cast<std::size_t>(longest->first)], "Pretty", 6);
        } else {
            MSGPUT("Headings");
            MSGARE(1, head[static_cast<std::size_t>(runs[close - 1].first)], "Pretty", 6);
            MSGATX(1, "and");
            MSGARE(1, head[static_cast<std::size_t>(runs[close].first)], "Pretty", 6);
            MSGATX(1, "are within TOLER DIR DEG of each other");
        }
        MSGPUT("The wave spectrum is not stored");
        MSGUSE(2);
        return void(status = 1);
    }

    // Every heading's table and values are checked before the first is stored.
    std::vector<std::array<float, 3>> values;
    for (const auto& [first, m] : runs) {
        if (TableRefused(m, freq.data() + first, "The wave spectrum is not stored")) return void(status = 1);
        std::array<float, 3>& par = values.emplace_back(std::array<float, 3>{static_cast<float>(m), 0.0f, 0.0f});
        spc::TableValues(m, freq.data() + first, dens.data() + first, par[1], par[2]);
        if (!WsStoredFinite("Wave spectrum", name, "Hs or Tz", par)) return void(status = 1);
    }

    std::string type = spc::Padded("WAV-SPC-US2D", 16);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const auto [first, m] = runs[r];
        const float* f = freq.data() + first;
        const float* d = dens.data() + first;
        std::int32_t scale[2] = {1, 1}, npar = 3;
        EFDWCC("PUT", name, type, text, scale, npar, values[r].data(), status);
        if (status != 0) {
            spc::NotStored(name, "the directional record could not be written");
            return void(status = 1);
        }
        EFPDWS(name, m, head[static_cast<std::size_t>(first)], f, d, status);
        if (status != 0) {
            spc::NotStored(name, "a heading could not be written");
            return void(status = 1);
        }
    }
    MSGPUT("Created user defined 2D wave spectrum:");
    MSGATX(1, Trim(name));
    MSGUSE(0);
}

void CHAUSR(std::int32_t& status) {
    status = 0;
    spc::CommonData bracket;
    std::string name;
    if (!spc::ReadText("Name", 8, name)) return void(status = 1);
    std::string type(16, ' '), text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {1, 1}, npar = 3;
    float stored[3] = {};
    EFFUNC("GET", name, type, text, scale, npar, stored, status);
    if (status != 0) return void(status = 1);   // reported by EFFUNC
    std::string descr;
    if (!spc::ReadText("Descr", 72, descr)) return void(status = 1);
    std::vector<float> freq, dens;
    if (!ReadPairs(freq, dens)) return void(status = 1);
    if (freq.empty()) {
        MSGPUT("All wave frequencies removed");
        MSGPUT("The wave spectrum is not changed");
        MSGUSE(2);
        return void(status = 1);
    }
    if (TableRefused(static_cast<std::int32_t>(freq.size()), freq.data(), "The wave spectrum is not changed"))
        return void(status = 1);
    text[0] = descr;
    StoreTable(name, text, scale, freq, dens, status);
    if (status != 0) status = 1;
}

}  // namespace quillane
