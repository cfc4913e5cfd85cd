// shell/callbacks/pcprif.cpp: the PRINT command callback. The menu buttons print at once
// (overview, data sets, limitations); "Upd" codes prepare a dialog, "Fil" codes fill its
// choice lists; accept codes read the dialog and drive the table kinds of presentation/tables,
// which write onto the current print destination. Two accept codes only store print options.
//
// The callback works in the directory of the current data set and makes "Common Data" current
// only for the lists and prints of common objects; the directory current on entry is current
// again on every way out.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "eflib/eftyped.h"
#include "presentation/tables/tables.h"
#include "print_table/orvelt.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "shell/results/rselement.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

constexpr std::int32_t kCapacity = 99999;   // entries of a list of the work buffer
constexpr std::size_t kSlot = 72;           // characters of a name of the work buffer
constexpr std::int32_t kDirections = 360;   // stored wave directions of a transfer function

std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Characters from (1-based) to to of the action code, blank-padded.
std::string Chars(std::string_view action, std::size_t from, std::size_t to) {
    std::string part(to - from + 1, ' ');
    if (action.size() >= from) {
        const std::string_view p = action.substr(from - 1, to - from + 1);
        part.replace(0, p.size(), p);
    }
    return part;
}

std::string Padded(std::string_view text, std::size_t length) {
    std::string s(text.substr(0, std::min(text.size(), length)));
    s.resize(length, ' ');
    return s;
}

// What one call knows: the settings read at entry and the directory current then.
struct Call {
    std::int32_t destination = 0;   // "PRINT DESTIN"
    float tolerance = 0.0f;         // "TOLER DIR DEG"
    bool multi_body = false;        // "MULTIPLE BODY" is 1
    std::int32_t entered = 0;       // the data-storage directory current on entry
};

// What outlives the call: the duration work list of the short-term statistics, and the matrix
// frequency and element of the last matrix dialog (the one not read keeps its value).
struct CallbackState {
    std::vector<float> durations;
    float matrix_frequency = 0.0f;
    std::int32_t matrix_element = 0;
};
CallbackState state;

// ---------------------------------------------------------------- the data buffer

bool ReadText(std::string_view key, std::size_t length, std::string& text) {
    text.assign(length, ' ');
    std::int32_t st = 0;
    XSGTXT(key, text, st);
    return st == 0 || st == -4;   // a longer answer is cut to its length
}

// A vector of the dialog, at most the work buffer's 99,999 entries (a longer one is reported
// and cut there). A missing or cleared item is an empty selection; any other failing read
// means it cannot be read.
bool Accepted(std::int32_t st) { return st == 0 || st == 1 || st == -3; }

std::int32_t Room(std::string_view key, std::int32_t capacity) {
    std::int32_t size = 0, length = 0, st = 0;
    XSGSIZ(key, size, length, st);
    return std::clamp(size, 1, std::max(capacity, 1));
}

bool ReadNames(std::string_view key, std::vector<std::string>& names) {
    names.clear();
    if (PcCleared(key)) return true;
    const std::int32_t room = Room(key, kCapacity);
    std::string texts(static_cast<std::size_t>(room) * kSlot, ' ');
    std::int32_t count = 0, st = 0;
    XSGTVC(key, texts, room, count, st, static_cast<std::int32_t>(kSlot));
    for (std::int32_t i = 0; i < std::clamp(count, 0, room); ++i)
        names.push_back(texts.substr(static_cast<std::size_t>(i) * kSlot, kSlot));
    return Accepted(st);
}

// capacity: the room left in the real list.
bool ReadReals(std::string_view key, std::vector<float>& values, std::int32_t capacity = kCapacity) {
    values.clear();
    if (PcCleared(key)) return true;
    const std::int32_t room = capacity > 0 ? Room(key, capacity) : 0;
    values.assign(static_cast<std::size_t>(std::max(room, 1)), 0.0f);
    std::int32_t count = 0, st = 0;
    XSGRVC(key, values.data(), room, count, st);
    values.resize(static_cast<std::size_t>(std::clamp(count, 0, room)));
    return Accepted(st);
}

bool ReadIntegers(std::string_view key, std::vector<std::int32_t>& values) {
    values.clear();
    if (PcCleared(key)) return true;
    values.assign(static_cast<std::size_t>(Room(key, kCapacity)), 0);
    std::int32_t count = 0, st = 0;
    XSGIVC(key, values.data(), static_cast<std::int32_t>(values.size()), count, st);
    values.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(count, 0, static_cast<std::int32_t>(values.size()))));
    return Accepted(st);
}

void PutNames(std::string_view key, const std::vector<std::string>& names, std::int32_t& status) {
    std::string area;
    for (const std::string& n : names) area += Padded(n, kSlot);
    std::int32_t out = 0, st = 0;
    XSPTVC(key, area, static_cast<std::int32_t>(names.size()), out, st, static_cast<std::int32_t>(kSlot));
    PcBufferFailed(st, status);
}

// Nothing selected: the message lines and an empty line (severity 2), a new try of the input.
// Typed values a statistic cannot take refuse the command (a new try of the input).
bool Taken(const std::vector<float>& values, bool (*taken)(float), std::int32_t& status) {
    if (std::all_of(values.begin(), values.end(), taken)) return true;
    AINTRY(1);
    status = 1;
    return false;
}

void NoSelection(std::initializer_list<std::string_view> lines, std::int32_t& status,
                 std::int32_t new_try = 1) {
    for (std::string_view line : lines) MSGPUT(line);
    MSGPUT(" ");
    MSGUSE(2);
    AINTRY(new_try);
    status = 1;
}

