// wendix/model/conditions.cpp: the condition store (current state, application states and
// flags, the names in use) and the tests that decide whether an item is active, visible,
// sensitive or armed for picks; the state and flag requests of a callback.
#include "wendix/model/conditions.h"

#include "wendix/model/values.h"

namespace quillane {
namespace {

// Holds the process-wide current state, application states and flags, and answers from them how an
// item stands in the menus. WdCollectCondNames walks the item tree and notes which names the items
// test; change_set compares each changed name with those notes and refreshes the main item or the
// tool bar when it finds a match. The collecting therefore has to run before the first change that
// is meant to show. The request functions work apart from this record: they edit vectors in the
// buffer Wendix and leave the sets alone.
struct CondState {
    WdText current;
    WdTextList app_states;
    WdTextList app_flags;
    WdTextList states_in_use;
    WdTextList flags_in_use;
    WdTextList toolbar_states;
    WdTextList toolbar_flags;
    bool reading_command_file = false;
    WdToolBarRefreshHook toolbar_refresh = nullptr;
};
CondState state;

bool contains(const WdTextList& list, std::string_view name) {
    for (const std::string& s : list)
        if (WdTextEqualNoCase(s, name)) return true;
    return false;
}

// The first spelling stays: adding "EDIT" to a list that holds "Edit" changes nothing and returns
// false, which change_set takes as no reason to refresh.
bool add_name(WdTextList& list, const std::string& name) {
    if (contains(list, name)) return false;
    list.push_back(name);
    return true;
}

bool remove_name(WdTextList& list, const std::string& name) {
    // One match is enough, because the sets passed here are filled through add_name and hold no
    // name twice. The return right after erase also matters, since erase invalidates the iterator.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (WdTextEqualNoCase(*it, name)) {
            list.erase(it);
            return true;
        }
    }
    return false;
}

bool any_in(const WdTextList& names, const WdTextList& set) {
    for (const std::string& n : names)
        if (contains(set, n)) return true;
    return false;
}

// The item serves as a mere yes or no: what gets refreshed is the main item, and a change made
// with a null item refreshes no menus.
void refresh_main(WdMenuItem* item) {
    WdMenuItem* main = WdMainItem();
    if (item && main && main->ops.refresh) main->ops.refresh(main);
}

void refresh_toolbar() {
    if (state.toolbar_refresh) state.toolbar_refresh();
}

// Adds (or removes) the names of one set; refreshes what a change of a tested name concerns.
void change_set(WdTextList& set, const WdTextList& in_use, const WdTextList& toolbar, bool add,
                int count, const std::string* names, WdMenuItem* item) {
    if (!add && set.empty()) return;
    // The refreshes wait until the loop is over, so a call with five names refreshes each part at
    // most once and the refresh routines see the finished set.
    bool main_pending = false, toolbar_pending = false;
    for (int i = 0; i < count && names; ++i) {
        bool changed = add ? add_name(set, names[i]) : remove_name(set, names[i]);
        if (!changed) continue;
        if (!main_pending && contains(in_use, names[i])) main_pending = true;
        if (!toolbar_pending && contains(toolbar, names[i])) toolbar_pending = true;
    }
    if (main_pending) refresh_main(item);
    if (toolbar_pending) refresh_toolbar();
}

void collect(WdMenuItem* item) {
    for (const std::string& n : item->if_app_state) add_name(state.states_in_use, n);
    for (const std::string& n : item->if_flag) add_name(state.flags_in_use, n);
    // The button's own names are in by now. What hangs below it, such as a dialog, is left out, so
    // a name tested nowhere else does not refresh the main item.
    if (item->type == WD_IT_PUSHBUTTON || item->type == WD_IT_MENUBUTTON) return;
    for (WdMenuItem* c = item->child; c; c = c->next) collect(c);
}

void collect_toolbars(WdMenuItem* parent) {
    if (!parent) return;
    for (WdMenuItem* bar = parent->child; bar; bar = bar->next) {
        if (bar->type != WD_IT_TOOLBAR) continue;
        auto take = [](const WdMenuItem* i) {
            for (const std::string& n : i->if_app_state) add_name(state.toolbar_states, n);
            for (const std::string& n : i->if_flag) add_name(state.toolbar_flags, n);
        };
        take(bar);
        for (WdMenuItem* c = bar->child; c; c = c->next) take(c);
    }
}

