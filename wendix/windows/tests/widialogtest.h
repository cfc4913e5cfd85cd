// wendix/windows/tests/widialogtest.h: what the tests of dialogs built from a menu description
// share: the reset of every module a dialog session touches, loading a menu description, and
// finding an item by its label.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/win/win.h"
#include "support/auxlib/auxlib.h"
#include "wendix/menu/menudesc.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/items.h"
#include "wendix/model/protocol.h"
#include "wendix/services/cmdline.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/widialog.h"
#include "wendix/windows/tests/witest.h"

namespace quillane::witest {

// Resets the dialogs, the main window, messages, the protocol, the items, the conditions, the
// command line and the window layer.
inline void reset_dialog_session() {
    WiDialogResetForTests();
    WiMainResetForTests();
    WdMsgResetForTests();
    WdProtocolResetForTests();
    WdItemsResetForTests();
    WdCondResetForTests();
    CmdLineReset();
    win::ResetForTests();
}

// Loads the menu text as the menu description (a temporary file named after the stem) with a stop
// handler that throws `Stopped`; the menu bar, or null with the loader's output in `output`.
inline WdMenuItem* load_menu(std::string_view menu, std::string_view stem, std::string& output) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / (std::string(stem) + "_" + std::to_string(::getpid()) + ".men");
    std::ofstream(file) << menu;
    SetKnownArg("MENUFILE", file.string());
    SetStopHandler([](int code) { throw Stopped{code}; });
    testing::internal::CaptureStdout();
    WdMenuItem* bar = nullptr;
    try {
        bar = WdLoadMenuDescription(WdMainItem());
    } catch (const Stopped&) {
    }
    output = testing::internal::GetCapturedStdout();
    std::filesystem::remove(file);
    return bar;
}

// The first item below `from` (depth first) with the label, or null.
inline WdMenuItem* find_item(WdMenuItem* from, std::string_view label) {
    for (WdMenuItem* c = from ? from->child : nullptr; c; c = c->next) {
        if (c->Label() && *c->Label() == label) return c;
        if (WdMenuItem* f = find_item(c, label)) return f;
    }
    return nullptr;
}

}  // namespace quillane::witest
