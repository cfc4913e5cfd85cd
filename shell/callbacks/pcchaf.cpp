// shell/callbacks/pcchaf.cpp: the CHANGE callback for response variables (mirroring or editing
// the values), specific points, the body-mass and restoring matrices and wave spectra: the
// choice lists, the loading of the picked object into its dialog, and the hand-over of the
// accepted dialog to the change routines.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "shell/callbacks/callbacks.h"
#include "shell/callbacks/change.h"
#include "shell/results/results.h"
#include "statistics/spectra/spectra.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

// Upper limit on names fetched for one list. Record counts are clamped to it before a buffer is
// sized, so a negative count becomes 0 and a huge one cannot drive the allocation.
constexpr std::int32_t kCapacity = 99999;
// Width of one name in a packed text area. XSPTVC and XSGTVC are given the same number, so the
// packing and the width handed over have to change together.
constexpr std::size_t kSlot = 72;
// Length of the work arrays, and the upper bound on the rows that LoadVariable hands to the
// dialog.
constexpr std::size_t kValues = 1001;

// Remembered between calls: what ties the events of one dialog together.
struct ChangeState {
    std::string variable = std::string(8, ' ');   // response variable being changed
    std::string spectrum = std::string(8, ' ');   // wave spectrum being changed
    float froude = 0.0f;                          // the Froude number shown (follows every load)
    std::string matrix_type = "Body Matrix";      // the matrix-type text last set
};
// One instance serves the process, because the events of a dialog arrive as separate PCCHAF calls.
// Update events write it and later events read it: Cha+RVa+Dir+Fil lists the directions of
// change.variable, and Cha+WSP+Par+Fil chooses names by change.spectrum, so both depend on an
// earlier load.
ChangeState change;

// Drops trailing blanks only: "HEAVE   " gives five characters and an all-blank text gives an
// empty view. The result points into the argument's storage, which must stay alive and unchanged
// while the view is used.
std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}
// Gives exactly n characters, cutting a longer text and filling a shorter one: with n = 8, "HEAVE"
// gets three blanks.
std::string Padded(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(n, text.size())));
    s.resize(n, ' ');
    return s;
}
// Characters from (1-based) to to of the blank-padded code.
std::string Chars(std::string_view action, std::size_t from, std::size_t to) {
    // The code is padded first because substr throws when its start lies beyond the end.
    // Characters 9 to 11 of "Cha+RVa+Upd" are "Upd", and for the bare "Cha+RVa" they are three
    // blanks. from must be at least 1.
    return Padded(action, std::max(action.size(), to)).substr(from - 1, to - from + 1);
}

// The directory bracket of one call: the remembered directory is current again on every way out.
class Directory {
public:
    Directory() { PCDIRG(entered_); }
    // Runs on the early returns too, so a branch may call Common and leave from anywhere without a
    // matching Back.
    ~Directory() { Switch(entered_); }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    void Common() { Switch(kCommonData); }
    void Back() { Switch(entered_); }

private:
    void Switch(std::int32_t d) {
        std::int32_t st = 0;
        // Without a positive entry directory no switch is made in either direction, so Common Data
        // is never entered when there is nothing to return to.
        if (entered_ > 0) PCDIRS(d, st);
    }
    std::int32_t entered_ = 0;
};

// Works in two steps: RSNAMN counts the records to size the buffer, then RSNAML fetches the names.
// The count is taken with a blank type and the wanted type applies only to the fetch, so the list
// can be shorter than the room.
std::vector<std::string> Names(std::string_view field, std::string_view type) {
    std::int32_t records = 0, count = 0;
    RSNAMN(field, " ", records);
    const std::int32_t room = std::clamp(records, 0, kCapacity);
    // The extra slot keeps the buffer non-empty. With 0 records there is one slot, the fetch is
    // skipped and the resize below yields an empty list.
    std::vector<std::string> names(static_cast<std::size_t>(room) + 1, std::string(kSlot, ' '));
    if (room > 0) RSNAML(field, type, room, count, names.data());
    names.resize(static_cast<std::size_t>(std::max(count, 0)));
    return names;
}

