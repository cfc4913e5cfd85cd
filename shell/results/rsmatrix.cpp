// shell/results/rsmatrix.cpp: the global matrices of a body (in its data set) and the coupling
// matrices between two bodies (in "Common Data"), one control record per matrix kind and one
// data record per frequency.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/results/results.h"
#include "shell/results/rselement.h"
#include "shell/results/rsint.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

using rs::FieldSet;

constexpr std::int32_t kMaxFrequencies = 1001;
constexpr std::int32_t kCommonData = 1;

// Where a matrix lives: its record name, and whether it is a coupling matrix of "Common Data".
struct Place {
    std::string name;
    bool coupling = false;
};

Place PlaceOf(std::string_view body, std::string_view kind) {
    const std::string b = rs::KeyText(body), k = rs::KeyText(kind);
    if (b[2] == '.') return {k.substr(0, 3) + b.substr(0, 5), true};
    return {k, false};
}

// The bracket of every matrix routine: a coupling matrix is reached in "Common Data", and the
// directory current on entry is current again on return.
class Bracket {
public:
    explicit Bracket(const Place& place) : entered_(rs::CurrentDirectory()) {
        if (place.coupling) rs::SwitchDirectory(kCommonData);
    }
    ~Bracket() { rs::SwitchDirectory(entered_); }
    Bracket(const Bracket&) = delete;
    Bracket& operator=(const Bracket&) = delete;

private:
    std::int32_t entered_;
};

std::string_view Kind3(std::string_view kind) { return kind.substr(0, std::min<std::size_t>(3, kind.size())); }

// The "does not exist" line of RSMACF and RSMADG, by the first three letters; empty for others.
std::string MissingLine(std::string_view kind) {
    const std::string_view k = Kind3(kind);
    if (k == "ADD") return "Added mass matrix does not exist";
    if (k == "ANC") return "Anchoring matrix does not exist";
    if (k == "BOD") return "Body mass matrix does not exist";
    if (k == "DAM") return "Total damping matrix does not exist";
    if (k == "POT") return "Potential damping matrix does not exist";
    if (k == "RES") return "Restoring matrix does not exist";
    if (k == "VIS") return "Viscous damping matrix does not exist";
    return "";
}

// Fields: 0 MAC.NAM, 1 MAC.FRQ, 2 MAC.MAD, 3 MAD.DIM, 4 MAD.MAT.
FieldSet& DataFields(int which) {
    static FieldSet f[3] = {{"MAC.NAM", "MAC.FRQ", "MAC.MAD", "MAD.DIM", "MAD.MAT"},
                            {"MAC.NAM", "MAC.FRQ", "MAC.MAD", "MAD.DIM", "MAD.MAT"},
                            {"MAC.NAM", "MAC.FRQ", "MAC.MAD", "MAD.DIM", "MAD.MAT"}};
    return f[which];
}

struct MatrixState {
    rs::Tolerances get_tol, put_tol;
};
MatrixState matrix;

// The data record of the first stored frequency within the tolerance; -1 when none. n is the
// number of frequencies stored (as read, at most 1001).
std::int32_t FindFrequency(const FieldSet& h, std::int32_t rec, float frequency, float tolerance,
                           std::int32_t& n) {
    rs::Scratch& w = rs::Work();
    n = rs::ReadReals(h[1], rec, kMaxFrequencies, w.buffer.data());
    const std::int32_t na = rs::ReadInts(h[2], rec, rs::kMaxList, w.address.data());
    const std::int32_t i = EFTOLI(frequency, w.buffer.data(), std::min(n, na), tolerance);
    return i < 1 ? -1 : w.address[static_cast<std::size_t>(i - 1)];
}

// The control record of a matrix in the reading fields (its directory current), -1 when the
// kind is not stored.
std::int32_t ReadingRecord(const Place& place) {
    matrix.get_tol.Read(true);
    FieldSet& h = DataFields(1);
    h.Resolve();
    return rs::FindByName(h[0], place.name);
}

// The rows x columns values of data record `data` into values (stored column after column with
// the leading dimension rows: the caller's layout); false, with the stored dimension in dim and
// values untouched, when it is another.
bool ReadData(std::int32_t data, std::int32_t rows, std::int32_t columns, float* values, std::int32_t* dim) {
    FieldSet& h = DataFields(1);
    std::int32_t two = 2;
    dim[0] = dim[1] = 0;
    DSXIA1(JGET, h.Table(3), data, h.Field(3), dim, 2, two);
    if (dim[0] != rows || dim[1] != columns) return false;
    float* buffer = rs::Work().buffer.data();
    const std::int32_t got = rs::ReadReals(h[4], data, rs::kMaxList, buffer);
    const std::int32_t want = std::max(rows, 0) * std::max(columns, 0);
    std::copy(buffer, buffer + std::min(got, want), values);
    return true;
}

}  // namespace

