// database/dalib/daset.cpp: the Set menu's callback DACSET and its eleven dialog handlers, the
// dialog field operations for logical, integer, double and text settings, and the registration
// of the callback. The handlers' remembered numbers (line options, print file choice) live for
// the run in one struct.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "print_table/orvelt.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/bridge.h"
#include "wendix/model/registry.h"

namespace quillane {
namespace {

// ---------------------------------------------------------------- handler state

struct SetState {
    // Line options: the line number and the entry number (1 "Default") of the last line type
    // and of the last marker type.
    std::int32_t line_number = 1;
    // Entries count from 1 into LineTypes() and MarkerTypes(); DACSGL's show step indexes with
    // entry - 1, so an entry of 0 would read before the list.
    std::int32_t line_entry = 1;
    std::int32_t marker_number = 1;
    std::int32_t marker_entry = 1;
    // Print: the destination (2 file, 3 CSV file) whose file holds the prefix and name now in
    // the settings; 0 before any.
    std::int32_t file_choice = 0;
};
// Shared by DACSGL, PrintAccept and PrintSettings, and put back to the initial values by
// DaSetDialogsResetForTests. Nothing here is saved in the model file, so a new run starts again
// from these defaults.
SetState set;

// Cuts trailing blanks only; an all-blank text gives an empty view. The result points into the
// argument's characters, so the string behind it must outlive the view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Brings a text to exactly n characters: a longer one is cut, a shorter one filled with blanks.
std::string Padded(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(n, text.size())));
    s.resize(n, ' ');
    return s;
}

bool FieldExists(std::string_view field) { return XSTEST("IDENT", field) != 0; }

// Trailing blanks of the action code do not count, but case does: "Set+Dis+Upd  " matches
// "Set+Dis+Upd", "SET+DIS+UPD" does not.
bool CodeIs(std::string_view action, std::string_view code) { return Trimmed(action) == code; }

// Characters from (1-based) to to of the blank-padded code.
std::string Chars(std::string_view action, std::size_t from, std::size_t to) {
    // Padding to at least the last wanted position keeps substr within the string and the result
    // at full length. Characters 5 to 7 of "Set+Dis+Upd" are "Dis"; those of the short code "Set"
    // are three blanks.
    const std::string padded = Padded(action, std::max(action.size(), to));
    return padded.substr(from - 1, to - from + 1);
}

// ---------------------------------------------------------------- alternative lists

struct Alternatives {
    // Links the stored code to the 1-based place in texts: stored + shift = place. With shift 1,
    // "Hardware" (place 1) is stored as 0; with shift 2, "Hollow" is stored as -1.
    std::int32_t shift;
    std::vector<std::string> texts;
};
// Pads each text to the same width, since the alternatives are handed on as texts of one length. A
// new text longer than the width would be cut here without notice.
Alternatives List(std::int32_t shift, std::size_t width, std::initializer_list<const char*> texts) {
    Alternatives a{shift, {}};
    for (const char* t : texts) a.texts.push_back(Padded(t, width));
    return a;
}

const Alternatives& DispDestina() { static const Alternatives a = List(0, 20, {"Screen", "File"}); return a; }
const Alternatives& DrawCharact() { static const Alternatives a = List(1, 20, {"Hardware", "Software"}); return a; }
// Stored as 0 to 4 in this order; inserting a font in the middle would change the meaning of codes
// already held in model files.
const Alternatives& DrawFont() {
    static const Alternatives a =
        List(1, 20, {"Simple", "Grotesque", "Roman Normal", "Roman Italic", "Roman Bold"});
    return a;
}
const Alternatives& DrawFontSize() { static const Alternatives a = List(0, 20, {"Absolute", "Relative"}); return a; }
// Shift 2 makes the stored codes -1 Hollow, 0 Solid and 1 Hatched. The histogram and the pie chart
// dialogs share this list.
const Alternatives& Filling() { static const Alternatives a = List(2, 10, {"Hollow", "Solid", "Hatched"}); return a; }
// Stored as 1 or 2. DACSGP compares the match with 2 to decide whether the segment name is stored,
// so the order here matters.
const Alternatives& PieExplode() { static const Alternatives a = List(0, 14, {"Off", "Segment Name"}); return a; }
const Alternatives& PieVisible() { static const Alternatives a = List(0, 4, {"Hide", "Show"}); return a; }
const Alternatives& PieOrient() { static const Alternatives a = List(0, 10, {"Horizontal", "Rotated"}); return a; }
const Alternatives& PieValue() { static const Alternatives a = List(0, 3, {"Off", "On"}); return a; }
const Alternatives& PiePosition() {
    static const Alternatives a = List(0, 12, {"Outside", "Automatic", "Inside"});
    return a;
}
// Free is place 1 but stored as 0, Fixed is place 2 but stored as 1. Axis uses both numberings:
// AxisDrawable tests the stored code 1, the accept branch tests the match number 2.
const Alternatives& AxisLimits() { static const Alternatives a = List(1, 20, {"Free", "Fixed"}); return a; }
// With shift 0 the place and the stored code agree: 1 linear, 2 logarithmic. AxisDrawable relies
// on the 2.
const Alternatives& AxisSpacing() { static const Alternatives a = List(0, 20, {"Linear", "Logarithmic"}); return a; }
const Alternatives& AxisTitle() { static const Alternatives a = List(0, 20, {"Default", "Specified"}); return a; }
const Alternatives& AxisFormat() {
    static const Alternatives a = List(1, 20, {"General", "Integer", "Fixed", "Exponential"});
    return a;
}
const Alternatives& PageSize() { static const Alternatives a = List(0, 20, {"A1", "A2", "A3", "A4", "A5"}); return a; }
// The codes 1, 2 and 3 are the same numbers PrintAccept uses for its chosen destination and keeps
// in set.file_choice.
const Alternatives& PrintDestin() { static const Alternatives a = List(0, 20, {"Screen", "File", "Csv File"}); return a; }
// LineWidth turns these codes into widths: 2 gives 79, 3 gives 1310, anything else 131.
const Alternatives& PrintOrient() {
    static const Alternatives a = List(0, 20, {"Landscape", "Portrait", "WideAndLong"});
    return a;
}

// Line types (9 characters) and marker types (7), in entry order; the code of entry k.
const std::vector<std::string>& LineTypes() {
    static const std::vector<std::string> t = [] {
        std::vector<std::string> v;
        for (const char* s : {"Default", "Blank", "Solid", "End Point", "Dotted", "Dashed", "Dash Dot"})
            v.push_back(Padded(s, 9));
        return v;
    }();
    return t;
}
const std::vector<std::string>& MarkerTypes() {
    static const std::vector<std::string> t = [] {
        std::vector<std::string> v;
        for (const char* s : {"Default", "Delta", "Nabla", "Plus", "Cross", "Square", "Diamond", "Star"})
            v.push_back(Padded(s, 7));
        return v;
    }();
    return t;
}
// Entry 1 "Default" becomes -1, 2 "Blank" 0, 3 "Solid" 1, and so on up to 7 "Dash Dot" 5.
std::int32_t LineCode(std::int32_t k) { return k - 2; }
// Entry 1 "Default" becomes -1, entries 2 to 7 ("Delta" to "Diamond") become 1 to 6, and entry 8
// "Star" becomes 8. The codes 0 and 7 are not produced, so the list cannot be extended by simple
// counting.
std::int32_t MarkerCode(std::int32_t k) { return k == 1 ? -1 : k == 8 ? 8 : k - 1; }

// ---------------------------------------------------------------- one handler's run

