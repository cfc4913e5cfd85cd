// graphics/core/devices.cpp: device codes, the driver list and the driver switch with its
// installed entries, the four device slots (open, select, clear, release, inquire), the
// device-option block, and the services drivers call back (GETDOP, GETHIN, FILINF, NITTTY).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/core/core_state.h"
#include "support/auxlib/auxlib.h"
#include "wendix/services/sysserv.h"

namespace quillane {

using voxa_detail::Core;
using voxa_detail::kSlots;

namespace {

// The 62 list codes by driver number.
constexpr std::array<std::int32_t, kVxDrivers + 1> kDriverList = {
    -1, 0,  1,  2,  3,  4,  5,  6,  94, 8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21,
    22, 95, 33, 40, 41, 51, 52, 53, 54, 55, 57, 58, 59, 61, 62, 63, 64, 65, 66, 67, 68,
    69, 80, 81, 82, 83, 84, 85, 86, 87, 70, 88, 71, 89, 35, 72, 90, 74, 92, 91, 93};

// The name each driver number answers under while nothing is installed there: the
// placeholders' four-letter device names, and for the drivers of other libraries the first
// four letters of their entry names.
struct DefaultName {
    const char* name;
    // Unused places stay 0, which no driver number uses, and DefaultNames skips them: CC81 lists
    // 19 and 50 and leaves a 0 behind.
    std::array<std::int32_t, 3> numbers;
};
constexpr DefaultName kPlaceholders[] = {
    {"SNAP", {3}},  {"META", {4}},  {"HP20", {6}},  {"VXPM", {8}},  {"TX63", {11}},
    {"HP21", {12}}, {"TX62", {13}}, {"KING", {15}}, {"VERS", {16}}, {"PRIN", {17}},
    {"CC81", {19, 50}}, {"TX14", {20, 21}}, {"TX44", {22}}, {"APOL", {24}}, {"C600", {25}},
    {"ALTK", {26}}, {"HP48", {27}}, {"RAMT", {28}}, {"TX27", {29}}, {"TX25", {30}},
    {"TD22", {31}}, {"REGI", {32, 38, 59}}, {"TX42", {33}}, {"TX43", {34}}, {"IRGW", {35}},
    {"TX05", {36}}, {"TDGO", {37}}, {"WW32", {39, 40}}, {"TX29", {41}}, {"TPAZ", {42, 52}},
    {"WWGM", {43}}, {"CPCI", {45}}, {"CNA2", {46}}, {"TA10", {48}}, {"VCOL", {49}},
    {"LASR", {51}}, {"CCOL", {53}}, {"RUBY", {54}}, {"TX45", {55}}, {"GTEC", {60}},
    {"NDLA", {61}}};
static_assert(std::size(kPlaceholders) == 41);
constexpr DefaultName kUninstalled[] = {
    {"PICD", {1}},  {"HPGL", {5}},  {"PRND", {7}},  {"RECD", {9}},  {"HPGL", {10}},
    {"NEUD", {14}}, {"HPGL", {18}}, {"SVGD", {23}}, {"HPGL", {44}}, {"HPGL", {47}},
    {"CGMD", {56}}, {"WIND", {57}}, {"PSDR", {58}}, {"H2DR", {62}}};

// Turns the two tables into one array indexed by driver number. Number 2 is in neither table, so
// its name stays empty, as does index 0; DefaultEntry returns for driver 2 before it needs a name.
std::array<std::string_view, kVxDrivers + 1> DefaultNames() {
    std::array<std::string_view, kVxDrivers + 1> names{};
    for (const auto* table : {static_cast<const DefaultName*>(kPlaceholders),
                              static_cast<const DefaultName*>(kUninstalled)}) {
        // The loop variable is a plain pointer and has lost the array's length, so the length is
        // chosen by comparing the pointer.
        const std::size_t count = table == kPlaceholders ? std::size(kPlaceholders)
                                                         : std::size(kUninstalled);
        for (std::size_t i = 0; i < count; ++i)
            for (std::int32_t n : table[i].numbers)
                if (n > 0) names[static_cast<std::size_t>(n)] = table[i].name;
    }
    return names;
}
const std::array<std::string_view, kVxDrivers + 1> kNames = DefaultNames();

// Installed entries by driver number; outside the library state, so that they survive VOXA,
// LIBINI and CLSALL.
struct Installations {
    std::array<VxDriverEntry, kVxDrivers + 1> entry{};
};
Installations installed;

// Slots hold driver numbers, callers have list codes, hence the lookup through kDriverList. NITDEV
// refuses a driver that already has a slot, so at most one slot can match. The result 0 means the
// device is not open.
std::int32_t FindSlot(std::int32_t list_code) {
    auto& s = Core();
    for (int slot = 1; slot <= kSlots; ++slot)
        if (s.slot_driver[slot] != 0 && kDriverList[s.slot_driver[slot]] == list_code) return slot;
    return 0;
}

// Decodes a four-bit capability field into a highest type number: 5 gives 7 and 14 gives 16, while
// both end values, 0 and 15, give 127.
std::int32_t Derived(std::int32_t field) { return field == 0 || field == 15 ? 127 : field + 2; }

// The name cut at its last non-blank (and NUL), at most limit characters.
std::string Trimmed(std::string_view name, std::size_t limit) {
    // Trailing blanks go first and the limit applies afterwards, so a name cut at the limit can
    // still end in a blank.
    std::string_view t = name.substr(0, static_cast<std::size_t>(LENSTR(name)));
    return std::string(t.substr(0, std::min(limit, t.size())));
}

// Signals a status a driver answered: the slot stays open for a warning.
void SignalStatus(std::int32_t status, std::int32_t value) {
    if (status != 0) ERRSIG(status, value);
}

}  // namespace

namespace voxa_detail {

// With no entry left, DRVSWI sends each driver number to DefaultEntry.
void ResetInstallations() { installed = Installations{}; }

// Numbers 1, 9 and 14 have working entries of their own and 2 accepts any operation silently. The
// others go to NOTLDD with the name from kNames, so n must lie in 1 to 62; DRVSWI sees to that.
void DefaultEntry(std::int32_t n, std::int32_t& operation) {
    switch (n) {
    case 1: return PICDRV(operation);
    case 2: return;
    case 9: return RECDRV(operation);
    case 14: return NEUDRV(operation);
    default: break;
    }
    NOTLDD(operation, kNames[static_cast<std::size_t>(n)]);
}

// The status word is cleared first, so a driver that writes nothing there counts as having no
// error. The question concerns the selected device, so callers must ask before they select another
// one or free the slot.
std::int32_t AskStatus() {
    Core().control.driver_status = 0;
    SNDCMD(1, 67);
    return Core().control.driver_status;
}

}  // namespace voxa_detail

// ---------------------------------------------------------------- list and switch

VxDriverEntry VxInstallDriver(std::int32_t driver_number, VxDriverEntry entry) {
    // Passing a null entry uninstalls, because DRVSWI tests for null. The previous entry is
    // returned so that a caller can put it back; null means either that nothing was installed or
    // that the number is out of range.
    if (driver_number < 1 || driver_number > kVxDrivers) return nullptr;
    VxDriverEntry previous = installed.entry[driver_number];
    installed.entry[driver_number] = entry;
    return previous;
}

std::int32_t VxListCode(std::int32_t driver_number) {
    return driver_number >= 1 && driver_number <= kVxDrivers ? kDriverList[driver_number] : -1;
}

// The search starts at 1, so the filler -1 at index 0 is not found. Code 94, for example, gives
// driver 8.
std::int32_t VxDriverNumber(std::int32_t list_code) {
    for (int n = 1; n <= kVxDrivers; ++n)
        if (kDriverList[n] == list_code) return n;
    return 0;
}

std::string_view VxPlaceholderName(std::int32_t driver_number) {
    return driver_number >= 1 && driver_number <= kVxDrivers ? kNames[driver_number] : "";
}

// An installed entry takes precedence over the default one, for the built-in drivers too. With no
// device selected current_driver is 0, and the operation goes to driver 1.
void DRVSWI(std::int32_t& operation) {
    std::int32_t n = Core().current_driver;
    if (n < 1 || n > kVxDrivers) n = 1;   // the picture store's entry
    if (installed.entry[n] != nullptr) {
        installed.entry[n](operation);
    } else {
        voxa_detail::DefaultEntry(n, operation);
    }
}

// Empties the slots without telling the drivers, so a device still open here would not get its
// release operation.
void DRVLST() {
    auto& s = Core();
    s.current_driver = 0;
    s.slot_driver.fill(0);
    s.current_device = -1;
    s.list = kDriverList;
    s.list_count = kVxDrivers;
}

// ---------------------------------------------------------------- slots

std::int32_t VxCurrentSlot() { return Core().current_slot; }
std::int32_t VxCurrentDriver() { return Core().current_driver; }
std::int32_t VxCurrentDevice() { return Core().current_device; }
std::int32_t VxSlotDriver(std::int32_t slot) {
    return slot >= 1 && slot <= kSlots ? Core().slot_driver[slot] : 0;
}
// An invalid slot number gets record 0, which NITDEV does not fill. RLSDEV leaves the record as it
// was, so it describes an open device only while VxSlotDriver is not 0.
const VxDevice& VxDeviceRecord(std::int32_t slot) {
    return Core().device[static_cast<std::size_t>(slot >= 1 && slot <= kSlots ? slot : 0)];
}
std::int32_t VxDeviceWindow(std::int32_t slot) {
    return slot >= 1 && slot <= kSlots ? Core().device_window[slot] : 0;
}

// Selects among open devices. The hundreds of the code are a variant and play no part here: 357
// selects list code 57. The value -1 deselects, which lets callers restore a saved "no device"
// state.
void DEVSEL(std::int32_t code) {
    auto& s = Core();
    if (code == -1) {
        s.current_slot = 0;
        s.current_driver = 0;
        s.current_device = -1;
        return;
    }
    // The sign test matters: -101 % 100 is -1, which would match the "no device" value and slip
    // past the range check.
    if (code % 100 == s.current_device && code >= 0) return;
    ARGRNG(code, 0, 9999);
    const std::int32_t list_code = code % 100;
    const std::int32_t slot = FindSlot(list_code);
    if (slot == 0) {
        ERRSIG(133, list_code);
        return;
    }
    // Must come before the assignments below, while current_driver still names the device being
    // left. It is sent only when a segment is open and the slot really changes.
    if (s.segment > 0 && slot != s.current_slot && s.current_slot != 0) SNDCMD(0, 71);
    s.current_slot = slot;
    s.current_driver = s.slot_driver[slot];
    s.current_device = list_code;
}

void DEVCLR(std::int32_t mode) {
    auto& s = Core();
    MKCMD(8, 4, mode);
    // The picture store is told as well, even when another device is selected, as long as it holds
    // a chain. The slot goes in as a local copy, so current_slot cannot be altered through it.
    if (s.current_driver == 1 || s.chain_head != 0) {
        std::int32_t slot = s.current_slot;
        G1MEM(4, slot);
    }
}

// Opens a device in the lowest free slot: find the driver, book the slot, select it, send
// operation 1 and then the open command, and judge the driver's status. Code 357 means list code
// 57 in variant 3. An unknown code, a driver already open and a full slot table all signal 133.
void NITDEV(std::int32_t code) {
    if (!ENTCHK(1, 3)) return;
    auto& s = Core();
    const std::int32_t previous = s.current_device;
    VxSetArgument(1);
    ARGRNG(code, 0, 9999);
    const std::int32_t variant = code / 100;
    const std::int32_t list_code = code % 100;
    std::int32_t driver = 0;
    for (int n = 1; n <= s.list_count; ++n)
        if (s.list[n] == list_code) {
            driver = n;
            break;
        }
    if (driver == 0) return ERRSIG(133, list_code);
    std::int32_t free_slot = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (s.slot_driver[slot] == driver) return ERRSIG(133, list_code);
        if (s.slot_driver[slot] == 0 && free_slot == 0) free_slot = slot;
    }
    if (free_slot == 0) return ERRSIG(133, list_code);
    // The slot is booked before DEVSEL, which finds devices through slot_driver and would
    // otherwise signal 133.
    s.slot_driver[free_slot] = driver;
    DEVSEL(code);
    std::int32_t operation = 1;
    DRVSWI(operation);

