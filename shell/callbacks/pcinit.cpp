// shell/callbacks/pcinit.cpp: the session's start and end: the start-up dialog's callback,
// which starts the data storage and the interface-file toolkit, creates or reopens the model
// file and starts the libraries that print and draw; the table definitions of a new "Common
// Data"; the data-set record; the lookup of a data set's directory; and the session end.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/builtin/builtin.h"
#include "eflib/eflib.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "kestra/kestra.h"
#include "platform/recio/recio.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "rararud/rararud.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "shell/shell.h"
#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wavespec/wavespec.h"
#include "wendix/model/bridge.h"
#include "wendix/model/protocol.h"
#include "wendix/services/pageview.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

void WatchListSources() {
    WdProtocolHooks& hooks = WdGetProtocolHooks();
    hooks.list_fill_begin = &DsWatchBegin;
    hooks.list_fill_end = +[] {
        const DsReadMark m = DsWatchEnd();
        return WdListSourceMark{m.at, m.slots, m.current};
    };
    hooks.list_source_moved = +[](const WdListSourceMark& m) { return DsChangedSince({m.at, m.parts, m.where}); };
}

constexpr std::int32_t kScreenUnit = 6;
constexpr std::int32_t kPlotUnit = 18;
constexpr std::int32_t kScratchUnit = 14;
constexpr std::int32_t kScreenDevice = 72;   // "WINDOWS", the screen window
constexpr std::int32_t kDummyDevice = 1;     // "DUMMY", which draws nothing
constexpr std::int32_t kLogUnit = 7;    // the session's message log
constexpr std::int32_t kCsvUnit = 17;   // the CSV destination: a unit of its own
constexpr std::int32_t kDirectories = 50;
constexpr std::int32_t kTables = 96;
constexpr std::int32_t kFields = 288;
constexpr std::int32_t kDirectoryWords = 268435456;

// What the session has started, so that its end closes only that.
struct Session {
    std::string label = "      ";   // the start-up step label
    bool log_open = false;
    bool storage_started = false;    // DS memory
    bool toolkit_started = false;    // interface-file toolkit
    bool model_open = false;
    bool settings_installed = false;
    bool display_started = false;
    std::vector<std::string> reset_lines;   // what the reopen reset, for the journal
};
Session session;