// The status rule of every handler: a step that answers -1 (the field is not in the dialog) is
// passed over; the first positive answer ends the handler with status 1.
class Steps {
public:
    // Clears the caller's status at once and keeps a reference to it, so the caller's variable
    // must live as long as this object.
    explicit Steps(std::int32_t& status) : status_(status) { status_ = 0; }
    // False when the handler must end.
    bool operator()(std::int32_t step) {
        // The positive answers 1, 2 and 3 all become status 1. Status is not set back to 0 by a
        // later good step, so the handlers chain calls with && to stop at the first failure.
        if (step > 0) status_ = 1;
        return step <= 0;
    }

private:
    std::int32_t& status_;
};

// An answer of 3, a stored value outside the list, is positive like a failed put and therefore
// ends the handler that is showing the dialog.
std::int32_t ShowAlt(std::string_view field, std::string_view key, const Alternatives& a) {
    std::int32_t st = 0;
    DAPALT(field, key, a.shift, static_cast<std::int32_t>(a.texts.size()), a.texts.data(), st);
    return st;
}
// Stores the matched alternative; index receives the match (0 when the field was not read).
std::int32_t StoreAlt(std::string_view field, std::string_view key, const Alternatives& a,
                      std::int32_t& index) {
    // The index is cleared on any answer but 0, so a caller may test index == 2 or index > 0
    // without looking at the status again: an absent field cannot pass for a match.
    std::int32_t st = 0;
    index = 0;
    DAACCA(field, key, a.shift, static_cast<std::int32_t>(a.texts.size()), a.texts.data(), index, st);
    if (st != 0) index = 0;
    return st;
}
// For callers that need the status but not which alternative was chosen.
std::int32_t StoreAlt(std::string_view field, std::string_view key, const Alternatives& a) {
    std::int32_t index = 0;
    return StoreAlt(field, key, a, index);
}

std::int32_t ShowLogical(std::string_view field, std::string_view key) {
    std::int32_t st = 0;
    DAUPDL(field, key, st);
    return st;
}
std::int32_t StoreLogical(std::string_view field, std::string_view key) {
    std::int32_t value = 0, st = 0;
    DAACCL(field, key, value, st);
    return st;
}
std::int32_t ShowInt(std::string_view field, std::string_view key) {
    std::int32_t st = 0;
    DAUPDI(field, key, st);
    return st;
}
// When the field is not in the dialog, value keeps what the caller put in it, because Store
// returns before clearing it. PrintAccept depends on this for its page heights. A failed read
// leaves 0.
std::int32_t StoreInt(std::string_view field, std::string_view key, std::int32_t& value) {
    std::int32_t st = 0;
    DAACCI(field, key, value, st);
    return st;
}
std::int32_t StoreInt(std::string_view field, std::string_view key) {
    std::int32_t value = 0;
    return StoreInt(field, key, value);
}
std::int32_t ShowReal(std::string_view field, std::string_view key) {
    std::int32_t st = 0;
    DAUPDR(field, key, st);
    return st;
}
std::int32_t StoreReal(std::string_view field, std::string_view key) {
    float value = 0.0f;
    std::int32_t st = 0;
    DAACCR(field, key, value, st);
    return st;
}
std::int32_t ShowDouble(std::string_view field, std::string_view key) {
    std::int32_t st = 0;
    DAUPDD(field, key, st);
    return st;
}
// The double, and its real copy under the same key once the double was stored.
std::int32_t StoreDoubleAndReal(std::string_view field, std::string_view key) {
    // The same key exists in the double and in the real table, and both must hold the same number.
    // The real is written only after the double was stored, so an absent field or a failed read
    // changes neither.
    double value = 0.0;
    std::int32_t st = 0;
    DAACCD(field, key, value, st);
    if (st == 0) DACHRC(key, static_cast<float>(value));
    return st;
}
std::int32_t ShowText(std::string_view field, std::string_view key) {
    std::int32_t st = 0;
    DAUPDT(field, key, st);
    return st;
}
// The buffer has the 80 characters in which a text setting is stored, so nothing typed beyond them
// reaches the setting.
std::int32_t StoreText(std::string_view field, std::string_view key) {
    std::string value(80, ' ');
    std::int32_t st = 0;
    DAACCT(field, key, value, st);
    return st;
}

// ---------------------------------------------------------------- device fields

struct DeviceKind {
    const char* list;        // the display manager's list action
    const char* make_default;
    // Sizes the arrays handed to the display manager in Devices and bounds the count that comes
    // back.
    std::int32_t room;
    std::size_t text_length;   // of the accepted text
    const char* available;
    const char* transferred;
};
const DeviceKind kDisplays = {"DISPLAY-LIST", "DISPLAY-DEFAULT", 50, 20,
                              "No. of screen devices available is  : $$$$$",
                              "No. of screen devices transferred is: $$$$$"};
const DeviceKind kHardcopies = {"HARDCOPY-LIST", "HARDCOPY-DEFAULT", 10, 80,
                                "No. of plot formats available is  : $$$$$",
                                "No. of plot formats transferred is: $$$$$"};

struct DeviceList {
    std::vector<std::string> names;
    std::vector<std::int32_t> codes;
    std::int32_t count = 0;
};
// The display manager's list; false when it holds more devices than the room.
bool Devices(const DeviceKind& kind, DeviceList& list) {
    // Every name gets 20 characters before the call because the service fills texts in the length
    // the caller gives them. FillDevices relies on the same width when it joins the names.
    list.names.assign(static_cast<std::size_t>(kind.room), std::string(20, ' '));
    list.codes.assign(static_cast<std::size_t>(kind.room), 0);
    std::int32_t st = 0;
    DaAskDevices(kind.list, list.names.data(), list.codes.data(), kind.room, list.count, st);
    // The count comes from an installed service and is used as a loop bound on these arrays, so it
    // is held between 0 and the room.
    list.count = std::clamp(list.count, 0, kind.room);
    return st >= 0;
}

// Translates the stored device code into a name for the field. An absent key leaves the code at 0,
// and a code the display manager answers with a negative status is shown as "UNKNOWN" instead of
// failing the dialog.
std::int32_t ShowDevice(std::string_view field, std::string_view key) {
    if (!FieldExists(field)) return -1;
    std::int32_t code = 0, count = 0, st = 0;
    DAGEIC(key, code);
    std::string name(20, ' ');
    DaAskDevices("DEVICE-NAME", &name, &code, 1, count, st);
    if (st < 0) name = Padded("UNKNOWN", 20);
    XSPTXT(field, Trimmed(name), st);
    return st != 0 ? 2 : 0;
}

std::int32_t FillDevices(std::string_view field, const DeviceKind& kind) {
    DeviceList list;
    // A list that does not fit in the room fails the whole fill; no partial list is put into the
    // field.
    if (!Devices(kind, list)) return 1;
    std::string texts;
    // The names are joined without separators, so item i starts at character 20 * i. Three devices
    // give 60 characters, which XSPTVC divides again by the width 20 passed to it.
    for (std::int32_t i = 0; i < list.count; ++i) texts += list.names[static_cast<std::size_t>(i)];
    std::int32_t out = 0, st = 0;
    XSPTVC(field, texts, list.count, out, st, 20);
    // The answer -3 brings a severity 2 message with the number available and the number
    // transferred. The step still answers 0, so the dialog goes on with the shorter list.
    if (st == -3) {
        MSGPUT(kind.available);
        MSGFIN(list.count);
        MSGPUT(kind.transferred);
        MSGFIN(out);
        MSGUSE(2);
    }
    return 0;
}

