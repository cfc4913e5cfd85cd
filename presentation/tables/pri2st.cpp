// presentation/tables/pri2st.cpp: PRI2ST, the table "2OSTAT" of the statistics of a second-order
// response in one sea state: the selection, mean, standard deviation, skewness, kurtosis and
// mean period as free text, then the minimal and maximal extremes for each probability of
// exceedance. The whole table is printed in one call.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "presentation/tables/tabint.h"
#include "presentation/tables/tables.h"
#include "print_table/orvelt.h"
#include "statistics/secondorder/secondorder.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"

namespace quillane {
namespace {

// PRI2ST starts the table under this name and deletes it by the same name at its end, so the two
// calls must keep sharing the constant.
constexpr std::string_view kTable = "2OSTAT";
// The routines used until others are set. Pri2stSetStatistics recognises this object by its
// address, so it must stay one object for the whole run.
constexpr Pri2stStatistics kDefault{CAL2MD, XTRQNT};

// Holds a pointer and no copy: a set of routines that is put in here must outlive every PRI2ST
// call that uses it.
struct State {
    const Pri2stStatistics* statistics = &kDefault;
};
State state;

// A name trimmed at both ends and cut to 8 characters.
std::string Name8(std::string_view text) {
    // Leading blanks go before the cut, so the 8 characters count from the first non-blank: "
    // HEAVE12345" gives "HEAVE123". A blank name gives an empty string.
    const std::size_t from = text.find_first_not_of(' ');
    return from == std::string_view::npos ? std::string() : pt::Trimmed(text.substr(from)).substr(0, 8);
}

std::string Pretty(float value) {
    std::string text(30, ' ');
    std::int32_t length = 0;
    RTOTXT(value, "Left", "Pretty", 0, text, 30, length);
    // The clamp keeps a negative length from turning into a huge unsigned count.
    return text.substr(0, static_cast<std::size_t>(std::clamp(length, 0, 30)));
}

// A value below 1.0e-4 in magnitude is shown as 0.
float Shown(float value) { return std::fabs(value) < 1.0e-4f ? 0.0f : value; }

// With period set, two lines about the mean period come before the common closing line. The status
// is left to the caller.
void NotCompleted(bool period) {
    if (period) {
        MSGPUT("Calculation of the average response");
        MSGATX(1, "period failed.");
    }
    MSGPUT("Print of Second Order Statistics not completed");
    MSGUSE(2);
}

// The variance, skewness and kurtosis of a statistics record.
struct Combined {
    float variance = 0.0f, deviation = 0.0f, skewness = 0.0f, kurtosis = 0.0f;
};
// r[2], r[4] and r[6] always count; r[1], r[3] and r[5] are added only when the first order is
// included. Dividing by deviation x variance is dividing by the cube of the deviation, and the 3
// added makes the kurtosis that of a normal distribution when the fourth-order terms are 0. With
// r[1]=1, r[2]=3, r[4]=4, r[6]=8 and the rest 0, first gives variance 4, deviation 2, skewness 4/8
// = 0.5 and kurtosis 8/16 + 3 = 3.5. A variance of 0 or less leaves deviation, skewness and
// kurtosis at 0.
Combined Combine(const float* r, bool first) {
    Combined c;
    c.variance = r[2] + (first ? r[1] : 0.0f);
    c.deviation = c.variance > 0.0f ? std::sqrt(c.variance) : 0.0f;
    if (c.deviation > 0.0f) {
        c.skewness = (r[4] + (first ? r[3] : 0.0f)) / (c.deviation * c.variance);
        c.kurtosis = (r[6] + (first ? r[5] : 0.0f)) / (c.variance * c.variance) + 3.0f;
    }
    return c;
}

}  // namespace

// Null selects the default routines, and null is returned when they were in use, so handing the
// result back in restores the earlier setting.
const Pri2stStatistics* Pri2stSetStatistics(const Pri2stStatistics* statistics) {
    const Pri2stStatistics* before = state.statistics == &kDefault ? nullptr : state.statistics;
    state.statistics = statistics == nullptr ? &kDefault : statistics;
    return before;
}

// The status is written only on failure, as -1; on success and on a stopped print it keeps the
// caller's value.
void PRI2ST(std::string_view frequency_kind, std::string_view order, std::string_view first_order,
            std::string_view difference, std::string_view sum, std::string_view spectrum,
            std::string_view spreading, float direction, std::int32_t level_count,
            const float* levels, float froude, std::int32_t duration, std::int32_t& status) {
    const std::string kind = pt::Trimmed(frequency_kind);
    const bool use_sum = kind == "Sum" || kind == "All";
    const bool use_difference = kind == "Difference" || kind == "All";
    const bool first = pt::Trimmed(order) == "First Order Included";
    const std::string first_name = Name8(first_order), sum_name = Name8(sum), difference_name = Name8(difference);
    const Pri2stStatistics& stats = *state.statistics;
    // Called with "X" for the response and with "dX" for its rate of change, all other arguments
    // being equal, so both results belong to the same sea state and selection.
    auto moments = [&](std::string_view mode, float* r) {
        std::int32_t st = 0;
        stats.moments(mode, spectrum, spreading, direction, froude, first_name, sum_name, difference_name,
                      first ? 1 : 0, use_sum ? 1 : 0, use_difference ? 1 : 0, r, st);
        return st == 0;
    };

    float r[7] = {};
    // Done before the table is started, so a failure here gives messages but no half-printed
    // table.
    if (!moments("X", r)) {
        NotCompleted(false);
        status = -1;
        return;
    }
    const float mean = r[0];
    const Combined x = Combine(r, first);

    // The order matters: PtPut and PTPNTX below address these columns by position, counted from 1.
    const PtColumn columns[] = {
        {"Probability", "Probability of exceedance", "F", 11, 6},
        {"Min Extreme", "Minimal extreme value during the sea state duration", "E", 11, 3},
        {"Max Extreme", "Maximal extreme value during the sea state duration", "E", 11, 3},
    };
    const std::string_view titles[] = {"Second Order Statistics"};
    const std::int32_t handle = PtStart({kTable, titles, columns});
    if (!PtNomenclature(handle)) return;

    std::string second = "2nd Order Response variable:";
    if (kind == "All") second += " " + sum_name + " and " + difference_name;
    else second += " " + (kind == "Sum" ? sum_name : difference_name);
    std::string direction_text(7, ' ');
    std::int32_t length = 0;
    RTOTXT(direction, "Left", "(F7.2)", 0, direction_text, 7, length);
    const std::string indent(7, ' ');
    // The exact comparison holds because Combine leaves the deviation at exactly 0 when the
    // variance is not positive.
    const bool undefined = x.deviation == 0.0f;
    // Only the mean and the skewness pass through Shown: a mean of 0.00005 prints as 0, while an
    // equally small deviation keeps its value.
    const std::string lines[] = {
        " ",
        "Second Order Statistics: ",
        "Using: " + kind + " frequencies",
        indent + second,
        indent + "1st Order Response variable: " + (first ? first_name : std::string("NONE")),
        indent + "Main direction: " + pt::Trimmed(direction_text),
        indent + "Wave spectrum: " + pt::Trimmed(spectrum),
        indent + "Wave spreading function: " + pt::Trimmed(spreading),
        indent + "Sea state duration: " + std::to_string(duration) + " seconds",
        "Mean value        : " + Pretty(Shown(mean)),
        "Standard deviation: " + (undefined ? std::string("Undefined") : Pretty(x.deviation)),
        "Skewness          : " + (undefined ? std::string("Undefined") : Pretty(Shown(x.skewness))),
        "Kurtosis          : " + (undefined ? std::string("Undefined") : Pretty(x.kurtosis)),
    };
    for (const std::string& line : lines)
        if (!PtText(handle, line)) return;

    // The closing line: blank, unless levels were asked for and the deviation is undefined.
    std::string last = " ";
    if (level_count > 0 && undefined) {
        last = "Standard deviation is undefined: Cannot calculate extreme values.";
    } else if (level_count > 0) {
        float d[7] = {};
        if (!moments("dX", d)) {
            NotCompleted(false);
            status = -1;
            return;
        }
        // The variance of the rate of change, summed as in Combine. It must be positive, as it is
        // the divisor of the mean period.
        const float vd = d[2] + (first ? d[1] : 0.0f);
        if (vd <= 0.0f) {
            NotCompleted(true);
            status = -1;
            return;
        }
        // 2 pi times the ratio of the two deviations: variance 4 and vd 1 give 6.283 x 2 = 12.57
        // s. x.variance is above 0 here, since the undefined case was taken earlier.
        const float tz = 6.2831855f * std::sqrt(x.variance / vd);
        // The column headings are printed only on this path, so a table without extremes is free
        // text alone.
        if (!PtText(handle, "Mean Period       : " + Pretty(tz)) || !PtText(handle, " ") || !PtHeadings(handle))
            return;
        for (std::int32_t i = 0; i < level_count; ++i) {
            const float p = levels[i];
            float minimum = 0.0f, maximum = 0.0f;
            // Each level's own outcome: a failed extreme shows in its cell, not in the status.
            std::int32_t level_status = 0;
            stats.extremes(p, mean, x.deviation, x.skewness, x.kurtosis, static_cast<float>(duration), tz,
                           minimum, maximum, level_status);
            PtPut(handle, 1, p);
            // Status 1 spoils only the maximum and 2 only the minimum; any other non-zero value
            // marks both cells.
            const bool min_ok = level_status == 0 || level_status == 1;
            const bool max_ok = level_status == 0 || level_status == 2;
            int ws = 0;
            std::int32_t code = 1;
            if (min_ok) PtPut(handle, 2, minimum);
            else PTPNTX(handle, 1, 2, "Calc error", code, ws);
            // Set again so that the second cell does not depend on what the first PTPNTX call left
            // in code.
            code = 1;
            if (max_ok) PtPut(handle, 3, maximum);
            else PTPNTX(handle, 1, 3, "Calc error", code, ws);
            if (!PtRow(handle)) return;
        }
    }
    if (!PtText(handle, last)) return;
    PtDelete(kTable);
}

}  // namespace quillane
