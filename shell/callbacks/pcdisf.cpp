// shell/callbacks/pcdisf.cpp: the DISPLAY callback of the results: prepares each DISPLAY dialog
// when it opens, fills its choice lists, and on OK reads the selection, draws the graph through
// its graph kind and remembers the selection and the action code in the settings store, from
// which PLOT and REFRESH draw the same graph again.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "kestra/kestra.h"
#include "presentation/graphs/graphs.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "shell/results/rselement.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

// Upper bound on the entries of a selection list. The Read functions size their buffers through
// Room from what the item holds, so this large figure is normally not allocated there;
// FillDirections is the one that allocates it in full.
constexpr std::int32_t kCapacity = 99999;
// Used twice: as the number of entries read from "MBody" and as the length of the "FORWARD SPEED"
// array that PCDISF indexes.
constexpr std::int32_t kBodies = 50;
constexpr std::int32_t kFroudes = 10;
constexpr std::int32_t kDirections = 360;
// Lists of names travel as one character area of fixed-width entries, so entry i starts at i * 72.
// Reading and writing have to use the same width.
constexpr std::size_t kName = 72;
// Width of one entry of "MBody" and of the text read from "Body". The blank placeholder name in
// Call has this length too.
constexpr std::size_t kBody = 17;
constexpr std::string_view kSelf = "PCDISF";

// Takes off trailing blanks only; leading ones stay. The result is a view into the caller's text
// and must not outlive it. Text that is all blanks gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}
// Gives exactly n characters: longer text is cut, shorter text is filled with blanks.
std::string Padded(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}
bool Has(std::string_view action, std::string_view fragment) {
    return action.find(fragment) != std::string_view::npos;
}
// Trailing blanks of the action do not count, so a blank-padded code still matches "Acc", "Upd" or
// "Fil".
bool EndsWith(std::string_view action, std::string_view tail) {
    const std::string_view t = Trimmed(action);
    return t.size() >= tail.size() && t.substr(t.size() - tail.size()) == tail;
}
bool InDialog(std::string_view ident) { return XSTEST("IDENT", ident) != 0; }
// An item the selection holds: in the dialog and not marked undefined (PLOT marks the items
// the repeated display did not have, or had empty, undefined).
bool Given(std::string_view ident) { return InDialog(ident) && !PcCleared(ident); }

// What one call works with. The selections are overwritten by every call.
struct Call {
    std::string_view action;
    // Refers to the status of PCDISF's caller, so what a handler sets here is at once the result
    // of the whole call.
    std::int32_t& status;
    bool multi_body = false;
    bool forward_speed = false;
    // Has at least one entry once Accept has set it up, which is what makes front() and data()
    // usable in the handlers without a check.
    std::vector<std::string> bodies{};  // 17 characters; one blank name when none is selected
    // Stays 0 when no body is selected, although bodies then holds its one blank name. The graph
    // kinds get this count, not bodies.size().
    std::int32_t body_count = 0;
    // Left empty when the model has no forward speed, when the item is not given, or for a long
    // term display with speed reduction.
    std::vector<float> froudes{};
    std::vector<float> directions{};    // MWavDir
    // Set separately, because the drawing can begin and the display in it still fail. PCDISF ends
    // just what these flags say was begun.
    bool display_begun = false, drawing_begun = false;
};

// ---------------------------------------------------------------- messages

void NoneExist(std::string_view noun) {
    // Puts out the message only. Callers set the status themselves, since it is not passed in
    // here.
    MSGPUT("No");
    MSGATX(1, Trimmed(noun));
    MSGATX(1, "exist");
    MSGUSE(2);
}
// Unlike NoneExist this also fails the call, so callers can return straight after it.
void NoneSelected(std::string_view noun, std::int32_t& status) {
    MSGPUT("No");
    MSGATX(1, Trimmed(noun));
    MSGATX(1, "has been selected");
    MSGUSE(2);
    status = 1;
}
void NotRecognised(std::string_view answer, std::string_view action, std::string_view ident,
                   std::int32_t& status) {
    MSGPUT("Programming error: PCDISF does not recognise");
    MSGATX(1, "the alternative:");
    MSGATX(1, Trimmed(answer));
    MSGPUT("Action code:");
    MSGATX(1, Trimmed(action));
    MSGPUT("Ident:");
    MSGATX(1, ident);
    MSGUSE(5);
    status = 1;
}

// ---------------------------------------------------------------- reading the selection

// Decides on a vector item just read. An empty selection (status 0 and no entry; for the items
// that say so, a failed read with no entry too) is reported with the noun; any other failed read
// ends the call silently. False when the call ends.
bool Selected(std::int32_t count, std::int32_t st, std::string_view noun, bool failure_is_empty,
              std::int32_t& status) {
    // Count 3 with status 0 goes on. Count 0 with status 0 is reported as an empty selection.
    // Count 3 with a failed status ends silently even when failure_is_empty is set, because
    // entries did arrive.
    if (count > 0 && st == 0) return true;
    if (st == 0 || (failure_is_empty && count <= 0)) NoneSelected(noun, status);
    else status = 1;
    return false;
}
// Room for what the item holds, at least one entry and at most room.
std::int32_t Room(std::string_view ident, std::int32_t room) {
    // A reported size of 0 gives 1, so callers always have storage to hand to the read. With room
    // 10, a size of 4 gives 4 and a size of 25 gives 10.
    std::int32_t size = 0, length = 0, st = 0;
    XSGSIZ(ident, size, length, st);
    return std::clamp(size, 1, room);
}