std::string Fixed(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}
std::string_view Trim(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

void Say(std::initializer_list<std::string_view> lines, std::int32_t severity = 0) {
    for (std::string_view line : lines) MSGPUT(line);
    MSGUSE(severity);
}

void SetLabel(std::string_view label) { session.label = Fixed(label, 6); }

struct VersionCopy {
    std::string name = std::string(11, ' '), subtitle = std::string(72, ' '),
                version = std::string(11, ' '), update = std::string(11, ' '),
                remark = std::string(72, ' '), date = std::string(11, ' ');
};
VersionCopy StartupVersion() {
    VersionCopy v;
    VERSION_0(v.name, v.subtitle, v.version, v.update, v.remark, v.date);
    return v;
}

void PutStates(std::initializer_list<std::string_view> states) {
    std::string texts;
    for (std::string_view s : states) texts += Fixed(s, 12);
    std::int32_t out = 0, status = 0;
    XSPTVC("SetAppState", texts, static_cast<std::int32_t>(states.size()), out, status, 12);
}

void PrintLine(std::string_view line) {
    std::string text(line);
    WRLINE(text, static_cast<std::int32_t>(text.size()));
}

// Opens (new: creates) directory d of the model file and sets up its catalogue and dynamic
// arrays; the labels name the failing step.
bool OpenDirectory(std::int32_t d, bool fresh, std::string_view description, std::int32_t& status) {
    SetLabel("DSDIRO");
    std::string name = Fixed(description, 80);
    std::int32_t mxtab = kTables, mxfld = kFields, msdir = kDirectoryWords;
    DSDIRO(kModelFileUnit, d, fresh ? JNEWRW : JOLDRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
    if (status != 0) return false;
    SetLabel("DEDIDT");
    DEDIDT(status);
    if (status != 0) return false;
    SetLabel("DEDYDT");
    DEDYDF(status);
    return status == 0;
}

// Declares the schema of directory 1 (verified against the stored one for an existing file),
// ends its description and enters it in the catalogue.
bool DeclareCommonData(std::int32_t& status) {
    SetLabel("DADADM");
    DADADM(status);
    if (status != 0) return false;
    SetLabel("DADCTB");
    DADCTB(status);
    if (status != 0) return false;
    SetLabel("RSINTB");
    PCDEFT(status);
    if (status != 0) return false;
    SetLabel("DSDIRU");
    DSDIRU(kModelFileUnit, kCommonData, 0, " ", status);
    if (status != 0) return false;
    SetLabel("DEDCID");
    DEDCID(status);
    return status == 0;
}

void InstallSettings() {
    std::int32_t one = kCommonData;
    DASDIR("INSTALL", one);
    session.settings_installed = true;
    SetWavespecSettingReader(&DAGERC);
}

bool NewModelFile(const std::string& prefix, const std::string& model, const VersionCopy& v,
                  std::int32_t& status) {
    const std::string rule(44, '=');
    const std::string framed = "|" + std::string(42, ' ') + "|";
    Say({" ", rule, framed, "| ............. Please wait .............. |"});
    MSGPUT("| Initializing the $$$$$$$$$$$ model file  |");
    MSGFTX(Trim(v.name));
    Say({framed, rule, " "});

    if (!OpenDirectory(kCommonData, true, "Directory 1 for Common Data", status)) return false;
    if (!DeclareCommonData(status)) return false;
    SetLabel("DACADM");
    std::string name = v.name, version = v.version, title = "NONE";
    std::int32_t data_version = 1;
    DACADM("INIT", name, version, data_version, title, status);
    if (status != 0) return false;

    Say({"Initialization completed correctly", " ", "NEW journal file created", " "});
    InstallSettings();
    Say({"Please proceed as follows: ", "--------------------------", " ",
         "Alternative 1 : Read a Hydrodynamic Response File",
         "                Use the command : FILE ..."});
    Say({" ", "Alternative 2 : Define frequency range", "                Use the command : DEFINE ... ",
         " "});

    SetLabel("DAINCD");
    DAINCD(prefix, model, Trim(v.name), Trim(v.version), Trim(v.date), kScreenUnit, kModelFileUnit,
           status);
    if (status != 0) return false;
    for (std::string_view key : {"VLD SET CMPNAM ", "VLD SET DISPLAY", "VLD SET DRAWING",
                                 "VLD SET GRAPH  ", "VLD SET GRA LIN", "VLD SET GRA X  ",
                                 "VLD SET GRA Y  ", "VLD SET GRA Z  ", "VLD SET PLOT   ",
                                 "VLD SET PRINT  ", "VLD SET TITLE  "})
        DACHIC(key, -1);
    SetLabel("RSINCD");
    PCSETI(kScratchUnit, status);
    if (status != 0) return false;

    std::string body(16, ' ');
    DAGETC("BODY NAME", body);
    RSSUPP(body, 0, 0, "Directory 1 for Common Data", 0, kCommonData, Trim(v.date), 0, status);
    if (status != 0) return false;
    for (auto install : {&EFSNLO, &EFSNLS, &EFSNLC, &EFSNLR, &WSSNEW}) {
        install(status);
        if (status != 0) return false;
    }
    PutStates({"Quillane"});
    return true;
}

// A model file whose first session ended before Common Data was first saved: said, refused.
bool NoCommonData(std::int32_t& status) {
    SetLabel("SUP");
    MSGPUT("The model file holds no data sets, not even COMMON: its first session ended");
    MSGPUT("before the file was first saved. It cannot be used; start a new model file.");
    MSGUSE(2);
    status = -1;
    return false;
}

// The settings a reopen puts back to their defaults that commands set (the program's own titles,
// also reset, no command sets; nor is an open print file, which the reopen leaves closed, a
// setting), as the commands that set them: a journal of several sessions replayed in one run
// sets them where the later session began.
struct ReopenResets {
    std::int32_t print_destination = 0, page_height = 0, screen_height = 0, display_destination = 0;
    ReopenResets() {
        DAGEIC("PRINT DESTIN", print_destination);
        DAGEIC("PRINT PAG-HE", page_height);
        DAGEIC("PRINT SCR-HE", screen_height);
        DAGEIC("DISP DESTINA", display_destination);
    }
};

// The journal lines for what changed from BEFORE (the last session's end) to AFTER (the reset);
// recorded once the start has succeeded.
std::vector<std::string> ResetLines(const ReopenResets& before, const ReopenResets& after) {
    std::vector<std::string> lines;
    if (before.print_destination != after.print_destination && after.print_destination == 1)
        lines.push_back("SET PRINT DESTINATION SCREEN");
    if (before.page_height != after.page_height && after.page_height >= 5)
        lines.push_back("SET PRINT PAGE-HEIGHT " + std::to_string(after.page_height));
    if (before.screen_height != after.screen_height && after.screen_height >= 5)
        lines.push_back("SET PRINT SCREEN-HEIGHT " + std::to_string(after.screen_height));
    if (before.display_destination != after.display_destination && after.display_destination == 1)
        lines.push_back("SET DISPLAY DESTINATION SCREEN");
    return lines;
}

bool ExistingModelFile(const VersionCopy& v, std::int32_t& status) {
    Say({" ", "Accsessing an OLD database..... Please wait", " ", "OLD journal file opened", " "});
    if (!DsDirectoryOnFile(kModelFileUnit, kCommonData)) return NoCommonData(status);
    if (!OpenDirectory(kCommonData, false, " ", status)) return false;
    if (!DeclareCommonData(status)) return false;

    // Every data set's directory is opened for the whole session.
    constexpr std::int32_t kMaxNames = 99999;
    std::int32_t count = 0;
    {
        std::int32_t n = 0, idtab = 0, idfld = 0, kind = 0, st = 0;
        DSFLID("SUP", idtab, idfld, kind, st);
        if (st == 0) DSNREC(idtab, n);
        count = std::min(n, kMaxNames);
    }
    if (count <= 0) return NoCommonData(status);
    SetLabel("DACADM");
    std::string name = v.name, version = v.version, title = "NONE";
    std::int32_t data_version = 1, ignored = 0;
    DACADM("ENTER", name, version, data_version, title, ignored);
    InstallSettings();
    std::vector<std::string> names(static_cast<std::size_t>(std::max(count, 1)), std::string(72, ' '));
    std::int32_t listed = 0;
    if (count > 0) RSNAML("SUP.NAM", " ", count, listed, names.data());
    for (std::int32_t i = 0; i < listed; ++i) {
        SetLabel("BODDIR");
        std::int32_t d = 0;
        BODDIR("GET", Fixed(names[static_cast<std::size_t>(i)], 16), d, status);
        if (status != 0) return false;
        if (d == kCommonData) continue;
        if (!OpenDirectory(d, false, " ", status)) return false;
        RSTDEF(status);
        DSDIRU(kModelFileUnit, d, 0, " ", status);
        if (status != 0) return false;
        PCDIRS(kCommonData, status);
        if (status != 0) return false;
    }

    std::string body(16, ' ');
    DAGETC("BODY NAME", body);
    std::int32_t d = kCommonData, found = 0;
    BODDIR("GET", body, d, found);
    if (found != 0) {
        // Reported by the lookup; "Common Data" stays current.
        d = kCommonData;
        body = Fixed("COMMON", 16);
    }
    PCDIRS(d, status);
    if (status != 0) return false;
    MSGPUT("Your Current Body/Data Set is $$$$$$$$$$$$$$$$");
    MSGFTX(body);
    Say({" "});
    const ReopenResets before;
    DARSIC("**** RESET ****");
    DARSRC("**** RESET ****");
    DARSTC("**** RESET ****");
    session.reset_lines = ResetLines(before, ReopenResets());
    DAVOUT();
    return true;
}

// Steps 6 to 8 for both kinds of model file.
bool StartOutputs(bool fresh, std::string& device, const VersionCopy& v, std::int32_t& status) {
    int st = 0;
    DISINS(st);
    if (st != 0) {
        status = st;
        return false;
    }
    INISET();
    std::int32_t print_unit = 0, dump_unit = 0;
    DAGEIC("FIL PRT UNIT", print_unit);
    DAGEIC("FIL DMP UNIT", dump_unit);
    std::string system(11, ' ');
    DAGETC("SYSTEM NAME ", system);
    PTINIT(dump_unit, st);
    if (st == 0) {
        DhsSetLineWriter(&PrintLine);
        PtSetPageViewer(&AIPAGE);
        const std::array<std::string, 1> no_titles{};
        PTPRID(system, v.name, v.subtitle, v.version, v.update, v.remark, v.date, 0, no_titles, st);
    }
    std::int32_t position = 0;
    if (st == 0) PTDDST("FILE", print_unit, 0, position, st);
    if (st == 0) PTDDST("SCREEN", kScreenUnit, 1, position, st);
    if (st == 0) PTDDST("CSVFILE", kCsvUnit, 2, position, st);
    if (st == 0) PTSDST("SCREEN", position, st);
    if (st != 0) {
        status = st;
        return false;
    }
    DACHIC("PRINT DESTIN", 1);

    SetLabel("GRDVCE");
    std::string name(15, ' ');
    std::int32_t count = 0, code = 0;
    const bool on_screen = !device.empty() && device[0] == 'X';
    std::vector<std::string> names(15, std::string(15, ' '));
    std::array<std::int32_t, 15> codes{};
    if (on_screen) {
        DaAskDevices("DISPLAY-LIST", names.data(), codes.data(), 15, count, status);
        // the list's status is the default's position in it (1 when absent), -1 when cut short
        if (status < 0) return false;
        status = 0;
    }
    if (fresh && on_screen) {
        // The first device named for X, else the screen window when its driver is installed
        // (no device of the list is named for X here), else the first of the list.
        std::int32_t chosen = -1;
        for (std::int32_t i = 0; i < count && chosen < 0; ++i)
            if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)][0] == 'X')
                chosen = i;
        for (std::int32_t i = 0; i < count && chosen < 0; ++i)
            if (codes[static_cast<std::size_t>(i)] == kScreenDevice) chosen = i;
        chosen = std::max(chosen, 0);
        code = count > 0 ? codes[static_cast<std::size_t>(chosen)] : 0;
        DACHIC("DISP DEVICE", code);
    } else {
        DAGEIC("DISP DEVICE", code);
        // A display device this build cannot drive (one an earlier build wrote) must not lock
        // the user out: the session goes on with the default display, the setting unchanged.
        std::int32_t known = code, found = 0;
        DaAskDevices("DEVICE-NAME", &name, &known, 1, count, found);
        if (found != 1) code = 0;
        // A model file made in line mode keeps the dummy device, which draws nothing: with the
        // screen at hand the session draws there, and says so.
        const bool screen_served = std::find(codes.begin(), codes.begin() + count, kScreenDevice) != codes.begin() + count;
        if (on_screen && code == kDummyDevice && screen_served) {
            code = kScreenDevice;
            DACHIC("DISP DEVICE", code);
            Say({"The model file's display device DUMMY draws nothing: graphs go to the screen",
                 "(WINDOWS) in this session. Set > Display chooses another device.", " "});
        }
    }
    DaAskDevices("DISPLAY-DEFAULT", &name, &code, 1, count, status);
    if (status != 0) return false;
    device = name;
    MSGPUT("Current Graphics Device : $$$$$$$$$$$$$$$");
    MSGFTX(name);
    Say({" "});

    SetLabel("DWINIT");
    DWINIT(Trim(v.name), Trim(v.version), "TARVO PROG VERS DATE", kPlotUnit, status);
    if (status != 0) return false;
    session.display_started = true;
    DWNDIS("GRAPH", "QUILLANE GRAPH", status);
    if (status != 0) return false;
    DWNDIS("GRAPH", "PHASE", status);
    return status == 0;
}

