// wendix/windows/wibutton.cpp: the plain push button of dialogs that stands in until the buttons
// have their own window side: a button at PosLab, label length x character width + the button
// extra width wide, one line high; pushed runs the item's activation and, for a button with
// Delete (outside the start-up dialog), closes its dialog. A sensitive Return button is the default.
#include "wendix/items/menutypes.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/widialog.h"
#include "wendix/windows/widialog_int.h"

namespace quillane::widialog {

int button_create(WdMenuItem* item) {
    if (!item || item->window || !WdItemDialog(item)) return 0;
    const WiMetrics& m = WiScreenMetrics();
    const WdText label = WdMenuItemLabel(item);
    const std::string text = label ? *label : std::string("?Label?");
    const win::Point at = WiItemPos(item->pos_lab.get());
    const int width = static_cast<int>(text.size()) * m.char_width + m.button_extra;
    win::Handle w = make_control(item, "button", win::kTabStop, {at.x, at.y, at.x + width, at.y + m.line_height}, text);
    if (!w) return 0;
    WiSetVarFont(w, 'V');
    item->window = static_cast<std::intptr_t>(w);
    WiBindEvent(WiParentWindow(item), item, kWiEvPushed, &button_pushed);
    WiBindEvent(WiParentWindow(item), item, kWiEvHelpKey, &WiHelpKey);
    WiHookKeys(item, {win::kKeyF1});
    if (item->tip) WiAddToolTip(item, *item->tip);
    return 0;
}

int button_refresh(WdMenuItem* item) {
    if (!item || !item->window) return 0;
    if (!WdItemIsVisible(item)) return button_hide(item);
    const bool sensitive = WdItemIsSensitive(item);
    WiShowControl(static_cast<WiWindow>(item->window), sensitive);
    auto* d = item->Data<WdPushButtonData>();
    if (sensitive && d && d->ret) WiMakeDefault(item);
    return 0;
}

int button_hide(WdMenuItem* item) {
    if (item) hide_window(item->window);
    return 0;
}

void button_pushed(WdMenuItem* item) {
    if (WdItemActivate(0, item) != 0) return;
    auto* d = item->Data<WdPushButtonData>();
    if (d && d->del && !WiInStartup()) WiCloseDialog(item);
}

}  // namespace quillane::widialog