// Reads all names into one blank-filled area and then cuts it into entries of 72 characters,
// trailing blanks included. RememberNames and Holds rely on these equal lengths.
bool ReadNames(std::string_view ident, std::string_view noun, std::vector<std::string>& names,
               std::int32_t& status) {
    const std::int32_t room = Room(ident, kCapacity);
    std::string area(static_cast<std::size_t>(room) * kName, ' ');
    std::int32_t count = 0, st = 0;
    XSGTVC(ident, area, room, count, st, static_cast<std::int32_t>(kName));
    // Keeps the cutting below inside the area, whatever count the read returned.
    count = std::clamp(count, 0, room);
    names.clear();
    for (std::int32_t i = 0; i < count; ++i) names.push_back(area.substr(static_cast<std::size_t>(i) * kName, kName));
    // For these three items a failed read without entries counts as nothing selected and is
    // reported as such; for the others it ends the call without a message.
    return Selected(count, st, noun, ident == "RVar" || ident == "Spec" || ident == "RVaG", status);
}
// The last parameter lowers the limit for items whose graph kinds take fewer values: Accept passes
// 10 for Froude numbers and SecondOrderGraph passes 360 for directions. Entries beyond the limit
// are not read.
bool ReadReals(std::string_view ident, std::string_view noun, std::vector<float>& values,
               std::int32_t& status, std::int32_t room = kCapacity) {
    values.assign(static_cast<std::size_t>(Room(ident, room)), 0.0f);
    std::int32_t count = 0, st = 0;
    XSGRVC(ident, values.data(), static_cast<std::int32_t>(values.size()), count, st);
    // Cuts the buffer down to the entries that were read, so that size() can serve as the count
    // everywhere after this. On a failed read the vector may be empty.
    values.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<std::int32_t>(values.size()))));
    return Selected(count, st, noun, ident == "Freq", status);
}
bool ReadInts(std::string_view ident, std::string_view noun, std::vector<std::int32_t>& values,
              std::int32_t& status) {
    values.assign(static_cast<std::size_t>(Room(ident, kCapacity)), 0);
    std::int32_t count = 0, st = 0;
    XSGIVC(ident, values.data(), static_cast<std::int32_t>(values.size()), count, st);
    values.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<std::int32_t>(values.size()))));
    return Selected(count, st, noun, false, status);
}
// The length fixes the size of the text handed to the read. The default of 20 suits the short
// answers; a variable's name needs kName, as SecondOrderField passes.
bool ReadText(std::string_view ident, std::string& text, std::int32_t& status, std::size_t length = 20) {
    text.assign(length, ' ');
    std::int32_t st = 0;
    XSGTXT(ident, text, st);
    return !PcBufferFailed(st, status);
}
bool ReadReal(std::string_view ident, float& value, std::int32_t& status) {
    std::int32_t st = 0;
    XSGREA(ident, value, st);
    return !PcBufferFailed(st, status);
}
bool ReadInt(std::string_view ident, std::int32_t& value, std::int32_t& status) {
    std::int32_t st = 0;
    XSGINT(ident, value, st);
    return !PcBufferFailed(st, status);
}

// The index (from 1) of the alternative the answer matches, abbreviations allowed; 0 none.
std::int32_t Match(std::string_view answer, std::initializer_list<const char*> choices) {
    // TXTMCH works on an array of strings, hence the copy. A negative result is turned into 0, so
    // callers have a single value for no match. The order of the choices matters, because callers
    // test the index.
    std::vector<std::string> c(choices.begin(), choices.end());
    return std::max(0, TXTMCH(Trimmed(answer), c.data(), static_cast<std::int32_t>(c.size())));
}

// ---------------------------------------------------------------- remembering the selection

std::string Key(std::string_view ident) { return PcDisplayKey(ident); }

// The single settings exist from the start-up settings of the model file: a missing one is a
// failed write.
bool RememberText(std::string_view key, std::string_view text, std::int32_t& status) {
    // The type code asked for has to fit the write that follows: "TC" goes with DACHTC, "RC" with
    // DACHRC and "IC" with DACHIC. The check comes first, so nothing is written when the entry is
    // missing.
    if (!DAKTYP("TC", key)) return (status = 1, false);
    DACHTC(key, Trimmed(text));
    return true;
}
bool RememberReal(std::string_view key, float value, std::int32_t& status) {
    if (!DAKTYP("RC", key)) return (status = 1, false);
    DACHRC(key, value);
    return true;
}
bool RememberInt(std::string_view key, std::int32_t value, std::int32_t& status) {
    if (!DAKTYP("IC", key)) return (status = 1, false);
    DACHIC(key, value);
    return true;
}
// Whether the entry key already holds exactly these values (get is the settings store's read
// of the array's kind). An array is then not written again: a PLOT that draws the last display
// anew leaves the model file as it was, with nothing to save.
template <typename T, typename Get>
bool Holds(std::string_view key, const std::vector<T>& values, Get get) {
    // The values must not be empty, since the text branch takes its length from front(). The
    // Remember functions test for that before they call.
    std::vector<T> stored(values.size());
    if constexpr (std::is_same_v<T, std::string>)
        for (std::string& s : stored) s.assign(values.front().size(), ' ');   // each in the first's length
    std::int32_t n = 0, st = 0;
    get(key, static_cast<std::int32_t>(stored.size()), 1, n, stored.data(), st);
    if (st != 0 || n != static_cast<std::int32_t>(values.size())) return false;
    // Texts are compared after filling with blanks to the stored length. Numbers are compared bit
    // by bit, so 0.0 and -0.0 count as different and the array is written again.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if constexpr (std::is_same_v<T, std::string>) {
            std::string v = values[i];
            v.resize(stored[i].size(), ' ');
            if (v != stored[i]) return false;
        } else if (std::memcmp(&values[i], &stored[i], sizeof(T)) != 0) {
            return false;
        }
    }
    return true;
}