    VxControlArea& c = s.control;
    // Slot and variant share one word: slot 3 with variant 3 gives 2 * 4096 + 3 = 8195.
    c.driver_status = (free_slot - 1) * 4096 + variant;
    c.address = SYADRS(&s.anchor);
    c.param.fill(0);
    // The list code sits above the low byte: 57 gives 57 * 256 + 2 = 14594.
    c.param[2] = list_code * 256 + 2;
    // Only option words 1 to 10 travel with the command, in param 6 to 15. A driver can fetch the
    // other words, the reals and the names with GETDOP.
    for (int k = 1; k <= 10; ++k) c.param[5 + k] = s.option_words[k];
    SNDCMD(16, 64);
    c.address = 0;
    const std::int32_t status = voxa_detail::AskStatus();
    if (status != 0) {
        // The last digit decides: 52 is a warning and the device stays open, 53 ends the attempt.
        // The slot is then freed and the earlier selection restored before the error is signalled.
        if (status % 10 >= 3) {
            s.slot_driver[free_slot] = 0;
            DEVSEL(previous);
            return ERRSIG(status, list_code);
        }
        ERRSIG(status, list_code);
    }
    VxDevice& d = s.device[free_slot];
    d.device_class = c.param[3];
    d.text_caps = c.param[4];
    d.area_caps = list_code == 1 ? 1 : c.param[5];
    // Bits 7 to 10 hold the pattern field and bits 11 to 14 the hatch field. With area_caps 648 (5
    // * 128 + 8) patterns becomes 7 and hatches 127; since bit 8 is set, FILPOL then leaves
    // polygon types up to 7 to the device.
    d.patterns = Derived((d.area_caps >> 7) & 15);
    d.hatches = Derived((d.area_caps >> 11) & 15);
    s.device_window[free_slot] = 1;
    // Marks left by the slot's former device would make FILPOL skip DEFPAT, and the new device
    // would fill with patterns it was not sent.
    voxa_detail::ClearPatternMarks(free_slot);
    // Options serve one successful open. A failed open has returned above, so they remain for the
    // next attempt.
    s.option_words.fill(0);
    s.option_reals.fill(0.0f);
    s.option_name_length.fill(0);
    for (auto& n : s.option_names) n.clear();
    s.instance = 0;
}