// Packs the names end to end in slots of 72: three names make 216 characters and the second starts
// at offset 72. A failure is only returned, so the caller has to set its own status.
bool PutNames(std::string_view key, const std::vector<std::string>& names) {
    std::string texts;
    for (const std::string& n : names) texts += Padded(n, kSlot);
    std::int32_t out = 0, st = 0;
    XSPTVC(key, texts, static_cast<std::int32_t>(names.size()), out, st, static_cast<std::int32_t>(kSlot));
    return st == 0;
}

// Queues the lines in order and issues them with one MSGUSE. Callers return straight after it, so
// status 1 is the final result of the event.
void NothingToChange(std::initializer_list<const char*> lines, std::int32_t& status) {
    for (const char* l : lines) MSGPUT(l);
    MSGUSE(2);
    AINTRY(1);
    status = 1;
}

// ---------------------------------------------------------------- name lists

struct NameList {
    const char* code;
    // True when the names are read with Common Data current. FillLists switches back before it
    // reports or puts anything.
    bool common;
    const char* key;
    const char* field;
    const char* type;
    const char* empty;
};
// FillLists takes the first row whose code matches. The "Names" row, whose field feeds the
// mirroring, asks for type BASIC, while the "Name" row passes a blank type, so the two lists can
// differ.
const NameList kLists[] = {
    {"Cha+RVa+Nam+Fil", false, "Name", "TRC.NAM", " ", "No response variables exist"},
    {"Cha+RVa+Nms+Fil", false, "Names", "TRC.NAM", "BASIC", "No response variables exist"},
    {"Cha+SPP+Nam+Fil", true, "Name", "SPP.NAM", " ", "No specific points exist"},
    {"Cha+WSP+Nam+Fil", true, "Name", "FUN.NAM", "WAV-SPC", "No wave spectra exist"},
};

// ---------------------------------------------------------------- spectrum types

// The type of a named wave spectrum: its directional control record, else its function record.
std::string SpectrumType(std::string_view name) {
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0}, npar = 9, st = 0;
    std::array<float, 9> par{};
    EFDWCC("GET", name, type, text, scale, npar, par.data(), st);
    if (st != 0) {
        // npar also carries a result back, as JonswapHsTz shows by testing it after the call, so
        // it is set to 9 again before the second attempt.
        npar = 9;
        EFFUNC("GET", name, type, text, scale, npar, par.data(), st);
    }
    // The text is copied because Trimmed returns a view into the local buffer, which ends with
    // this function.
    return std::string(Trimmed(type));
}

// The JONSWAP form: its ninth parameter, rounded, is 1 for Hs-Tz.
bool JonswapHsTz(std::string_view name) {
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t scale[2] = {0, 0}, npar = 9, st = 0;
    std::array<float, 9> par{};
    EFFUNC("GET", name, type, text, scale, npar, par.data(), st);
    // Fewer than nine parameters also counts as Hs-Tz. Rounding lets a stored 0.9999 count as 1,
    // while 1.6 becomes 2 and selects the other form.
    return npar < 9 || std::lround(par[8]) == 1;
}

// ---------------------------------------------------------------- matrices

std::int32_t Modes() { return std::clamp(RsImport().modes, 0, 99); }

// The element code of row i, column j (from 1).
std::int32_t ElementCode(std::int32_t n, std::int32_t i, std::int32_t j) { return (n <= 6 ? 10 : 100) * i + j; }
// Reverses ElementCode and needs the same n: with n = 6, code 35 is row 3, column 5; with n = 12
// that element is 305. Modes stops at 99, so a column always fits in two digits. The range is not
// checked here, so callers test i and j before they index.
void DecodeElement(std::int32_t n, std::int32_t code, std::int32_t& i, std::int32_t& j) {
    const std::int32_t base = n <= 6 ? 10 : 100;
    i = code / base;
    j = code % base;
}