// Turns the accepted name back into a code: the device list is asked for afresh, the name matched
// against it, and the code at the matching place stored. An unreadable field, a list beyond the
// room or a name without a match answers 1 and leaves the setting as it was.
std::int32_t StoreDevice(std::string_view field, std::string_view key, const DeviceKind& kind) {
    if (!FieldExists(field)) return -1;
    std::string text(kind.text_length, ' ');
    std::int32_t st = 0;
    XSGTXT(field, text, st);
    if (st != 0) return 1;
    DeviceList list;
    if (!Devices(kind, list)) return 1;
    // TXTMCH counts matches from 1, hence k - 1 below; 0 or less means no match that could be
    // used.
    const std::int32_t k = TXTMCH(text, list.names.data(), list.count);
    if (k <= 0) return 1;
    std::int32_t code = list.codes[static_cast<std::size_t>(k - 1)], count = 0;
    // The setting is changed first, then the display manager is told to make the same device its
    // default, so that the running session follows the setting.
    DACHIC(key, code);
    std::string name(20, ' ');
    DaAskDevices(kind.make_default, &name, &code, 1, count, st);   // its status is not examined
    return 0;
}

// ---------------------------------------------------------------- messages

void HandlerIllegal(std::string_view handler, std::string_view action, std::int32_t& status) {
    // The severity 5 message is the whole report: status goes back as 0, unlike DACSET itself,
    // which answers 1 for a code it cannot route.
    MSGPUT("Callback to S/R " + std::string(handler) + " is illegal. Action code:");
    MSGPUT(action);
    MSGUSE(5);
    status = 0;
}

// ---------------------------------------------------------------- rules between settings

// Settings each within its own bounds can together leave nothing a graph can be drawn in: a
// logarithmic axis between fixed limits that are reversed or not positive, a workstation window
// whose borders are crossed. An accept that would store such a pair is refused before it stores
// anything (the dialog's values read first, the stored ones standing in for fields the dialog
// does not bring); DAVOUT resets such a pair in a model file that already holds one.

// The value an alternative setting will have: the field's match, else the stored value.
std::int32_t AltAfter(std::string_view field, std::string_view key, const Alternatives& a) {
    // Looks ahead without storing. A field that is absent, unreadable or without a match yields
    // the stored value; in the last two cases the store step that follows the check meets the same
    // failure and ends the handler.
    std::int32_t value = 0;
    DAGEIC(key, value);
    if (!FieldExists(field)) return value;
    std::string text(80, ' ');
    std::int32_t st = 0;
    XSGSTR(field, text, st);
    if (st != 0) return value;
    const std::int32_t k = TXTMCH(text, a.texts.data(), static_cast<std::int32_t>(a.texts.size()));
    // Gives the code as it would be stored, not the place in the list: "Fixed" is place 2 of
    // AxisLimits, and 2 - 1 = 1.
    return k > 0 ? k - a.shift : value;
}
// The typed limit if the field can be read, else the stored one. Nothing is stored here, so the
// axis rule can be tested on the pair of limits before either changes.
double DoubleAfter(std::string_view field, std::string_view key) {
    double value = 0.0;
    DAGEDC(key, value);
    double typed = 0.0;
    std::int32_t st = 0;
    if (FieldExists(field)) XSGDBL(field, typed, st);
    return FieldExists(field) && st == 0 ? typed : value;
}
// As DoubleAfter, for integers; the display accept uses it for the four window borders.
std::int32_t IntAfter(std::string_view field, std::string_view key) {
    std::int32_t value = 0;
    DAGEIC(key, value);
    std::int32_t typed = 0, st = 0;
    if (FieldExists(field)) XSGINT(field, typed, st);
    return FieldExists(field) && st == 0 ? typed : value;
}

// A logarithmic axis between fixed limits needs them positive and the lower below the upper.
bool AxisDrawable(std::int32_t fixed, double min, double max, std::int32_t loglin) {
    // Only stored codes 1 (fixed) and 2 (logarithmic) together bring the test of the limits. 0.1
    // to 100 passes, 0 to 100 fails, and so does 10 to 10. The upper limit needs no test of its
    // own, being above a positive lower one. A linear axis or free limits pass with any numbers.
    return !(fixed == 1 && loglin == 2) || (min > 0 && min < max);
}
// Only puts the text together. The caller adds its own closing sentence and issues the message
// with MSGUSE, since the accept and DAVOUT use different endings and severities.
void SayAxisRule(char axis, double min, double max) {
    MSGPUT("A logarithmic axis needs positive fixed limits, the lower below the upper:");
    MSGPUT(std::string("the ") + axis + " axis has");
    MSGADP(1, min);
    MSGATX(1, "and");
    MSGADP(1, max);
    MSGATX(0, ".");
}

// The bounds of the Set dialogs' fields (set.men), which DAVOUT applies to a model file.
constexpr std::int32_t kWindowWidth = 120, kWindowHeight = 100;
// Lowest and highest allowed value, both ends included. DAVOUT's messages spell the same bounds
// out as text, so a change here needs a change there.
constexpr float kFontMm[2] = {0.5f, 6.0f}, kFontFactor[2] = {0.25f, 3.0f};
constexpr double kMostMarkerSize = 10.0;

// Compares the order of the borders only; equal borders fail, as left 60 with right 60. The outer
// bounds are tested separately in DAVOUT.
bool WindowDrawable(std::int32_t left, std::int32_t right, std::int32_t bottom, std::int32_t top) {
    return left < right && bottom < top;
}
// Like SayAxisRule it leaves the message open: the caller adds the consequence and calls MSGUSE.
void SayWindowRule(std::int32_t left, std::int32_t right, std::int32_t bottom, std::int32_t top) {
    MSGPUT("The workstation window's left border must lie left of its right border and its");
    MSGPUT("bottom border below its top border (left " + std::to_string(left) + ", right " +
           std::to_string(right) + ", bottom " + std::to_string(bottom) + ", top " + std::to_string(top) + ").");
}

// ---------------------------------------------------------------- axes

struct AxisKeys {
    const char* handler;
    const char* upd;
    const char* acc;
    // Besides naming the dialog field, its first letter names the axis in SayAxisRule: "Xmin"
    // gives X.
    const char* min_field;
    const char* max_field;
    const char* dec;
    const char* fix;
    // This key and the one for the upper limit stand in both the double and the real table, which
    // are written and reset together.
    const char* min;
    const char* max;
    const char* loglin;
    // One key used in two tables: as an integer it holds the choice default or specified, as a
    // text the title itself.
    const char* title;
};
// DACSGX, DACSGY and DACSGZ take their row by position 0, 1 and 2, so the order is fixed. DAVOUT
// walks over all rows.
const AxisKeys kAxes[] = {
    {"DACSGX", "Set+Gra+Xax+Upd", "Set+Gra+Xax+Acc", "Xmin", "Xmax", "GRA X DEC-FO", "GRA X FIX/FR",
     "GRA X MIN", "GRA X MAX", "GRA X LOGLIN", "GRA X TITLE"},
    {"DACSGY", "Set+Gra+Yax+Upd", "Set+Gra+Yax+Acc", "Ymin", "Ymax", "GRA Y DEC-FO", "GRA Y FIX/FR",
     "GRA Y MIN", "GRA Y MAX", "GRA Y LOGLIN", "GRA Y TITLE"},
    {"DACSGZ", "Set+Gra+Zax+Upd", "Set+Gra+Zax+Acc", "Zmin", "Zmax", "GRA Z DEC-FO", "GRA Z FIX/FR",
     "GRA Z MIN", "GRA Z MAX", "GRA Z LOGLIN", "GRA Z TITLE"},
};