void RSMACC(std::string_view mode, std::string_view body, std::string_view kind, std::string* text,
            std::int32_t& parameter_count, float* parameters, std::int32_t& status) {
    status = 0;
    const Place place = PlaceOf(body, kind);
    Bracket bracket(place);
    static FieldSet h{"MAC.NAM", "MAC.TXT", "MAC.PAR"};
    h.Resolve();
    const bool put = rs::ModeIs(mode, "PUT");
    const std::int32_t op = put ? JPUT : JGET;
    std::int32_t rec = rs::FindByName(h[0], place.name);
    if (rec < 0 && put) rec = rs::CreateNamed(h[0], place.name);
    if (rec < 0) {
        if (!put) {
            const std::string_view k = rs::Trim(rs::KeyText(kind));
            const char* line = k == "ADDMASS"    ? "Added mass matrix"
                               : k == "POTENTIA" ? "Potential damping matrix"
                               : k == "DAMPING"  ? "Total damping matrix"
                               : k == "VISCOUS"  ? "Viscous damping matrix"
                               : k == "BODYMASS" ? "Body mass matrix"
                               : k == "RESTORIN" ? "Hydrostatic restoring matrix"
                               : k == "ANCHORIN" ? "Anchoring restoring matrix"
                                                 : nullptr;
            if (line != nullptr) {
                MSGPUT(line);
            } else {
                MSGPUT("Matrix named");
                MSGATX(1, rs::Trim(place.name));
            }
            MSGATX(1, "does not exist");
            MSGUSE(2);
        }
        status = -1;
        return;
    }
    std::int32_t two = 2, length = static_cast<std::int32_t>(text[0].size());
    DSXCA1(op, h.Table(0), rec, h.Field(1), text, 2, two, length);
    std::int32_t eight = 8;
    DSXRA1(op, h.Table(0), rec, h.Field(2), parameters, 8, eight);
    parameter_count = std::min(eight, 8);
}

void RSMACF(std::string_view body, std::string_view kind, std::int32_t& count, float* frequencies,
            std::int32_t& status) {
    status = 0;
    const Place place = PlaceOf(body, kind);
    Bracket bracket(place);
    FieldSet& h = DataFields(0);
    h.Resolve();
    const std::int32_t rec = rs::FindByName(h[0], place.name);
    if (rec < 0) {
        const std::string line = MissingLine(kind);
        if (!line.empty()) {
            MSGPUT(line);
            MSGUSE(2);
        }
        status = -1;
        return;
    }
    count = rs::ReadReals(h[1], rec, count, frequencies);
}

bool RsMatrixStored(std::string_view body, std::string_view kind) {
    const Place place = PlaceOf(body, kind);
    Bracket bracket(place);
    FieldSet& h = DataFields(0);
    h.Resolve();
    return rs::FindByName(h[0], place.name) >= 0;
}

void RSMADG(std::string_view body, std::string_view kind, float frequency, std::int32_t& rows,
            std::int32_t& columns, float* values, std::int32_t& status) {
    status = 0;
    const Place place = PlaceOf(body, kind);
    Bracket bracket(place);
    const std::int32_t rec = ReadingRecord(place);
    FieldSet& h = DataFields(1);
    if (rec < 0) {
        const std::string line = MissingLine(kind);
        if (!line.empty()) MSGPUT(line);
        MSGPUT("No matrix data returned");
        MSGUSE(2);
        status = -1;
        return;
    }
    std::int32_t n = 0;
    const std::int32_t data = FindFrequency(h, rec, frequency, matrix.get_tol.frequency, n);
    if (data < 0) {
        const std::string_view k = Kind3(rs::KeyText(kind));
        if (k == "ADD") MSGPUT("Added mass matrix for frequency $$$$G$$$ does not exist.");
        else if (k == "DAM") MSGPUT("Total damping matrix for frequency $$$$G$$$ does not exist.");
        else if (k == "POT") MSGPUT("Potential damping for frequency $$$$G$$$ does not exist.");
        // Other kinds have no text: the line holds the frequency alone (a value filled into an
        // empty buffer would be a misuse of the message module).
        if (k == "ADD" || k == "DAM" || k == "POT") {
            MSGFRE(frequency);
        } else {
            MSGPUT("");
            MSGARE(1, frequency);
        }
        MSGUSE(1);
        status = -2;
        return;
    }
    std::int32_t dim[2] = {0, 0};
    if (!ReadData(data, rows, columns, values, dim)) {
        MSGPUT("Matrix $$$$$$$$, for frequency $$$$G$$$ has the dimension");
        MSGPUT("MATRIX($$,$$) stored. This does not match requested");
        MSGPUT("dimension MATRIX($$,$$). No matrix data returned");
        MSGFTX(place.name);
        MSGFRE(frequency);
        MSGFIN(dim[0]);
        MSGFIN(dim[1]);
        MSGFIN(rows);
        MSGFIN(columns);
        MSGUSE(2);
        status = -3;
    }
}