// One request: the name joins the key's vector and leaves the opposite key's.
void request(const WdText& name, const char* key, const char* opposite) {
    if (!name || WdTextIsBlank(name) || name->empty()) return;
    std::vector<WdText> values;
    if (WdAiPresent(key)) {
        if (WdAiGetTypeName(key) != WdText("UND")) {
            std::int32_t count = 0;
            int status = 0;
            auto read = WdAiGetVecAsText(key, WD_FT_TEXT, count, status);
            if (status != 0 || !read) return;
            values = *read;
        }
        for (const WdText& v : values)
            if (v && WdTextEqualNoCase(*v, *name)) return;
    }
    // The vector is rebuilt whole with the new name last: A, B stored and C requested gives A, B,
    // C with a count of 3.
    values.push_back(*name);
    WdAiPutTvc(key, values.data(), static_cast<std::int32_t>(values.size()));

    // The later request wins: with X under SetAppState, asking to clear x takes X out of that
    // vector again.
    if (!WdAiPresent(opposite) || WdAiGetTypeName(opposite) == WdText("UND")) return;
    std::int32_t count = 0;
    int status = 0;
    auto other = WdAiGetVecAsText(opposite, WD_FT_TEXT, count, status);
    if (status != 0 || !other) return;
    for (auto it = other->begin(); it != other->end(); ++it) {
        if (*it && WdTextEqualNoCase(**it, *name)) {
            other->erase(it);
            if (other->empty()) WdAiRemove(opposite);
            else WdAiPutTvc(opposite, other->data(), static_cast<std::int32_t>(other->size()));
            return;
        }
    }
}

// The names are alternatives: one hit is enough, and an item without conditions passes. Conditions
// A, B against the set b, C give true.
bool in_list_cond(const WdTextList& conds, const WdTextList& set) {
    if (conds.empty()) return true;
    if (set.empty()) return false;
    return any_in(conds, set);
}

bool is_dialog(const WdMenuItem* item) {
    return item && (item->type == WD_IT_DIALOGBOX || item->type == WD_IT_ATTDIALOGBOX);
}

}  // namespace

void WdSetState(const WdText& name, WdMenuItem* item) {
    if (!name) return;
    if (state.current && WdTextEqualNoCase(*state.current, *name)) return;
    state.current = name;
    refresh_main(item);
    refresh_toolbar();
}

void WdAddAppStates(int count, const std::string* names, WdMenuItem* item) {
    change_set(state.app_states, state.states_in_use, state.toolbar_states, true, count, names,
               item);
}
void WdRemoveAppStates(int count, const std::string* names, WdMenuItem* item) {
    change_set(state.app_states, state.states_in_use, state.toolbar_states, false, count, names,
               item);
}
void WdAddAppFlags(int count, const std::string* names, WdMenuItem* item) {
    change_set(state.app_flags, state.flags_in_use, state.toolbar_flags, true, count, names, item);
}
void WdRemoveAppFlags(int count, const std::string* names, WdMenuItem* item) {
    change_set(state.app_flags, state.flags_in_use, state.toolbar_flags, false, count, names,
               item);
}

void WdCollectCondNames(WdMenuItem* main_item) {
    if (main_item) collect(main_item);
    // These two names are seeded so that a change of either refreshes the tool bar even when no
    // tool bar item tests it. Both tool bar lists start afresh at each call, unlike the in-use
    // lists, which keep what earlier calls added.
    state.toolbar_states = {"NoLinemodeToolbar", "NoClipboardToolbar"};
    state.toolbar_flags.clear();
    collect_toolbars(WdRootItem());
    if (main_item && main_item != WdRootItem()) collect_toolbars(main_item);
}

