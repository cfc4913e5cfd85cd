// wendix/model/protocol.cpp: the callback protocol. One exchange: empty the buffer Wendix, set
// the framework's keys, move the item values in, call the registered callback with the action
// code, read the request keys back and carry them out, follow up with further calls.
#include "wendix/model/protocol.h"

#include "wendix/buffers/buffers.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/model/conditions.h"
#include "wendix/model/registry.h"
#include "wendix/model/values.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

// The single instance keeps what must outlive one call: the requests read back, the pick state,
// the journal marks and the hooks. Nested exchanges share it, so a value needed after a nested
// call has to be copied to a local first.
struct ProtocolModule {
    WdProtocolState st;
    WdProtocolHooks hooks;
    // Set on entry by the WdCbk functions that take the flag, so that WdCbkUpdateDialogs, which
    // has no such argument, can pass it on.
    int line_mode = 1;   // the line-mode flag of the exchange in progress
};
ProtocolModule mod;

// WdCbkActionTxt indexes this with the event code itself, so the order must follow the WD_EV_
// values, starting with WD_EV_HELP at 0.
constexpr const char* kSuffix[] = {"+Hlp", "+Acc", "+Upd", "+Fil", "+Pck"};

// Null counts as no dialog here; is_list_box below dereferences at once and needs a checked item.
bool is_dialog(const WdMenuItem* item) {
    return item && (item->type == WD_IT_DIALOGBOX || item->type == WD_IT_ATTDIALOGBOX);
}
bool is_list_box(const WdMenuItem* item) {
    return item->type == WD_IT_LISTBOX || item->type == WD_IT_PFLISTBOX;
}
// The null test matters because WdStartApplication passes the main item to WdCbkSetKeys, and
// main_window allows for there being none.
bool parent_is_selection(const WdMenuItem* item) {
    return item && item->parent && item->parent->type == WD_IT_SELECTION;
}

std::intptr_t main_window() {
    WdMenuItem* main = WdMainItem();
    return main ? main->window : 0;
}

// Messages issued during the exchange belong to the window of the item's dialog, or to the main
// window for an item outside one. The owner is also kept in the state for the flushes made in this
// file.
void set_owner(WdMenuItem* item) {
    WdMenuItem* dialog = WdItemDialog(item);
    mod.st.message_owner = dialog ? dialog->window : main_window();
    WdMsgSetOwner(mod.st.message_owner);
}

void issue(std::string_view text, int kind, std::intptr_t owner) {
    WdMsgQueue(text);
    WdMsgFlush(kind, owner);
}

void busy(bool on) {
    if (mod.hooks.busy_cursor) mod.hooks.busy_cursor(on);
}
void period(bool start, const WdText& interrupt) {
    if (mod.hooks.callback_period) mod.hooks.callback_period(start, interrupt);
}
// Callers rely on this not returning: after a status of -1 they have no return of their own, and
// the code below would carry on.
void end_program() {
    if (mod.hooks.end_program) mod.hooks.end_program();
    SYEXIT(0);
}
void quit_program() {
    if (mod.hooks.quit_program) mod.hooks.quit_program();
    end_program();
}
void refresh_touched(WdMenuItem* item) {
    if (mod.hooks.refresh_touched_lists) mod.hooks.refresh_touched_lists(item);
}
// An absent name or an unset hook gives null, and open_dialog ignores null, so a request can be
// passed through both without a test.
WdMenuItem* find_dialog(const WdText& name) {
    if (!name || !mod.hooks.find_dialog) return nullptr;
    return mod.hooks.find_dialog(*name);
}
void open_dialog(WdMenuItem* dialog) {
    if (dialog && mod.hooks.open_dialog) mod.hooks.open_dialog(dialog);
}
bool jnl_pending() { return mod.hooks.jnl_pending && mod.hooks.jnl_pending(); }
// Clearing the mark keeps a command from being logged twice: when WdCbkAcc has logged it, the
// WdCbkUpd of the same activation finds no mark.
void jnl_log(WdMenuItem* item) {
    if (mod.hooks.jnl_log_command) mod.hooks.jnl_log_command(item, 1);
    if (mod.hooks.jnl_write) mod.hooks.jnl_write();
    mod.st.journal_mark = false;
}

// The item must have an ident, since front() on an empty list is undefined; callers test for that
// first.
std::string ident_of(const WdMenuItem* item) { return item->ident.front(); }

// Text of a present key (values or undefined mark); none when absent or unreadable.
WdText read_text(const char* key) {
    if (!WdAiPresent(key)) return std::nullopt;
    int status = 0;
    WdText t = WdAiGetValAsText(key, WD_FT_TEXT, status);
    // A value that cannot be read counts as a request not made, not as an error.
    return status == 0 ? t : WdText();
}
std::optional<WdTextList> read_texts(const char* key) {
    if (!WdAiPresent(key)) return std::nullopt;
    std::int32_t count = 0;
    int status = 0;
    auto v = WdAiGetVecAsText(key, WD_FT_TEXT, count, status);
    if (status != 0 || !v) return std::nullopt;
    WdTextList out;
    // An undefined element becomes an empty string instead of being dropped, so positions still
    // match a parallel list: A, undefined, C gives three entries with the second empty.
    for (const WdText& t : *v) out.push_back(t ? *t : std::string());
    return out;
}

// Both the value and the undefined mark have to go, because WdAiPresent also reports a key that
// has just the mark.
void remove_key(const char* key) {
    WdAiRemove(key);
    WdAiRemoveUndef(key);
}