void SELDEV(std::int32_t code) {
    if (!ENTCHK(3, 3)) return;
    VxSetArgument(1);
    ARGRNG(code, 0, 9999);
    DEVSEL(code);
}

void CLRDEV(std::int32_t code, std::int32_t mode) {
    if (!ENTCHK(4, 3)) return;
    auto& s = Core();
    const std::int32_t previous = s.current_device;
    VxSetArgument(1);
    ARGRNG(code, 0, 9999);
    DEVSEL(code);
    VxSetArgument(2);
    ARGRNG(mode, 0, 255);
    // The clear acts on the selected device, hence the switch before it and the return to the
    // earlier device after the status is known.
    DEVCLR(mode);
    // A plot-file driver keeps a failed write as its status: ask for it as after an open.
    const std::int32_t status = voxa_detail::AskStatus();
    DEVSEL(previous);
    // The argument number is set back to 1 because the status concerns the device code, not the
    // mode checked last.
    VxSetArgument(1);
    SignalStatus(status, code % 100);
}

void RLSDEV(std::int32_t code) {
    if (!ENTCHK(2, 3)) return;
    auto& s = Core();
    std::int32_t previous = s.current_device;
    VxSetArgument(1);
    ARGRNG(code, 0, 9999);
    DEVSEL(code);
    DEVCLR(255);
    std::int32_t operation = 3;
    DRVSWI(operation);
    // The release writes out what was pending: its outcome is the driver's status.
    const std::int32_t status = voxa_detail::AskStatus();
    // Freed only now, since the clear, operation 3 and the status question all need the device
    // selected.
    s.slot_driver[s.current_slot] = 0;
    // If the released device was the selected one, there is nothing to return to; DEVSEL would
    // signal 133 for its code.
    if (code % 100 == previous) previous = -1;
    DEVSEL(previous);
    SignalStatus(status, code % 100);
}