// The one handler behind the three axis dialogs; the row a supplies the action codes, fields and
// keys in which they differ.
void Axis(const AxisKeys& a, std::string_view action, std::int32_t& status) {
    Steps step(status);
    if (CodeIs(action, a.upd)) {
        step(ShowAlt("Limit", a.fix, AxisLimits())) && step(ShowDouble(a.min_field, a.min)) &&
            step(ShowDouble(a.max_field, a.max)) && step(ShowAlt("Spac", a.loglin, AxisSpacing())) &&
            step(ShowAlt("TitTyp", a.title, AxisTitle())) && step(ShowText("Title", a.title)) &&
            step(ShowAlt("Format", a.dec, AxisFormat()));
    } else if (CodeIs(action, a.acc)) {
        // All four values of the rule are gathered before the first store. A dialog that brings
        // only a new spacing is thus tested against the stored limits: changing to logarithmic
        // with stored fixed limits 0 and 10 is refused.
        const std::int32_t fixed = AltAfter("Limit", a.fix, AxisLimits());
        const double min = DoubleAfter(a.min_field, a.min), max = DoubleAfter(a.max_field, a.max);
        if (!AxisDrawable(fixed, min, max, AltAfter("Spac", a.loglin, AxisSpacing()))) {
            SayAxisRule(a.min_field[0], min, max);
            MSGPUT("The axis options are not changed.");
            MSGUSE(2);
            // The assignment is cast to void so that setting the status and leaving fit in one
            // statement of a void function.
            return void(status = 1);
        }
        std::int32_t limit = 0, title = 0;
        if (!step(StoreAlt("Limit", a.fix, AxisLimits(), limit))) return;
        // Here limit is the match number, so 2 is "Fixed", while the stored code is 1. With "Free"
        // the limit fields are passed over and the stored limits stay for a later return to fixed
        // ones.
        if (limit == 2 && !(step(StoreDoubleAndReal(a.min_field, a.min)) &&
                            step(StoreDoubleAndReal(a.max_field, a.max))))
            return;
        if (!step(StoreAlt("Spac", a.loglin, AxisSpacing()))) return;
        if (!step(StoreAlt("TitTyp", a.title, AxisTitle(), title))) return;
        // The title text is stored only with "Specified" (match 2); with "Default" an earlier text
        // remains under the key.
        if (title == 2 && !step(StoreText("Title", a.title))) return;
        step(StoreAlt("Format", a.dec, AxisFormat()));
    } else {
        HandlerIllegal(a.handler, action, status);
    }
}

// ---------------------------------------------------------------- print

std::int32_t LineWidth(std::int32_t orientation) {
    // Any code other than 2 and 3 counts as landscape, so an unset orientation of 0 also gives a
    // usable width of 131.
    return orientation == 2 ? 79 : orientation == 3 ? 1310 : 131;
}

// Sizes the destination (looked up, or defined when new; statuses not examined).
void SizeDestination(std::string_view name, std::int32_t kind, std::int32_t page_length,
                     std::int32_t orientation) {
    // PTDDST supplies the position that PTDSIZ then needs. The kinds passed in by PrintAccept are
    // 1 for the screen, 0 for the file and 2 for the CSV file.
    std::int32_t position = 0;
    int st = 0;
    PTDDST(name, 0, kind, position, st);
    PTDSIZ(position, page_length, LineWidth(orientation), st);
}

// A file prefix or name is kept in 80 characters: a longer one would name another file than
// the one typed. Refused, with its field's name.
bool TooLong(std::string_view field, std::string_view what) {
    // The field is read into 256 characters so that text beyond the 80th can be seen at all. A
    // field that cannot be read answers false, leaving that failure to the store step that
    // follows.
    if (!FieldExists(field)) return false;
    std::string text(256, ' ');
    std::int32_t st = 0;
    XSGTXT(field, text, st);
    if (st != 0 || Trimmed(text).size() <= 80) return false;
    MSGPUT("The print file " + std::string(what) + " is longer than 80 characters:");
    MSGPUT(Trimmed(text));
    MSGPUT("The print options are not changed further");
    MSGUSE(2);
    return true;
}

// The print settings a refused SET PRINT puts back: it changes nothing.
struct PrintSettings {
    // The constructor and Restore walk these keys by the same index, and ints has five places; a
    // key added here needs the array and both loops enlarged.
    static constexpr const char* kInts[] = {"PRINT DESTIN", "PRINT ORIENT", "PRINT SCR-HE", "PRINT PAG-HE",
                                            "FIL PRT STAT"};
    static constexpr const char* kTexts[] = {"FIL PRT PRFX", "FIL PRT NAME"};
    std::int32_t ints[5] = {};
    std::string texts[2];
    std::int32_t file_choice = 0;
    // Takes its copy at construction, so the object must be made before PrintAccept stores its
    // first value.
    PrintSettings() {
        for (int i = 0; i < 5; ++i) DAGEIC(kInts[i], ints[i]);
        for (int i = 0; i < 2; ++i) {
            texts[i].assign(256, ' ');
            DAGETC(kTexts[i], texts[i]);
        }
        // The remembered choice belongs with the prefix and name: putting back the settings
        // without it would let a later accept compare against the wrong destination's file.
        file_choice = set.file_choice;
    }
    void Restore() const {
        for (int i = 0; i < 5; ++i) DACHIC(kInts[i], ints[i]);
        for (int i = 0; i < 2; ++i) DACHTC(kTexts[i], Trimmed(texts[i]));
        set.file_choice = file_choice;
    }
};

