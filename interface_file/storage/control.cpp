// interface_file/storage/control.cpp: the control parameters of the storage system (IDHS00),
// its message routines (CMSG00, OBMLOG, the print unit and the line-writer hook), the common
// helpers of the buffer rings and the hashing table, and the reset for tests.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "interface_file/storage/dhs_state.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace dhs {

// Holds the storage system's single state and the routines that steer it and report on it. Most
// text output passes through Print, which picks the console or a record unit by state.IW, so
// changing IW through IDHS00 redirects the routines built on it. IDHS00 reads or sets fields of
// the state by name, and OBMLOG keeps its log handle there too. The line writer is the exception:
// it lives outside the state, so DhsResetForTests leaves an installed hook in place.
State state;

namespace {
DhsLineWriter line_writer = nullptr;
}  // namespace

// Index 0, an index past the end and an unused slot give nullptr, so callers must test the result.
// The pointer goes into state.files and is invalid once that vector reallocates.
FileEntry* Entry(i64 indu) {
    if (indu < 1 || indu >= static_cast<i64>(state.files.size())) return nullptr;
    FileEntry& e = state.files[static_cast<std::size_t>(indu)];
    return e.used ? &e : nullptr;
}

// A line on the print unit; the console's lines go through the framework's messages, so that a
// window session shows them in its output pane.
void Print(std::string_view line) {
    if (state.IW < 1 || state.IW > 99) return;
    if (recio::is_standard(static_cast<int>(state.IW))) {
        WdMsgConsoleLine(line);
        return;
    }
    recio::write_line(static_cast<int>(state.IW), line);
}

void Blank(int n) {
    for (int i = 0; i < n; ++i) Print("");
}

std::string I(i64 v, int w) {
    // A 64-bit value takes at most 20 characters, so the buffer suffices for widths up to 31; a
    // larger w would be cut.
    char b[32];
    std::snprintf(b, sizeof b, "%*lld", w, static_cast<long long>(v));
    return b;
}

// Strips blanks and NULs from the end only; leading blanks stay, and an all-blank string becomes
// empty.
std::string Trim(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return std::string(s.substr(0, n));
}

// Only prints: the flag comes from the caller, and state.IERR is neither read nor set.
void ErrorReturn(std::string_view name, i64 flag, int blank_lines) {
    Blank(blank_lines);
    Print(" *** ERROR RETURN FROM " + std::string(name) + " ***");
    Print("     ERROR FLAG =" + I(flag, 6));
}

void ErrorReturnSpaced(std::string_view name, i64 flag) {
    Blank(3);
    Print(" *** ERROR RETURN FROM " + std::string(name) + " ***");
    Blank();
    Print("     ERROR FLAG =" + I(flag, 6));
}

void WriteLine(std::string_view line) {
    if (line_writer) {
        line_writer(line);
    } else {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
}

}  // namespace dhs

using namespace dhs;

void DhsSetLineWriter(DhsLineWriter writer) { line_writer = writer; }

void ERRHOK() {}

std::int64_t DhsError() { return state.IERR; }
void DhsSetError(std::int64_t value) { state.IERR = value; }

void CMSG00(std::string_view text) {
    Print(" ROUTINE CMSG00 CALLED:");
    Print(" " + std::string(text));
}

void OBMLOG(std::string_view line) {
    // The open is tried once. If it fails, mlog_tried keeps later calls from retrying, and each
    // line goes to the print unit without a time stamp.
    if (!state.mlog && !state.mlog_tried) {
        state.mlog_tried = true;
        state.mlog = std::fopen("OMBRIX.MLG", "a");
    }
    if (!state.mlog) {
        Print(line);
        return;
    }
    std::tm t = SyLocalTime();
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d-%b-%Y %H:%M:%S", &t);
    std::fprintf(state.mlog, "%s %.*s\n", stamp, static_cast<int>(line.size()), line.data());
    // Flushing after each line hands it to the system at once, so it survives a later abort of the
    // program.
    std::fflush(state.mlog);
}

// The tag comes back exactly 30 characters long, blank-padded or cut. Version "1.2" and date "X"
// give "OMBRIX 1.2/X/DP", 15 characters, then 15 blanks; a long version or date can push the
// ending off.
void DHSTAG(std::string& tag) {
    std::string name, description, version, update, remark, date;
    VERSION_4(name, description, version, update, remark, date);
    std::string text = "OMBRIX " + Trim(version) + "/" + Trim(date) + (Trim(name) == "OMBRIXS" ? "/SP" : "/DP");
    tag.assign(30, ' ');
    tag.replace(0, std::min<std::size_t>(30, text.size()), text.substr(0, 30));
}

namespace {

// One row of the IDHS00 table; value points at the live field of state, so a set takes effect at
// once.
struct Param {
    const char* key;
    i64* value;
    bool settable;
    const char* confirm;  // printed after a set, or nullptr
};

// The thirteen switch names: IPSW01..IPSW09, IPSWCD, IPSWMD, IPSWAL, IPSWSA.
i64* SwitchNamed(std::string_view key) {
    // The order matters: the position of a name is its index in state.IPSW, so IPSW01 is element
    // 0.
    static const char* names[] = {"IPSW01", "IPSW02", "IPSW03", "IPSW04", "IPSW05",
                                  "IPSW06", "IPSW07", "IPSW08", "IPSW09"};
    for (int i = 0; i < 9; ++i)
        if (key == names[i]) return &state.IPSW[i];
    if (key == "IPSWCD") return &state.IPSWCD;
    if (key == "IPSWMD") return &state.IPSWMD;
    if (key == "IPSWAL") return &state.IPSWAL;
    if (key == "IPSWSA") return &state.IPSWSA;
    return nullptr;
}

bool* LogicalNamed(std::string_view key) {
    if (key == "LMASY") return &state.LMASY;
    if (key == "LASY") return &state.LASY;
    if (key == "LZERO") return &state.LZERO;
    return nullptr;
}

}  // namespace

