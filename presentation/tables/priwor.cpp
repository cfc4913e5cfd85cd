// presentation/tables/priwor.cpp: PRIWOR, the print of one workability analysis: the table
// "WAATB1" of its wave directions (scatter diagram, its total, the direction's probability),
// then "WAATB2", the workability of each response variable per direction, one table per page
// of directions, the last with the workability over all directions weighted by their
// probabilities.
//
// The analysis does not hold the direction probabilities: they are those of the last
// environment set-up of the run. They are printed only when that set-up was made for exactly
// the analysis's directions; otherwise both probability columns stay blank and a message says
// why.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "presentation/tables/tables.h"
#include "presentation/tables/tabint.h"
#include "print_table/orvelt.h"
#include "shell/results/results.h"
#include "statistics/longterm/longterm.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using pt::Trimmed;

constexpr std::int32_t kDirections = 360;
constexpr std::int32_t kVariables = 99999;

// Why the direction probabilities of the last set-up do not belong to the analysis; empty when
// they do.
std::string_view Mismatch(const std::vector<float>& directions) {
    const LtEnvironment& env = LTENV();
    constexpr std::string_view kOther = "the last environment set-up of this run was for other wave directions";
    if (env.count < 1) return "no environment set-up has been made in this run";
    const auto n = static_cast<std::int32_t>(directions.size());
    if (env.count != n || n > kLtDirections) return kOther;
    float tolerance = 0.0f;
    DAGERC("TOLER DIR DEG", tolerance);
    for (std::size_t i = 0; i < directions.size(); ++i) {
        // A direction the set-up did not reach is NaN and matches nothing.
        if (!(std::fabs(env.dir[i].direction - directions[i]) <= tolerance)) return kOther;
    }
    return {};
}

// Directions per page by "PRINT ORIENT": all (3), 9 (1, landscape), else 6.
std::int32_t PerPage(std::int32_t orient, std::int32_t n) {
    return std::max(orient == 3 ? n : orient == 1 ? 9 : 6, 1);
}

// The lines after the table's own text: the column headings, then no page headings. False on
// the user's stop.
bool Headings(std::int32_t handle) {
    if (!PtHeadings(handle)) return false;
    PtNoPageHeadings();
    return true;
}

struct Analysis {
    std::string name, text;
    std::vector<float> directions, totals;
    std::vector<std::string> scatter;
    std::vector<float> probabilities;   // empty when not known
};

// "WAATB1". False on the user's stop.
bool Overview(const Analysis& a) {
    static const PtColumn columns[] = {
        {"WaveDir", "Wave direction in degrees", "F", 8, 3},
        {"ScatterDiagram", "Name of scatter diagram assigned to wave direction", "A", 14, 0},
        {"Occurence", "Total number of occurencies in scatter diagram", "I", 9, 0},
        {"Probability", "Total probability in scatter diagram", "E", 11, 4},
        {"Dir. Prob.", "Probability of wave direction", "E", 11, 4},
    };
    const std::string text = Trimmed(a.text).substr(0, 40);
    const std::string_view titles[] = {"Workability Analysis", text};
    constexpr std::string_view kTable = "WAATB1";
    const std::int32_t handle = PtStart({kTable, std::span(titles, text.empty() ? 1 : 2), columns});
    if (!PtNomenclature(handle) || !PtText(handle, std::vector<std::string>{" ", " "})) return false;
    std::int32_t multiple = 0;
    DAGEIC("MULTIPLE BODY", multiple);
    if (multiple > 0) {
        std::string body(8, ' ');
        DAGETC("BODY NAME", body);
        if (!PtText(handle, std::vector<std::string>{"Current body: " + body, " "})) return false;
    }
    // The analysis keeps the stamps of what it was made from: its workability is that of the
    // objects as they were.
    const std::string note =
        RsStaleNote("WAC", a.name, "workability analysis " + Trimmed(a.name), "values", "WORKABILITY");
    std::vector<std::string> named = pt::Wrapped("Workability Analysis " + Trimmed(a.name) + note, "   ");
    if (note.empty()) named = {"Workability Analysis " + a.name};
    named.emplace_back(" ");
    if (!PtText(handle, named) || !Headings(handle)) return false;
    for (std::size_t i = 0; i < a.directions.size(); ++i) {
        PtPut(handle, 1, a.directions[i]);
        PtPut(handle, 2, std::string_view(a.scatter[i]));
        const float total = a.totals[i];
        if (total > 1.0f) PtPut(handle, 3, static_cast<std::int32_t>(std::lround(total)));
        else PtPut(handle, 4, total);
        if (!a.probabilities.empty()) PtPut(handle, 5, a.probabilities[i]);
        if (!PtRow(handle)) return false;
    }
    if (!PtText(handle, std::vector<std::string>{" ", " "})) return false;
    PtDelete(kTable);
    return true;
}