// Arrays are replaced: nothing of a longer earlier list survives.
bool RememberNames(std::string_view key, const std::vector<std::string>& names, std::int32_t& status) {
    // Three outcomes: an unchanged list is left alone, an empty list deletes the entry and counts
    // as success, and a changed list is deleted before it is written. Without the deletion, three
    // names stored over five would leave the last two behind.
    if (!names.empty() && Holds(key, names, DAGETA)) return true;
    DADLTA(key);
    if (names.empty()) return true;
    std::int32_t st = 0;
    DAPUTA(key, static_cast<std::int32_t>(names.size()), names.data(), 1, st);
    return !PcBufferFailed(st, status);
}
// Follows the same steps as RememberNames. An empty vector, such as the directions of an item that
// was not given, therefore removes the earlier values from the store.
bool RememberReals(std::string_view key, const std::vector<float>& values, std::int32_t& status) {
    if (!values.empty() && Holds(key, values, DAGERA)) return true;
    DADLRA(key);
    if (values.empty()) return true;
    std::int32_t st = 0;
    DAPURA(key, static_cast<std::int32_t>(values.size()), values.data(), 1, st);
    return !PcBufferFailed(st, status);
}
bool RememberInts(std::string_view key, const std::vector<std::int32_t>& values, std::int32_t& status) {
    if (!values.empty() && Holds(key, values, DAGEIA)) return true;
    DADLIA(key);
    if (values.empty()) return true;
    std::int32_t st = 0;
    DAPUIA(key, static_cast<std::int32_t>(values.size()), values.data(), 1, st);
    return !PcBufferFailed(st, status);
}

// ---------------------------------------------------------------- "Upd"

void Update(Call& c) {
    // Shared by the lambdas below, each of which returns whether its own call succeeded. The ok &&
    // chains stop at the first failure, and the status is set once at the end.
    std::int32_t st = 0;
    // AIVALD is given -1 to enable an item and 0 to disable it.
    auto valid = [&](std::string_view ident, bool yes) {
        AIVALD(ident, yes ? -1 : 0, st);
        return st == 0;
    };
    // An item that this dialog does not have counts as done. That lets one list of items serve
    // every DISPLAY dialog.
    auto clear = [&](std::string_view ident) {
        if (!InDialog(ident)) return true;
        AIUNDF(ident, st);
        return st == 0;
    };
    // In multi-body mode the item is enabled and emptied. Otherwise it is only disabled and its
    // contents are left as they are.
    auto body = [&](std::string_view ident) {
        if (!InDialog(ident)) return true;
        return c.multi_body ? valid(ident, true) && clear(ident) : valid(ident, false);
    };
    bool ok = true;
    // Long term dialogs are left out. In the others with "+RVa", "Second" can be chosen only when
    // second order variables exist.
    if (Has(c.action, "+RVa") && !Has(c.action, "+LTR")) ok = valid("Second", EFEXIS("2TC.NAM", " ", " "));
    ok = ok && body("MBody");
    for (std::string_view ident : {"RVar", "RVaG", "SPC", "MWavDir", "MWavDi5", "MWavDi6", "Spec"})
        ok = ok && clear(ident);
    ok = ok && body("Body");
    for (std::string_view ident : {"RCSp", "RSpec", "STR"}) ok = ok && clear(ident);
    // Starts at 0, so speed reduction counts as off unless the read stores a 1.
    std::int32_t speed_reduction = 0;
    {
        std::int32_t n = 0, rst = 0;
        DAGEIA("SPEED_REDUCT", 1, 1, n, &speed_reduction, rst);
    }
    // Accept skips reading "Froude" under the same two conditions. A change here has to be made
    // there too, or the dialog and the drawing would disagree about whether Froude numbers apply.
    if (ok && InDialog("Froude")) {
        if (!c.forward_speed || (Has(c.action, "Dis+LTR") && speed_reduction == 1)) ok = valid("Froude", false);
        else ok = valid("Froude", true) && clear("Froude");
    }
    for (std::string_view ident : {"WavDir", "Freq", "Elem"}) ok = ok && clear(ident);
    if (!ok) c.status = 1;
}

// ---------------------------------------------------------------- "Fil"

std::vector<std::string> Names(std::string_view field, std::string_view type) {
    // Asks for the number of records first and then for the names. The list gets one entry more
    // than needed, so it has storage even with no records, and is cut at the end to what was
    // delivered.
    std::int32_t records = 0, count = 0;
    RSNAMN(field, type, records);
    const std::int32_t room = std::clamp(records, 0, kCapacity);
    std::vector<std::string> names(static_cast<std::size_t>(room) + 1, std::string(kName, ' '));
    if (room > 0) RSNAML(field, type, room, count, names.data());
    names.resize(static_cast<std::size_t>(std::clamp(count, 0, room)));
    return names;
}

// Each name is brought to exactly 72 characters before joining. One shorter name would shift the
// start of every name after it.
void PutNames(std::string_view ident, const std::vector<std::string>& names, std::int32_t& status) {
    std::string area;
    for (const std::string& n : names) area += Padded(n, kName);
    std::int32_t out = 0, st = 0;
    XSPTVC(ident, area, static_cast<std::int32_t>(names.size()), out, st, static_cast<std::int32_t>(kName));
    PcBufferFailed(st, status);
}

