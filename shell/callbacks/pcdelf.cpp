// shell/callbacks/pcdelf.cpp: the DELETE callback: the choice lists of the objects of one kind
// (by name, or by result-case number for response spectra, co-spectra and short-term
// responses) and the deletion of the chosen ones, each reported on its own line.
#include <algorithm>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

// Upper limit for the name and number lists, which keeps a reported size from asking for an
// unbounded buffer.
constexpr std::int32_t kCapacity = 99999;
constexpr std::size_t kSlot = 72;

// One deletable kind of object. type and list_type can differ: specific points are listed with a
// blank type but deleted as SPEC-POINT.
struct Object {
    const char* code;
    const char* type;      // for RSDELF
    const char* name;      // in messages
    const char* field;     // its list
    const char* list_type;
    bool common;           // lives in "Common Data"
};
// Searched in this order: the first code that occurs in the action code is the object.
const Object kObjects[] = {
    {"LTR+RVa", "RESPONSE", "L-T-R Response Variable", "LTC.NAM", "RESPONSE", false},
    {"LTR+Sla", "SLAMMING", "L-T-R Slamming", "LTC.NAM", "SLAMMING", false},
    {"RCS", "RES-SPC-CROSS", "Response Co Spectrum", "FUN.NAM", "RES-SPC-CROSS", false},
    {"RSp", "RES-SPC-AUTO", "Response Spectrum", "FUN.NAM", "RES-SPC-AUTO", false},
    {"RVa", "RES-VAR", "Response Variable", "TRC.NAM", "RES-VAR", false},
    {"STR", "SHO-TRM-RESP", "Short Term Response", "FUN.NAM", "SHO-TRM-RESP", false},
    {"SPP", "SPEC-POINT", "Specific Point", "SPP.NAM", " ", true},
    {"WSP", "WAV-SPC", "Wave Spectrum", "FUN.NAM", "WAV-SPC", true},
    {"Wor", "WORK-ANALY", "Workability Analysis", "WAC.NAM", " ", false},
    {"LTF", "FAT-CALC", "Long Term Fatigue", "FAC.NAM", " ", false},
};
// Position of the "RVa" row in kObjects, counted from 0. It has to be changed whenever a row is
// put in or taken out before that one, since the handling of the second list depends on it.
constexpr std::size_t kResponseVariable = 4;

// Lives between calls: Accept sets it, and a later Fill that finds its list empty uses it up.
struct DeleteState {
    bool after_delete = false;   // set by an "OK" that ran its deletions
};
DeleteState del;

// The result is a view into the argument, so it must not outlive that text. A text of blanks alone
// gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}
// Trailing blanks of the action are ignored, so "Del+WSP+Acc  " still ends with "Acc".
bool EndsWith(std::string_view action, std::string_view tail) {
    const std::string_view t = Trimmed(action);
    return t.size() >= tail.size() && t.substr(t.size() - tail.size()) == tail;
}

std::vector<std::string> Names(const char* field, const char* type) {
    std::int32_t records = 0, count = 0;
    RSNAMN(field, " ", records);
    // The records are counted over all types, so this is an upper bound for the one type asked
    // for. RSNAML then gives the true count and the list is cut to it.
    const std::int32_t room = std::clamp(records, 0, kCapacity);
    std::vector<std::string> names(static_cast<std::size_t>(room) + 1, std::string(kSlot, ' '));
    if (room > 0) RSNAML(field, type, room, count, names.data());
    names.resize(static_cast<std::size_t>(std::max(count, 0)));
    return names;
}

// Gives the number EFRCLB needs to build a label. The value 0 means the kind has no result-case
// numbers, and Accept refuses to delete it by number.
std::int32_t LabelKind(const Object& o) {
    const std::string_view code = o.code;
    return code == "RCS" ? 4 : code == "RSp" ? 5 : code == "STR" ? 6 : 0;
}

