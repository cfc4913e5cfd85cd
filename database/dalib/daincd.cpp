// database/dalib/daincd.cpp: the default settings of a new model file: every named setting of
// the program with its type, default and reset flag, installed in one fixed order, and the
// built-in device table that answers for the display manager until it installs its own.
#include <array>
#include <vector>

#include "database/dalib/dalib.h"
#include "support/auxlib/auxlib.h"
#include "support/nalib/nalib.h"

namespace quillane {

namespace {

// Where a default comes from when it is not the row's own value.
enum class From {
    // DAINCD resolves these by row type. Prefix, Model, Program, Version and BuildDate are looked
    // at only for 'T' rows, while the unit, height and device sources are looked at only for 'I'
    // rows. A source paired with another type falls to the default case, or is not consulted at
    // all, and the row's own value is used.
    Row, Prefix, Model, Program, Version, BuildDate, ModelUnit, DumpUnit, ScreenHeight,
    DisplayDevice, PlotDevice
};

// The type letter selects the DAINCD branch, and with it the table that receives the row and
// whether number or text is read. Each type has its own table, so one key may stand here several
// times: "GRA X MIN" as 'D' and as 'R' makes two independent settings, and so does "GRA X TITLE"
// as 'I' and 'T'. Rows that leave out the last member get From::Row.
struct Row {
    // Scalar keys are cut to 16 characters by the store, and "DISPLAY GRAPHNAM" fills them
    // exactly. Two keys of one type that agree in their first 16 characters would be one setting,
    // and the later row would be ignored.
    const char* key;
    char type;           // 'I' integer, 'R' real, 'D' double, 'T' text, 'A' integer array
    double number;       // integer, real and double defaults; array fill value
    const char* text;    // text defaults
    std::int32_t res;    // 1: back to the default at every later session
    From from = From::Row;
};

// clang-format off
const std::vector<Row> kDefaults = {
    {"COMPANY NAME",     'T', 0,    "",               0},
    {"DISP COLOUR",      'I', 1,    nullptr,          0},
    {"DISP DESTINA",     'I', 1,    nullptr,          1},
    {"DISP WI LEFT",     'I', 60,   nullptr,          0},
    {"DISP WI RIGH",     'I', 120,  nullptr,          0},
    {"DISP WI BOTT",     'I', 40,   nullptr,          0},
    {"DISP WI TOP",      'I', 100,  nullptr,          0},
    {"DISP DEVICE",      'I', 0,    nullptr,          0, From::DisplayDevice},
    {"DISPLAY ACTION",   'T', 0,    "",               0},
    {"DISPLAY GRAPHNAM", 'T', 0,    "GRAPH COMMON",   0},
    {"DISPLAY ORIGIN",   'T', 0,    "",               0},
    {"DRAW EYE X",       'R', 0.6,  nullptr,          0},
    {"DRAW EYE Y",       'R', -1.0, nullptr,          0},
    {"DRAW EYE Z",       'R', 0.5,  nullptr,          0},
    {"DRAW CHARACT",     'I', 1,    nullptr,          0},
    {"DRAW FONT",        'I', 0,    nullptr,          0},
    {"DRAW FONT SZ",     'I', 2,    nullptr,          0},
    {"DRAW FONT MM",     'R', 2.0,  nullptr,          0},
    {"DRAW FONT FA",     'R', 1.0,  nullptr,          0},
    {"DRAW FRAME",       'I', 0,    nullptr,          0},
    {"DRAW GRID",        'I', 1,    nullptr,          0},
    {"FIL DBS UNIT",     'I', 0,    nullptr,          0, From::ModelUnit},
    {"FIL DMP UNIT",     'I', 0,    nullptr,          0, From::DumpUnit},
    {"FIL JNL EXT",      'T', 0,    ".jnl",           0},
    {"FIL JNL UNIT",     'I', 9,    nullptr,          0},
    {"FIL PLO PRFX",     'T', 0,    nullptr,          0, From::Prefix},
    {"FIL PLO NAME",     'T', 0,    nullptr,          0, From::Model},
    {"FIL PRT PRFX",     'T', 0,    nullptr,          0, From::Prefix},
    {"FIL PRT NAME",     'T', 0,    nullptr,          0, From::Model},
    {"FIL PRT STAT",     'I', 0,    nullptr,          1},
    {"FIL PRT UNIT",     'I', 4,    nullptr,          0},
    {"FIL PRT EXT",      'T', 0,    ".lis",           0},
    {"FIL RIF PRFX",     'T', 0,    nullptr,          0, From::Prefix},
    {"FIL RIF NAME",     'T', 0,    "R1",             0},
    {"FIL RIF EXT",      'T', 0,    ".kin",           0},
    {"FIL THD FRST",     'I', 0,    nullptr,          0},
    {"FIL THD PRFX",     'T', 0,    nullptr,          0, From::Prefix},
    {"FIL THD NAME",     'T', 0,    nullptr,          0, From::Model},
    {"FIL THD EXT1",     'T', 0,    "KIN Direct Access", 0},
    {"FIL THD EXT2",     'T', 0,    "XML Formatted",  0},
    {"GRA BAR 3D-O",     'I', 1,    nullptr,          0},
    {"GRA BAR ABSC",     'I', 1,    nullptr,          0},
    {"GRA BAR ANNO",     'I', 1,    nullptr,          0},
    {"GRA BAR FILL",     'I', -1,   nullptr,          0},
    {"GRA BAR WIDT",     'D', 0.8,  nullptr,          0},
    {"GRA BAR WIDT",     'R', 0.8,  nullptr,          0},
    {"GRA HIS COLU",     'I', 20,   nullptr,          0},
    {"GRA HIS FILL",     'I', 0,    nullptr,          0},
    {"GRA LIN L-TY",     'A', -1,   nullptr,          0},
    {"GRA LIN MARK",     'I', 1,    nullptr,          0},
    {"GRA LIN M-SI",     'D', 2.0,  nullptr,          0},
    {"GRA LIN M-SI",     'R', 2.0,  nullptr,          0},
    {"GRA LIN M-TY",     'A', -1,   nullptr,          0},
    {"GRA PIE FILL",     'I', 0,    nullptr,          0},
    {"GRA PIE EXPL",     'I', 1,    nullptr,          0},
    {"GRA PIE SEGM",     'T', 0,    "",               0},
    {"GRA PIE LAB VIS",  'I', 2,    nullptr,          0},
    {"GRA PIE LAB ORI",  'I', 1,    nullptr,          0},
    {"GRA PIE LAB VAL",  'I', 2,    nullptr,          0},
    {"GRA PIE LAB POS",  'I', 2,    nullptr,          0},
    {"GRA X DEC-FO",     'I', 0,    nullptr,          0},
    {"GRA X FIX/FR",     'I', 0,    nullptr,          0},
    {"GRA X LOGLIN",     'I', 1,    nullptr,          0},
    {"GRA X MIN",        'D', 0.0,  nullptr,          0},
    {"GRA X MIN",        'R', 0.0,  nullptr,          0},
    {"GRA X MAX",        'D', 1.0,  nullptr,          0},
    {"GRA X MAX",        'R', 1.0,  nullptr,          0},
    {"GRA X TITLE",      'I', 1,    nullptr,          0},
    {"GRA X TITLE",      'T', 0,    "",               0},
    {"GRA Y DEC-FO",     'I', 0,    nullptr,          0},
    {"GRA Y FIX/FR",     'I', 0,    nullptr,          0},
    {"GRA Y LOGLIN",     'I', 1,    nullptr,          0},
    {"GRA Y MIN",        'D', 0.0,  nullptr,          0},
    {"GRA Y MIN",        'R', 0.0,  nullptr,          0},
    {"GRA Y MAX",        'D', 1.0,  nullptr,          0},
    {"GRA Y MAX",        'R', 1.0,  nullptr,          0},
    {"GRA Y TITLE",      'I', 1,    nullptr,          0},
    {"GRA Y TITLE",      'T', 0,    "",               0},
    {"GRA Z DEC-FO",     'I', 0,    nullptr,          0},
    {"GRA Z FIX/FR",     'I', 0,    nullptr,          0},
    {"GRA Z LOGLIN",     'I', 1,    nullptr,          0},
    {"GRA Z MIN",        'D', 0.0,  nullptr,          0},
    {"GRA Z MIN",        'R', 0.0,  nullptr,          0},
    {"GRA Z MAX",        'D', 1.0,  nullptr,          0},
    {"GRA Z MAX",        'R', 1.0,  nullptr,          0},
    {"GRA Z TITLE",      'I', 1,    nullptr,          0},
    {"GRA Z TITLE",      'T', 0,    "",               0},
    {"PLOT COLOUR",      'I', 0,    nullptr,          0},
    {"PLOT DEVICE",      'I', 0,    nullptr,          0, From::PlotDevice},
    {"PLOT PAGE-SI",     'I', 4,    nullptr,          0},
    {"PLOT ORIENT",      'I', 2,    nullptr,          0},
    {"PRINT DEC-FO",     'I', 1,    nullptr,          0},
    {"PRINT DESTIN",     'I', 1,    nullptr,          1},
    {"PRINT ORIENT",     'I', 2,    nullptr,          0},
    {"PRINT SCR-HE",     'I', 0,    nullptr,          1, From::ScreenHeight},
    {"PRINT PAG-HE",     'I', 60,   nullptr,          1},
    {"PROGRAM NAME",     'T', 0,    nullptr,          0, From::Program},
    {"SYSTEM NAME",      'T', 0,    "TARVO",          0},
    {"VERSION DATE",     'T', 0,    nullptr,          0, From::BuildDate},
    {"VERSION ID",       'T', 0,    nullptr,          0, From::Version},
    {"TITLE PROG 1",     'T', 0,    "",               1},
    {"TITLE PROG 2",     'T', 0,    "",               1},
    {"TITLE PROG 3",     'T', 0,    "",               1},
    {"TITLE PROG 4",     'T', 0,    "",               1},
    {"TITLE USER 1",     'T', 0,    "",               0},
    {"TITLE USER 2",     'T', 0,    "",               0},
    {"TITLE USER 3",     'T', 0,    "",               0},
    {"TITLE USER 4",     'T', 0,    "",               0},
    {"VLD SET CMPNAM",   'I', 0,    nullptr,          0},
    {"VLD SET DISPLAY",  'I', 0,    nullptr,          0},
    {"VLD SET DRAWING",  'I', 0,    nullptr,          0},
    {"VLD SET GRA BAR",  'I', 0,    nullptr,          0},
    {"VLD SET GRA HIS",  'I', 0,    nullptr,          0},
    {"VLD SET GRA LIN",  'I', 0,    nullptr,          0},
    {"VLD SET GRA PIE",  'I', 0,    nullptr,          0},
    {"VLD SET GRA X",    'I', 0,    nullptr,          0},
    {"VLD SET GRA Y",    'I', 0,    nullptr,          0},
    {"VLD SET GRA Z",    'I', 0,    nullptr,          0},
    {"VLD SET GRAPH",    'I', 0,    nullptr,          0},
    {"VLD SET PLOT",     'I', 0,    nullptr,          0},
    {"VLD SET PRINT",    'I', 0,    nullptr,          0},
    {"VLD SET TITLE",    'I', 0,    nullptr,          0},
};
// clang-format on

// ---------------------------------------------------------------- built-in device table

struct Device {
    // Held without padding; the answers pad it to the width of the caller's string.
    const char* name;
    std::int32_t code;
};
// The order here is the order of the DISPLAY-LIST answer. DEVICE-NAME searches this table before
// kHardcopies, so a code must stay unique across both tables or the hardcopy device behind it
// can't be named.
constexpr std::array<Device, 2> kDisplays = {{{"WINDOWS", 72}, {"DUMMY", 1}}};
// The order here is the order of the HARDCOPY-LIST answer. Code 13 has to stay in the table,
// because DeviceState starts with it as the hardcopy default.
constexpr std::array<Device, 7> kHardcopies = {{{"TARVO-NEUTRAL", 13},
                                                {"POSTSCRIPT", 90},
                                                {"HPGL-7550", 80},
                                                {"WINDOWS-PRINTER", 6},
                                                {"HPGL-2", 93},
                                                {"LN03-PLUS", 87},
                                                {"CGM-BINARY", 335}}};

// A null service means that BuiltInDevices answers. The two defaults belong to the built-in table
// alone and hold codes, not positions, so each has to be a code of its own table: 72 is found in
// kDisplays and 13 in kHardcopies.
struct DeviceState {
    DaDeviceService service = nullptr;
    std::int32_t display_default = 72;
    std::int32_t hardcopy_default = 13;
};
DeviceState devices;

// Returns the first entry with that code, or null when there is none. The pointer leads into a
// table of static lifetime, so it stays valid after the call.
template <std::size_t N>
const Device* Lookup(const std::array<Device, N>& list, std::int32_t code) {
    for (const Device& d : list)
        if (d.code == code) return &d;
    return nullptr;
}

// Writes the first string only and keeps its length, which is how the caller says how wide the
// answer may be. "WINDOWS" in a string of 20 gets 13 blanks behind it, and in a string of 4 it
// becomes "WIND". A null names means that the caller wants no name.
void Name(std::string* names, const char* name) {
    if (names == nullptr) return;
    std::string text(name);
    text.resize(names[0].size(), ' ');
    names[0] = text;
}

// The meaning of status depends on the action. DEVICE-NAME gives 1 for a display, 2 for a hardcopy
// device and -3 for an unknown code; the lists give 0, or -1 when room was too small; the defaults
// give 0, or -2 when the code is not in the table; another action gives -99. The name and default
// actions read codes[0], so codes must not be null for them, whereas the lists accept null for
// names and for codes.
void BuiltInDevices(std::string_view action, std::string* names, std::int32_t* codes,
                    std::int32_t room, std::int32_t& count, std::int32_t& status) {
    count = 0;
    if (action == "DEVICE-NAME") {
        if (const Device* d = Lookup(kDisplays, codes[0])) {
            Name(names, d->name);
            status = 1;
        } else if (const Device* h = Lookup(kHardcopies, codes[0])) {
            Name(names, h->name);
            status = 2;
        } else {
            Name(names, "UNKNOWN");
            status = -3;
        }
        return;
    }
    const bool displays = action == "DISPLAY-LIST";
    if (displays || action == "HARDCOPY-LIST") {
        // Appends one device as long as there is room. With room 5 the seven hardcopy devices
        // yield count 5 and status -1: the first five are delivered, and the status tells that the
        // list is incomplete. Nothing is written at or past position room.
        const auto put = [&](const Device& d) {
            if (count >= room) {
                status = -1;
                return;
            }
            if (names != nullptr) {
                std::string text(d.name);
                // Every slot keeps its own width, so the caller must size the strings beforehand;
                // an empty one stays empty.
                text.resize(names[count].size(), ' ');
                names[count] = text;
            }
            if (codes != nullptr) codes[count] = d.code;
            ++count;
        };
        status = 0;
        if (displays)
            for (const Device& d : kDisplays) put(d);
        else
            for (const Device& d : kHardcopies) put(d);
        return;
    }
    const bool display = action == "DISPLAY-DEFAULT";
    if (display || action == "HARDCOPY-DEFAULT") {
        // A reference, so that the assignment below changes the default kept in devices and not a
        // local copy.
        std::int32_t& current = display ? devices.display_default : devices.hardcopy_default;
        // A positive code sets the default, and zero or less only asks for it. DAINCD asks for the
        // plot device with 0 and so receives 13 while nobody has set another.
        if (codes[0] > 0) current = codes[0];
        const Device* d = display ? Lookup(kDisplays, current) : Lookup(kHardcopies, current);
        if (d == nullptr) {
            Name(names, "UNKNOWN");
            status = -2;
            return;
        }
        Name(names, d->name);
        codes[0] = d->code;
        status = 0;
        return;
    }
    status = -99;
}

// Sends one code through the device service and brings the answer back in the same variable. The
// name has to be supplied to give the service a place to write, but it is dropped here.
void AskDevices(std::string_view action, std::int32_t& code) {
    std::string name(20, ' ');
    std::int32_t count = 0, status = 0;
    const DaDeviceService service = devices.service ? devices.service : &BuiltInDevices;
    service(action, &name, &code, 1, count, status);
    // A negative status means that the service does not know the device. The code is then set to
    // 0, which turns the second call into a pure question for the default display; passing the
    // refused code on would try to make it the default. Other actions get no second attempt.
    if (action == "DEVICE-NAME" && status < 0) {
        code = 0;
        service("DISPLAY-DEFAULT", &name, &code, 1, count, status);
    }
}

}  // namespace

// The caller provides room strings and codes, with the strings already sized, since the built-in
// answers are padded or cut to the length they find.
void DaAskDevices(std::string_view action, std::string* names, std::int32_t* codes,
                  std::int32_t room, std::int32_t& count, std::int32_t& status) {
    const DaDeviceService service = devices.service ? devices.service : &BuiltInDevices;
    service(action, names, codes, room, count, status);
}

// Passing null goes back to the built-in table. The previous service is read before the state is
// replaced, and the caller can hand it back later to restore it. Replacing the whole state also
// returns the built-in defaults to 72 and 13, whichever service is installed.
DaDeviceService DaSetDeviceService(DaDeviceService service) {
    const DaDeviceService previous = devices.service;
    devices = DeviceState{};
    devices.service = service;
    return previous;
}

// Walks kDefaults once from top to bottom. The DADF routines create a setting only when its key is
// missing, so a scalar setting that already exists keeps its default, its current value and its
// reset flag. The text arguments need to live only during the call, because the store takes padded
// copies.
void DAINCD(std::string_view prefix, std::string_view model_name, std::string_view program_name,
            std::string_view version, std::string_view build_date, std::int32_t /*screen_unit*/,
            std::int32_t model_unit, std::int32_t& status) {
    status = 0;
    // The store compares the option with "RESET" after trimming, so the blank one yields flag 0.
    // Both strings live outside the loop because option below is only a view of one of them.
    const std::string reset = "RESET", keep = " ";
    for (const Row& row : kDefaults) {
        const std::string_view option = row.res == 1 ? reset : keep;
        if (row.type == 'A') {
            // An array row fills all 20 elements with its one number, so "GRA LIN L-TY" becomes
            // twenty times -1. The count handed to DAPUIA must match this size. No option goes
            // along, as the array tables have no RES field.
            const std::vector<std::int32_t> values(20, static_cast<std::int32_t>(row.number));
            DAPUIA(row.key, 20, values.data(), 1, status);
        } else if (row.type == 'I') {
            std::int32_t value = static_cast<std::int32_t>(row.number);
            switch (row.from) {
                case From::ModelUnit: value = model_unit; break;
                case From::DumpUnit: value = I1MACH(3); break;
                // value enters as the row's 0. If it is still 0 after SCRHGT no height is known,
                // and 24 lines are assumed.
                case From::ScreenHeight:
                    SCRHGT(value);
                    if (value == 0) value = 24;
                    break;
                case From::DisplayDevice:
                case From::PlotDevice:
                    // Only a new setting asks the display manager.
                    if (DAKTYP("IC", row.key)) continue;
                    if (row.from == From::DisplayDevice) {
                        // 72 is "WINDOWS" in the built-in table. A service that does not know this
                        // code makes AskDevices put the code of its default display here instead.
                        value = 72;
                        AskDevices("DEVICE-NAME", value);
                    } else {
                        // Zero asks for the hardcopy default without changing it.
                        value = 0;
                        AskDevices("HARDCOPY-DEFAULT", value);
                    }
                    break;
                default: break;
            }
            DADFIC(row.key, value, option, status);
        } else if (row.type == 'R') {
            // The table holds doubles, so the value is narrowed here. The 0.8 of "GRA BAR WIDT"
            // therefore reaches the real table as the nearest float, while its 'D' row keeps the
            // full double.
            DADFRC(row.key, static_cast<float>(row.number), option, status);
        } else if (row.type == 'D') {
            DADFDC(row.key, row.number, option, status);
        } else {
            // Rows filled from an argument carry a null text, and a string_view must not be built
            // from a null pointer. The empty text stands in until the switch replaces it.
            std::string_view text = row.text ? row.text : "";
            switch (row.from) {
                case From::Prefix: text = prefix; break;
                case From::Model: text = model_name; break;
                case From::Program: text = program_name; break;
                case From::Version: text = version; break;
                case From::BuildDate: text = build_date; break;
                default: break;
            }
            DADFTC(row.key, text, option, status);
        }
        // The first failure ends the walk and its status goes to the caller. Rows installed before
        // it remain, and a later call skips the scalar ones among them because their keys exist.
        if (status != 0) return;
    }
}

}  // namespace quillane