// The names of the field's table in the current directory, at most room of them.
std::vector<std::string> Names(const char* field, const char* type, std::int32_t room = kCapacity) {
    std::int32_t records = 0, count = 0;
    RSNAMN(field, " ", records);
    room = std::clamp(records, 0, room);
    std::vector<std::string> names(static_cast<std::size_t>(room), std::string(kSlot, ' '));
    if (room > 0) RSNAML(field, type, room, count, names.data());
    names.resize(static_cast<std::size_t>(std::clamp(count, 0, room)));
    return names;
}

// ---------------------------------------------------------------- dialog preparation

// One step of a preparation: set the item to the text, or clear it (no text).
struct Prepare {
    const char* key;
    const char* text;   // nullptr: mark undefined
};
struct Preparation {
    std::vector<const char*> codes;
    std::vector<Prepare> steps;
};
const std::vector<Preparation>& Preparations() {
    static const std::vector<Preparation> table = {
        {{"Pri+LTF+Upd"},
         {{"LTFTyp", "Rayleigh"}, {"ResNam", nullptr}, {"LrsNam", nullptr}, {"DuratR", nullptr}, {"Durat", nullptr}}},
        {{"Pri+LTR+Upd"}, {{"LTRTyp", "Response Variable"}, {"ResNam", nullptr}}},
        {{"Pri+Mat+AdM+Bdy+Upd", "Pri+Mat+Pot+Bdy+Upd", "Pri+Mat+Tot+Bdy+Upd"}, {}},
        {{"Pri+RCS+Upd", "Pri+RSp+Upd"}, {{"Spec", "Spectrum Statistics"}, {"RefNum", nullptr}}},
        {{"Pri+RVa+Upd"},
         {{"Name", nullptr}, {"Nam2", nullptr}, {"WavDir", nullptr}, {"WavDi1", nullptr}, {"WavDi2", nullptr}}},
        {{"Pri+2ST+Upd"}, {{"Prob", nullptr}}},
        {{"Pri+STF+Upd"}, {{"Durat", nullptr}, {"RefD", nullptr}, {"SncD", nullptr}}},
        {{"Pri+STR+Upd"}, {{"RefNum", nullptr}}},
        {{"Pri+STS+Upd"},
         {{"Dist", "Rayleigh"}, {"Input", "Sea State Duration"}, {"Level", nullptr}, {"RefR", nullptr},
          {"Prob", nullptr}, {"RefP", nullptr}, {"Durat", nullptr}, {"RefD", nullptr}}},
        {{"Pri+SPC+Upd", "Pri+SPP+Upd", "Pri+RMP+Upd", "Pri+MRP+Upd", "Pri+Wor+Upd"}, {{"Name", nullptr}}},
    };
    return table;
}

bool RunStep(const Prepare& p) {
    std::int32_t st = 0;
    if (p.text != nullptr)
        XSPSTR(p.key, p.text, st);
    else
        AIUNDF(p.key, st);
    return st == 0;
}

// The short-term print options as the dialog shows them.
void PrepareOptions(std::int32_t& status) {
    const PcPrintOptions& o = PcPrint();
    const auto yes = [](std::int32_t flag) { return flag == 1 ? "Yes    " : "No     "; };
    const std::string full = o.full_table == 1 ? "Full   " : "Maximum";
    const Prepare steps[] = {{"FulMaxI", full.c_str()},         {"DesWavI", yes(o.design_wave)},
                             {"WaDiOvI", yes(o.direction_override)}, {"Cutper", nullptr},
                             {"H100I", yes(o.h100_flag)},       {"H100R", nullptr}};
    for (const Prepare& p : steps)
        if (!RunStep(p)) return void(status = 1);
}

// The matrix dialogs: the body item valid only in multi-body mode, with the first data set.
void PrepareMatrix(const Call& call, std::int32_t& status) {
    std::int32_t st = 0;
    if (call.multi_body) {
        AIVALD("Body", -1, st);
        if (PcBufferFailed(st, status)) return;
        std::vector<std::string> names;
        {
            PcCommonData common;
            names = Names("SUP.NAM", " ");
        }
        if (!names.empty()) XSPTXT("Body", Trimmed(names.front()), st);
    } else {
        AIVALD("Body", 0, st);
    }
    if (PcBufferFailed(st, status)) return;
    const Prepare steps[] = {{"PreMod", "Full Matrix"}, {"Elem", nullptr}};
    for (const Prepare& p : steps)
        if (!RunStep(p)) return void(status = 1);
}

bool PrepareDialog(std::string_view action, const Call& call, std::int32_t& status) {
    if (PcCodeIs(action, "Pri+Opt+Upd")) return PrepareOptions(status), true;
    for (const char* code : {"Pri+Mat+AdM+Upd", "Pri+Mat+Pot+Upd", "Pri+Mat+Tot+Upd"})
        if (PcCodeIs(action, code)) return PrepareMatrix(call, status), true;
    for (const Preparation& p : Preparations())
        for (const char* code : p.codes)
            if (PcCodeIs(action, code)) {
                for (const Prepare& step : p.steps)
                    if (!RunStep(step)) return status = 1, true;
                return true;
            }
    return false;
}

// ---------------------------------------------------------------- choice lists

