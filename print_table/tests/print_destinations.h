// print_table/tests/print_destinations.h: the table writer as a program's tests start it: both
// print layers afresh with the print window's lines kept, and the destinations of a session (the
// print file on unit 21, the screen on 6, the CSV file on 22) under a program identification.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/recio/recio.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "print_table/tests/pt_testing.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/services/cmdline.h"

namespace quillane::pt_testing {

// Files closed, the command line and both print layers reset, the print window's lines kept in
// `screen` (emptied). A fixture that has opened a model file already keeps its units open
// (`close_files` false): closing the model's unit under the engine stops the file from growing.
inline void StartPrinting(bool close_files = true) {
    if (close_files) recio::reset();
    CmdLineReset();
    OrvaneResetForTests();
    OrveltResetForTests();
    screen.clear();
    WdMsgSetPrintWindowHook(CaptureScreen);
}

// What the page viewer answers while `AnswerPages` holds it (1 goes on; set afresh to 1).
inline std::int32_t viewer_answer = 1;
inline void AnswerPages() {
    viewer_answer = 1;
    PtSetPageViewer([] { return viewer_answer; });
}

// The other way: files closed (unless the fixture closes them after its model file), the default
// page viewer and print window, the layers reset.
inline void EndPrinting(bool close_files = true) {
    if (close_files) recio::reset();
    PtSetPageViewer(nullptr);
    WdMsgSetPrintWindowHook(nullptr);
    OrveltResetForTests();
    OrvaneResetForTests();
    CmdLineReset();
}

struct Destinations {
    std::string description = "Test";
    std::string release_date = "15-DEC-2026";
    std::vector<std::string> titles;
    bool csv = true;           // the CSV file besides the print file and the screen
    std::string folder;        // the files named "print" in this folder; empty: left unnamed
    bool select_screen = true; // the screen the current destination
};

// Declares the destinations; the first status that is not 0, else 0.
inline int StartPrintDestinations(const Destinations& d) {
    int first = 0, st = 0;
    std::int32_t pos = 0;
    const auto keep = [&] {
        if (first == 0) first = st;
    };
    INISET();
    PTINIT(29, st);
    keep();
    PTPRID("QLSYS", "QUILLANE", d.description, "V1", " ", " ", d.release_date,
           static_cast<std::int32_t>(d.titles.size()), d.titles, st);
    keep();
    PTDDST("FILE", 21, 0, pos, st);
    keep();
    PTDDST("SCREEN", 6, 1, pos, st);
    keep();
    if (d.csv) {
        PTDDST("CSVFILE", 22, 2, pos, st);
        keep();
    }
    if (!d.folder.empty()) {
        PTODST("FILE", d.folder + "/", "print", st);
        keep();
        if (d.csv) {
            PTODST("CSVFILE", d.folder + "/", "print", st);
            keep();
        }
    }
    if (d.select_screen) {
        PTSDST("SCREEN", pos, st);
        keep();
    }
    return first;
}

}  // namespace quillane::pt_testing