// Stores destination, orientation and heights, sizes the destinations, then checks and stores
// prefix and name, and last switches the output. Settings change along the way, so a return with
// status 1 can leave them half changed; DACSPR puts them back from its PrintSettings copy.
void PrintAccept(std::int32_t& status) {
    Steps step(status);
    std::int32_t old = 0, chosen = 0, orientation = 0, screen = 0, page = 0;
    DAGEIC("PRINT DESTIN", old);
    DAGEIC("PRINT ORIENT", orientation);
    DAGEIC("PRINT SCR-HE", screen);
    DAGEIC("PRINT PAG-HE", page);
    // The stored values are the starting point, so that a field missing from the dialog leaves its
    // part of the choice as it is.
    chosen = old;
    std::int32_t index = 0;
    if (!step(StoreAlt("Dest", "PRINT DESTIN", PrintDestin(), index))) return;
    // An index of 0 means the field was not in the dialog; the destination then stays the old one.
    if (index > 0) chosen = index;
    if (!step(StoreAlt("Page", "PRINT ORIENT", PrintOrient(), index))) return;
    if (index > 0) orientation = index;
    if (!(step(StoreInt("Nline", "PRINT SCR-HE", screen)) && step(StoreInt("Pline", "PRINT PAG-HE", page))))
        return;

    const bool file = chosen == 2 || chosen == 3;
    const char* name = chosen == 3 ? "CSVFILE" : chosen == 2 ? "FILE" : "SCREEN";
    const std::int32_t kind = chosen == 3 ? 2 : chosen == 2 ? 0 : 1;
    // When the destination does not change, the stored prefix and name already belong to it.
    // Without this line the first accept of a run, with file_choice still 0, would close and open
    // an unchanged file again.
    if (file && chosen == old) set.file_choice = chosen;
    // The CSV destination is defined with its unit from the settings first, because
    // SizeDestination passes unit 0 when it looks the destination up.
    if (chosen == 3) {
        std::int32_t unit = 0, position = 0;
        int st = 0;
        DAGEIC("FIL PRT UNIT", unit);
        PTDDST("CSVFILE", unit, 2, position, st);
    }
    // The screen is sized on every accept, also when output goes to a file, so its new height and
    // width hold when the user returns to it.
    SizeDestination("SCREEN", 1, screen, orientation);

    // The old texts must be fetched before the stores below overwrite them; they decide later
    // whether the file is still the same.
    std::string old_prefix(256, ' '), old_name(256, ' ');
    DAGETC("FIL PRT PRFX", old_prefix);
    DAGETC("FIL PRT NAME", old_name);
    // Both lengths are checked before either text is stored, so a good prefix is not stored
    // together with a refused name.
    if (TooLong("Prfx", "prefix") || TooLong("Name", "name")) return void(status = 1);
    std::string new_prefix(256, ' '), new_name(256, ' ');
    std::int32_t st = 0;
    DAACCT("Prfx", "FIL PRT PRFX", new_prefix, st);
    // The -1 of an absent field passes step, as in the other handlers; a failed read sets status 1
    // and ends the accept.
    if (!step(st)) return;
    DAACCT("Name", "FIL PRT NAME", new_name, st);
    if (!step(st)) return;
    // A print file needs a name: a prefix alone (a folder) names no file.
    std::string stored_name(256, ' ');
    // The name is read back from the store because new_name stays blank when the dialog has no
    // name field.
    DAGETC("FIL PRT NAME", stored_name);
    if (Trimmed(stored_name).empty()) {
        std::string stored_prefix(256, ' ');
        DAGETC("FIL PRT PRFX", stored_prefix);
        MSGPUT("The print file has no name (its prefix is \"" + std::string(Trimmed(stored_prefix)) +
               "\"): a print file needs one.");
        MSGPUT("The print settings are not changed.");
        MSGUSE(2);
        return void(status = 1);
    }

    // A value of 0 means that no print file is assigned; a positive number is the one PTCDST needs
    // to close it.
    std::int32_t selected = 0;   // the destination number of the print file in use
    DAGEIC("FIL PRT STAT", selected);
    if (!file) {
        std::int32_t position = 0;
        int pst = 0;
        PTSDST("SCREEN", position, pst);
        if (pst != 0) return void(status = 1);
        // FIL PRT STAT and file_choice are left alone here. A file in use therefore stays
        // assigned, and a later return to the same destination and name goes on with it.
        DACHIC("PRINT DESTIN", 1);
    } else {
        // Works on copies because the comparison ignores case, while the file itself is opened
        // under the name as typed.
        std::string a = old_prefix, b = new_prefix, c = old_name, d = new_name;
        for (std::string* t : {&a, &b, &c, &d}) UPCASE(*t);
        const bool same = Trimmed(a) == Trimmed(b) && Trimmed(c) == Trimmed(d);
        std::string prefix(80, ' '), file_name(80, ' ');
        DAGETC("FIL PRT PRFX", prefix);
        DAGETC("FIL PRT NAME", file_name);
        int pst = 0;
        // With the same file and selected 4, nothing is closed or opened and the file is just
        // selected again. With another name, 4 is closed, selected becomes 0 and the new file is
        // opened. With the same name but selected 0, the file is opened without a close.
        const bool assign = !(same && set.file_choice == chosen) || selected == 0;
        if (!(same && set.file_choice == chosen) && selected > 0) {
            // The old file is closed before the new one is opened; if the close fails, the accept
            // ends there and no second file is assigned.
            PTCDST(0, selected, pst);
            if (pst != 0) return void(status = 1);
            selected = 0;
        }
        if (assign) {
            PTODST(name, Trimmed(prefix), Trimmed(file_name), pst);
            if (pst != 0) return void(status = 1);
        }
        PTSDST(name, selected, pst);
        if (pst != 0) return void(status = 1);
        // The number left by PTSDST is kept in the settings, because the next accept needs it to
        // close this file. The destination is changed only now, after each of the calls above has
        // succeeded.
        DACHIC("FIL PRT STAT", selected);
        DACHIC("PRINT DESTIN", chosen);
    }
    // The CSV file gets a page length of 100000 in place of a setting; the file takes the page
    // height and the screen the screen height.
    SizeDestination(name, kind, chosen == 3 ? 100000 : chosen == 2 ? page : screen, orientation);
    if (file) set.file_choice = chosen;
    status = 0;
}

}  // namespace

// ---------------------------------------------------------------- dialog field operations

namespace {

// The shape every show shares: the field must exist; the setting read, then put (2 when the
// put fails).
template <typename T, typename Read, typename Put>
void Show(std::string_view field, std::string_view key, T value, Read read, Put put, std::int32_t& status) {
    if (!FieldExists(field)) return void(status = -1);
    // An absent key leaves value at what the caller passed in, so the field then shows 0 or
    // blanks.
    read(key, value);
    std::int32_t st = 0;
    put(field, value, st);
    status = st != 0 ? 2 : 0;
}

// The shape every store shares: the field must exist; value cleared, read, then stored
// (1 no value, 2 another failed read; nothing stored).
template <typename T, typename Get, typename Change>
void Store(std::string_view field, std::string_view key, T& value, const T& cleared, Get get, Change change,
           std::int32_t& status) {
    // Leaves value untouched when the field is absent; callers that preset it with the stored
    // setting count on that.
    if (!FieldExists(field)) return void(status = -1);
    // Clearing comes before the read, so a failed read does not leave the caller's earlier value
    // looking like an answer.
    value = cleared;
    std::int32_t st = 0;
    get(field, value, st);
    if (st != 0) return void(status = st == 1 ? 1 : 2);
    change(key, value);
    status = 0;
}

}  // namespace

// The setting holds 1 for true, but the field is given -1; any stored value other than 1 is shown
// as false.
void DAUPDL(std::string_view field, std::string_view key, std::int32_t& status) {
    Show(field, key, std::int32_t{0}, [](std::string_view k, std::int32_t& v) { DAGEIC(k, v); },
         [](std::string_view f, std::int32_t v, std::int32_t& st) { XSPLOG(f, v == 1 ? -1 : 0, st); }, status);
}

void DAACCL(std::string_view field, std::string_view key, std::int32_t& value, std::int32_t& status) {
    Store(field, key, value, 0,
          [](std::string_view f, std::int32_t& v, std::int32_t& st) {
              XSGLOG(f, v, st);
              // Only the lowest bit decides: the field's -1 has it set and becomes 1, while 0
              // stays 0. This undoes the -1 that DAUPDL puts.
              v = (v & 1) != 0 ? 1 : 0;
          },
          [](std::string_view k, std::int32_t v) { DACHIC(k, v); }, status);
}

void DAUPDI(std::string_view field, std::string_view key, std::int32_t& status) {
    Show(field, key, std::int32_t{0}, [](std::string_view k, std::int32_t& v) { DAGEIC(k, v); },
         [](std::string_view f, std::int32_t v, std::int32_t& st) { XSPINT(f, v, st); }, status);
}

void DAACCI(std::string_view field, std::string_view key, std::int32_t& value, std::int32_t& status) {
    Store(field, key, value, 0, [](std::string_view f, std::int32_t& v, std::int32_t& st) { XSGINT(f, v, st); },
          [](std::string_view k, std::int32_t v) { DACHIC(k, v); }, status);
}

void DAUPDD(std::string_view field, std::string_view key, std::int32_t& status) {
    Show(field, key, 0.0, [](std::string_view k, double& v) { DAGEDC(k, v); },
         [](std::string_view f, double v, std::int32_t& st) { XSPDBL(f, v, st); }, status);
}

void DAACCD(std::string_view field, std::string_view key, double& value, std::int32_t& status) {
    Store(field, key, value, 0.0, [](std::string_view f, double& v, std::int32_t& st) { XSGDBL(f, v, st); },
          [](std::string_view k, double v) { DACHDC(k, v); }, status);
}

