// shell/pcregi.cpp: the application's registration with the framework at program start: the
// message module's settings, the version routines and the command callbacks by name, the
// callbacks of the settings store and the environment library, the command options and the
// plot-file and screen drivers with the display manager's device lists.
#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "interface_file/toolkit/toolkit.h"
#include "kestra/kestra.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "rararud/rararud.h"
#include "shell/callbacks/callbacks.h"
#include "shell/shell.h"
#include "eflib/eflib.h"
#include "graphics/devices/hpgl/hpgl.h"
#include "graphics/devices/windows/prndrv.h"
#include "graphics/devices/windows/windrv.h"
#include "graphics/vecdrv/cgm/cgmdrv.h"
#include "graphics/vecdrv/postscript/psdrv.h"
#include "graphics/vecdrv/svg/svgdrv.h"
#include "support/auxlib/auxlib.h"
#include "support/callit/callit.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/protocol.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

// The display manager's device lists, with the screen driver installed before their first
// answer where it can show something (a display, or the snapshot folder). The window front end
// opens its display after this registration, so the question waits for the first device list:
// the start-up's, after the display was opened.
void DeviceLists(std::string_view action, std::string* names, std::int32_t* codes, std::int32_t room,
                 std::int32_t& count, std::int32_t& status) {
    static bool decided = false;
    if (!decided) {
        decided = true;
        if (WsScreenDriverWanted()) WsInstallScreenDriver();
    }
    GRDVCE(action, names, codes, room, count, status);
}

}  // namespace

void PCREGI() {
    std::int32_t stars = 5;
    std::int32_t highest = 2;
    MESSAG(6, stars, highest);
    MSGDSU(2);

    struct Named {
        WdVersionFn routine;
        const char* name;
    };
    // The program's version record, then one per library.
    static const Named kVersions[] = {
        {&VERSION_0, "VERSION_0"},   {&VERSION_1, "VERSION_1"},   {&VERSION_2, "VERSION_2"},
        {&VERSION_3, "VERSION_3"},   {&VERSION_4, "VERSION_4"},   {&VERSION_5, "VERSION_5"},
        {&VERSION_6, "VERSION_6"},   {&VERSION_7, "VERSION_7"},   {&VERSION_8, "VERSION_8"},
        {&VERSION_9, "VERSION_9"},   {&VERSION_10, "VERSION_10"}, {&VERSION_11, "VERSION_11"},
        {&VERSION_12, "VERSION_12"}, {&VERSION_13, "VERSION_13"}, {&VERSION_14, "VERSION_14"},
        {&VERSION_15, "VERSION_15"}, {&VERSION_16, "VERSION_16"}, {&VERSION_17, "VERSION_17"},
        {&VERSION_18, "VERSION_18"},
    };
    for (const Named& v : kVersions) AIRGCB(1, WdRoutine(v.routine), v.name);

    struct Callback {
        WdCallbackFn routine;
        const char* name;
    };
    static const Callback kCallbacks[] = {
        {&PCASSC, "PCASSC"}, {&PCCHAF, "PCCHAF"}, {&PCCREF, "PCCREF"}, {&PCDEFF, "PCDEFF"},
        {&PCDELF, "PCDELF"}, {&PCDISF, "PCDISF"}, {&PCEXIT, "PCEXIT"}, {&PCINIT, "PCINIT"},
        {&PCPLOT, "PCPLOT"}, {&PCPRIF, "PCPRIF"}, {&PCREAD, "PCREAD"}, {&PCRDOP, "PCRDOP"},
        {&PCRDSB, "PCRDSB"}, {&PCRUNF, "PCRUNF"}, {&PCSELF, "PCSELF"}, {&PCLSTF, "PCLSTF"},
        {&PCDONE, "CommandDone"},
    };
    for (const Callback& c : kCallbacks) AIRGCB(1, WdRoutine(c.routine), c.name);

    DAREGS();
    EFREGI();
    PcOptionsStart();

    // The plot-file drivers, reached through the graphics core's driver switch.
    VdInstallPostScript();
    VdInstallSvg();
    VdInstallCgm();
    HpInstallDrivers();
    // The screen driver only where it can show something (decided at the first device list);
    // elsewhere device code 72 stays a placeholder and the display list offers "DUMMY".
    // The printer always: without a printer set up it opens with a warning and reads the profile
    // again at each page, so one set up later needs no restart.
    WpInstallPrinterDriver();
    // The settings store's defaults and the start-up ask the display manager which devices the
    // drivers installed above serve.
    DaSetDeviceService(&DeviceLists);
    // A resized graphics window has its graph drawn again to the new size.
    WdGetProtocolHooks().redraw_graph = &PcRedrawGraph;
}

}  // namespace quillane