// Closes what the session started, up to the message log (and the interface-file toolkit
// unless KEEP_TOOLKIT); false when the model file could not be saved.
bool CloseStarted(bool keep_toolkit = false) {
    if (session.settings_installed) {
        std::int32_t stat = 0;
        DAGEIC("FIL PRT STAT", stat);
        if (stat > 0) {
            std::int32_t unit = 0;
            int iostat = 0;
            DAGEIC("FIL PRT UNIT", unit);
            UNICLS(unit, iostat);
        }
    }
    if (session.display_started) DWEXIT();
    bool saved = true;
    if (session.storage_started) {
        std::int32_t status = 0;
        DSDBFS(0, 0, status);
        if (status != 0 && session.model_open) {
            saved = false;
            MSGPUT("The model file could not be saved (status $$$$$; the disk may be full).");
            MSGFIN(status);
            MSGPUT("It keeps what its last save holds.");
            MSGUSE(2);
        }
    }
    if (session.toolkit_started && !keep_toolkit) MACL02(0);
    return saved;
}

// A model file that could not be opened or created for what the user can see to: a write the
// disk refused (an I/O status), or a file whose words are damaged or cut (the engine's refusal
// of its header, its records or a data set's descriptions). Says so, naming the file and the
// cause; false for any other failure of the start.
bool ModelFileRefused(bool fresh, std::string_view path, std::int32_t status, bool write_failed) {
    const std::string_view label = Trim(session.label);
    const bool opening = label == "DSDBFO" || label == "DSDIRS";
    // An I/O status, or the engine's refusal to allocate or write the file (its message, with
    // the system's cause, is above); or any step of the start after a write of the file failed
    // (a new file's built-in libraries on a disk that filled on the way).
    if ((opening && (status > 0 || status == -12 || status == -14)) || write_failed) {
        MSGPUT(std::string("The model file cannot be ") + (fresh ? "created:" : "opened:"));
        MSGPUT(path);
        if (opening && status > 0)
            MSGPUT(std::string(recio::iostat_text(status)) + " (status " + std::to_string(status) + ").");
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::absolute(std::filesystem::path(path), ec).parent_path();
        const std::filesystem::space_info space = std::filesystem::space(folder, ec);
        if (!ec && space.available == 0)
        {
            MSGPUT("The disk that holds its folder has no free space:");
            MSGPUT("make room there, or choose another folder.");
        }
        else
            MSGPUT("Check that its folder can be written to and that its disk has room.");
        MSGUSE(2);
        return true;
    }
    if (fresh || status >= 0) return false;
    std::string what;
    switch (status) {
        case -13: what = "It is empty, shorter than its header says, or a part of it does not read back."; break;
        case -16: what = "It does not begin as a model file does (words 1 and 2 of its header)."; break;
        case -18: what = "Its header holds word sizes or a page length that no model file has (words 11 to 16)."; break;
        case -60:
            what = "The table and field descriptions of the data set named above do not match what the program writes.";
            break;
        default: return false;
    }
    MSGPUT("The model file is damaged or truncated; it is not opened and is left as it was:");
    MSGPUT(path);
    MSGPUT(what);
    MSGUSE(2);
    return true;
}

