// presentation/tables/priltr.cpp: the long-term response table. For each Froude number of a
// stored long-term response (or slamming) result three tables follow one another on the page:
// "LTRTB1" the parameters of the fitted distribution per wave direction, "LTRTB2" the responses
// at the stored probability levels and "LTRTB3" the responses at the return periods of the
// setting "RETURN PERIOD" (from the fitted distribution, or the stored levels of a tabulated
// result).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "presentation/tables/tables.h"
#include "presentation/tables/tabint.h"
#include "print_table/orvelt.h"
#include "shell/results/results.h"
#include "statistics/longterm/longterm.h"

namespace quillane {
namespace {

using pt::AllDirections;
using pt::PutDirection;
using pt::Trimmed;

constexpr std::int32_t kLevels = 10;       // probability levels and responses of a direction
constexpr std::int32_t kParameters = 10;   // room for the distribution parameters P1 .. P9
constexpr std::int32_t kReturnPeriods = 5;
constexpr std::int32_t kLevelColumns = 5;  // the probability levels table 2 shows

constexpr PtColumn kHeading{"HEADING", "Wave direction in degrees", "F", 7, 2};

// What one stored direction holds, read once for the three tables.
struct Direction {
    float direction = 0.0f;
    std::int32_t levels = 0;
    std::array<float, kLevels> q{}, x{};
    std::array<float, kParameters> p{};   // P1 .. P9 at 0 .. 8
    std::int32_t kind = 1;                // 1 two-parameter Weibull, otherwise with a threshold
};

// 10 to the integer nearest log10 |s|: the order of a residual standard deviation; 0 for a
// perfect fit (s = 0), whose logarithm has no value.
float ApproximateLevel(float s) {
    if (s == 0.0f) return 0.0f;
    return std::pow(10.0f, static_cast<float>(std::lround(std::log10(std::fabs(s)))));
}

// Reads every stored direction of the Froude number (a missing one is reported by the access
// routine and left out). The entry of all directions stores no kind: it has the kind of the
// direction read before it (the combination is fitted as the last direction was).
std::vector<Direction> ReadDirections(std::string_view name, const std::vector<float>& directions, float froude) {
    std::vector<Direction> out;
    std::int32_t kind = 1;
    for (const float d : directions) {
        Direction r;
        r.direction = d;
        std::int32_t nlev = kLevels, npar = kParameters, st = 0;
        RSLTDG(name, d, froude, nlev, r.q.data(), r.x.data(), npar, r.p.data(), st);
        if (st != 0) continue;
        r.levels = std::clamp(nlev, 0, kLevels);
        if (npar >= 9) kind = static_cast<std::int32_t>(std::lround(r.p[8]));
        r.kind = kind;
        out.push_back(r);
    }
    return out;
}

// Free text lines, each followed by the stop check. False on the user's stop.
bool Lines(std::int32_t handle, std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines)
        if (!PtText(handle, line)) return false;
    return true;
}

// A blank line and the table's deletion, each followed by the stop check.
bool Close(std::int32_t handle, std::string_view table) {
    if (!PtText(handle, " ")) return false;
    PtDelete(table);
    return !PTSTOP();
}

// Table 1: the distribution parameters of each direction. False on the user's stop.
bool Parameters(std::string_view title, std::string_view description, bool speed_reduction, float froude,
                const std::vector<Direction>& rows) {
    static const PtColumn columns[] = {
        kHeading,
        {"Prob", "Probability of wave direction", "F", 7, 3},
        {"Period", "Long term response period", "E", 10, 3},
        {"Scale", "Scale parameter", "E", 10, 3},
        {"Threshold", "Threshold value", "E", 10, 3},
        {"Slope", "Slope parameter", "E", 10, 3},
        {"ResSD", "Residual standard deviation, approximate level", "E", 10, 3},
        {"NoIter", "Number of iterations used", "I", 6, 0},
    };
    const std::string_view titles[] = {title};
    constexpr std::string_view kTable = "LTRTB1";
    const std::int32_t handle = PtStart({kTable, titles, columns}, false);
    if (!PtNomenclature(handle) || !PtText(handle, " ")) return false;
    std::vector<std::string> head;
    std::int32_t multiple = 0;
    DAGEIC("MULTIPLE BODY", multiple);
    if (multiple > 0) {
        std::string body(8, ' ');
        DAGETC("BODY NAME", body);
        head.push_back("Current body  : " + body);
    }
    head.emplace_back(description);
    head.push_back(speed_reduction ? "Speed-reduction is accounted for"
                                   : "Froude number         : " + pt::LeftFixed(froude, 7, 3));
    if (!PtText(handle, head) ||
        !Lines(handle, {" ", "Parameters used in long term distribution:", std::string(42, '='), " "}) ||
        !PtHeadings(handle))
        return false;
    for (const Direction& r : rows) {
        const bool all = AllDirections(r.direction);
        PutDirection(handle, r.direction, r.p[1], true);
        PtPut(handle, 3, r.p[3]);
        PtPut(handle, 4, r.p[4]);
        if (r.kind == 1) {
            PtPut(handle, 6, r.p[5]);
            PtPut(handle, 7, ApproximateLevel(r.p[6]));
        } else {
            PtPut(handle, 5, r.p[5]);
            PtPut(handle, 6, r.p[6]);
            PtPut(handle, 7, ApproximateLevel(r.p[7]));
        }
        if (!all) PtPut(handle, 8, static_cast<std::int32_t>(std::lround(r.p[2])));
        if (!PtRow(handle)) return false;
    }
    return Close(handle, kTable);
}

// Tables 2 and 3: a column of responses for each heading (table "LTRTB2" the probability levels,
// "LTRTB3" the return periods), the introduction and its rule, and a row of each direction's
// responses. False on the user's stop.
bool Responses(std::string_view table, std::string_view title, const std::vector<std::string>& headings,
               std::string_view introduction, const std::vector<Direction>& rows,
               const std::vector<std::array<float, kLevels>>& responses) {
    std::vector<PtColumn> columns{kHeading};
    for (const std::string& h : headings) columns.push_back({h, "DUMMY", "E", 10, 3});
    const std::string_view titles[] = {title};
    PTNPMD(3);   // continues on the page of the table before
    const std::int32_t handle = PtStart({table, titles, columns}, false);
    if (!Lines(handle, {" ", introduction, std::string(introduction.size(), '='), " "}) ||
        !PtHeadings(handle))
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        PutDirection(handle, rows[i].direction, 0.0f, false);
        for (std::size_t c = 0; c < headings.size(); ++c)
            PtPut(handle, static_cast<std::int32_t>(c) + 2, responses[i][c]);
        if (!PtRow(handle)) return false;
    }
    return Close(handle, table);
}

