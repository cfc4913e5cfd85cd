// presentation/tables/prirva.cpp: PRIRVA, the table "RESVAR" of first-order transfer
// functions: one block of rows per variable, wave direction and Froude number, a row per
// stored frequency with the abscissa, the real and imaginary parts, amplitude and phase.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "interface_file/obmcon.h"
#include "presentation/tables/tables.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"
#include "statistics/response/response.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

constexpr std::string_view kTable = "RESVAR";
constexpr float kPi = 3.1415927f;
constexpr std::size_t kValues = 1001;   // frequencies of one transfer function

// The print of the table from operation 1 to operation 3.
struct PrintState {
    std::int32_t handle = 0;
    std::string pointed;   // the last variable whose point was printed
};
PrintState print;

// The settings of the table, read at the start of every operation.
struct Options {
    std::int32_t axis = 3;     // "ABSCISSA AXIS": 1 w, 2 period, 3 wave length, 4 encounter, 5 Hz
    std::int32_t units = 1;    // "ORDINATE UNITS": 2 degrees for ROLL, PITCH, YAW
    std::int32_t orient = 2;   // "PRINT ORIENT": 1 adds the wide-page columns
};
Options ReadOptions() {
    Options o;
    DAGEIC("ABSCISSA AXIS", o.axis);
    DAGEIC("ORDINATE UNITS", o.units);
    DAGEIC("PRINT ORIENT", o.orient);
    if (o.axis < 1 || o.axis > 5) o.axis = 3;
    return o;
}

// What an abscissa column shows.
enum class Abscissa { frequency, period, length };
struct AbscissaColumn {
    Abscissa shows;
    std::string_view heading, description;
};
constexpr AbscissaColumn kOmega{Abscissa::frequency, "Frequency", "Angular frequency, in radians"};
constexpr AbscissaColumn kPeriod{Abscissa::period, "Period", "Wave period, in seconds"};
constexpr AbscissaColumn kLength{Abscissa::length, "WaveLen", "Wave length"};

// Columns 4, 9 and 10 by "ABSCISSA AXIS" (1-5).
std::array<AbscissaColumn, 3> AbscissaColumns(std::int32_t axis) {
    switch (axis) {
    case 1: return {kOmega, kPeriod, kLength};
    case 2: return {kPeriod, kLength, kOmega};
    case 4:
        return {AbscissaColumn{Abscissa::frequency, "Frequency",
                               "Angular frequency of encounter, in radians"},
                kPeriod, kLength};
    case 5:
        return {AbscissaColumn{Abscissa::frequency, "Frequency", "Frequency, in Hertz"}, kPeriod,
                kLength};
    default: return {kLength, kOmega, kPeriod};
    }
}

