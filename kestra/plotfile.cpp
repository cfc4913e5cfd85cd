// kestra/plotfile.cpp: the plot file of the current device (opened on the plot-file unit with
// record I/O, through the graphics core's byte-stream channel, or named to a driver that opens
// its own files), the device-initialised flags, the option words a driver receives before it is
// initialised, the drawing area of a device, and the library's initialised flag.
//
// At most one plot file is open at a time (`plot_file` not blank). Invariants:
//   1. plot_file blank <=> plot_device 0; while it is not blank, the file under that name holds
//      what the plot device's driver wrote, and it is closed only through Close() below.
//   2. A name is opened exactly as it is reported: a joined name that does not fit, or that
//      holds a blank, is refused before anything is opened or moved aside.
//   3. Close() releases the plot device only while it counts as initialised, and leaves it
//      marked not initialised whatever happens to the file, so that no later graph or close
//      selects a device the graphics core has forgotten.
//   4. "Closed plot file:" is said only when every byte written reached the file and the file
//      closed cleanly (the driver's own writes and close included); otherwise "Kestra error: Plot
//      file is incomplete:" with the cause and status -4, and the cut file is removed (a file
//      that its open moved aside to ".bak" takes its name again).
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kestra/kestra.h"
#include "kestra/kstate.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/services/sysserv.h"

