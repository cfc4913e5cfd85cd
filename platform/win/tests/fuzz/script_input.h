// One test script from outside run against a small window tree: a main window with an edit, a list
// and a push button, and a modeless dialog. Used by the fuzz harness and by the corpus replay test.
#pragma once
#include <string>
#include <string_view>

#include "platform/win/testhooks.h"
#include "platform/win/win.h"

namespace quillane::win::fuzz {

// Resets the window state, builds the tree, loads the script and pumps messages until Get returns
// false, then returns a dump of what is left. The dialog is offered a message first, and what it
// declines is translated and dispatched. Its procedure creates the Close button during
// initialisation and answers that button with a question box. The window state outlives a run, so
// it is reset on both sides, and the dump must be taken before the second reset.
inline std::string RunScriptInput(std::string_view text) {
    ResetForTests();
    CreateInfo mi;
    mi.class_name = "static";
    mi.text = "Main";
    mi.style = kOverlappedWindow | kVisible;
    mi.rect = {0, 0, 400, 300};
    mi.menu_bar = true;
    Handle main = Create(mi);
    auto child = [](Handle parent, const char* cls, int id, Rect r, std::uint32_t style, const char* text) {
        CreateInfo ci;
        ci.class_name = cls;
        ci.text = text;
        ci.style = style | kChild | kVisible;
        ci.rect = r;
        ci.parent = parent;
        ci.id = id;
        return Create(ci);
    };
    child(main, "edit", 10, {5, 5, 105, 25}, kTabStop | kMultiLine | kWantReturn, "");
    Handle list = child(main, "listbox", 11, {5, 30, 105, 130}, kTabStop | kExtendedSel, "");
    if (ListState* l = ListOf(list)) l->lines = {"one", "two", "three"};
    child(main, "button", 1, {5, 140, 55, 160}, kTabStop, "OK");
    DialogInfo di;
    di.title = "Dialog";
    di.rect = {50, 50, 250, 150};
    di.style |= kVisible;
    Handle dialog = CreateDialog(main, di, [](Handle h, int code, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
        if (code == kInitDialog) {
            CreateInfo ci;
            ci.class_name = "button";
            ci.text = "Close";
            ci.style = kChild | kVisible | kTabStop | kDefPushButton;
            ci.rect = {10, 10, 60, 30};
            ci.parent = h;
            ci.id = kIdCancel;
            Create(ci);
            SetDefaultId(h, kIdCancel);
            return 1;
        }
        if (code == kCommand && CommandIdOf(wp) == kIdCancel) {
            // The answer is not looked at: the dialog is hidden, not destroyed, whichever button
            // the box returns.
            MessageBox(h, "Close?", "Dialog", kBoxYesNo);
            Show(h, false);
            return 1;
        }
        return 0;
    });
    LoadScriptText(text, "fuzz");
    Message m;
    while (Get(m)) {
        // The handle is checked for each message, as dispatching an earlier one may have destroyed
        // the dialog.
        if (!(IsWindow(dialog) && DialogOffer(dialog, m))) {
            Translate(m);
            Dispatch(m);
        }
    }
    std::string dump = DumpTree();
    ResetForTests();
    return dump;
}

}  // namespace quillane::win::fuzz
