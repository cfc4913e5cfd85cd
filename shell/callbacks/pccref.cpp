// shell/callbacks/pccref.cpp: the CREATE command callback: the check of a new name, the lists
// of names and wave directions it fills, the preparation of an opened dialog (pccrupd.cpp) and
// the hand-over of an accepted dialog to its back end.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "eflib/eflib.h"
#include "shell/callbacks/callbacks.h"
#include "shell/callbacks/create.h"
#include "shell/results/results.h"
#include "statistics/response/response.h"
#include "statistics/spectra/spectra.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

// Limits the names fetched for a list, and is also the number of wave directions FillDirections
// makes room for.
constexpr std::int32_t kNameCapacity = 99999;
constexpr std::size_t kNameSlot = 72;

std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Characters from (1-based) to to of the action code, blank-padded.
std::string Part(std::string_view action, std::size_t from, std::size_t to) {
    // Starts from blanks and copies what the code has, so a short code gives blanks and no
    // exception: characters 9 to 11 of "Cre+RVa" are three blanks.
    std::string part(to - from + 1, ' ');
    if (action.size() >= from) {
        const std::string_view p = action.substr(from - 1, to - from + 1);
        part.replace(0, p.size(), p);
    }
    return part;
}

// The directory bracket of one call: branches that work on "Common Data" switch to it; the
// directory current on entry is current again whenever the callback returns.
class Directory {
public:
    Directory() { PCDIRG(entered_); }
    // Restores the entry directory on every return, also for branches that switch and never call
    // Back, such as CreateSpecificPoint.
    ~Directory() { Back(); }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    void Common() { Switch(kCommonData); }
    void Back() { Switch(entered_); }
    std::int32_t entered() const { return entered_; }

private:
    void Switch(std::int32_t d) {
        std::int32_t st = 0;
        // No switch is made unless a positive directory was current on entry, so there is always
        // one to go back to.
        if (entered_ > 0) PCDIRS(d, st);
    }
    std::int32_t entered_ = 0;
};

// Gives text exactly length characters, blank-padded. Status -4, a text cut to that length, counts
// as read; other nonzero codes return false, and the caller sets its own status.
bool ReadText(std::string_view key, std::size_t length, std::string& text) {
    text.assign(length, ' ');
    std::int32_t st = 0;
    XSGTXT(key, text, st);
    return st == 0 || st == -4;
}

// field fills the $ places of the message and must follow MSGPUT and precede MSGUSE. An empty
// field skips that step, for messages without a $ place.
void Refuse(std::string_view message, std::string_view field, std::int32_t& status) {
    MSGPUT(message);
    if (!field.empty()) MSGFTX(field);
    MSGUSE(2);
    AINTRY(1);
    status = 1;
}

// ---------------------------------------------------------------- name check

struct NameCheck {
    const char* code;
    bool common;
    const char* field;
    const char* message;
};
const NameCheck kNameChecks[] = {
    {"Cre+RVa+Nam+Acc", false, "TRC.NAM", "Response variable $$$$$$$$ already exists"},
    {"Cre+SPP+Nam+Acc", true, "SPP.NAM", "Specific point $$$$$$$$ already exists"},
    {"Cre+SPR+Nam+Acc", true, "SPD.NAM", "Curve $$$$$$$$ already exists"},
    {"Cre+WSP+Nam+Acc", true, "FUN.NAM", "The name $$$$$$$$ is already in use"},
    {"Cre+Wor+Nam+Acc", false, "WAC.NAM", "Workability analysis named $$$$$$$$ already exists"},
};

// Only looks the name up and creates nothing. A "Nam" event without a row in the table passes with
// status 0.
void CheckName(std::string_view action, Directory& dir, std::int32_t& status) {
    const auto row = std::find_if(std::begin(kNameChecks), std::end(kNameChecks),
                                  [&](const NameCheck& c) { return PcCodeIs(action, c.code); });
    if (row == std::end(kNameChecks)) return;   // checks nothing
    std::string name;
    if (!ReadText("Name", 8, name)) return void(status = 1);
    if (row->common) dir.Common();
    const bool exists = EFEXIS(row->field, " ", name);
    // Goes back before the message is issued, so the refusal is made with the entry directory
    // current.
    dir.Back();
    if (exists) Refuse(row->message, Trimmed(name), status);
}