void Accept(std::int32_t& status) {
    const VersionCopy v = StartupVersion();
    std::int32_t screen = 0, model_unit = 0, plot = 0, scratch = 0;
    PCDBIN(v.name, v.date, v.version, screen, model_unit, plot, scratch, session.label, status);
    bool ok = status == 0;

    std::string prefix(32, ' '), model(32, ' '), state(3, ' '), device(15, ' ');
    if (ok) {
        SetLabel("XSGTXT");
        XSGTXT("Prefix", prefix, status);
        ok = status >= 0;
        if (ok) status = 0;
    }
    if (ok) {
        XSGTXT("Model", model, status);
        if (status == 0) {
            SetLabel("XSGALT");
            XSGTXT("Status", state, status);
        }
        if (status == 0) {
            SetLabel("XSGTXT");
            XSGTXT("Device", device, status);
        }
        ok = status == 0;
    }
    const bool fresh = Trim(state) == "New";
    const std::uint64_t write_failures = DsWriteFailures();
    std::string path(72, ' ');
    if (ok) {
        FILNAM(prefix, model, ".MOD", path);
        SetLabel("DSDBFO");
        std::int32_t directories = kDirectories;
        DSDBFO(kModelFileUnit, fresh ? JNEW : JOLD, Trim(path), directories, status);
        if (status == -19) status = 0;
        ok = status == 0;
        session.model_open = ok;
        // Every named list (wave statistics, spectra, SN curves, directions, Froude numbers ...)
        // is filled from the model file: a list is read again once a directory its fill read
        // (the settings' too, where the fill read a setting) may have changed, or another data
        // set is current.
        if (ok) WatchListSources();
    }
    if (ok) ok = fresh ? NewModelFile(prefix, model, v, status) : ExistingModelFile(v, status);
    if (ok) ok = StartOutputs(fresh, device, v, status);
    if (ok && fresh) {
        // The first save of a new model file: from here on, however the session ends, the file
        // holds at least Common Data, the settings and the built-in libraries.
        SetLabel("DSDIRS");
        std::int32_t unit = kModelFileUnit, directory = kCommonData;
        DSDIRS(unit, directory, 2, status);
        ok = status == 0;
    }
    if (ok) {
        status = 0;
        for (const std::string& line : session.reset_lines) WdJournalRecord(line);
        session.reset_lines.clear();
        return;
    }
    session.reset_lines.clear();

    if (!ModelFileRefused(fresh, Trim(path), status, DsWriteFailures() != write_failures)) {
        MSGPUT("An error occured during initialization");
        std::error_code absent;
        if (!fresh && Trim(session.label) == "DSDBFO" && !std::filesystem::exists(std::string(Trim(path)), absent)) {
            // the usual slip of a first session: an existing file asked for, none there
            MSGPUT("The model file " + std::string(Trim(path)) + " was not found.");
            MSGPUT("Choose New to create it, or give the prefix and name of an existing model file.");
        } else {
            MSGPUT("S/R PCINIT, Call to $$$$$$, Status = $$$$$");
            MSGFTX(session.label);
            MSGFIN(status);
            MSGPUT("Please contact your TARVO representative");
        }
        MSGUSE(0);
    }
    if (WdProtocol().start_retry) {
        // The start-up dialog stays open to be corrected: what was started is closed again.
        // The toolkit stays started (it holds nothing of the model file): it starts once a
        // process, and a second start would find it closed and leave its buffers unusable.
        CloseStarted(true);
        session = Session{.log_open = session.log_open, .toolkit_started = session.toolkit_started};
        status = 1;
        return;
    }
    status = -1;
    PCTERM(1);
}

