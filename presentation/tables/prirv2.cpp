// presentation/tables/prirv2.cpp: PRIRV2, the table "RESVAR" of second-order transfer
// functions: per variable and pair of wave directions a block of free text, then one row per
// stored frequency pair with both abscissae, the sum or difference frequency, the real and
// imaginary parts, amplitude and phase. Shares its table name with the first-order table.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "presentation/tables/tabint.h"
#include "presentation/tables/tables.h"
#include "print_table/orvelt.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "support/txtlib/txtlib.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

constexpr std::string_view kTable = "RESVAR";
constexpr float kPi = 3.1415927f;
constexpr std::size_t kPairs = 40000;   // frequency pairs of one direction pair

// The print of the table from operation 1 to operation 3.
struct PrintState {
    std::int32_t handle = 0;
};
PrintState print;

struct Options {
    std::int32_t axis = 3;     // "ABSCISSA AXIS": 1 w, 2 period, anything else wave length
    std::int32_t orient = 2;   // "PRINT ORIENT": 1 adds the wide-page columns
};
Options ReadOptions() {
    Options o;
    DAGEIC("ABSCISSA AXIS", o.axis);
    DAGEIC("PRINT ORIENT", o.orient);
    return o;
}

// The quantities of a pair of abscissa columns.
enum Quantity { kFrequency, kPeriod, kLength };
constexpr PtColumn kColumns[3][2] = {
    {{"Freq 1", "Angular frequency along first direction, in radians", "F", 8, 3},
     {"Freq 2", "Angular frequency along second direction, in radians", "F", 8, 3}},
    {{"Period 1", "Wave period along first direction, in seconds", "F", 8, 3},
     {"Period 2", "Wave period along second direction, in seconds", "F", 8, 3}},
    {{"WavLen 1", "Wave length along first direction", "F", 8, 3},
     {"WavLen 2", "Wave length along second direction", "F", 8, 3}},
};

Quantity Shown(std::int32_t axis) { return axis == 1 ? kFrequency : axis == 2 ? kPeriod : kLength; }

// The pairs of wide-page columns after the phase, by "ABSCISSA AXIS".
std::vector<Quantity> Extra(std::int32_t axis) {
    switch (axis) {
    case 1: return {kPeriod, kLength};
    case 2: return {kFrequency, kLength};
    case 3: return {kFrequency, kPeriod};
    default: return {kFrequency, kPeriod, kLength};
    }
}

// Operation 1; false when the user stopped the print.
bool Begin(const Options& o) {
    const Quantity shown = Shown(o.axis);
    std::vector<PtColumn> columns = {
        kColumns[shown][0],
        kColumns[shown][1],
        {"Sum/Diff", "Sum or Difference frequency, in radians", "F", 8, 3},
        {"RealVal", "Real value of the response variable", "E", 10, 3},
        {"ImagVal", "Imaginary value of the response variable", "E", 10, 3},
        {"Amplitude", "Absolute amplitude of the response variable", "E", 10, 3},
        {"Phase", "Phase angle in degrees", "F", 8, 3},
    };
    if (o.orient == 1)
        for (const Quantity q : Extra(o.axis)) {
            columns.push_back(kColumns[q][0]);
            columns.push_back(kColumns[q][1]);
        }
    const std::string_view titles[] = {"Response Variable"};
    print.handle = PtStart({kTable, titles, columns});
    return PtNomenclature(print.handle) && PtText(print.handle, " ");
}

// "(F6.1)" style fields of the values, side by side.
std::string Fixed(std::initializer_list<float> values) {
    std::string out;
    for (const float v : values) {
        std::string field(6, ' ');
        std::int32_t length = 0;
        RTOTXT(v, "Right", "(F6.1)", 0, field, 6, length);
        out += field;
    }
    return out;
}