// The item a direction list goes to: "WavDir" in the sectional force diagram's dialog, else
// by the character after "+Di".
std::string DirectionItem(std::string_view action) {
    // The slice is positional: in "Dis+SFD+Dir+Fil" the seven characters from index 4 are
    // "SFD+Dir". The length test keeps shorter codes out of the comparison.
    if (action.size() >= 11 && action.substr(4, 7) == "SFD+Dir") return "WavDir";
    // DirectionFill has already found one of the "+Di" fragments when Fill gets here. With
    // "+Di5+Fil" the character is '5' and the item "MWavDi5"; with "+Dir+Fil" it is 'r', which
    // falls to the default "MWavDir".
    const std::size_t at = action.find("+Di");
    const char which = at + 3 < action.size() ? action[at + 3] : 'r';
    switch (which) {
        case '5': return "MWavDi5";
        case '6': return "MWavDi6";
        case '1': case '2': case '3': case '4': return std::string("WavDi") + which;
        default: return "MWavDir";
    }
}

// Lists the codes DirectionItem can tell apart. A new direction item needs an entry here and a
// case there.
bool DirectionFill(std::string_view action) {
    for (std::string_view f : {"+Dir+Fil", "+Di1+Fil", "+Di2+Fil", "+Di3+Fil", "+Di4+Fil", "+Di5+Fil", "+Di6+Fil"})
        if (Has(action, f)) return true;
    return false;
}

void FillDirections(std::string_view action, std::int32_t& status) {
    PcCommonData common;
    std::vector<float> directions(static_cast<std::size_t>(kCapacity));
    std::int32_t count = 0, left_out = 0;
    EFFWDL(kCapacity, count, directions.data(), left_out);
    // Directions that did not fit are only reported. The list is still filled with those that did,
    // and the status is not touched.
    if (left_out > 0) {
        MSGPUT("Internal storage restriction hit.");
        MSGAIN(1, left_out);
        MSGATX(1, "wave directions not available.");
        MSGUSE(1);
    }
    if (count <= 0) {
        NoneExist("Wave direction");
        status = 1;
        return;
    }
    std::int32_t out = 0, st = 0;
    XSPRVC(DirectionItem(action), directions.data(), count, out, st);
    PcBufferFailed(st, status);
}

// The records are found by name, but the dialog shows numbers. Number i is made from name i, so
// the list keeps the order in which Names returned the records.
void FillNumbers(std::string_view type, std::string_view ident, std::string_view noun, std::int32_t& status) {
    const std::vector<std::string> names = Names("FUN.NAM", type);
    if (names.empty()) {
        NoneExist(noun);
        status = 1;
        return;
    }
    std::vector<std::int32_t> numbers(names.size(), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::int32_t st = 0;
        EFRCNO(Trimmed(names[i]), numbers[i], st);
    }
    std::int32_t out = 0, st = 0;
    XSPIVC(ident, numbers.data(), static_cast<std::int32_t>(numbers.size()), out, st);
    PcBufferFailed(st, status);
}

// The flag decides whether the names are read while a PcCommonData object exists. The object ends
// with its branch, before the dialog item is written.
void FillList(std::string_view field, std::string_view type, bool common, std::string_view ident,
              std::string_view noun, std::int32_t& status) {
    std::vector<std::string> names;
    if (common) {
        PcCommonData in_common;
        names = Names(field, type);
    } else {
        names = Names(field, type);
    }
    if (names.empty()) {
        NoneExist(noun);
        status = 1;
        return;
    }
    PutNames(ident, names, status);
}

// The first fragment that matches decides, so the order of the tests is part of the logic. The
// list item usually differs from the fragment: "+RVL" fills "RVar" and "+SPL" fills "Spec".
void Fill(Call& c) {
    const std::string_view a = c.action;
    if (Has(a, "+Bdy+Fil")) {
        // Outside multi-body mode there is no body to choose, so the item is left unfilled and the
        // status stays 0.
        if (!c.multi_body) return;
        std::vector<std::string> names;
        {
            PcCommonData common;
            names = Names("SUP.NAM", " ");
            if (Has(a, "+Mat")) {
                // room for every pair of coupled bodies
                std::int32_t count = static_cast<std::int32_t>(names.size()), overflow = 0;
                // Three bodies give room for 10 entries: the nine combinations and one to spare.
                // The single names stay at the front, count goes in as their number, and the list
                // is cut to the count that comes back.
                const std::int32_t room = std::min<std::int32_t>(kCapacity, count * count + 1);
                names.resize(static_cast<std::size_t>(room), std::string(kName, ' '));
                PCBODL(room, names.data(), count, overflow);
                names.resize(static_cast<std::size_t>(std::clamp(count, 0, room)));
            }
        }
        if (names.empty()) {
            NoneExist("Body");
            c.status = 1;
            return;
        }
        // Dialogs have either the multiple-choice item or the single one. "MBody" is preferred, as
        // it is when Accept reads the selection.
        PutNames(InDialog("MBody") ? "MBody" : "Body", names, c.status);
    } else if (Has(a, "+RVa+Fil")) {
        std::vector<std::string> names = Names("TRC.NAM", " ");
        // Having only second order variables is no failure: the user is told, the list stays
        // unfilled and the status remains 0. The next test handles the case of neither kind.
        if (names.empty() && EFEXIS("2TC.NAM", " ", " ")) {
            MSGPUT("No first order response variable exist");
            MSGUSE(1);
            return;
        }
        if (names.empty()) {
            NoneExist("Response variable");
            c.status = 1;
            return;
        }
        PutNames("RVar", names, c.status);
    } else if (Has(a, "+RVS+Fil") || Has(a, "+RVC+Fil") || Has(a, "+RVG+Fil")) {
        // Searches from the end because the display's own "+RVa" comes first. In "Dis+RVa+RVS+Fil"
        // the last "+RV" is at index 7, so the character at 10 is 'S' and the item is "RVaS".
        const std::size_t at = a.rfind("+RV") + 3;   // after "Dis+RVa": the field's own letter
        FillList("2TC.NAM", " ", false, std::string("RVa") + a[at], "Second order response variable", c.status);
    } else if (Has(a, "+RVL+Fil")) {
        FillList("LTC.NAM", "RESPONSE", false, "RVar", "Response variable", c.status);
    } else if (Has(a, "+SPL+Fil")) {
        FillList("LTC.NAM", "SLAMMING", false, "Spec", "Slamming stations", c.status);
    } else if (Has(a, "+SPP+Fil")) {
        FillList("SPP.NAM", " ", true, "Spec", "Specific point", c.status);
    } else if (DirectionFill(a)) {
        FillDirections(a, c.status);
    } else if (Has(a, "+RCS+Fil")) {
        FillNumbers("RES-SPC-CROSS", "RCSp", "Response Co spectrum", c.status);
    } else if (Has(a, "+RSp+Fil")) {
        FillNumbers("RES-SPC-AUTO", "RSpec", "Response spectrum", c.status);
    } else if (Has(a, "+STR+Fil")) {
        FillNumbers("SHO-TRM-RESP", "STR", "Short term response", c.status);
    } else if (Has(a, "+SPC+Fil")) {
        FillList("SPD.NAM", " ", true, "SPC", "Speed-reduction curve", c.status);
    } else if (Has(a, "+Ele+Fil")) {
        // Makes one code for each matrix element, row by row: n = 6 gives 36 codes, beginning with
        // row 1. With n = 0 the list is left unfilled without an error.
        const std::int32_t n = RsImport().modes;
        std::vector<std::int32_t> codes;
        for (std::int32_t i = 1; i <= n; ++i)
            for (std::int32_t j = 1; j <= n; ++j) codes.push_back(RsElementCode(n, i, j));
        if (codes.empty()) return;
        std::int32_t out = 0, st = 0;
        XSPIVC("Elem", codes.data(), static_cast<std::int32_t>(codes.size()), out, st);
        PcBufferFailed(st, c.status);
    } else {
        PcIllegalCode(kSelf, a, c.status);
    }
}