void put_list(const char* key, const WdTextList& list) {
    // An empty list removes the key, so a list put by an earlier call does not stay behind in a
    // buffer that was not emptied.
    if (list.empty()) {
        WdAiRemove(key);
        return;
    }
    std::vector<WdText> v(list.begin(), list.end());
    WdAiPutTvc(key, v.data(), static_cast<std::int32_t>(v.size()));
}

// ---------------------------------------------------------------- WdExchange

bool only_validation(int type) {
    // For these types step takes over nothing but the validation from the buffer and shows no
    // value. The other types go on to their value operations.
    switch (type) {
        case WD_IT_DIALOGBOX: case WD_IT_FINALBUTTONS: case WD_IT_FIXEDMENU:
        case WD_IT_MENUBUTTON: case WD_IT_OPTIONBUTTON: case WD_IT_PULLDOWN:
        case WD_IT_PUSHBUTTON: case WD_IT_RADIOBUTTON: case WD_IT_SELECTION:
        case WD_IT_SEPARATOR:
            return true;
        default:
            return false;
    }
}

// True means the item may take a value from the buffer. It must pass the state, application state
// and flag conditions, and if it is validated its validation must be -1.
bool validation_refresh(WdMenuItem* item) {
    if (!WdItemInState(item) || !WdItemInAppState(item) || !WdItemInFlag(item)) return false;
    if (!item->validate) return true;
    // Without an ident there is nothing to look up in the buffer, so the validation stored earlier
    // decides.
    if (item->ident.empty()) return item->validation == -1;
    item->validation = WdAiValidation(ident_of(item));
    // The item a dialog box hangs under takes the same validation as the dialog.
    if (item->type == WD_IT_DIALOGBOX && item->parent) item->parent->validation = item->validation;
    return item->validation == -1;
}

// Carries out one phase of the exchange for one item, without its children; walk and walk_children
// decide the order.
void step(int mode, WdMenuItem* item) {
    const bool has_ident = !item->ident.empty();
    switch (mode) {
        case WD_XM_READ:
            // An item with no way to read its control has its key removed, so the callback does
            // not receive an old value under that name.
            if (item->ops.read_value) item->ops.read_value(item);
            else if (has_ident) WdAiRemove(ident_of(item));
            break;
        case WD_XM_ITEM_TO_AI:
            if (!has_ident) break;
            if (item->ops.item_to_ai) item->ops.item_to_ai(item);
            else WdAiRemove(ident_of(item));
            if (item->validate) WdAiPutValidation(ident_of(item), item->validation);
            break;
        case WD_XM_AI_TO_ITEM:
            if (only_validation(item->type)) {
                validation_refresh(item);
            } else if (has_ident) {
                // A value the validation does not allow is left in the buffer, and the item keeps
                // what it had.
                if (!validation_refresh(item)) break;
                if (item->app_def && item->ops.ai_to_item) {
                    item->ops.ai_to_item(item);
                } else if (item->ops.forget_value && WdAiMarkedUndef(ident_of(item))) {
                    // A matrix or multiple list the application gives no values to still drops
                    // its rows when a callback marks it undefined (a dialog opened afresh): in
                    // line mode they would join the ones typed unseen.
                    item->ops.forget_value(item);
                }
            }
            break;
        case WD_XM_SHOW:
            if (!only_validation(item->type) && has_ident && WdItemIsActive(item) &&
                item->ops.show_value)
                item->ops.show_value(item);
            break;
        default:
            break;
    }
}

void walk_children(int mode, WdMenuItem* container) {
    const int t = container->type;
    if (t == WD_IT_FIXEDMENU || t == WD_IT_MENUBAR || t == WD_IT_MENUBUTTON ||
        t == WD_IT_PULLDOWN) {
        // Menus are taken one level deep. A push button with a child is replaced by that child, so
        // the exchange reaches what the button leads to and not the button.
        for (WdMenuItem* c = container->child; c; c = c->next)
            step(mode, c->type == WD_IT_PUSHBUTTON && c->child ? c->child : c);
        return;
    }
    for (WdMenuItem* c = container->child; c; c = c->next) {
        // A dialog nested in the container is skipped; WdExchange walks the dialogs it wants one
        // by one, so none is walked twice.
        if (is_dialog(c)) continue;
        // Values coming back go to the children before their container, while the other phases
        // take the container first. For a container A holding B, reading visits A then B, and
        // taking over visits B then A.
        if (mode == WD_XM_AI_TO_ITEM) {
            walk_children(mode, c);
            step(mode, c);
        } else {
            step(mode, c);
            walk_children(mode, c);
        }
    }
}

// Gives the starting container the same order that walk_children uses below it.
void walk(int mode, WdMenuItem* container) {
    if (mode != WD_XM_AI_TO_ITEM) step(mode, container);
    walk_children(mode, container);
    if (mode == WD_XM_AI_TO_ITEM) step(mode, container);
}

// ---------------------------------------------------------------- shared steps

// Empty the buffer, set the keys, move the values in.
void fill_buffer(int line_mode, WdMenuItem* item, bool empty_first) {
    // The callers that run a callback of their own start from an empty buffer. fill_dialog_lists
    // passes false, so what is already there stays.
    if (empty_first) AICLBF();
    WdCbkSetKeys(item);
    // The controls are read before the values are put, so the callback gets what the window shows
    // now. In line mode there is no such read, and the item values are used as they stand.
    if (line_mode == 0) WdExchange(WD_XM_READ, item);
    WdExchange(WD_XM_ITEM_TO_AI, item);
}