// The list fill of a dialog.
void Fill(std::string_view action, const Object& o, std::size_t index, std::int32_t order,
          std::string_view key, std::int32_t& status) {
    const bool second_list = PcCodeIs(action, "Del+RVa+Na2+Fil");
    const std::vector<std::string> names =
        second_list ? Names("2TC.NAM", "QTF") : Names(o.field, o.list_type);
    std::int32_t st = 0;
    if (names.empty()) {
        const std::string_view item = index == kResponseVariable ? (order == 2 ? "Nam2" : "Name") : key;
        AIUNDF(item, st);
        if (PcBufferFailed(st, status)) return;
        // An empty list is no error right after a deletion that may have emptied it. Once the last
        // wave spectrum is deleted, the refill returns quietly with status 0 and uses up the flag,
        // so the next empty fill gives the message. Response variables are quiet every time.
        if (del.after_delete || index == kResponseVariable) {
            del.after_delete = false;
            return;
        }
        MSGPUT("No");
        MSGATX(1, o.name);
        MSGATX(1, "exist, thus none can be deleted.");
        MSGUSE(1);
        status = 1;
        return;
    }
    const std::int32_t count = static_cast<std::int32_t>(names.size());
    std::int32_t out = 0;
    if (second_list || key == "Name") {
        // Names are joined in slots of 72 characters; Accept cuts the chosen ones out again at the
        // same width.
        std::string texts;
        for (const std::string& n : names) texts += n;
        XSPTVC(second_list ? "Nam2" : "Name", texts, count, out, st, static_cast<std::int32_t>(kSlot));
    } else {
        std::vector<std::int32_t> numbers(names.size(), 0);
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::int32_t nst = 0;
            EFRCNO(Trimmed(names[i]), numbers[i], nst);
        }
        XSPIVC("Numb", numbers.data(), count, out, st);
    }
    PcBufferFailed(st, status);
}

// True when the chosen numbers run up by one to the highest number given in this data set.
bool ClosedRun(const Object& o, const std::vector<std::int32_t>& numbers) {
    // The rule concerns response spectra and co-spectra only; other types pass at once.
    const std::string_view type = o.type;
    if (type != "RES-SPC-AUTO" && type != "RES-SPC-CROSS") return true;
    std::int32_t d = 0, n = 0, highest = 0, st = 0;
    PCDIRG(d);
    // Reads the one value that belongs to the current data set, so the right directory must be
    // current when this is called.
    DAGEIA(type == "RES-SPC-AUTO" ? "MAX_RE_SPEC" : "MAX_CO_SPEC", 1, d, n, &highest, st);
    for (std::size_t i = 1; i < numbers.size(); ++i)
        if (numbers[i] != numbers[i - 1] + 1) return false;
    // With 7 as the highest, 5, 6, 7 passes; 5, 7 fails on the gap, and 5, 6 fails here because 6
    // is not 7. The test for an empty list has to come first, as back() needs an element.
    return !numbers.empty() && numbers.back() == highest;
}

// Turns the choice into a list of names, whether it was made by number or by name, then checks it
// as a whole and deletes one by one. No object is deleted until the checks have passed.
void Accept(const Object& o, std::size_t index, std::int32_t order, std::string_view key,
            std::int32_t& status) {
    std::int32_t st = 0, count = 0;
    std::vector<std::string> names;
    std::vector<std::int32_t> numbers;
    if (key == "Numb") {
        const std::int32_t kind = LabelKind(o);
        if (kind == 0) {
            MSGPUT("PROGRAMMING ERROR: PCDELF does not know which");
            MSGATX(1, "integer OPT value to pass to RGENAM when");
            MSGATX(1, "deleting:");
            MSGATX(1, o.name);
            MSGUSE(5);
            status = 1;
            return;
        }
        std::int32_t size = 0, length = 0, sized = 0;   // none stored: status 1
        XSGSIZ("Numb", size, length, sized);
        // Takes at least one element, so the read has a buffer even when no size was found.
        numbers.assign(static_cast<std::size_t>(std::clamp(size, 1, kCapacity)), 0);
        // Nothing chosen leaves the list undefined: that is said below, not failed silently.
        if (!PcCleared("Numb")) XSGIVC("Numb", numbers.data(), static_cast<std::int32_t>(numbers.size()), count, st);
        if (PcBufferFailed(st, status)) return;
        numbers.resize(static_cast<std::size_t>(std::max(count, 0)));
        // Adds one label per number in the same order, so names[i] and numbers[i] stand for the
        // same object in the deletion loop.
        for (std::int32_t number : numbers) {
            std::string label(8, ' ');
            std::int32_t lst = 0;
            EFRCLB(kind, number, label, lst);
            names.push_back(label);
        }
    } else {
        const std::string_view item = index == kResponseVariable && order == 2 ? "Nam2" : "Name";
        std::int32_t size = 0, length = 0, sized = 0;   // none stored: status 1
        XSGSIZ(item, size, length, sized);
        const std::int32_t room = std::clamp(size, 1, kCapacity);
        std::string texts(static_cast<std::size_t>(room) * kSlot, ' ');
        if (!PcCleared(item)) XSGTVC(item, texts, room, count, st, static_cast<std::int32_t>(kSlot));
        if (PcBufferFailed(st, status)) return;
        // Name i starts at 72 * i: the third is characters 144 to 215.
        for (std::int32_t i = 0; i < count; ++i) names.push_back(texts.substr(static_cast<std::size_t>(i) * kSlot, kSlot));
    }
    if (names.empty()) {
        MSGPUT("No");
        MSGATX(1, o.name);
        MSGATX(1, "has been selected");
        MSGPUT(" ");
        MSGUSE(2);
        AINTRY(1);
        status = 1;
        return;
    }
    // The second list of response variables is filled from type QTF, so its entries are deleted
    // under that type and not under RES-VAR.
    const std::string type = index == kResponseVariable && order == 2 ? "QTF" : o.type;
    // Must stay ahead of the loop: a refused run then loses none of its spectra.
    if (!ClosedRun(o, numbers)) {
        MSGPUT("Cannot perform this delete");
        MSGATX(1, "operation.");
        MSGPUT("The response spectra to be");
        for (const char* words : {"deleted have ", "to be numbered in", "stricly increasing order, up ",
                                  "to, and including, the highest", "number."})
            MSGATX(1, Trimmed(words));
        MSGUSE(2);
        status = 1;
        return;
    }
    // A failed deletion does not end the loop. The remaining objects are still tried and reported,
    // and status is 1 at the end.
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::int32_t deleted = 0;
        RSDELF(Trimmed(names[i]), type, deleted);
        MSGPUT(deleted == 0 ? "Deleted" : "Cannot delete");
        MSGATX(1, o.name);
        MSGATX(0, ": $$$$$$$$");
        // numbers is read only for a choice made by number, where it is as long as names.
        if (index == kResponseVariable || key == "Name") MSGFTX(Trimmed(names[i]));
        else MSGFIN(numbers[i]);
        MSGUSE(deleted == 0 ? 0 : 2);
        if (deleted != 0) status = 1;   // the command did not do all it was asked
    }
    // One failed deletion keeps the flag from being set here.
    if (status == 0) del.after_delete = true;
}

}  // namespace