enum class ListKind {
    kNames,        // names of the field's table of the type
    kNumbers,      // the case numbers of those names (result-case labels)
    kNamesNone,    // the names and then "NONE"
    kBodies,       // data-set names, edited for multi-body mode
    kDirections,   // the model's wave directions
    kElements,     // matrix element codes
    kFrequencies,  // the frequencies of a matrix
    kMrp,          // the one name "MRP"
};
struct ChoiceList {
    std::vector<const char*> codes;
    std::vector<const char*> keys;   // the item of each code (one for all when it is alone)
    bool common;
    ListKind kind;
    const char* field = "";
    const char* type = " ";
    // The objects the list offers, for the refusal of an empty list in a dialog that prints
    // nothing else (line mode would take the next command's words as the selection); nullptr:
    // an empty list is put as it is.
    const char* none = nullptr;
};
const std::vector<ChoiceList>& ChoiceLists() {
    using K = ListKind;
    static const std::vector<ChoiceList> table = {
        {{"Pri+LTF+LNm+Fil"}, {"LrsNam"}, false, K::kNames, "LTC.NAM", "RESPONSE"},
        {{"Pri+LTF+RNm+Fil"}, {"ResNam"}, false, K::kNames, "FAC.NAM"},   // the stored fatigue results
        {{"Pri+LTR+RNm+Fil"}, {"ResNam"}, false, K::kNames, "LTC.NAM", "RESPONSE"},
        {{"Pri+Mat+AdM+Bdy+Fil", "Pri+Mat+Pot+Bdy+Fil", "Pri+Mat+Tot+Bdy+Fil"}, {"Body"}, true, K::kBodies, "SUP.NAM"},
        {{"Pri+Mat+AdM+Ele+Fil", "Pri+Mat+Pot+Ele+Fil", "Pri+Mat+Tot+Ele+Fil"}, {"Elem"}, false, K::kElements},
        {{"Pri+Mat+AdM+Fre+Fil", "Pri+Mat+Pot+Fre+Fil", "Pri+Mat+Tot+Fre+Fil"}, {"Freq"}, false, K::kFrequencies},
        {{"Pri+LTR+PNm+Fil"}, {"PoiNam"}, false, K::kNames, "LTC.NAM", "SLAMMING"},
        {{"Pri+RCS+MNm+Fil", "Pri+RCS+SNm+Fil"}, {"RefNum", "SinNum"}, false, K::kNumbers, "FUN.NAM", "RES-SPC-CROSS",
         "response co-spectra"},
        {{"Pri+RSp+MNm+Fil", "Pri+RSp+SNm+Fil"}, {"RefNum", "SinNum"}, false, K::kNumbers, "FUN.NAM", "RES-SPC-AUTO",
         "response spectra"},
        {{"Pri+RVa+Nam+Fil"}, {"Name"}, false, K::kNames, "TRC.NAM"},
        {{"Pri+RVa+Na2+Fil"}, {"Nam2"}, false, K::kNames, "2TC.NAM"},
        {{"Pri+RVa+Dir+Fil", "Pri+RVa+Di1+Fil", "Pri+RVa+Di2+Fil"}, {"WavDir", "WavDi1", "WavDi2"}, true, K::kDirections},
        {{"Pri+STR+Num+Fil"}, {"RefNum"}, false, K::kNumbers, "FUN.NAM", "SHO-TRM-RESP", "short term responses"},
        {{"Pri+2ST+For+Fil"}, {"ResNam"}, false, K::kNames, "TRC.NAM"},
        {{"Pri+2ST+QtfD+Fil", "Pri+2ST+QtfDO+Fil"}, {"QtfD", "QtfDO"}, false, K::kNames, "2TC.NAM", "DIF"},
        {{"Pri+2ST+QtfS+Fil", "Pri+2ST+QtfSO+Fil"}, {"QtfS", "QtfSO"}, false, K::kNames, "2TC.NAM", "SUM"},
        {{"Pri+2ST+Spc+Fil"}, {"WavSpc"}, true, K::kNames, "FUN.NAM", "WAV-SPC"},
        {{"Pri+2ST+Spr+Fil"}, {"WavSpr"}, true, K::kNamesNone, "FUN.NAM", "WAV-SPR"},
        {{"Pri+2ST+Dir+Fil"}, {"Dir"}, true, K::kDirections},
        {{"Pri+STF+RfD+Fil"}, {"RefD"}, false, K::kNumbers, "FUN.NAM", "RES-SPC-AUTO", "response spectra"},
        {{"Pri+STS+RfR+Fil", "Pri+STS+RfP+Fil", "Pri+STS+RfD+Fil", "Pri+STS+RfDP+Fil"},
         {"RefR", "RefP", "RefD", "RefDP"}, false, K::kNumbers, "FUN.NAM", "RES-SPC-AUTO", "response spectra"},
        {{"Pri+SPC+Nam+Fil"}, {"Name"}, true, K::kNames, "SPD.NAM", " ", "speed-reduction curves"},
        {{"Pri+SPP+Nam+Fil"}, {"Name"}, true, K::kNames, "SPP.NAM", " ", "specific points"},
        {{"Pri+RMP+Nam+Fil"}, {"Name"}, false, K::kNames, "RMP.NAM", " ", "relative motion points"},
        {{"Pri+MRP+Nam+Fil"}, {"Name"}, false, K::kMrp},
        {{"Pri+Wor+Nam+Fil"}, {"Name"}, false, K::kNames, "WAC.NAM", " ", "workability analyses"},
    };
    return table;
}

// The body of the matrix routines: in multi-body mode the body or pair of the item "Body",
// resolved (a body's data set current while matrix lives); the current data set's otherwise.
// false: it cannot be read or resolved (reported).
bool MatrixBody(const Call& call, PcMatrixBody& matrix) {
    if (!call.multi_body) return true;
    std::string selection;
    return ReadText("Body", kSlot, selection) && matrix.Resolve(selection);
}