// The journal checks before a call: 1 stops the exchange.
int journal_checks(WdMenuItem* item) {
    // Without a journal mark, which WdItemActivate sets in window mode, there is nothing to check.
    // The same holds when the last callback supplied its own journal text.
    if (!mod.st.journal_mark || mod.st.journal_replace) return 0;
    // An exit item with code 1 leaves the program here, before its callback is called.
    if (WdItemGetExit(item) == 1) quit_program();
    if (jnl_pending()) {
        issue("Complete linemode command first.\n", kWdMsgError, main_window());
        busy(false);
        return 1;
    }
    return 0;
}

// Runs the fill callbacks of the active items in order and stops at the first that returns 1. With
// with_list set it picks the items that have a list; those without a fill callback get 0 from
// WdCbkFill at once.
int fill_dialog_lists(int line_mode, WdMenuItem* dialog, bool with_list) {
    int status = 0;
    for (WdMenuItem* p = WdItemNextActive(dialog); p; p = WdItemNextActive(p)) {
        bool wanted = with_list ? !WdItemGetList(p).empty() : p->cbk_fil.has_value();
        if (!wanted) continue;
        // The lists share one filled buffer. WdCbkUpd sets the flag when it has filled it; if the
        // dialog had no update callback, the first list to be filled does it here.
        if (!mod.st.buffer_filled) {
            fill_buffer(line_mode, p, false);
            mod.st.buffer_filled = true;
        }
        status = WdCbkFill(line_mode, p);
        if (status == -1) end_program();
        if (status == 1) return 1;
    }
    return status;
}

}  // namespace

// ---------------------------------------------------------------- state and hooks

WdProtocolState& WdProtocol() { return mod.st; }
void WdSetProtocolHooks(const WdProtocolHooks& hooks) { mod.hooks = hooks; }
WdProtocolHooks& WdGetProtocolHooks() { return mod.hooks; }
// The hooks stay installed; the state and the line-mode flag go back to their starting values.
void WdProtocolResetForTests() {
    mod.st = WdProtocolState{};
    mod.line_mode = 1;
}

// ---------------------------------------------------------------- action codes

std::string WdCbkActionTxt(WdMenuItem* item, int event) {
    // The chain is collected from the item up to the root and read backwards, so the outermost
    // text comes first. With File on the parent and Edit on the item, an accept gives
    // FileEdit+Acc; items without a text add nothing.
    std::vector<const WdMenuItem*> chain;
    for (const WdMenuItem* p = item; p; p = p->parent) chain.push_back(p);
    std::string code;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if ((*it)->act_txt) code += *(*it)->act_txt;
    // This range test protects the index into kSuffix. An unknown event is reported and the code
    // is returned without a suffix.
    if (event < WD_EV_HELP || event > WD_EV_PICK) {
        WdMsgQueue("WdCbkActionTxt called with unknown ");
        WdMsgQueue("callback type");
        WdMsgNewlines(1);
        WdMsgFlush(kWdMsgError, mod.st.message_owner);
        return code;
    }
    return code + kSuffix[event];
}

// ---------------------------------------------------------------- exchange parts

void WdExchange(int mode, WdMenuItem* item) {
    if (!item) return;
    // An item outside any dialog is walked from itself downwards. Otherwise the whole enclosing
    // dialog takes part, not just the item, so the callback sees the values beside it.
    WdMenuItem* dialog = WdItemDialogOrAtt(item);
    if (!dialog) {
        walk(mode, item);
    } else {
        // An attached box is followed outwards until a real dialog box has been walked. For an
        // item in an attached box B of dialog D that means B, then D, and nothing beyond D.
        while (dialog) {
            walk(mode, dialog);
            if (dialog->type == WD_IT_DIALOGBOX) break;
            dialog = WdItemDialogOrAtt(dialog->parent);
        }
    }
    // A dump setting of 1 writes the buffer before the call, 2 writes it after the call, and 3
    // does both.
    const int dump = WdGetBufferDump();
    if ((mode == WD_XM_ITEM_TO_AI && (dump == 1 || dump == 3)) ||
        (mode == WD_XM_AI_TO_ITEM && (dump == 2 || dump == 3))) {
        AISELB();
        BfBufWrite(std::nullopt);
    }
}

// Prepares the keys for one call: old requests out, current states and flags in. It does not empty
// the buffer, because follow-up calls depend on what the previous call left there.
void WdCbkSetKeys(WdMenuItem* item) {
    WdProtocolState& st = mod.st;
    for (const char* key : {"SetAppState", "ClrAppState"}) remove_key(key);
    if (parent_is_selection(item))
        for (const char* key : {"ShowThese", "ShowSelect"}) remove_key(key);
    // In a follow-up call the buffer still holds the last call's keys. Without this removal an old
    // NextCallback would be read again and the loop in WdCbkAcc would repeat it.
    for (const char* key : {"NextCallback", "NextAction", "OpenDialog", "UpdateDialog", "MainTitle",
                            "JnlFilename", "JnlOverwrite", "JnlTextReplace"})
        remove_key(key);
    st.next_callback.reset();
    st.next_action.reset();
    st.open_dialog.reset();
    // WdCbkGetRequests assigns this list only when UpdateDialog is present, so without the clear
    // an earlier request would be carried out again.
    st.update_dialogs.clear();
    st.main_title.reset();
    st.jnl_filename.reset();
    st.jnl_replace_text.reset();

    put_list("CurAppState", WdAppStates());
    put_list("CurAppFlag", WdAppFlags());
    // The help list is pending just while WdCbkHlpList runs its exchange; for other calls the key
    // is removed so that they do not find an old list.
    if (st.help_list_pending) {
        std::vector<WdText> v(st.help_list.begin(), st.help_list.end());
        WdAiPutVecFromText("HelpItemList", st.help_list_type, static_cast<std::int32_t>(v.size()),
                           v.data());
    } else {
        WdAiRemove("HelpItemList");
    }
    // FirstSelectn is put in every case, with 0 for an item not under a selection, so a callback
    // can read it without testing for it.
    int first = 0;
    if (parent_is_selection(item) && mod.hooks.selection_first)
        first = mod.hooks.selection_first(item->parent) ? 1 : 0;
    WdAiPutInt("FirstSelectn", first);
}