bool ForwardSpeed() {
    std::int32_t directory = 0;
    PCDIRG(directory);
    if (directory < 1) return false;
    std::int32_t forward = 0, n = 1, st = 0;
    DAGEIA("FORWARD SPEED", 1, directory, n, &forward, st);
    return st == 0 && n == 1 && forward >= 1;
}

// Operation 2; false when the user stopped the print or the writer failed.
bool Block(const Options& o, std::string_view name, float direction1, float direction2, float froude, bool& missing) {
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t complex_flag = 0, st = 0;
    float depth = 0.0f;
    RS2TCC("GET", name, type, text, complex_flag, depth, st);
    if (st != 0) return missing = true;   // reported by the access routine

    const std::int32_t handle = print.handle;
    if (!PtText(handle, " ") || !PtText(handle, " ")) return false;
    int ws = 0;
    PTSKIP(handle, 9, 0, ws);
    if (ws != 0 || PTSTOP()) return false;
    std::vector<std::string> lines = {"Response variable: " + pt::Trimmed(name)};
    if (!pt::Trimmed(text[0]).empty()) lines.push_back("Response variable: " + pt::Trimmed(text[0]));
    lines.push_back("Directions       : " + Fixed({direction1, direction2}));
    if (ForwardSpeed()) lines.push_back("Froude number  : " + Fixed({froude}));
    lines.push_back(" ");
    if (!PtText(handle, lines) || !PtHeadings(handle)) return false;

    std::vector<float> w1(kPairs), w2(kPairs), re(kPairs), im(kPairs);
    std::int32_t n = 0;
    RS2TDG(name, direction1, direction2, froude, n, w1.data(), w2.data(), re.data(), im.data(), st);
    if (st != 0) n = 0;   // reported by the access routine: the block has no rows
    const bool sum = std::string_view(name).find("SUM") != std::string_view::npos;
    const Quantity shown = Shown(o.axis);
    const std::vector<Quantity> extra = Extra(o.axis);
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(n, 0)) && k < kPairs; ++k) {
        const float square = re[k] * re[k] + im[k] * im[k];
        const bool zero = square < 1.0e-15f;
        const float amplitude = zero ? 0.0f : std::sqrt(square);
        const float phase = zero ? 0.0f : std::atan2(im[k], re[k]) * 180.0f / kPi;
        const float value[3][2] = {{w1[k], w2[k]},
                                   {ABSVAL(2, w1[k], depth), ABSVAL(2, w2[k], depth)},
                                   {ABSVAL(3, w1[k], depth), ABSVAL(3, w2[k], depth)}};
        PtPut(handle, 1, value[shown][0]);
        PtPut(handle, 2, value[shown][1]);
        PtPut(handle, 3, sum ? w1[k] + w2[k] : w1[k] - w2[k]);
        PtPut(handle, 4, re[k]);
        PtPut(handle, 5, im[k]);
        PtPut(handle, 6, amplitude);
        PtPut(handle, 7, phase);
        if (o.orient == 1) {
            // Without a kind of its own the wave lengths stay blank (their columns are there).
            const std::size_t filled = extra.size() == 3 ? 2 : extra.size();
            for (std::size_t e = 0; e < filled; ++e) {
                const auto column = static_cast<std::int32_t>(8 + 2 * e);
                PtPut(handle, column, value[extra[e]][0]);
                PtPut(handle, column + 1, value[extra[e]][1]);
            }
        }
        if (!PtRow(handle)) return false;
    }
    return PtText(handle, " ") && PtText(handle, " ");
}

}  // namespace

void PRIRV2(std::int32_t operation, std::string_view name, float direction1, float direction2,
            float froude, std::int32_t& status) {
    const Options o = ReadOptions();
    bool going = true, missing = false;
    switch (operation) {
    case 1: going = Begin(o); break;
    case 2: going = Block(o, name, direction1, direction2, froude, missing); break;
    case 3: PtDelete(kTable); break;
    default: going = false; break;
    }
    if (!going) status = -1;
    else if (missing) status = 1;   // the transfer function is not stored: said
}

}  // namespace quillane