// Operation 1; false when the user stopped the print.
bool Begin(const Options& o) {
    const auto abscissa = AbscissaColumns(o.axis);
    std::vector<PtColumn> columns = {
        {"Name", "Name of the response variable", "A", 8, 0},
        {"WaveDir", "Global wave direction, in degrees", "F", 7, 2},
        {"Froude", "Froude number", "F", 7, 3},
        {abscissa[0].heading, abscissa[0].description, "F", 8, 3},
        {"RealVal", "Real value of the response variable", "E", 10, 3},
        {"ImagVal", "Imaginary value of the response variable", "E", 10, 3},
        {"Amplitude", "Absolute amplitude of the response variable", "E", 10, 3},
        {"Phase", "Phase angle in degrees", "F", 8, 3},
    };
    if (o.orient == 1) {
        columns.push_back({abscissa[1].heading, abscissa[1].description, "F", 8, 3});
        columns.push_back({abscissa[2].heading, abscissa[2].description, "F", 8, 3});
        columns.push_back({"Description", "Descriptive text of the variable (first 35 characters)", "A", 35, 0});
    }
    const std::string_view titles[] = {"Response Variable"};
    const std::int32_t handle = PtStart({kTable, titles, columns});
    print.handle = handle;
    if (!PtNomenclature(handle)) return false;
    if (!PtText(handle, std::vector<std::string>{" ", " "})) return false;
    std::int32_t multiple = 0;
    DAGEIC("MULTIPLE BODY", multiple);
    if (multiple > 0) {
        std::string body(8, ' ');
        DAGETC("BODY NAME", body);
        body.resize(8, ' ');
        if (!PtText(handle, std::vector<std::string>{"Current body: " + body, " "})) return false;
    }
    return PtHeadings(handle);
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// The line naming the specific point a motion was computed at (its control record's third line
// keeps the point's stamp) with the point's coordinates, and when the point was moved or deleted
// since, said as a warning too; empty for a variable not made at a point.
std::string PointLine(std::string_view name, const std::string& line) {
    const std::size_t at = kStampColumn, size = kPointStampHead.size() + 8 + 1 + 16;
    if (line.size() < at + size || line.compare(at, kPointStampHead.size(), kPointStampHead) != 0) return {};
    const std::string then = line.substr(at, size), point(Trimmed(then.substr(kPointStampHead.size(), 8)));
    std::string now, text(72, ' ');
    float xyz[3] = {};
    {
        PcCommonData common;
        std::int32_t st = 0;
        if (EFEXIS("SPP.NAM", " ", point)) RSSPPG(point, text, xyz, st);
        if (st == 0 && EFEXIS("SPP.NAM", " ", point)) now = RsPointStamp(point, xyz);
    }
    std::string shown = "Specific point: " + point;
    if (now.empty()) {
        MSGPUT("Specific point " + point + " no longer exists: the motion " + std::string(Trimmed(name)));
        MSGPUT("was computed at it as it was.");
        MSGUSE(1);
        return shown + " (deleted since this motion was computed)";
    }
    char at_text[96];
    std::snprintf(at_text, sizeof at_text, " at (%.3f, %.3f, %.3f)", static_cast<double>(xyz[0]),
                  static_cast<double>(xyz[1]), static_cast<double>(xyz[2]));
    shown += at_text;
    if (now == then) return shown;
    MSGPUT("Specific point " + point + " has been moved since the motion " + std::string(Trimmed(name)));
    MSGPUT("was computed at it. CHANGE RESPONSE-VARIABLE computes it anew.");
    MSGUSE(1);
    return shown + " (moved since)";
}

// Operation 2; false when the user stopped the print.
bool Block(const Options& o, std::string_view name, float direction, float froude) {
    PtNoPageHeadings();
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t complex_flag = 0, st = 0;
    float depth = 0.0f;
    RSTRCC("GET", name, type, text, complex_flag, depth, st);
    if (st != 0) return true;   // reported by the access routine
    std::vector<float> w(kValues), re(kValues), im(kValues);
    std::int32_t n = 0;
    RSTRDG(name, direction, froude, n, w.data(), re.data(), im.data(), st);
    if (st != 0) return true;
    n = std::clamp<std::int32_t>(n, 0, kValues);

    const std::int32_t handle = print.handle;
    const std::string_view key = Trimmed(name);
    // A motion at a point names its point once, above its first rows.
    if (print.pointed != key) {
        print.pointed = std::string(key);
        const std::string point = PointLine(name, text[2]);
        if (!point.empty() && !PtText(handle, point)) return false;
    }
    const bool complex = complex_flag == 1;
    if (o.units == 2 && (key == "ROLL" || key == "PITCH" || key == "YAW")) {
        for (std::int32_t i = 0; i < n; ++i) {
            re[static_cast<std::size_t>(i)] *= 180.0f / kPi;
            if (complex) im[static_cast<std::size_t>(i)] *= 180.0f / kPi;
        }
    }
    const auto abscissa = AbscissaColumns(o.axis);
    const bool general = Trimmed(type) == "GENERAL-RESPONSE";
    const float tiny = OBMCON(1);
    PtPut(handle, 1, name.substr(0, std::min<std::size_t>(name.size(), 8)));
    PtPut(handle, 2, direction);
    PtPut(handle, 3, froude);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const float omega = w[k];
        const float period = ABSVAL(2, omega, depth), length = ABSVAL(3, omega, depth);
        float shown = omega;   // the printed frequency
        if (o.axis == 4) ENCFRQ(1, froude, direction * kPi / 180.0f, &shown);
        if (o.axis == 5) shown = omega * 0.5f / kPi;
        const auto value = [&](Abscissa a) {
            return a == Abscissa::frequency ? shown : a == Abscissa::period ? period : length;
        };
        PtPut(handle, 4, value(abscissa[0].shows));
        if (complex) {
            const float amplitude = std::sqrt(re[k] * re[k] + im[k] * im[k]);
            const float phase = amplitude > tiny ? std::atan2(im[k], re[k]) * 180.0f / kPi : 0.0f;
            PtPut(handle, 5, re[k]);
            PtPut(handle, 6, im[k]);
            PtPut(handle, 7, amplitude);
            PtPut(handle, 8, phase);
        } else {
            PtPut(handle, 7, re[k]);
        }
        if (o.orient == 1) {
            if (!general) {
                PtPut(handle, 9, value(abscissa[1].shows));
                PtPut(handle, 10, value(abscissa[2].shows));
            }
            if (i == 0) PtPut(handle, 11, std::string_view(text[0]).substr(0, 35));
        }
        if (!PtRow(handle)) return false;
    }
    return PtText(handle, " ");
}

}  // namespace

void PRIRVA(std::int32_t operation, std::string_view name, float direction, float froude,
            std::int32_t& status) {
    const Options o = ReadOptions();
    bool going = true;
    switch (operation) {
    case 1:
        print.pointed.clear();
        going = Begin(o);
        break;
    case 2: going = Block(o, name, direction, froude); break;
    case 3: PtDelete(kTable); break;
    default: going = false; break;
    }
    if (!going) status = -1;
}

}  // namespace quillane