// Trailing blanks of the 80-character setting are cut before the put, so the field receives only
// the text itself.
void DAUPDT(std::string_view field, std::string_view key, std::int32_t& status) {
    Show(field, key, std::string(80, ' '), [](std::string_view k, std::string& v) { DAGETC(k, v); },
         [](std::string_view f, const std::string& v, std::int32_t& st) { XSPTXT(f, Trimmed(v), st); }, status);
}

// The blanks that clear value have its length on entry, and the field is read in that length. The
// caller's string must therefore be sized beforehand; an empty one has no room for text.
void DAACCT(std::string_view field, std::string_view key, std::string& value, std::int32_t& status) {
    Store(field, key, value, std::string(value.size(), ' '),
          [](std::string_view f, std::string& v, std::int32_t& st) { XSGTXT(f, v, st); },
          [](std::string_view k, const std::string& v) { DACHTC(k, v); }, status);
}

// ---------------------------------------------------------------- the handlers

void DACSDI(std::string_view action, std::int32_t& status) {
    Steps step(status);
    if (CodeIs(action, "Set+Dis+Upd")) {
        step(ShowLogical("Colour", "DISP COLOUR")) && step(ShowAlt("Dest", "DISP DESTINA", DispDestina())) &&
            step(ShowDevice("Devic", "DISP DEVICE")) && step(ShowInt("Left", "DISP WI LEFT")) &&
            step(ShowInt("Right", "DISP WI RIGH")) && step(ShowInt("Bottom", "DISP WI BOTT")) &&
            step(ShowInt("Top", "DISP WI TOP"));
    } else if (CodeIs(action, "Set+Dis+Dev+Fil")) {
        step(FillDevices("Devic", kDisplays));
    } else if (CodeIs(action, "Set+Dis+Acc")) {
        // The borders are tested as a set with stored values standing in. If only Left is typed as
        // 90 while the stored Right is 80, the dialog is refused, though 90 alone would be a valid
        // border.
        const std::int32_t left = IntAfter("Left", "DISP WI LEFT"), right = IntAfter("Right", "DISP WI RIGH"),
                           bottom = IntAfter("Bottom", "DISP WI BOTT"), top = IntAfter("Top", "DISP WI TOP");
        if (!WindowDrawable(left, right, bottom, top)) {
            SayWindowRule(left, right, bottom, top);
            MSGPUT("The display options are not changed.");
            MSGUSE(2);
            return void(status = 1);
        }
        // From here each field is stored as it is read. If the device fails, colour and
        // destination stay changed and the window borders are not reached.
        step(StoreLogical("Colour", "DISP COLOUR")) && step(StoreAlt("Dest", "DISP DESTINA", DispDestina())) &&
            step(StoreDevice("Devic", "DISP DEVICE", kDisplays)) && step(StoreInt("Left", "DISP WI LEFT")) &&
            step(StoreInt("Right", "DISP WI RIGH")) && step(StoreInt("Bottom", "DISP WI BOTT")) &&
            step(StoreInt("Top", "DISP WI TOP"));
    } else {
        HandlerIllegal("DACSDI", action, status);
    }
}

void DACSDR(std::string_view action, std::int32_t& status) {
    Steps step(status);
    if (CodeIs(action, "Set+Dra+Upd")) {
        step(ShowLogical("Grid", "DRAW GRID")) && step(ShowLogical("Frame", "DRAW FRAME")) &&
            step(ShowAlt("Char", "DRAW CHARACT", DrawCharact())) && step(ShowAlt("Font", "DRAW FONT", DrawFont())) &&
            step(ShowAlt("Size", "DRAW FONT SZ", DrawFontSize())) && step(ShowReal("Smm", "DRAW FONT MM")) &&
            step(ShowReal("Sfa", "DRAW FONT FA"));
    } else if (CodeIs(action, "Set+Dra+Acc")) {
        std::int32_t size = 0;
        if (!(step(StoreLogical("Grid", "DRAW GRID")) && step(StoreLogical("Frame", "DRAW FRAME")) &&
              step(StoreAlt("Char", "DRAW CHARACT", DrawCharact())) &&
              step(StoreAlt("Font", "DRAW FONT", DrawFont())) &&
              step(StoreAlt("Size", "DRAW FONT SZ", DrawFontSize(), size))))
            return;
        // Size 1 "Absolute" stores the width in mm, anything else the factor. That includes 0,
        // when the dialog has no size field. The other of the two settings keeps its value.
        step(size == 1 ? StoreReal("Smm", "DRAW FONT MM") : StoreReal("Sfa", "DRAW FONT FA"));
    } else {
        HandlerIllegal("DACSDR", action, status);
    }
}

void DACSGH(std::string_view action, std::int32_t& status) {
    Steps step(status);
    if (CodeIs(action, "Set+Gra+His+Upd")) {
        step(ShowInt("Col", "GRA HIS COLU")) && step(ShowAlt("Fill", "GRA HIS FILL", Filling()));
    } else if (CodeIs(action, "Set+Gra+His+Acc")) {
        step(StoreInt("Col", "GRA HIS COLU")) && step(StoreAlt("Fill", "GRA HIS FILL", Filling()));
    } else {
        HandlerIllegal("DACSGH", action, status);
    }
}

// The dialog shows one line and one marker at a time, while the types are stored in arrays with an
// element for each number. The state in set remembers which number and type were handled last, and
// both lambdas report through step, so they can be chained with it.
void DACSGL(std::string_view action, std::int32_t& status) {
    Steps step(status);
    // A line or marker number and its type: shown from the remembered numbers; accepted into
    // them, the type's code put at that position of the array.
    const auto show = [&](const char* number_field, std::int32_t number, const char* type_field,
                          const std::vector<std::string>& types, std::int32_t entry) {
        std::int32_t st = 0;
        if (FieldExists(number_field)) {
            XSPINT(number_field, number, st);
            if (!step(st != 0 ? 2 : 0)) return false;
        }
        if (FieldExists(type_field)) {
            // Both lists are sent in 9 characters, so the 7-character marker names are padded
            // further here.
            XSPTXT(type_field, Padded(types[static_cast<std::size_t>(entry - 1)], 9), st);
            if (!step(st != 0 ? 2 : 0)) return false;
        }
        return true;
    };
    const auto store = [&](const char* number_field, std::int32_t& number, const char* type_field,
                           const std::vector<std::string>& types, std::int32_t& entry,
                           std::int32_t (*code)(std::int32_t), const char* key) {
        std::int32_t st = 0;
        if (FieldExists(number_field)) {
            std::int32_t value = 0;
            XSGINT(number_field, value, st);
            if (!step(st != 0 ? 1 : 0)) return false;
            // The number is remembered before the type is read; if the type then fails, the new
            // number stays while the old entry is kept.
            number = value;
        }
        if (FieldExists(type_field)) {
            std::string text(9, ' ');
            XSGTXT(type_field, text, st);
            if (!step(st != 0 ? 1 : 0)) return false;
            // The match counts from 1 and is both the remembered entry and the input of the code
            // function.
            const std::int32_t k = TXTMCH(text, types.data(), static_cast<std::int32_t>(types.size()));
            if (!step(k <= 0 ? 1 : 0)) return false;
            entry = k;
            const std::int32_t value = code(k);
            // Number 3 with "Dashed" matches entry 6, LineCode gives 4, and 4 goes to element 3 of
            // GRA LIN L-TY. A number beyond the stored elements is appended after the last one, so
            // the array has no gaps.
            DAPUIA(key, 1, &value, number, st);   // its status is not examined
        }
        return true;
    };
    if (CodeIs(action, "Set+Gra+LOp+Upd")) {
        step(ShowLogical("Marker", "GRA LIN MARK")) && step(ShowDouble("MSiz", "GRA LIN M-SI")) &&
            show("LLiNo", set.line_number, "LType", LineTypes(), set.line_entry) &&
            show("MLiNo", set.marker_number, "MType", MarkerTypes(), set.marker_entry);
    } else if (CodeIs(action, "Set+Gra+LOp+Acc")) {
        step(StoreLogical("Marker", "GRA LIN MARK")) && step(StoreDoubleAndReal("MSiz", "GRA LIN M-SI")) &&
            store("LLiNo", set.line_number, "LType", LineTypes(), set.line_entry, &LineCode, "GRA LIN L-TY") &&
            store("MLiNo", set.marker_number, "MType", MarkerTypes(), set.marker_entry, &MarkerCode,
                  "GRA LIN M-TY");
    } else {
        HandlerIllegal("DACSGL", action, status);
    }
}