void PCDELF(std::string_view action, std::int32_t& status) {
    status = 0;
    std::int32_t remembered = 0, st = 0;
    PCDIRG(remembered);
    // Puts back the directory that was current at entry. The returns further down all come before
    // the switch to "Common Data"; one added after that switch has to call this first.
    const auto restore = [&] {
        std::int32_t rst = 0;
        if (remembered > 0) PCDIRS(remembered, rst);
    };
    std::int32_t order = 1;
    const std::string_view key = XSTEST("IDENT", "Name") != 0 ? "Name" : "Numb";

    // Emptying the lists needs no object, so this comes before the search. The prefix compared is
    // 11 characters long, the full length of "Del+RVa+Upd", which has a second list to empty.
    if (EndsWith(action, "Upd")) {
        AIUNDF(key, st);
        if (st == 0 && Trimmed(action).substr(0, 11) == "Del+RVa+Upd") AIUNDF("Nam2", st);
        PcBufferFailed(st, status);
        return;
    }
    const Object* object = nullptr;
    // The first hit wins, so the longer codes must come first in the table: "Del+LTR+RVa+Acc"
    // contains "RVa" too, but has to find "LTR+RVa".
    for (const Object& o : kObjects)
        if (action.find(o.code) != std::string_view::npos) {
            object = &o;
            break;
        }
    if (object == nullptr) {
        // Nothing is deleted: the command fails, so that a command file stops here.
        MSGPUT("The delete action:");
        MSGATX(1, Trimmed(action));
        MSGATX(1, "is not implemented.");
        MSGUSE(1);
        status = 1;
        return;
    }
    const std::size_t index = static_cast<std::size_t>(object - kObjects);
    if (index == kResponseVariable) {
        std::string text(50, ' ');
        XSGTXT("Order", text, st);
        if (PcBufferFailed(st, status)) return;
        // Only the first letter counts: an S selects the second list, another letter or a blank
        // leaves order at 1.
        if (text[0] == 'S') order = 2;
    }
    std::int32_t switched = 0;
    // Wave spectra and specific points are listed and deleted with "Common Data" current. The
    // switch is made only if there is a directory to return to.
    if (object->common && remembered > 0) PCDIRS(kCommonData, switched);
    if (EndsWith(action, "Fil")) Fill(action, *object, index, order, key, status);
    else if (EndsWith(action, "Acc")) Accept(*object, index, order, key, status);
    else PcIllegalCode("PCDELF", action, status);
    restore();
}

// Clears the flag that otherwise lasts from call to call, so that one test does not affect the
// next.
void PcDeleteResetForTests() { del = DeleteState{}; }

}  // namespace quillane
