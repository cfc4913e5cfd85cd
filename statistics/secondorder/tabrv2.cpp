// statistics/secondorder/tabrv2.cpp: TABRV2, one curve of a second-order response variable
// as the print table "RESVAR": start (definition, NOMENCLATURE, data label), rows, end.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "shell/results/results.h"
#include "statistics/response/response.h"
#include "statistics/secondorder/sointernal.h"
#include "wavespec/wavespec.h"

namespace quillane {
namespace {

// Prints one response curve over three calls of TABRV2. Phase 1 defines the table afresh and
// starts the print, phase 2 writes a row per abscissa, and phase 3 closes the table. Phase 2
// writes through the handle phase 1 left in the shared table state, so it must come after it. Both
// phases read the settings for themselves, and these must not change in between, or the values
// would stand under the wrong headings. A stop told by PTSTOP reaches the caller as status -1.
constexpr std::string_view kTable = "RESVAR";
constexpr float kPi = 3.1415927f;

// The table's handle from the start of the print to its end.
struct TableState {
    std::int32_t handle = 0;
};
TableState table;

struct Column {
    std::string_view heading, description;
};
constexpr Column kFrequency{"Frequency", "Angular frequency, in radians"};
constexpr Column kPeriod{"Period", "Wave period, in seconds"};
constexpr Column kLength{"WaveLen", "Wave length"};

// The quantity shown by a column: w itself, the period or the wave length.
enum class Quantity { frequency, period, length };

// Columns 6, 8 and 9 for the setting "ABSCISSA AXIS" (anything but 1, 2, 4, 5 counts as 3).
struct Axes {
    // Entry 0 is column 6, entries 1 and 2 are columns 8 and 9. wide must name the same quantities
    // as entries 1 and 2, in the same order, since headings come from one and values from the
    // other.
    Column column[3];
    Quantity wide[2];   // what columns 8 and 9 show
};
Axes AxesFor(std::int32_t axis) {
    switch (axis) {
    case 1: return {{kFrequency, kPeriod, kLength}, {Quantity::period, Quantity::length}};
    case 4: return {{{"Frequency", "Angular frequency of encounter, in radians"}, kPeriod, kLength},
                    {Quantity::period, Quantity::length}};
    case 5: return {{{"Frequency", "Frequency, in Hertz"}, kPeriod, kLength}, {Quantity::period, Quantity::length}};
    // Setting 2 puts the period in column 6, the length in 8 and the frequency in 9.
    case 2: return {{kPeriod, kLength, kFrequency}, {Quantity::length, Quantity::frequency}};
    default: return {{kLength, kFrequency, kPeriod}, {Quantity::frequency, Quantity::period}};
    }
}

struct Settings {
    // Axis 3 shows the wave length, units 1 leaves the ordinates as given, and orient 0 gives the
    // seven-column table.
    std::int32_t axis = 3, units = 1, orient = 0;
};
Settings ReadSettings() {
    Settings s;
    DAGEIC("ABSCISSA AXIS", s.axis);
    DAGEIC("ORDINATE UNITS", s.units);
    DAGEIC("PRINT ORIENT", s.orient);
    return s;
}

void Define(const Settings& settings, std::int32_t& handle) {
    int st = 0;
    bool exists = false;
    PTOTAB(kTable, 3, handle, exists, st);
    // A table of this name that already exists is closed and asked for again until PTOTAB gives a
    // new one, so old column definitions do not mix with these.
    while (exists) {
        PTCTAB(kTable, st);
        PTOTAB(kTable, 3, handle, exists, st);
    }
    PTTITL(handle, "Response Variable", st);
    PTBCOL(handle, st);
    const Axes axes = AxesFor(settings.axis);
    struct Def {
        std::string_view heading, description, format;
        std::int32_t width, decimals;
    };
    std::vector<Def> cols = {
        {"Name", "Name of the response variable", "A", 8, 0},
        {"DIR1", "First wave direction, in degrees", "F", 7, 3},
        {"DIR2", "Second wave direction, in degrees", "F", 7, 3},
        {"IFIX", "Frequence Fixing option", "I", 7, 4},
        {"FIXVAL", "Fixed Frequence", "F", 7, 4},
        {axes.column[0].heading, axes.column[0].description, "F", 8, 3},
        {"Amplitude", "Absolute amplitude of the response variable", "E", 10, 3},
    };
    // Rows fills columns 8 to 10 under the same condition; the two tests must agree.
    if (settings.orient == 1) {
        cols.push_back({axes.column[1].heading, axes.column[1].description, "F", 8, 3});
        cols.push_back({axes.column[2].heading, axes.column[2].description, "F", 8, 3});
        cols.push_back({"Description", "Descriptive text of the variable (first 35 characters)", "A", 35, 0});
    }
    for (std::size_t k = 0; k < cols.size(); ++k) {
        // Column numbers follow the order of cols, counted from 1. Rows writes by fixed number,
        // amplitude to 7 for instance, so an entry inserted above would shift its values.
        const auto c = static_cast<std::int32_t>(k + 1);
        PTDCOL(handle, 1, c, cols[k].heading, cols[k].description, cols[k].format, st);
        PTCWID(handle, 1, c, cols[k].width, cols[k].decimals, st);
    }
    PTLAYT(handle, st);
    PTETAB(handle, st);
}

// Phase 1; false when the print was stopped.
bool Start(std::string_view label) {
    const Settings settings = ReadSettings();
    PTPWMD();
    std::int32_t handle = 0;
    Define(settings, handle);
    int st = 0;
    PTSPRT(kTable, handle, st);
    table.handle = handle;
    PTNOME(handle, st);
    if (PTSTOP()) return false;
    PTTEXT(handle, "", st);
    PTTEXT(handle, "", st);
    if (PTSTOP()) return false;
    PTTEXT(handle, "Data for: " + std::string(label), st);
    PTTEXT(handle, "", st);
    if (PTSTOP()) return false;
    std::int32_t mode = 2;
    PTPAGE(handle, mode, st);
    return !PTSTOP();
}

// Phase 2; false when the print was stopped.
bool Rows(std::string_view name, float direction1, float direction2, const float* abscissae,
          const float* ordinates, std::int32_t n, std::int32_t fixing, float fixed_value) {
    const Settings settings = ReadSettings();
    const std::vector<std::string> none;
    MAIHDG(none, 0, false, 0);
    SUBHDG(none, 0, false, 0);
    TABHDG(none, 0, 0);
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t complex_flag = 0, st = 0;
    float depth = 0.0f;
    RS2TCC("GET", name, type, text, complex_flag, depth, st);
    // An unknown variable yields no rows but is not a stop: the caller's status stays as it was.
    if (st != 0) return true;

    const std::int32_t handle = table.handle;
    int ps = 0;
    const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
    // A copy, because the change to degrees below must not touch the caller's ordinates.
    std::vector<float> amplitude(ordinates, ordinates + count);
    // Columns 1 to 5 are written once and belong to the first row. Without rows they are left out,
    // as no PTEROW would follow to end the row.
    if (count > 0) {
        PTPTXT(handle, 1, 1, name, ps);
        PTPREA(handle, 1, 2, direction1, ps);
        PTPREA(handle, 1, 3, direction2, ps);
        PTPINT(handle, 1, 4, fixing, ps);
        PTPREA(handle, 1, 5, fixed_value, ps);
    }
    const std::string_view key = so::Trim(name);
    // Rotations go from radians to degrees, so 0.1 prints as 5.73; other variables keep their
    // values under units 2.
    if (settings.units == 2 && (key == "ROLL" || key == "PITCH" || key == "YAW"))
        for (float& a : amplitude) a *= 180.0f / kPi;
    const Axes axes = AxesFor(settings.axis);
    const bool general = so::Trim(type) == "GENERAL-RESPONSE";
    for (std::size_t i = 0; i < count; ++i) {
        const float w = abscissae[i];
        const float period = ABSVAL(2, w, depth), length = ABSVAL(3, w, depth);
        const auto value = [&](Quantity q) {
            return q == Quantity::frequency ? w : q == Quantity::period ? period : length;
        };
        float x = length;
        switch (settings.axis) {
        case 1: x = w; break;
        // ENCFRQ changes x in place. w keeps the wave's own frequency, from which period and
        // length were taken.
        case 4: x = w; ENCFRQ(1, 0.0f, 0.0f, &x); break;
        // Divides by 2 pi: w = 6.2831853 gives 1 Hz.
        case 5: x = w * 0.5f / kPi; break;
        case 2: x = period; break;
        default: break;
        }
        PTPREA(handle, 1, 6, x, ps);
        // The sign is dropped, so an ordinate of -2.5 prints as 2.5.
        PTPREA(handle, 1, 7, std::fabs(amplitude[i]), ps);
        if (settings.orient == 1) {
            // A general response leaves columns 8 and 9 empty, though column 6 is still filled.
            if (!general) {
                PTPREA(handle, 1, 8, value(axes.wide[0]), ps);
                PTPREA(handle, 1, 9, value(axes.wide[1]), ps);
            }
            // The description stands in the first row alone, cut to the 35 characters Define gives
            // column 10.
            if (i == 0) PTPTXT(handle, 1, 10, std::string_view(text[0]).substr(0, 35), ps);
        }
        PTEROW(handle, ps);
        if (PTSTOP()) return false;
    }
    PTTEXT(handle, "", ps);
    return !PTSTOP();
}

}  // namespace

void TABRV2(std::string_view name, float direction1, float direction2, const float* abscissae,
            const float* ordinates, std::int32_t n, std::int32_t phase, std::int32_t fixing,
            float fixed_value, std::string_view label, std::int32_t& status) {
    bool going = true;
    if (phase == 1) {
        going = Start(label);
    } else if (phase == 2) {
        going = Rows(name, direction1, direction2, abscissae, ordinates, n, fixing, fixed_value);
    } else if (phase == 3) {
        int st = 0;
        PTCTAB(kTable, st);
    } else {
        going = false;
    }
    // status is written on a stop or an unknown phase and otherwise left alone, so the caller must
    // set it before the call.
    if (!going) status = -1;
}

}  // namespace quillane