// Decides whether the "Body" field is read at all. Only the value 1 means yes, and the start value
// 0 means no.
bool MultipleBodies() {
    std::int32_t multiple = 0;
    DAGEIC("MULTIPLE BODY", multiple);
    return multiple == 1;
}

// The body picked in "Body", resolved (its data set current while matrix lives): false when
// it cannot be read or resolved (reported).
bool BodyKey(PcMatrixBody& matrix) {
    std::string body(72, ' ');
    std::int32_t st = 0;
    XSGTXT("Body", body, st);
    // -4 marks a text cut to the length of the buffer, and the 72 characters that were read are
    // then used.
    if (st != 0 && st != -4) return false;
    return matrix.Resolve(body);
}

// ---------------------------------------------------------------- response-variable loading

std::vector<float>& Work(std::size_t which) {
    // Allocated once and kept for the process, so each load overwrites the rows of the one before.
    // which must be 0, 1 or 2, as the index is not checked.
    static std::array<std::vector<float>, 3> arrays = {std::vector<float>(kValues), std::vector<float>(kValues),
                                                       std::vector<float>(kValues)};
    return arrays[which];
}

// The arrays have a fixed length of 360, and only the first nd directions and nf Froude numbers
// count. The rest are not part of the result.
struct Pairs {
    std::vector<float> directions = std::vector<float>(360);
    std::vector<float> froudes = std::vector<float>(360);
    std::int32_t nd = 0, nf = 0;
};
Pairs ListPairs(std::string_view name) {
    Pairs p;
    std::int32_t st = 0;
    RSTRCL(name, p.nd, p.directions, p.nf, p.froudes, st);
    // The counts are held within the arrays, so callers may test a count above 0 and then read
    // element 0, or pass nd on as a length.
    p.nd = std::clamp(p.nd, 0, 360);
    p.nf = std::clamp(p.nf, 0, 360);
    return p;
}

// Loads the rows of change.variable at change.froude, so the caller sets both before the call;
// only the direction is passed in. Frequency, real and imaginary columns go out with the same n,
// and the first failed put ends the load with false.
bool LoadVariable(float direction, bool with_description) {
    std::string type(16, ' ');
    std::string text[3] = {std::string(72, ' '), std::string(72, ' '), std::string(72, ' ')};
    std::int32_t complex_flag = 0, st = 0, n = 0;
    float depth = 0.0f;
    const std::string_view name = Trimmed(change.variable);
    // Both report a missing name or pair themselves and leave nothing to show.
    RSTRCC("GET", name, type, text, complex_flag, depth, st);
    RSTRDG(name, direction, change.froude, n, Work(0).data(), Work(1).data(), Work(2).data(), st);
    // A failed read shows empty columns. Without this, rows left in the shared arrays by an
    // earlier load could appear under the new variable.
    if (st != 0) n = 0;
    n = std::clamp(n, 0, static_cast<std::int32_t>(kValues));
    if (with_description) {
        XSPTXT("Descr", Trimmed(text[0]), st);
        if (st != 0) return false;
    }
    std::int32_t out = 0;
    for (auto [key, which] : {std::pair{"Freq", 0}, std::pair{"RPart", 1}, std::pair{"IPart", 2}}) {
        XSPRVC(key, Work(static_cast<std::size_t>(which)).data(), n, out, st);
        if (st != 0) return false;
    }
    return true;
}