// Reads the requests a callback left in the buffer. Some take effect here, such as states, title
// and journal; the next callback and the dialogs to open or update are stored for the caller to
// carry out.
void WdCbkGetRequests(WdMenuItem* item) {
    WdProtocolState& st = mod.st;
    using ChangeFn = void (*)(int, const std::string*, WdMenuItem*);
    // The table order is the order of execution: a name given in both SetAppState and ClrAppState
    // is added first and then removed.
    const std::pair<const char*, ChangeFn> changes[] = {
        {"SetAppState", WdAddAppStates}, {"ClrAppState", WdRemoveAppStates},
        {"SetAppFlag", WdAddAppFlags}, {"ClrAppFlag", WdRemoveAppFlags}};
    for (const auto& [key, change] : changes) {
        if (auto names = read_texts(key))
            change(static_cast<int>(names->size()), names->data(), item);
    }
    if (parent_is_selection(item)) {
        st.show_these.clear();
        st.show_select.clear();
        auto these = read_texts("ShowThese");
        if (these) {
            std::vector<std::int32_t> marks;
            std::int32_t count = 0;
            // Texts and marks are taken as a pair or not at all. Three texts with two marks leave
            // both lists empty, so later code can index them together.
            if (WdAiGetIvc("ShowSelect", marks, count) == 0 &&
                count == static_cast<std::int32_t>(these->size())) {
                st.show_these = *these;
                st.show_select = marks;
            }
        }
    }
    st.next_callback = read_text("NextCallback");
    st.next_action = read_text("NextAction");
    st.open_dialog = read_text("OpenDialog");
    if (auto v = read_texts("UpdateDialog")) st.update_dialogs = *v;
    st.main_title = read_text("MainTitle");
    if (st.main_title && mod.hooks.set_main_title) mod.hooks.set_main_title(st.main_title);
    st.jnl_filename = read_text("JnlFilename");
    // WdCbkSetKeys does not reset this setting, so a value given once also applies to a
    // JnlFilename requested later. It is read before the reopen below, which uses it.
    if (WdAiPresent("JnlOverwrite")) {
        std::int32_t v = 0;
        if (WdAiGetInt("JnlOverwrite", v) == 0) st.jnl_overwrite = v;
    }
    st.jnl_replace_text = read_text("JnlTextReplace");
    // The callback's own text goes into the journal in place of the command, and the flag makes
    // WdCbkAcc and WdCbkUpd leave out their jnl_log. A call without the key sets the flag back.
    if (st.jnl_replace_text) {
        if (mod.hooks.jnl_insert) mod.hooks.jnl_insert(*st.jnl_replace_text);
        st.journal_replace = true;
    } else {
        st.journal_replace = false;
    }
    // The journal is switched last, so replacement text from the same call has already been handed
    // over.
    if (st.jnl_filename && !st.jnl_filename->empty() && mod.hooks.jnl_reopen)
        mod.hooks.jnl_reopen(*st.jnl_filename, st.jnl_overwrite);
}

void WdCbkUpdateDialogs() {
    WdTextList names;
    // The names are moved out first because each WdCbkUpd below clears and may refill
    // update_dialogs, which would break a loop running over the member itself.
    names.swap(mod.st.update_dialogs);
    const int line_mode = mod.line_mode;
    for (const std::string& name : names)
        if (WdMenuItem* dialog = find_dialog(name)) WdCbkUpd(line_mode, dialog);
}

// ---------------------------------------------------------------- activation

namespace {
// What a callback says in a window, kept back until it is known whether it failed.
struct Said {
    int kind;
    std::intptr_t owner;
    std::string text;
};
std::vector<Said>* said = nullptr;   // the callback in progress in a window
// A plain function serves as the display, so it reaches the active collection through the global.
// False tells the caller that nothing took the message.
bool keep_said(int kind, std::intptr_t owner, const std::string& text) {
    if (said) said->push_back({kind, owner, text});
    return said != nullptr;
}

// A callback that fills a list or opens a dialog, run in a window (line-mode flag 0): what it says
// is kept back; when it succeeds the messages go on as they came; when it fails the box over the
// item gives the callback's own words (why the list is empty, why the dialog has nothing to show),
// once; the messages were logged when they were issued. In line mode nothing is kept.
class KeptMessages {
public:
    // In line mode shown_ stays null, and that alone makes Stop and PassOn do nothing and Report
    // return false.
    explicit KeptMessages(int line_mode) {
        if (line_mode != 0) return;
        // The collection active until now is remembered, so a fill or update started within
        // another one puts it back when it ends.
        outer_ = said;
        said = &kept_;
        shown_ = WdMsgSetDisplay(&keep_said);
    }
    ~KeptMessages() { Stop(); }
    // While active, the global points at this object's own kept_, so a copy could not stand in for
    // it.
    KeptMessages(const KeptMessages&) = delete;
    KeptMessages& operator=(const KeptMessages&) = delete;

