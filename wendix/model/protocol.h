// wendix/model/protocol.h: the callback protocol: action codes, the exchange of item values
// through the buffer Wendix around each callback, the request keys a callback leaves, item
// activation, list fills, help, graphics picks and the start of the application.
// Callback status: 0 go on, 1 abort the action, -1 end the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "wendix/model/items.h"

namespace quillane {

// Events of WdCbkActionTxt.
enum WdCbkEvent : int {
    WD_EV_HELP = 0, WD_EV_ACCEPT = 1, WD_EV_UPDATE = 2, WD_EV_FILL = 3, WD_EV_PICK = 4,
};
// Modes of WdExchange.
enum WdExchangeMode : int {
    WD_XM_READ = 0, WD_XM_ITEM_TO_AI = 1, WD_XM_AI_TO_ITEM = 2, WD_XM_SHOW = 3,
};

int WdItemActivate(int line_mode, WdMenuItem* item);
int WdCbkAcc(int line_mode, WdMenuItem* item);
int WdCbkUpd(int line_mode, WdMenuItem* item);
int WdCbkFill(int line_mode, WdMenuItem* item);
int WdCbkHlp(int line_mode, WdMenuItem* item);
int WdCbkPck(int line_mode, WdMenuItem* item);
int WdCbkHlpList(WdMenuItem* item, const WdText& text, int count, const std::string* values,
                 int field_type);
int WdStartApplication();
// The end of a command: the application's optional routine "CommandDone" is called with the
// action "Prompt" when a person is about to get the next turn (a prompt, the window's events)
// and "Line" after a line of a command input file; it makes the model file hold what the
// command did before the next one begins. Its status: 0, or 1 when
// that could not be done (the routine said why). Once it is done, the journal's lines of the
// commands go to its file: the journal holds no command that the model file lacks.
int WdCommandDone(bool person_waits);
// Records in the journal a command line that the application did by itself (what a reopen of the
// model file resets), so that a replay does it at the same place.
void WdJournalRecord(std::string_view line);
void WdGraPointPicked(std::intptr_t window, int x, int y, int button, int keyboard);
void WdPickArm(WdMenuItem* item, int line_mode);
void WdPickRearm(int status);
// The action code of the item for the event (ActTxt of the outermost ancestor first).
std::string WdCbkActionTxt(WdMenuItem* item, int event);
void WdExchange(int mode, WdMenuItem* item);
void WdCbkSetKeys(WdMenuItem* item);
void WdCbkGetRequests(WdMenuItem* item);
void WdCbkUpdateDialogs();

// ---------------------------------------------------------------- protocol state

struct WdPickState {
    WdMenuItem* armed = nullptr;
    int mode = 0;                       // 1 line mode, 0 graphics
    WdMenuItem* remembered = nullptr;
    std::intptr_t window = 0;
    int x = 0, y = 0;
    int button = 1;                     // 1 left, 2 middle, 3 right
    int keyboard = 1;                   // 1 none, 2 shift, 3 control
    WdTextList hit_values;
    WdTextList hit_desc;
};

struct WdProtocolState {
    WdText next_callback;
    WdText next_action;
    WdText open_dialog;                 // name of the dialog to open after the exchange
    WdTextList update_dialogs;
    WdText main_title;
    WdText jnl_filename;
    std::int32_t jnl_overwrite = 0;     // kept between callbacks
    WdText jnl_replace_text;
    WdTextList show_these;              // the Selection's show list
    std::vector<std::int32_t> show_select;
    WdTextList help_list;               // values of a pending WdCbkHlpList
    int help_list_type = 0;
    bool help_list_pending = false;
    std::intptr_t message_owner = 0;
    bool value_rejected = false;
    bool strict_reading = false;
    bool buffer_filled = false;
    bool journal_mark = false;
    bool journal_replace = false;
    // The start-up dialog's window runs: a start that fails is reported and answered with 1 (the
    // dialog stays open to be corrected) instead of ending the program.
    bool start_retry = false;
    WdPickState pick;
};
// The state, for the front ends, line mode and tests (the value-rejected and journal marks are
// set from outside).
WdProtocolState& WdProtocol();

// ---------------------------------------------------------------- hooks of the higher layers

// What the protocol asks of the layers above it (front ends, line mode, journal, lists, help).
// Installed at start-up; an empty hook does nothing (or answers no / 0).
// What one fill of a named list read, as the application marks it (see list_fill_end).
struct WdListSourceMark {
    std::uint64_t at = 0;
    std::uint64_t parts = 0;
    std::int32_t where = 0;
};

struct WdProtocolHooks {
    void (*end_program)() = nullptr;                 // WdEndProgram; default: exit(0)
    void (*quit_program)() = nullptr;                // WdQuitProgram; default: end_program
    void (*busy_cursor)(bool on) = nullptr;
    void (*callback_period)(bool start, const WdText& interrupt) = nullptr;
    WdMenuItem* (*find_dialog)(std::string_view name) = nullptr;
    void (*open_dialog)(WdMenuItem* dialog) = nullptr;
    void (*set_main_title)(const WdText& text) = nullptr;
    // Lists: refresh List / NotFromList of an item as its dialog opens (the line-mode flag of
    // the activation: 0 also shows them); refresh the lists a callback touched.
    void (*refresh_item_lists)(int line_mode, WdMenuItem* item) = nullptr;
    void (*refresh_touched_lists)(WdMenuItem* item) = nullptr;
    // Whether a dialog is on the screen (installed by the window front end; none: no dialog is).
    bool (*dialog_shown)(WdMenuItem* dialog) = nullptr;
    // What a named list's fill read of the application's store of objects: list_fill_begin just
    // before the fill, list_fill_end just after it gives the fill's mark, list_source_moved tells
    // whether what a fill of that mark read may have changed since. None: only a callback's
    // UpdateList and the lists it marks go stale.
    void (*list_fill_begin)() = nullptr;
    WdListSourceMark (*list_fill_end)() = nullptr;
    bool (*list_source_moved)(const WdListSourceMark& mark) = nullptr;
    // Line mode.
    bool (*tty_on_stack)(WdMenuItem* dialog) = nullptr;
    bool (*tty_reaches)(WdMenuItem* item) = nullptr; // line mode can reach the item itself
    void (*tty_type_in)(const std::string& text) = nullptr;  // pick value as if typed
    WdTextList (*alternatives)(WdMenuItem* item, const WdText& text, int count,
                               const std::string* values) = nullptr;
    int (*selection_first)(WdMenuItem* selection) = nullptr; // 1 while no operation given
    // Journal.
    bool (*jnl_pending)() = nullptr;
    void (*jnl_log_command)(WdMenuItem* item, int write) = nullptr;
    void (*jnl_write)() = nullptr;
    void (*jnl_insert)(const std::string& text) = nullptr;   // "#" and the text, written out
    void (*jnl_reopen)(const std::string& name, int overwrite) = nullptr;
    void (*jnl_clear_pending_line)() = nullptr;
    void (*jnl_commit)() = nullptr;                            // the held lines, written out
    void (*jnl_record)(std::string_view line) = nullptr;      // a line the session did unasked
    // Help file and printed-page viewer.
    int (*help_show_topics)(WdMenuItem* item) = nullptr;
    void (*page_reset)() = nullptr;
    // The graphics window took a new size: the graph shown is drawn again to fit it (installed by
    // the application; none: the graph stays as it was drawn).
    void (*redraw_graph)() = nullptr;
};
void WdSetProtocolHooks(const WdProtocolHooks& hooks);
WdProtocolHooks& WdGetProtocolHooks();

// Forgets the protocol state (tests); the hooks stay.
void WdProtocolResetForTests();

}  // namespace quillane