// ---------------------------------------------------------------- name lists

enum class Empty { kRefuse, kPut, kNone };   // an empty list: refused, put empty, "NONE" added
struct NameList {
    // Up to four action codes share one row. Unused places are null, and FindList skips them.
    std::array<const char*, 4> codes;
    bool common;
    const char* key;     // nullptr: selects no list
    const char* field;
    const char* type;
    const char* message;
    Empty empty;
};
const NameList kNameLists[] = {
    {{"Cha+LTF+RNm+Fil", "Cre+LTF+RNm+Fil"}, false, "ResNam", "TRC.NAM", " ", "No Fatigue-computation is created", Empty::kRefuse},
    {{"Cha+LTR+RNm+Fil", "Cre+LTR+RNm+Fil"}, false, "ResNam", "TRC.NAM", " ", "No response variables exist", Empty::kRefuse},
    {{"Cre+LTR+RNW+Fil"}, false, "ResNamNW", "TRC.NAM", " ", "No response variables exist", Empty::kRefuse},
    {{"Cha+LTR+PNm+Fil", "Cre+LTR+PNm+Fil"}, true, "PoiNam", "SPP.NAM", " ", "No specific points exist", Empty::kRefuse},
    {{"Cre+RCS+R1N+Fil"}, false, "Resp1", "TRC.NAM", " ", "No response variables exist", Empty::kRefuse},
    {{"Cre+RCS+R2N+Fil"}, false, "Resp2", "TRC.NAM", " ", "No response variables exist", Empty::kRefuse},
    {{"Cre+RCS+Spc+Fil"}, true, "WavSpc", "FUN.NAM", "WAV-SPC", "No wave spectra exist", Empty::kRefuse},
    {{"Cre+RCS+Spr+Fil", "Cre+RSp+Spr+Fil", "Cre+RSM+Spr+Fil", "Cre+STR+Spr+Fil"}, true, "WavSpr", "FUN.NAM", "WAV-SPR", "", Empty::kNone},
    {{"Cre+RSp+RNm+Fil", "Cre+RSM+RNm+Fil", "Cre+STR+RNm+Fil"}, false, "ResNam", "TRC.NAM", " ", "No response variables exist", Empty::kRefuse},
    // The response-variable dialog fills every type's lists when it opens, before a type is
    // chosen: an empty list is put empty, so that a type that needs none of it (a derivative or
    // user values need no specific point) is not refused; the type that does refuses on accept.
    {{"Cre+RVa+PNm+Fil"}, true, "PoiNam", "SPP.NAM", " ", "", Empty::kPut},
    {{"Cre+RVa+RCN+Fil"}, false, "ResNam", "TRC.NAM", "BODY-MOTION", "", Empty::kPut},
    {{"Cre+RVa+RNd+Fil"}, false, "ResNamd", "2TC.NAM", "MOTION-DIF", "", Empty::kPut},
    {{"Cre+RVa+RNs+Fil"}, false, "ResNams", "2TC.NAM", "MOTION-SUM", "", Empty::kPut},
    {{"Cre+RVa+RFN+Fil"}, false, "FirNam", "TRC.NAM", " ", "", Empty::kPut},
    {{"Cre+RVa+RSN+Fil"}, false, "SecNam", "TRC.NAM", " ", "", Empty::kPut},
    // Accepted as list requests; they fill nothing.
    {{"Cre+RSp+ +Fil", "Cre+RSM+ +Fil"}, false, nullptr, "", "", "", Empty::kPut},
};

// The first matching row wins. The pointer refers to the static table, so it stays valid; null
// means that the action asks for no name list.
const NameList* FindList(std::string_view action) {
    for (const NameList& l : kNameLists)
        for (const char* code : l.codes)
            if (code != nullptr && PcCodeIs(action, code)) return &l;
    return nullptr;
}