// The data sets of the body list, in multi-body mode without "COMMON" and with the pairs of
// coupled bodies.
std::vector<std::string> Bodies(const Call& call) {
    PcCommonData common;
    std::vector<std::string> names = Names("SUP.NAM", " ");
    if (call.multi_body) {
        // Room for the pairs of coupled bodies the edit appends.
        std::int32_t count = static_cast<std::int32_t>(names.size()), overflow = 0;
        const std::int32_t room = std::min<std::int32_t>(kCapacity, count * count + 1);
        names.resize(static_cast<std::size_t>(room), std::string(kSlot, ' '));
        PCBODL(room, names.data(), count, overflow);
        names.resize(static_cast<std::size_t>(std::clamp(count, 0, room)));
    }
    return names;
}

// The frequencies of the matrix of the kind into values (count of them): of the current data
// set; in multi-body mode of every body and pair that holds the matrix, each frequency once.
// The lists of a dialog are filled as it opens, before its body is given (or with the body
// of the last print): any body's frequency can be given, and the print checks it against the
// body picked. false: reported.
bool MatrixFrequencies(const Call& call, std::string_view kind, std::vector<float>& values, std::int32_t& count) {
    count = 0;
    std::int32_t st = 0;
    if (!call.multi_body) {
        count = kCapacity;
        RSMACF(std::string(8, ' '), kind, count, values.data(), st);
        count = std::clamp(count, 0, kCapacity);
        return st == 0;   // else reported by the access routine
    }
    float tolerance = 0.0f;
    DAGERC("TOLERANCE FR", tolerance);
    std::vector<float> own(static_cast<std::size_t>(kCapacity));
    const std::vector<std::string> bodies = Bodies(call);
    bool stored = false;
    for (const std::string& name : bodies) {
        PcMatrixBody body;
        if (!body.Resolve(name, true) || !RsMatrixStored(body.Key(), kind)) continue;
        stored = true;
        std::int32_t n = kCapacity;
        RSMACF(body.Key(), kind, n, own.data(), st);
        for (std::int32_t k = 0; st == 0 && k < std::clamp(n, 0, kCapacity); ++k) {
            const float w = own[static_cast<std::size_t>(k)];
            if (count < kCapacity && EFTOLI(w, values.data(), count, tolerance) < 0)
                values[static_cast<std::size_t>(count++)] = w;
        }
    }
    if (stored || bodies.empty()) return true;
    // No body holds the matrix: the access routine says so for the first.
    PcMatrixBody body;
    if (body.Resolve(bodies.front(), true)) RSMACF(body.Key(), kind, count, values.data(), st);
    count = 0;
    return false;
}

// The matrix kind of characters 9 to 11 of the code (8 characters).
std::string MatrixKind(std::string_view action) {
    const std::string k = Chars(action, 9, 11);
    return Padded(k == "AdM" ? "ADDMASS" : k == "Pot" ? "POTENTIA" : k == "Tot" ? "DAMPING" : "VISCOUS", 8);
}

// An empty list of a dialog that prints nothing else: "No <objects> exist: there is nothing to
// print." (severity 2), status 1. False when the list is not refused.
bool NoneToPrint(const ChoiceList& list, bool empty, std::int32_t& status) {
    if (!empty || list.none == nullptr) return false;
    MSGPUT("No " + std::string(list.none) + " exist: there is nothing to print.");
    MSGUSE(2);
    status = 1;
    return true;
}

void FillList(const ChoiceList& list, std::string_view key, std::string_view action, const Call& call,
              std::int32_t& status) {
    std::int32_t out = 0, st = 0;
    switch (list.kind) {
    case ListKind::kNames:
    case ListKind::kNamesNone: {
        std::vector<std::string> names = Names(list.field, list.type);
        if (NoneToPrint(list, names.empty(), status)) return;
        if (list.kind == ListKind::kNamesNone && names.size() < static_cast<std::size_t>(kCapacity))
            names.push_back("NONE");
        return PutNames(key, names, status);
    }
    case ListKind::kBodies: return PutNames(key, Bodies(call), status);
    case ListKind::kMrp: return PutNames(key, {"MRP"}, status);
    case ListKind::kNumbers: {
        std::vector<std::int32_t> numbers;
        for (const std::string& label : Names(list.field, list.type)) {
            std::int32_t number = 0, lst = 0;
            EFRCNO(label, number, lst);
            if (lst == 0) numbers.push_back(number);
        }
        if (NoneToPrint(list, numbers.empty(), status)) return;
        XSPIVC(key, numbers.data(), static_cast<std::int32_t>(numbers.size()), out, st);
        return void(PcBufferFailed(st, status));
    }
    case ListKind::kElements: {
        std::vector<std::int32_t> codes;
        const std::int32_t modes = RsImport().modes;
        for (std::int32_t i = 1; i <= modes; ++i)
            for (std::int32_t j = 1; j <= modes; ++j) codes.push_back(RsElementCode(modes, i, j));
        XSPIVC(key, codes.data(), static_cast<std::int32_t>(codes.size()), out, st);
        return void(PcBufferFailed(st, status));
    }
    case ListKind::kDirections:
    case ListKind::kFrequencies: {
        std::vector<float> values(static_cast<std::size_t>(kCapacity));
        std::int32_t count = 0;
        if (list.kind == ListKind::kDirections) {
            std::int32_t left = 0;
            EFFWDL(kCapacity, count, values.data(), left);
        } else {
            if (!MatrixFrequencies(call, MatrixKind(action), values, count)) return void(status = 1);
        }
        XSPRVC(key, values.data(), std::clamp(count, 0, kCapacity), out, st);
        return void(PcBufferFailed(st, status));
    }
    }
}