// Each branch settles the direction, and where needed the variable and the Froude number, and all
// of them then meet in the one LoadVariable call at the end. A branch that returns early leaves
// the rows shown untouched.
void UpdateVariable(std::string_view action, std::int32_t& status) {
    std::int32_t st = 0;
    const std::string tail = Chars(action, 9, 11);
    // The description is rewritten only when the dialog opens or another name is picked. A change
    // of Froude number or direction reloads the rows but keeps a description already edited in the
    // dialog.
    const bool with_description = tail == "Upd" || tail == "Nam";
    float direction = 0.0f;
    if (PcCodeIs(action, "Cha+RVa+Upd")) {
        const std::vector<std::string> names = Names("TRC.NAM", " ");
        if (names.empty()) return NothingToChange({"No response variables exist", "The CHANGE command is terminated"}, status);
        // List names come in 72-character slots, while the remembered name is held in 8
        // blank-padded characters.
        change.variable = Padded(Trimmed(names[0]), 8);
        const Pairs p = ListPairs(Trimmed(change.variable));
        XSPTXT("Name", Trimmed(change.variable), st);
        if (PcBufferFailed(st, status)) return;
        // A variable without listed pairs starts at direction 0 and Froude number 0.
        direction = p.nd > 0 ? p.directions[0] : 0.0f;
        change.froude = p.nf > 0 ? p.froudes[0] : 0.0f;
        // The window shows the direction and Froude number of the rows it shows, and OK
        // stores at them.
        XSPREA("WavDir", direction, st);
        if (st == 0) XSPREA("Froud", change.froude, st);
        if (PcBufferFailed(st, status)) return;
        // Passes -1 when there is something other than a lone zero: one Froude number of 0.0 gives
        // 0, one of 0.2 gives -1, and two or more give -1.
        AIVALD("Froud", p.nf > 1 || (p.nf == 1 && p.froudes[0] != 0.0f) ? -1 : 0, st);
    } else if (PcCodeIs(action, "Cha+RVa+Nam+Upd")) {
        std::string name(8, ' ');
        XSGTXT("Name", name, st);
        if (PcBufferFailed(st, status)) return;
        change.variable = name;
        const Pairs p = ListPairs(Trimmed(name));
        // The Froude number of the former variable need not exist for the new one, so the first
        // listed number replaces it before the rows are loaded.
        change.froude = p.nf > 0 ? p.froudes[0] : 0.0f;
        XSPREA("Froud", change.froude, st);
        if (PcBufferFailed(st, status)) return;
        AIVALD("Froud", p.nf >= 2 ? -1 : 0, st);
        direction = p.nd > 0 ? p.directions[0] : 0.0f;
        XSPREA("WavDir", direction, st);
    } else if (PcCodeIs(action, "Cha+RVa+Nms+Upd")) {
        AIUNDF("Names", st);
    } else if (PcCodeIs(action, "Cha+RVa+Fro+Upd")) {
        // Read straight into the remembered state, so a later direction event loads at this Froude
        // number without reading the field again.
        XSGREA("Froud", change.froude, st);
        if (PcBufferFailed(st, status)) return;
        const Pairs p = ListPairs(Trimmed(change.variable));
        // A new Froude number puts the direction back to the first one listed, and the field is
        // updated to match the rows.
        direction = p.nd > 0 ? p.directions[0] : 0.0f;
        XSPREA("WavDir", direction, st);
    } else if (PcCodeIs(action, "Cha+RVa+Dir+Upd")) {
        // The Froude number shown: the one the last load used.
        XSGREA("WavDir", direction, st);
    } else {
        // This read has its own status, so a failure here does not reach the check below and the
        // load still runs.
        std::int32_t rst = 0;
        XSGREA("WavDir", direction, rst);
    }
    if (PcBufferFailed(st, status)) return;
    // The rows of the variable shown: a line-mode command's rows replace them (the matrix's
    // action is ONLY), never join them.
    if (!LoadVariable(direction, with_description)) status = 1;
}

// ---------------------------------------------------------------- the branches

