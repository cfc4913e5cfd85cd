// wendix/windows/wibutton.cpp: the window side of push buttons (in dialogs, in tool bars and as
// menu entries), toggle buttons, radio boxes and their buttons, option menus and their options,
// and selections with their action buttons.
#include "wendix/windows/wibutton.h"

#include <algorithm>
#include <unordered_map>

#include "platform/win/controls.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/seltypes.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/widialog.h"
#include "wendix/windows/widialog_int.h"

namespace quillane {
namespace {

using widialog::window_of;
using widialog::has_window;

// What the front end keeps of a button or a choice beside the model.
struct ButtonWin {
    // Filled by push_create and read by draw_pictures; a width of 0 means that the button shows
    // text.
    WiButtonPictures pictures;
    // Set by radio_create. Such a button keeps its children shown even when it is not the selected
    // one.
    bool label_taken = false;            // a RadioButton showing its item's label
    // Set by optionmenu_create and obeyed by optionmenu_show_value, which otherwise fills the
    // combo box only when that is empty.
    bool dynamic = false;                // an OptionMenu rebuilt at every show
    // An index in the combo box is an index in here, so the two must be filled and emptied
    // together.
    std::vector<WdMenuItem*> listed;     // the options in the combo box, in order
};
// Records are keyed by the item's address and stay until forget_buttons drops them all; hiding an
// item does not remove its record.
struct ButtonState {
    std::unordered_map<const WdMenuItem*, ButtonWin> records;
};
ButtonState state;

int push_hide(WdMenuItem* item);
int toggle_hide(WdMenuItem* item);
int toggle_show_value(WdMenuItem* item);
int radiobox_hide(WdMenuItem* item);
int radio_hide(WdMenuItem* item);
int optionmenu_hide(WdMenuItem* item);
int optionmenu_show_value(WdMenuItem* item);
int option_hide(WdMenuItem* item);
int selection_hide(WdMenuItem* item);
int push_action(WdMenuItem* button);

// Makes an empty record at the first use. The reference stays good while records of other items
// are added, which the create routines rely on when they create children.
ButtonWin& record(const WdMenuItem* item) { return state.records[item]; }
// Unlike record() this adds nothing, so the public queries can ask about unknown items without a
// trace.
const ButtonWin* find_record(const WdMenuItem* item) {
    auto it = state.records.find(item);
    return it == state.records.end() ? nullptr : &it->second;
}


// Only the direct parent is looked at; a button deeper below a tool bar does not count.
bool under_toolbar(const WdMenuItem* item) { return item && item->parent && item->parent->type == WD_IT_TOOLBAR; }
bool in_dialog(WdMenuItem* item) { return WdItemDialog(item) != nullptr; }
// What is in neither a dialog nor a tool bar is a menu entry. Such items have no control, so the
// routines below test for this before they touch a window.
bool is_menu_entry(WdMenuItem* item) { return item && !in_dialog(item) && !under_toolbar(item); }

bool is_dialog_type(const WdMenuItem* item) {
    return item && (item->type == WD_IT_DIALOGBOX || item->type == WD_IT_ATTDIALOGBOX);
}

// Opens the item's first child when it is a dialog or an attached dialog.
void open_first_child(WdMenuItem* item) {
    // Only the first child counts; a dialog further down the list is not opened by this.
    WdMenuItem* c = item ? item->child : nullptr;
    if (!c) return;
    if (c->type == WD_IT_ATTDIALOGBOX) WiOpenAttDialog(c);
    else if (c->type == WD_IT_DIALOGBOX) WiOpenDialog(c);
}

void open_jump(WdMenuItem* item) {
    if (WdMenuItem* target = WdItemGetJump(item)) WiOpenDialog(target);
}

void hide_item(WdMenuItem* item) {
    // Goes through the item's own table, so it works for a child of whatever type and does nothing
    // where no routine is set.
    if (item && item->ops.hide) item->ops.hide(item);
}
void refresh_item(WdMenuItem* item) {
    if (item && item->ops.refresh) item->ops.refresh(item);
}

// Takes the larger of the measured width and the character count times the usual character width.
// With a char_width of 8 a text of 5 characters gets at least 40 pixels, even if it measures 31.
int label_width(WiWindow parent, const std::string& text) {
    const WiMetrics& m = WiScreenMetrics();
    return std::max(WiTextWidth(parent, text), static_cast<int>(text.size()) * m.char_width);
}

// ---------------------------------------------------------------- PushButton

void draw_pictures(WdMenuItem* item) {
    // The drawing data belong to the event being handled, so this works only as the routine of a
    // draw event. Requests that neither draw the whole button nor change its pressed state are
    // passed over.
    const WiCurrentEvent& ev = WiEvent();
    const auto* draw = reinterpret_cast<const win::DrawItem*>(ev.lp);
    if (!draw || !(draw->action & (win::kDrawEntire | win::kDrawSelect))) return;
    const WiButtonPictures& p = record(item).pictures;
    // A button with only one of the two pictures shows that one in both states.
    const win::BitmapId normal = p.up ? p.up : p.down;
    win::BitmapId bm = draw->selected && p.down ? p.down : normal;
    // Tested last so that it wins over the pressed picture.
    if (!WdItemIsSensitive(item) && p.insensitive) bm = p.insensitive;
    if (bm) WiBlit(draw->dc, draw->rect.left, draw->rect.top, p.width, p.height, bm, win::kRopCopy);
}

void pushed(WdMenuItem* item) { WiPushAction(item); }

// The parent's label is added where there is one, since a button without a label could not be
// found otherwise.
void warn_no_label(WdMenuItem* item) {
    WdMsgQueue("WARNING: PushButton has no label. ");
    if (item->parent && item->parent->Label()) WdMsgQueue("Parent is: " + *item->parent->Label());
    WdMsgFlush(kWdMsgWarning, 0);
}

int push_create(WdMenuItem* item) {
    // An item that already has its window is left alone, so creating the children of an item twice
    // does not double the controls.
    if (!item || item->window) return 0;
    // 1. the label
    const WdText display = WdMenuItemLabel(item);
    std::string text = display ? *display : std::string();
    // A tool bar button may go without a label in silence; elsewhere a visible placeholder takes
    // its place.
    if (!display && !under_toolbar(item)) {
        warn_no_label(item);
        text = "?Label?";
    }
    // This has to come before all that follows, which needs a parent window and gives the item a
    // control of its own.
    if (is_menu_entry(item)) {
        // 6. a menu entry with the next control number; 7. the first child's label
        widialog::menu_entry_insert(item, text);
        if (item->label.empty() && item->child && item->child->Label()) item->label = {*item->child->Label()};
        return 0;
    }
    const WiMetrics& m = WiScreenMetrics();
    // 3. the pictures: the first that loads gives the size
    ButtonWin& rec = record(item);
    // The record may be left from an earlier window of the same item, so old pictures are cleared
    // before loading.
    rec.pictures = {};
    if (!item->bitmap.empty()) {
        // From a base name of SAVE the names become SAVEU, SAVED and SAVEI; a second name in the
        // list replaces the last one as it stands.
        const std::string& base = item->bitmap.front();
        rec.pictures.up = win::LoadBitmap(base + "U");
        rec.pictures.down = win::LoadBitmap(base + "D");
        rec.pictures.insensitive = win::LoadBitmap(item->bitmap.size() > 1 ? item->bitmap[1] : base + "I");
        // One size is kept for all three, in the order up, down, insensitive. The same size is
        // used for every blit, so the pictures of a button need equal dimensions.
        for (win::BitmapId bm : {rec.pictures.up, rec.pictures.down, rec.pictures.insensitive}) {
            if (!bm) continue;
            WiBitmapSize(bm, rec.pictures.width, rec.pictures.height);
            break;
        }
    }
    const bool pictures = rec.pictures.width > 0;
    // 2. the place and the style
    win::Point at{0, 0};
    // A tool bar button stays at 0, 0 here; only an item in a dialog has a position to convert.
    std::uint32_t style = win::kTabStop;
    if (in_dialog(item)) {
        at = WiItemPos(item->pos_lab.get());
        style |= win::kGroup;
    }
    // With a char_width of 8 and a button_extra of 12, a label of 5 characters gives 5 x 8 + 12 =
    // 52 pixels. A picture button takes the picture's size without any border.
    const int width = pictures ? rec.pictures.width : static_cast<int>(text.size()) * m.char_width + m.button_extra;
    const int height = pictures ? rec.pictures.height : m.line_height;
    if (pictures) style |= win::kOwnerDraw;
    // 4. the button and its bindings
    win::Handle w = widialog::make_control(item, "button", style, {at.x, at.y, at.x + width, at.y + height},
                                           text);
    // The item's window stays 0 on failure, so refresh passes the item over and a later create can
    // try again.
    if (!w) return 0;
    WiSetVarFont(w, 'V');
    item->window = static_cast<std::intptr_t>(w);
    const WiWindow parent = WiParentWindow(item);
    WiBindEvent(parent, item, kWiEvPushed, &pushed);
    WiBindEvent(parent, item, kWiEvHelpKey, &WiHelpKey);
    WiHookKeys(item, {win::kKeyF1});
    // Goes with the owner-draw style set above: a button with that style paints nothing by itself.
    if (pictures) WiBindEvent(parent, item, kWiEvDraw, &draw_pictures);
    // 5. the tip
    if (item->tip) {
        if (under_toolbar(item)) WiMainTip(w, std::string_view(*item->tip));
        else WiAddToolTip(item, *item->tip);
    }
    // 7. the first child's label; 8. the default of an active dialog
    if (item->label.empty() && item->child && item->child->Label()) item->label = {*item->child->Label()};
    auto* d = item->Data<WdPushButtonData>();
    // A button marked as the default is made so here only when its dialog is already among the
    // open ones; otherwise push_refresh does it.
    WdMenuItem* dialog = WdItemDialog(item);
    if (d && d->ret && dialog && std::count(WiOpenDialogs().begin(), WiOpenDialogs().end(), dialog))
        WiMakeDefault(item);
    return 0;
}

int push_refresh(WdMenuItem* item) {
    if (!item) return 0;
    if (is_menu_entry(item)) return widialog::menu_entry_refresh(item);
    if (!item->window) return 0;
    if (!WdItemIsVisible(item)) return push_hide(item);
    const bool sensitive = WdItemIsSensitive(item);
    WiShowControl(window_of(item), sensitive);
    // What the button opened is hidden with it, so a dialog does not stay up under a button that
    // can no longer be used.
    if (!sensitive) hide_item(item->child);
    auto* d = item->Data<WdPushButtonData>();
    // Repeated at each refresh, so a default button that was insensitive becomes the default once
    // it is usable again.
    if (sensitive && d && d->ret) WiMakeDefault(item);
    return 0;
}

int push_hide(WdMenuItem* item) {
    if (!item) return 0;
    if (is_menu_entry(item)) return widialog::menu_entry_remove(item);
    widialog::hide_window(item->window);
    // The child goes only if its own conditions hide it as well; a dialog that is still visible by
    // them stays open.
    if (item->child && !WdItemIsVisible(item->child)) hide_item(item->child);
    return 0;
}

// ---------------------------------------------------------------- ToggleButton

void toggle_pushed(WdMenuItem* item) { WiToggleAction(item); }

int toggle_create(WdMenuItem* item) {
    if (!item || item->window) return 0;
    auto* d = item->Data<WdToggleButtonData>();
    if (!d) return 0;
    // 1. the start state
    const WdText def = item->default_.empty() ? WdText() : WdText(item->default_.front());
    // The test ignores case, so "on" will do. Any other default leaves the state as it was rather
    // than clearing it.
    if (def && WdTextEqualNoCase(*def, "ON")) d->state = 1;
    if (is_menu_entry(item)) {
        widialog::menu_entry_insert(item, WdMenuItemLabel(item).value_or("?Label?"));
        return 0;
    }
    // Neither menu entry nor dialog item, as under a tool bar: only the start state is set and no
    // control is made.
    if (!in_dialog(item)) return 0;
    const WiMetrics& m = WiScreenMetrics();
    const std::string text = item->Label().value_or(std::string());
    const win::Point at = WiItemPos(item->pos_lab.get());
    // The three extra characters leave room for the check box in front of the text.
    const int width = label_width(WiParentWindow(item), text) + 3 * m.char_width;
    win::Handle w = widialog::make_control(item, "button", win::kCheckBox | win::kGroup | win::kTabStop,
                                           {at.x, at.y, at.x + width, at.y + m.line_height}, text);
    if (!w) return 0;
    WiSetVarFont(w, 'V');
    item->window = static_cast<std::intptr_t>(w);
    const WiWindow parent = WiParentWindow(item);
    WiBindEvent(parent, item, kWiEvPushed, &toggle_pushed);
    WiBindEvent(parent, item, kWiEvHelpKey, &WiHelpKey);
    WiHookKeys(item, {win::kKeyF1});
    if (def) toggle_show_value(item);
    return 0;
}

// Visibility is tested before sensitivity, because WiShowControl is called only for what is to be
// seen.
int toggle_refresh(WdMenuItem* item) {
    if (!item) return 0;
    if (is_menu_entry(item)) return widialog::menu_entry_refresh(item);
    if (!item->window) return 0;
    if (!WdItemIsVisible(item)) return toggle_hide(item);
    WiShowControl(window_of(item), WdItemIsSensitive(item));
    return 0;
}

int toggle_hide(WdMenuItem* item) {
    if (!item) return 0;
    if (is_menu_entry(item)) return widialog::menu_entry_remove(item);
    widialog::hide_window(item->window);
    return 0;
}

int toggle_show_value(WdMenuItem* item) {
    auto* d = item ? item->Data<WdToggleButtonData>() : nullptr;
    if (!d || !item->window) return 0;
    if (is_menu_entry(item)) {
        widialog::menu_entry_check(item, d->state != 0);
    } else if (has_window(item)) {
        WiBtnSetCheck(window_of(item), d->state ? 1 : 0);
    }
    return 0;
}

int toggle_read_value(WdMenuItem* item) {
    auto* d = item ? item->Data<WdToggleButtonData>() : nullptr;
    // Only a control in a dialog holds a state of its own. For the others the model is the source,
    // and WiToggleAction flips it there.
    if (d && in_dialog(item) && has_window(item)) d->state = WiBtnGetCheck(window_of(item)) ? 1 : 0;
    return 0;
}

// ---------------------------------------------------------------- RadioBox and RadioButton

WdOptionMenuData* choice_data(WdMenuItem* item) { return item ? item->Data<WdOptionMenuData>() : nullptr; }

WiWindow create_choice_label(WdMenuItem* item) {
    WiWindow w = WiCreateLabel(item);
    // The group style ends the group of the controls before it, so the arrow keys do not run from
    // them into this box.
    if (w) win::SetStyle(w, win::StyleOf(w) | win::kGroup | win::kTabStop);
    return w;
}

// Marks the selected button and clears the other buttons that have a control.
void mark_buttons(WdMenuItem* box) {
    // Without a selection no button equals the null pointer, and all marks are cleared.
    WdMenuItem* selected = WdItemGetSelected(box);
    for (WdMenuItem* b = box->child; b; b = b->next)
        if (b->type == WD_IT_RADIOBUTTON && has_window(b)) WiBtnSetCheck(window_of(b), b == selected ? 1 : 0);
}

// A remembered selection may point to an item of another parent or to one whose conditions now
// rule it out; neither may be used.
bool valid_choice(WdMenuItem* choice, WdMenuItem* box) {
    if (!choice || choice->parent != box) return false;
    return WdItemIsActive(choice);
}

int radiobox_create(WdMenuItem* item) {
    if (!item || item->window || !in_dialog(item)) return 0;
    auto* d = choice_data(item);
    if (!d) return 0;
    // 1. the label; 2. where the buttons start
    WiWindow label = create_choice_label(item);
    // The box has no control of its own, so its label stands as its window; as long as that is 0,
    // refresh does nothing.
    item->window = static_cast<std::intptr_t>(label);
    if (!d->pos_inp) {
        // A label at 3, 5 puts the first button at 5, 6. This must be settled before the children
        // are created, because radio_create reads it.
        const WdPos lab = item->pos_lab ? *item->pos_lab : WdPos{1.0F, 1.0F};
        d->pos_inp = WdPosNew(lab.x + 2.0F, lab.y + 1.0F);
    }
    // 3. the buttons and their children; the label on the text's base line of a button beside it
    WdMenuItemCreateChildren(item);
    for (WdMenuItem* b = item->child; b; b = b->next)
        if (b->type == WD_IT_RADIOBUTTON && has_window(b)) {
            // The first button that has a control is enough; the loop ends there.
            widialog::align_label(label, window_of(b));
            break;
        }
    // 4. the selection
    if (!valid_choice(d->selected, item) && !item->app_def) {
        // Reached only when the present selection cannot be used and app_def is not set; with
        // app_def the selection is left as it is, valid or not. With last_as_def the default text
        // is not looked at, even if there is one.
        if (item->last_as_def) {
            d->selected = WdChoiceFirstActive(item);
        } else if (!item->default_.empty()) {
            d->selected = WdChoiceMatchChild(item, item->default_.front());
        }
    }
    // 5. the marks
    mark_buttons(item);
    return 0;
}

int radiobox_refresh(WdMenuItem* item) {
    if (!item || !item->window) return 0;
    if (!WdItemIsVisible(item)) return radiobox_hide(item);
    // The children come first: each radio button decides from the box's selection whether its own
    // children show.
    WdMenuItemRefreshChildren(item);
    WiShowControl(window_of(item), WdItemIsSensitive(item));
    if (item->window2) WiShowControl(static_cast<WiWindow>(item->window2), WdItemIsSensitive(item));
    return 0;
}

int radiobox_hide(WdMenuItem* item) {
    if (!item) return 0;
    WdMenuItemHideChildren(item);
    widialog::hide_window(item->window);
    widialog::hide_window(item->window2);
    return 0;
}

int radiobox_show_value(WdMenuItem* item) {
    if (item) mark_buttons(item);
    return 0;
}

int radiobox_read_value(WdMenuItem* item) {
    auto* d = choice_data(item);
    if (!d) return 0;
    // Cleared first, so the selection ends as null when no visible button is marked. Hidden
    // buttons are passed over, which means that a mark left on one does not count.
    d->selected = nullptr;
    for (WdMenuItem* b = item->child; b; b = b->next) {
        if (!has_window(b) || !win::IsVisible(window_of(b))) continue;
        if (WiBtnGetCheck(window_of(b)) == 1) {
            d->selected = b;
            break;
        }
    }
    return 0;
}

void radio_pushed(WdMenuItem* item) { WiRadioAction(item); }

int radio_create(WdMenuItem* item) {
    if (!item || item->window || !item->parent || !in_dialog(item)) return 0;
    WdMenuItem* box = item->parent;
    auto* bd = choice_data(box);
    const WiMetrics& m = WiScreenMetrics();
    // 1. the place: 0.05 rows up, 0.95 rows down for each earlier button
    int before = 0;
    // Earlier buttons count whether or not they are visible or have a control, so places do not
    // shift when one of them is hidden.
    for (WdMenuItem* b = box->child; b && b != item; b = b->next)
        if (b->type == WD_IT_RADIOBUTTON) ++before;
    const WdPos start = bd && bd->pos_inp ? *bd->pos_inp : WdPos{1.0F, 1.0F};
    // With a start at row 6 the first button lies at 5.95 and the third at 6 - 0.05 + 2 x 0.95 =
    // 7.85.
    const WdPos at_pos{start.x, start.y - 0.05F + 0.95F * static_cast<float>(before)};
    // 2. the label: a Transparent button's item without a place of its own lends its label
    std::string text = item->Label().value_or(std::string());
    ButtonWin& rec = record(item);
    rec.label_taken = false;
    // The label is borrowed only when the child has no place of its own; otherwise the child would
    // show it a second time. The mark made here is what later keeps the child from being hidden.
    if (WdItemGetTransparent(item) && item->child && !item->child->pos_lab && item->child->Label()) {
        text = *item->child->Label();
        rec.label_taken = true;
    }
    // 3. the button
    const win::Point at = WiItemPos(&at_pos);
    const int width = label_width(WiParentWindow(item), text) + 3 * m.char_width;
    // no taller than the step between buttons, so that neighbours do not overlap
    const int height = static_cast<int>(0.95F * static_cast<float>(m.line_height));
    // the box's first button starts its group, which the keyboard takes as one stop
    bool first = true;
    // Only buttons that got a window count, so if the first one could not be made, the next one
    // starts the group.
    for (WdMenuItem* b = box->child; b && b != item; b = b->next)
        if (b->type == WD_IT_RADIOBUTTON && b->window) first = false;
    win::Handle w = widialog::make_control(item, "button", win::kRadioButton | (first ? win::kGroup : 0u),
                                           {at.x, at.y, at.x + width, at.y + height}, text);
    if (!w) return 0;
    WiSetVarFont(w, 'V');
    item->window = static_cast<std::intptr_t>(w);
    const WiWindow parent = WiParentWindow(item);
    WiBindEvent(parent, item, kWiEvPushed, &radio_pushed);
    WiBindEvent(parent, item, kWiEvHelpKey, &WiHelpKey);
    WiHookKeys(item, {win::kKeyF1});
    if (item->tip) WiAddToolTip(item, *item->tip);
    // The children of all buttons are created, selected or not; radio_refresh then decides which
    // of them show.
    WdMenuItemCreateChildren(item);
    return 0;
}

int radio_refresh(WdMenuItem* item) {
    if (!item || !item->window || !item->parent) return 0;
    WdMenuItem* box = item->parent;
    if (!WdItemIsVisible(box) || !WdItemIsVisible(item)) return radio_hide(item);
    // A button is usable only when both it and its box are, and the box's visibility is tested in
    // the same way above.
    const bool sensitive = WdItemIsSensitive(box) && WdItemIsSensitive(item);
    if (sensitive && WdItemGetSelected(box) == item) {
        WdMenuItemRefreshChildren(item);
    } else if (record(item).label_taken) {
        WdMenuItemRefreshChildren(item);
    } else {
        WdMenuItemHideChildren(item);
    }
    WiShowControl(window_of(item), sensitive);
    return 0;
}

int radio_hide(WdMenuItem* item) {
    if (!item) return 0;
    WdMenuItemHideChildren(item);
    widialog::hide_window(item->window);
    return 0;
}

// ---------------------------------------------------------------- OptionMenu and OptionButton

bool opens_dialog(WdMenuItem* option) {
    // Such options are measured with three characters more, room for the dots after their text.
    return is_dialog_type(option->child) || WdItemGetJump(option) != nullptr;
}

void option_selected(WdMenuItem* item) { WiOptionAction(item); }

int optionmenu_create(WdMenuItem* item) {
    if (!item || item->window || !in_dialog(item)) return 0;
    auto* d = choice_data(item);
    if (!d) return 0;
    const WiMetrics& m = WiScreenMetrics();
    // 1. the label (no tab stop: the combo box takes the keys); the combo box after it
    WiCreateLabel(item);
    WdPos inp;
    if (d->pos_inp) {
        inp = *d->pos_inp;
    } else {
        const WdPos lab = item->pos_lab ? *item->pos_lab : WdPos{1.0F, 1.0F};
        const WdText label = item->Label();
        // A label of 5 characters at column 3 puts the list at column 3 + 5 + 1 = 9, in the same
        // row; without a label it goes to column 4.
        inp = {lab.x + static_cast<float>((label ? label->size() : 0) + 1), lab.y};
    }
    // 2. the options with a label: count, widest in characters and in pixels
    const WiWindow parent = WiParentWindow(item);
    // Options that are inactive at present are measured too. The size is set only once, and a
    // dynamic menu may list them later.
    int count = 0, chars = 0, pixels = 0;
    for (WdMenuItem* o = item->child; o; o = o->next) {
        if (o->type != WD_IT_OPTIONBUTTON || !o->Label()) continue;
        ++count;
        const bool dots = opens_dialog(o);
        chars = std::max(chars, static_cast<int>(o->Label()->size()) + (dots ? 3 : 0));
        pixels = std::max(pixels, WiTextWidth(parent, *o->Label()) + (dots ? 3 * m.char_width : 0));
    }
    // Two characters of slack are added to both measures, of which the wider one is used.
    chars += 2;
    pixels += 2 * m.char_width;
    // 3. the drop-down list
    const win::Point at = WiItemPos(&inp);
    const int width = 2 * m.margin + win::kScrollBarSize + std::max(chars * m.char_width, pixels);
    // The height covers the opened list as well as the closed field. With a line_height of 20, a
    // margin of 4, a row ratio of 0.75 and 3 options it is 20 + 8 + 45 + 2 = 75.
    const int height =
        m.line_height + 2 * m.margin + static_cast<int>(count * m.text_row_ratio * m.line_height) + 2;
    win::Handle w = widialog::make_control(item, "combobox", win::kDropDownList | win::kGroup | win::kTabStop,
                                           {at.x, at.y, at.x + width, at.y + height}, "");
    if (!w) return 0;
    WiSetVarFont(w, 'V');
    item->window = static_cast<std::intptr_t>(w);
    // The list is higher than its label, so the label is lined up with it once the control exists.
    widialog::align_label(static_cast<WiWindow>(item->window2), w);
    WdMenuItemCreateChildren(item);
    // 4. the dynamic mark
    ButtonWin& rec = record(item);
    // Both are cleared because the record may be left from an earlier window, while the new combo
    // box starts out empty.
    rec.dynamic = false;
    rec.listed.clear();
    // One option with a condition or a validate routine is enough, since its coming or going
    // shifts the index of those after it.
    for (WdMenuItem* o = item->child; o; o = o->next)
        if (o->validate || !o->if_state.empty() || !o->if_app_state.empty() || !o->if_flag.empty()) rec.dynamic = true;
    // 5. the selection
    if (!valid_choice(d->selected, item)) {
        // A default that matches no child falls back to the first active option, just like a
        // missing default.
        WdMenuItem* pick = item->default_.empty() ? nullptr : WdChoiceMatchChild(item, item->default_.front());
        d->selected = pick ? pick : WdChoiceFirstActive(item);
    }
    // 6. the value shown; the bindings
    optionmenu_show_value(item);
    WiBindEvent(parent, item, kWiEvSelChanged, &option_selected);
    WiBindEvent(parent, item, kWiEvHelpKey, &WiHelpKey);
    WiHookKeys(item, {win::kKeyF1});
    return 0;
}

int optionmenu_refresh(WdMenuItem* item) {
    if (!item || !item->window) return 0;
    if (!WdItemIsVisible(item)) return optionmenu_hide(item);
    const bool sensitive = WdItemIsSensitive(item);
    WiShowControl(window_of(item), sensitive);
    if (item->window2) WiShowControl(static_cast<WiWindow>(item->window2), sensitive);
    // The options have no controls themselves, but the items below the selected one have, and they
    // follow here.
    WdMenuItemRefreshChildren(item);
    return 0;
}

int optionmenu_hide(WdMenuItem* item) {
    if (!item) return 0;
    WdMenuItemHideChildren(item);
    widialog::hide_window(item->window);
    widialog::hide_window(item->window2);
    return 0;
}

int optionmenu_show_value(WdMenuItem* item) {
    auto* d = choice_data(item);
    if (!d || !has_window(item)) return 0;
    const WiWindow combo = window_of(item);
    ButtonWin& rec = record(item);
    // Stays -1 when the selected option is not in the list, and the combo box then shows no
    // choice.
    int index = -1;
    // A menu that is not dynamic is filled once and afterwards only searched. Inactive options and
    // those without a label are left out of the list.
    if (rec.dynamic || WiCbCount(combo) == 0) {
        WiCbReset(combo);
        rec.listed.clear();
        for (WdMenuItem* o = item->child; o; o = o->next) {
            if (o->type != WD_IT_OPTIONBUTTON || !o->Label() || !WdItemIsActive(o)) continue;
            // Taken before the option is appended, so the size is the position it is about to get.
            if (o == d->selected) index = static_cast<int>(rec.listed.size());
            WiCbAdd(combo, std::string_view(WdMenuItemLabel(o).value_or(std::string())));
            rec.listed.push_back(o);
        }
    } else {
        for (std::size_t i = 0; i < rec.listed.size(); ++i)
            if (rec.listed[i] == d->selected) index = static_cast<int>(i);
    }
    WiCbSetCur(combo, index);
    // Showing another option also changes which children are to be seen. The refresh does not come
    // back to this routine, so there is no loop.
    optionmenu_refresh(item);
    return 0;
}

int optionmenu_read_value(WdMenuItem* item) {
    auto* d = choice_data(item);
    if (!d || !has_window(item)) return 0;
    const std::vector<WdMenuItem*>& listed = record(item).listed;
    const int index = WiCbGetCur(window_of(item));
    // No choice, or an index beyond the list, gives a null selection instead of keeping the
    // earlier one.
    d->selected = index >= 0 && index < static_cast<int>(listed.size()) ? listed[static_cast<std::size_t>(index)]
                                                                        : nullptr;
    return 0;
}

int option_create(WdMenuItem* item) {
    // An option is just a line in the combo box and gets no window; only what lies below it is
    // created.
    WdMenuItemCreateChildren(item);
    return 0;
}

int option_refresh(WdMenuItem* item) {
    if (!item || !item->parent) return 0;
    if (!WdItemIsVisible(item)) return option_hide(item);
    // The option's children show only while it is the chosen one and usable.
    if (WdItemGetSelected(item->parent) == item && WdItemIsSensitive(item)) WdMenuItemRefreshChildren(item);
    else WdMenuItemHideChildren(item);
    return 0;
}

int option_hide(WdMenuItem* item) {
    WdMenuItemHideChildren(item);
    return 0;
}

// ---------------------------------------------------------------- Selection

void selection_pushed(WdMenuItem* item) { WiSelectionAction(item); }

int selection_create(WdMenuItem* item) {
    auto* d = item ? item->Data<WdSelectionData>() : nullptr;
    // Nothing is made when line is set, and selection_refresh passes such an item over as well.
    if (!d || item->window || d->line || !in_dialog(item)) return 0;
    const WiMetrics& m = WiScreenMetrics();
    // 1. the label serves as both windows
    WiWindow label = WiCreateLabel(item);
    item->window = static_cast<std::intptr_t>(label);
    item->window2 = static_cast<std::intptr_t>(label);
    // 2. the action buttons in a row
    const WdPos lab = item->pos_lab ? *item->pos_lab : WdPos{1.0F, 1.0F};
    // With the label at 3, 5 the first button goes to 3, 6. A button "Include" of 7 characters
    // moves the next one to 3 + 7 + 3 = 13.
    WdPos next = d->pos_inp ? *d->pos_inp : WdPos{lab.x, lab.y + 1.0F};
    WdMenuItem* help = nullptr;
    for (WdMenuItem* b = item->child; b; b = b->next) {
        if (b->type != WD_IT_PUSHBUTTON) continue;
        if (b->Label() && *b->Label() == "Help") help = b;
        if (b == help) continue;
        // Buttons with a place of their own keep it and do not move the row along.
        if (!b->pos_lab) {
            b->pos_lab = WdPosNew(next.x, next.y);
            next.x += static_cast<float>((b->Label() ? b->Label()->size() : 0) + 3);
        }
    }
    // 3. the Help button at the next place, not logged, with the Selection's help
    if (!help) {
        // Made detached so that its fields are complete before it joins the children. If none can
        // be had, the Selection goes without Help.
        help = WdMenuItemNewDetached(item, WD_IT_PUSHBUTTON, 0);
        if (help) {
            help->label = {"Help"};
            help->no_log = 1;
            help->help_key = item->help_key;
            help->cbk_hlp = item->cbk_hlp;
            help->pos_lab = WdPosNew(next.x, next.y);
            WdMenuItemAddChild(item, help);
            // Without its window routines the new item would have no create routine when the
            // children are created below.
            WiItemWindowOps(help);
        }
    }
    // 4. the buttons and their bindings; Include is the default
    WdMenuItemCreateChildren(item);
    const WiWindow parent = WiParentWindow(item);
    for (WdMenuItem* b = item->child; b; b = b->next) {
        if (b->type != WD_IT_PUSHBUTTON || !b->window) continue;
        if (b == help) {
            // push_create has already bound the pushed event to the ordinary push action, so this
            // binding has to follow the creation. For Help it leads to the help text instead.
            WiBindEvent(parent, b, kWiEvPushed, &WiHelpKey);
            continue;
        }
        // These presses go through WiSelectionAction, which wraps the push action with the
        // Selection's own bookkeeping.
        WiBindEvent(parent, b, kWiEvPushed, &selection_pushed);
        if (b->Label() && *b->Label() == "Include") WiMakeDefault(b);
    }
    (void)m;
    return 0;
}

int selection_refresh(WdMenuItem* item) {
    auto* d = item ? item->Data<WdSelectionData>() : nullptr;
    if (!d || !item->window || d->line) return 0;
    const bool visible = WdItemIsVisible(item);
    // The modified mark outlasts a refresh only while the Selection is visible but insensitive.
    if (!visible || WdItemIsSensitive(item)) d->modified = 0;
    if (!visible) return selection_hide(item);
    WiShowControl(window_of(item), WdItemIsSensitive(item));
    WdMenuItemRefreshChildren(item);
    return 0;
}

int selection_hide(WdMenuItem* item) {
    if (!item) return 0;
    widialog::hide_window(item->window);
    WdMenuItemHideChildren(item);
    return 0;
}

// The push action; answers the activation's result.
int push_action(WdMenuItem* button) {
    // A missing button answers like a failed activation, so that callers do not go on.
    if (!button) return 1;
    // 1. the activation; nothing more when it fails
    const int result = WdItemActivate(0, button);
    // A result other than 0 keeps the program running, the child closed and the present dialog
    // open.
    if (result != 0) return result;
    auto* d = button->Data<WdPushButtonData>();
    // 2. Exit
    if (d && d->exit) {
        // The hook may be unset. Either way the button's child, Delete and jump are not looked at
        // any more.
        WdProtocolHooks& h = WdGetProtocolHooks();
        if (h.end_program) h.end_program();
        return 0;
    }
    // 3. the first child; 4. Delete; 5. the jump target
    open_first_child(button);
    // The closing stands between the two openings: the child opens while this dialog is still
    // there, the jump target after it has gone. During startup the dialog is not closed.
    if (d && d->del && !WiInStartup()) WiCloseDialog(button);
    open_jump(button);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- actions

int WiPushAction(WdMenuItem* button) { return push_action(button); }

void WiToggleAction(WdMenuItem* toggle) {
    auto* d = toggle ? toggle->Data<WdToggleButtonData>() : nullptr;
    if (!d) return;
    // Outside a dialog there is no check box whose state could be read, so the model is flipped
    // here. That happens before the activation, which then already finds the new state.
    if (!in_dialog(toggle)) {
        d->state = d->state ? 0 : 1;
        toggle_show_value(toggle);
    }
    // What follows on a radio choice runs only after an activation that answered 0.
    if (WdItemActivate(0, toggle) == 0) WiRadioFollow(toggle);
}

void WiRadioSelect(WdMenuItem* button) {
    if (!button || !button->parent) return;
    WdMenuItem* box = button->parent;
    // The model comes first, because the marks and the refresh of the children both read the
    // selection from it.
    WdItemSetSelected(box, button);
    mark_buttons(box);
    WdMenuItemRefreshChildren(button);
    // Children of the buttons that lost the selection go, except where the button shows its
    // child's label.
    for (WdMenuItem* b = box->child; b; b = b->next)
        if (b != button && !record(b).label_taken) WdMenuItemHideChildren(b);
    // Other items of the dialog may depend on the choice, so the whole dialog is refreshed unless
    // the button's init is set.
    if (!button->init) refresh_item(WdItemDialog(button));
}

void WiRadioAction(WdMenuItem* button) {
    if (!button || !button->parent) return;
    // A press on the button already selected changes no marks but still activates it, so its
    // action can be repeated.
    if (WdItemGetSelected(button->parent) != button) WiRadioSelect(button);
    if (WdItemActivate(0, button) != 0) return;
    open_jump(button);
    WiRadioFollow(button);
}

void WiOptionAction(WdMenuItem* option_menu) {
    auto* d = choice_data(option_menu);
    if (!d || !has_window(option_menu)) return;
    const std::vector<WdMenuItem*>& listed = record(option_menu).listed;
    const int index = WiCbGetCur(window_of(option_menu));
    // Without a valid index nothing happens, and the selection in the model stays;
    // optionmenu_read_value would clear it.
    if (index < 0 || index >= static_cast<int>(listed.size())) return;
    // Fetched before the activation and the refresh, as the list may be filled anew by the time
    // they return.
    WdMenuItem* option = listed[static_cast<std::size_t>(index)];
    // Set ahead of the activation and not taken back when that fails.
    d->selected = option;
    if (WdItemActivate(0, option) != 0) return;
    open_first_child(option);
    auto* od = option->Data<WdOptionButtonData>();
    // An option that closes the dialog needs no refresh of it, so only one of the two is done. The
    // jump target opens after either.
    if (od && od->del) {
        WiCloseDialog(option);
    } else if (!option->init) {
        refresh_item(WdItemDialog(option));
    }
    open_jump(option);
    WiRadioFollow(option);
}

void WiSelectionAction(WdMenuItem* button) {
    if (!button || !button->parent) return;
    WdMenuItem* selection = button->parent;
    WdSelectionPressed(button);
    // Worked out before the action runs; a button without a label gets 0.
    const int code = button->Label() ? WdSelOperationCode(*button->Label()) : 0;
    const int result = push_action(button);
    // List shows the selection whatever the action answered and does not mark it modified. The
    // other operations mark it only when the action answered 0.
    if (code == WD_SO_LIST) {
        WdSelectionShowList(selection->window);
    } else if (result == 0) {
        WdSelectionSetModified(selection, true);
    }
}

bool WiSelectionHelpText(WdMenuItem* selection) {
    // Answers false without queueing text, so a caller can tell that the item was no Selection.
    if (!selection || selection->type != WD_IT_SELECTION) return false;
    WdMsgQueue(selection->Label().value_or(std::string()) + "\n");
    WdMsgQueue("Click on one of the action buttons to modify your selection or to get\n");
    WdMsgQueue("information about the status of the selection.\n\n");
    for (WdMenuItem* b = selection->child; b; b = b->next) {
        // Help is left out here because its line is added after the loop; buttons hidden by their
        // conditions are not described.
        if (b->type != WD_IT_PUSHBUTTON || !b->Label() || *b->Label() == "Help" || !WdItemIsVisible(b)) continue;
        std::string line = *b->Label();
        // "Include" is padded from 7 to 21 characters so that the tips line up. A label of 25
        // characters becomes 26, which still leaves one blank before the tip.
        line.resize(std::max<std::size_t>(line.size() + 1, 21), ' ');
        WdMsgQueue(line + b->tip.value_or(std::string()) + "\n");
    }
    WdMsgQueue("Help                 Show this text.\n");
    // The lines are only queued here; showing them is left to the caller.
    return true;
}

WiButtonPictures WiPicturesOf(const WdMenuItem* button) {
    const ButtonWin* r = find_record(button);
    // A button without a record answers with empty pictures, the same as one made with text.
    return r ? r->pictures : WiButtonPictures{};
}
bool WiLabelTaken(const WdMenuItem* radio_button) {
    const ButtonWin* r = find_record(radio_button);
    return r && r->label_taken;
}
// Hands out a copy, which stays as it is when the menu fills its list again.
std::vector<WdMenuItem*> WiOptionsListed(const WdMenuItem* option_menu) {
    const ButtonWin* r = find_record(option_menu);
    return r ? r->listed : std::vector<WdMenuItem*>{};
}
bool WiOptionMenuDynamic(const WdMenuItem* option_menu) {
    const ButtonWin* r = find_record(option_menu);
    return r && r->dynamic;
}

namespace widialog {

// Sets the routines by item type and leaves other types untouched. Radio buttons and options get
// no value routines, since their box or menu shows and reads the choice for them.
void button_ops(WdMenuItem* item) {
    WdItemOps& o = item->ops;
    switch (item->type) {
    case WD_IT_PUSHBUTTON:
        o.create = &push_create;
        o.refresh = &push_refresh;
        o.hide = &push_hide;
        break;
    case WD_IT_TOGGLEBUTTON:
        o.create = &toggle_create;
        o.refresh = &toggle_refresh;
        o.hide = &toggle_hide;
        o.show_value = &toggle_show_value;
        o.read_value = &toggle_read_value;
        break;
    case WD_IT_RADIOBOX:
        o.create = &radiobox_create;
        o.refresh = &radiobox_refresh;
        o.hide = &radiobox_hide;
        o.show_value = &radiobox_show_value;
        o.read_value = &radiobox_read_value;
        break;
    case WD_IT_RADIOBUTTON:
        o.create = &radio_create;
        o.refresh = &radio_refresh;
        o.hide = &radio_hide;
        break;
    case WD_IT_OPTIONMENU:
        o.create = &optionmenu_create;
        o.refresh = &optionmenu_refresh;
        o.hide = &optionmenu_hide;
        o.show_value = &optionmenu_show_value;
        o.read_value = &optionmenu_read_value;
        break;
    case WD_IT_OPTIONBUTTON:
        o.create = &option_create;
        o.refresh = &option_refresh;
        o.hide = &option_hide;
        break;
    case WD_IT_SELECTION:
        o.create = &selection_create;
        o.refresh = &selection_refresh;
        o.hide = &selection_hide;
        break;
    default:
        break;
    }
}

// Drops all records at once, which ends every reference got from record(). The items and their
// windows are not touched.
void forget_buttons() { state = ButtonState{}; }

}  // namespace widialog
}  // namespace quillane