bool FillDialogList(std::string_view action, const Call& call, std::int32_t& status) {
    for (const ChoiceList& list : ChoiceLists())
        for (std::size_t i = 0; i < list.codes.size(); ++i)
            if (PcCodeIs(action, list.codes[i])) {
                const char* key = list.keys[std::min(i, list.keys.size() - 1)];
                if (list.common) {
                    PcCommonData common;
                    FillList(list, key, action, call, status);
                } else {
                    FillList(list, key, action, call, status);
                }
                return true;
            }
    return false;
}

// ---------------------------------------------------------------- accept codes

// The table protocol over a selection of count items: mode 1 with the first item, the item mode
// (2 or 4) with each item, mode 3 with the first item when at least one item printed. print:
// (mode, index of the item, status). Status 0 when every item was printed, else 1 (an item
// that could not be printed has said why; the others are printed); closing: the status of the
// closing call (0 when it was not made).
template <typename Print>
void TableLoop(std::size_t count, std::int32_t item_mode, Print print, std::int32_t& status,
               std::int32_t* closing = nullptr) {
    std::int32_t st = 0;
    print(1, 0, st);
    if (st != 0) return void(status = 1);
    bool printed = false, failed = false;
    for (std::size_t i = 0; i < count; ++i) {
        st = 0;
        print(item_mode, i, st);
        (st == 0 ? printed : failed) = true;
    }
    status = printed && !failed ? 0 : 1;
    if (!printed) return;
    st = 0;
    print(3, 0, st);
    if (closing != nullptr) *closing = st;
}

void LongTermFatigue(std::int32_t& status) {
    std::string type, sn_curve(kSlot, ' ');
    if (!ReadText("LTFTyp", 50, type)) return void(status = 1);
    const bool weibull = Trimmed(type) == "Weibull";
    std::vector<std::string> names;
    std::vector<float> durations;
    if (!ReadNames(weibull ? "LrsNam" : "ResNam", names)) return void(status = 1);
    if (weibull && !ReadText("SncD", kSlot, sn_curve)) return void(status = 1);
    if (!ReadReals(weibull ? "Durat" : "DuratR", durations)) return void(status = 1);
    if (durations.empty()) return NoSelection({"No durations specified"}, status);
    if (!Taken(durations, EfDurationTaken, status)) return;
    std::string format;
    if (!weibull && !ReadText("Format", 50, format)) return void(status = 1);
    const auto n = static_cast<std::int32_t>(durations.size());
    status = 0;
    for (const std::string& name : names) {
        std::int32_t st = 0;
        if (weibull)
            PRILTW(name, sn_curve, n, durations.data(), st);
        else
            PRILTY(format, name, n, durations.data(), st);
        if (st != 0) status = 1;   // said by the print; the others are printed
    }
}

void LongTermResponse(std::int32_t& status) {
    std::string type;
    if (!ReadText("LTRTyp", 50, type)) return void(status = 1);
    std::vector<std::string> names(1);
    if (Trimmed(type) == "Response Variable") {
        if (!ReadNames("ResNam", names)) return void(status = 1);
    } else if (!ReadText("PoiNam", kSlot, names[0])) {
        return void(status = 1);
    }
    status = 0;
    for (const std::string& name : names) {
        std::int32_t st = 0;
        PRILTR(name, st);
        if (st != 0) status = 1;   // said by the print; the others are printed
    }
}

void ButtonMatrix(std::string_view action, std::int32_t& status) {
    std::string body(8, ' ');
    DAGETC("BODY NAME", body);
    const std::string k = Chars(action, 9, 11);
    const std::string kind = Padded(k == "BMa" ? "BODYMASS" : k == "Vis" ? "VISCOUS" : "RESTORIN", 8);
    std::int32_t st = 0;
    PRIMAT(Padded(body, 8), true, kind, 0.0f, 11, st);
    status = st == 0 ? 0 : 1;
}

void DialogMatrix(std::string_view action, const Call& call, std::int32_t& status) {
    PcMatrixBody matrix;
    std::string body(8, ' ');
    if (call.multi_body) {
        if (!MatrixBody(call, matrix)) return void(status = 1);
        body = matrix.Key();
    } else {
        DAGETC("BODY NAME", body);
    }
    std::string mode;
    if (!ReadText("PreMod", 50, mode)) return void(status = 1);
    const bool full = Trimmed(mode) == "Full Matrix";
    std::int32_t st = 0;
    if (full)
        XSGREA("Freq", state.matrix_frequency, st);
    else
        XSGINT("Elem", state.matrix_element, st);
    if (PcBufferFailed(st, status)) return;
    PRIMAT(Padded(body, 8), full, MatrixKind(action), state.matrix_frequency, state.matrix_element, st);
    status = st == 0 ? 0 : 1;
}

void Spectra(bool cross, const Call& call, std::int32_t& status) {
    std::string spec;
    if (!ReadText("Spec", 50, spec)) return void(status = 1);
    const std::int32_t case_kind = cross ? 4 : 5;
    if (Trimmed(spec) == "Spectrum Statistics") {
        std::vector<std::int32_t> numbers;
        if (!ReadIntegers("RefNum", numbers)) return void(status = 1);
        if (numbers.empty())
            return NoSelection({cross ? "No response cross spectra selected" : "No response spectra selected"}, status);
        const std::int32_t kind = cross ? 2 : 1;
        return TableLoop(numbers.size(), 2,
                         [&](std::int32_t mode, std::size_t i, std::int32_t& st) { PRIRSP(mode, kind, numbers[i], st); },
                         status);
    }
    std::int32_t number = 0, st = 0;
    XSGINT("SinNum", number, st);
    if (PcBufferFailed(st, status)) return;
    std::string label(8, ' ');
    EFRCLB(case_kind, number, label, st);
    if (st == 0) EFPSPC(case_kind, call.destination, label, st);
    status = st == 0 ? 0 : 1;
}