void WdReqSetAppState(const WdText& name) { request(name, "SetAppState", "ClrAppState"); }
void WdReqClrAppState(const WdText& name) { request(name, "ClrAppState", "SetAppState"); }
void WdReqSetAppFlag(const WdText& name) { request(name, "SetAppFlag", "ClrAppFlag"); }
void WdReqClrAppFlag(const WdText& name) { request(name, "ClrAppFlag", "SetAppFlag"); }

bool WdItemInState(const WdMenuItem* item) {
    if (!item) return false;
    // The state None, or no state at all, lets every item through. An item with if_state Edit thus
    // passes under None and EDIT and fails under View.
    if (item->if_state.empty() || !state.current || WdTextEqualNoCase(*state.current, "None"))
        return true;
    return contains(item->if_state, *state.current);
}

bool WdItemInAppState(const WdMenuItem* item) {
    return item && in_list_cond(item->if_app_state, state.app_states);
}

bool WdItemInFlag(const WdMenuItem* item) {
    return item && in_list_cond(item->if_flag, state.app_flags);
}

bool WdItemIsActive(const WdMenuItem* item) {
    if (!item) return false;
    if (item->obsolete && !state.reading_command_file) return false;
    if (!WdItemInState(item) || !WdItemInAppState(item) || !WdItemInFlag(item)) return false;
    return !item->validate || item->validation == -1;
}

// Flags are not tested here: an item whose flag is missing can stay visible and is turned
// insensitive by WdItemIsSensitive. A validation of 0 hides the item, while a value other than 0
// and -1 leaves it visible yet insensitive.
bool WdItemIsVisible(WdMenuItem* item) {
    if (!item || !WdItemInState(item) || !WdItemInAppState(item) || item->obsolete) return false;
    if (item->validate && item->validation == 0) return false;
    WdMenuItem* parent = item->parent;
    // What lies under a radio button shows while its box has that button selected, or while the
    // button's own select is nonzero. Under an option button the selection alone decides.
    if (parent && parent->type == WD_IT_RADIOBUTTON)
        return (parent->parent && WdItemGetSelected(parent->parent) == parent) || parent->select != 0;
    if (parent && parent->type == WD_IT_OPTIONBUTTON)
        return parent->parent && WdItemGetSelected(parent->parent) == parent;
    switch (item->type) {
        case WD_IT_MENUBUTTON:
        case WD_IT_PULLDOWN:
            return item->line != 1;
        case WD_IT_PUSHBUTTON:
            for (WdMenuItem* p = item->parent; p; p = p->parent)
                if (is_dialog(p)) return true;
            return item->line != 1;
        default:
            return true;
    }
}

bool WdItemIsSensitive(const WdMenuItem* item) {
    if (!item || !WdItemInFlag(item) || item->disabled) return false;
    return !item->validate || item->validation == -1;
}

bool WdItemIsPickable(WdMenuItem* item) {
    return item && item->cbk_pck && WdItemIsVisible(item);
}

const WdText& WdCurrentState() { return state.current; }
const WdTextList& WdAppStates() { return state.app_states; }
const WdTextList& WdAppFlags() { return state.app_flags; }
const WdTextList& WdStatesInUse() { return state.states_in_use; }
const WdTextList& WdFlagsInUse() { return state.flags_in_use; }
const WdTextList& WdToolBarStates() { return state.toolbar_states; }
const WdTextList& WdToolBarFlags() { return state.toolbar_flags; }
bool WdHasAppFlag(std::string_view name) { return contains(state.app_flags, name); }
bool WdHasAppState(std::string_view name) { return contains(state.app_states, name); }

void WdCondSetReadingCommandFile(bool reading) { state.reading_command_file = reading; }
void WdSetToolBarRefreshHook(WdToolBarRefreshHook hook) { state.toolbar_refresh = hook; }

void WdCondInit() {
    // Start-up values: no window exists yet, so nothing is refreshed.
    state.current = std::string("None");
    add_name(state.app_flags, "AlwaysActive");
}

void WdCondResetForTests() {
    // The hook is carried over the reset, since its installation would otherwise be lost. The
    // current state is absent afterwards until WdCondInit or WdSetState sets one.
    WdToolBarRefreshHook hook = state.toolbar_refresh;
    state = CondState{};
    state.toolbar_refresh = hook;
}

}  // namespace quillane