void RsMatrixDataAt(std::string_view body, std::string_view kind, const float* frequencies,
                    std::int32_t count, std::int32_t rows, std::int32_t columns, float* values,
                    std::int32_t* statuses) {
    const Place place = PlaceOf(body, kind);
    Bracket bracket(place);
    const std::int32_t rec = ReadingRecord(place);
    if (rec < 0) {
        std::fill(statuses, statuses + std::max(count, 0), -1);
        return;
    }
    // The lists as FindFrequency reads them, once for all the frequencies.
    FieldSet& h = DataFields(1);
    std::vector<float> stored(kMaxFrequencies);
    std::vector<std::int32_t>& address = rs::Work().address;
    const std::int32_t n = rs::ReadReals(h[1], rec, kMaxFrequencies, stored.data());
    const std::int32_t na = rs::ReadInts(h[2], rec, rs::kMaxList, address.data());
    const std::size_t size = static_cast<std::size_t>(std::max(rows, 0) * std::max(columns, 0));
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t i = EFTOLI(frequencies[k], stored.data(), std::min(n, na), matrix.get_tol.frequency);
        std::int32_t dim[2] = {0, 0};
        statuses[k] = i < 1 ? -2
                      : ReadData(address[static_cast<std::size_t>(i - 1)], rows, columns,
                                 values + static_cast<std::size_t>(k) * size, dim)
                          ? 0
                          : -3;
    }
}

void RSMADP(std::string_view body, std::string_view kind, float frequency, std::int32_t rows,
            std::int32_t columns, const float* values, std::int32_t& status) {
    status = 0;
    matrix.put_tol.Read(true);
    const Place place = PlaceOf(body, kind);
    Bracket bracket(place);
    FieldSet& h = DataFields(2);
    h.Resolve();
    const std::int32_t rec = rs::FindByName(h[0], place.name);
    if (rec < 0) {
        rs::Say({"Matrix named $$$$$$$$ does not exist", "No matrix data stored"}, place.name);
        status = -1;
        return;
    }
    std::int32_t n = 0;
    std::int32_t data = FindFrequency(h, rec, frequency, matrix.put_tol.frequency, n);
    if (data < 0) {
        // Frequencies beyond the 1001st are never read: such a store could not be found again.
        if (n >= kMaxFrequencies) {
            rs::Say({"Matrix named $$$$$$$$ holds 1001 frequencies, the most a record",
                     "can hold. No matrix data stored"},
                    place.name);
            status = 1;
            return;
        }
        std::int32_t st = 0;
        DSNEWF(h.Table(3), data, st);
        if (st != 0 || data < 0) {
            status = 1;
            return;
        }
        rs::AppendReal(h[1], rec, frequency);
        rs::AppendInt(h[2], rec, data);
    }
    // The dimension is written with every store: a matrix of another dimension replaces the
    // stored one whole.
    std::int32_t dim[2] = {rows, columns}, two = 2;
    DSXIA1(JPUT, h.Table(3), data, h.Field(3), dim, 2, two);
    rs::WriteReals(h[4], data, std::max(rows, 0) * std::max(columns, 0), values);
}

std::int32_t RsElementCode(std::int32_t modes, std::int32_t row, std::int32_t column) {
    return (modes <= 6 ? 10 : 100) * row + column;
}

bool RsElementOf(std::int32_t modes, std::int32_t code, std::int32_t& row, std::int32_t& column) {
    const std::int32_t base = modes <= 6 ? 10 : 100;
    row = code / base;
    column = code % base;
    return row >= 1 && row <= modes && column >= 1 && column <= modes;
}

}  // namespace quillane