void FirstOrder(const std::vector<std::string>& names, const std::vector<float>& directions,
                const Call& call, std::int32_t& status) {
    std::int32_t st = 0;
    PRIRVA(1, names[0], directions[0], 0.0f, st);
    if (st != 0) return void(status = 1);
    bool printed = false, failed = false;
    std::vector<float> stored(kDirections), froudes(kDirections);
    for (const std::string& full_name : names) {
        const std::string name = Padded(full_name, 8);
        std::int32_t ndir = 0, nfr = 0;
        RSTRCL(name, ndir, stored, nfr, froudes, st);
        if (st != 0) {   // reported by the access routine
            failed = true;
            continue;
        }
        for (float direction : directions) {
            if (EFTOLI(direction, stored.data(), ndir, call.tolerance) < 1) {
                MSGPUT("Wave direction $$$$G$$$ is not");
                MSGATX(1, "available for response variable");
                MSGATX(1, "$$$$$$$$");
                MSGFRE(direction);
                MSGFTX(name);
                MSGPUT(" ");
                MSGUSE(1);
                continue;
            }
            for (std::int32_t j = 0; j < nfr; ++j) {
                st = 0;
                PRIRVA(2, name, direction, froudes[static_cast<std::size_t>(j)], st);
                (st == 0 ? printed : failed) = true;
            }
        }
    }
    status = printed && !failed ? 0 : 1;
    if (!printed) return;
    st = 0;
    PRIRVA(3, names[0], directions[0], 0.0f, st);
}

void SecondOrder(const std::vector<std::string>& names, const std::vector<float>& first,
                 const std::vector<float>& second, std::int32_t& status) {
    std::int32_t st = 0;
    PRIRV2(1, names[0], first[0], second[0], 0.0f, st);
    if (st != 0) return void(status = 1);
    bool printed = false, failed = false;
    for (const std::string& name : names)
        for (float d1 : first)
            for (float d2 : second) {
                st = 0;
                PRIRV2(2, Padded(name, 8), d1, d2, 0.0f, st);
                if (st < 0) return void(status = 1);   // stopped
                (st == 0 ? printed : failed) = true;   // 1: not stored, said; the others print
            }
    status = printed && !failed ? 0 : 1;
    if (!printed) return;
    st = 0;
    PRIRV2(3, names[0], first[0], second[0], 0.0f, st);
}

void ResponseVariables(const Call& call, std::int32_t& status) {
    static const std::string kOrders[] = {"First Order", "Second Order"};
    std::string answer;
    if (!ReadText("Order", 50, answer)) return void(status = 1);
    const std::int32_t order = TXTMCH(Trimmed(answer), kOrders, 2);
    const bool second = order == 2;
    std::vector<std::string> names;
    if (!ReadNames(second ? "Nam2" : "Name", names)) return void(status = 1);
    if (names.empty()) return NoSelection({"No response variables selected"}, status);
    std::vector<float> first, others;
    if (!ReadReals(second ? "WavDi1" : "WavDir", first)) return void(status = 1);
    if (first.empty()) return NoSelection({"No wave directions selected"}, status, order);
    if (!second) return FirstOrder(names, first, call, status);
    // The second directions share the real list with the first.
    if (!ReadReals("WavDi2", others, kCapacity - static_cast<std::int32_t>(first.size())))
        return void(status = 1);
    if (others.empty()) return NoSelection({"No wave directions selected"}, status);
    SecondOrder(names, first, others, status);
}

void SecondOrderStatistics(std::int32_t& status) {
    std::string frequency, order, first, difference(20, ' '), sum(20, ' '), spectrum, spreading;
    if (!ReadText("Freq", 20, frequency) || !ReadText("Order", 20, order)) return void(status = 1);
    // The first-order variable is asked for only when first order is included.
    first.assign(20, ' ');
    if (Trimmed(order) == "First Order Included" && !ReadText("ResNam", 20, first)) return void(status = 1);
    const char head = frequency[0];
    std::string read(20, ' ');
    if (ReadText(head == 'D' ? "QtfDO" : "QtfD", 20, read))
        difference = read;
    else if (head != 'S')
        return void(status = 1);   // a difference or "All" answer needs the difference variable
    if (ReadText(head == 'S' ? "QtfSO" : "QtfS", 20, read))
        sum = read;
    else if (head != 'D')
        return void(status = 1);
    float direction = 0.0f;
    std::int32_t duration = 0, st = 0;
    if (!ReadText("WavSpc", 8, spectrum) || !ReadText("WavSpr", 8, spreading)) return void(status = 1);
    XSGREA("Dir", direction, st);
    if (PcBufferFailed(st, status)) return;
    std::vector<float> levels;
    if (!ReadReals("Prob", levels)) return void(status = 1);
    if (!Taken(levels, EfProbabilityTaken, status)) return;
    XSGINT("Durat", duration, st);
    if (PcBufferFailed(st, status)) return;
    if (!Taken({static_cast<float>(duration)}, EfDurationTaken, status)) return;
    st = 0;
    PRI2ST(frequency, order, first, difference, sum, spectrum, spreading, direction,
           static_cast<std::int32_t>(levels.size()), levels.data(), 0.0f, duration, st);
    status = st == 0 ? 0 : 1;
}