// A heading: the key and the value rounded to an integer, left-justified in a field of width.
std::string Heading(std::string_view key, float value, std::size_t width) {
    std::string field = std::to_string(std::lround(value));
    if (field.size() < width) field.resize(width, ' ');
    return std::string(key) + field;
}

}  // namespace

void PRILTR(std::string_view name, std::int32_t& status) {
    status = 0;
    std::int32_t speed = 0, n = 1, st = 0;
    DAGEIA("SPEED_REDUCT", 1, 1, n, &speed, st);
    std::array<float, kReturnPeriods> stored{};
    n = kReturnPeriods;
    DAGERA("RETURN PERIOD", kReturnPeriods, 1, n, stored.data(), st);
    // The list ends at the first period that is not positive.
    std::vector<float> years;
    for (std::int32_t i = 0; i < std::clamp(n, 0, kReturnPeriods) && stored[i] > 0.0f; ++i) years.push_back(stored[i]);

    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    RSLTCC("GET", name, type, text, st);
    if (st != 0) return void(status = 1);   // said by the access routine: the response does not exist
    pt::Lists lists;
    if (!pt::ReadLists(RSLTCL, name, lists)) return;
    PtPageWidth();

    const bool response = Trimmed(type) == "RESPONSE";
    const std::string title = response ? "Long term response" : "Long term slamming";
    // A response keeps the stamp of its variable: its levels are those of the variable as it was.
    if (response)
        text[0] = Trimmed(text[0]) + pt::VariableNote(name, RsStampOfLine(text[2]), "long term response", "levels",
                                                      "LONG-TERM-RESPONSE");
    std::string named = (response ? "Long term response for " : "Long term slamming in ") + Trimmed(name);
    named.resize(std::min<std::size_t>(named.size(), 72));
    std::vector<std::string> year_headings;
    for (const float y : years) year_headings.push_back(Heading("Yrs=", y, 6));

    for (const float froude : lists.froudes) {
        const std::vector<Direction> rows = ReadDirections(name, lists.directions, froude);
        if (!Parameters(title, text[0], speed == 1, froude, rows)) return void(status = -1);

        // The probability levels of the last direction read head the columns of table 2.
        std::vector<std::string> level_headings;
        const std::int32_t nq = rows.empty() ? 0 : std::min(rows.back().levels, kLevelColumns);
        for (std::int32_t k = 0; k < nq; ++k) level_headings.push_back(Heading("-LOG(Q)=", rows.back().q[k], 2));
        std::vector<std::array<float, kLevels>> at_levels, at_years;
        for (const Direction& r : rows) at_levels.push_back(r.x);
        if (!Responses("LTRTB2", named, level_headings, "Response given probability of exceedance:", rows, at_levels))
            return void(status = -1);

        // A fitted result (scale not 0) gives the responses at the return periods from its
        // distribution; a tabulated one stored them after the probability levels.
        const bool fitted = !rows.empty() && rows.back().p[4] != 0.0f;
        for (const Direction& r : rows) {
            std::array<float, kLevels> y{};
            if (fitted) {
                const float scale = r.p[0];
                const float set[4] = {scale != 0.0f ? r.p[4] / scale : 0.0f, r.p[5], r.p[6], r.p[7]};
                GETRSP(set, &r.p[3], 1, years.data(), static_cast<std::int32_t>(years.size()), 2, &r.kind, scale,
                       y.data());
            } else {
                std::copy(r.x.begin() + kReturnPeriods, r.x.end(), y.begin());
            }
            at_years.push_back(y);
        }
        if (!Responses("LTRTB3", named, year_headings, "Response given return period in years:", rows, at_years))
            return void(status = -1);
    }
}

}  // namespace quillane