// One "WAATB2" for the f directions from index h; the last page adds the weighted column.
// False on the user's stop.
bool Page(const Analysis& a, const std::vector<std::string>& variables, std::size_t h, std::size_t f, bool last) {
    std::vector<std::string> headings, descriptions;
    for (std::size_t k = 0; k < f; ++k) {
        char heading[32];
        std::snprintf(heading, sizeof heading, "%8.3f", static_cast<double>(a.directions[h + k]));
        headings.emplace_back(heading);
        descriptions.push_back("Wave direction: " + headings.back());
    }
    std::vector<PtColumn> columns = {
        {"RespVar", "Name of response variable included", "A", 8, 0},
        {"RespLevAllow", "Allowable response level", "E", 10, 3},
    };
    for (std::size_t k = 0; k < f; ++k) columns.push_back({headings[k], descriptions[k], "F", 8, 4});
    if (last) columns.push_back({" All dir. inc", "All Wave Dir. Included", "F", 8, 4});
    const std::string_view titles[] = {"Workability Analysis"};
    constexpr std::string_view kTable = "WAATB2";
    PTNPMD(3);
    const std::int32_t handle = PtStart({kTable, titles, columns}, false);
    for (std::string_view line : {"Workability measurement as percentage of occurencies:",
                                  "=====================================================", " "})
        if (!PtText(handle, line)) return false;
    if (!Headings(handle)) return false;

    const std::size_t n = a.directions.size();
    std::vector<float> values(kDirections);
    for (std::size_t j = 0; j < variables.size(); ++j) {
        float allowable = 0.0f;
        std::int32_t count = kDirections, st = 0;
        RSWADG(a.name, variables[j], allowable, count, values.data(), st);
        if (st != 0) continue;   // reported by the access routine
        const std::size_t got = static_cast<std::size_t>(std::clamp(count, 0, kDirections));
        const bool combined = j + 1 == variables.size() && variables.size() > 1;
        if (combined) {
            std::int32_t mode = 2;
            int ps = 0;
            PTPNTX(handle, 1, 1, std::string(72, '-'), mode, ps);
            if (!PtRow(handle)) return false;
        }
        PtPut(handle, 1, combined ? std::string_view("Combined") : std::string_view(variables[j]));
        PtPut(handle, 2, allowable);
        for (std::size_t k = 0; k < f && h + k < got; ++k)
            PtPut(handle, static_cast<std::int32_t>(3 + k), values[h + k]);
        if (last && !a.probabilities.empty()) {
            float all = 0.0f;
            for (std::size_t i = 0; i < std::min(n, got); ++i) all += values[i] * a.probabilities[i];
            PtPut(handle, static_cast<std::int32_t>(3 + f), all);
        }
        if (!PtRow(handle)) return false;
    }
    if (!PtText(handle, " ")) return false;
    PtDelete(kTable);
    return true;
}

}  // namespace

void PRIWOR(std::string_view name, std::int32_t& status) {
    status = 0;
    std::int32_t orient = 2;
    DAGEIC("PRINT ORIENT", orient);
    Analysis a;
    a.name = std::string(name.substr(0, std::min<std::size_t>(name.size(), 8)));
    a.name.resize(8, ' ');
    a.text.assign(72, ' ');
    a.directions.assign(kDirections, 0.0f);
    a.totals.assign(kDirections, 0.0f);
    a.scatter.assign(kDirections, std::string(8, ' '));
    std::int32_t count = kDirections, st = 0;
    RSWACC("GET", a.name, a.text, count, a.directions.data(), a.scatter.data(), a.totals.data(), st);
    if (st != 0) return void(status = 1);   // said by the access routine: the analysis does not exist
    const std::size_t n = static_cast<std::size_t>(std::clamp(count, 0, kDirections));
    a.directions.resize(n);
    a.totals.resize(n);
    a.scatter.resize(n);
    const std::string_view mismatch = Mismatch(a.directions);
    if (mismatch.empty()) {
        for (std::size_t i = 0; i < n; ++i) a.probabilities.push_back(LTENV().dir[i].probability);
    }
    if (!Overview(a)) return void(status = -1);

    std::vector<std::string> variables(kVariables, std::string(8, ' '));
    std::int32_t m = kVariables;
    RSWACR(a.name, m, variables.data(), st);
    variables.resize(st == 0 ? static_cast<std::size_t>(std::clamp(m, 0, kVariables)) : 0);

    const std::size_t p = static_cast<std::size_t>(PerPage(orient, static_cast<std::int32_t>(n)));
    const std::size_t pages = n == 0 ? 1 : (n - 1) / p + 1;
    for (std::size_t page = 0; page < pages; ++page) {
        const bool last = page + 1 == pages;
        const std::size_t h = page * p;
        const std::size_t f = last ? n - h : p;
        if (!Page(a, variables, h, f, last)) return void(status = -1);
    }

    if (!mismatch.empty()) {
        MSGPUT("Workability analysis " + Trimmed(a.name) + ": the direction probabilities and the");
        MSGPUT("workability over all directions are left blank:");
        MSGPUT(mismatch);
        MSGUSE(1);
        return;
    }
    float sum = 0.0f;
    for (const float p_i : a.probabilities) sum += p_i;
    if (sum != 1.0f) {
        MSGATX(1, "WARNING: For the current workability analysis,");
        MSGATX(1, "the sum prob. of wave directions is not 1.0! ");
        MSGATX(1, "Results may not be correct for All dir. inc.");
        MSGUSE(1);
    }
}

}  // namespace quillane
