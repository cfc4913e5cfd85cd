// shell/callbacks/pcplot.cpp: PLOT and REFRESH: the last graph drawn again, on the plot device
// (PLOT) or the current display destination (REFRESH). The selection remembered by the DISPLAY
// callback goes back into the data buffer under the items' idents and the DISPLAY callback is
// called with the remembered action code; a graph of the environment library is handed to that
// library's own plot callback.
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "database/dalib/dalib.h"
#include "eflib/eflib.h"
#include "kestra/kestra.h"
#include "platform/win/printer.h"
#include "shell/callbacks/callbacks.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"
#include "wendix/model/values.h"

namespace quillane {
namespace {

// Elements read at first from an array setting: a display remembers a few names or numbers.
constexpr std::int32_t kFirstRead = 8;
constexpr std::size_t kName = 72;
// The device code of the printer.
constexpr std::int32_t kPrinterDevice = 6;

std::string_view Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// The items a display can remember, in the order they go back into the data buffer, with the
// kind of their value. "SPC" (speed-reduction curves) is remembered too.
struct Replayed {
    const char* ident;
    const char* kind;
};
constexpr Replayed kReplay[] = {
    {"Spec", "TVC"},    {"RVar", "TVC"},    {"Absc", "ALT"},    {"Prob", "REA"},    {"DoF", "INT"},
    {"LSeq", "INT"},    {"USeq", "INT"},    {"RCSp", "IVC"},    {"RSpec", "IVC"},   {"STR", "IVC"},
    {"Froude", "RVC"},  {"WavDir", "REA"},  {"Plane", "ALT"},   {"MBody", "TVC"},   {"MWavDir", "RVC"},
    {"Body", "TXT"},    {"Freq", "RVC"},    {"Elem", "IVC"},    {"RVaS", "TXT"},    {"RVaC", "TXT"},
    {"RVaG", "TVC"},    {"WavDi1", "REA"},  {"WavDi2", "REA"},  {"WavDi3", "REA"},  {"WavDi4", "REA"},
    {"MWavDi5", "RVC"}, {"MWavDi6", "RVC"}, {"Fixval", "REA"},  {"Order", "ALT"},   {"2ndType", "ALT"},
    {"SPC", "TVC"},
};

// The elements an array setting holds, into values (texts of kName characters): read into a few
// places first and again into as many as the first read found. The count; 0 when absent.
template <class T, class Get>
std::int32_t Held(std::vector<T>& values, Get get) {
    const auto fresh = [](std::size_t count) {
        if constexpr (std::is_same_v<T, std::string>) return std::vector<T>(count, std::string(kName, ' '));
        else return std::vector<T>(count);
    };
    std::int32_t capacity = kFirstRead, n = 0, missing = 0;
    values = fresh(static_cast<std::size_t>(capacity));
    get(capacity, n, values.data(), missing);
    if (missing > 0) {
        capacity += missing;
        values = fresh(static_cast<std::size_t>(capacity));
        n = 0;
        get(capacity, n, values.data(), missing);
    }
    return std::max(n, 0);
}

// Whether the plot device can take the plot: on the printer only when one is set up, which is
// said where it is not (the device would fail only after the drawing had begun).
bool PlotDeviceReady() {
    std::int32_t device = 0;
    DAGEIC("PLOT DEVICE ", device);
    win::PrinterSetting printer;
    std::string reason;
    if (device % 100 != kPrinterDevice || win::ReadPrinterSetting(printer, reason)) return true;
    MSGPUT("WINDOWS-PRINTER: " + reason + " in");
    MSGATX(1, win::ProfilePath());
    MSGPUT("Nothing is printed until a printer is set up.");
    MSGUSE(2);
    return false;
}

// Puts one remembered value back into the data buffer; status 1 when the put fails.
void Restore(const PcReplayItem& r, std::int32_t& status) {
    const std::string key = PcDisplayKey(r.ident);
    const std::string_view kind = r.kind, ident = r.ident;
    std::int32_t st = 0, n = 0, out = 0;
    if (kind == "TXT" || kind == "ALT") {
        std::string text(80, ' ');
        DAGETC(key, text);
        if (kind == "TXT") XSPTXT(ident, text, st);
        else XSPSTR(ident, text, st);
    } else if (kind == "INT") {
        std::int32_t value = 0;
        DAGEIC(key, value);
        XSPINT(ident, value, st);
    } else if (kind == "REA") {
        float value = 0.0f;
        DAGERC(key, value);
        XSPREA(ident, value, st);
    } else if (kind == "IVC") {
        std::vector<std::int32_t> values;
        n = Held(values, [&](std::int32_t cap, std::int32_t& got, std::int32_t* v, std::int32_t& s) {
            DAGEIA(key, cap, 1, got, v, s);
        });
        if (n > 0) XSPIVC(ident, values.data(), n, out, st);
        else AIUNDF(ident, st);
    } else if (kind == "RVC") {
        std::vector<float> values;
        n = Held(values, [&](std::int32_t cap, std::int32_t& got, float* v, std::int32_t& s) {
            DAGERA(key, cap, 1, got, v, s);
        });
        if (n > 0) XSPRVC(ident, values.data(), n, out, st);
        else AIUNDF(ident, st);
    } else if (kind == "TVC") {
        std::vector<std::string> values;
        n = Held(values, [&](std::int32_t cap, std::int32_t& got, std::string* v, std::int32_t& s) {
            DAGETA(key, cap, 1, got, v, s);
        });
        if (n > 0) {
            std::string area;
            area.reserve(static_cast<std::size_t>(n) * kName);
            for (std::int32_t i = 0; i < n; ++i) area += values[static_cast<std::size_t>(i)];
            XSPTVC(ident, area, n, out, st, static_cast<std::int32_t>(kName));
        } else {
            AIUNDF(ident, st);
        }
    } else {
        MSGPUT("PROGRAMMING ERROR");
        MSGPUT("Cannot transfer value:");
        MSGATX(1, ident);
        MSGATX(1, "of type:");
        MSGATX(1, kind);
        MSGATX(1, "in PCPLOT");
        MSGUSE(5);
        st = 1;
    }
    if (st != 0) status = 1;
}

std::span<const PcReplayItem> replay_override;
bool displayed_in_session = false;

std::span<const PcReplayItem> Table() {
    static std::vector<PcReplayItem> items = [] {
        std::vector<PcReplayItem> v;
        for (const Replayed& r : kReplay) v.push_back({r.ident, r.kind});
        return v;
    }();
    return replay_override.empty() ? std::span<const PcReplayItem>(items) : replay_override;
}

// Draws the last display again: handed to the environment library when it drew it, else the
// remembered selection back into the data buffer and the DISPLAY callback called.
void Replay(std::string_view action, bool plot, std::int32_t& status) {
    std::string origin(20, ' ');
    DAGETC("DISPLAY ORIGIN", origin);
    const bool environment = Trimmed(origin) == "EFLIB";
    std::string recorded(60, ' ');
    DAGETC("DISPLAY ACTION", recorded);
    if (!environment && Trimmed(recorded).empty()) {
        MSGPUT("No display has been performed");
        MSGUSE(2);
        status = 1;
        return;
    }
    if (plot && !PlotDeviceReady()) {
        status = 1;
        return;
    }
    if (environment) return EFCPLO(action, status);
    if (plot) DACHIC("DISP DESTINA", 2);
    const bool earlier = !displayed_in_session;
    AICLBF();
    for (const PcReplayItem& r : Table()) {
        Restore(r, status);
        if (status != 0) return;
    }
    PCDISF(recorded, status);
    if (status == 0 || !earlier) return;
    // The display redrawn was made in an earlier session, on what that session held.
    MSGPUT("No display has been made in this session, and the last one recorded in the");
    MSGPUT("model file (" + std::string(Trimmed(recorded)) + ", made in an earlier session) cannot be drawn again.");
    MSGUSE(2);
}

}  // namespace

void PcPlotReplayForTests(std::span<const PcReplayItem> table) { replay_override = table; }
void PcDisplayMade() { displayed_in_session = true; }

void PcRedrawGraph() {
    if (!displayed_in_session) return;
    std::int32_t destination = 0, status = 0;
    DAGEIC("DISP DESTINA", destination);
    if (destination == 2) return;
    Replay("Dis+Ref+Acc", false, status);
}

void PCPLOT(std::string_view action, std::int32_t& status) {
    std::int32_t destination = 1;
    DAGEIC("DISP DESTINA", destination);
    status = 0;
    const bool plot = PcCodeIs(action, "Plo+Acc") || PcCodeIs(action, "Fil+Plo+Acc");
    if (!plot && !PcCodeIs(action, "Dis+Ref+Acc")) {
        PcIllegalCode("PCPLOT", action, status);
    } else if (!plot) {
        Replay(action, false, status);
    } else {
        // PLOT makes a file of its own: one left open by displays on the file destination is
        // ended first. The file is complete when PLOT returns; a plot that failed leaves none.
        std::int32_t ended = 0;
        DWCPLF(true, ended);
        if (ended == 0) {
            Replay(action, true, status);
            DWCPLF(status == 0, ended);
        }
        if (ended != 0) status = 1;
    }
    DACHIC("DISP DESTINA", destination);
}

}  // namespace quillane