void Update(std::int32_t& status) {
    status = 0;
    const VersionCopy v = StartupVersion();
    MLGOPN(Trim(v.name), kLogUnit);
    session.log_open = true;
    // On the second error unit the banner goes to the console through the framework.
    std::int32_t unit1 = 0, unit2 = 0;
    ERRUNI(2, unit1, unit2);
    BANNER(unit2, v.name, v.subtitle, v.version, v.update, v.remark, v.date, "SHORT");
    (void)BATCHQ();
}

}  // namespace

void PCINIT(std::string_view action, std::int32_t& status) {
    if (PcCodeIs(action, "Initiate+Upd")) {
        Update(status);
    } else if (PcCodeIs(action, "Initiate+Acc")) {
        Accept(status);
    } else {
        MSGPUT("Illegal action text in S/R PCINIT:");
        MSGPUT(std::string(33, '$'));
        MSGFTX(Fixed(action, 33));
        MSGUSE(0);
        status = 1;
    }
}

void PCDONE(std::string_view, std::int32_t& status) {
    status = 0;
    if (!session.model_open) return;
    // A command whose writes to the model file failed (a full disk) without its saying so: one
    // line says it, the command fails, and the run can no longer end with 0.
    if (PcUnreportedWriteFailure()) {
        MSGPUT("The command could not finish: writing the model file failed");
        MSGPUT("(the disk may be full). The model file keeps what its last save holds.");
        MSGUSE(2);
        SyRaiseExitCode(1);
        status = 1;
    }
    // Every command is saved before the next one begins, a line of a command file as a typed
    // one: the next line may run for minutes (an import, RUN, a shell escape), and a kill then
    // must not take the commands before it along.
    const std::int32_t before = status;
    DsSaveChanged(kModelFileUnit, status);
    PcUnreportedWriteFailure();   // the save's own failure is said below
    if (status == 0) {
        status = before;
        return;
    }
    MSGPUT("The model file could not be saved after the last command (status $$$$$; the disk may be full).");
    MSGFIN(status);
    MSGPUT("It keeps what its last save holds.");
    MSGUSE(2);
    SyRaiseExitCode(1);
    status = 1;
}