    // The display given back; the kept messages passed on.
    void PassOn() {
        // The display has to be restored before the replay; otherwise the messages would come back
        // into kept_ while it is being read. Inside an outer collection they now land in that one.
        Stop();
        if (shown_)
            for (const Said& s : kept_) shown_(s.kind, s.owner, s.text);
    }
    // The display given back; the box with the callback's words, or FALLBACK when it said nothing,
    // over the item, else its dialog, else the main window (a dialog not open yet has no window).
    // False in line mode (nothing kept, nothing shown).
    bool Report(WdMenuItem* item, const std::string& fallback) {
        Stop();
        if (!shown_) return false;
        std::string cause;
        int kind = kWdMsgWarning;
        // The messages are joined into one text, and a single error among them makes the whole box
        // an error; otherwise it is a warning.
        for (const Said& s : kept_) {
            cause += s.text;
            if (s.kind == kWdMsgError) kind = kWdMsgError;
        }
        cause.erase(0, cause.find_first_not_of('\n'));   // the blank line that sets a message apart
        // Text made up of blanks and newlines counts as nothing said. A newline followed by "No
        // records." keeps its words, while a lone newline gives way to the fallback, shown as an
        // error.
        if (cause.find_first_not_of(" \n") == std::string::npos) {
            kind = kWdMsgError;
            cause = fallback;
        }
        WdMenuItem* dialog = WdItemDialog(item);
        const std::intptr_t owner =
            item->window ? item->window : dialog && dialog->window ? dialog->window : main_window();
        // If the display does not take the message, it goes out through the normal queue. Stop has
        // already run, so it is not collected again.
        if (!shown_(kind, owner, cause)) issue(cause, kind, owner);
        return true;
    }

private:
    void Stop() {
        // PassOn and Report stop early and the destructor stops again; the flag keeps the second
        // call from overwriting a display or collection set since.
        if (!shown_ || stopped_) return;
        WdMsgSetDisplay(shown_);
        said = outer_;
        stopped_ = true;
    }
    std::vector<Said> kept_;
    std::vector<Said>* outer_ = nullptr;
    WdMsgDisplay shown_ = nullptr;
    bool stopped_ = false;
};

std::string first_label(const WdMenuItem* item) { return item->label.empty() ? std::string() : item->label.front(); }
}  // namespace

// Runs a chosen item through its whole sequence: checks, accept callback, update callback, then
// the lists of its dialog. It returns 0 when done and 1 when something stopped it; each way out
// has to switch the busy cursor off and close an open callback period.
int WdItemActivate(int line_mode, WdMenuItem* item) {
    if (!item) return 0;
    WdProtocolState& st = mod.st;
    st.journal_mark = false;
    busy(true);

    if (is_dialog(item) && mod.hooks.refresh_item_lists) {
        for (WdMenuItem* p = item; p; p = WdItemNextInDialog(p))
            if (!WdItemGetList(p).empty() || !WdItemGetNotFromList(p).empty())
                mod.hooks.refresh_item_lists(line_mode, p);
    }

    if (line_mode == 0) {
        WdMenuItem* dialog = WdItemDialogOrAtt(item);
        // A dialog that line mode is still working through may not be driven from the window as
        // well, so the person is sent back to finish it there.
        if (dialog && mod.hooks.tty_on_stack && mod.hooks.tty_on_stack(dialog)) {
            WdMsgQueue("This dialogbox is active in linemode.\n");
            WdMsgQueue("Please go back to linemode and complete the command.\n");
            WdMsgFlush(kWdMsgError, main_window());
            busy(false);
            return 1;
        }
        bool wanted = item->cbk_acc.has_value() || (item->init == 1 && item->line == 1);
        bool reachable = mod.hooks.tty_reaches && mod.hooks.tty_reaches(item);
        st.journal_mark = wanted && !reachable;
    }
    st.strict_reading = st.journal_mark;

    if (item->type == WD_IT_SELECTION) {
        busy(false);
        return 0;
    }
    // The state is set ahead of the accept callback, so that call's exchange already runs under
    // it.
    if (item->set_state) WdSetState(item->set_state, item);
    if (mod.hooks.page_reset) mod.hooks.page_reset();

    int status = 0;
    if (item->cbk_acc) {
        period(true, item->interrupt);
        status = WdCbkAcc(line_mode, item);
        period(false, std::nullopt);
        if (status != 0) {
            st.strict_reading = false;
            busy(false);
            return status;
        }
    }
    // Strict reading outlasts the accept just for an item with both init and line set; for the
    // others it ends here, before any update.
    if (!(item->init && item->line)) st.strict_reading = false;

    bool in_period = false;
    if (!WdItemDialogOrAtt(item)) {
        st.strict_reading = false;
        // This period stays open to the end of the function, so the returns below must close it
        // when in_period is set. The interrupt text is left out if the accept period above has
        // already given it.
        period(true, item->cbk_acc ? WdText() : item->interrupt);
        in_period = true;
        if (item->cbk_upd) status = WdCbkUpd(line_mode, item);
    } else if (item->cbk_upd && item->init != 1 && !is_dialog(item)) {
        // A value given to an item of a dialog runs the item's own update, in a window (a name
        // picked) as in line mode: what the update loads (the record to change, the page it
        // needs) is in place before the next item is prompted or shown.
        status = WdCbkUpd(line_mode, item);
        if (status == -1) end_program();
        if (status == 1) {
            busy(false);
            return 1;
        }
        // what the update showed or hid (a page of the record loaded) is laid out in the window
        WdMenuItem* box = WdItemDialog(item);
        if (line_mode == 0 && box && box->ops.refresh) box->ops.refresh(box);
    }
    if (is_dialog(item) || item->init == 1) {
        // Cleared before the update so that fill_dialog_lists can tell whether the update filled
        // the buffer or had no callback to run.
        st.buffer_filled = false;
        period(true, std::nullopt);
        {
            // the dialog's contents cannot be read (nothing to change): the cause in a box
            KeptMessages kept(line_mode);
            status = WdCbkUpd(line_mode, item);
            period(false, std::nullopt);
            if (status == 0) {
                kept.PassOn();
            } else {
                // The busy cursor goes off before the box appears, since the box may wait for the
                // person.
                busy(false);
                kept.Report(item, "The dialog " + first_label(item) + " cannot be opened.\n");
            }
        }
        st.strict_reading = false;
        if (status == -1) end_program();
        if (status == 1) {
            if (in_period) period(false, std::nullopt);
            busy(false);
            return 1;
        }
        WdMenuItem* dialog = is_dialog(item) ? item : WdItemDialogOrAtt(item);
        if (!dialog) dialog = item;
        // Items with a fill callback come first; the second pass, over items that have a list, is
        // made for a real dialog box and not for an attached one.
        status = fill_dialog_lists(line_mode, dialog, false);
        if (status == 0 && dialog->type == WD_IT_DIALOGBOX)
            status = fill_dialog_lists(line_mode, dialog, true);
        if (status == 1) {
            if (in_period) period(false, std::nullopt);
            busy(false);
            return 1;
        }
        WdMenuItem* box = WdItemDialog(item);
        if (status == 0 && line_mode == 0 && box && box->ops.refresh) box->ops.refresh(box);
    }
    if (in_period) period(false, std::nullopt);
    busy(false);
    if (line_mode == 0 && mod.hooks.jnl_clear_pending_line) mod.hooks.jnl_clear_pending_line();
    return status;
}

