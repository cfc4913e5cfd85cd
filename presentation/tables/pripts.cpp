// presentation/tables/pripts.cpp: the tables of definitions rather than results: the motion
// reference point of the current data set ("MPOINT", PRIMRP), specific and relative-motion
// points ("POINTS", PRISPP), the wave directions of speed-reduction curves ("SPCCOR", PRISPC)
// and the curves' (Hs, Froude number) pairs ("SPCURV", PRISPD).
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "presentation/tables/tables.h"
#include "presentation/tables/tabint.h"
#include "shell/results/results.h"

namespace quillane {
namespace {

constexpr std::int32_t kDirections = 360;
constexpr std::int32_t kCurvePoints = 100000;

// The print of each table kind from operation 1 to operation 3.
struct PrintState {
    std::int32_t points = 0;
    bool points_open = false;   // the opening written: by the first point found
    std::int32_t correspondence = 0;
    std::int32_t curves = 0;
};
PrintState print;

// The columns of a point table: name, the three coordinates and the description, 30 wide in
// portrait ("PRINT ORIENT" 2), else 70.
std::vector<PtColumn> PointColumns(std::string_view name, std::string_view description) {
    std::int32_t orient = 2;
    DAGEIC("PRINT ORIENT", orient);
    return {
        {"Name", name, "A", 8, 0},
        {"X-coord", "X-coordinate of the point", "E", 10, 3},
        {"Y-coord", "Y-coordinate of the point", "E", 10, 3},
        {"Z-coord", "Z-coordinate of the point", "E", 10, 3},
        {"Description", description, "A", orient == 2 ? 30 : 70, 0},
    };
}

// One row of a point table; false on the user's stop.
bool PointRow(std::int32_t handle, std::string_view name, const float* xyz, std::string_view text) {
    PtPut(handle, 1, name);
    for (std::int32_t i = 0; i < 3; ++i) PtPut(handle, 2 + i, xyz[i]);
    PtPut(handle, 5, text);
    return PtRow(handle);
}

// The start every piecewise table shares after its declaration: NOMENCLATURE when asked, two
// blank lines, the column headings. False on the user's stop.
bool Opening(std::int32_t handle, bool nomenclature) {
    if (nomenclature && !PtNomenclature(handle)) return false;
    return PtText(handle, std::vector<std::string>{" ", " "}) && PtHeadings(handle);
}

// A speed-reduction curve table: its name, title and columns (the curve's name first), and
// whether a curve the read does not find fails the print (status 1).
struct CurveKind {
    std::string_view table, title;
    std::span<const PtColumn> columns;
    bool missing_fails = false;
};

std::string Name8(std::string_view name) { return pt::Trimmed(name.substr(0, std::min<std::size_t>(name.size(), 8))); }

// The operations of a curve table. Operation 2 reads the curve's rows (the values of the
// columns after the name; false when the curve is not there) and prints them, the name on the
// first row only, then a blank line. status: -1 on a stop or an unknown operation.
template <typename Read>
void CurveTable(const CurveKind& kind, std::int32_t& handle, std::int32_t operation, std::string_view name,
                std::int32_t& status, Read read) {
    switch (operation) {
    case 1: {
        std::int32_t orient = 2;
        DAGEIC("PRINT ORIENT", orient);   // read as every table does; it changes nothing here
        const std::string_view titles[] = {kind.title};
        handle = PtStart({kind.table, titles, kind.columns});
        if (!Opening(handle, true)) status = -1;
        return;
    }
    case 2: {
        const std::string curve = Name8(name);
        std::vector<std::vector<float>> rows;
        if (!read(curve, rows)) return void(status = kind.missing_fails ? 1 : 0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i == 0) PtPut(handle, 1, std::string_view(curve));
            for (std::size_t c = 0; c < rows[i].size(); ++c) PtPut(handle, static_cast<std::int32_t>(c + 2), rows[i][c]);
            if (!PtRow(handle)) return void(status = -1);
        }
        if (!PtText(handle, " ")) status = -1;
        return;
    }
    case 3: PtDelete(kind.table); return;
    default: status = -1; return;
    }
}


}  // namespace