void PCDBIN(std::string_view, std::string_view, std::string_view, std::int32_t& screen_unit,
            std::int32_t& model_unit, std::int32_t& plot_unit, std::int32_t& scratch_unit,
            std::string& label, std::int32_t& status) {
    screen_unit = kScreenUnit;
    model_unit = kModelFileUnit;
    plot_unit = kPlotUnit;
    scratch_unit = kScratchUnit;
    SetLabel("DSINIT");
    label = session.label;
    // Room for every directory of the model file at once: the session opens them all.
    DSINIT(51, JNBYIN, JNBYRE, JNBYDP, 5, 6, 6, JSIZMX);
    session.storage_started = true;
    SetLabel("VESKOL");
    label = session.label;
    std::int32_t areas = 10;
    const std::int32_t cd_units[2] = {10, 11};
    std::int32_t md_units[1] = {12};
    if (session.toolkit_started) {
        status = 0;   // kept from a start that failed
    } else {
        VESKOL(6, -1, areas, cd_units, 1, md_units, status);
        session.toolkit_started = status == 0;
    }
    PutStates({"EquSolv", "SecStat", "TimeDom", "Fatigue"});
}

void PCDEFT(std::int32_t& status) {
    status = 0;
    RSDSUP(status);
    RSDRIF(status);
    RSTDEF(status);
    for (auto define : {&EFDFUN, &EFDFWD, &EFDSNC, &EFDWST, &EFDDWC, &EFDDWF}) {
        define(status);
        if (status != 0) return;
    }
}