void FillLists(std::string_view action, Directory& dir, std::int32_t& status, bool& done) {
    // Set at the start and cleared only at the very end, so each return in between counts as
    // handled, refusals included, and PCCHAF goes no further.
    done = true;
    for (const NameList& l : kLists) {
        if (!PcCodeIs(action, l.code)) continue;
        if (l.common) dir.Common();
        const std::vector<std::string> names = Names(l.field, l.type);
        dir.Back();
        if (names.empty()) return NothingToChange({l.empty}, status);
        if (!PutNames(l.key, names)) status = 1;
        return;
    }
    if (PcCodeIs(action, "Cha+Mat+Bdy+Fil")) {
        dir.Common();
        std::vector<std::string> names = Names("SUP.NAM", " ");
        if (MultipleBodies()) {
            // The number of names has to be taken before the resize, because afterwards
            // names.size() is the room and no longer the number filled.
            std::int32_t count = static_cast<std::int32_t>(names.size()), overflow = 0;
            // Leaves room for n * n + 1 names, limited to 99999: 10 names give 101 slots, and 400
            // names would need 160001 and get the limit.
            const std::size_t room = std::max<std::size_t>(names.size() * names.size() + 1, 1);
            names.resize(std::min<std::size_t>(room, kCapacity), std::string(kSlot, ' '));
            PCBODL(static_cast<std::int32_t>(names.size()), names.data(), count, overflow);
            names.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<std::int32_t>(names.size()))));
        }
        if (!PutNames("Body", names)) status = 1;
        return;
    }
    if (PcCodeIs(action, "Cha+Mat+BEl+Fil") || PcCodeIs(action, "Cha+Mat+REl+Fil")) {
        const std::int32_t n = Modes();
        std::vector<std::int32_t> codes;
        // Lists the codes row by row. Six modes give 36 codes, 11 to 16, then 21 to 26, up to 66;
        // no modes give an empty list.
        for (std::int32_t i = 1; i <= n; ++i)
            for (std::int32_t j = 1; j <= n; ++j) codes.push_back(ElementCode(n, i, j));
        std::int32_t out = 0, st = 0;
        XSPIVC(Chars(action, 9, 11) == "BEl" ? "BElem" : "RElem", codes.data(),
               static_cast<std::int32_t>(codes.size()), out, st);
        PcBufferFailed(st, status);
        return;
    }
    done = false;
}