namespace quillane {

using namespace kestra_detail;

namespace {

enum class Opened { kNone, kPrinter, kRecord, kStream, kDriver };

// How a device code's plot file is made.
struct PlotKind {
    Opened how = Opened::kNone;
    const char* extension = "";
    const char* form = "";
};

PlotKind KindOf(std::int32_t code) {
    const std::int32_t kind = code % 100;
    const std::int32_t variant = std::max<std::int32_t>(code / 100, 2);
    switch (kind) {
    case 13: return {Opened::kRecord, ".PLO", "UNFORMATTED"};
    case 6: return {Opened::kPrinter, ".WINP"};
    case 9: return {Opened::kStream, ".HP74"};
    case 80: return {Opened::kStream, ".HP70"};
    case 87: return {Opened::kStream, ".LN03"};
    case 90: return {Opened::kStream, ".PS"};
    case 93: return {Opened::kStream, ".HPG2"};
    case 95: return {Opened::kDriver, ".svg"};
    case 35:
        if (variant == 3) return {Opened::kStream, ".CGM"};
        if (variant == 4) return {Opened::kRecord, ".CGMT", "FORMATTED"};
        return {Opened::kStream, ".CGMC"};
    default: return {};
    }
}

constexpr std::size_t kPlotNameLength = 72;

// Drawing width and height in millimetres at the plot scale (above 4 counts as 4).
std::array<std::int32_t, 2> PageMillimetres() {
    const KestraState& s = Kes();
    const auto& page = s.page_size[static_cast<std::size_t>(std::clamp(s.plot_scale, 0, 4))];
    return {static_cast<std::int32_t>(page[0]), static_cast<std::int32_t>(page[1])};
}

void MarkNotInitialised() {
    bool cleared = false;
    DWWDEV("PUTini", cleared);
}

// Removes the plot file of that name; the file its open moved aside takes the name again.
void Discard(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove(name, ec);
    if (Kes().plot_replaced) fs::rename(name + ".bak", name, ec);
}

// Closes the open plot file (the name is not blank); status 0 or -4. keep false: the file is
// removed after the close, as one that drew nothing.
void Close(std::int32_t& status, bool keep = true) {
    KestraState& s = Kes();
    const std::int32_t saved = s.device_code;
    std::int32_t st = 0;
    DWSDEV(s.plot_device, st);
    bool initialised = false;
    DWWDEV("GETini", initialised);
    if (initialised) {
        SELDEV(s.plot_device % 100);
        RLSDEV(s.plot_device % 100);
    }
    MarkNotInitialised();
    const std::string name(Trimmed(s.plot_file));
    bool complete = true;
    if (s.plot_record_io) {
        int iostat = 0;
        FILCLS(s.plot_channel, iostat);
        if (iostat != 0) {
            MSGPUT("Kestra error: Cannot close plot file (FORTRAN/IO):");
            MSGPUT("FORTRAN plot file unit = $$$$$");
            MSGFIN(s.plot_channel);
            MSGOPR(iostat);
            MSGUSE(2);
            status = -4;
            return;   // still open, the plot device current
        }
    } else if (s.plot_stream) {
        const bool lost = SyWriteLost(s.plot_channel);
        const bool closed = SYCLOS(s.plot_channel) == 0;
        complete = !lost && closed;
    }
    // A write or close of the driver's own file that failed, since the open.
    const SyLostWrites lost = SyLostWriteLog();
    if (s.plot_file_open && lost.count != s.plot_lost_mark) complete = false;
    if (!complete) {
        MSGPUT("Kestra error: Plot file is incomplete:");
        MSGATX(1, name);
        MSGPUT("Writing it failed:");
        MSGATX(1, lost.error != 0 ? std::strerror(lost.error) : "the disk may be full");
        Discard(name);
        MSGPUT(s.plot_replaced ? "It is removed; the earlier file of that name is back." : "It is removed.");
        MSGUSE(2);
        SyRaiseExitCode(1);   // typed or read from a file, the run lost output
        status = -4;
    } else if (!keep && s.plot_file_open) {
        Discard(name);
        MSGPUT("No plot file is written:");
        MSGATX(1, name);
        MSGUSE(2);
    } else if (s.plot_file_open) {
        MSGPUT("Closed plot file:");
        MSGATX(1, name);
        MSGUSE(0);
    } else {
        MSGPUT("Plot flushed to printer");
        MSGUSE(0);
    }
    s.plot_file = Fixed("", kPlotNameLength);
    s.plot_device = 0;
    s.plot_stream = false;
    DWSDEV(saved, st);
}

// Whether a driver that opens its own file will be able to make it: the folder exists and takes
// new files, and a file already there may be moved aside. Asked before the driver opens, so that
// its open failures are refused here as those of the files opened here.
bool DriverCanMake(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path path(name);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
    return !fs::is_directory(path, ec);
}

void Refuse(std::string_view name, std::int32_t& status, std::int32_t value) {
    MSGPUT("Kestra error: Plot file name too long or holding a blank:");
    MSGATX(1, name);
    MSGUSE(2);
    status = value;
}

}  // namespace

void DWOFIL(std::string_view option, std::int32_t& status) {
    KestraState& s = Kes();
    const std::int32_t code = s.device_code;
    const PlotKind kind = KindOf(code);
    if (kind.how == Opened::kNone) {
        status = 1;
        return;
    }
    const char letter = Letter(option, 0);
    if (letter == 'C') {
        status = 0;
        if (!Trimmed(s.plot_file).empty()) Close(status);
        return;
    }
    if (letter != 'O') {
        MSGPUT("DWOFIL called with illegal OPTION:");
        MSGATX(1, option);
        MSGUSE(2);
        status = -1;
        return;
    }
    status = 0;
    std::string joined(512, ' ');
    FILNAM(s.plot_prefix, s.plot_name, kind.extension, joined);
    const std::string name(Trimmed(joined));
    if (name == Trimmed(s.plot_file)) return;

    const std::int32_t refused = kind.how == Opened::kRecord ? -2 : -3;
    if (name.size() > kPlotNameLength || name.find(' ') != std::string::npos)
        return Refuse(name, status, refused);
    std::string stem(512, ' ');
    FILNAM(s.plot_prefix, s.plot_name, "", stem);

    if (!Trimmed(s.plot_file).empty()) {
        Close(status);
        if (status != 0) return;   // the old file still counts as open
    }

    std::int32_t channel = 0;
    const std::uint64_t lost_mark = SyLostWriteLog().count;
    std::error_code ec;
    const bool replaced = std::filesystem::exists(name, ec);
    switch (kind.how) {
    case Opened::kRecord: {
        int iostat = 0;
        FILOPN(s.plot_unit, s.plot_prefix, s.plot_name, kind.extension, "NEW", kind.form,
               iostat);
        if (iostat != 0) {
            MSGPUT("Kestra error: Cannot open plot file (FORTRAN/IO):");
            MSGPUT(name);
            MSGOPR(iostat);
            MSGUSE(2);
            status = -2;
            return;
        }
        channel = s.plot_unit;
        break;
    }
    case Opened::kStream:
        channel = SETPFN(code % 100, name);
        if (channel < 0) {
            MSGPUT("Kestra error: Cannot open plot file (C/IO): ");
            MSGPUT(name);
            MSGPUT("Error from VOXA:NITTTY = $$$$$$$");
            MSGFIN(channel);
            MSGUSE(2);
            status = -3;
            return;
        }
        break;
    case Opened::kDriver: {
        if (!DriverCanMake(name)) {
            MSGPUT("Kestra error: Cannot open plot file (C/IO): ");
            MSGPUT(name);
            MSGUSE(2);
            status = -3;
            return;
        }
        const std::string title = std::string(Trimmed(s.program_name)) + " " +
                                  std::string(Trimmed(s.program_version));
        const std::array<std::string_view, 2> names{Trimmed(stem), title};
        DEVOPT(nullptr, 0, nullptr, 0, names.data(), 2);
        break;
    }
    default: break;
    }
    s.plot_file = Fixed(name, kPlotNameLength);
    s.plot_device = code;
    s.plot_record_io = kind.how == Opened::kRecord;
    s.plot_stream = kind.how == Opened::kStream;
    s.plot_file_open = kind.how != Opened::kPrinter;
    s.plot_channel = channel;
    s.plot_lost_mark = lost_mark;
    s.plot_replaced = replaced;
    if (s.plot_file_open) {
        MSGPUT("Opened plot file:");
        MSGATX(1, name);
    } else {
        MSGPUT("Online printer connected");
    }
    MSGUSE(0);
}

void DWCPLF(bool keep, std::int32_t& status) {
    status = 0;
    if (!Trimmed(Kes().plot_file).empty()) Close(status, keep);
}

void DWWDEV(std::string_view option, bool& value) {
    KestraState& s = Kes();
    std::int32_t k = -1;
    for (std::int32_t i = 0; i < s.device_count; ++i)
        if (s.device_list[static_cast<std::size_t>(i)] == s.device_code) {
            k = i;
            break;
        }
    if (option == "PUTini") {
        if (k < 0) {
            s.device_count = std::min(s.device_count + 1, kDeviceListRoom);
            k = s.device_count - 1;
        }
        s.device_initialised[static_cast<std::size_t>(k)] = value;
    } else if (option == "GETini") {
        value = k >= 0 && s.device_initialised[static_cast<std::size_t>(k)];
    } else {
        MSGPUT("Error in DWWDEV:");
        MSGPUT("Unknown option :");
        MSGPUT(option);
        MSGUSE(2);
    }
}

void DWWDOP(std::int32_t code, std::int32_t n, std::int32_t* words, std::int32_t& count) {
    const KestraState& s = Kes();
    std::array<std::int32_t, 10> w{};
    std::int32_t used = 0;
    const std::int32_t kind = code % 100;
    const auto [width, height] = PageMillimetres();
    const std::int32_t channel = s.plot_channel;
    switch (kind) {
    case 13: used = 1; w[0] = channel; break;
    case 6:   // the printer: option word 9 turns the sheet to the drawing (2 landscape, 1 portrait)
        used = 9;
        w[8] = width > height ? 2 : 1;
        break;
    case 35:
        used = 8;
        w[0] = channel;
        w[1] = 1;
        w[2] = std::max<std::int32_t>(code / 100, 2);
        w[5] = width / 10;
        w[6] = height / 10;
        w[7] = 1;
        break;
    case 9:
    case 87: used = 3; w[0] = channel; w[2] = 1; break;
    case 72:
        used = 10;
        std::copy(s.workstation_window.begin(), s.workstation_window.end(), w.begin() + 2);
        w[7] = 1;
        w[9] = 15;
        break;
    case 80: used = 4; w[0] = channel; w[2] = 1; w[3] = s.plot_scale; break;
    case 90:
    case 93:   // the same words but where the colour wish goes, and the count
        used = kind == 90 ? 7 : 8;
        w[0] = channel;
        w[kind == 90 ? 2 : 4] = s.colour_on_hardcopy;
        w[5] = width;
        w[6] = height;
        break;
    case 95:
        used = 7;
        w[1] = s.background;
        w[5] = width;
        w[6] = height;
        break;
    default: break;
    }
    for (std::int32_t k = 0; k < n; ++k) words[k] = k < used ? w[static_cast<std::size_t>(k)] : 0;
    count = std::min(used, n);
}

void DWWDAR(std::int32_t code, float* area) {
    const KestraState& s = Kes();
    const std::int32_t kind = code % 100;
    if (kind == 72) {
        area[0] = 0, area[1] = 1, area[2] = 0, area[3] = 1;
        return;
    }
    std::array<float, 4> r{};
    DATDEV(nullptr, 0, r.data(), 4);
    if (kind == 13) r[0] = std::min(r[0], 1.3f * r[1]);
    if (!s.hardcopy) {
        area[0] = r[0] - 1, area[1] = r[0], area[2] = r[1] - 1, area[3] = r[1];
        return;
    }
    const float c = kind == 13 ? 0.0f : kind == 93 ? 0.0f : 0.03f;
    const float d = kind == 13 ? 1.0f : kind == 93 ? 0.86f : 0.94f;
    const float h = (d - c) / 2;
    const float height = s.page_size[static_cast<std::size_t>(std::clamp(s.plot_scale, 0, 5))][1];
    const float f = height / 1000.0f / r[3];
    area[0] = (r[0] / 2 - h) * f;
    area[1] = (r[0] / 2 + h) * f;
    area[2] = c * f;
    area[3] = d * f;
}

void DWWCDV(std::int32_t& code) { code = Kes().device_code; }

void DWWINI(std::int32_t mode, std::int32_t& status) {
    if (mode == 1) Kes().initialised = true;
    status = Kes().initialised ? 0 : -1;
}

}  // namespace quillane