void RSSUPP(std::string_view name, std::int32_t type, std::int32_t index, std::string_view text,
            std::int32_t hierarchy, std::int32_t directory, std::string_view date,
            std::int32_t interface_file, std::int32_t& status) {
    static constexpr std::array<const char*, 8> kNames = {"SUP.NAM", "SUP.TYP", "SUP.IDX", "SUP.TXT",
                                                          "SUP.HIE", "SUP.DDS", "SUP.DAT", "SUP.RIF"};
    std::array<std::int32_t, 8> field{};
    std::int32_t idtab = 0;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        std::int32_t kind = 0, st = 0;
        DSFLID(kNames[i], idtab, field[i], kind, st);
        if (st != 0) {
            status = st;
            return;
        }
    }
    std::int32_t rec = -1;
    DSNEWF(idtab, rec, status);
    if (status != 0) return;
    // The engine takes texts of at least one character: an empty one is stored as a blank.
    auto stored = [](std::string_view s) { return s.empty() ? std::string(" ") : std::string(s); };
    std::string n = stored(Trim(name)), t = stored(Trim(text)), d = stored(Trim(date));
    std::int32_t kn = static_cast<std::int32_t>(n.size()), kt = static_cast<std::int32_t>(t.size()),
                 kd = static_cast<std::int32_t>(d.size());
    DSXC3(JPUT, idtab, rec, field[0], n, kn, field[3], t, kt, field[6], d, kd);
    DSXI5(JPUT, idtab, rec, field[1], type, field[2], index, field[4], hierarchy, field[5], directory,
          field[7], interface_file);
}