void DACSGP(std::string_view action, std::int32_t& status) {
    Steps step(status);
    if (CodeIs(action, "Set+Gra+Pie+Upd")) {
        step(ShowAlt("Fill", "GRA PIE FILL", Filling())) && step(ShowAlt("Expl", "GRA PIE EXPL", PieExplode())) &&
            step(ShowText("SegNam", "GRA PIE SEGM")) && step(ShowAlt("LabVis", "GRA PIE LAB VIS", PieVisible())) &&
            step(ShowAlt("LabOri", "GRA PIE LAB ORI", PieOrient())) &&
            step(ShowAlt("LabVal", "GRA PIE LAB VAL", PieValue())) &&
            step(ShowAlt("LabPos", "GRA PIE LAB POS", PiePosition()));
    } else if (CodeIs(action, "Set+Gra+Pie+Acc")) {
        std::int32_t explode = 0;
        if (!(step(StoreAlt("Fill", "GRA PIE FILL", Filling())) &&
              step(StoreAlt("Expl", "GRA PIE EXPL", PieExplode(), explode))))
            return;
        // The segment name counts only with "Segment Name" (match 2); with "Off" or without the
        // field the stored name stays.
        if (explode == 2 && !step(StoreText("SegNam", "GRA PIE SEGM"))) return;
        step(StoreAlt("LabVis", "GRA PIE LAB VIS", PieVisible())) &&
            step(StoreAlt("LabOri", "GRA PIE LAB ORI", PieOrient())) &&
            step(StoreAlt("LabVal", "GRA PIE LAB VAL", PieValue())) &&
            step(StoreAlt("LabPos", "GRA PIE LAB POS", PiePosition()));
    } else {
        HandlerIllegal("DACSGP", action, status);
    }
}

void DACSGX(std::string_view action, std::int32_t& status) { Axis(kAxes[0], action, status); }
void DACSGY(std::string_view action, std::int32_t& status) { Axis(kAxes[1], action, status); }
void DACSGZ(std::string_view action, std::int32_t& status) { Axis(kAxes[2], action, status); }

// The plot file's prefix and name as they would be after the dialog: a field left out keeps the
// stored text.
std::string PlotFileText(std::string_view field, std::string_view key) {
    std::string text(256, ' ');
    // Starting at 1 sends an absent field the same way as a failed read: to the stored text.
    std::int32_t st = 1;
    if (FieldExists(field)) XSGTXT(field, text, st);
    if (st != 0) {
        // Blanks the buffer again, so nothing of a failed read can remain beside the stored text.
        text.assign(256, ' ');
        DAGETC(key, text);
    }
    return std::string(Trimmed(text));
}

// A plot file's whole name, its extension included, is kept in 72 characters, the same for
// every format: prefix and name together may have 67 (the longest extension has 5). Refused
// before anything is stored.
bool PlotFileTooLong() {
    // 72 - 5 leaves 67: a prefix of 40 characters with a name of 27 passes, with a name of 28 it
    // is refused.
    constexpr std::size_t kWhole = 72, kExtension = 5;
    // PlotFileText has cut trailing blanks, so the name follows the prefix directly and the size
    // counts only characters that end up in the file name.
    const std::string joined = PlotFileText("Prfx", "FIL PLO PRFX") + PlotFileText("Name", "FIL PLO NAME");
    if (joined.size() <= kWhole - kExtension) return false;
    MSGPUT("The plot file prefix and name have " + std::to_string(joined.size()) + " characters together:");
    MSGPUT(joined);
    MSGPUT("They may have at most " + std::to_string(kWhole - kExtension) + " (" + std::to_string(kWhole) +
           " with the extension).");
    MSGPUT("The plot options are not changed.");
    MSGUSE(2);
    return true;
}

void DACSPL(std::string_view action, std::int32_t& status) {
    Steps step(status);
    if (CodeIs(action, "Set+Plo+Upd")) {
        step(ShowLogical("Colour", "PLOT COLOUR")) && step(ShowDevice("Form", "PLOT DEVICE")) &&
            step(ShowAlt("Page", "PLOT PAGE-SI", PageSize())) && step(ShowText("Prfx", "FIL PLO PRFX")) &&
            step(ShowText("Name", "FIL PLO NAME"));
    } else if (CodeIs(action, "Set+Plo+For+Fil")) {
        step(FillDevices("Form", kHardcopies));
    } else if (CodeIs(action, "Set+Plo+Acc")) {
        // Must stay ahead of the stores, as the message promises unchanged plot options and
        // nothing here puts them back.
        if (PlotFileTooLong()) return void(status = 1);
        step(StoreLogical("Colour", "PLOT COLOUR")) && step(StoreDevice("Form", "PLOT DEVICE", kHardcopies)) &&
            step(StoreAlt("Page", "PLOT PAGE-SI", PageSize())) && step(StoreText("Prfx", "FIL PLO PRFX")) &&
            step(StoreText("Name", "FIL PLO NAME"));
    } else {
        HandlerIllegal("DACSPL", action, status);
    }
}

void DACSPR(std::string_view action, std::int32_t& status) {
    Steps step(status);
    if (CodeIs(action, "Set+Pri+Upd")) {
        step(ShowAlt("Dest", "PRINT DESTIN", PrintDestin())) && step(ShowAlt("Page", "PRINT ORIENT", PrintOrient())) &&
            step(ShowInt("Pline", "PRINT PAG-HE")) && step(ShowInt("Nline", "PRINT SCR-HE")) &&
            step(ShowText("Prfx", "FIL PRT PRFX")) && step(ShowText("Name", "FIL PRT NAME"));
    } else if (CodeIs(action, "Set+Pri+Acc")) {
        // The copy is taken before the accept, and any status but 0 puts it back. Other handlers
        // keep what was stored before a failure; this one undoes it.
        const PrintSettings before;
        PrintAccept(status);
        if (status != 0) before.Restore();
    } else {
        HandlerIllegal("DACSPR", action, status);
    }
}

// Serves two dialogs, the four title lines and the company name; DACSET routes both "Tit" and
// "Cmp" here, and the full code tells them apart.
void DACSTX(std::string_view action, std::int32_t& status) {
    Steps step(status);
    if (CodeIs(action, "Set+Tit+Upd")) {
        step(ShowText("Line1", "TITLE USER 1")) && step(ShowText("Line2", "TITLE USER 2")) &&
            step(ShowText("Line3", "TITLE USER 3")) && step(ShowText("Line4", "TITLE USER 4"));
    } else if (CodeIs(action, "Set+Cmp+Upd")) {
        step(ShowText("Name", "COMPANY NAME"));
    } else if (CodeIs(action, "Set+Tit+Acc")) {
        step(StoreText("Line1", "TITLE USER 1")) && step(StoreText("Line2", "TITLE USER 2")) &&
            step(StoreText("Line3", "TITLE USER 3")) && step(StoreText("Line4", "TITLE USER 4"));
    } else if (CodeIs(action, "Set+Cmp+Acc")) {
        step(StoreText("Name", "COMPANY NAME"));
    } else {
        HandlerIllegal("DACSTX", action, status);
    }
}