// ---------------------------------------------------------------- accept

int WdCbkAcc(int line_mode, WdMenuItem* item) {
    // Runs the accept callback, then any callbacks it asks for in turn. A result of 1 means
    // stopped, whether by a rejected value, the journal check or the callback itself; -1 from a
    // callback ends the program.
    if (!item) return 0;
    WdProtocolState& st = mod.st;
    mod.line_mode = line_mode;
    set_owner(item);
    int status = 0;
    WdMenuItem* to_open = nullptr;
    if (item->cbk_acc) {
        fill_buffer(line_mode, item, true);
        // A value rejected while the buffer was being filled stops the exchange before the
        // callback is called. The flag is cleared so the next exchange starts afresh.
        if (st.value_rejected) {
            st.value_rejected = false;
            return 1;
        }
        if (journal_checks(item)) return 1;
        status = WdCallCbk(item->cbk_acc, WdCbkActionTxt(item, WD_EV_ACCEPT));
        // The requests are read before the status is tested, so a state change or title from a
        // failing callback still takes effect.
        WdCbkGetRequests(item);
        if (status == 1) return 1;
        if (status == -1 || WdItemGetExit(item) != 0) end_program();
        // The dialog is looked up now because the updates below run WdCbkSetKeys, which resets
        // open_dialog. It is opened at the very end, after those updates.
        if (line_mode == 0) to_open = find_dialog(st.open_dialog);
    }
    if (st.journal_mark && !st.journal_replace) jnl_log(item);
    if (status == 0) refresh_touched(item);
    WdCbkUpdateDialogs();
    while (st.next_callback && status == 0) {
        // Name and action are copied because WdCbkSetKeys on the way to the call resets both
        // requests.
        std::string name = *st.next_callback;
        std::string action = st.next_action ? *st.next_action : WdCbkActionTxt(item, WD_EV_ACCEPT);
        WdCbkSetKeys(item);   // the buffer keeps what the previous call put
        status = WdCallCbk(name, action);
        WdCbkGetRequests(item);
        if (status == 1) return 1;
        if (status == -1) end_program();
        refresh_touched(item);
        WdCbkUpdateDialogs();
    }
    open_dialog(to_open);
    return status;
}

// ---------------------------------------------------------------- update

int WdCbkUpd(int line_mode, WdMenuItem* item) {
    if (!item) return 0;
    WdProtocolState& st = mod.st;
    mod.line_mode = line_mode;
    set_owner(item);
    // An item without an update callback of its own uses the one of its dialog. With neither, the
    // result is 0 and the buffer is left untouched.
    WdText name = item->cbk_upd;
    if (!name) {
        WdMenuItem* dialog = WdItemDialogOrAtt(item);
        if (dialog) name = dialog->cbk_upd;
    }
    if (!name) return 0;
    fill_buffer(line_mode, item, true);
    // Tells fill_dialog_lists that the lists of this dialog can work from this buffer.
    st.buffer_filled = true;
    if (st.value_rejected) {
        st.value_rejected = false;
        return 1;
    }
    if (journal_checks(item)) return 1;
    int status = WdCallCbk(name, WdCbkActionTxt(item, WD_EV_UPDATE));
    WdCbkGetRequests(item);
    if (status == -1) end_program();
    if (status == 1) return 1;
    // Values are taken back after a call that neither failed nor ended the program, and they must
    // reach the items before the show step draws them.
    WdExchange(WD_XM_AI_TO_ITEM, item);
    if (line_mode == 0) WdExchange(WD_XM_SHOW, item);
    if (WdItemGetExit(item) == 1) end_program();
    WdMenuItem* to_open = status == 0 && line_mode == 0 ? find_dialog(st.open_dialog) : nullptr;
    if (st.journal_mark && !st.journal_replace) jnl_log(item);
    refresh_touched(item);
    WdCbkUpdateDialogs();
    open_dialog(to_open);
    return status;
}