void BODDIR(std::string_view action, std::string_view name, std::int32_t& directory,
            std::int32_t& status) {
    status = 0;
    std::int32_t remembered = 0, st = 0;
    PCDIRG(remembered);
    PCDIRS(kCommonData, st);
    std::int32_t idtab = 0, idnam = 0, iddds = 0, kind = 0, s1 = 0, s2 = 0;
    DSFLID("SUP.NAM", idtab, idnam, kind, s1);
    DSFLID("SUP.DDS", idtab, iddds, kind, s2);
    std::int32_t rec = -1, position = 0;
    if (s1 == 0 && s2 == 0) DSFNDC(idtab, idnam, Fixed(name, 16), position, rec);
    if (rec < 0) {
        MSGPUT("Cannot Find body: $$$$$$$$$$$$$$$$");
        MSGFTX(Fixed(name, 16));
        MSGPUT("Please try again!. If in doubt to the body/data set");
        MSGPUT("stored in your database, use : PRINT DATA-SET");
        MSGUSE(1);
        PCDIRS(remembered, st);
        status = 1;
        return;
    }
    DSXI1(JGET, idtab, rec, iddds, directory);
    const std::string_view verb = Trim(action);
    if (verb == "SET") {
        DACHTC("BODY NAME", Fixed(name, 16));
        PCDIRS(directory, st);
    } else if (verb == "GET") {
        PCDIRS(remembered, st);
    } else {
        MSGPUT("Programming error. Sorry!");
        MSGPUT("Routine BODDIR with a $$$ argument.");
        MSGFTX(Fixed(action, 3));
        MSGPUT("Program deliberetly crashed for traceback");
        MSGPUT("Please contact your TARVO representative");
        MSGUSE(2);
        MSGSYS("BODDIR");
    }
}

void PCTERM(std::int32_t exit_code) {
    const bool saved = CloseStarted();
    Say({" ", "Your QUILLANE session is terminated", " "});
    if (session.log_open) {
        PRGEND("QUILLANE");
        int iostat = 0;
        UNICLS(kLogUnit, iostat);
    }
    session = Session{};
    // A normal end is the framework's end: it closes the journal and exits with the run's code
    // (0, or 1 when line mode met an error in its input). A failed start exits 1 at once.
    if (!saved) SyRaiseExitCode(1);
    if (exit_code == 0) {
        if (WdProtocolHooks& hooks = WdGetProtocolHooks(); hooks.end_program != nullptr) {
            recio::flush_all();
            hooks.end_program();
        }
    }
    PRSTOP(exit_code);
}

void PcSessionResetForTests() { session = Session{}; }

}  // namespace quillane
