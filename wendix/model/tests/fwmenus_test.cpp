// Tests of the framework's menus: the File menu entries and the Debug menu's switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/messag/messag.h"
#include "wendix/items/menutypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/fwmenus.h"
#include "wendix/model/items.h"
#include "wendix/model/registry.h"
#include "wendix/model/tests/msgcapture.h"
#include "wendix/model/values.h"

namespace quillane {
namespace {

using testing_support::capture_messages;
using testing_support::Delivered;
using testing_support::delivered;
// Counted by a lambda without captures, hence outside the fixture.
int refreshes = 0;

// These tests run on the real menu types and a menu bar under a new root. They call the menu
// builders and callbacks directly with action strings, then check the item tree, the data buffer,
// the global debug switches and the captured messages.
class FwMenus : public testing::Test {
protected:
    WdMenuItem* bar_ = nullptr;
    void SetUp() override {
        std::int32_t stars = 5, level = 2;
        MESSAG(6, stars, level);
        capture_messages();
        WdCbkReset();
        WdCondResetForTests();
        WdCondInit();
        WdFwMenusResetForTests();
        WdItemsResetForTests();
        WdMenuTypesResetForTests();
        // The types are registered again after their reset and before the root and the menu bar,
        // the first items, are created.
        WdMenuTypesRegister();
        WdCreateRoot();
        bar_ = WdMenuItemNew(WdMainItem(), WD_IT_MENUBAR, 0);
        refreshes = 0;
        WdMainItem()->ops.refresh = [](WdMenuItem*) {
            ++refreshes;
            return 0;
        };
    }
    // The trace level is global and one test raises it, so it is put back to 0 for whatever runs
    // next.
    void TearDown() override {
        WdItemsResetForTests();
        WdCbkSetTraceLevel(0);
    }
    // Adds to the current bar_, so a test that builds a new tree must replace bar_ before calling
    // this again.
    WdMenuItem* pulldown(const char* label) {
        WdMenuItem* m = WdMenuItemNew(bar_, WD_IT_PULLDOWN, 0);
        m->label = {label};
        return m;
    }
    // Separators are shown as "-" without reading their label, as front() on an empty list would
    // be undefined.
    static std::vector<std::string> labels(const WdMenuItem* item) {
        std::vector<std::string> list;
        for (WdMenuItem* c = item->child; c; c = c->next)
            list.push_back(c->type == WD_IT_SEPARATOR ? "-" : c->label.front());
        return list;
    }
    // Like labels, but limited to entries whose application state condition holds now; other
    // reasons for hiding an item are not looked at.
    static std::vector<std::string> shown(const WdMenuItem* item) {
        std::vector<std::string> list;
        for (WdMenuItem* c = item->child; c; c = c->next)
            if (WdItemInAppState(c)) list.push_back(c->type == WD_IT_SEPARATOR ? "-" : c->label.front());
        return list;
    }
};

TEST_F(FwMenus, FileMenuIsCreatedFirstOrExtended) {
    pulldown("Results");
    WdAddFileMenu();
    // The new menu is the first child of the bar although "Results" was there before it.
    WdMenuItem* file = bar_->child;
    EXPECT_EQ(file->label.front(), "File");
    EXPECT_EQ(labels(bar_), (std::vector<std::string>{"File", "Results"}));
    EXPECT_EQ(labels(file), (std::vector<std::string>{"Select Printer...", "-",
                                                      "Enable Command Line Input",
                                                      "Show Clipboard Buttons"}));
    EXPECT_EQ(file->child->cbk_acc, WdText("FileMenuCbk"));
    EXPECT_EQ(file->child->no_log, 1);
    EXPECT_EQ(file->child->graphics, 1);
    ASSERT_NE(WdCbkFind("FileMenuCbk"), nullptr);

    // The entries that undo the hiding show only while their state is set.
    EXPECT_EQ(shown(file), (std::vector<std::string>{"Select Printer..."}));
    // Setting this one state brings up the separator and the clipboard entry, while "Enable
    // Command Line Input" stays hidden because its own state is not set.
    const std::string hidden[] = {"NoClipboardToolbar"};
    WdAddAppStates(1, hidden, nullptr);
    EXPECT_EQ(shown(file), (std::vector<std::string>{"Select Printer...", "-", "Show Clipboard Buttons"}));

    // An existing "File" menu (exact letter case) gets a separator and the entries.
    WdItemsResetForTests();
    // The former bar and File menu belong to the tree just reset, so a new root and bar are made
    // before more items are added. The state set above plays no part from here on, as labels does
    // not filter.
    WdCreateRoot();
    bar_ = WdMenuItemNew(WdMainItem(), WD_IT_MENUBAR, 0);
    pulldown("Results");
    WdMenuItem* own = pulldown("File");
    WdMenuItemNew(own, WD_IT_MENUBUTTON, 0)->label = {"Open"};
    WdAddFileMenu();
    // An existing File menu keeps its place in the bar instead of moving to the front.
    EXPECT_EQ(labels(bar_), (std::vector<std::string>{"Results", "File"}));
    EXPECT_EQ(labels(own)[0], "Open");
    EXPECT_EQ(labels(own)[1], "-");
    // The user's "Open", one separator and the four framework entries make 6.
    EXPECT_EQ(labels(own).size(), 6U);
}

TEST_F(FwMenus, FileMenuCallbackRequestsTheStateChange) {
    int printer_dialogs = 0;
    // A static can be used in a lambda without captures; it points to the local count, so each
    // call of the hook adds to it.
    static int* counter = nullptr;
    counter = &printer_dialogs;
    WdSetPrinterSetupHook([] { ++*counter; });
    // Starts at 1 so that the 0 expected below must have been written by the callback.
    std::int32_t status = 1;
    AICLBF();
    FileMenuCbk("Fil+Linemode+On+Acc", status);
    EXPECT_EQ(status, 0);
    // The callback does not change the state itself but leaves a request in the buffer, which was
    // cleared just before.
    EXPECT_TRUE(WdAiPresent("ClrAppState"));
    FileMenuCbk("Fil+Pri+Set+Acc", status);
    // Action strings are compared with exact letter case here, so the lower-case form opens no
    // second dialog.
    FileMenuCbk("fil+pri+set+acc", status);
    EXPECT_EQ(printer_dialogs, 1);
}

TEST_F(FwMenus, DebugMenuVisibility) {
    std::int32_t status = 0;
    WdDebugVisCbk("Dbg+Vis+Acc", status);
    EXPECT_EQ(status, 1);   // no Debug menu

    // The label is all capitals on purpose: the Debug menu is found whatever the letter case,
    // unlike "File".
    WdMenuItem* debug = pulldown("DEBUG");
    debug->obsolete = 1;
    // The callback works on the menu remembered by this search; until it has run, "Vis" gives
    // status 1 as above.
    WdFindDebugMenu(WdMainItem());
    ASSERT_EQ(WdDebugMenu(), debug);
    WdDebugVisCbk("Dbg+Vis+Acc", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(debug->obsolete, 0);
    EXPECT_EQ(refreshes, 1);
    WdDebugVisCbk("Dbg+Vis+Acc", status);
    // The menu is visible already, so the repeated request changes nothing and the count stays at
    // 1.
    EXPECT_EQ(refreshes, 1);
    WdDebugVisCbk("Dbg+Hid+Acc", status);
    EXPECT_EQ(debug->obsolete, 1);
    WdDebugVisCbk("Dbg+Other+Acc", status);
    EXPECT_EQ(status, 1);

    // A Debug item that is no pull-down is not remembered.
    debug->type = WD_IT_MENUBUTTON;
    // The repeated search also drops the menu remembered earlier, so no pointer to the unsuitable
    // item is kept.
    WdFindDebugMenu(WdMainItem());
    EXPECT_EQ(WdDebugMenu(), nullptr);
}

TEST_F(FwMenus, CallbackDialogSetsTheSwitches) {
    std::int32_t status = 1;
    WdCbkSetTraceLevel(1);
    WdSetXsPrint(2);
    WdSetBufferDump(3);
    AICLBF();
    // "Upd" goes from the switches to the dialog: level 1 appears as "Error" and dump 3 as "All".
    // "Acc" further down goes the other way.
    WdDebugCbkCbk("Dbg+Cbk+Upd", status);
    EXPECT_EQ(status, 0);
    WdText text;
    WdAiGetTxt("Header", text);
    EXPECT_EQ(text, WdText("Error"));
    WdAiGetTxt("Buffer", text);
    EXPECT_EQ(text, WdText("All"));

    // Each row gives the three texts of the dialog and the numbers they must set. Row order
    // matters: "Bogus" leaves the level at 2 only because the row before set it to 2, while the
    // other two switches fall to 0.
    struct Case {
        const char* header;
        const char* xs;
        const char* buffer;
        int level, xs_print, dump;
    } cases[] = {
        {"All", "Error", "From Wendix", 2, 1, 1},
        {"Bogus", "Bogus", "Bogus", 2, 0, 0},   // the level stays, the others switch off
        {"Off", "All", "To Wendix", 0, 2, 2},
    };
    for (const Case& c : cases) {
        AICLBF();
        WdAiPutTxt("Header", std::string(c.header));
        WdAiPutTxt("XSPr", std::string(c.xs));
        WdAiPutTxt("Buffer", std::string(c.buffer));
        WdDebugCbkCbk("Dbg+Cbk+Acc", status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(WdCbkTraceLevel(), c.level) << c.header;
        EXPECT_EQ(WdGetXsPrint(), c.xs_print) << c.xs;
        EXPECT_EQ(WdGetBufferDump(), c.dump) << c.buffer;
    }
    // The first message captured in the whole test, so this also shows that the "Upd" call above
    // reported nothing.
    EXPECT_EQ(delivered().front(), (Delivered{kWdMsgInfo, "Setting Callback Header Debug option to: All\n"}));

    // Missing keys (with the XS print switch off, so that only this module speaks).
    WdSetXsPrint(0);
    delivered().clear();
    AICLBF();
    // Each missing key gets its own error and the callback goes on to the next, so one call gives
    // three messages. The fourth comes from the unknown action, which also sets status to 1.
    WdDebugCbkCbk("Dbg+Cbk+Acc", status);
    WdDebugCbkCbk("Dbg+Cbk+Hlp", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(delivered(), (std::vector<Delivered>{
                              {kWdMsgError, "Cannot get Header value\n"},
                              {kWdMsgError, "Cannot get XS print switch\n"},
                              {kWdMsgError, "Cannot get data buffer dump switch\n"},
                              {kWdMsgError, "WdDebugCbkCbk called with illegal Action: Dbg+Cbk+Hlp\n"}}));
    // Both switches are global and TearDown does not touch them, so the test switches them off
    // itself.
    WdSetXsPrint(0);
    WdSetBufferDump(0);
}

}  // namespace
}  // namespace quillane