// With iop 1 the value in ipar is stored, with iop 2 the current value is returned in ipar. Names
// are tried as switches, then logicals, then table rows.
void IDHS00(std::string_view cpar, std::int64_t& ipar, std::int64_t iop) {
    const std::string key = Trim(cpar);
    if (state.IPSWAL >= 3)
        Print("     Entering IDHS00: CPAR=" + std::string(cpar) + " IPAR=" + I(ipar, 12) +
              " IOP=" + I(iop, 3));
    // IPSWAL is tested again here, so a call that raises it from 0 to 3 prints only the leaving
    // line, and one that lowers it prints only the entering line.
    auto leave = [&] {
        if (state.IPSWAL >= 3)
            Print("     Leaving IDHS00: CPAR=" + std::string(cpar) + " IPAR=" + I(ipar, 12) +
                  " IOP=" + I(iop, 3));
    };
    if (iop != 1 && iop != 2) {
        Print("     Option value not recognized :" + I(iop, 6));
        leave();
        return;
    }
    // Prints only; the caller still has to run leave() and return, and ipar stays as it was.
    auto refuse = [&](const char* text) {
        Print(std::string("     ") + text + key);
        Blank(2);
        Print(" *** ERROR return from IDHS00 ***");
    };
    // Any name starting with IPSW ends here. One that SwitchNamed does not know, such as IPSW10,
    // changes nothing and prints no message.
    if (key.compare(0, 4, "IPSW") == 0) {
        if (i64* v = SwitchNamed(key)) {
            if (iop == 1) *v = ipar;
            else ipar = *v;
        }
        leave();
        return;
    }
    // A set accepts only 0 and 1; other values leave the logical unchanged without a message.
    if (bool* b = LogicalNamed(key)) {
        if (iop == 2) {
            ipar = *b ? 1 : 0;
        } else if (ipar == 0 || ipar == 1) {
            *b = ipar == 1;
            if (key == "LZERO") {
                if (ipar == 0) Print("     Files Not cleared: LZERO  = F");
                else Print("     Zeroing of files:  IZERO  =" + I(state.IZERO, 12));
            }
        }
        leave();
        return;
    }
    // Rows marked false can be read but not set. A null confirm text makes the set silent, apart
    // from the trace lines for NWR and LENEXT below.
    const Param table[] = {
        {"IERR", &state.IERR, true, "Error Flag:        IERR ="},
        {"IW", &state.IW, true, "Print unit:        IW     ="},
        {"MAXSUB", &state.MAXSUB, true, "Submatrix size:    MAXSUB ="},
        {"NWORK", &state.NWORK, true, "Real work area:    NWORK  ="},
        {"NIWORK", &state.NIWORK, true, "Integer work area: NIWORK ="},
        {"LENGT", &state.LENGT, true, "Buffer area:       LENGT  ="},
        {"NWR", &state.NWR, true, nullptr},
        {"NMDF", &state.NMDF, false, nullptr},
        {"NSF", &state.NSF, false, nullptr},
        {"NCDF", &state.NCDF, false, nullptr},
        {"NCDA", &state.NCDA, false, nullptr},
        {"NWS", &state.NWS, true, nullptr},
        {"NIPRL", &state.NIPRL, true, nullptr},
        {"LENEXT", &state.LENEXT, true, nullptr},
        {"NBYIN", &state.NBYIN, true, nullptr},
        {"IZERO", &state.IZERO, true, nullptr},
        {"DIRTRA", &state.DIRTRA, true, "Direct transfer:   IDRTRA ="},
        {"FSAVE", &state.FSAVE, true, nullptr},
        {"MEMA", &state.MEMA, true, nullptr},
        {"MEMH", &state.MEMH, true, nullptr},
        {"MEMR", &state.MEMR, true, nullptr},
        {"MEMP", &state.MEMP, true, nullptr},
        {"MEMV", &state.MEMV, true, nullptr},
    };
    for (const Param& p : table) {
        if (key != p.key) continue;
        if (iop == 2) {
            ipar = *p.value;
        } else if (!p.settable) {
            refuse("Not allowed to change parameter: ");
        } else {
            *p.value = ipar;
            if (p.confirm) Print(std::string("     ") + p.confirm + I(ipar, 12));
            if (key == "NWR" && state.IPSWAL >= 3)
                Print("     Buffer size:       NWR    =" + I(ipar, 12));
            if (key == "LENEXT" && state.IPSWAL >= 3) {
                char gb[32];
                // LENEXT counts 8-byte words, and 134217728 of them make 2^30 bytes; 268435456
                // therefore prints as 2.00 GB.
                std::snprintf(gb, sizeof gb, "%.2f", static_cast<double>(ipar) / 134217728.0);
                Print("     Extended buffer:   LENEXT =" + I(ipar, 12) + " Numbers" + gb + " GB");
            }
        }
        leave();
        return;
    }
    // An unknown name gets the "not allowed" text on a set and the "not recognized" text on a
    // read.
    refuse(iop == 1 ? "Not allowed to change parameter: " : "Parameter name not recognized :");
    leave();
}

// The files are closed first because ICLS00 needs their entries, and the log before its handle is
// overwritten. The fresh State also clears mlog_tried, so the next OBMLOG opens the log again.
void DhsResetForTests() {
    for (std::size_t i = 1; i < state.files.size(); ++i)
        if (state.files[i].used) ICLS00(static_cast<std::int64_t>(i), 0);
    if (state.mlog) std::fclose(state.mlog);
    state = State{};
}

}  // namespace quillane
