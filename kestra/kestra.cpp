// kestra/kestra.cpp: the display manager's library state, its start and end, the named displays
// and the guard DWWCHK with the table of which routine stops on which state condition.
//
// States of the library (drawing level and selection live in KestraState):
//
//   not initialised --DWINIT--> initialised --DWBDRW--> drawing (level 0)
//        drawing --DWBDIS--> drawing a display (level 1 GRAPH, 2 2D, 3 3D) --DWEDIS--> drawing
//        drawing --DWEDRW--> initialised (level -1)
//   DWEXIT releases the devices and leaves the library initialised.
//
// Invariants:
//   1. `initialised` is set by DWINIT (through DWWINI) and never cleared; a DWINIT refused for its
//      plot-file unit leaves it as it was.
//   2. Slots of a type are handed out in creation order (1, 2, ...) and never freed or reused;
//      GRAPH slot 1 is the reserved display "KESTRA RESERVED" from DWINIT on.
//   3. A display that is being drawn is the selected display; while one is drawn no other
//      display can be selected or given its defaults, and its viewport cannot change.
//   4. A routine stopped by DWWCHK changes nothing but its own status argument.
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"

namespace quillane {

namespace {

// The one state object of the library. The functions here use it directly, while graph.cpp reaches
// the same object through Kes().
kestra_detail::KestraState state;

}  // namespace

using namespace kestra_detail;

// Hands out a reference to the live object, so a caller's changes take effect at once and a caller
// must copy what it wants to keep, as DWDGRA does with the window.
KestraState& kestra_detail::Kes() { return state; }

// Assigns a new value to the same object, so references obtained from Kes() stay valid. The static
// tables built in ConditionNames and Stopped survive the reset, which does no harm because they
// depend on constant tables alone.
void KestraResetForTests() { state = KestraState{}; }

// Cuts trailing blanks only; leading and inner blanks stay. The result is a view into the caller's
// characters, so it must not outlive them. "AB  " gives "AB", since the last non-blank is at index
// 1 and the length taken is 2; an empty or all-blank text gives an empty view.
std::string_view kestra_detail::Trimmed(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Measures the text without its trailing blanks, so a title that was merely padded beyond
// kTitleLength draws no message. The text is brought to kTitleLength in either case; the message
// is a warning and not a refusal.
std::string kestra_detail::GraphTitle(std::string_view text, std::string_view what) {
    const std::size_t used = Trimmed(text).size();
    if (used > static_cast<std::size_t>(kTitleLength)) {
        MSGPUT(what);
        MSGATX(1, "has");
        MSGAIN(1, static_cast<std::int32_t>(used));
        MSGATX(1, "characters: a graph shows the first");
        MSGAIN(1, kTitleLength);
        MSGATX(1, "of them.");
        MSGUSE(1);
    }
    return Fixed(text, kTitleLength);
}

// Turns the type text into the number that indexes displays, next_free and kSlotsOfType and that
// selected_type and drawing_level use as well. The match is case-sensitive and ignores trailing
// blanks only: "2D  " gives 2, "2d" gives 0. Callers must treat 0 as an unknown type before they
// index with it.
std::int32_t kestra_detail::DisplayType(std::string_view type) {
    const std::string_view t = Trimmed(type);
    if (t == "GRAPH") return 1;
    if (t == "2D") return 2;
    if (t == "3D") return 3;
    return 0;
}

void VERSION_7(std::string& name, std::string& description, std::string& version,
               std::string& impl_update, std::string& remark, std::string& build_date) {
    // __DATE__ is the day on which this source file was compiled, so the build date does not move
    // when only other files are rebuilt.
    VERREC("KESTRA", "", "2.3-10", __DATE__, name, description, version, impl_update, remark,
           build_date);
}

// ---------------------------------------------------------------- state conditions

namespace {

// A yes-or-no question about the state with a message for either answer. The answer comes from a
// function called at each check, so the table itself can stay constant while the state changes.
struct Condition {
    const char* name;
    const char* when_false;
    const char* when_true;
    bool (*value)();
};

// The flag starts as false, so a device counts as initialised only when DWWDEV sets it.
bool DeviceInitialised() {
    bool value = false;
    DWWDEV("GETini", value);
    return value;
}

// Calls DWWINI with 0 to ask, where DWINIT calls it with 1 to set; a status of 0 means
// initialised.
bool LibraryInitialised() {
    std::int32_t status = 0;
    DWWINI(0, status);
    return status == 0;
}

// The order matters: an entry's position, counted from 1, is the number by which ConditionStops
// finds it. Several conditions can hold together. At drawing level 2, "Drawing", "Drawing DIS" and
// "Drawing 2D" are true and "Drawing GRA" is false; at level 0 only "Drawing" is true of these,
// and at level -1 none is.
const Condition kConditions[] = {
    {"Initialized", "Kestra has not been initialized", "Kestra has already been initialized",
     LibraryInitialised},
    {"Drawing", "DWBDRW has not been called", "DWBDRW has already been called",
     [] { return Kes().drawing_level >= 0; }},
    {"Drawing DIS", "A display is not being drawn", "A display is currently being drawn",
     [] { return Kes().drawing_level > 0; }},
    {"Drawing 2D", "Not drawing in a 2D display", "A 2D display is currently being drawn",
     [] { return Kes().drawing_level == 2; }},
    {"Drawing 3D", "Not drawing in a 3D display", "A 3D display is currently being drawn",
     [] { return Kes().drawing_level == 3; }},
    {"Drawing GRA", "Not drawing in a graph display", "A graph display is currently being drawn",
     [] { return Kes().drawing_level == 1; }},
    {"Selected DIS", "No display is currently selected", "A display is currently selected",
     [] { return Kes().selected_type > 0; }},
    {"Selected 2D", "No 2D display is selected", "A 2D display is currently selected",
     [] { return Kes().selected_type == 2; }},
    {"Selected 3D", "No 3D display is selected", "A 3D display is currently selected",
     [] { return Kes().selected_type == 3; }},
    {"Selected GRA", "No graph display is selected", "A graph display is currently selected",
     [] { return Kes().selected_type == 1; }},
    {"Device Init", "No display device has been initialized",
     "A display device has been initialized", DeviceInitialised},
    {"Colour Init", "The colour table has not been initialized",
     "The colour table has been initialized", [] { return Kes().colour_count > 0; }},
};
constexpr std::int32_t kConditionCount = sizeof kConditions / sizeof kConditions[0];

// The condition names as a plain array of strings for TXTMCH, in the order of kConditions so that
// a match number fits both tables. The array is built at the first call and is static, so the
// returned pointer stays valid.
const std::string* ConditionNames() {
    static const auto names = [] {
        std::array<std::string, kConditionCount> n;
        // The longest name has 12 characters, so a width of 20 leaves room for them all.
        for (std::int32_t i = 0; i < kConditionCount; ++i) n[i] = Fixed(kConditions[i].name, 20);
        return n;
    }();
    return names.data();
}

// Which routine stops on which condition value, in the order the checks are made.
struct Guard {
    const char* condition;
    // The value that stops the routine. {"Drawing", true} stops it while drawing is on,
    // {"Initialized", false} stops it as long as the library is not initialised.
    bool forbidden;
};
// The checks of one routine. The second is looked at only when the first lets the routine pass, so
// at most one message appears.
struct RoutineGuards {
    const char* routine;
    Guard first;
    Guard second;   // condition nullptr: none
};
// The order within an entry decides which message the user sees. DWEDRW at level 2 is stopped by
// its first guard, that a display is still being drawn; at level 0 both guards pass; at level -1
// the second reports that DWBDRW has not been called. An entry ending in {} has a null second
// condition. A routine without an entry is never stopped by Stopped.
const RoutineGuards kGuards[] = {
    {"DWBDRW", {"Initialized", false}, {"Drawing", true}},
    {"DWBDIS", {"Drawing", false}, {"Drawing DIS", true}},
    {"DWEDIS", {"Drawing DIS", false}, {}},
    {"DWOTYP", {"Drawing DIS", false}, {}},
    {"DWSCHS", {"Drawing DIS", false}, {}},
    {"DW2TXT", {"Drawing DIS", false}, {}},
    {"DWDZEV", {"Drawing DIS", false}, {}},
    {"DWEDRW", {"Drawing DIS", true}, {"Drawing", false}},
    {"DWDFRM", {"Drawing", false}, {}},
    {"DWDGRA", {"Drawing GRA", false}, {}},
    {"DWDCUR", {"Drawing GRA", false}, {}},
    {"DWWPIE", {"Drawing GRA", false}, {}},
    {"DWOGAD", {"Selected GRA", false}, {}},
    {"DWOCUR", {"Selected GRA", false}, {}},
    {"DWOATI", {"Selected GRA", false}, {}},
    {"DWOLTI", {"Selected GRA", false}, {}},
    {"DWOALM", {"Selected GRA", false}, {}},
    {"DWOPTX", {"Selected GRA", false}, {}},
    {"DWOCON", {"Selected GRA", false}, {}},
    {"DWOASP", {"Selected GRA", false}, {}},
    {"DWOCTY", {"Selected GRA", false}, {}},
    {"DWSPOS", {"Selected DIS", false}, {}},
    {"DWOCOL", {"Selected DIS", false}, {}},
    {"DWWCIN", {"Selected DIS", false}, {}},
    {"DWWROT", {"Drawing DIS", true}, {"Selected DIS", false}},
    {"DWWIND", {"Selected DIS", false}, {}},
    {"DWEXIT", {"Initialized", false}, {}},
    {"DWSDEV", {"Initialized", false}, {"Drawing", true}},
    {"DWWCTB", {"Colour Init", false}, {}},
};

}  // namespace

namespace {

// Condition k (1-based, as TXTMCH numbers the names) checked as DWWCHK does.
bool ConditionStops(std::int32_t k, bool forbidden, std::int32_t report, std::string_view routine) {
    // k must lie between 1 and kConditionCount; both callers send a k of 0 or less another way.
    const Condition& c = kConditions[k - 1];
    const bool value = c.value();
    if (value != forbidden) return false;
    // With report 0 the condition is only asked about: the result is the same but no message is
    // written.
    if (report != 0) {
        MSGPUT("Programming error using Kestra");
        if (!Trimmed(routine).empty()) {
            MSGATX(1, "routine:");
            MSGATX(1, routine);
        }
        // The text follows the actual value, which at this point equals the forbidden one, so it
        // names the state that stopped the routine.
        MSGPUT(value ? c.when_true : c.when_false);
        MSGUSE(2);
    }
    return true;
}

}  // namespace

bool DWWCHK(std::string_view condition, bool forbidden, std::int32_t report,
            std::string_view routine) {
    // The name is matched anew at each call, unlike in Stopped, because the condition may be any
    // text the caller passes.
    const std::int32_t k = TXTMCH(condition, ConditionNames(), kConditionCount);
    if (k <= 0) {
        // An unknown condition is reported even when report is 0, and the answer is true, so a
        // misspelt name stops the caller instead of letting it run unchecked.
        MSGPUT("Illegal OPTION used in call to DWWCHK:");
        MSGATX(1, condition);
        MSGUSE(2);
        return true;
    }
    return ConditionStops(k, forbidden, report, routine);
}

// Looks the routine up in kGuards and checks its conditions against the present state, writing a
// message for the one that stops it. A true result means the caller must return at once, as DWDGRA
// and DWEXIT do.
bool kestra_detail::Stopped(std::string_view routine) {
    constexpr std::size_t kCount = sizeof kGuards / sizeof kGuards[0];
    // The guards' conditions matched once, as DWWCHK matches them at each call.
    static const auto conditions = [] {
        std::array<std::array<std::int32_t, 2>, kCount> k{};
        for (std::size_t i = 0; i < kCount; ++i) {
            // A number of 0 or less is kept as it is; the lambda stops below deals with it when
            // the routine is checked.
            k[i][0] = TXTMCH(kGuards[i].first.condition, ConditionNames(), kConditionCount);
            k[i][1] = kGuards[i].second.condition == nullptr
                          ? 0
                          : TXTMCH(kGuards[i].second.condition, ConditionNames(), kConditionCount);
        }
        return k;
    }();
    // Each routine's first guard entry, found by name.
    static const auto first_of = [] {
        std::unordered_map<std::string_view, std::size_t> m;
        // emplace leaves an existing key alone, so the first entry for a name wins. The keys are
        // views of string literals, which last as long as the program.
        for (std::size_t i = 0; i < kCount; ++i) m.emplace(kGuards[i].routine, i);
        return m;
    }();
    // A condition that was not matched goes through DWWCHK by name, which reports it and returns
    // true. A misspelt name in kGuards therefore stops its routine rather than switching the guard
    // off.
    auto stops = [routine](std::int32_t k, const Guard& guard) {
        return k > 0 ? ConditionStops(k, guard.forbidden, 1, routine)
                     : DWWCHK(guard.condition, guard.forbidden, 1, routine);
    };
    const auto at = first_of.find(routine);
    // The lookup compares the whole name as given, and a name without an entry passes.
    if (at == first_of.end()) return false;
    const std::size_t i = at->second;
    const RoutineGuards& g = kGuards[i];
    if (stops(conditions[i][0], g.first)) return true;
    return g.second.condition != nullptr && stops(conditions[i][1], g.second);
}

// ---------------------------------------------------------------- start and end

void DWINIT(std::string_view program_name, std::string_view program_version,
            std::string_view title_options, std::int32_t plot_unit, std::int32_t& status) {
    KestraState& s = state;
    DWWCDF("Default", 0, nullptr, nullptr);
    // VOXA runs once for a state object, however often DWINIT is called; only a reset of the state
    // clears the way for another start.
    if (!s.graphics_started) {
        VOXA();
        s.graphics_started = true;
    }
    std::string escape(1, '@');
    DWOESC("PUT", escape);

    s.plot_prefix = Fixed("", 72);
    // Trailing blanks do not count, so a padded "PLOT   " is kept as the plot name, while "MY
    // PLOT", with a blank inside, is replaced by "KESTRA". The program name itself is stored
    // unchanged in either case.
    const bool blank_inside = Trimmed(program_name).find(' ') != std::string_view::npos;
    s.plot_name = Fixed(blank_inside ? "KESTRA" : program_name, 72);
    s.company_name = Fixed("", kCompanyNameLength);
    s.titles = KestraState::BlankTitles();
    s.program_name = Fixed(program_name, 50);
    s.program_version = Fixed(program_version, 50);
    s.title_options = Fixed(title_options, kTitleLength);

    // Units 1 and 99 are accepted, 0 and 100 refused. The return comes before the selection, the
    // drawing level and the display slots are touched, so displays that exist stay usable; the
    // names and titles set above have already changed.
    if (plot_unit < 1 || plot_unit > 99) {
        MSGPUT("Error in DWINIT: ");
        MSGPUT("Illegal plot file unit specified : $$$");
        MSGFIN(plot_unit);
        MSGPUT("Unit should be in range [1,99].");
        MSGUSE(0);
        status = -1;
        return;
    }

    s.plot_unit = plot_unit;
    s.selected_type = 0;
    s.selected_slot = 0;
    s.drawing_level = -1;
    // Index 0 is unused because types run from 1 to 3. A value of 1 means that no slot is taken:
    // DWWFND searches below next_free, so displays from before this call can no longer be found.
    // This must come before DWNDIS, which gives the reserved display the first GRAPH slot.
    s.next_free = {0, 1, 1, 1};

    DWKCUR(-1);
    DWKVEC(-1);

    for (std::int32_t type = 2; type <= 3; ++type)
        for (std::int32_t slot = 1; slot <= kSlotsOfType[type]; ++slot) {
            // The viewpoint is only noted here. DWSDIS passes it to DWSPOS when the display is
            // first selected, because DWSPOS needs a selected display.
            s.displays[type][slot].eye = {0.6f, -1.0f, 0.5f};
            s.displays[type][slot].eye_pending = true;
        }

    s.workstation_window = {50, 120, 30, 100};
    std::int32_t scale = 0;
    DWOPSC("PUT", scale);
    s.colour_on_screen = 1;
    s.colour_on_hardcopy = 0;
    s.device_code = 21;
    s.device_list = {21};
    s.device_count = 1;
    s.page_size = KestraState::kPageSizes;
    s.hardcopy = false;
    s.colour_output = true;
    s.line_memory_on = false;
    s.line_memory_blocks = 0;
    s.character_mode = 1;
    s.character_size_mode = 2;
    s.character_size_factor = 1.0f;
    s.character_size_mm = 2.0f;
    s.fill_histogram = s.fill_bar = s.fill_pie = -1;
    s.draw_frame = 0;

    CLICTL(1);
    std::int32_t ini = 0;
    // From here on the condition "Initialized" is meant to hold. The call stands after the check
    // of the plot unit, so a refused DWINIT does not reach it.
    DWWINI(1, ini);
    // DWSDIS multiplies viewports by these factors, so an upper bound of 1 becomes 0.97 in Y and
    // stays 1 in X.
    s.display_scale = {1.0f, 0.97f};

    // DWNDIS does nothing when its status is not 0 on entry, so whatever the caller passed in must
    // be cleared first. What DWNDIS leaves there is the result of DWINIT.
    status = 0;
    DWNDIS("GRAPH", "KESTRA RESERVED", status);
    // found must start at 0, since DWWFND writes it only on failure.
    std::int32_t type = 0, slot = 0, found = 0;
    DWWFND("GRAPH", "KESTRA RESERVED", type, slot, found);
    // DWSDIS compares against this slot to leave the reserved display unscaled.
    if (found == 0) s.reserved_slot = slot;
    // The user starts with no display selected, so routines guarded by "Selected DIS" stop until
    // DWSDIS is called.
    s.selected_type = 0;
    s.selected_slot = 0;
}

void DWEXIT() {
    if (Stopped("DWEXIT")) return;
    KestraState& s = state;
    for (std::int32_t k = 0; k < s.device_count; ++k) {
        // DWWDEV and DWOFIL are given no device number, so the current device is set before they
        // are called. After the loop the last device of the list remains the current one.
        s.device_code = s.device_list[k];
        bool initialised = false;
        DWWDEV("GETini", initialised);
        if (!initialised) continue;
        std::int32_t status = 0;
        DWOFIL("CLOSE", status);
        // Only a status of 1 leads on to clearing and releasing; with any other value the loop
        // goes to the next device and leaves this one's flag as it is.
        if (status != 1) continue;
        // The last two digits are the number given to the device calls: 121 and 21 both give 21.
        const std::int32_t code = s.device_code % 100;
        SELDEV(code);
        CLRDEV(code, 0);
        RLSDEV(code);
        // Clearing the flag makes a second DWEXIT pass over this device at the GETini test.
        bool cleared = false;
        DWWDEV("PUTini", cleared);
    }
}

// ---------------------------------------------------------------- displays

bool kestra_detail::FindDisplay(std::string_view routine, std::string_view type,
                                std::string_view name, std::int32_t& type_number,
                                std::int32_t& slot, std::int32_t& status) {
    // Searches through DWWFND and turns its result into a message. The local result starts at 0
    // because DWWFND writes it only on failure. The caller's status is likewise changed only on
    // failure: 4 for an unknown type, 2 for a missing name. slot is set only when the result is
    // true.
    std::int32_t found = 0;
    DWWFND(type, name, type_number, slot, found);
    if (found == 4) {
        MSGPUT("ERROR:");
        MSGATX(1, routine);
        MSGATX(1, "called with illegal display type:");
        MSGATX(1, type);
        MSGUSE(2);
        status = 4;
        return false;
    }
    if (found == 2) {
        MSGPUT("There is no");
        MSGATX(1, type);
        MSGATX(1, "display with name:");
        MSGATX(1, name);
        MSGPUT("Please call DWNDIS before");
        MSGATX(1, std::string(routine) + ".");
        MSGUSE(2);
        status = 2;
        return false;
    }
    return true;
}

namespace {

// Both numbers are needed, since slots are counted separately for each type: GRAPH slot 1 and 2D
// slot 1 are different displays.
bool IsSelected(std::int32_t type, std::int32_t slot) {
    return state.selected_type == type && state.selected_slot == slot;
}

// Makes the display current without any graphics call.
void Select(std::int32_t type, std::int32_t slot) {
    state.selected_type = type;
    state.selected_slot = slot;
}

// Sets one colour of the selected display to "Default". DWOCOL is guarded by "Selected DIS", so a
// display must be selected first; DWIDIS sees to that. The colour is a local string because DWOCOL
// takes it as an argument that can also carry a value back.
void PutDefault(std::string_view object, std::int32_t number = 0) {
    std::string colour = Fixed("Default", kColourNameLength);
    DWOCOL("PUT", object, number, colour);
}

// The text lines are filled with blanks to their full length, so an unused line trims to nothing.
Graph FreshGraph() {
    Graph g;
    g.text.fill(std::string(kTextLineLength, ' '));
    return g;
}

}  // namespace

void DWWFND(std::string_view type, std::string_view name, std::int32_t& type_number,
            std::int32_t& slot, std::int32_t& status) {
    // The type number is set even when the search fails, and DWNDIS relies on it for a name not
    // yet in use.
    type_number = DisplayType(type);
    if (type_number == 0) {
        status = 4;
        return;
    }
    // DWNDIS stores names through the same Fixed call, so a name matches whether or not the caller
    // pads it with blanks.
    const std::string wanted = Fixed(name, kNameLength);
    // next_free is the first slot not handed out, so a value of 3 searches slots 1 and 2, and a
    // value of 1 searches none.
    for (std::int32_t k = 1; k < state.next_free[type_number]; ++k)
        if (state.displays[type_number][k].name == wanted) {
            // Success leaves status untouched, so callers must pass in 0 to be able to tell it
            // from failure.
            slot = k;
            return;
        }
    status = 2;
}

void DWNDIS(std::string_view type, std::string_view name, std::int32_t& status) {
    // A status that is not 0 on entry makes the call do nothing, so a chain of calls can be
    // checked once at its end. DWIDIS, DWSDIS and DWSVPT keep the same rule.
    if (status != 0) return;
    std::int32_t t = 0, slot = 0, found = 0;
    DWWFND(type, name, t, slot, found);
    if (found == 4) {
        MSGPUT("ERROR: DWNDIS called with illegal display type:");
        MSGATX(1, type);
        MSGUSE(2);
        status = 4;
        return;
    }
    // Here finding the name is the failure: the result must be 2, no such display, for creation to
    // go on. The same name under another type is no conflict, because DWWFND searches one type
    // only.
    if (found == 0) {
        MSGPUT("Cannot initialize new");
        MSGATX(1, type);
        MSGATX(1, "display with name:");
        MSGATX(1, name);
        MSGPUT("There is another display with the same name.");
        MSGUSE(2);
        status = 6;
        return;
    }
    // Slots run from 1 to the limit inclusive, so the type is full once next_free has passed it:
    // with a limit of 10, slot 10 is still given out and 11 is refused.
    if (state.next_free[t] > kSlotsOfType[t]) {
        MSGPUT("No more");
        MSGATX(1, type);
        MSGATX(1, "displays available.");
        MSGPUT("Cannot initialize new display.");
        MSGUSE(2);
        status = 1;
        return;
    }
    // The slot is taken before the name is stored, and the name must be stored before DWIDIS,
    // which finds the display by it.
    slot = state.next_free[t]++;
    Display& d = state.displays[t][slot];
    d.name = Fixed(name, kNameLength);
    // The transformation must be filled in before DWIDIS: if another display is selected, DWIDIS
    // goes through DWSDIS, which loads this matrix before a new one has been saved.
    IDNM44(d.transformation.data());
    DWIDIS(type, name, status);
}

void DWIDIS(std::string_view type, std::string_view name, std::int32_t& status) {
    if (status != 0) return;
    std::int32_t t = 0, slot = 0;
    if (!FindDisplay("DWIDIS", type, name, t, slot, status)) return;
    KestraState& s = state;
    if (s.drawing_level >= 1 && !IsSelected(t, slot)) {
        MSGPUT("Programming error using Kestra routine DWIDIS");
        MSGPUT("Cannot initialize a display while it is being");
        MSGATX(1, "drawn");
        MSGUSE(2);
        return;
    }

    Display& d = s.displays[t][slot];
    d.viewport = {0, 1, 0, 1};
    // A graph display works in a window from 0 to 1 with its centre at 0.5, the 2D and 3D displays
    // in one from -1 to 1 centred on 0.
    const float lo = t == 1 ? 0.0f : -1.0f;
    d.frame_window = {lo, 1, lo, 1, lo, 1};
    d.working_window = d.frame_window;
    const float mid = t == 1 ? 0.5f : 0.0f;
    d.centre = {mid, mid, mid};
    std::int32_t one = 1;
    DWWCTR("SET", one, &d.centre[0], &d.centre[1], &d.centre[2]);

    // The colour and position calls below act on the selected display, so this one is selected for
    // the time being. With none or this one selected, changing the two numbers is enough. With
    // another selected, DWSDIS is needed to save that display's transformation before IDEN
    // replaces it.
    const bool none_selected = s.selected_type == 0;
    const bool was_selected = IsSelected(t, slot);
    std::int32_t previous_type = 0, previous_slot = 0;
    if (none_selected || was_selected) {
        Select(t, slot);
    } else {
        previous_type = s.selected_type;
        previous_slot = s.selected_slot;
        std::int32_t st = 0;
        DWSDIS(type, name, st);
    }

    IDEN();
    if (t == 1) DWSPOS(2, 0, 0, 1);
    // Saved last, so that the stored matrix includes what IDEN and, for a graph, DWSPOS have set.
    SAVTRN(d.transformation.data());

    d.character_size = 1.0f;
    d.font = 0;
    d.default_line_type = 1;
    for (const char* object : {"TEXT", "POINT", "LINE", "POLYGON-SURFACE", "POLYGON-EDGE"})
        PutDefault(object);
    for (const char* primitive : {"TEXT", "POINT", "LINE", "POLYGON-SURFACE", "POLYGON-EDGE"})
        DWWCIN(primitive, "Default");

    if (t == 1) {
        // graphs runs parallel to the GRAPH slots, so this drops the curves, titles and texts of
        // the graph with the same slot number.
        s.graphs[slot] = FreshGraph();
    } else {
        for (const char* object : {"ELEMENT-CENTROID", "ELEMENT-NODE", "ELEMENT-EDGE"})
            PutDefault(object);
    }

    // previous_type is not 0 only when another display was selected on entry. Selecting it again
    // brings back its transformation, window and viewport. With none selected before, the
    // selection returns to none, and a display that was already selected stays so.
    if (previous_type != 0) {
        std::int32_t st = 0;
        DWSDIS(TypeText(previous_type), s.displays[previous_type][previous_slot].name, st);
    } else if (none_selected && !was_selected) {
        Select(0, 0);
    }
}

void DWSDIS(std::string_view type, std::string_view name, std::int32_t& status) {
    if (status != 0) return;
    std::int32_t t = 0, slot = 0;
    if (!FindDisplay("DWSDIS", type, name, t, slot, status)) return;
    KestraState& s = state;
    // Selecting the display being drawn again is allowed and reloads its settings; only a change
    // to another one is refused.
    if (s.selected_type > 0 && !IsSelected(t, slot) && s.drawing_level >= 1) {
        MSGPUT("Another display is currently being drawn.");
        MSGPUT("Cannot select");
        MSGATX(1, type);
        MSGATX(1, "display with name:");
        MSGATX(1, name);
        MSGUSE(2);
        status = 3;
        return;
    }
    status = 0;
    // The outgoing display's transformation must be saved before Select changes the numbers that
    // say whose it is. When the same display is selected again, its current transformation is
    // saved and loaded straight back.
    if (s.selected_type > 0) SAVTRN(s.displays[s.selected_type][s.selected_slot].transformation.data());
    Select(t, slot);
    Display& d = s.displays[t][slot];
    TRAN(d.transformation.data());

    // The reserved display keeps its viewport unscaled. For the others a viewport of 0, 1, 0, 1
    // becomes 0, 1, 0, 0.97 with the factors DWINIT sets.
    const bool reserved = t == 1 && slot == s.reserved_slot;
    const float sx = reserved ? 1.0f : s.display_scale[0];
    const float sy = reserved ? 1.0f : s.display_scale[1];
    const std::array<float, 4> vp{d.viewport[0] * sx, d.viewport[1] * sx, d.viewport[2] * sy,
                                  d.viewport[3] * sy};
    DWWSWI(vp.data(), d.working_window.data());
    // DWDGRA lays out its graph within this window, so it must follow each selection.
    s.current_window = d.working_window;
    const auto& w = d.working_window;
    WINDW3(w[0], w[1], w[2], w[3], w[4], w[5]);
    WINDW(w[0], w[1], w[2], w[3]);
    VPORT(vp[0], vp[1], vp[2], vp[3]);
    // This holds the scaled viewport, while the display keeps the unscaled one; scaling the stored
    // values would shrink them again at each selection.
    s.current_viewport = vp;

    std::int32_t one = 1;
    DWWCTR("SET", one, &d.centre[0], &d.centre[1], &d.centre[2]);
    // Done once, after the display has been selected and its centre set. Clearing the flag keeps a
    // view the user sets later from being replaced at the next selection.
    if (t != 1 && d.eye_pending) {
        DWSPOS(2, d.eye[0], d.eye[1], d.eye[2]);
        d.eye_pending = false;
    }
}

void DWSVPT(std::string_view type, std::string_view name, const float* viewport,
            std::int32_t& status) {
    if (status != 0) return;
    std::int32_t t = 0, slot = 0;
    if (!FindDisplay("DWSVPT", type, name, t, slot, status)) return;
    // Only the display being drawn is protected; the viewport of any other may change while
    // drawing is on.
    if (IsSelected(t, slot) && state.drawing_level >= 1) {
        MSGPUT("Illegal attempt to change the viewport of");
        MSGATX(1, type);
        MSGATX(1, "display with name:");
        MSGATX(1, name);
        MSGATX(0, ". The viewport cannot be changed while the");
        MSGATX(1, "display is being drawn.");
        MSGUSE(2);
        status = 3;
        return;
    }
    // A bound that is not a number is refused like reversed bounds.
    if (!(viewport[0] < viewport[1]) || !(viewport[2] < viewport[3])) {
        // Equal bounds end here as well, since 0.5 < 0.5 is false. Bounds outside 0 to 1 are not
        // refused as long as they are in order.
        MSGPUT("Attempt to set viewport with illegal");
        MSGATX(1, "coordinates:");
        static const char* const kLabels[] = {"   VPT(1) = Xlo =", "   VPT(2) = Xhi =",
                                              "   VPT(3) = Ylo =", "   VPT(4) = Yhi ="};
        for (int k = 0; k < 4; ++k) {
            MSGPUT(kLabels[k]);
            MSGARE(1, viewport[k]);
        }
        MSGUSE(2);
        status = 5;
        return;
    }
    // Reached only when both pairs are in order, so a refused call leaves the old viewport whole.
    // The values are just stored: they reach the graphics when DWSDIS next selects the display,
    // even if it is selected now.
    for (int k = 0; k < 4; ++k) state.displays[t][slot].viewport[k] = viewport[k];
}

}  // namespace quillane