// ---------------------------------------------------------------- the callback

void DACSET(std::string_view action, std::int32_t& status) {
    status = 0;
    struct Entry {
        const char* ident;
        const char* flag;
    };
    // Each entry pairs a menu identifier with the integer setting that holds its validation value.
    static const Entry kMenu[] = {{"CmpNam", "VLD SET CMPNAM"}, {"Disp", "VLD SET DISPLAY"},
                                  {"Draw", "VLD SET DRAWING"},  {"Graph", "VLD SET GRAPH"},
                                  {"Plot", "VLD SET PLOT"},     {"Print", "VLD SET PRINT"},
                                  {"Title", "VLD SET TITLE"}};
    static const Entry kGraph[] = {{"Hist", "VLD SET GRA HIS"},  {"Line", "VLD SET GRA LIN"},
                                   {"Pie", "VLD SET GRA PIE"},   {"XAxis", "VLD SET GRA X"},
                                   {"YAxis", "VLD SET GRA Y"},   {"ZAxis", "VLD SET GRA Z"}};
    // Entries not in the buffer are skipped, so the same table serves a buffer with only some of
    // them. The first failing AIVALD ends the walk with status 1; the entries before it have their
    // value already.
    const auto validate = [&](const auto& entries) {
        for (const Entry& e : entries) {
            const std::string ident = Padded(e.ident, 12);
            // The framework puts a menu entry into the buffer as its validation mark alone.
            if (XSTEST("IDENT", ident) == 0 && XSTEST("IDENT", std::string("WdValidate_") + e.ident) == 0)
                continue;
            std::int32_t flag = 0, st = 0;
            DAGEIC(e.flag, flag);
            AIVALD(ident, flag, st);
            if (st != 0) return void(status = 1);
        }
    };
    // These two codes are handled here because no route below takes them: characters 5 to 7 of
    // "Set+Upd" are "Upd", and "Gra+Upd" is not among the graph routes.
    if (CodeIs(action, "Set+Upd")) return validate(kMenu);
    if (CodeIs(action, "Set+Gra+Upd")) return validate(kGraph);

    using Handler = void (*)(std::string_view, std::int32_t&);
    struct Route {
        const char* chars;
        Handler handler;
    };
    static const Route kShort[] = {{"Dis", &DACSDI}, {"Dra", &DACSDR}};
    // The graph dialogs share "Gra" in characters 5 to 7, so they need characters 5 to 11 to be
    // told apart.
    static const Route kLong[] = {{"Gra+His", &DACSGH}, {"Gra+LOp", &DACSGL}, {"Gra+Pie", &DACSGP},
                                  {"Gra+Xax", &DACSGX}, {"Gra+Yax", &DACSGY}, {"Gra+Zax", &DACSGZ}};
    static const Route kLast[] = {{"Cmp", &DACSTX}, {"Tit", &DACSTX}, {"Plo", &DACSPL}, {"Pri", &DACSPR}};
    // For "Set+Gra+Pie+Acc" these are "Gra" and "Gra+Pie", which selects DACSGP. The rest of the
    // code is not looked at here; the handler compares it in full.
    const std::string c57 = Chars(action, 5, 7), c511 = Chars(action, 5, 11);
    for (const Route& r : kShort)
        if (c57 == r.chars) return r.handler(action, status);
    for (const Route& r : kLong)
        if (c511 == r.chars) return r.handler(action, status);
    for (const Route& r : kLast)
        if (c57 == r.chars) return r.handler(action, status);
    MSGPUT("Callback to S/R DACSET is illegal. Action code:");
    MSGPUT(action);
    MSGUSE(5);
    status = 1;
}

void DAVOUT() {
    // Despite its name this only reports, with severity 1; the callers reset the settings
    // themselves. The first text completes the sentence "The model file held", so the list may not
    // be empty.
    const auto reset = [](std::initializer_list<const char*> what) {
        MSGPUT(std::string("The model file held ") + *what.begin());
        for (auto it = what.begin() + 1; it != what.end(); ++it) MSGPUT(*it);
        MSGUSE(1);
    };
    for (const AxisKeys& a : kAxes) {
        std::int32_t fixed = 0, loglin = 0;
        double min = 0, max = 0;
        // An absent key leaves its variable at 0, which counts as free limits, so an axis without
        // settings passes the rule.
        DAGEIC(a.fix, fixed);
        DAGEIC(a.loglin, loglin);
        DAGEDC(a.min, min);
        DAGEDC(a.max, max);
        if (AxisDrawable(fixed, min, max, loglin)) continue;
        SayAxisRule(a.min_field[0], min, max);
        MSGPUT("The model file held them: the axis limits are reset to their defaults.");
        MSGUSE(1);
        // Limits and their fixed or free choice go back together; the spacing is kept, so the axis
        // stays logarithmic.
        DARSIC(a.fix);
        // Each limit is reset in the double and in the real table, or the two copies would differ
        // afterwards.
        for (const char* key : {a.min, a.max}) {
            DARSDC(key);
            DARSRC(key);
        }
    }
    std::int32_t left = 0, right = 0, bottom = 0, top = 0;
    DAGEIC("DISP WI LEFT", left);
    DAGEIC("DISP WI RIGH", right);
    DAGEIC("DISP WI BOTT", bottom);
    DAGEIC("DISP WI TOP", top);
    const bool inside = left >= 1 && right <= kWindowWidth && bottom >= 1 && top <= kWindowHeight;
    if (!inside || !WindowDrawable(left, right, bottom, top)) {
        // The rule on crossed borders is explained only when the borders are within bounds. A
        // right border of 150 breaks the limit of 120 instead, and the general message is enough.
        if (inside) SayWindowRule(left, right, bottom, top);
        reset({"a workstation window that cannot be drawn in:", "it is reset to its default."});
        // All four go back together: one default beside three stored borders could cross them
        // again.
        for (const char* key : {"DISP WI LEFT", "DISP WI RIGH", "DISP WI BOTT", "DISP WI TOP"}) DARSIC(key);
    }
    float mm = 0, factor = 0;
    DAGERC("DRAW FONT MM", mm);
    DAGERC("DRAW FONT FA", factor);
    // Written as a negated range test so that a stored value that is not a number, for which both
    // comparisons are false, also counts as outside and is reset.
    if (!(mm >= kFontMm[0] && mm <= kFontMm[1])) {
        reset({"a font width in mm outside 0.5 to 6:", "it is reset to its default."});
        DARSRC("DRAW FONT MM");
    }
    if (!(factor >= kFontFactor[0] && factor <= kFontFactor[1])) {
        reset({"a font size factor outside 0.25 to 3:", "it is reset to its default."});
        DARSRC("DRAW FONT FA");
    }
    double marker = 0;
    DAGEDC("GRA LIN M-SI", marker);
    // Unlike the font bounds the lower end is open: 0 is refused, 10 is still allowed.
    if (!(marker > 0 && marker <= kMostMarkerSize)) {
        reset({"a marker size not above 0 or above 10:", "it is reset to its default."});
        // The marker size has a real copy under the same key, as written by StoreDoubleAndReal, so
        // both tables are reset.
        DARSDC("GRA LIN M-SI");
        DARSRC("GRA LIN M-SI");
    }
}

// The routine is registered under the name "DACSET"; renaming the function alone would not change
// the name by which the framework knows it.
void DAREGS() { AIRGCB(1, WdRoutine(&DACSET), "DACSET"); }

void DaSetDialogsResetForTests() { set = SetState{}; }

}  // namespace quillane