// ---------------------------------------------------------------- "Acc"

// The common settings of every successful display, after the row's own.
void RememberCommon(Call& c) {
    // The single item "Body" gets the first of the selected bodies, so both forms of the dialog
    // are remembered. With none selected, the blank placeholder is what gets stored.
    if (c.multi_body) {
        if (!RememberNames(Key("MBody"), c.bodies, c.status)) return;
        if (!RememberText(Key("Body"), c.bodies.front(), c.status)) return;
    }
    // An item that is not given is passed over, which leaves its earlier setting in place. Passing
    // the empty list on would delete it.
    if (Given("MWavDir") && !RememberReals(Key("MWavDir"), c.directions, c.status)) return;
    if (c.forward_speed && Given("Froude")) {
        RememberReals(Key("Froude"), c.froudes, c.status);
    }
}

// A graph kind's status: 0 or more is a graph drawn (the call's status 0), negative nothing.
bool Drawn(std::int32_t graph, std::int32_t& status) {
    // Sets the status both ways. Handlers call it before any Remember function, so a display that
    // drew nothing leaves the stored selection as it was.
    if (graph < 0) {
        status = 1;
        return false;
    }
    status = 0;
    return true;
}

// The pointer holds as long as c.bodies is not changed, and nothing changes it after Accept has
// filled it.
const std::string* Bodies(const Call& c) { return c.bodies.data(); }

// Shows the pattern of the handlers below: read every item, draw, and remember only after Drawn
// agrees. A failed read returns with the status already set.
void LongTerm(Call& c) {
    const bool slamming = Has(c.action, "Sla");
    const std::string_view ident = slamming ? "Spec" : "RVar";
    std::vector<std::string> names;
    if (!ReadNames(ident, slamming ? "Specific point" : "Response variable", names, c.status)) return;
    std::string absc;
    if (!ReadText("Absc", absc, c.status)) return;
    const std::int32_t kind = Match(absc, {"Log-Q", "Wave Direction"});
    if (kind == 0) return NotRecognised(absc, c.action, "Absc", c.status);
    float probability = 0.0f;
    std::int32_t graph = 0;
    const std::int32_t nr = static_cast<std::int32_t>(names.size()),
                       nf = static_cast<std::int32_t>(c.froudes.size());
    // The abscissa decides which other input counts. Along Log-Q the curves need the selected
    // directions. Along the wave direction they need one probability level instead, so "Prob" is
    // read only in that case.
    if (kind == 1) {
        DISLTP(slamming, c.body_count, Bodies(c), nr, names.data(), static_cast<std::int32_t>(c.directions.size()),
               c.directions.data(), nf, c.froudes.data(), graph);
    } else {
        if (!ReadReal("Prob", probability, c.status)) return;
        DISLTD(slamming, c.body_count, Bodies(c), nr, names.data(), probability, nf, c.froudes.data(), graph);
    }
    if (!Drawn(graph, c.status)) return;
    // The chain stops at the first write that fails, and that write sets the status. The graph
    // stays drawn, but PCDISF then does not record the action. The probability is stored only when
    // it was read.
    if (RememberNames(Key(ident), names, c.status) && RememberText(Key("Absc"), absc, c.status) &&
        (kind == 1 || RememberReal(Key("Prob"), probability, c.status)))
        RememberCommon(c);
}