// Acts on the first seven characters of the code. The dialog is read completely before anything is
// stored, so a failed read leaves the data as it was. An object with no branch here ends with
// status 0.
void Execute(std::string_view action, Directory& dir, std::vector<float>& matrix, std::int32_t& status) {
    const std::string object = Chars(action, 1, 7);
    std::int32_t st = 0;
    if (object == "Cha+RVa") {
        std::string type(20, ' ');
        XSGTXT("Type", type, st);
        if (PcBufferFailed(st, status)) return;
        if (Trimmed(type) == "Mirror") {
            std::int32_t size = 0, length = 0, count = 0;
            XSGSIZ("Names", size, length, st);
            // At least one slot is reserved, so the area has a full name's width even when the
            // field reports size 0.
            const std::int32_t room = std::clamp(size, 1, kCapacity);
            std::string names(static_cast<std::size_t>(room) * kSlot, ' ');
            XSGTVC("Names", names, room, count, st, static_cast<std::int32_t>(kSlot));
            if (PcBufferFailed(st, status)) return;
            MIRRVA(count, names, status);
        } else {
            std::string name(8, ' '), description(72, ' ');
            XSGTXT("Name", name, st);
            if (st == 0) XSGTXT("Descr", description, st);
            if (st == -4) st = 0;   // a longer description is cut to its 72 characters
            if (PcBufferFailed(st, status)) return;
            CHARVV(name, description, status);
        }
    } else if (object == "Cha+Mat") {
        // Declared for the whole branch because the body's data set has to stay current for both
        // the read and the write of the matrix.
        PcMatrixBody owner;
        std::string key = "DUMMY   ";
        if (MultipleBodies()) {
            if (!BodyKey(owner)) return void(status = 1);
            key = owner.Key();
        }
        std::string type(20, ' ');
        XSGTXT("MatTyp", type, st);
        if (PcBufferFailed(st, status)) return;
        const bool body = Trimmed(type) == "Body Matrix";
        std::int32_t code = 0;
        float value = 0.0f;
        XSGINT(body ? "BElem" : "RElem", code, st);
        if (st == 0) XSGREA(body ? "BVal" : "RVal", value, st);
        if (PcBufferFailed(st, status)) return;
        std::int32_t n = Modes(), rows = n, columns = n;
        const char* kind = body ? "BODYMASS" : "RESTORING";
        // The whole matrix is read, one element replaced and the whole written back. Without the
        // read, the other elements would be stored as the zeros that PCCHAF filled in.
        RSMADG(key, kind, 0.0f, rows, columns, matrix.data(), st);
        if (PcBufferFailed(st, status)) return;
        std::int32_t i = 0, j = 0;
        DecodeElement(n, code, i, j);
        // Stops codes that do not fit the matrix before they are used as an index: with n = 6,
        // code 17 means column 7 and code 0 means row 0, and both end with status 1.
        if (i < 1 || i > n || j < 1 || j > n) return void(status = 1);
        // Elements are stored column by column. With n = 6, code 35 is row 3, column 5, at index 4
        // * 6 + 2 = 26. Load reads with the same formula, and the two must agree.
        matrix[static_cast<std::size_t>((j - 1) * n + (i - 1))] = value;
        RSMADP(key, kind, 0.0f, n, n, matrix.data(), st);
        PcBufferFailed(st, status);
    } else if (object == "Cha+SPP") {
        std::string name(8, ' '), description(72, ' ');
        std::array<float, 3> xyz{};
        XSGTXT("Name", name, st);
        if (st == 0) XSGTXT("Descr", description, st);
        if (st == -4) st = 0;
        if (st == 0) XSGREA("XCoor", xyz[0], st);
        if (st == 0) XSGREA("YCoor", xyz[1], st);
        if (st == 0) XSGREA("ZCoor", xyz[2], st);
        if (PcBufferFailed(st, status)) return;
        dir.Common();
        // The 2 asks for a change of the point; the creation in pccref.cpp calls the same routine
        // with 1.
        RSSPPC(2, Trimmed(name), description, xyz.data(), status);
    } else if (object == "Cha+WSP") {
        std::string name(8, ' ');
        XSGTXT("Name", name, st);
        if (PcBufferFailed(st, status)) return;
        dir.Common();
        // The stored type selects the change routine, not a dialog field. Common Data must be
        // current for this lookup and remains so while the routine runs; an unlisted type ends
        // with status 1.
        const std::string type = SpectrumType(Trimmed(name));
        if (type == "WAV-SPC-GAMMA") CHAGAM(status);
        else if (type == "WAV-SPC-JONSWAP") CHAJON(status);
        else if (type == "WAV-SPC-PM") CHAPMS(status);
        else if (type == "WAV-SPC-TH") CHATOR(status);
        else if (type == "WAV-SPC-OCHIHUBB") CHAOCH(status);
        else if (type == "WAV-SPC-USER") CHAUSR(status);
        else if (type == "WAV-SPC-US2D") RSDWCG(status);
        else if (type == "WAV-SPC-ISSC") CHAISS(status);
        else status = 1;
    }
}

void ParameterNames(Directory& dir, std::int32_t& status) {
    dir.Common();
    const std::string_view name = Trimmed(change.spectrum);
    const std::string type = SpectrumType(name);
    std::vector<const char*> names;
    if (type == "WAV-SPC-PM" || type == "WAV-SPC-US2D") names = {"Hs", "Tz"};
    else if (type == "WAV-SPC-ISSC") names = {"Hs", "T1"};
    else if (type == "WAV-SPC-JONSWAP") {
        // The stored form decides the first two names, and the three added below are common to
        // both forms, so the list has five names either way.
        names = JonswapHsTz(name) ? std::vector<const char*>{"Hs", "Tz"} : std::vector<const char*>{"Alpha", "Omega-p"};
        names.insert(names.end(), {"Gamma", "Sigma-A", "Sigma-B"});
    } else if (type == "WAV-SPC-GAMMA") names = {"Hs", "Tz", "L", "N"};
    else if (type == "WAV-SPC-TH") names = {"Hs", "Tp"};
    else if (type == "WAV-SPC-OCHIHUBB") names = {"HsS", "TpS", "GamS", "HsW", "TpW", "GamW"};
    std::int32_t st = 0;
    if (names.empty()) {
        // A type without parameter names (a tabulated spectrum) has no list.
        AIUNDF("Param", st);
    } else {
        std::string texts;
        // Slots are 8 wide here, not 72, and the same 8 is passed to XSPTVC. Five names make 40
        // characters; a name longer than 8 would be cut.
        for (const char* n : names) texts += Padded(n, 8);
        std::int32_t out = 0;
        XSPTVC("Param", texts, static_cast<std::int32_t>(names.size()), out, st, 8);
    }
    if (st == 0) XSPREA("Rot", 0.0f, st);
    PcBufferFailed(st, status);
}