void ShortTermFatigue(std::int32_t& status) {
    std::vector<float> durations;
    std::vector<std::int32_t> numbers;
    std::string sn_curve;
    if (!ReadReals("Durat", durations)) return void(status = 1);
    if (durations.empty()) return NoSelection({"No durations specified"}, status);
    if (!Taken(durations, EfDurationTaken, status)) return;
    if (!ReadIntegers("RefD", numbers)) return void(status = 1);
    if (numbers.empty()) return NoSelection({"No response spectra selected"}, status, 2);
    if (!ReadText("SncD", kSlot, sn_curve)) return void(status = 1);
    const auto n = static_cast<std::int32_t>(durations.size());
    TableLoop(numbers.size(), 2,
              [&](std::int32_t mode, std::size_t i, std::int32_t& st) {
                  PRISTF(mode, sn_curve, numbers[i], n, durations.data(), st);
              },
              status);
}

bool YesAnswer(std::string_view key, std::int32_t& flag) {
    std::string answer;
    if (!ReadText(key, 7, answer)) return false;
    flag = answer[0] == 'Y' ? 1 : 0;
    return true;
}

void ShortTermOptions(std::int32_t& status) {
    PcPrintOptions& o = PcPrint();
    std::string answer;
    if (!ReadText("FulMaxI", 7, answer)) return void(status = 1);
    if (answer.compare(0, 4, "Full") == 0) {
        o.full_table = 1;
        o.design_wave = 0;
        o.direction_override = 0;
        return;
    }
    o.full_table = 0;
    std::int32_t design = 0, st = 0;
    if (!YesAnswer("DesWavI", design)) return void(status = 1);
    if (design != 1) {
        o.design_wave = 0;
        o.direction_override = 0;
        return;
    }
    o.design_wave = 1;
    XSGREA("Cutper", o.cutoff_period, st);
    if (PcBufferFailed(st, status)) return;
    if (!YesAnswer("WaDiOvI", o.direction_override) || !YesAnswer("H100I", o.h100_flag))
        return void(status = 1);
    if (o.direction_override == 1) XSGREA("UsWaDir", o.user_direction, st);
    if (PcBufferFailed(st, status)) return;
    if (o.h100_flag == 1) XSGREA("H100R", o.h100_height, st);
    PcBufferFailed(st, status);
}

void MatrixBlock(std::int32_t& status) {
    PcPrintOptions& o = PcPrint();
    std::string answer;
    if (!ReadText("UDij", 7, answer)) return void(status = 1);
    if (answer.compare(0, 3, "Yes") == 0) o.matrix_block = 1;
    else if (answer.compare(0, 2, "No") == 0) o.matrix_block = 0;
    std::int32_t st = 0;
    if (XSGINT("Sti", o.block_row, st) != 0) o.block_row = 1;
    if (XSGINT("Stj", o.block_column, st) != 0) o.block_column = 1;
}

void ShortTermResponse(std::int32_t& status) {
    std::vector<std::int32_t> numbers;
    if (!ReadIntegers("RefNum", numbers)) return void(status = 1);
    if (numbers.empty()) return NoSelection({"No short term responses selected"}, status);
    TableLoop(numbers.size(), 2, [&](std::int32_t mode, std::size_t i, std::int32_t& st) { PRISTR(mode, numbers[i], st); },
              status);
}

void ShortTermStatistics(std::int32_t& status) {
    std::string dist, input;
    if (!ReadText("Dist", 50, dist) || !ReadText("Input", 50, input)) return void(status = 1);
    const std::int32_t distribution = Trimmed(dist) == "Rayleigh" ? 1 : 2;
    struct InputKind {
        const char* answer;
        const char* values;
        const char* spectra;
    };
    static const InputKind kKinds[] = {{"Response Level", "Level", "RefR"},
                                       {"Probability of Exceedance", "Prob", "RefP"},
                                       {"Sea State Duration", "Durat", "RefD"},
                                       {"", "Dur", "RefDP"}};
    std::int32_t kind = 4;
    for (std::int32_t k = 1; k <= 3; ++k)
        if (Trimmed(input) == kKinds[k - 1].answer) kind = k;
    const InputKind& items = kKinds[kind - 1];
    std::vector<float> levels;
    std::vector<std::int32_t> numbers;
    if (!ReadReals(items.values, levels)) return void(status = 1);
    if (levels.empty()) return NoSelection({"No levels specified"}, status);
    if ((kind == 2 || kind == 3 || kind == 4) && !Taken(levels, kind == 2 ? EfProbabilityTaken : EfDurationTaken, status))
        return;
    if (kind == 4) std::copy(levels.begin(), levels.end(), state.durations.begin());
    if (!ReadIntegers(items.spectra, numbers)) return void(status = 1);
    if (numbers.empty()) return NoSelection({"No response spectra selected"}, status, 2);
    if (kind == 4) {
        if (!ReadReals("Probab", levels)) return void(status = 1);
        if (levels.empty()) return NoSelection({"No levels specified"}, status);
        if (!Taken(levels, EfProbabilityTaken, status)) return;
    }
    const auto n = static_cast<std::int32_t>(levels.size());
    TableLoop(numbers.size(), 2,
              [&](std::int32_t mode, std::size_t i, std::int32_t& st) {
                  PRISTS(mode, distribution, kind, numbers[i], n, levels.data(), state.durations.data(), st);
              },
              status);
}