// Probes a driver without opening it: 1 means usable, -1 not usable, -2 not in the list. The code
// is compared whole, so one with a variant, such as 357, gives -2.
void INQDRV(std::int32_t code, std::int32_t& answer) {
    if (!ENTCHK(5, 3)) return;
    auto& s = Core();
    std::int32_t driver = 0;
    for (int n = 1; n <= s.list_count; ++n)
        if (s.list[n] == code) {
            driver = n;
            break;
        }
    if (driver == 0) {
        answer = -2;
        return;
    }
    const std::int32_t remembered = s.current_driver;
    // Set directly rather than through DEVSEL, which accepts only open devices. The entry answers
    // through buffer[1], and leaving it at 0 means usable.
    s.current_driver = driver;
    s.buffer[1] = 0;
    std::int32_t operation = 2;
    DRVSWI(operation);
    answer = s.buffer[1] == 0 ? 1 : -1;
    s.current_driver = remembered;
}

// ---------------------------------------------------------------- device options

void NITOPT(const std::int32_t* words, std::int32_t count) {
    if (!ENTCHK(14, -1)) return;
    VxSetArgument(2);
    ARGRNG(count, 0, 10);
    auto& s = Core();
    // Words beyond count are zeroed, so a count of 3 sets words 1 to 3 and clears 4 to 10. Words
    // 11 to 20 keep their values.
    for (int k = 1; k <= 10; ++k) s.option_words[k] = k <= count ? words[k - 1] : 0;
}