void PRIMRP(const float* point, std::int32_t& status) {
    constexpr std::string_view kTable = "MPOINT";
    const auto columns = PointColumns("Name of the motion reference point", "Description of the motion reference point");
    const std::string_view titles[] = {"Motion Reference Point"};
    const std::int32_t handle = PtStart({kTable, titles, columns});
    if (!Opening(handle, false) || !PointRow(handle, "MRP", point, "Motion Reference Point")) {
        status = -1;   // the table stays for the next declaration of its name
        return;
    }
    PtDelete(kTable);
    status = 0;
}

void PRISPP(std::int32_t operation, std::string_view name, std::int32_t& status) {
    constexpr std::string_view kTable = "POINTS";
    status = 0;
    switch (operation) {
    case 1: {
        const auto columns = PointColumns("Name of the specific point", "Description of the specific point");
        const std::string_view titles[] = {"Specific Points"};
        print.points = PtStart({kTable, titles, columns});
        print.points_open = false;
        return;
    }
    case 2:
    case 4: {
        const std::string point = Name8(name);
        std::string text(72, ' ');
        float xyz[3] = {0.0f, 0.0f, 0.0f};
        std::int32_t st = 0;
        if (operation == 2) RSSPPG(point, text, xyz, st);
        else RSRMPG(point, text, xyz, st);
        if (st != 0) return void(status = 1);   // said by the access routine: the point does not exist
        if (!print.points_open && !Opening(print.points, false)) return void(status = -1);
        print.points_open = true;
        if (!PointRow(print.points, point, xyz, text)) status = -1;
        return;
    }
    case 3: PtDelete(kTable); return;
    default: status = -1; return;
    }
}

void PRISPC(std::int32_t operation, std::string_view name, std::int32_t& status) {
    static const PtColumn columns[] = {
        {"Name", "Name of the Speed-Reduction Curve", "A", 8, 0},
        {"WaveDir", "Assigned wave direction, in degrees", "F", 7, 2},
    };
    CurveTable({"SPCCOR", "Speed-Reduction Curve Correspondence", columns}, print.correspondence, operation, name,
               status, [](const std::string& curve, std::vector<std::vector<float>>& rows) {
                   std::vector<float> directions(kDirections);
                   std::int32_t count = kDirections, st = 0;
                   RSSPCC("GET", curve, count, directions.data(), st);
                   if (st != 0) return false;   // a curve assigned to no direction: no message
                   for (std::int32_t i = 0; i < std::min(count, kDirections); ++i)
                       rows.push_back({directions[static_cast<std::size_t>(i)]});
                   return true;
               });
}

void PRISPD(std::int32_t operation, std::string_view name, std::int32_t& status) {
    static const PtColumn columns[] = {
        {"Name", "Name of the Speed-Reduction Curve", "A", 8, 0},
        {"HS", "Significant wave height", "F", 8, 3},
        {"Froudeno.", "Froude number", "E", 10, 3},
    };
    CurveTable({"SPCURV", "Speed-Reduction Curve", columns, true}, print.curves, operation, name, status,
               [](const std::string& curve, std::vector<std::vector<float>>& rows) {
                   std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
                   std::vector<float> heights(kCurvePoints), froudes(kCurvePoints);
                   std::int32_t count = 0, st = 0;
                   RSSPDG("GET", curve, text, count, heights, froudes, st);
                   if (st < 0) return false;   // reported by the access routine
                   for (std::int32_t i = 0; i < count; ++i)
                       rows.push_back({heights[static_cast<std::size_t>(i)], froudes[static_cast<std::size_t>(i)]});
                   return true;
               });
}

}  // namespace quillane