// Handles the update events. For variables, points and spectra it first checks that at least one
// exists, and ends the command if none does, before any field is touched.
void Load(std::string_view action, Directory& dir, std::vector<float>& matrix, std::int32_t& status) {
    const std::string object = Chars(action, 1, 7);
    std::int32_t st = 0;
    if (object == "Cha+RVa") {
        std::int32_t records = 0;
        RSNAMN("TRC.NAM", " ", records);
        if (records <= 0)
            return NothingToChange({"No response variables exist", "The CHANGE command is terminated"}, status);
        UpdateVariable(action, status);
    } else if (object == "Cha+SPP") {
        dir.Common();
        std::int32_t records = 0;
        RSNAMN("SPP.NAM", " ", records);
        if (records <= 0)
            return NothingToChange({"No specific points exist", "The CHANGE command is terminated"}, status);
        if (PcCodeIs(action, "Cha+SPP+Upd")) {
            // Opening the dialog only clears these fields. They are filled by the later event that
            // carries a picked name.
            for (const char* key : {"Descr", "XCoor", "YCoor", "ZCoor"})
                if (AIUNDF(key, st) != 0) return void(status = 1);
            return;
        }
        std::string name(8, ' ');
        XSGTXT("Name", name, st);
        if (PcBufferFailed(st, status)) return;
        if (!EFEXIS("SPP.NAM", " ", name)) {
            MSGPUT("Specific point $$$$$$$$ does not exist");
            // Fills the $ field of the message just put, so it has to stand between MSGPUT and
            // MSGUSE.
            MSGFTX(Trimmed(name));
            MSGUSE(2);
            status = 1;
            return;
        }
        std::string text(72, ' ');
        std::array<float, 3> xyz{};
        RSSPPG(Trimmed(name), text, xyz.data(), st);
        if (PcBufferFailed(st, status)) return;
        XSPTXT("Descr", Trimmed(text), st);
        if (st == 0) XSPREA("XCoor", xyz[0], st);
        if (st == 0) XSPREA("YCoor", xyz[1], st);
        if (st == 0) XSPREA("ZCoor", xyz[2], st);
        PcBufferFailed(st, status);
    } else if (object == "Cha+WSP") {
        dir.Common();
        std::int32_t functions = 0;
        RSNAMN("FUN.NAM", "WAV-SPC", functions);
        if (functions <= 0)
            return NothingToChange({"No wave spectra exist", "The CHANGE command is terminated"}, status);
        std::string name(8, ' ');
        if (PcCodeIs(action, "Cha+WSP+Upd")) {
            // Room for every spectrum: the first in name order is shown.
            std::int32_t directional = 0;
            RSNAMN("DWC.NAM", "WAV-SPC", directional);
            // Both listings below use this buffer, so the larger count sizes it: 30 function
            // records and 45 directional ones give 45 slots.
            std::vector<std::string> names(static_cast<std::size_t>(std::max(functions, directional)),
                                           std::string(kSlot, ' '));
            const std::int32_t room = static_cast<std::int32_t>(names.size());
            std::int32_t count = 0;
            EFFLNA("FUN.NAM", "WAV-SPC", room, count, names.data(), 0);
            if (count <= 0) EFFLNA("DWC.NAM", "WAV-SPC", room, count, names.data(), 0);
            if (count <= 0) {
                MSGPUT("No wave spectrum exits");
                MSGUSE(0);
                return;
            }
            name = Padded(Trimmed(names[0]), 8);
            XSPTXT("Name", Trimmed(name), st);
            if (PcBufferFailed(st, status)) return;
        } else {
            XSGTXT("Name", name, st);
            if (PcBufferFailed(st, status)) return;
        }
        // Remembered before the values are loaded, since ParameterNames later works from this name
        // and does not read the dialog.
        change.spectrum = name;
        CHAWSP(action, status);
    } else if (object == "Cha+Mat") {
        if (PcCodeIs(action, "Cha+Mat+Upd")) {
            if (MultipleBodies()) {
                AIVALD("Body", -1, st);
                dir.Common();
                const std::vector<std::string> names = Names("SUP.NAM", " ");
                dir.Back();
                if (!names.empty()) XSPTXT("Body", Trimmed(names[0]), st);
            } else {
                AIVALD("Body", 0, st);
            }
            change.matrix_type = "Body Matrix";
            for (const char* key : {"BElem", "RElem", "BVal", "RVal"}) AIUNDF(key, st);
        } else if (PcCodeIs(action, "Cha+Mat+BEl+Upd") || PcCodeIs(action, "Cha+Mat+REl+Upd")) {
            const bool body = Chars(action, 9, 11) == "BEl";
            // Picking an element also picks the matrix: the text put in "MatTyp" below is what
            // Execute reads to choose between the body and the restoring matrix.
            change.matrix_type = body ? "Body Matrix" : "Restoring";
            PcMatrixBody owner;
            std::string key(8, ' ');
            if (MultipleBodies()) {
                if (!BodyKey(owner)) return void(status = 1);
                key = owner.Key();
            }
            std::int32_t code = 0;
            XSGINT(body ? "BElem" : "RElem", code, st);
            if (PcBufferFailed(st, status)) return;
            const std::int32_t n = Modes();
            std::int32_t rows = n, columns = n;
            RSMADG(key, body ? "BODYMASS" : "RESTORING", 0.0f, rows, columns, matrix.data(), st);
            if (PcBufferFailed(st, status)) return;
            std::int32_t i = 0, j = 0;
            DecodeElement(n, code, i, j);
            if (i < 1 || i > n || j < 1 || j > n) return void(status = 1);
            XSPINT(body ? "BElem" : "RElem", code, st);
            if (st == 0) XSPREA(body ? "BVal" : "RVal", matrix[static_cast<std::size_t>((j - 1) * n + (i - 1))], st);
            if (PcBufferFailed(st, status)) return;
        }
        // Other matrix events come directly here and show the remembered type again.
        XSPTXT("MatTyp", change.matrix_type, st);
        PcBufferFailed(st, status);
    }
}

}  // namespace