void LongTermSections(Call& c) {
    std::int32_t dof = 0, lower = 0, upper = 0;
    float probability = 0.0f;
    // The first read that fails skips the rest, so nothing is drawn from a partly read selection.
    if (!ReadInt("DoF", dof, c.status) || !ReadReal("Prob", probability, c.status) ||
        !ReadInt("LSeq", lower, c.status) || !ReadInt("USeq", upper, c.status))
        return;
    std::int32_t graph = 0;
    DISLTS(c.body_count, Bodies(c), dof, probability, static_cast<std::int32_t>(c.directions.size()),
           c.directions.data(), lower, upper, static_cast<std::int32_t>(c.froudes.size()), c.froudes.data(), graph);
    if (!Drawn(graph, c.status)) return;
    if (RememberInt(Key("DoF"), dof, c.status) && RememberReal(Key("Prob"), probability, c.status) &&
        RememberInt(Key("LSeq"), lower, c.status) && RememberInt(Key("USeq"), upper, c.status))
        RememberCommon(c);
}

void Matrix(Call& c) {
    // A code with none of the three fragments passes a blank kind on to DISMAT.
    const char* kind = Has(c.action, "+AdM") ? "ADDMASS" : Has(c.action, "+Pot") ? "POTENTIA"
                       : Has(c.action, "+Tot") ? "DAMPING" : " ";
    std::vector<std::int32_t> elements;
    if (!ReadInts("Elem", "Matrix element", elements, c.status)) return;
    std::int32_t graph = 0;
    DISMAT(c.body_count, Bodies(c), Padded(kind, 20), static_cast<std::int32_t>(elements.size()),
           elements.data(), graph);
    if (Drawn(graph, c.status) && RememberInts(Key("Elem"), elements, c.status)) RememberCommon(c);
}

void Spectra(Call& c) {
    // "STR" is the remaining case, since Accept sends only the three spectrum codes here. The
    // chosen ident serves as dialog item, as settings key and as the switch between the graph
    // kinds.
    const std::string_view ident = Has(c.action, "+RCS") ? "RCSp" : Has(c.action, "+RSp") ? "RSpec" : "STR";
    const std::string_view noun = ident == "RCSp" ? "Response Co spectrum"
                                  : ident == "RSpec" ? "Response spectrum" : "Short term response";
    std::vector<std::int32_t> numbers;
    if (!ReadInts(ident, noun, numbers, c.status)) return;
    std::int32_t graph = 0;
    const std::int32_t n = static_cast<std::int32_t>(numbers.size());
    if (ident == "STR") DISSTR(c.body_count, Bodies(c), n, numbers.data(), graph);
    else DISRSP(ident == "RCSp", c.body_count, Bodies(c), n, numbers.data(), graph);
    if (Drawn(graph, c.status) && RememberInts(Key(ident), numbers, c.status)) RememberCommon(c);
}

void SpeedCurves(Call& c) {
    std::vector<std::string> names;
    if (!ReadNames("SPC", "speed-reduction curve", names, c.status)) return;
    std::int32_t graph = 0;
    // Here the names come before their count, the reverse of the other graph kinds.
    DISSPC(c.body_count, Bodies(c), names.data(), static_cast<std::int32_t>(names.size()), graph);
    // Remembered under its own key, so that PLOT draws it again.
    if (Drawn(graph, c.status) && RememberNames(Key("SPC"), names, c.status)) RememberCommon(c);
}

void SecondOrderField(Call& c, bool surface, const std::string& type, const std::string& order) {
    const std::string_view name_ident = surface ? "RVaS" : "RVaC";
    // The direction settings are used in pairs: entries 0 and 1 for the surface, 2 and 3 for the
    // contour. Reordering that table would swap the directions of the two displays.
    const std::size_t first = surface ? 0 : 2;
    std::string name;
    float d1 = 0.0f, d2 = 0.0f;
    if (!ReadText(name_ident, name, c.status, kName) ||
        !ReadReal(kPcDirectionSettings[first].ident, d1, c.status) ||
        !ReadReal(kPcDirectionSettings[first + 1].ident, d2, c.status))
        return;
    // These stay 0 for a surface. For a contour they come from the settings store and not from the
    // dialog, so they are not remembered with the selection below.
    float low = 0.0f, high = 0.0f, step = 0.0f;
    if (!surface) {
        DAGERC("RVAR CONTOUR LOW", low);
        DAGERC("RVAR CONTOUR HIGH", high);
        DAGERC("RVAR CONTOUR STEP", step);
    }
    std::int32_t graph = 0;
    // This kind draws one body only: the first selected, or the blank name when there is none.
    DISCON(Padded(surface ? "Surface" : "Contour", 20), Padded(c.bodies.front(), kBody), Padded(name, kName),
           d1, d2, low, high, step, graph);
    if (!Drawn(graph, c.status)) return;
    if (RememberText(Key("2ndType"), type, c.status) && RememberText(Key("Order"), order, c.status) &&
        RememberText(Key(surface ? "RVAS" : "RVAC"), name, c.status) &&
        RememberReal(Key(kPcDirectionSettings[first].ident), d1, c.status) &&
        RememberReal(Key(kPcDirectionSettings[first + 1].ident), d2, c.status))
        RememberCommon(c);
}