void FillNames(const NameList& list, Directory& dir, std::int32_t& status) {
    if (list.key == nullptr) return;
    if (list.common) dir.Common();
    // Room for every record of the table, at most the work buffer's 99999 names.
    std::int32_t records = 0, count = 0;
    RSNAMN(list.field, " ", records);
    // The count covers all types of the table while the fetch below asks for one, so this is an
    // upper bound for the typed list.
    const std::int32_t room = std::clamp(records, 0, kNameCapacity);
    // The extra slot is for "NONE": with five records and five names found, it goes into names[5].
    // It also keeps the buffer non-empty when there are no records.
    std::vector<std::string> names(static_cast<std::size_t>(room) + 1, std::string(kNameSlot, ' '));
    if (room > 0) RSNAML(list.field, list.type, room, count, names.data());
    dir.Back();
    // Keeps the count within the fetched names, so that the "NONE" entry and the loop below stay
    // inside the buffer.
    count = std::clamp(count, 0, room);
    if (list.empty == Empty::kNone) names[static_cast<std::size_t>(count++)].replace(0, 4, "NONE");
    // Tested after "NONE" was added, so a kNone list is never empty here. An empty kPut list goes
    // on and is put with 0 names.
    if (count == 0 && list.empty == Empty::kRefuse) return Refuse(list.message, "", status);
    std::string area;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string slot = names[static_cast<std::size_t>(i)];
        // The slots must be exactly 72 wide, because XSPTVC gets one area and a slot length. A
        // single shorter slot would shift all the names after it.
        slot.resize(kNameSlot, ' ');
        area += slot;
    }
    std::int32_t out = 0, st = 0;
    XSPTVC(list.key, area, count, out, st, static_cast<std::int32_t>(kNameSlot));
    PcBufferFailed(st, status);
}

// ---------------------------------------------------------------- wave directions

const char* const kDirectionCodes[] = {
    "Cha+LTR+Di1+Fil", "Cha+LTR+Di2+Fil", "Cha+LTF+Di1+Fil", "Cre+LTF+Di1+Fil",
    "Cre+LTR+Di1+Fil", "Cre+LTR+Di2+Fil", "Cre+RCS+Dir+Fil", "Cre+RSp+Dir+Fil",
    "Cre+RSM+Dir+Fil", "Cre+STR+Dir+Fil", "Cre+Wor+Dir+Fil",
};

// The item part of the code chooses the field: "Di1" fills WavDi1, "Di2" fills WavDi2 and the rest
// fill WavDir. The directions are read in Common Data and put after switching back. An empty list
// is put as it is, without a refusal.
void FillDirections(std::string_view action, Directory& dir, std::int32_t& status) {
    const std::string field = Part(action, 9, 11);
    const char* key = field == "Di1" ? "WavDi1" : field == "Di2" ? "WavDi2" : "WavDir";
    dir.Common();
    std::int32_t count = 0, left = 0;
    std::vector<float> directions(static_cast<std::size_t>(kNameCapacity));
    EFFWDL(kNameCapacity, count, directions.data(), left);
    dir.Back();
    std::int32_t out = 0, st = 0;
    XSPRVC(key, directions.data(), std::max(count, 0), out, st);
    PcBufferFailed(st, status);
}

// ---------------------------------------------------------------- execution

// The range of a spectrum type's mode item: 1 "Full Range", 2 "Scatter Diagram" (also ISSC's
// "ISSC Scatter Diagram"), 3 "Single"; the match's own result otherwise. false: not read.
bool ReadRange(std::string_view key, std::int32_t& range) {
    static const std::string kRanges[] = {"Full Range", "Scatter Diagram", "Single"};
    std::string text;
    // "ISSC Scatter Diagram" is exactly 20 characters long, so a shorter buffer would cut it and
    // the comparison below would fail.
    if (!ReadText(key, 20, text)) return false;
    range = TXTMCH(Trimmed(text), kRanges, 3);
    if (range == 0 && Trimmed(text) == "ISSC Scatter Diagram") range = 2;
    return true;
}