// Tries the list requests first. Of the remaining codes, those that XSTEST does not take as
// updates are the direction list, the parameter names, an accepted dialog or an illegal code; the
// updates go to Load. The directory bracket spans all of it.
void PCCHAF(std::string_view action, std::int32_t& status) {
    status = 0;
    Directory dir;
    const std::int32_t n = Modes();
    // Holds n by n values, at most 99 * 99 = 9801, and at least one so that there is storage even
    // without modes.
    std::vector<float> matrix(static_cast<std::size_t>(std::max(n * n, 1)), 0.0f);   // for this call only

    bool done = false;
    FillLists(action, dir, status, done);
    if (done) return;
    if (XSTEST("UPD", action) == 0) {
        if (PcCodeIs(action, "Cha+RVa+Dir+Fil")) {
            const Pairs p = ListPairs(Trimmed(change.variable));
            std::int32_t out = 0, st = 0;
            XSPRVC("WavDir", p.directions.data(), p.nd, out, st);
            PcBufferFailed(st, status);
        } else if (PcCodeIs(action, "Cha+WSP+Par+Fil")) {
            ParameterNames(dir, status);
        } else if (Chars(action, 9, 11) != "Acc") {
            PcIllegalCode("PCCHAF", action, status);
        } else {
            Execute(action, dir, matrix, status);
        }
        return;
    }
    Load(action, dir, matrix, status);
}

// Resets only the remembered choices. The work arrays keep their contents, but a load never shows
// them beyond its own row count.
void PcChangeResetForTests() { change = ChangeState{}; }

}  // namespace quillane