void DEVOPT(const std::int32_t* words, std::int32_t word_count, const float* reals,
            std::int32_t real_count, const std::string_view* names, std::int32_t name_count) {
    if (!ENTCHK(19, -1)) return;
    auto& s = Core();
    VxSetArgument(2);
    ARGRNG(word_count, -20, 20);
    VxSetArgument(4);
    ARGRNG(real_count, -20, 20);
    VxSetArgument(6);
    ARGRNG(name_count, -10, 10);
    // The sign of a count picks the form: 7 stores items 1 to 7, -7 stores the first element given
    // as item 7 alone, and 0 changes nothing. Items not named keep their values, unlike in NITOPT.
    auto set = [](std::int32_t count, auto&& put) {
        if (count > 0) {
            for (int k = 1; k <= count; ++k) put(k, k - 1);
        } else if (count < 0) {
            put(-count, 0);
        }
    };
    set(word_count, [&](int k, int i) { s.option_words[k] = words[i]; });
    set(real_count, [&](int k, int i) { s.option_reals[k] = reals[i]; });
    set(name_count, [&](int k, int i) {
        s.option_names[k] = Trimmed(names[i], voxa_detail::kNameLength);
        s.option_name_length[k] = static_cast<std::int32_t>(s.option_names[k].size());
    });
}