// ---------------------------------------------------------------- fill

int WdCbkFill(int line_mode, WdMenuItem* item) {
    // The caller must have filled the buffer: this function neither empties it nor sets the keys,
    // and it reads no requests afterwards.
    if (!item || !item->cbk_fil) return 0;
    mod.line_mode = line_mode;
    set_owner(item);
    busy(true);
    // The list box's own value is marked undefined for the call, so the callback does not find the
    // old choice under that key.
    if (is_list_box(item) && !item->ident.empty()) WdAiSetUndef(ident_of(item));
    int status = 0;
    {
        KeptMessages kept(line_mode);
        status = WdCallCbk(item->cbk_fil, WdCbkActionTxt(item, WD_EV_FILL));
        if (status == 0) {
            kept.PassOn();
        } else {
            busy(false);
            // Report returns false in line mode, where nothing was kept back; the failure is then
            // issued as an ordinary message.
            if (!kept.Report(item, "The list " + first_label(item) + " could not be filled.\n"))
                issue("        WdCbkFill: Error returned from application call back : " + first_label(item) + "\n",
                      kWdMsgError, item->window);
        }
    }
    if (status == -1) end_program();
    if (status == 1) return 1;
    if (item->ops.vec_ai_to_item) item->ops.vec_ai_to_item(item);
    if (item->ops.show_list) item->ops.show_list(item);
    // The key is cleared of whatever the fill left and given the item's own value again, so the
    // next list filled from the same buffer finds the current choice.
    if (is_list_box(item) && !item->ident.empty()) {
        WdAiSetUndef(ident_of(item));
        if (item->ops.item_to_ai) item->ops.item_to_ai(item);
    }
    busy(false);
    return status;
}

// ---------------------------------------------------------------- help

namespace {
// Shows the item's help topics, then calls its help callback with the values around it. No
// requests are read back, so a NextCallback or OpenDialog left by a help callback is not carried
// out.
int help_exchange(int line_mode, WdMenuItem* item, bool read_controls) {
    set_owner(item);
    int lookup = 0;
    if (!item->help_key.empty() && mod.hooks.help_show_topics)
        lookup = mod.hooks.help_show_topics(item);
    // A topic that says "..NO MORE.." is the whole help: the item's own help callback is skipped.
    if (item->cbk_hlp && lookup != -1) {
        busy(true);
        AICLBF();
        WdCbkSetKeys(item);
        if (read_controls && line_mode == 0) WdExchange(WD_XM_READ, item);
        WdExchange(WD_XM_ITEM_TO_AI, item);
        int status = WdCallCbk(item->cbk_hlp, WdCbkActionTxt(item, WD_EV_HELP));
        busy(false);
        // The two meanings of -1 differ: from the callback it ends the program, while from the
        // topic lookup it is returned to the caller below.
        if (status == -1) end_program();
        if (status != 0) return status;
    }
    return lookup == -1 ? -1 : 0;
}
}  // namespace

int WdCbkHlp(int line_mode, WdMenuItem* item) {
    if (!item) return 0;
    mod.line_mode = line_mode;
    return help_exchange(line_mode, item, true);
}

// Offers the help callback a list of possible values under HelpItemList. The list passes through
// the state, where WdCbkSetKeys picks it up during the exchange, and it is withdrawn afterwards so
// later calls do not receive it.
int WdCbkHlpList(WdMenuItem* item, const WdText& text, int count, const std::string* values,
                 int field_type) {
    if (!item || !text || !item->cbk_hlp) return 0;
    WdProtocolState& st = mod.st;
    if (mod.hooks.alternatives) {
        st.help_list = mod.hooks.alternatives(item, text, count, values);
    } else {
        // Null values or a count of zero or less give an empty list.
        st.help_list.assign(values, values + (values && count > 0 ? count : 0));
    }
    st.help_list_type = field_type;
    st.help_list_pending = true;
    // Runs as a line-mode exchange without reading the controls, so the values are those the items
    // already hold.
    int status = help_exchange(1, item, false);
    st.help_list.clear();
    st.help_list_pending = false;
    return status;
}

// ---------------------------------------------------------------- start of the application

int WdStartApplication() {
    // An application without this callback starts normally with 0. If the callback fails, its
    // status is returned before any of its requests are read.
    if (!WdCbkFind("StartApplication")) return 0;
    WdMenuItem* main = WdMainItem();
    busy(true);
    AICLBF();
    WdCbkSetKeys(main);
    int status = WdCallCbk(std::string("StartApplication"), " ");
    if (status != 0) {
        busy(false);
        return status;
    }
    WdCbkGetRequests(main);
    busy(false);
    open_dialog(find_dialog(mod.st.open_dialog));
    return 0;
}

// Returns 1 just when CommandDone ran and reported a failure. If the call could not be made, the
// command counts as done and the journal is committed.
int WdCommandDone(bool person_waits) {
    std::int32_t status = 0;
    const bool called = WdCbkCall("CommandDone", person_waits ? "Prompt" : "Line", status) == 0;
    // A failed save keeps the lines back: they go out with the save that holds their commands.
    if (called && status != 0) return 1;
    if (mod.hooks.jnl_commit) mod.hooks.jnl_commit();
    return 0;
}

void WdJournalRecord(std::string_view line) {
    if (mod.hooks.jnl_record) mod.hooks.jnl_record(line);
}

// ---------------------------------------------------------------- graphics picks