void SpeedCurves(std::int32_t& status) {
    PcCommonData common;
    std::vector<std::string> names;
    if (!ReadNames("Name", names)) return void(status = 1);
    if (names.empty()) return NoSelection({"No speed-curves selected"}, status);
    std::int32_t closing = 0;
    TableLoop(names.size(), 2, [&](std::int32_t mode, std::size_t i, std::int32_t& st) { PRISPC(mode, names[i], st); },
              status, &closing);
    if (status != 0) return;
    if (closing != 0) return;   // the correspondence table did not end: no curve table
    TableLoop(names.size(), 2, [&](std::int32_t mode, std::size_t i, std::int32_t& st) { PRISPD(mode, names[i], st); },
              status);
}

void Points(bool relative, std::int32_t& status) {
    std::vector<std::string> names;
    if (!ReadNames("Name", names)) return void(status = 1);
    if (names.empty())
        return NoSelection({relative ? "No relative motion point selected" : "No specific point selected"}, status);
    TableLoop(names.size(), relative ? 4 : 2,
              [&](std::int32_t mode, std::size_t i, std::int32_t& st) {
                  PRISPP(mode, mode == 1 || mode == 3 ? std::string_view(names[i]) : std::string_view(names[i]).substr(0, 8), st);
              },
              status);
}

void MotionReferencePoint(const Call& call, std::int32_t& status) {
    PcCommonData common;
    float point[3] = {0.0f, 0.0f, 0.0f};
    if (call.entered == kCommonData) {
        return NoSelection({"No motion reference point is", "assigned in the COMMON data"}, status);
    }
    std::int32_t n = 3, st = 0;
    DAGERA("MRP", 3, 3 * call.entered - 5, n, point, st);
    if (n <= 0) {
        point[0] = point[1] = point[2] = 0.0f;
        std::int32_t printed_anyway = 0;
        NoSelection({"No motion reference point found", "Global origin is assumed"}, printed_anyway);
    }
    st = 0;
    PRIMRP(point, st);
    status = 0;
}

void Workability(std::int32_t& status) {
    std::vector<std::string> names;
    if (!ReadNames("Name", names)) return void(status = 1);
    if (names.empty()) return NoSelection({"No workability analysis selected"}, status);
    status = 0;
    for (const std::string& name : names) {
        std::int32_t st = 0;
        PRIWOR(Padded(name, 8), st);
        if (st != 0) status = 1;   // said by the print; the others are printed
    }
}

bool Accept(std::string_view action, const Call& call, std::int32_t& status) {
    const auto is = [&](std::string_view code) { return PcCodeIs(action, code); };
    if (is("Pri+LTF+Acc")) return LongTermFatigue(status), true;
    if (is("Pri+LTR+Acc")) return LongTermResponse(status), true;
    if (is("Pri+Mat+BMa+Acc") || is("Pri+Mat+Res+Acc") || is("Pri+Mat+Vis+Acc"))
        return ButtonMatrix(action, status), true;
    if (is("Pri+Mat+AdM+Acc") || is("Pri+Mat+Pot+Acc") || is("Pri+Mat+Tot+Acc"))
        return DialogMatrix(action, call, status), true;
    if (is("Pri+RCS+Acc")) return Spectra(true, call, status), true;
    if (is("Pri+RSp+Acc")) return Spectra(false, call, status), true;
    if (is("Pri+RVa+Acc")) return ResponseVariables(call, status), true;
    if (is("Pri+2ST+Acc")) return SecondOrderStatistics(status), true;
    if (is("Pri+STF+Acc")) return ShortTermFatigue(status), true;
    if (is("Pri+Opt+Acc")) return ShortTermOptions(status), true;
    if (Chars(action, 1, 11) == "Pri+Mat+Opt") return MatrixBlock(status), true;
    if (is("Pri+STR+Acc")) return ShortTermResponse(status), true;
    if (is("Pri+STS+Acc")) return ShortTermStatistics(status), true;
    if (is("Pri+SPC+Acc")) return SpeedCurves(status), true;
    if (is("Pri+SPP+Acc")) {
        PcCommonData common;
        return Points(false, status), true;
    }
    if (is("Pri+RMP+Acc")) return Points(true, status), true;
    if (is("Pri+MRP+Acc")) return MotionReferencePoint(call, status), true;
    if (is("Pri+Wor+Acc")) return Workability(status), true;
    return false;
}

// The menu buttons, recognised by their first 7 characters.
bool Button(std::string_view action) {
    const std::string object = Chars(action, 1, 7);
    if (object == "Pri+Ovv") return PRIOVE(Chars(action, 9, 11)), true;
    if (object == "Pri+Dat" || object == "Pri+Sup") return PRIDAT(Chars(action, 5, 7)), true;
    if (object == "Pri+Lim") return PRILIM(), true;
    return false;
}

}  // namespace

void PCPRIF(std::string_view action, std::int32_t& status) {
    status = 0;
    state.durations.assign(static_cast<std::size_t>(kCapacity), 0.0f);
    Call call;
    std::int32_t multiple = 0;
    DAGEIC("PRINT DESTIN", call.destination);
    DAGERC("TOLER DIR DEG", call.tolerance);
    DAGEIC("MULTIPLE BODY", multiple);
    call.multi_body = multiple == 1;
    PCDIRG(call.entered);

    if (!Button(action) && !PrepareDialog(action, call, status) && !FillDialogList(action, call, status) &&
        !Accept(action, call, status))
        PcIllegalCode("PCPRIF", action, status);

    // A print file that did not take every line (a full disk, say) fails the command: the
    // tables stopped at the line that failed, and the file holds only what came before it.
    if (PtWriteFailed()) status = 1;

    std::int32_t st = 0;
    if (call.entered > 0) PCDIRS(call.entered, st);
}

}  // namespace quillane