std::int32_t NITTTY(std::int32_t kind, std::string_view name) {
    ENTCHK(0, -1);
    auto& s = Core();
    // These kinds open no file: the name is kept as option name 1 for the next NITDEV, and 99 is
    // returned in place of a unit.
    if (kind == 3 || kind == 8) {
        s.option_names[1] = Trimmed(name, voxa_detail::kNameLength);
        s.option_name_length[1] = static_cast<std::int32_t>(s.option_names[1].size());
        return 99;
    }
    // The name ends at its first blank. Without a blank, find gives npos and min brings it back to
    // the full length.
    std::string_view path = name.substr(0, std::min(name.find(' '), name.size()));
    path = path.substr(0, std::min<std::size_t>(path.size(), 120));
    std::vector<std::int32_t> words(path.begin(), path.end());
    // A name the byte-stream layer refuses (empty, or over 79 characters) moves nothing aside.
    if (!path.empty() && path.size() <= 79) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::path(std::string(path)), ec)) {
            int status = 0;
            FILREN(path, std::string(path) + ".bak", status);
            if (status != 0) return -1;   // never empty a file that could not be kept
        }
    }
    if (path.empty()) return -1;
    return SYOPNW(words.data(), static_cast<std::int32_t>(words.size()));
}

std::int32_t SETPFN(std::int32_t kind, std::string_view name) { return NITTTY(kind, name); }

// The handle lasts until the next successful NITDEV, which sets it to 0.
void SETHIN(std::int64_t handle) { Core().instance = handle; }
void GETHIN(std::int64_t& handle) { handle = Core().instance; }

// A driver must call this while it is being opened, because NITDEV clears the block afterwards.
// Counts beyond the block are cut to 20, 20 and 10, and array elements past those are left
// untouched.
void GETDOP(std::int32_t* words, std::int32_t word_count, float* reals, std::int32_t real_count,
            std::int32_t* name_lengths, std::string* names, std::int32_t name_count) {
    auto& s = Core();
    const int nw = std::clamp(word_count, 0, voxa_detail::kOptionWords);
    const int nr = std::clamp(real_count, 0, voxa_detail::kOptionWords);
    const int nn = std::clamp(name_count, 0, voxa_detail::kOptionNames);
    for (int k = 1; k <= nw; ++k) words[k - 1] = s.option_words[k];
    for (int k = 1; k <= nr; ++k) reals[k - 1] = s.option_reals[k];
    for (int k = 1; k <= nn; ++k) {
        name_lengths[k - 1] = s.option_name_length[k];
        std::string& out = names[k - 1];
        const std::size_t size = out.size();
        out.assign(s.option_names[k].substr(0, static_cast<std::size_t>(s.option_name_length[k])));
        // The caller's string keeps its size, as a fixed-length field: "PLOT" in a string of 8
        // gets four blanks, in a string of 3 it becomes "PLO". The length reported is 4 in both
        // cases.
        out.resize(size, ' ');
    }
}

void FILINF(std::int32_t kind, std::string& text, std::int32_t& length) {
    std::string value;
    if (kind == 1) {
        value = "TARVO(VOXA-F)";
    } else if (kind >= 3 && kind <= 5) {
        std::array<std::int32_t, 24> words{};
        std::int32_t n = static_cast<std::int32_t>(words.size());
        SYDATE(kind, words.data(), n);
        for (int i = 0; i < n; ++i) value += static_cast<char>(words[static_cast<std::size_t>(i)]);
    }
    // Unknown kinds and an empty date answer "?", so length is at least 1. It counts the whole
    // value, even where text is shorter and cuts it.
    if (value.empty()) value = "?";
    length = static_cast<std::int32_t>(value.size());
    const std::size_t size = text.size();
    text.assign(value);
    text.resize(size, ' ');
}

}  // namespace quillane