// Turns the dialog's texts into numbers and passes them to the routine of the chosen type. The
// order of kTypes, the order of kRangeItems and the case numbers below form one numbering from 1,
// so a new type has to be entered at the same place in all three.
void CreateWaveSpectrum(std::int32_t& status) {
    static const std::string kTypes[] = {"General Gamma", "JONSWAP",      "Pierson Moskowitz",
                                         "User Specified", "Torsethaugen", "Ochi Hubble",
                                         "2D User Specified", "ISSC"};
    // The range item of each type (none for the tables).
    static const char* const kRangeItems[] = {"GSFR", "JSFR", "PSFR", nullptr,
                                              "TSFR", "OHFR", nullptr, "ISFR"};
    std::string text;
    if (!ReadText("SpcTyp", 20, text)) return void(status = 1);
    const std::int32_t type = TXTMCH(Trimmed(text), kTypes, 8);
    if (type < 1) return void(status = 1);
    std::int32_t range = 0, form = 0;
    // "User Specified" is type 4, and kRangeItems[3] is null, so no range is read and range stays
    // 0. For "JONSWAP", type 2, the text comes from "JSFR".
    if (kRangeItems[type - 1] != nullptr && !ReadRange(kRangeItems[type - 1], range))
        return void(status = 1);
    // Only JONSWAP has a form, and only for the full range or a single spectrum, each with its own
    // field. With a scatter diagram, range 2, form stays 0.
    if (type == 2 && (range == 1 || range == 3)) {
        static const std::string kForms[] = {"Hs Tz", "Alpha OmegaP"};
        if (!ReadText(range == 1 ? "FHsAl" : "SHsAl", 20, text)) return void(status = 1);
        form = TXTMCH(Trimmed(text), kForms, 2);
    }
    switch (type) {
    case 1: return CREGAM(range, status);
    case 2: return CREJON(range, form, status);
    case 3: return CREPMS(range, status);
    case 4: return CREUSR(status);
    case 5: return CRETOR(range, status);
    case 6: return CREOCH(range, status);
    case 7: return CREU2D(status);
    default: return CREISS(range, status);
    }
}

void CreateSpecificPoint(Directory& dir, std::int32_t& status) {
    std::string name, text;
    float xyz[3] = {};
    std::int32_t st = 0;
    if (!ReadText("Name", 8, name) || !ReadText("Descr", 72, text)) return void(status = 1);
    const char* keys[] = {"XCoor", "YCoor", "ZCoor"};
    for (int i = 0; i < 3; ++i) {
        // The first coordinate that cannot be read ends the call, so no point is stored with a
        // missing coordinate left at 0.
        XSGREA(keys[i], xyz[i], st);
        if (PcBufferFailed(st, status)) return;
    }
    // The switch comes after the dialog has been read, and Common Data stays current for the
    // store; the bracket in PCCREF switches back.
    dir.Common();
    RSSPPC(1, name, text, xyz, status);
}

// Chooses the back end by the first seven characters. Cha+LTF and Cha+LTR are served here too, by
// the same routines as their Cre forms, which receive the whole action code and can tell the two
// apart.
void Execute(std::string_view action, Directory& dir, std::int32_t& status) {
    const std::string object = Part(action, 1, 7);
    if (object == "Cha+LTF" || object == "Cre+LTF") return CRELTF(action, status);
    if (object == "Cha+LTR" || object == "Cre+LTR") return CRELTR(action, status);
    if (object == "Cre+RCS" || object == "Cre+RSM" || object == "Cre+RSp") return CRERSP(action, status);
    if (object == "Cre+RVa") return CRERVA(status);
    if (object == "Cre+STR") return CRESTR(action, status);
    if (object == "Cre+SPP") return CreateSpecificPoint(dir, status);
    if (object == "Cre+SPR") {
        std::string name, text;
        if (!ReadText("Name", 8, name) || !ReadText("Descr", 72, text)) return void(status = 1);
        return CRESPR(name, text, status);
    }
    if (object == "Cre+WSP") return CreateWaveSpectrum(status);
    if (object == "Cre+Wor") return CREWOR(action, status);
    // Any other object: nothing to do.
}

}  // namespace

// The order of the tests matters. Name checks come first, on characters 9 to 11 alone, so a list
// code with "Nam" there would never reach its table. Name lists and direction lists are then
// matched by full code, and what is left is taken as an opened dialog, an accepted one or an
// illegal code.
void PCCREF(std::string_view action, std::int32_t& status) {
    status = 0;
    Directory dir;
    const std::string event = Part(action, 9, 11);
    if (event == "Nam") return CheckName(action, dir, status);
    if (const NameList* list = FindList(action)) return FillNames(*list, dir, status);
    for (const char* code : kDirectionCodes)
        if (PcCodeIs(action, code)) return FillDirections(action, dir, status);
    // The preparation gets the directory current on entry as a number, because the bracket itself
    // stays private to this file.
    if (event == "Upd") return PcCreatePrepare(Part(action, 1, 7), dir.entered(), status);
    if (event == "Acc") return Execute(action, dir, status);
    PcIllegalCode("PCCREF", action, status);
}

}  // namespace quillane