void SecondOrderGraph(Call& c, const std::string& type, const std::string& order) {
    std::vector<std::string> names;
    if (!ReadNames("RVaG", "Second order response variable", names, c.status)) return;
    // Each list stays empty when its item is not given, and the graph kind gets a count of 0 for
    // it. Remembering an empty list below removes the earlier one.
    std::vector<float> first, second;
    if (Given("MWavDi5") && !ReadReals("MWavDi5", "Wave direction", first, c.status, kDirections)) return;
    if (Given("MWavDi6") && !ReadReals("MWavDi6", "Wave direction", second, c.status, kDirections)) return;
    float fixed_value = 0.0f;
    if (!ReadReal("Fixval", fixed_value, c.status)) return;
    // Fixing one quantity leaves the other as abscissa: fixed 1 gives abscissa 2, and fixed 2
    // gives 1. For 3, and for any remaining value, the choice is read from its own setting, with 1
    // as the starting value.
    std::int32_t fixed = 1, abscissa = 1;
    DAGEIC("SECOND ORDER FIXED", fixed);
    if (fixed == 1) abscissa = 2;
    else if (fixed == 2) abscissa = 1;
    else DAGEIC(fixed == 3 ? "SECOND ORDER DIFX" : "SECOND ORDER SUMX", abscissa);
    std::int32_t graph = 0;
    DISRV2(c.body_count, Bodies(c), static_cast<std::int32_t>(names.size()), names.data(),
           static_cast<std::int32_t>(first.size()), first.data(), static_cast<std::int32_t>(second.size()),
           second.data(), fixed, fixed_value, abscissa, graph);
    if (!Drawn(graph, c.status)) return;
    if (RememberText(Key("2ndType"), type, c.status) && RememberText(Key("Order"), order, c.status) &&
        RememberNames(Key("RVaG"), names, c.status) && RememberReals(Key("MWavDi5"), first, c.status) &&
        RememberReals(Key("MWavDi6"), second, c.status) && RememberReal(Key("Fixval"), fixed_value, c.status))
        RememberCommon(c);
}

void ResponseVariables(Call& c) {
    std::string order;
    if (!ReadText("Order", order, c.status)) return;
    // Only a match with the first alternative takes this branch. Any other answer goes on to the
    // second order type below.
    if (Match(order, {"First Order", "Second Order"}) == 1) {
        std::vector<std::string> names;
        if (!ReadNames("RVar", "Response variable", names, c.status)) return;
        std::int32_t graph = 0;
        DISRV1(c.body_count, Bodies(c), static_cast<std::int32_t>(names.size()), names.data(),
               static_cast<std::int32_t>(c.directions.size()), c.directions.data(),
               static_cast<std::int32_t>(c.froudes.size()), c.froudes.data(), graph);
        if (Drawn(graph, c.status) && RememberNames(Key("RVar"), names, c.status) &&
            RememberText(Key("Order"), order, c.status))
            RememberCommon(c);
        return;
    }
    std::string type;
    if (!ReadText("2ndType", type, c.status)) return;
    const std::int32_t kind = Match(type, {"Surface", "Contour", "Graph"});
    // Surface and contour share one handler because both draw a field over two directions. Any
    // other answer is drawn as a graph.
    if (kind == 1 || kind == 2) SecondOrderField(c, kind == 1, type, order);
    else SecondOrderGraph(c, type, order);
}

void Sections(Call& c) {
    std::int32_t dof = 0, lower = 0, upper = 0;
    if (!ReadInt("DoF", dof, c.status)) return;
    std::vector<float> directions;
    // Works on a copy so that c.directions keeps its full length. Of 400 selected directions 360
    // are drawn, while RememberCommon stores all 400.
    if (Given("MWavDir")) {
        directions = c.directions;
        if (directions.size() > static_cast<std::size_t>(kDirections)) directions.resize(kDirections);
    }
    std::vector<float> frequencies;
    if (!ReadReals("Freq", "Frequency", frequencies, c.status)) return;
    if (!ReadInt("LSeq", lower, c.status) || !ReadInt("USeq", upper, c.status)) return;
    std::int32_t graph = 0;
    DISSFD(c.body_count, Bodies(c), static_cast<std::int32_t>(frequencies.size()), frequencies.data(), dof,
           static_cast<std::int32_t>(directions.size()), directions.data(), lower, upper,
           static_cast<std::int32_t>(c.froudes.size()), c.froudes.data(), graph);
    if (!Drawn(graph, c.status)) return;
    if (RememberInt(Key("DoF"), dof, c.status) && RememberReals(Key("Freq"), frequencies, c.status) &&
        RememberInt(Key("LSeq"), lower, c.status) && RememberInt(Key("USeq"), upper, c.status))
        RememberCommon(c);
}

void Points(Call& c) {
    std::vector<std::string> names;
    if (!ReadNames("Spec", "Specific point", names, c.status)) return;
    std::string plane;
    if (!ReadText("Plane", plane, c.status)) return;
    if (Match(plane, {"XY Plane", "XZ Plane", "YZ Plane"}) == 0)
        return NotRecognised(plane, c.action, "Plane", c.status);
    std::int32_t graph = 0, st = 0;
    // Points are drawn with the common data selected. PCDISF selects the remembered entry again at
    // its end, so no return path here has to do it.
    PCDIRS(kCommonData, st);
    DISSPP(static_cast<std::int32_t>(names.size()), names.data(), Padded(plane, 20), graph);
    if (Drawn(graph, c.status) && RememberNames(Key("Spec"), names, c.status) &&
        RememberText(Key("Plane"), plane, c.status))
        RememberCommon(c);
}