void WdPickArm(WdMenuItem* item, int line_mode) {
    WdPickState& pick = mod.st.pick;
    pick.armed = item;
    pick.mode = line_mode ? 1 : 0;
    // Arming from a window is remembered so that WdPickRearm can restore it; arming from line mode
    // leaves the remembered item as it was.
    if (!line_mode) pick.remembered = item;
}

// Disarms first, which ends a line-mode pick. With status 1 the item last armed from a window is
// armed again, provided it is still visible.
void WdPickRearm(int status) {
    WdPickState& pick = mod.st.pick;
    pick.armed = nullptr;
    if (status == 1 && pick.remembered && WdItemIsVisible(pick.remembered)) {
        pick.armed = pick.remembered;
        pick.mode = 0;
    }
}

int WdCbkPck(int line_mode, WdMenuItem* item) {
    if (!item) return 0;
    WdProtocolState& st = mod.st;
    mod.line_mode = line_mode;
    set_owner(item);
    // A pick that arrives while a callback is running is refused before AICLBF, which would empty
    // the buffer that callback is using.
    if (WdCbkRunning()) return 1;
    AICLBF();
    WdCbkSetKeys(item);
    const WdPickState& pick = st.pick;
    static constexpr const char* kButtons[] = {"Left", "Middle", "Right"};
    static constexpr const char* kKeys[] = {"None", "Shift", "Ctrl"};
    // Codes 2 and 3 select the second and third name and anything else the first: button 3 gives
    // Right, keyboard 2 gives Shift, and 0 gives Left or None.
    const int b = pick.button == 2 ? 1 : pick.button == 3 ? 2 : 0;
    const int k = pick.keyboard == 2 ? 1 : pick.keyboard == 3 ? 2 : 0;
    int failed = 0;
    failed |= WdAiPutTxt("PickIdent", item->Ident());
    failed |= WdAiPutInt("PickWindow", static_cast<std::int32_t>(pick.window));
    failed |= WdAiPutTxt("PickButton", std::string(kButtons[b]));
    failed |= WdAiPutTxt("PickKeyboard", std::string(kKeys[k]));
    failed |= WdAiPutInt("PickX", pick.x);
    failed |= WdAiPutInt("PickY", pick.y);
    failed |= WdAiPutTxt("PickMode", std::string(line_mode ? "Line" : "Graphics"));
    st.buffer_filled = true;
    // The results were combined, so one failed put among the seven is enough to skip the call.
    if (failed || st.value_rejected) {
        st.value_rejected = false;
        return 1;
    }
    WdText name = item->cbk_pck ? item->cbk_pck : WdText("CBKPCK");
    int status = WdCallCbk(name, WdCbkActionTxt(item, WD_EV_PICK));
    WdCbkGetRequests(item);
    if (status == -1) end_program();
    if (status == 1) return 1;
    // The old hits are dropped once the call has succeeded. After a failure they remain, but
    // WdGraPointPicked returns on the non-zero status without using them.
    st.pick.hit_values.clear();
    st.pick.hit_desc.clear();
    if (WdAiPresent("PickHitValue")) {
        auto values = read_texts("PickHitValue");
        if (!values) return 1;
        st.pick.hit_values = *values;
        if (auto desc = read_texts("PickHitDesc")) {
            // Descriptions are kept if they match the values in number. Two values with three
            // descriptions leave none, and the value itself is then shown.
            if (desc->empty() || desc->size() == values->size()) st.pick.hit_desc = *desc;
        }
    }
    refresh_touched(item);
    return status;
}

void WdGraPointPicked(std::intptr_t window, int x, int y, int button, int keyboard) {
    WdPickState& pick = mod.st.pick;
    // A point is ignored unless an item is armed and the window is known.
    if (!pick.armed || !window) return;
    pick.window = window;
    pick.x = x;
    pick.y = y;
    pick.button = button == 2 || button == 3 ? button : 1;
    pick.keyboard = keyboard == 2 || keyboard == 3 ? keyboard : 1;
    // Item and mode are copied before the call, because arming another item during it would change
    // the shared pick state.
    WdMenuItem* armed = pick.armed;
    const bool graphics = pick.mode == 0;
    if (WdCbkPck(graphics ? 0 : 1, armed) != 0) return;
    if (!pick.hit_values.empty()) {
        const std::string& shown =
            pick.hit_desc.empty() ? pick.hit_values.front() : pick.hit_desc.front();
        issue("Picked: " + shown + "\n", kWdMsgInfo, mod.st.message_owner);
        // A copy, because handing the value to the item may start another exchange that clears
        // hit_values.
        const std::string value = pick.hit_values.front();
        if (graphics) {
            const WdItemTypeModule* m = WdItemTypeFind(armed->type);
            if ((armed->type == WD_IT_INPUTFIELD || armed->type == WD_IT_LISTBOX) && m &&
                m->pick) {
                m->pick(armed, value);
                // Picking goes on in window mode with the item that WdItemPickItem names, so the
                // next point needs no new arming.
                WdPickArm(WdItemPickItem(armed), 0);
            } else {
                issue("Node of type " + WdMenuItemTypeName(armed->type) +
                          " has been armed ,for pick, but not implemented in WdGraPointPicked\n",
                      kWdMsgWarning, mod.st.message_owner);
            }
        } else if (mod.hooks.tty_type_in) {
            // In line mode the value is handed over as typed input instead of being set on the
            // item.
            mod.hooks.tty_type_in(value);
        }
    }
    // Reached after a successful call even when nothing was hit, so a pick callback can open a
    // dialog without returning a value.
    open_dialog(find_dialog(mod.st.open_dialog));
}

}  // namespace quillane
