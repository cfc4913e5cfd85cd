// shell/callbacks/pcseti.cpp: the start-up settings of a new model file: the settings that the
// shell and the result presentation rely on, defined once when the model file is created;
// afterwards the SET dialogs and the commands change them and an existing file keeps them.
//
// Keys count on their first 16 characters (24 for arrays): "DISPLAY ID WavDir" and
// "DISPLAY ID WavDi1" to "DISPLAY ID WavDi4" are one setting, created by the first of them. The
// four directions of the second-order displays therefore have keys of their own
// (kPcDirectionSettings), defined after the table.
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "shell/callbacks/callbacks.h"
#include "eflib/eflib.h"

namespace quillane {
namespace {

// Reset flag off: the value is kept from session to session.
constexpr std::string_view kKeep = " ";

enum class Kind { kText, kInt, kReal, kScratchUnit };
struct Single {
    const char* key;
    Kind kind;
    const char* text = nullptr;
    std::int32_t integer = 0;
    float real = 0.0f;
};
Single Text(const char* key, const char* value) { return {key, Kind::kText, value}; }
Single Int(const char* key, std::int32_t value) { return {key, Kind::kInt, nullptr, value}; }
Single Real(const char* key, float value) { return {key, Kind::kReal, nullptr, 0, value}; }

const std::vector<Single>& Singles() {
    static const std::vector<Single> table = {
        Text("BODY NAME", "COMMON"),
        Text("DISPLAY ID RVaS", " "),
        Text("DISPLAY ID RVaC", " "),
        Text("DISPLAY ID Body", " "),
        Text("DISPLAY ID Absc", "Wave Direction"),
        Text("DISPLAY ID Plane", "XZ Plane"),
        Text("DISPLAY ID Order", "First Order"),
        Text("DISPLAY ID 2ndType", "Surface"),
        {"SCRATCH RIF", Kind::kScratchUnit},
        Int("MULTIPLE BODY", 0),
        Int("SMOOTHING", 0),
        Int("AVERAGING", 1),
        Int("SEA STATE DUR", 21600),
        Int("REMOVE MAD", 4),
        Int("BODY ON PLOT", 1),
        Int("ORDINATE VALUES", 1),
        Int("ORDINATE UNITS", 1),
        Int("SECOND ORDER FIXED", 1),
        Int("SECOND ORDER SUMX", 1),
        Int("SECOND ORDER DIFX", 1),
        Int("DISPLAY ID DoF", 1),
        Int("DISPLAY ID LSeq", 1),
        Int("DISPLAY ID USeq", 1),
        Int("DISPLAY ID Elem", 11),
        Real("TOLER FROUDE", 0.0005f),
        Real("RVAR CONTOUR LOW", -1.0f),
        Real("RVAR CONTOUR HIGH", 1.0f),
        Real("RVAR CONTOUR STEP", 0.2f),
        Real("DISPLAY ID Prob", 0.5f),
        Real("DISPLAY ID WavDir", 0.0f),
        Real("DISPLAY ID WavDi1", 0.0f),
        Real("DISPLAY ID WavDi2", 0.0f),
        Real("DISPLAY ID WavDi3", 0.0f),
        Real("DISPLAY ID WavDi4", 0.0f),
        Real("DISPLAY ID Fixval", 1.0f),
        Real("STRUCT ORIENT", 0.0f),
        Real("WATER DEPTH", 0.0f),
    };
    return table;
}

// The arrays, one element per data-storage directory where they have 50.
struct IntArray {
    const char* key;
    std::vector<std::int32_t> values;
};
struct RealArray {
    const char* key;
    std::vector<float> values;
};
std::vector<std::int32_t> Ints(std::initializer_list<std::int32_t> head, std::size_t n) {
    std::vector<std::int32_t> v(head);
    v.resize(n, 0);
    return v;
}

}  // namespace

std::string PcDisplayKey(std::string_view ident) {
    for (const PcDirectionSetting& d : kPcDirectionSettings)
        if (d.ident == ident && DAKTYP("RC", d.key)) return std::string(d.key);
    return "DISPLAY ID " + std::string(ident);
}

void PCSETI(std::int32_t scratch_unit, std::int32_t& status) {
    EFDPAR(status);
    if (status != 0) return;

    std::int32_t st = 0;
    for (const Single& s : Singles()) {
        switch (s.kind) {
            case Kind::kText: DADFTC(s.key, s.text, kKeep, st); break;
            case Kind::kInt: DADFIC(s.key, s.integer, kKeep, st); break;
            case Kind::kScratchUnit: DADFIC(s.key, scratch_unit, kKeep, st); break;
            case Kind::kReal: DADFRC(s.key, s.real, kKeep, st); break;
        }
        if (st != 0) {
            status = 1;
            return;
        }
    }

    for (const PcDirectionSetting& d : kPcDirectionSettings) {
        DADFRC(d.key, 0.0f, kKeep, st);
        if (st != 0) {
            status = 1;
            return;
        }
    }

    const IntArray int_arrays[] = {
        {"MAX_CO_SPEC", Ints({}, 50)},
        {"MAX_RE_SPEC", Ints({}, 50)},
        {"MAX_ST_RESP", Ints({}, 50)},
        {"FORWARD SPEED", Ints({-1}, 50)},
        {"L_T_PROBABILITY", Ints({2, 4, 6, 8, 10}, 10)},
        {"SPEED_REDUCT", Ints({}, 1)},
    };
    for (const IntArray& a : int_arrays) {
        DAPUIA(a.key, static_cast<std::int32_t>(a.values.size()), a.values.data(), 1, st);
        if (st != 0) {
            status = 1;
            return;
        }
    }
    const RealArray real_arrays[] = {
        {"LOWER FREQ", std::vector<float>(50, 0.1f)},
        {"UPPER FREQ", std::vector<float>(50, 1.0f)},
        {"CHAR LENGTH", std::vector<float>(50, 1.0f)},
        {"RETURN PERIOD", {1.0f, 5.0f, 10.0f, 50.0f, 100.0f}},
    };
    for (const RealArray& a : real_arrays) {
        DAPURA(a.key, static_cast<std::int32_t>(a.values.size()), a.values.data(), 1, st);
        if (st != 0) {
            status = 1;
            return;
        }
    }
}

}  // namespace quillane