// Checks the window, reads the selections shared by the displays, opens the drawing and then hands
// over to one handler. The order matters: a selection that fails returns before anything was
// begun, so there is nothing to end.
void Accept(Call& c) {
    std::int32_t st = 0;
    DWKCUR(-1);
    DWKVEC(-1);
    DWIDIS("GRAPH", graphs::kGraph, st);
    if (st == 0) DWGSET(st);
    if (st != 0) {
        c.status = 1;
        return;
    }

    // Set before any reading, so every path to a handler has a first body name, also when
    // multi-body mode is off.
    c.bodies.assign(1, std::string(kBody, ' '));
    c.body_count = 0;
    if (c.multi_body) {
        std::vector<std::string> names;
        if (Given("MBody")) {
            std::string area(static_cast<std::size_t>(kBodies) * kBody, ' ');
            std::int32_t count = 0;
            XSGTVC("MBody", area, kBodies, count, st, static_cast<std::int32_t>(kBody));
            // Only a negative status is a failure here. A positive one without entries leaves
            // names empty, and the display goes on with the blank body and count 0.
            if (st < 0) {
                c.status = 1;
                return;
            }
            if (st == 0 && count <= 0) return NoneSelected("Body", c.status);
            for (std::int32_t i = 0; i < count; ++i) names.push_back(area.substr(static_cast<std::size_t>(i) * kBody, kBody));
        } else if (Given("Body")) {
            std::string body(kBody, ' ');
            XSGTXT("Body", body, st);
            if (st < 0) {
                c.status = 1;
                return;
            }
            if (st == 0) names.push_back(body);
        }
        if (!names.empty()) {
            c.bodies = names;
            c.body_count = static_cast<std::int32_t>(names.size());
        }
    }

    c.directions.clear();
    if (Given("MWavDir") && !ReadReals("MWavDir", "Wave direction", c.directions, c.status)) return;

    std::int32_t speed_reduction = 0;
    {
        std::int32_t n = 0, rst = 0;
        DAGEIA("SPEED_REDUCT", 1, 1, n, &speed_reduction, rst);
    }
    c.froudes.clear();
    // The read comes last in the condition, so it runs only when Froude numbers apply; otherwise
    // the list stays empty. At most 10 values are read.
    if (Given("Froude") && c.forward_speed && !(Has(c.action, "Dis+LTR") && speed_reduction == 1) &&
        !ReadReals("Froude", "Froude number", c.froudes, c.status, kFroudes))
        return;

    DWBDRW(st);
    // If the drawing begins but the display does not, only this flag is set, and PCDISF ends the
    // drawing alone.
    c.drawing_begun = st == 0;
    if (st == 0) DWBDIS("GRAPH", graphs::kGraph, st);
    c.display_begun = c.drawing_begun && st == 0;
    if (st != 0) {
        c.status = 1;
        return;
    }
    std::string adjust = "Adjust";
    DWOGAD("PUT", adjust);

    const std::string_view a = c.action;
    // The long term tests have to come first. "LTR+RVa+Acc" also contains "+RVa+Acc", and
    // "LTR+SFD+Acc" also contains "SFD+Acc", so in another order they would reach
    // ResponseVariables and Sections.
    if (Has(a, "LTR+RVa+Acc") || Has(a, "LTR+Sla+Acc")) LongTerm(c);
    else if (Has(a, "LTR+SFD+Acc")) LongTermSections(c);
    else if (Has(a, "+Mat")) Matrix(c);
    else if (Has(a, "+RCS+Acc") || Has(a, "+RSp+Acc") || Has(a, "+STR+Acc")) Spectra(c);
    else if (Has(a, "+SPC+Acc")) SpeedCurves(c);
    else if (Has(a, "+RVa+Acc")) ResponseVariables(c);
    else if (Has(a, "SFD+Acc")) Sections(c);
    else if (Has(a, "+SPP+Acc")) Points(c);
    else PcIllegalCode(kSelf, a, c.status);
}

}  // namespace

// The ending of the action chooses the phase: "Upd" prepares the dialog, "Fil" fills one list and
// "Acc" draws. Both the shared mode flags and the clean-up at the end apply to all three.
void PCDISF(std::string_view action, std::int32_t& status) {
    status = 0;
    std::int32_t remembered = 0;
    // Kept so that the selection can be put back at the end, since Points changes it on the way.
    PCDIRG(remembered);
    // The action is a view of the caller's text, which therefore has to stay unchanged during the
    // call.
    Call c{Trimmed(action), status};

    // Multi-body mode, as the settings say at this call.
    std::int32_t setting = 0;
    // Matrix displays have a setting of their own that is asked first. If it is not 1, "BODY ON
    // PLOT" decides as for the other displays: "+Mat" with 0 there and 2 here is still multi-body.
    if (Has(c.action, "+Mat")) {
        DAGEIC("MULTIPLE BODY", setting);
        c.multi_body = setting == 1;
    }
    if (!c.multi_body) {
        // Cleared again so that the first setting's value cannot carry over if the second read
        // stores nothing.
        setting = 0;
        DAGEIC("BODY ON PLOT", setting);
        c.multi_body = setting == 2;
    }
    {
        std::array<std::int32_t, kBodies> speed{};
        std::int32_t n = 0, st = 0;
        DAGEIA("FORWARD SPEED", kBodies, 1, n, speed.data(), st);
        // The remembered number counts from 1 and the array from 0. With n = 3, number 3 reads
        // index 2, while 0 or 4 gives no forward speed. The limit by kBodies keeps the index
        // inside the array even if n is larger.
        c.forward_speed = remembered >= 1 && remembered <= std::min(n, kBodies) &&
                          speed[static_cast<std::size_t>(remembered - 1)] > 0;
    }

    const bool accept = EndsWith(c.action, "Acc");
    if (EndsWith(c.action, "Upd")) Update(c);
    else if (EndsWith(c.action, "Fil")) Fill(c);
    else if (accept) Accept(c);
    else PcIllegalCode(kSelf, c.action, status);

    // Reached only when the graph was drawn and its whole selection stored. A repeat therefore
    // cannot combine this action code with settings that were only partly written.
    if (accept && status == 0) {
        DACHTC("DISPLAY ACTION", c.action);
        DACHTC("DISPLAY ORIGIN", "QUILLANE FREQ");
        PcDisplayMade();
    }
    std::int32_t st = 0;
    // Ends in the reverse order of beginning, and also after a failure, so that no drawing stays
    // open. Results go to a local status and do not change that of the call.
    if (c.display_begun) DWEDIS(st);
    if (c.drawing_begun) DWEDRW(st);
    // A number of 0 or less means there was no selection to put back.
    if (remembered > 0) PCDIRS(remembered, st);
}

}  // namespace quillane
